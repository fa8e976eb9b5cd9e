/*
 * Turns raw touches into scene calls about registered nodes, and reports how far a dragged list is
 * pulled past its ends. TouchLayer keeps its nodes in order of registration; its touch callbacks
 * ask hitNode for the node under the finger and pass it to m_scene when one is set. ListViewEx
 * wraps the list's touch, move and release steps with a flag, so that its handler hears of
 * overscroll only during a drag.
 */
#include "frame/BaseLayer.h"

#include "frame/BaseScene.h"
#include "frame/ListViewEx.h"
#include "frame/TouchLayer.h"

BaseLayer* BaseLayer::create() {
    return engine::createWithInit<BaseLayer>();
}

bool BaseLayer::init() {
    return engine::Layer::init();
}

TouchLayer* TouchLayer::create() {
    return engine::createWithInit<TouchLayer>();
}

TouchLayer::~TouchLayer() {
    // Null when init failed before the listener was created.
    if (m_listener) m_listener->release();
}

bool TouchLayer::init() {
    if (!BaseLayer::init()) return false;
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->retain();
    m_listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return touchBegan(t, e);
    };
    m_listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { touchMoved(t, e); };
    m_listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { touchEnded(t, e); };
    m_listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        touchCancelled(t, e);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
    return true;
}

engine::Node* TouchLayer::addTouchEvent(engine::Node* node) {
    if (!node) return nullptr;
    // Removing first keeps the node listed once and moves it to the end, where hitNode looks
    // first.
    remTouchEvent(node);
    m_nodes.push_back(node);
    return node;
}

void TouchLayer::remTouchEvent(engine::Node* node) {
    std::erase(m_nodes, node);
}

void TouchLayer::clearAllTouchEvents() {
    m_nodes.clear();
}

engine::Node* TouchLayer::hitNode(engine::Touch* touch) const {
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
        engine::Node* n = *it;
        engine::Node* parent = n->getParent();
        // Bounding boxes are in the parent's coordinates, so the touch is converted to that space;
        // without a parent its location is used as it is.
        engine::Vec2 p =
            parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        if (n->getBoundingBox().containsPoint(p)) return n;
    }
    return nullptr;
}

bool TouchLayer::touchBegan(engine::Touch* touch, engine::Event*) {
    if (m_nodes.empty()) return false;
    engine::Node* hit = hitNode(touch);
    // A touch that starts on no node is still taken, so that a later move can reach one.
    if (!hit) return true;
    return m_scene ? m_scene->onTouchBegan(hit) : false;
}

void TouchLayer::touchMoved(engine::Touch* touch, engine::Event*) {
    if (engine::Node* hit = hitNode(touch))
        if (m_scene) m_scene->onTouchMoved(hit);
}

// Reports the node under the finger at release, even when the touch began on another.
void TouchLayer::touchEnded(engine::Touch* touch, engine::Event*) {
    if (engine::Node* hit = hitNode(touch))
        if (m_scene) m_scene->onTouchEnded(hit);
}

void TouchLayer::touchCancelled(engine::Touch* touch, engine::Event*) {
    if (engine::Node* hit = hitNode(touch))
        if (m_scene) m_scene->onTouchCancelled(hit);
}

ListViewEx* ListViewEx::create() {
    return engine::createWithInit<ListViewEx>();
}

void ListViewEx::addEventListenerScrollViewEx(engine::Ref* target,
                                              const ScrollViewExHandler& handler) {
    m_target = target;
    m_handler = handler;
}

engine::ui::Widget* ListViewEx::getFirstItem() const {
    return getItem(0);
}

engine::ui::Widget* ListViewEx::getLastItem() const {
    // The cast comes before the subtraction, so an empty list asks for index -1 and not for a huge
    // unsigned number.
    return getItem(static_cast<ssize_t>(getItems().size()) - 1);
}

bool ListViewEx::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    bool hit = ListView::onTouchBegan(touch, event);
    if (hit) m_draggingEx = true;
    return hit;
}

void ListViewEx::handleMoveLogic(const engine::Vec2& delta) {
    // The base moves the content first, so the gap below is measured at the new position.
    ListView::handleMoveLogic(delta);
    if (!m_draggingEx || !m_handler || !m_inner) return;
    float bottom = m_inner->getPositionY();
    float top = bottom + m_inner->getContentSize().height;
    float boundary = getContentSize().height;
    // With content 500 high in a list 300 high, y = 20 reports 20 from the bottom; y = -230 puts
    // the top at 270 and reports 30 from the top.
    if (bottom > 0)
        m_handler(this, SCROLLVIEW_EX_FROM_BOTTOM, bottom);
    else if (top < boundary)
        m_handler(this, SCROLLVIEW_EX_FROM_TOP, boundary - top);
}

void ListViewEx::handleReleaseLogic() {
    // Cleared before the base runs, so movement caused by the release is not reported as a drag.
    m_draggingEx = false;
    ListView::handleReleaseLogic();
}
