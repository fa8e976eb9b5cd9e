#include "DemoScene.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MaskedSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace desktop {

namespace {

using engine::Color4B;
using engine::PixelData;

PixelData canvas(int w, int h) {
    PixelData p;
    p.width = w;
    p.height = h;
    p.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    return p;
}

void put(PixelData& p, int x, int y, Color4B c) {
    uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    px[0] = c.r;
    px[1] = c.g;
    px[2] = c.b;
    px[3] = c.a;
}

// Warm wood with darker grain and the board's lines.
PixelData board() {
    PixelData p = canvas(700, 700);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 700; ++x) {
            const float grain = 0.5f + 0.5f * std::sin(x * 0.05f + std::sin(y * 0.02f) * 3);
            const bool line = (x >= 50 && x <= 650 && (y - 35) % 70 < 3 && y >= 35 && y <= 668) ||
                              (y >= 35 && y <= 665 && (x - 50) % 75 < 3 && x >= 50 && x <= 653 &&
                               !(y > 315 && y < 385 && x > 52 && x < 648));
            if (line)
                put(p, x, y, {90, 50, 20, 255});
            else
                put(p, x, y,
                    {static_cast<uint8_t>(205 - 25 * grain), static_cast<uint8_t>(160 - 25 * grain),
                     static_cast<uint8_t>(100 - 20 * grain), 255});
        }
    return p;
}

// A round ivory disc with a carved ring, soft-edged.
PixelData disc(int size, Color4B fill, Color4B ring) {
    PixelData p = canvas(size, size);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float a = std::fmin(1.0f, std::fmax(0.0f, r - d));
            Color4B c = std::fabs(d - r * 0.8f) < 2.0f ? ring : fill;
            c.a = static_cast<uint8_t>(255 * a);
            put(p, x, y, c);
        }
    return p;
}

engine::Sprite* spriteOf(PixelData p) {
    return engine::Sprite::createWithTexture(engine::Texture2D::createWithPixels(std::move(p)));
}

void addPiece(engine::Scene* s, float x, float y, const char* name, bool red) {
    engine::Sprite* piece = spriteOf(
        disc(64, {240, 225, 190, 255}, red ? Color4B(170, 30, 30, 255) : Color4B(40, 40, 40, 255)));
    piece->setPosition(x, y);
    s->addChild(piece, 2);
    engine::Label* l = engine::Label::createWithSystemFont(name, "", 36);
    l->setTextColor(red ? Color4B(170, 30, 30, 255) : Color4B(30, 30, 30, 255));
    l->setPosition(32, 32);
    piece->addChild(l);
}

}  // namespace

engine::Scene* createDemoScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* bg = spriteOf(canvas(4, 4));
    for (size_t i = 0; i < bg->getTexture()->getPixelData().rgba.size(); i += 4) {
        auto& px = bg->getTexture()->editPixels().rgba;
        px[i] = 90;
        px[i + 1] = 30;
        px[i + 2] = 20;
        px[i + 3] = 255;
    }
    bg->setScaleX(1400 / 4.0f);
    bg->setScaleY(800 / 4.0f);
    bg->setPosition(700, 400);
    scene->addChild(bg, -1);

    engine::Sprite* wood = spriteOf(board());
    wood->setPosition(450, 400);
    scene->addChild(wood);
    addPiece(scene, 150, 85, "車", true);
    addPiece(scene, 225, 85, "馬", true);
    addPiece(scene, 450, 85, "帥", true);
    addPiece(scene, 450, 715, "將", false);
    addPiece(scene, 225, 575, "砲", false);

    engine::Label* title = engine::Label::createWithSystemFont("中国象棋", "", 48);
    title->setPosition(1100, 700);
    scene->addChild(title);
    engine::Label* latin =
        engine::Label::createWithSystemFont("Engine demo: sprites, text, a ring and a mask", "", 24,
                                            engine::Size(440, 0), engine::TextHAlignment::CENTER);
    latin->setPosition(1100, 630);
    scene->addChild(latin);

    // The ring round a head: green, sweeping back over ten seconds.
    engine::ProgressTimer* ring =
        engine::ProgressTimer::create(spriteOf(disc(160, {60, 200, 80, 255}, {30, 140, 50, 255})));
    ring->setReverseDirection(true);
    ring->setPercentage(75);
    ring->setPosition(1000, 400);
    scene->addChild(ring);
    ring->schedule(
        [ring](float dt) {
            float p = ring->getPercentage() - dt * 10;
            ring->setPercentage(p <= 0 ? 100 : p);
        },
        0, "ring");

    // A head picture seen through a round mask.
    PixelData face = canvas(120, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            put(face, x, y,
                {static_cast<uint8_t>(100 + x), static_cast<uint8_t>(60 + y), 200, 255});
    engine::Director::getInstance()->getTextureCache()->addImage(
        disc(100, {255, 255, 255, 255}, {255, 255, 255, 255}), "demo_head_mask.png");
    if (engine::MaskedSprite* head =
            engine::MaskedSprite::create(spriteOf(face), "demo_head_mask.png")) {
        head->setPosition(1000, 400);
        scene->addChild(head, 1);
    }
    engine::Label* hint = engine::Label::createWithSystemFont("方向键移动 · 确定 · 返回", "", 28);
    hint->setPosition(1100, 150);
    scene->addChild(hint);
    return scene;
}

}  // namespace desktop
