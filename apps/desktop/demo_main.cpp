// zorodari-engine-demo: the engine alone on a desktop window or headless (the game itself runs
// in zorodari-desktop, through the Java host).
//   --headless        draw off screen (no display needed)
//   --frames N        end after N frames
//   --screenshot FILE save the last frame (JPEG, or PNG for a .png name)
//   --demo            the engine's demo scene
//   --size WxH        window or off-screen size (default 1400x800)
#include <cstdio>

#include "DemoScene.h"
#include "DesktopHost.h"
#include "engine/Director.h"

int main(int argc, char** argv) {
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "zorodari-engine-demo: %s\n", error.c_str());
        return 2;
    }
    desktop::DesktopHost host(options);
    if (!host.start()) return 1;
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(options.demo ? desktop::createDemoScene() : engine::Scene::create());
    return host.run();
}
