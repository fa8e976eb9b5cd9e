/*
 * Reads the command line, sets up the engine on a window or off screen, and drives it frame by
 * frame. start has to succeed before run: it gives the director its view and a target to draw on.
 * run then alternates between pumpEvents, which passes SDL input to the engine, and the director's
 * mainLoop. A null m_window marks a headless run, which gets no events. The director is handed the
 * renderer, so the destructor takes it down before the window.
 */
#include "DesktopHost.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "RemoteKeys.h"
#include "engine/AudioService.h"
#include "engine/Director.h"
#include "engine/Renderer.h"

namespace desktop {

// On failure o may already hold values from earlier arguments; a repeated option overwrites the
// former value.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            // Moving i past the value keeps the loop from reading it as an option. Whatever comes
            // next is taken, so --screenshot --demo names a file --demo.
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            // *end rejects trailing text such as 12x, and an empty value gives 0 and fails n < 1.
            if (!end || *end || n < 1) {
                error = "--frames takes a positive number";
                return false;
            }
            o.frames = n;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--size") {
            const char* v = value("--size");
            if (!v) return false;
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 ||
                o.height < 64 || o.width > 8192 || o.height > 8192) {
                error = "--size takes WIDTHxHEIGHT";
                return false;
            }
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    return true;
}

DesktopHost::DesktopHost(Options options) : m_options(std::move(options)) {
    // The view is looked up for each key because the host is constructed before start creates it.
    m_keyHandler = [](int code, bool pressed) {
        engine::EventKeyboard::KeyCode k = engineKeyCode(code);
        if (k == engine::EventKeyboard::KeyCode::KEY_NONE) return;
        if (engine::GLView* v = engine::Director::getInstance()->getOpenGLView())
            v->handleKey(k, pressed);
    };
}

DesktopHost::~DesktopHost() {
    engine::Director::destroyInstance();
    engine::AudioService::destroyInstance();
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_Quit();
}

bool DesktopHost::start() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::createWithRect(
        "zorodari", engine::Rect(0, 0, static_cast<float>(m_options.width),
                                 static_cast<float>(m_options.height)));
    view->setDesignResolutionSize(1400, 800, engine::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    if (m_options.headless) {
        // Headless runs make no sound: SDL's dummy driver takes it.
        if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!director->startOffscreenRendering(m_options.width, m_options.height)) {
            std::fprintf(stderr, "desktop: no off-screen renderer: %s\n", SDL_GetError());
            return false;
        }
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "desktop: no display: %s\n", SDL_GetError());
        return false;
    }
    // SDL reads this hint when a texture is created, so it has to come before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    m_window = SDL_CreateWindow("zorodari", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m_options.width, m_options.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        std::fprintf(stderr, "desktop: no window: %s\n", SDL_GetError());
        return false;
    }
    std::unique_ptr<engine::Renderer> r = engine::Renderer::createForWindow(m_window);
    if (!r) {
        std::fprintf(stderr, "desktop: no renderer: %s\n", SDL_GetError());
        return false;
    }
    // On a high-DPI display the drawable has more pixels than the window has points, so the frame
    // size comes from the renderer: 1400 x 800 may become 2800 x 1600.
    view->setFrameSize(static_cast<float>(r->getWidth()), static_cast<float>(r->getHeight()));
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->getSDLRenderer(), &info) == 0)
        std::fprintf(stderr, "desktop: renderer %s (%s), %s alpha\n", info.name,
                     r->isAccelerated() ? "accelerated" : "software",
                     r->usesPremultipliedAlpha() ? "premultiplied" : "straight");
    // r is empty after this, so the report above has to come first.
    director->setRenderer(std::move(r));
    return true;
}

void DesktopHost::pumpEvents(bool& quit) {
    if (!m_window) return;
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && director->getRenderer())
                    view->setFrameSize(static_cast<float>(director->getRenderer()->getWidth()),
                                       static_cast<float>(director->getRenderer()->getHeight()));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const int code = remoteKeyCode(e.key.keysym.sym);
                // Auto-repeat goes through for the other keys, so a held arrow keeps moving, but a
                // held back key counts once.
                if (code != REMOTE_NONE &&
                    !(e.type == SDL_KEYDOWN && e.key.repeat && code == REMOTE_BACK))
                    m_keyHandler(code, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                // Movement counts as a touch only between a left press and its release.
                if (e.type == SDL_MOUSEMOTION && !m_mouseDown) break;
                if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
                // Window points to drawable pixels (high-DPI), then to design coordinates.
                int ww = 1, wh = 1;
                SDL_GetWindowSize(m_window, &ww, &wh);
                const engine::Size frame = view->getFrameSize();
                const float x =
                    static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x);
                const float y =
                    static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y);
                // With 2800 drawable pixels over 1400 points, x = 700 becomes 1400 before the view
                // converts it.
                const engine::Vec2 p = view->convertFramePointToDesign(
                    engine::Vec2(x * frame.width / static_cast<float>(ww),
                                 y * frame.height / static_cast<float>(wh)));
                using Code = engine::EventTouch::EventCode;
                Code code = e.type == SDL_MOUSEBUTTONDOWN ? Code::BEGAN
                            : e.type == SDL_MOUSEBUTTONUP ? Code::ENDED
                                                          : Code::MOVED;
                m_mouseDown = e.type != SDL_MOUSEBUTTONUP;
                view->handleTouch(code, 0, p);
                break;
            }
            default:
                break;
        }
    }
}

int DesktopHost::run() {
    using Clock = std::chrono::steady_clock;
    engine::Director* director = engine::Director::getInstance();
    const auto period = std::chrono::microseconds(16667);
    auto last = Clock::now();
    auto next = last;
    long frames = 0;
    bool quit = false;
    bool captured = false;
    std::string shot;
    // Made absolute once so that capture and the final check use the same file even if the working
    // directory changes.
    if (!m_options.screenshot.empty())
        shot = std::filesystem::absolute(m_options.screenshot).string();
    // The last frame is captured as it is drawn, before a window shows it.
    auto capture = [&] {
        if (shot.empty() || captured) return;
        captured = true;
        // With any old file gone, the check after the loop can only find one written since.
        std::filesystem::remove(shot);
        director->captureScreen([](const std::string&) {}, shot);
    };
    while (!director->isEnded()) {
        pumpEvents(quit);
        // frames counts finished frames, so --frames 1 makes the first pass the last. A quit still
        // draws one more frame, which gives the screenshot its picture.
        const bool lastFrame = quit || (m_options.frames > 0 && frames + 1 >= m_options.frames);
        if (lastFrame) capture();
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // The first frame has no earlier one to measure from and gets a nominal sixtieth of a
        // second.
        director->mainLoop(frames == 0 ? 1.0f / 60 : dt);
        ++frames;
        if (lastFrame) break;
        // Deadlines advance by a fixed period, so small oversleeps do not add up. When a frame
        // takes 40 ms its deadline has passed, and the schedule starts again from now instead of
        // rushing frames to catch up.
        next += period;
        if (next > Clock::now())
            std::this_thread::sleep_until(next);
        else
            next = Clock::now();
    }
    // A screenshot that was asked for and is missing is what turns the exit status to 1.
    if (!shot.empty() && (!captured || !std::filesystem::exists(shot))) {
        std::fprintf(stderr, "desktop: cannot save %s\n", shot.c_str());
        return 1;
    }
    return 0;
}

}  // namespace desktop
