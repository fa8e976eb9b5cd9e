/*
 * Paints the demo's pictures pixel by pixel in memory and assembles them into one scene with a
 * countdown and a keyboard listener. A picture starts as a transparent canvas, gets its colours
 * and then becomes a texture. The scene is laid out in the 1400 x 800 design space that
 * DesktopHost::start sets on the director's view. g_tick links building and cleanup:
 * createDemoScene notes the sound file's path there, and removeDemoFiles deletes the file and
 * clears the path.
 */
#include "DemoScene.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/AudioService.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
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
    // Rows are stored one after another from y = 0, four bytes a pixel: on a 700 wide canvas (2,
    // 1) starts at byte 2808. There is no bounds check, so x and y have to lie inside the canvas.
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
            // The inner sine bends the stripes from row to row. grain stays within 0 to 1, so red
            // runs from 205 down to 180 and no channel leaves its byte.
            const float grain = 0.5f + 0.5f * std::sin(x * 0.05f + std::sin(y * 0.02f) * 3);
            // Ten rows start at y = 35, 105 ... 665 and nine columns at x = 50, 125 ... 650, each
            // 3 pixels thick. The lower bounds matter because the remainder of a negative number
            // is negative and would pass the < 3 test. The last condition breaks the inner columns
            // between rows 315 and 385.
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
            // Alpha falls from 1 to 0 over the last pixel of the radius: for size 64, r is 32, so
            // d = 31.5 gives 0.5 and the corners give 0.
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

std::string g_tick;

// A short, quiet tick (16-bit mono WAV) in the temporary folder.
std::string writeTick() {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zorodari-demo-" + std::to_string(::getpid()) + ".wav"))
                                 .string();
    // Integer division gives 2756 samples, an eighth of a second.
    const uint32_t rate = 22050, n = rate / 8;
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The size counts what follows it: 36 header bytes and 5512 sample bytes, 5548 in all for a
    // file of 5556.
    u32(36 + n * 2);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i) {
        const float fade = 1.0f - static_cast<float>(i) / n;
        // 0.188 radians a sample is about 660 Hz at this rate. The value goes through int16_t
        // because converting a negative float straight to an unsigned type is undefined.
        u16(static_cast<uint16_t>(static_cast<int16_t>(3000 * fade * std::sin(i * 0.188f))));
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return path;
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
            // Ten points a second: the first run from 75 lasts 7.5 seconds, later ones from 100
            // last ten.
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
    // The mask is made in memory, so it has to be in the texture cache under this name before
    // MaskedSprite::create is given the name.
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

    // The remote: arrows move a focus ring over the board's points, confirm ticks, back ends.
    engine::Sprite* focus = spriteOf(disc(76, {255, 220, 60, 90}, {255, 220, 60, 255}));
    focus->setPosition(450, 85);
    scene->addChild(focus, 3);
    // A file left by an earlier scene is used again. The exit handler is registered after g_tick
    // was constructed, so it runs before g_tick is destroyed.
    if (g_tick.empty()) {
        g_tick = writeTick();
        std::atexit(removeDemoFiles);
    }
    // The listener keeps its own copy, which stays valid when removeDemoFiles clears g_tick.
    const std::string tick = g_tick;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [focus, tick](engine::EventKeyboard::KeyCode k, engine::Event*) {
        using K = engine::EventKeyboard::KeyCode;
        engine::Vec2 p = focus->getPosition();
        // The limits keep the focus on nine columns (150 to 750) and ten rows (85 to 715); y grows
        // upwards, so up from 85 gives 155.
        if (k == K::KEY_LEFT_ARROW && p.x > 150) p.x -= 75;
        if (k == K::KEY_RIGHT_ARROW && p.x < 750) p.x += 75;
        if (k == K::KEY_UP_ARROW && p.y < 715) p.y += 70;
        if (k == K::KEY_DOWN_ARROW && p.y > 85) p.y -= 70;
        focus->setPosition(p);
        if (k == K::KEY_ENTER || k == K::KEY_DPAD_CENTER)
            engine::AudioService::getInstance()->playEffect(tick.c_str());
        if (k == K::KEY_BACK) engine::Director::getInstance()->end();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, focus);
    engine::AudioService::getInstance()->setEffectsVolume(0.5f);
    engine::AudioService::getInstance()->playEffect(tick.c_str());
    return scene;
}

void removeDemoFiles() {
    if (g_tick.empty()) return;
    std::error_code ignored;
    // The error_code form reports failure without throwing, which matters in an exit handler,
    // where an escaping exception would terminate the program.
    std::filesystem::remove(g_tick, ignored);
    g_tick.clear();
}

}  // namespace desktop
