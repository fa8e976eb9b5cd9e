/*
 * Runs the frame loop and holds what a frame needs: view, renderer, scenes, scheduler, actions and
 * queued captures. A mainLoop call runs handed-over functions, updates actions and callbacks,
 * swaps in a pending scene, draws, serves captures, presents, and empties the autorelease pool.
 * GLView supplies the mapping between design space (y up) and target pixels (y down) that drawing,
 * pixel reads and touches share. Scenes, view and overlay are reference counted, so a pointer
 * stored here is paired with a retain. Scene changes and captureScreen requests wait for their
 * fixed place in the loop.
 */
#include "engine/Director.h"

#include <android/log.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

const char* const Director::EVENT_AFTER_VISIT = "director_after_visit";

namespace {
std::atomic<Director*> g_director{nullptr};
std::mutex g_directorMutex;
}  // namespace

GLView* GLView::create(const std::string& viewName) {
    auto* v = new GLView();
    v->m_name = viewName;
    // The pool owns the new view, and mainLoop empties the pool at the end of a frame;
    // setOpenGLView takes the reference that keeps it.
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

// Frame pixels per design unit. With a 1920x1080 frame and a 1400x800 design the ratios are about
// 1.371 and 1.35: NO_BORDER takes the larger and fills the frame, SHOW_ALL the smaller and fits
// inside it. An unset design width gives 1.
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

// The part of the design that lands inside the frame. Under NO_BORDER a 1400x800 design on a
// 1920x1080 frame shows 1400x787.5, and getVisibleOrigin halves the cut-off rest to (0, 6.25).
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

// Scales the design to a tw x th target and centres it. For SHOW_ALL, 1400x800 on 1920x1080 scales
// by 1.35 to 1890x1080, leaving 15 pixels at each side: design (0, 0) goes to (15, 1080) and (0,
// 800) to (15, 0). Without a design size the frame size stands in; an empty size gives the default
// transform.
AffineTransform GLView::getDesignToTargetTransform(float tw, float th) const {
    Size design = m_designSize.width > 0 && m_designSize.height > 0 ? m_designSize : m_frameSize;
    AffineTransform t;
    if (design.width <= 0 || design.height <= 0 || tw <= 0 || th <= 0) return t;
    float sx = tw / design.width, sy = th / design.height;
    if (m_policy == ResolutionPolicy::SHOW_ALL) sx = sy = std::min(sx, sy);
    if (m_policy == ResolutionPolicy::NO_BORDER) sx = sy = std::max(sx, sy);
    const float ox = (tw - design.width * sx) / 2, oy = (th - design.height * sy) / 2;
    // y runs up in design space and down on the target.
    t.a = sx;
    t.d = -sy;
    t.tx = ox;
    t.ty = oy + design.height * sy;
    return t;
}

// Inverts the drawing transform for the frame size, so a touch lands on what is drawn under it,
// flip and margins included.
Vec2 GLView::convertFramePointToDesign(const Vec2& p) const {
    return getDesignToTargetTransform(m_frameSize.width, m_frameSize.height).inverse().apply(p);
}

// Follows one touch per id from BEGAN to ENDED or CANCELLED. A second BEGAN for an id that is down
// is ignored, as are other codes for an id that is not.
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
    // Held across the dispatch, since a listener may call back in and end this very touch.
    touch->retain();
    EventTouch ev(code, touch);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // Listeners may have changed m_touches, which makes the earlier iterator unusable, so the
        // touch is looked up afresh. The release here gives up the list's reference; the one below
        // gives up the hold for the dispatch.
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
    // Another thread may have created the director while this one waited for the lock. Relaxed
    // order is enough, as the mutex already orders the two.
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
    // Runs while g_director is still set and before the lock is taken, so scene exit handlers that
    // call getInstance get this director.
    d->purge();
    std::lock_guard<std::mutex> lock(g_directorMutex);
    g_director.store(nullptr, std::memory_order_release);
    delete d;
}

Director::~Director() {
    clearHostOverlay();
    m_captures.clear();
    m_renderer.reset();
    m_textureCache.reset();
    if (m_view) m_view->release();
}

TextureCache* Director::getTextureCache() {
    if (!m_textureCache) m_textureCache = std::make_unique<TextureCache>();
    return m_textureCache.get();
}

// A width or height of zero or less means the view's frame size, or the window size without a
// view. The current renderer is replaced only once the new one exists, so failure leaves it in
// place.
bool Director::startOffscreenRendering(int width, int height) {
    if (width <= 0 || height <= 0) {
        Size s = m_view ? m_view->getFrameSize() : getWinSize();
        width = static_cast<int>(std::lround(s.width));
        height = static_cast<int>(std::lround(s.height));
    }
    std::unique_ptr<Renderer> r = Renderer::createOffscreen(width, height);
    if (!r) return false;
    m_renderer = std::move(r);
    return true;
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    m_renderer = std::move(renderer);
}

