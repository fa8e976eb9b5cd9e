#include "engine/Director.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace engine {

const char* const Director::EVENT_AFTER_VISIT = "director_after_visit";

namespace {
std::atomic<Director*> g_director{nullptr};
std::mutex g_directorMutex;
}  // namespace

GLView* GLView::create(const std::string& viewName) {
    auto* v = new GLView();
    v->m_name = viewName;
    v->autorelease();
    return v;
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    GLView* v = create(viewName);
    v->setFrameSize(rect.size.width, rect.size.height);
    return v;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    m_designSize = Size(width, height);
    m_policy = policy;
}

float GLView::getScaleX() const {
    if (m_designSize.width <= 0) return 1.0f;
    float sx = m_frameSize.width / m_designSize.width;
    float sy = m_designSize.height > 0 ? m_frameSize.height / m_designSize.height : sx;
    switch (m_policy) {
        case ResolutionPolicy::EXACT_FIT:
            return sx;
        case ResolutionPolicy::NO_BORDER:
            return std::max(sx, sy);
        case ResolutionPolicy::SHOW_ALL:
            return std::min(sx, sy);
    }
    return sx;
}

float GLView::getScaleY() const {
    if (m_designSize.height <= 0) return 1.0f;
    if (m_policy == ResolutionPolicy::EXACT_FIT) return m_frameSize.height / m_designSize.height;
    return getScaleX();
}

Size GLView::getVisibleSize() const {
    if (m_designSize.width <= 0 || m_designSize.height <= 0) return m_frameSize;
    if (m_policy == ResolutionPolicy::NO_BORDER)
        return Size(m_frameSize.width / getScaleX(), m_frameSize.height / getScaleY());
    return m_designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (m_policy == ResolutionPolicy::NO_BORDER && m_designSize.width > 0) {
        Size v = getVisibleSize();
        return Vec2((m_designSize.width - v.width) / 2, (m_designSize.height - v.height) / 2);
    }
    return Vec2::ZERO;
}

void GLView::handleTouch(EventTouch::EventCode code, int id, const Vec2& designPoint) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(),
                           [id](Touch* t) { return t->getID() == id; });
    Touch* touch = nullptr;
    if (code == EventTouch::EventCode::BEGAN) {
        if (it != m_touches.end()) return;  // already down
        touch = new Touch(id, designPoint);
        m_touches.push_back(touch);
    } else {
        if (it == m_touches.end()) return;
        touch = *it;
        touch->moveTo(designPoint);
    }
    touch->retain();
    EventTouch ev(code, touch);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        auto again = std::find(m_touches.begin(), m_touches.end(), touch);
        if (again != m_touches.end()) {
            m_touches.erase(again);
            touch->release();
        }
    }
    touch->release();
}

void GLView::handleKey(EventKeyboard::KeyCode code, bool pressed) {
    EventKeyboard ev(code, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
}

// Other threads reach the director to hand work over, so creating it is guarded.
Director* Director::getInstance() {
    Director* d = g_director.load(std::memory_order_acquire);
    if (d) return d;
    std::lock_guard<std::mutex> lock(g_directorMutex);
    d = g_director.load(std::memory_order_relaxed);
    if (!d) {
        d = new Director();
        g_director.store(d, std::memory_order_release);
    }
    return d;
}

Director* Director::peekInstance() {
    return g_director.load(std::memory_order_acquire);
}

void Director::destroyInstance() {
    Director* d = g_director.load(std::memory_order_acquire);
    if (!d) {
        AutoreleasePool::getInstance()->clear();
        return;
    }
    d->purge();
    std::lock_guard<std::mutex> lock(g_directorMutex);
    g_director.store(nullptr, std::memory_order_release);
    delete d;
}

Director::~Director() {
    if (m_view) m_view->release();
}

void Director::setOpenGLView(GLView* view) {
    if (view == m_view) return;
    if (view) view->retain();
    if (m_view) m_view->release();
    m_view = view;
}

Size Director::getWinSize() const {
    if (!m_view) return Size(1400, 800);
    const Size& d = m_view->getDesignResolutionSize();
    return d.width > 0 ? d : m_view->getFrameSize();
}

Size Director::getVisibleSize() const {
    return m_view ? m_view->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return m_view ? m_view->getVisibleOrigin() : Vec2::ZERO;
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == m_nextScene) return;
    scene->retain();
    if (m_nextScene) m_nextScene->release();
    m_nextScene = scene;
}

void Director::pause() {
    m_paused = true;
}

void Director::resume() {
    m_paused = false;
}

void Director::runOnEngineThread(std::function<void()> fn) {
    m_scheduler.performFunctionInEngineThread(std::move(fn));
}

void Director::setNextScene() {
    Scene* next = m_nextScene;
    m_nextScene = nullptr;
    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene->release();
    }
    m_runningScene = next;  // keeps the reference taken by replaceScene
    if (m_runningScene) {
        m_runningScene->onEnter();
        m_runningScene->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop(float dt) {
    if (m_ended) return;
    if (m_endRequested) {
        purge();
        m_ended = true;
        return;
    }
    m_scheduler.runPendingFunctions();
    if (m_animating) {
        if (!m_paused) {
            // Actions first, as a system update ahead of every scheduled callback.
            m_actionManager.update(dt * m_scheduler.getTimeScale());
            m_scheduler.update(dt);
        }
        if (m_nextScene) setNextScene();
        if (m_runningScene) {
            m_runningScene->retain();
            m_runningScene->visit();
            m_eventDispatcher.dispatchCustomEvent(EVENT_AFTER_VISIT, m_runningScene);
            m_runningScene->release();
        }
    }
    AutoreleasePool::getInstance()->clear();
    ++m_frames;
}

void Director::purge() {
    if (m_nextScene) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    if (m_runningScene) {
        Scene* s = m_runningScene;
        m_runningScene = nullptr;
        s->onExitTransitionDidStart();
        s->onExit();
        s->cleanup();
        s->release();
    }
    m_actionManager.removeAllActions();
    AutoreleasePool::getInstance()->clear();
    m_scheduler.unscheduleAll();
}

}  // namespace engine
