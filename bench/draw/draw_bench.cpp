// Drawing off screen (SDL's software renderer, one core).
//
// The board frame: the free-play table's art (background, board, 32 pieces, the cursor and a
// move mark on each of the 58 free points: 93 copies) drawn through the engine, against the same
// copies drawn by bare SDL written on its own: pictures read with libpng in the target's format,
// one SDL_RenderCopy each. BM_BoardFrameSideBySide times both in the same run, frame after frame;
// the instructions per frame come from bench/draw/instructions.sh (callgrind over `bench_draw
// --instructions N`).
//
// A 1,000-row list scrolled by the remote's down key at 60 frames a second, and text drawn
// again through the glyph cache against text rasterised afresh.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GlyphCache.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

constexpr int kWidth = 1400, kHeight = 800;

struct Copy {
    std::string file;
    float x, y;  // centre, design space (y up)
};

// The opening position on the board picture (points 68 pixels apart from (47, 56) of its
// lower left), the cursor on the first point and a move mark on every free point.
std::vector<Copy> boardCopies() {
    std::vector<Copy> copies{{"shanping1.png", 700, 400},
                             {"chess_gamebg_new/chessboard.png", 700, 400}};
    const float left = 700 - 638 / 2.0f + 47, bottom = 400 - 724 / 2.0f + 56;
    auto at = [&](int file, int rank) {
        return std::make_pair(left + 68 * file, bottom + 68 * rank);
    };
    bool taken[9][10] = {};
    auto piece = [&](int kind, int file, int rank) {
        auto [x, y] = at(file, rank);
        copies.push_back({"pieces/xq" + std::to_string(kind) + ".png", x, y});
        taken[file][rank] = true;
    };
    const int back[9] = {0, 1, 2, 3, 4, 3, 2, 1, 0};
    for (int side = 0; side < 2; ++side) {
        const int base = side ? 16 : 8;  // xq8..xq14 red, xq16..xq22 black
        const auto rank = [&](int r) { return side ? 9 - r : r; };
        for (int f = 0; f < 9; ++f) piece(base + back[f], f, rank(0));
        piece(base + 5, 1, rank(2));
        piece(base + 5, 7, rank(2));
        for (int f = 0; f < 9; f += 2) piece(base + 6, f, rank(3));
    }
    copies.push_back({"chess_gamebg_new/qizhiselect.png", at(0, 0).first, at(0, 0).second});
    for (int r = 0; r < 10; ++r)
        for (int f = 0; f < 9; ++f)
            if (!taken[f][r])
                copies.push_back(
                    {"chess_gamebg_new/movesTips.png", at(f, r).first, at(f, r).second});
    return copies;
}

std::string resource(const std::string& file) {
    return std::string(ZORO_RESOURCE_DIR) + "/" + file;
}

// --- the engine

void buildEngineBoard() {
    Director::destroyInstance();
    FileUtils::getInstance()->setSearchPaths({ZORO_RESOURCE_DIR});
    Director* d = Director::getInstance();
    d->startOffscreenRendering(kWidth, kHeight);
    Scene* scene = Scene::create();
    for (const Copy& c : boardCopies()) {
        Sprite* s = Sprite::create(c.file);
        if (!s) {
            std::fprintf(stderr, "no picture %s\n", c.file.c_str());
            std::exit(1);
        }
        s->setPosition(c.x, c.y);
        scene->addChild(s);
    }
    d->runWithScene(scene);
    d->mainLoop(1.0f / 60);  // on stage, textures uploaded
}

__attribute__((noinline)) void engineFrames(int n) {
    Director* d = Director::getInstance();
    for (int i = 0; i < n; ++i) {
        d->drawScene();
        SDL_RenderFlush(d->getRenderer()->getSDLRenderer());
    }
}

// --- bare SDL, on its own

struct Bare {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    struct Item {
        SDL_Texture* texture;
        SDL_Rect dst;
    };
    std::vector<Item> items;
    std::map<std::string, SDL_Texture*> textures;

    SDL_Texture* load(const std::string& file, int& w, int& h) {
        png_image img;
        std::memset(&img, 0, sizeof img);
        img.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&img, resource(file).c_str())) return nullptr;
        // Pictures without alpha are copied, the others blended.
        const bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        img.format = PNG_FORMAT_BGRA;  // ARGB8888 in memory on this machine
        std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
        if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) return nullptr;
        w = static_cast<int>(img.width);
        h = static_cast<int>(img.height);
        auto it = textures.find(file);
        if (it != textures.end()) return it->second;
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(t, alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        textures[file] = t;
        return t;
    }
    void build() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        for (const Copy& c : boardCopies()) {
            int w = 0, h = 0;
            SDL_Texture* t = load(c.file, w, h);
            if (!t) {
                std::fprintf(stderr, "no picture %s\n", c.file.c_str());
                std::exit(1);
            }
            items.push_back({t,
                             {static_cast<int>(c.x - w / 2.0f),
                              static_cast<int>(kHeight - c.y - h / 2.0f), w, h}});
        }
    }
    ~Bare() {
        for (auto& [f, t] : textures) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

__attribute__((noinline)) void bareFrames(Bare& bare, int n) {
    for (int i = 0; i < n; ++i) {
        SDL_SetRenderDrawColor(bare.renderer, 0, 0, 0, 255);
        SDL_RenderClear(bare.renderer);
        for (const Bare::Item& it : bare.items)
            SDL_RenderCopy(bare.renderer, it.texture, nullptr, &it.dst);
        SDL_RenderFlush(bare.renderer);
    }
}

void BM_EngineBoardFrame(benchmark::State& state) {
    buildEngineBoard();
    for (auto _ : state) engineFrames(1);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] =
        Director::getInstance()->getRenderer()->getFrameStats().drawCalls;
    Director::destroyInstance();
}
BENCHMARK(BM_EngineBoardFrame)->Unit(benchmark::kMillisecond);

