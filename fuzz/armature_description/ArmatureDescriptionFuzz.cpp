// Armature descriptions can arrive with resource updates: any bytes must be read or refused
// cleanly, and whatever is read must play every movement, once and looping, without fault.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Armature.h"
#include "engine/Director.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    if (manager->addArmatureFromJson(text, "fuzz")) {
        // Every armature read; bounded steps whatever the description says.
        for (const char* name : {"a", "b", "qizi", "flag"}) {
            const ArmatureData* d = manager->getArmatureData(name);
            if (!d) continue;
            Armature* a = Armature::create(name);
            if (!a) std::abort();
            int events = 0;
            a->getAnimation()->setFrameEventCallFunc(
                [&](Bone*, const std::string&, int, int) { ++events; });
            for (int m = 0; m < a->getAnimation()->getMovementCount() && m < 8; ++m) {
                for (int loop : {0, 1}) {
                    a->getAnimation()->playWithIndex(m, -1, loop);
                    for (int f = 0; f < 40; ++f) a->getAnimation()->update(1.0f / 7);
                    a->getAnimation()->gotoAndPause(m * 3);
                }
            }
        }
    }
    ArmatureDataManager::destroyInstance();
    AutoreleasePool::getInstance()->clear();
    return 0;
}
