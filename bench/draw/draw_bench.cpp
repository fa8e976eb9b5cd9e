// Drawing off screen (SDL's software renderer, one core): a 1400 x 800 board-like frame
// through the engine, against the same triangles sent with bare SDL calls; and text drawn
// again through the glyph cache against text rasterised afresh.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/GlyphCache.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

PixelData disc(int size, Color4B c) {
    PixelData p;
    p.width = p.height = size;
    p.rgba.resize(static_cast<size_t>(size) * size * 4);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * size + x) * 4];
            const float a = std::fmin(1, std::fmax(0, r - std::hypot(x + 0.5f - r, y + 0.5f - r)));
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = static_cast<uint8_t>(255 * a);
        }
    return p;
}

PixelData solid(int w, int h, Color4B c) {
    PixelData p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = c.r;
        p.rgba[i + 1] = c.g;
        p.rgba[i + 2] = c.b;
        p.rgba[i + 3] = c.a;
    }
    return p;
}

// A background, 90 small sprites, 32 pieces with a label each, 20 buttons with titles.
void buildBoardScene() {
    Director::destroyInstance();
    Director* d = Director::getInstance();
    d->startOffscreenRendering(1400, 800);
    TextureCache* cache = d->getTextureCache();
    cache->addImage(solid(1400, 800, {120, 60, 40, 255}), "bg");
    cache->addImage(disc(20, {255, 255, 255, 160}), "mark");
    cache->addImage(disc(64, {240, 225, 190, 255}), "piece");
    cache->addImage(solid(200, 60, {200, 150, 60, 255}), "button");
    Scene* scene = Scene::create();
    Sprite* bg = Sprite::create("bg");
    bg->setPosition(700, 400);
    scene->addChild(bg);
    for (int i = 0; i < 90; ++i) {
        Sprite* s = Sprite::create("mark");
        s->setPosition(100 + (i % 9) * 68, 60 + (i / 9) * 68);
        scene->addChild(s, 1);
    }
    static const char* names[] = {"車", "馬", "相", "仕", "帥", "炮", "兵", "將"};
    for (int i = 0; i < 32; ++i) {
        Sprite* p = Sprite::create("piece");
        p->setPosition(100 + (i % 9) * 68, 60 + (i / 9) * 204);
        Label* l = Label::createWithSystemFont(names[i % 8], "", 36);
        l->setPosition(32, 32);
        p->addChild(l);
        scene->addChild(p, 2);
    }
    for (int i = 0; i < 20; ++i) {
        ui::Button* b = ui::Button::create("button");
        b->setContentSize(Size(200, 60));
        b->setTitleText(i % 2 ? "开始游戏" : "返回");
        b->setPosition(900 + (i % 2) * 240, 60 + (i / 2) * 72);
        scene->addChild(b, 3);
    }
    d->runWithScene(scene);
    d->mainLoop(1.0f / 60);  // scene on stage, glyphs and textures uploaded
}

void BM_EngineBoardFrame(benchmark::State& state) {
    buildBoardScene();
    Director* d = Director::getInstance();
    for (auto _ : state) d->drawScene();
    state.SetItemsProcessed(state.iterations());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = d->getRenderer()->getFrameStats().drawCalls;
    state.counters["triangles"] = d->getRenderer()->getFrameStats().triangles;
    Director::destroyInstance();
}
BENCHMARK(BM_EngineBoardFrame)->Unit(benchmark::kMillisecond);

// The same frame's triangles, recorded from the engine and sent again with bare SDL calls.
void BM_BareSdlBoardFrame(benchmark::State& state) {
    buildBoardScene();
    Director* d = Director::getInstance();
    Renderer* r = d->getRenderer();
    std::vector<Renderer::RecordedCall> calls;
    r->setRecorder(&calls);
    d->drawScene();
    r->setRecorder(nullptr);
    SDL_Renderer* sdl = r->getSDLRenderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const auto& c : calls) {
            if (c.texture)
                SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.blendMode));
            SDL_RenderGeometry(sdl, c.texture,
                               reinterpret_cast<const SDL_Vertex*>(c.vertices.data()),
                               static_cast<int>(c.vertices.size()), c.indices.data(),
                               static_cast<int>(c.indices.size()));
        }
        SDL_RenderFlush(sdl);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = static_cast<double>(calls.size());
    Director::destroyInstance();
}
BENCHMARK(BM_BareSdlBoardFrame)->Unit(benchmark::kMillisecond);

const std::string kText = "红方先行黑方后走楚河汉界将帅士象车马炮兵卒胜";

// A 20-character Chinese label drawn again: no glyph is rasterised.
void BM_LabelDrawnAgain(benchmark::State& state) {
    Director::destroyInstance();
    GlyphCache::destroyInstance();
    Director* d = Director::getInstance();
    d->startOffscreenRendering(1400, 800);
    Scene* scene = Scene::create();
    Label* l = Label::createWithSystemFont(kText, "", 32);
    l->setPosition(700, 400);
    scene->addChild(l);
    d->runWithScene(scene);
    d->mainLoop(1.0f / 60);
    const unsigned long before = GlyphCache::getInstance()->getRasterisedCount();
    for (auto _ : state) d->drawScene();
    state.counters["glyphs_rasterised"] =
        static_cast<double>(GlyphCache::getInstance()->getRasterisedCount() - before);
    Director::destroyInstance();
}
BENCHMARK(BM_LabelDrawnAgain)->Unit(benchmark::kMicrosecond);

// The same label with an empty glyph cache every time: the cost the cache saves.
void BM_LabelRasterisedAfresh(benchmark::State& state) {
    Director::destroyInstance();
    Director* d = Director::getInstance();
    d->startOffscreenRendering(1400, 800);
    Scene* scene = Scene::create();
    Label* l = Label::createWithSystemFont(kText, "", 32);
    l->setPosition(700, 400);
    scene->addChild(l);
    d->runWithScene(scene);
    d->mainLoop(1.0f / 60);
    for (auto _ : state) {
        GlyphCache::destroyInstance();
        d->drawScene();
    }
    Director::destroyInstance();
}
BENCHMARK(BM_LabelRasterisedAfresh)->Unit(benchmark::kMicrosecond);

}  // namespace
