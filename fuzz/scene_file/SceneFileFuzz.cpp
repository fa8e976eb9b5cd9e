// Scene files and layouts can arrive with resource updates: any bytes must build a tree or be
// refused cleanly, and a tree that is built must be found through and freed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Director.h"
#include "engine/SceneReader.h"
#include "engine/ui/LayoutReader.h"

using namespace engine;

namespace {
int count(Node* n) {
    int c = 1;
    for (Node* k : n->getChildren()) c += count(k);
    return c;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (Node* root = SceneReader::getInstance()->createNodeWithSceneString(text, "fuzz")) {
        if (count(root) <= 0) std::abort();
        SceneReader::armatureOfChild(root, 1);
    } else if (SceneReader::getInstance()->getLastError().empty()) {
        std::abort();  // a refusal always says why
    }
    if (ui::Widget* w = ui::LayoutReader::widgetFromJsonString(text)) {
        ui::Widget* copy = w->clone();
        if (!copy || copy->getName() != w->getName()) std::abort();
        ui::seekWidgetByName(w, "x");
    }
    SceneReader::destroyInstance();
    ArmatureDataManager::destroyInstance();
    Director::destroyInstance();
    return 0;
}