void BM_BareSdlBoardFrame(benchmark::State& state) {
    Bare bare;
    bare.build();
    for (auto _ : state) bareFrames(bare, 1);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["copies"] = static_cast<double>(bare.items.size());
}
BENCHMARK(BM_BareSdlBoardFrame)->Unit(benchmark::kMillisecond);

// Both in one run, a frame of each in turn: the time ratio under the same load.
void BM_BoardFrameSideBySide(benchmark::State& state) {
    buildEngineBoard();
    Bare bare;
    bare.build();
    using Clock = std::chrono::steady_clock;
    double engine = 0, sdl = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engineFrames(1);
        const auto t1 = Clock::now();
        bareFrames(bare, 1);
        const auto t2 = Clock::now();
        engine += std::chrono::duration<double>(t1 - t0).count();
        sdl += std::chrono::duration<double>(t2 - t1).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["engine_fps"] = n / engine;
    state.counters["bare_sdl_fps"] = n / sdl;
    state.counters["time_ratio"] = engine / sdl;
    Director::destroyInstance();
}
BENCHMARK(BM_BoardFrameSideBySide)->Unit(benchmark::kMillisecond);

// 1,000 friends in a list as tall as the screen, the focus moved down by the remote six times
// a second (each move scrolls in 0.2 s); a frame is 1/60 s of engine time.
void BM_ThousandRowListScrolledByKeys(benchmark::State& state) {
    Director::destroyInstance();
    Director* d = Director::getInstance();
    d->startOffscreenRendering(kWidth, kHeight);
    d->getTextureCache()->addImage(PixelData{8, 8, std::vector<uint8_t>(8 * 8 * 4, 200)}, "row");
    Scene* scene = Scene::create();
    ui::ListView* list = ui::ListView::create();
    list->setContentSize(Size(800, 720));
    list->setPosition(Vec2(300, 40));
    constexpr float kRow = 72;
    for (int i = 0; i < 1000; ++i) {
        ui::Layout* row = ui::Layout::create();
        row->setContentSize(Size(800, kRow));
        ui::ImageView* head = ui::ImageView::create("row");
        head->setContentSize(Size(56, 56));
        head->setPosition(Vec2(40, 36));
        row->addChild(head);
        ui::Text* name = ui::Text::create("好友 " + std::to_string(i + 1) + " 号", "", 28);
        name->setAnchorPoint(Vec2(0, 0.5f));
        name->setPosition(Vec2(90, 36));
        row->addChild(name);
        list->pushBackCustomItem(row);
    }
    scene->addChild(list);
    int focus = 0;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) {
        if (code != EventKeyboard::KeyCode::KEY_DOWN_ARROW || focus + 1 >= 1000) return;
        list->getItem(focus)->setFocused(false);
        list->getItem(++focus)->setFocused(true);
    };
    d->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    d->runWithScene(scene);
    d->mainLoop(1.0f / 60);
    list->getItem(0)->setFocused(true);
    const unsigned visible = static_cast<unsigned>(720 / kRow) + 1;
    unsigned most = 0;
    long frames = 0;
    for (auto _ : state) {
        if (frames % 10 == 0) {
            EventKeyboard down(EventKeyboard::KeyCode::KEY_DOWN_ARROW, true);
            d->getEventDispatcher()->dispatchEvent(&down);
        }
        d->mainLoop(1.0f / 60);
        most = std::max(most, list->getDrawnChildCount());
        ++frames;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["most_rows_drawn"] = most;
    state.counters["rows_in_view"] = visible;
    state.counters["focused_row"] = focus;
    Director::destroyInstance();
}
BENCHMARK(BM_ThousandRowListScrolledByKeys)->Unit(benchmark::kMillisecond);

const std::string kText = "红方先行黑方后走楚河汉界将帅士象车马炮兵卒胜";

// A 20-character Chinese label drawn again: no glyph is rasterised.
void BM_LabelDrawnAgain(benchmark::State& state) {
    Director::destroyInstance();
    GlyphCache::destroyInstance();
    Director* d = Director::getInstance();
    d->startOffscreenRendering(kWidth, kHeight);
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
    d->startOffscreenRendering(kWidth, kHeight);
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

// `bench_draw --instructions N`: N board frames through the engine, then N through bare SDL,
// for callgrind to count (instructions.sh); otherwise the benchmarks.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--instructions") == 0) {
        const int n = std::max(1, std::atoi(argv[2]));
        buildEngineBoard();
        Bare bare;
        bare.build();
        engineFrames(1);  // warm: glyphs, uploads
        bareFrames(bare, 1);
        engineFrames(n);
        bareFrames(bare, n);
        std::printf("frames %d\n", n);
        Director::destroyInstance();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
