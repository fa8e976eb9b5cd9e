// Arbitrary bytes as the property-list atlas of a sprite sheet on a 64 x 64 texture: every
// frame it takes lies inside the texture, and a sprite of each draws without reading outside.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    static Texture2D* texture = [] {
        PixelData p;
        p.width = p.height = 64;
        p.rgba.assign(64 * 64 * 4, 200);
        auto* t = new Texture2D();
        t->initWithPixels(std::move(p));
        return t;
    }();
    std::string content(reinterpret_cast<const char*>(data), size);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFileContent(content, texture);
    if (cache->getSpriteFrameCount() > 0) {
        static bool drawing = Director::getInstance()->startOffscreenRendering(128, 128);
        Scene* scene = Scene::create();
        for (int i = 0; i < 4; ++i) {
            // Frames by the names a small atlas is likely to hold.
            std::string name = std::string(1, static_cast<char>('a' + i));
            if (SpriteFrame* f = cache->findSpriteFrame(name)) {
                const Rect r = f->getTextureRegion();
                if (r.getMinX() < 0 || r.getMinY() < 0 || r.getMaxX() > 64 || r.getMaxY() > 64)
                    std::abort();
                if (Sprite* s = Sprite::createWithSpriteFrame(f)) scene->addChild(s);
            }
        }
        if (drawing) {
            Director::getInstance()->runWithScene(scene);
            Director::getInstance()->mainLoop(0);
        }
    }
    cache->removeSpriteFrames();
    AutoreleasePool::getInstance()->clear();
    return 0;
}
