#pragma once
// The director runs frames: Director::mainLoop(dt) is one frame of the engine thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/EventDispatcher.h"
#include "engine/ImageCodec.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Types.h"

namespace engine {

class Texture2D;

class Renderer;
class TextureCache;

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL };

// The window: frame size in device pixels, the design resolution the scenes are laid out in.
class GLView : public Ref {
  public:
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);
    const std::string& getViewName() const { return m_name; }
    void setFrameSize(float width, float height) { m_frameSize = Size(width, height); }
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    float getScaleX() const;
    float getScaleY() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Design space (y up) to the pixels of a target of that size (rows from the top), under the
    // resolution policy: the whole design scaled, centred, cut or stretched as the policy says.
    AffineTransform getDesignToTargetTransform(float targetWidth, float targetHeight) const;
    // A point of the window (pixels from its top left) in design coordinates: mouse input.
    Vec2 convertFramePointToDesign(const Vec2& framePoint) const;
    // Input from the host, in design coordinates.
    void handleTouch(EventTouch::EventCode code, int id, const Vec2& designPoint);
    void handleKey(EventKeyboard::KeyCode code, bool pressed);

  private:
    GLView() = default;
    std::string m_name;
    Size m_frameSize{1400, 800};
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::EXACT_FIT;
    std::vector<Touch*> m_touches;
};

class Director {
  public:
    static const char* const EVENT_AFTER_VISIT;

    static Director* getInstance();
    // The director if one exists; never creates one (for destructors at shutdown).
    static Director* peekInstance();
    // Drops the director and everything it holds (tests start each case afresh with it).
    static void destroyInstance();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_view; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const;
    float getContentScaleFactor() const { return m_contentScale; }
    void setContentScaleFactor(float s) { m_contentScale = s; }

    // The scene becomes the running scene at the next frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }

    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Without animation, frames run queued functions but neither tick nor draw.
    void startAnimation() { m_animating = true; }
    void stopAnimation() { m_animating = false; }
    bool isAnimating() const { return m_animating; }
    // Ends the engine at the next frame: the scene leaves, everything scheduled stops.
    void end() { m_endRequested = true; }
    bool isEnded() const { return m_ended; }

    // One frame: functions handed to the engine thread, scheduled callbacks for dt, a pending
    // scene change, drawing the running scene, the after-visit event, the autorelease pool.
    void mainLoop(float dt);
    unsigned int getTotalFrames() const { return m_frames; }
    // The frame-rate display over the scene.
    void setDisplayStats(bool show) { m_displayStats = show; }
    bool isDisplayStats() const { return m_displayStats; }

    // Thread-safe; fn runs on the engine thread at the start of the next frame.
    void runOnEngineThread(std::function<void()> fn);

    Scheduler* getScheduler() { return &m_scheduler; }
    EventDispatcher* getEventDispatcher() { return &m_eventDispatcher; }
    ActionManager* getActionManager() { return &m_actionManager; }
    TextureCache* getTextureCache();

    // --- drawing and reading pixels back
    //
    // Without a renderer a frame visits the scene but draws nothing (most tests). Screen
    // tests draw for real and assert on pixels:
    //
    //     director->startOffscreenRendering();     // 1400 x 800 software target
    //     director->runWithScene(scene);
    //     director->mainLoop(1.0f / 60);           // updates, then draws the frame
    //     Color4B c = director->readPixel(100, 100);  // design point, y up, straight RGBA
    //
    // The off-screen target is drawn by SDL's software renderer, the window by an accelerated
    // one; both run the same drawing code.

    // From now on every frame draws into an off-screen picture of width x height pixels (the
    // view's frame size, or the design size, when 0). False when SDL cannot make one.
    bool startOffscreenRendering(int width = 0, int height = 0);
    // A renderer made by the host (a window's); null stops drawing.
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* getRenderer() const { return m_renderer.get(); }
    // Draws the running scene now, without ticking (a test that changed the scene).
    void drawScene();
    // The colour behind the scene (opaque black by default).
    void setClearColor(const Color4B& c) { m_clearColor = c; }
    // The pixel of the last drawn frame under a design point; transparent black when nothing is
    // drawn there or the point is off the target. Off-screen targets only: a window's frame is
    // gone once shown (capture it with captureScreen instead).
    Color4B readPixel(float designX, float designY);
    Color4B readPixel(const Vec2& designPoint) { return readPixel(designPoint.x, designPoint.y); }
    // The target pixels covered by a design rectangle (the whole target for an empty one).
    bool readPixels(const Rect& designRect, PixelData& out);
    AffineTransform getDesignToTargetTransform() const;

    // Screenshots: the frame drawn at the end of the next mainLoop, or a design rectangle of it,
    // saved as a JPEG (PNG for a ".png" name) in the writable folder (a full path is kept). The
    // callback gets the full path, or "" on failure, on the engine thread in the frame after.
    void captureScreen(const std::function<void(const std::string& path)>& callback,
                       const std::string& filename);
    void captureScreen(const Rect& designRect,
                       const std::function<void(const std::string& path)>& callback,
                       const std::string& filename);
    // The same for the frame drawn last (by drawScene or the last mainLoop), saved at once: a
    // scene that changes its look, draws it and changes back captures the changed look. The
    // callback still comes on the engine thread in the frame after.
    void captureScreenNow(const Rect& designRect,
                          const std::function<void(const std::string& path)>& callback,
                          const std::string& filename);

    // A picture of the host's own laid over every drawn frame (the host's web view): the
    // pixels stretched over a rectangle of target pixels (top-left origin). The next call
    // replaces it; clearHostOverlay removes it. False (and nothing shown) for no pixels.
    bool setHostOverlay(PixelData pixels, const Rect& targetRect);
    void clearHostOverlay();
    bool hasHostOverlay() const { return m_hostOverlay != nullptr; }
    const Rect& getHostOverlayRect() const { return m_hostOverlayRect; }

  private:
    Director() = default;
    ~Director();
    void setNextScene();
    void purge();
    void render(Renderer* renderer);
    void takeCaptures();
    struct Capture {
        Rect rect;  // design space; empty: the whole target
        std::function<void(const std::string&)> callback;
        std::string filename;
    };

    Scheduler m_scheduler;
    EventDispatcher m_eventDispatcher;
    ActionManager m_actionManager{&m_scheduler};
    GLView* m_view = nullptr;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    float m_contentScale = 1.0f;
    bool m_paused = false;
    bool m_animating = true;
    bool m_endRequested = false;
    bool m_ended = false;
    bool m_displayStats = false;
    bool m_purgeTextures = false;  // after the first frame of a new scene
    unsigned int m_frames = 0;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<TextureCache> m_textureCache;
    std::vector<Capture> m_captures;
    Color4B m_clearColor{0, 0, 0, 255};
    Texture2D* m_hostOverlay = nullptr;
    Rect m_hostOverlayRect;
};

}  // namespace engine