AffineTransform Director::getDesignToTargetTransform() const {
    if (!m_renderer) return {};
    const auto w = static_cast<float>(m_renderer->getWidth());
    const auto h = static_cast<float>(m_renderer->getHeight());
    if (m_view) return m_view->getDesignToTargetTransform(w, h);
    // Without a view the 1400x800 default is stretched over the target: at 700x400 both scales are
    // 0.5, and design (0, 0) goes to (0, 400), the bottom left.
    Size design = getWinSize();
    AffineTransform t;
    t.a = w / design.width;
    t.d = -h / design.height;
    t.ty = h;
    return t;
}

void Director::render(Renderer* renderer) {
    renderer->beginFrame(m_clearColor);
    if (m_runningScene) {
        // Keeps the scene alive until visit returns, even if something it runs makes the director
        // drop it.
        m_runningScene->retain();
        m_runningScene->visit(renderer, getDesignToTargetTransform(), 255);
        m_runningScene->release();
    }
    if (m_hostOverlay) {
        // Over the whole scene, in target pixels: the host's view sits above the game's.
        const Rect& r = m_hostOverlayRect;
        const float tw = static_cast<float>(m_hostOverlay->getPixelsWide());
        const float th = static_cast<float>(m_hostOverlay->getPixelsHigh());
        const Color4B white{255, 255, 255, 255};
        // Target y runs down, so getMaxY is the lower edge and pairs with texture row th; the
        // picture's first row ends up on top.
        const DrawVertex corners[4] = {{Vec2(r.getMinX(), r.getMaxY()), white, Vec2(0, th)},
                                       {Vec2(r.getMaxX(), r.getMaxY()), white, Vec2(tw, th)},
                                       {Vec2(r.getMinX(), r.getMinY()), white, Vec2(0, 0)},
                                       {Vec2(r.getMaxX(), r.getMinY()), white, Vec2(tw, 0)}};
        renderer->drawCorners(m_hostOverlay, corners);
    }
    renderer->endFrame();
}

// The old overlay goes first, so a rejected call leaves none showing. The negated comparisons also
// reject NaN sizes.
bool Director::setHostOverlay(PixelData pixels, const Rect& targetRect) {
    clearHostOverlay();
    if (pixels.empty() || !(targetRect.size.width > 0) || !(targetRect.size.height > 0))
        return false;
    Texture2D* t = Texture2D::createWithPixels(std::move(pixels));
    if (!t) return false;
    // Needed to outlive the pool, which is emptied every frame; clearHostOverlay gives it back.
    t->retain();
    m_hostOverlay = t;
    m_hostOverlayRect = targetRect;
    return true;
}

void Director::clearHostOverlay() {
    if (m_hostOverlay) m_hostOverlay->release();
    m_hostOverlay = nullptr;
    m_hostOverlayRect = Rect();
}

// Draws and shows the current scene outside mainLoop: no updates, no scene swap, no captures.
void Director::drawScene() {
    if (!m_renderer) return;
    render(m_renderer.get());
    m_renderer->present();
}

Color4B Director::readPixel(float x, float y) {
    if (!m_renderer) return {};
    Vec2 p = getDesignToTargetTransform().apply(Vec2(x, y));
    const int px = static_cast<int>(std::floor(p.x)), py = static_cast<int>(std::floor(p.y));
    PixelData one;
    if (!m_renderer->readPixels(px, py, 1, 1, one)) return {};
    return {one.rgba[0], one.rgba[1], one.rgba[2], one.rgba[3]};
}

// Reads a design rectangle in target pixels; one without a positive width and height means the
// whole target, which captureScreen without a rectangle relies on.
bool Director::readPixels(const Rect& designRect, PixelData& out) {
    out = PixelData();
    if (!m_renderer) return false;
    const int tw = m_renderer->getWidth(), th = m_renderer->getHeight();
    int x0 = 0, y0 = 0, x1 = tw, y1 = th;
    if (designRect.size.width > 0 && designRect.size.height > 0) {
        AffineTransform t = getDesignToTargetTransform();
        Vec2 a = t.apply(designRect.origin);
        Vec2 b = t.apply(Vec2(designRect.getMaxX(), designRect.getMaxY()));
        // The y flip swaps the corners, hence min and max. On a 700x400 target without a view,
        // origin (100, 200) and size 200x100 give x 50 to 150 and y 250 to 300. Clamping then cuts
        // off what lies outside the target.
        x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
        x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
        y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
        y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
        x0 = std::clamp(x0, 0, tw);
        x1 = std::clamp(x1, 0, tw);
        y0 = std::clamp(y0, 0, th);
        y1 = std::clamp(y1, 0, th);
    }
    return m_renderer->readPixels(x0, y0, x1 - x0, y1 - y0, out);
}

void Director::captureScreen(const std::function<void(const std::string&)>& callback,
                             const std::string& filename) {
    captureScreen(Rect(), callback, filename);
}

void Director::captureScreen(const Rect& designRect,
                             const std::function<void(const std::string&)>& callback,
                             const std::string& filename) {
    m_captures.push_back({designRect, callback, filename});
}

