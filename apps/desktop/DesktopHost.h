#pragma once
// The desktop window: runs the engine at 60 Hz on a window (or off screen with headless),
// hands keys (as remote-control codes) and the mouse (as touches in design coordinates) to the
// engine, and saves the last frame when asked.
#include <SDL.h>

#include <functional>
#include <string>

namespace desktop {

struct Options {
    bool headless = false;
    bool demo = false;
    long frames = -1;  // run until the window closes
    std::string screenshot;
    int width = 1400, height = 800;
};

// False (with the reason in error) for arguments it does not know.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);

class DesktopHost {
  public:
    explicit DesktopHost(Options options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Window or off-screen target, the director and its view; false when SDL fails.
    bool start();
    // Frames until the window closes, the engine ends or the frame count is reached; the last
    // frame is then saved when a screenshot was asked for. The exit status.
    int run();
    // Remote-control key codes go here; the engine gets them as key events by default.
    void setKeyHandler(std::function<void(int code, bool pressed)> handler) {
        m_keyHandler = std::move(handler);
    }

  private:
    void pumpEvents(bool& quit);
    Options m_options;
    SDL_Window* m_window = nullptr;
    std::function<void(int, bool)> m_keyHandler;
    bool m_mouseDown = false;
};

}  // namespace desktop
