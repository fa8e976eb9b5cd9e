#pragma once
// The director runs frames: Director::mainLoop(dt) is one frame of the engine thread.
#include <functional>
#include <string>

#include "engine/Action.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Types.h"

namespace engine {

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

  private:
    Director() = default;
    ~Director();
    void setNextScene();
    void purge();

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
    unsigned int m_frames = 0;
};

}  // namespace engine
