/*
 * Scrolls content by moving one inner container behind a clipping view, and builds a list on top
 * that stacks its items in that container. Touches on the view and those passed up from child
 * widgets share one press, move and release path; a release may start a glide, which uses the same
 * timed scroll as the scrollTo calls and advances in update while on stage. The container's y runs
 * from a negative minimum, which shows the top, up to 0, which shows the bottom; x runs from 0 at
 * the left down to a negative minimum at the right. The list keeps its own ordered item array
 * beside the container's children, so both have to change together, followed by a new layout.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// A finger that moves further than this is scrolling, not pressing the item under it.
constexpr float kChildFocusCancelOffset = 5.0f;
// Inertia: how long the content glides and how far its speed carries it.
constexpr float kInertiaTime = 0.6f;
// Multiplies the release speed: at 500 units a second the glide aims 150 units further, before the
// limits are applied.
constexpr float kInertiaCarry = 0.3f;
// Compared with the combined speed of both axes; a slower release skips the glide and goes to
// clampInner.
constexpr float kInertiaMinSpeed = 100.0f;
}  // namespace

ScrollView::ScrollView() {
    m_clipping = true;
}

ScrollView* ScrollView::create() {
    return createWithInit<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    m_inner = Layout::create();
    m_inner->setCullingChildren(true);
    // The container is a direct child of the view, while content added later through addChild
    // becomes a child of the container.
    insertChild(m_inner, 1);  // not through our addChild, which forwards to the container
    setTouchEnabled(true);
    return true;
}

// Auto-scroll and inertia tick while on stage (also after a removal with clean-up).
void ScrollView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    unscheduleUpdate();
    // A scroll cut short here sends no AUTOSCROLL_ENDED and does not resume on the next onEnter.
    m_autoScrolling = false;
    Layout::onExit();
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The container does not exist until init has made it; a call before that just sizes the view.
    // Afterwards the container grows where the view has become larger and keeps its size
    // otherwise.
    if (m_inner) {
        Size inner = m_inner->getContentSize();
        setInnerContainerSize(
            Size(std::max(inner.width, size.width), std::max(inner.height, size.height)));
    }
}

void ScrollView::setInnerContainerSize(const Size& size) {
    if (!m_inner) return;
    // The container is at least as large as the view, so its lowest position is never above 0.
    Size s(std::max(size.width, m_contentSize.width), std::max(size.height, m_contentSize.height));
    m_inner->setContentSize(s);
    // Show the top of the content.
    m_inner->setPosition(Vec2(0, m_contentSize.height - s.height));
}

const Size& ScrollView::getInnerContainerSize() const {
    return m_inner ? m_inner->getContentSize() : Size::ZERO;
}

void ScrollView::setInnerContainerPosition(const Vec2& pos) {
    if (m_inner) m_inner->setPosition(pos);
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return m_inner ? m_inner->getPosition() : Vec2();
}

void ScrollView::emitScroll(EventType type) {
    if (!m_scrollCallback) return;
    // The callback may drop the last outside reference to this view or replace m_scrollCallback,
    // so the view is held and a copy is called.
    retain();
    ScrollCallback cb = m_scrollCallback;
    cb(this, type);
    release();
}

// Reports reaching an end (once, when the content arrives there).
void ScrollView::reportEdges(const Vec2& before) {
    // Call after the container has moved, with its old position. An event needs a crossing: with a
    // minimum of -200, going from -190 to -205 reports the top, while going on to -210 reports
    // nothing. An axis whose content fits the view has no ends to report.
    Vec2 now = m_inner->getPosition();
    bool vertical = m_direction == Direction::VERTICAL || m_direction == Direction::BOTH;
    bool horizontal = m_direction == Direction::HORIZONTAL || m_direction == Direction::BOTH;
    float minY = minInnerY(), minX = minInnerX();
    if (vertical && minY < 0) {
        if (now.y <= minY && before.y > minY) emitScroll(EventType::SCROLL_TO_TOP);
        if (now.y >= 0 && before.y < 0) emitScroll(EventType::SCROLL_TO_BOTTOM);
    }
    if (horizontal && minX < 0) {
        if (now.x >= 0 && before.x < 0) emitScroll(EventType::SCROLL_TO_LEFT);
        if (now.x <= minX && before.x > minX) emitScroll(EventType::SCROLL_TO_RIGHT);
    }
}

void ScrollView::jumpToTop() {
    if (m_inner) m_inner->setPositionY(minInnerY());
}
void ScrollView::jumpToBottom() {
    if (m_inner) m_inner->setPositionY(0);
}
void ScrollView::jumpToLeft() {
    if (m_inner) m_inner->setPositionX(0);
}
void ScrollView::jumpToRight() {
    if (m_inner) m_inner->setPositionX(minInnerX());
}

void ScrollView::jumpToPercentVertical(float percent) {
    if (!m_inner) return;
    // A running scroll would put the container back on its own path at the next update.
    m_autoScrolling = false;
    float minY = minInnerY();
    // 0 percent is the top and 100 the bottom: with a minimum of -200, 25 percent gives -200 + 50
    // = -150.
    m_inner->setPositionY(minY - minY * std::clamp(percent, 0.0f, 100.0f) / 100.0f);
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    if (!m_inner) return;
    m_autoScrolling = false;
    // Horizontally the minimum is the right end, so the percentage scales it directly and 0
    // percent is the left.
    m_inner->setPositionX(minInnerX() * std::clamp(percent, 0.0f, 100.0f) / 100.0f);
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    jumpToPercentVertical(percent.y);
    jumpToPercentHorizontal(percent.x);
}

float ScrollView::getScrolledPercentVertical() const {
    float minY = minInnerY();
    // Content that fits has no range to divide by and counts as 0 percent.
    if (minY >= 0) return 0;
    // The reverse of jumpToPercentVertical: -150 with a minimum of -200 gives 25. The result is
    // not clamped, so content pulled past an end reads below 0 or above 100; y = 10 gives 105.
    return (minY - m_inner->getPositionY()) / minY * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float minX = minInnerX();
    if (minX >= 0) return 0;
    return m_inner->getPositionX() / minX * 100.0f;
}

void ScrollView::startAutoScroll(const Vec2& destination, float time, bool attenuated) {
    if (!m_inner) return;
    // With no time to spread the move over, it happens at once and its events are sent from here.
    // This also keeps m_autoTime above 0 for the division in update.
    if (time <= 0) {
        Vec2 before = m_inner->getPosition();
        m_inner->setPosition(destination);
        reportEdges(before);
        emitScroll(EventType::AUTOSCROLL_ENDED);
        return;
    }
    m_autoScrolling = true;
    m_autoAttenuated = attenuated;
    // Starting from the current position lets a new scroll take over from a running one without a
    // jump. The destination is used as given, so limits are up to the caller.
    m_autoStart = m_inner->getPosition();
    m_autoDelta = destination - m_autoStart;
    m_autoTime = time;
    m_autoElapsed = 0;
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    // The other axis keeps its current position as its destination, so the scroll moves one axis.
    startAutoScroll(Vec2(m_inner->getPositionX(), minInnerY()), time, attenuated);
}
void ScrollView::scrollToBottom(float time, bool attenuated) {
    startAutoScroll(Vec2(m_inner->getPositionX(), 0), time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
    startAutoScroll(Vec2(0, m_inner->getPositionY()), time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
    startAutoScroll(Vec2(minInnerX(), m_inner->getPositionY()), time, attenuated);
}
void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    float minY = minInnerY();
    // Same mapping as jumpToPercentVertical, so both end at the same place for the same
    // percentage.
    float y = minY - minY * std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScroll(Vec2(m_inner->getPositionX(), y), time, attenuated);
}
void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    float x = minInnerX() * std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScroll(Vec2(x, m_inner->getPositionY()), time, attenuated);
}

void ScrollView::scrollToChild(Node* child, float time) {
    if (!m_inner || !child) return;
    bool inside = false;
    // The child may be nested at any depth, but it has to be below the container; otherwise its
    // box has no meaning for this scroll.
    for (Node* n = child->getParent(); n && !inside; n = n->getParent()) inside = n == m_inner;
    if (!inside) return;
    // The child's box in the container's space.
    const AffineTransform toInner =
        m_inner->getNodeToWorldTransform().inverse().concat(child->getNodeToWorldTransform());
    const Size& s = child->getContentSize();
    // Rotation or a negative scale can put any corner outermost, so all four are transformed and
    // the smallest and largest values taken.
    const Vec2 c[4] = {toInner.apply({0, 0}), toInner.apply({s.width, 0}),
                       toInner.apply({0, s.height}), toInner.apply({s.width, s.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // From where a running scroll is heading, so that quick key presses add up.
    Vec2 p = m_autoScrolling ? m_autoStart + m_autoDelta : m_inner->getPosition();
    const Vec2 from = p;
    const bool vertical = m_direction == Direction::VERTICAL || m_direction == Direction::BOTH;
    const bool horizontal = m_direction == Direction::HORIZONTAL || m_direction == Direction::BOTH;
    if (vertical) {
        // Shown: container y from -p.y to -p.y + height; the top wins for a tall child.
        if (y0 < -p.y) p.y = -y0;
        // Example: a view 100 high at y = -200 shows container heights 200 to 300. A child from
        // 120 to 160 first sets y to -120, showing 120 to 220; its top already fits, so this line
        // leaves that alone.
        if (y1 > -p.y + m_contentSize.height) p.y = m_contentSize.height - y1;
        p.y = std::clamp(p.y, std::min(minInnerY(), 0.0f), 0.0f);
    }
    if (horizontal) {
        // The right edge is handled before the left, so for a child wider than the view the left
        // edge wins.
        if (x1 > -p.x + m_contentSize.width) p.x = m_contentSize.width - x1;
        if (x0 < -p.x) p.x = -x0;
        p.x = std::clamp(p.x, std::min(minInnerX(), 0.0f), 0.0f);
    }
    // The child is already in view, or will be once the running scroll arrives, so that scroll is
    // left undisturbed.
    if (p == from) return;
    startAutoScroll(p, time, true);
}

void ScrollView::update(float dt) {
    // Time is counted while a finger is down, even when it rests; handleReleaseLogic divides the
    // distance by it.
    if (m_dragging) m_dragTime += dt;
    if (!m_autoScrolling || !m_inner) return;
    m_autoElapsed += dt;
    float p = std::min(m_autoElapsed / m_autoTime, 1.0f);
    // Rounding in the summed frame times could leave p just under 1 and cost another frame; this
    // closes the gap so that the last step lands on the destination.
    if (m_autoElapsed >= m_autoTime - 1e-6f) p = 1;
    // Attenuated motion starts fast and slows down: halfway through the time, 1 - 0.5 * 0.5 = 0.75
    // of the way is done.
    float eased = m_autoAttenuated ? 1 - (1 - p) * (1 - p) : p;
    Vec2 before = m_inner->getPosition();
    m_inner->setPosition(m_autoStart + m_autoDelta * eased);
    emitScroll(EventType::SCROLLING);
    reportEdges(before);
    if (p >= 1) {
        // Cleared before the event, so that a callback which starts another scroll does not have
        // it switched off on return.
        m_autoScrolling = false;
        emitScroll(EventType::AUTOSCROLL_ENDED);
    }
}

void ScrollView::addChild(Node* child) {
    addChild(child, child ? child->getLocalZOrder() : 0);
}
void ScrollView::addChild(Node* child, int z) {
    addChild(child, z, child ? child->getTag() : INVALID_TAG);
}
void ScrollView::addChild(Node* child, int z, int tag) {
    if (m_inner) m_inner->addChild(child, z, tag);
}
void ScrollView::addChild(Node* child, int z, const std::string& name) {
    if (m_inner) m_inner->addChild(child, z, name);
}
void ScrollView::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (m_inner) m_inner->removeAllChildrenWithCleanup(cleanup);
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    // The container belongs to the view itself, content belongs to the container, and other nodes
    // are left to the base class.
    if (child == m_inner) return Layout::removeChild(child, cleanup);
    if (m_inner && child && child->getParent() == m_inner)
        m_inner->removeChild(child, cleanup);
    else
        Layout::removeChild(child, cleanup);
}

void ScrollView::handlePressLogic(Touch*) {
    m_dragging = true;
    // A press catches moving content where it is, without AUTOSCROLL_ENDED, and the sums behind
    // the release speed start again from zero.
    m_autoScrolling = false;
    m_dragDistance = Vec2();
    m_dragVelocity = Vec2();
    m_dragTime = 0;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    bool hit = Layout::onTouchBegan(touch, event);
    // A touch the base class does not accept must not stop a running scroll or begin a drag.
    if (hit) handlePressLogic(touch);
    return hit;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch->getDelta());
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic();
}

// Touches that landed on a child widget arrive here and drive the same drag as touches on the
// view, so content scrolls even when it is covered by buttons. With touch disabled they go on to
// the base class instead.
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!m_touchEnabled) {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    switch (event) {
        case TouchEventType::BEGAN:
            handlePressLogic(touch);
            break;
        case TouchEventType::MOVED: {
            // Measured from where the finger came down, not from the last event, so a slow drag
            // adds up. An offset of (3, 4) is exactly 5 and still a press; (4, 4) is about 5.7 and
            // takes the highlight off.
            Vec2 moved = touch->getLocation() - touch->getStartLocation();
            if (std::hypot(moved.x, moved.y) > kChildFocusCancelOffset)
                sender->setHighlighted(false);
            handleMoveLogic(touch->getDelta());
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleReleaseLogic();
            break;
    }
}

void ScrollView::handleMoveLogic(const Vec2& delta) {
    if (!m_inner) return;
    Vec2 before = m_inner->getPosition();
    Vec2 p = before;
    if (m_direction == Direction::VERTICAL || m_direction == Direction::BOTH) p.y += delta.y;
    if (m_direction == Direction::HORIZONTAL || m_direction == Direction::BOTH) p.x += delta.x;
    // With bounce on, the content may be pulled past its ends while the finger is down; the
    // release brings it back.
    if (!m_bounce) {
        // std::clamp needs a lower bound no greater than the upper one, which the inner min
        // provides.
        p.y = std::clamp(p.y, std::min(minInnerY(), 0.0f), 0.0f);
        p.x = std::clamp(p.x, std::min(minInnerX(), 0.0f), 0.0f);
    }
    m_inner->setPosition(p);
    // Adds the distance the container really moved, not the finger's: pushing against an end
    // without bounce builds up no speed.
    m_dragDistance = m_dragDistance + (p - before);
    emitScroll(EventType::SCROLLING);
    reportEdges(before);
}

void ScrollView::handleReleaseLogic() {
    m_dragging = false;
    if (!m_inner) return;
    if (m_inertia && m_dragTime > 0) {
        // A press shorter than one 60 Hz frame is counted as a full frame, so a tiny time cannot
        // blow the speed up. Example: 30 units in 0.1 seconds is 300 a second, which carries 90
        // units.
        float t = std::max(m_dragTime, 1.0f / 60);
        Vec2 v = m_dragDistance * (1.0f / t);
        if (std::hypot(v.x, v.y) >= kInertiaMinSpeed) {
            Vec2 dest = m_inner->getPosition() + v * kInertiaCarry;
            // The destination is kept within the limits, so a glide that starts past an end also
            // returns the content and clampInner is not needed.
            dest.y = std::clamp(dest.y, std::min(minInnerY(), 0.0f), 0.0f);
            dest.x = std::clamp(dest.x, std::min(minInnerX(), 0.0f), 0.0f);
            startAutoScroll(dest, kInertiaTime, true);
            return;
        }
    }
    clampInner();
}

void ScrollView::clampInner() {
    if (!m_inner) return;
    Vec2 p = m_inner->getPosition();
    float minY = std::min(minInnerY(), 0.0f), minX = std::min(minInnerX(), 0.0f);
    Vec2 clamped(std::clamp(p.x, minX, 0.0f), std::clamp(p.y, minY, 0.0f));
    // Inside the limits there is nothing to correct and no event to send.
    if (clamped == p) return;
    m_inner->setPosition(clamped);
    bool vertical = m_direction == Direction::VERTICAL || m_direction == Direction::BOTH;
    if (vertical) {
        // p still holds the position before the correction. With a minimum of -200 and y at -220,
        // the container moves to -200 in one step, then BOUNCE_TOP and SCROLL_TO_TOP follow in
        // that order. The drag may already have sent SCROLL_TO_TOP through reportEdges when it
        // crossed the end, so a listener can get it twice in one gesture.
        if (p.y < minY) emitScroll(EventType::BOUNCE_TOP);
        if (p.y > 0) emitScroll(EventType::BOUNCE_BOTTOM);
        if (p.y < minY) emitScroll(EventType::SCROLL_TO_TOP);
        if (p.y > 0) emitScroll(EventType::SCROLL_TO_BOTTOM);
    }
}

Widget* ScrollView::createCloneInstance() {
    return ScrollView::create();
}

void ScrollView::copySpecialProperties(Widget* model) {
    Layout::copySpecialProperties(model);
    auto* m = dynamic_cast<ScrollView*>(model);
    if (!m) return;
    // The order matters: the container's size is limited by the view's size, and setting either
    // one moves the container to the top, so the position comes last.
    setContentSize(m->getContentSize());
    setInnerContainerSize(m->getInnerContainerSize());
    setInnerContainerPosition(m->getInnerContainerPosition());
    m_direction = m->m_direction;
    m_inertia = m->m_inertia;
    m_bounce = m->m_bounce;
    m_scrollCallback = m->m_scrollCallback;
}

void ScrollView::copyClonedWidgetChildren(Widget* model) {
    auto* m = dynamic_cast<ScrollView*>(model);
    if (!m || !m->m_inner) return Layout::copyClonedWidgetChildren(model);
    // Content is taken from the model's container, not from its direct children, or the container
    // itself would be copied as content. Children that are not widgets are left out.
    for (Node* child : m->m_inner->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* copy = w->clone()) addChild(copy, copy->getLocalZOrder());
}

// ---------------------------------------------------------------- ListView

ListView* ListView::create() {
    return createWithInit<ListView>();
}

ListView::~ListView() {
    // Balances the reference taken in setItemModel.
    if (m_model) m_model->release();
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<ssize_t>(m_items.size()));
}

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    // An item that already has a parent is ignored, which also stops the same item from being
    // listed twice.
    if (!item || item->getParent()) return;
    // An index out of range is moved to the nearest end: with three items, 10 appends and -1
    // inserts at the front.
    index = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(m_items.size()));
    m_items.insert(m_items.begin() + index, item);
    ScrollView::addChild(item);
    refreshView();
}

void ListView::setItemModel(Widget* model) {
    // Retaining first keeps the model alive when the same one is set again.
    if (model) model->retain();
    if (m_model) m_model->release();
    m_model = model;
}

void ListView::pushBackDefaultItem() {
    insertDefaultItem(static_cast<ssize_t>(m_items.size()));
}

void ListView::insertDefaultItem(ssize_t index) {
    // The model is not placed in the list itself; a clone goes in, and without a model nothing
    // happens.
    if (m_model) insertCustomItem(m_model->clone(), index);
}

void ListView::removeItem(ssize_t index) {
    if (index < 0 || index >= static_cast<ssize_t>(m_items.size())) return;
    Widget* item = m_items[static_cast<size_t>(index)];
    // The item leaves the array before the container lets go of it, so refreshView cannot meet a
    // pointer to a destroyed widget.
    m_items.erase(m_items.begin() + index);
    // Keeps the selection within the shorter list: with the last of three selected, removing one
    // gives 1, and an emptied list gives -1.
    if (m_curSelectedIndex >= static_cast<ssize_t>(m_items.size()))
        m_curSelectedIndex = static_cast<ssize_t>(m_items.size()) - 1;
    if (m_inner) m_inner->removeChild(item, true);
    refreshView();
}

void ListView::removeLastItem() {
    // For an empty list this passes -1, which removeItem ignores.
    removeItem(static_cast<ssize_t>(m_items.size()) - 1);
}

void ListView::removeAllItems() {
    std::vector<Widget*> items;
    // The array is emptied first, and the removal runs over a local copy that later changes to
    // m_items cannot disturb.
    items.swap(m_items);
    m_curSelectedIndex = -1;
    for (Widget* w : items)
        if (m_inner) m_inner->removeChild(w, true);
    refreshView();
}

void ListView::removeAllChildren() {
    // Going straight to the container would leave m_items pointing at removed widgets.
    removeAllItems();
}

void ListView::removeChild(Node* child, bool cleanup) {
    auto it = std::find(m_items.begin(), m_items.end(), child);
    if (it != m_items.end()) {
        // Items removed as plain children must leave the array as well, since refreshView reads
        // the size of what is listed there.
        m_items.erase(it);
        ScrollView::removeChild(child, cleanup);
        refreshView();
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= static_cast<ssize_t>(m_items.size())) return nullptr;
    return m_items[static_cast<size_t>(index)];
}

void ListView::scrollToItem(ssize_t index, float time) {
    // An index out of range gives null, which scrollToChild ignores.
    scrollToChild(getItem(index), time);
}

ssize_t ListView::getIndex(Widget* item) const {
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : it - m_items.begin();
}

void ListView::setCurSelectedIndex(ssize_t index) {
    // -1 is accepted and clears the selection; other values outside the list leave it as it was.
    // The list callback is not called.
    if (index < -1 || index >= static_cast<ssize_t>(m_items.size())) return;
    m_curSelectedIndex = index;
}

void ListView::setItemsMargin(float margin) {
    m_margin = margin;
    refreshView();
}

void ListView::setGravity(Gravity g) {
    m_gravity = g;
    // Until a gravity has been set, refreshView uses left or top whatever m_gravity holds.
    m_gravitySet = true;
    refreshView();
}

// Sizes the container to the items and places them in array order; directions other than
// HORIZONTAL are stacked from top to bottom. Resizing puts the container back at its top left, so
// a change to the items or the layout also resets the scroll position.
void ListView::refreshView() {
    if (!m_inner) return;
    if (m_direction == Direction::HORIZONTAL) {
        float total = 0;
        // The margin goes between items and not around them: three items 50 wide with a margin of
        // 10 need 170.
        for (size_t i = 0; i < m_items.size(); ++i)
            total += m_items[i]->getContentSize().width + (i ? m_margin : 0);
        setInnerContainerSize(Size(total, m_contentSize.height));
        float height = m_inner->getContentSize().height;
        float x = 0;
        for (Widget* w : m_items) {
            const Size& s = w->getContentSize();
            const Vec2& a = w->getAnchorPoint();
            // Positions refer to the anchor point, so its share of the size is added back. In a
            // container 100 high, an item of 40 with its anchor at 0.5 gets y = 80 and covers 60
            // to 100; centred, it would get 50.
            float y = height - (1 - a.y) * s.height;  // top
            if (m_gravitySet && m_gravity == Gravity::BOTTOM) y = a.y * s.height;
            if (m_gravitySet && m_gravity == Gravity::CENTER_VERTICAL)
                y = (height - s.height) / 2 + a.y * s.height;
            w->setPosition(Vec2(x + a.x * s.width, y));
            x += s.width + m_margin;
        }
        return;
    }
    float total = 0;
    for (size_t i = 0; i < m_items.size(); ++i)
        total += m_items[i]->getContentSize().height + (i ? m_margin : 0);
    setInnerContainerSize(Size(m_contentSize.width, total));
    float width = m_inner->getContentSize().width;
    // Read back from the container rather than taken from total, because a short list is enlarged
    // to the view: items adding up to 100 in a view of 300 start at 300, not in the lower part.
    float top = m_inner->getContentSize().height;
    for (Widget* w : m_items) {
        const Size& s = w->getContentSize();
        const Vec2& a = w->getAnchorPoint();
        float x = a.x * s.width;  // left
        if (m_gravitySet && m_gravity == Gravity::RIGHT) x = width - (1 - a.x) * s.width;
        if (m_gravitySet && m_gravity == Gravity::CENTER_HORIZONTAL)
            x = (width - s.width) / 2 + a.x * s.width;
        // With top at 300, a 40 high item anchored at 0.5 is placed at 280 and covers 260 to 300;
        // a margin of 10 then makes the next top 250.
        w->setPosition(Vec2(x, top - s.height + a.y * s.height));
        top -= s.height + m_margin;
    }
}

void ListView::selectAt(TouchEventType event, Node* picked, bool highlighted) {
    // The touched widget may be deep inside an item, so the parents are climbed to the container's
    // direct child, which is what the array lists. The selected index changes even if the callback
    // is not called afterwards.
    for (Node* n = picked; n; n = n->getParent()) {
        if (n->getParent() == m_inner) {
            if (auto* item = dynamic_cast<Widget*>(n)) m_curSelectedIndex = getIndex(item);
            break;
        }
    }
    // A finger that scrolled ends no selection.
    if (!highlighted || !m_listCallback) return;
    // Same protection as in emitScroll: the callback may release this list or replace its own
    // callback.
    retain();
    ListCallback cb = m_listCallback;
    cb(this, event == TouchEventType::BEGAN ? EventType::ON_SELECTED_ITEM_START
                                            : EventType::ON_SELECTED_ITEM_END);
    release();
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // The base class runs first, because during a move it takes the highlight off a widget once
    // the finger has gone too far. The highlight read below thus tells a press from a scroll.
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (!m_touchEnabled || event == TouchEventType::MOVED) return;
    selectAt(event, sender, sender->isHighlighted());
}

// Where items overlap, the one earlier in the list wins; hidden items are passed over.
Widget* ListView::itemAt(const Vec2& worldPoint) const {
    for (Widget* item : m_items)
        if (item->isVisible() && item->hitTest(worldPoint)) return item;
    return nullptr;
}

// Items that take no touches themselves are picked by the list.
bool ListView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    // No child widget was touched, so there is no highlight to read and the start of a press
    // counts as highlighted.
    if (Widget* item = itemAt(touch->getLocation())) selectAt(TouchEventType::BEGAN, item, true);
    return true;
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
    Vec2 moved = touch->getLocation() - touch->getStartLocation();
    // Stands in for the highlight: up to 5 units from the start still counts as a tap. Beyond that
    // the item under the finger becomes the selected index, but no end event is sent.
    bool tapped = std::hypot(moved.x, moved.y) <= kChildFocusCancelOffset;
    ScrollView::onTouchEnded(touch, event);
    if (Widget* item = itemAt(touch->getLocation())) selectAt(TouchEventType::ENDED, item, tapped);
}

Widget* ListView::createCloneInstance() {
    return ListView::create();
}

void ListView::copySpecialProperties(Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* m = dynamic_cast<ListView*>(model);
    if (!m) return;
    // Both lists share one model, each holding its own reference.
    setItemModel(m->m_model);
    // Written directly, without the refreshView of the setters; adding the cloned items lays them
    // out with these values.
    m_margin = m->m_margin;
    m_gravity = m->m_gravity;
    m_gravitySet = m->m_gravitySet;
    m_listCallback = m->m_listCallback;
}

void ListView::copyClonedWidgetChildren(Widget* model) {
    auto* m = dynamic_cast<ListView*>(model);
    if (!m) return ScrollView::copyClonedWidgetChildren(model);
    // The copies go through pushBackCustomItem so that they are entered in the array as well as in
    // the container.
    for (Widget* item : m->m_items)
        if (Widget* copy = item->clone()) pushBackCustomItem(copy);
}

}  // namespace engine::ui
