#include "engine/ui/Widget.h"

#include "engine/Director.h"

namespace engine::ui {

Widget::Widget() {
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Widget::~Widget() {
    if (m_touchListener) {
        if (Director* d = Director::peekInstance())
            d->getEventDispatcher()->removeEventListener(m_touchListener);
        m_touchListener->release();
    }
}

Widget* Widget::create() {
    return createWithInit<Widget>();
}

bool Widget::init() {
    return true;
}

void Widget::onEnter() {
    Node::onEnter();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    EventDispatcher* dispatcher = getEventDispatcher();
    if (enabled) {
        m_touchListener = EventListenerTouchOneByOne::create();
        m_touchListener->retain();
        m_touchListener->setSwallowTouches(m_swallow);
        m_touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        m_touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        m_touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        m_touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
    } else if (m_touchListener) {
        dispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallow = swallow;
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

bool Widget::isClippedOut(const Vec2& worldPoint) const {
    for (Node* p = m_parent; p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && w->isClippingEnabled() && !w->hitTest(worldPoint)) return true;
    }
    return false;
}

void Widget::emit(TouchEventType type) {
    if (!m_touchCallback) return;
    // The callback may remove this widget; keep it alive until the call returns.
    retain();
    TouchCallback cb = m_touchCallback;
    cb(this, type);
    release();
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!isVisibleInTree() || !m_enabled || !m_touchEnabled) return false;
    Vec2 p = touch->getLocation();
    if (!hitTest(p) || isClippedOut(p)) return false;
    m_highlighted = true;
    emit(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    m_highlighted = hitTest(touch->getLocation());
    emit(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    bool inside = hitTest(touch->getLocation());
    m_highlighted = false;
    emit(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch*, Event*) {
    m_highlighted = false;
    emit(TouchEventType::CANCELED);
}

void Widget::releaseUpEvent() {
    emit(TouchEventType::ENDED);
}

Layout::Layout() {
    m_anchorPoint = Vec2::ZERO;
}

Layout* Layout::create() {
    return createWithInit<Layout>();
}

ImageView* ImageView::create() {
    return createWithInit<ImageView>();
}

ImageView* ImageView::create(const std::string& file) {
    ImageView* v = create();
    if (v) v->loadTexture(file);
    return v;
}

Text* Text::create() {
    return createWithInit<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (t) {
        t->setString(text);
        t->setFontName(fontName);
        t->setFontSize(fontSize);
    }
    return t;
}

Button* Button::create() {
    return createWithInit<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    m_normal = normal;
    m_pressed = pressed;
    m_disabled = disabled;
}

Widget* seekWidgetByName(Widget* root, const std::string& name) {
    if (!root || name.empty()) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* hit = seekWidgetByName(w, name)) return hit;
    }
    return nullptr;
}

Widget* seekWidgetByTag(Widget* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (Node* child : root->getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* hit = seekWidgetByTag(w, tag)) return hit;
    }
    return nullptr;
}

}  // namespace engine::ui
