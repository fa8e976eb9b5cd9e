// Screen costs: loading the largest layout, and frames with three armatures playing. The
// frame benchmarks count heap allocations per frame once the movements run (steady state).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ui/LayoutReader.h"

namespace {
// Raised by the replaced operator new below, which can run on more than one thread, hence atomic.
// Its constant initialiser also makes it usable for allocations made before main. The benchmarks
// read it before and after a batch and keep the difference.
std::atomic<long> g_allocations{0};
}

// Replaces the program's global new, so engine and library allocations count too; the default
// new[] forwards here. malloc(0) may return null, which would look like a failure, so zero bytes
// become one.
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the new above came from malloc, so both delete forms have to hand it to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

// The largest layout built into the resources, else one the size of the biggest screens
// (a campaign map panel: 30 level points of five widgets each, ten times over).
std::string largestLayout(std::string* name) {
    namespace fs = std::filesystem;
    std::string best;
    // Without a resource directory the search is skipped, best stays empty and the generated
    // layout is used.
    if (fs::is_directory(ZORO_RESOURCE_DIR)) {
        for (const auto& e : fs::recursive_directory_iterator(ZORO_RESOURCE_DIR)) {
            std::string ext = e.path().extension().string();
            if (ext != ".ExportJson" && ext != ".json") continue;
            std::string text = FileUtils::getInstance()->getStringFromFile(e.path().string());
            // Other JSON lies among the resources; a text without a "root" key is no layout. The
            // strict comparison keeps the first of two equally long texts.
            if (text.find("\"root\"") != std::string::npos && text.size() > best.size()) {
                best = text;
                *name = e.path().filename().string();
            }
        }
    }
    // A small best find would say little about load time, so up to 20,000 bytes it is dropped and
    // its name overwritten.
    if (best.size() > 20000) return best;
    *name = "generated (1,500 widgets)";
    std::string s =
        R"({"root":{"kind":"Panel","name":"root","width":1400,"height":800,"children":[)";
    for (int p = 0; p < 10; ++p) {
        s += R"({"kind":"ScrollView","name":"panel)" + std::to_string(p) +
             R"(","width":1400,"height":800,"innerHeight":4096,"children":[)";
        for (int i = 0; i < 30; ++i) {
            // Numbers run on across panels, so point names stay unique: panel 2, point 5 gives 65,
            // and the last is 299.
            std::string n = std::to_string(p * 30 + i);
            s +=
                R"({"kind":"Panel","name":"info_point_)" + n +
                R"(","x":100,"y":200,"width":120,"height":120,"children":[)"
                R"({"kind":"Button","name":"level_btn","normal":"common/btn_blank.png","title":"第)" +
                n +
                R"(关","width":100,"height":60},)"
                R"({"kind":"ImageView","name":"star","image":"star_full.png"},)"
                R"({"kind":"Text","name":"numberLabel","text":"12","fontSize":24},)"
                R"({"kind":"TextAtlas","name":"num","text":"30","charMap":"n.png","itemWidth":20,"itemHeight":30}]})";
            // JSON allows no comma after the last element, so point 29, and panel 9 below, close
            // without one.
            s += i < 29 ? "," : "";
        }
        s += p < 9 ? "]}," : "]}";
    }
    return s + "]}}";
}