void Director::captureScreenNow(const Rect& designRect,
                                const std::function<void(const std::string&)>& callback,
                                const std::string& filename) {
    std::vector<Capture> queued;
    // Sets waiting requests aside so that takeCaptures serves this one alone; they go back
    // afterwards for their own frame. With a renderer present, nothing is redrawn: the picture is
    // what the target holds now.
    queued.swap(m_captures);
    m_captures.push_back({designRect, callback, filename});
    takeCaptures();
    m_captures = std::move(queued);
}

void Director::takeCaptures() {
    if (m_captures.empty()) return;
    std::vector<Capture> captures;
    // Works on its own list, leaving m_captures empty for new requests.
    captures.swap(m_captures);
    // Headless without a renderer: this frame is drawn off screen for the captures only.
    bool temporary = false;
    if (!m_renderer) {
        if (startOffscreenRendering()) {
            temporary = true;
            render(m_renderer.get());
        } else {
            __android_log_print(ANDROID_LOG_ERROR, "engine", "screenshot: no renderer");
        }
    }
    for (Capture& c : captures) {
        std::string path;
        // An empty path tells the callback that nothing was saved: no file name, no renderer, or a
        // failed read or write.
        if (!c.filename.empty() && m_renderer) {
            FileUtils* fu = FileUtils::getInstance();
            path = fu->isAbsolutePath(c.filename) ? c.filename : fu->getWritablePath() + c.filename;
            PixelData pixels;
            if (!readPixels(c.rect, pixels) || !savePicture(pixels, path)) {
                __android_log_print(ANDROID_LOG_ERROR, "engine", "screenshot: cannot write %s",
                                    path.c_str());
                path.clear();
            }
        }
        if (c.callback) {
            auto cb = c.callback;
            // Handed to the scheduler instead of called here, so a callback runs with the engine's
            // other pending functions and not in the middle of the capture loop.
            runOnEngineThread([cb, path] { cb(path); });
        }
    }
    // Back to no renderer, so later headless frames visit the scene without drawing.
    if (temporary) m_renderer.reset();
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

// Queues the scene for setNextScene in the loop, so a running callback does not lose its scene
// midway. The last request before the swap wins, and the one it displaces is released.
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
    // Cleared before the exit handlers run: a replaceScene call from one of them then queues for a
    // later frame instead of releasing the scene about to start.
    m_nextScene = nullptr;
    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene->release();
        // What the old scene alone used goes once the new one has drawn its first frame.
        if (m_textureCache) {
            // Starts before the new scene enters, so what it uses on entry and in its first draw
            // counts as used when mainLoop removes the rest.
            m_textureCache->startUseRecord();
            m_purgeTextures = true;
        }
    }
    m_runningScene = next;  // keeps the reference taken by replaceScene
    if (m_runningScene) {
        m_runningScene->onEnter();
        m_runningScene->onEnterTransitionDidFinish();
    }
}

// Once an end is requested, the next call purges and later calls do nothing. Handed-over functions
// run even while paused or not animating; pause stops actions and scheduled callbacks but not
// scene swaps or drawing.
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
        // After the updates and before drawing, so a scene requested by a callback appears in this
        // same frame.
        if (m_nextScene) setNextScene();
        if (m_runningScene) {
            // Covers the after-visit listeners as well as the draw, as both are given this scene.
            m_runningScene->retain();
            if (m_renderer)
                render(m_renderer.get());
            else
                m_runningScene->visit();
            static const std::string afterVisit(EVENT_AFTER_VISIT);  // made once, not per frame
            m_eventDispatcher.dispatchCustomEvent(afterVisit, m_runningScene);
            m_runningScene->release();
        } else if (m_renderer) {
            // A window without a scene shows the clear colour.
            render(m_renderer.get());
        }
        // Must follow the draw, or textures the new scene first uses while drawing would count as
        // unused.
        if (m_purgeTextures && m_textureCache) m_textureCache->removeTexturesUnusedSinceRecord();
        m_purgeTextures = false;
        // Captures read the frame before a window shows it.
        takeCaptures();
        if (m_renderer) m_renderer->present();
    }
    // Last in the frame: autoreleased objects that nobody retained live until here.
    AutoreleasePool::getInstance()->clear();
    ++m_frames;
}

// Reached from mainLoop at a requested end and from destroyInstance; a repeat finds the scene
// pointers already null.
void Director::purge() {
    if (m_nextScene) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    if (m_runningScene) {
        Scene* s = m_runningScene;
        // Cleared first, so exit handlers no longer find a running scene; the local pointer
        // carries the reference to the release.
        m_runningScene = nullptr;
        s->onExitTransitionDidStart();
        s->onExit();
        s->cleanup();
        s->release();
    }
    m_actionManager.removeAllActions();
    AutoreleasePool::getInstance()->clear();
    m_scheduler.unscheduleAll();
    // Requests still waiting are dropped without their callbacks being called.
    m_captures.clear();
    SpriteFrameCache::destroyInstance();
}

}  // namespace engine