void BM_LoadLargestLayout(benchmark::State& state) {
    std::string name;
    std::string json = largestLayout(&name);
    // The text is fetched once, outside the timing. Clearing the pool is inside it, so the figure
    // covers letting go of the widgets as well as parsing, and they don't pile up over the
    // iterations.
    for (auto _ : state) {
        ui::Widget* root = ui::LayoutReader::widgetFromJsonString(json);
        benchmark::DoNotOptimize(root);
        AutoreleasePool::getInstance()->clear();
    }
    // Says which layout was measured; times under different labels don't compare.
    state.SetLabel(name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
    Director::destroyInstance();
}
BENCHMARK(BM_LoadLargestLayout)->Unit(benchmark::kMillisecond);

// A chain of body, ring and glow makes poses depend on parents, and the display switch and frame
// event exercise those paths too. The movement lasts 30 frames, half a second at 60 fps.
const char* kArmature = R"({ "armatures": [ { "name": "bench", "fps": 60,
  "bones": [ { "name": "body", "displays": [ { "frame": "a.png" } ] },
             { "name": "ring", "parent": "body", "displays": [ { "frame": "b.png" }, { "frame": "c.png" } ] },
             { "name": "glow", "parent": "ring" }, { "name": "mark" } ],
  "movements": [ { "name": "loop", "duration": 30, "loop": true,
    "bones": {
      "body": [ { "frame": 0, "x": 0 }, { "frame": 15, "x": 20, "rotation": 90 }, { "frame": 30, "x": 0 } ],
      "ring": [ { "frame": 0, "scale": 1, "display": 0 }, { "frame": 10, "scale": 1.5, "display": 1 },
                { "frame": 30, "scale": 1 } ],
      "glow": [ { "frame": 0, "opacity": 0 }, { "frame": 30, "opacity": 255 } ] },
    "events": [ { "frame": 12, "bone": "ring", "name": "hit" } ] } ] } ] })";

// 1,000 frames of three looping armatures on a running scene (updates and visits).
void BM_ThreeArmaturesThousandFrames(benchmark::State& state) {
    Director* d = Director::getInstance();
    ArmatureDataManager::getInstance()->addArmatureFromJson(kArmature, "bench");
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    // The callbacks capture this local by reference, so the scene must be gone before the function
    // returns. Warm-up frames add to it as well.
    int events = 0;
    for (int i = 0; i < 3; ++i) {
        Armature* a = Armature::create("bench");
        a->setPosition(200.0f * (i + 1), 300);
        a->getAnimation()->setFrameEventCallFunc(
            [&](Bone*, const std::string&, int, int) { ++events; });
        a->getAnimation()->play("loop");
        scene->addChild(a);
    }
    // 120 frames are four rounds of the 30-frame movement, so one-time allocations fall before the
    // counting.
    for (int i = 0; i < 120; ++i) d->mainLoop(1.0f / 60);  // steady state
    long allocations = 0;
    for (auto _ : state) {
        // Read inside the iteration, so what the benchmark library allocates between iterations is
        // left out.
        long before = g_allocations.load();
        for (int f = 0; f < 1000; ++f) d->mainLoop(1.0f / 60);
        allocations += g_allocations.load() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / (1000.0 * static_cast<double>(state.iterations()));
    state.counters["frame_events"] = events;
    Director::destroyInstance();
    ArmatureDataManager::destroyInstance();
}
BENCHMARK(BM_ThreeArmaturesThousandFrames)->Unit(benchmark::kMillisecond);

// The armatures alone: movement stepping and posing, no scene visit.
void BM_ThreeArmatureAnimationsThousandSteps(benchmark::State& state) {
    ArmatureDataManager::getInstance()->addArmatureFromJson(kArmature, "bench");
    Armature* arms[3];
    // No scene holds these armatures, so each is retained here and released after the loop.
    for (Armature*& a : arms) {
        a = Armature::create("bench");
        a->retain();
        a->getAnimation()->play("loop");
        for (int i = 0; i < 120; ++i) a->getAnimation()->update(1.0f / 60);
    }
    long allocations = 0;
    for (auto _ : state) {
        long before = g_allocations.load();
        for (int f = 0; f < 1000; ++f)
            for (Armature* a : arms) a->getAnimation()->update(1.0f / 60);
        allocations += g_allocations.load() - before;
    }
    // One frame here means a step of all three armatures: 1,000 per iteration, though update runs
    // 3,000 times.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / (1000.0 * static_cast<double>(state.iterations()));
    for (Armature* a : arms) a->release();
    Director::destroyInstance();
    ArmatureDataManager::destroyInstance();
}
BENCHMARK(BM_ThreeArmatureAnimationsThousandSteps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
