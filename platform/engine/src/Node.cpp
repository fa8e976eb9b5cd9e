/*
 * The scene tree: nodes own their children by reference count, place them relative to themselves
 * and draw them in z order. Enter and exit calls travel down from a node to its children and
 * switch its running state, which decides whether callbacks, listeners and actions are live or
 * paused. A drawing pass goes down the same way, combining transforms and opacity and drawing
 * children with negative z before the node itself. Children are sorted lazily, when the list is
 * next asked for. User callbacks may change the tree, so the walks that call them work on retained
 * copies of the child list.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

namespace {
// One counter for all nodes, raised on every insertion and z change. It breaks ties between
// siblings of equal z.
unsigned g_arrival = 0;
constexpr float kPi = 3.14159265358979f;
}  // namespace

const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Size Size::ZERO{0, 0};

Node::Node() = default;

// Children and components may outlive the node if someone else retains them, so their back
// pointers are cleared before the release. No exit or removal callbacks are sent from here.
Node::~Node() {
    for (Component* c : m_components) {
        c->m_owner = nullptr;
        c->release();
    }
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    // Scheduled updates capture this node's address, so they and the listeners must be gone before
    // its memory is. peekInstance may give null, in which case there is nothing to deregister
    // from.
    if (Director* d = Director::peekInstance()) {
        d->getEventDispatcher()->removeEventListenersForTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
    }
}

Node* Node::create() {
    return createWithInit<Node>();
}

bool Node::init() {
    return true;
}

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}
EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

void Node::addChild(Node* child) {
    // The null test is needed here because the child's fields are read before the final overload
    // gets to refuse a null.
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->m_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that is null, is this node or already has a parent is ignored without a sign. To
    // move a node, remove it from its old parent first.
    if (!child || child->m_parent || child == this) return;
    child->m_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child->m_parent || child == this) return;
    child->m_name = name;
    insertChild(child, localZOrder);
}

// Expects a child its callers have already checked. The parent link, order and list entry are set
// before the enter calls, so onEnter sees a child that is fully in place. Under a node that is not
// running, the calls wait until that node itself enters.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->m_localZOrder = z;
    child->m_orderOfArrival = ++g_arrival;
    child->m_parent = this;
    m_children.push_back(child);
    m_reorderDirty = true;
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder) return;
    m_localZOrder = z;
    // A fresh arrival number puts the node after siblings that already have the new z, so it is
    // drawn above them. Setting the same z returns early and keeps its place.
    m_orderOfArrival = ++g_arrival;
    if (m_parent) m_parent->m_reorderDirty = true;
}

// Orders by z, then by arrival: (z 0, arrival 5), (z -1, arrival 7), (z 0, arrival 3) become
// arrivals 7, 3, 5. The dirty flag makes repeated calls cheap, so whatever changes the order must
// set it.
void Node::sortChildren() const {
    if (!m_reorderDirty) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_reorderDirty = false;
}

// Returns the live list, not a copy. Adding or removing children while looping over it invalidates
// the iterators, so copy it first if the loop body may do so.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return m_children;
}

// The index must be the child's position in m_children, as that entry is erased. Exit and cleanup
// calls run while the child still has its parent, and the release comes last because it may
// destroy the child.
void Node::detachChild(Node* child, ssize_t index, bool cleanup) {
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    m_children.erase(m_children.begin() + index);
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, it - m_children.begin(), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Taking children from the back means that an erase shifts no other entries.
    while (!m_children.empty())
        detachChild(m_children.back(), static_cast<ssize_t>(m_children.size()) - 1, cleanup);
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // May drop the last reference to this node, so a caller that still needs it must retain it
    // first.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // INVALID_TAG marks nodes without a tag, so looking for it finds nothing. Other tags give the
    // first match in drawing order among direct children; deeper levels are not searched.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* c : getChildren())
        if (c->m_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* c : getChildren())
        if (c->m_name == name) return c;
    return nullptr;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

AffineTransform Node::getNodeToParentTransform() const {
    // T(position) * R * S * T(-anchor in points)
    Vec2 anchor = m_ignoreAnchor ? Vec2() : getAnchorPointInPoints();
    // The minus turns clockwise degrees into the counterclockwise angle that cos and sin expect.
    // At 90 degrees and scale 1, cs is 0 and sn is -1, so a = 0, b = -1, c = 1, d = 0 and the
    // point (1, 0) goes to (0, -1), from right to down.
    float rad = -m_rotation * kPi / 180.0f;  // clockwise degrees
    float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform t;
    t.a = cs * m_scaleX;
    t.b = sn * m_scaleX;
    t.c = -sn * m_scaleY;
    t.d = cs * m_scaleY;
    // Shifts the result so that the anchor lands exactly on the position. In the 90 degree case
    // with an anchor at (50, 20), tx is x - 20 and ty is y + 50.
    t.tx = m_position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = m_position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent is put on the left, so a point goes through the node's own transform first and
    // the root's last.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToWorldSpace(const Vec2& p) const {
    return getNodeToWorldTransform().apply(p);
}

Vec2 Node::convertToNodeSpace(const Vec2& p) const {
    return getNodeToWorldTransform().inverse().apply(p);
}

// The box is in the parent's coordinates. All four corners are needed because a rotation can make
// any of them the outermost. Children that reach beyond the node's own size are not counted.
Rect Node::getBoundingBox() const {
    AffineTransform t = getNodeToParentTransform();
    Vec2 pts[4] = {t.apply({0, 0}), t.apply({m_contentSize.width, 0}),
                   t.apply({0, m_contentSize.height}),
                   t.apply({m_contentSize.width, m_contentSize.height})};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vec2& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

void Node::onEnter() {
    // Set before the children enter: a child added by one of the callbacks is then entered by
    // insertChild, and the m_running test below keeps children from entering twice.
    m_running = true;
    // Children may remove themselves from onEnter: iterate over a retained copy.
    std::vector<Node*> kids(getChildren());
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->m_parent == this && !c->m_running) c->onEnter();
    }
    for (Node* c : kids) c->release();
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> kids(getChildren());
    for (Node* c : kids) c->retain();
    for (Node* c : kids)
        if (c->m_parent == this) c->onEnterTransitionDidFinish();
    for (Node* c : kids) c->release();
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> kids(getChildren());
    for (Node* c : kids) c->retain();
    for (Node* c : kids)
        if (c->m_parent == this) c->onExitTransitionDidStart();
    for (Node* c : kids) c->release();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so that a child added during their callbacks is not
    // entered under a node that is leaving.
    m_running = false;
    std::vector<Node*> kids(getChildren());
    for (Node* c : kids) c->retain();
    for (Node* c : kids)
        if (c->m_parent == this && c->m_running) c->onExit();
    for (Node* c : kids) c->release();
}

// Stops actions and callbacks for the whole subtree, but keeps the children and components
// attached.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    for (Node* c : m_children) c->cleanup();
}

namespace {
// The children of a node as its visit began, kept alive for the pass, in a buffer per depth
// that frames reuse: visiting a steady scene allocates nothing.
class ChildSnapshot {
  public:
    // Binds to the pooled buffer for the current depth. Assigning into it reuses the capacity left
    // by earlier frames. Snapshots must end in the reverse order of their creation, which holds
    // while they are local variables of nested visits.
    explicit ChildSnapshot(const std::vector<Node*>& children) : m_kids(take()) {
        m_kids.assign(children.begin(), children.end());
        for (Node* c : m_kids) c->retain();
    }
    ~ChildSnapshot() {
        for (Node* c : m_kids) c->release();
        m_kids.clear();
        // Given back last: while the releases above run, the buffer still counts as taken, so a
        // visit started by one of them would get another.
        --s_depth;
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<Node*>& kids() const { return m_kids; }

  private:
    static std::vector<Node*>& take() {
        // Outer visits hold references to their buffers while inner ones grow the pool; a vector
        // could move the buffers and break those references.
        if (s_depth == s_pool.size()) s_pool.emplace_back();  // a deque keeps the others in place
        return s_pool[s_depth++];
    }
    static thread_local std::deque<std::vector<Node*>> s_pool;
    static thread_local size_t s_depth;
    std::vector<Node*>& m_kids;
};
thread_local std::deque<std::vector<Node*>> ChildSnapshot::s_pool;
thread_local size_t ChildSnapshot::s_depth = 0;
}  // namespace

void Node::visit() {
    if (!m_visible) return;
    ChildSnapshot snapshot(getChildren());
    for (Node* c : snapshot.kids()) c->visit();
}

void Node::visit(Renderer* renderer, const AffineTransform& parentToTarget, uint8_t parentOpacity) {
    if (!m_visible) return;
    const AffineTransform t = parentToTarget.concat(getNodeToParentTransform());
    // Adding 127 rounds to the nearest value instead of down: 128 * 129 = 16512 gives 65, where
    // plain division gives 64. 255 times 255 stays 255.
    const auto opacity = static_cast<uint8_t>((m_opacity * parentOpacity + 127) / 255);
    // A child may leave the tree while it is drawn: keep them all alive for the pass.
    ChildSnapshot snapshot(getChildren());
    const std::vector<Node*>& kids = snapshot.kids();
    m_drawnChildren = 0;
    auto visitChild = [&](Node* c) {
        // A child without a size of its own is a holder of unknown extent: always visited.
        if (m_cullChildren &&
            (!c->m_visible || (c->m_contentSize.width > 0 && c->m_contentSize.height > 0 &&
                               renderer->isOutside(c->getBoundingBox(), t))))
            return;
        ++m_drawnChildren;
        c->visit(renderer, t, opacity);
    };
    // One index runs through both loops, so a child is visited at most once even if draw or a
    // callback changes z values midway. With z of -1, 0 and 2 the order is -1, this node, 0, 2.
    size_t i = 0;
    for (; i < kids.size() && kids[i]->m_localZOrder < 0; ++i) visitChild(kids[i]);
    draw(renderer, t, opacity);
    for (; i < kids.size(); ++i) visitChild(kids[i]);
}

void Node::draw(Renderer*, const AffineTransform&, uint8_t) {}

void Node::update(float) {}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // Passing !m_running starts the update paused when the node is outside a running scene; resume
    // in onEnter then sets it going. schedule and runAction pass the same flag.
    getScheduler()->scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !m_running);
}

void Node::unscheduleUpdate() {
    // Calls that stop or query things use peekInstance and do nothing without a director, so they
    // also work during teardown. Calls that start things go through getInstance.
    if (Director* d = Director::peekInstance()) d->getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, !m_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval,
                    const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0.0f, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay,
                        const std::string& key) {
    // The repeat count of 0 is what makes this a single run after the delay.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (Director* d = Director::peekInstance()) d->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    Director* d = Director::peekInstance();
    return d && d->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Director* d = Director::peekInstance()) d->getScheduler()->unscheduleAllForTarget(this);
}

void Node::pause() {
    if (Director* d = Director::peekInstance()) {
        d->getScheduler()->pauseTarget(this);
        d->getEventDispatcher()->pauseEventListenersForTarget(this);
    }
}

void Node::resume() {
    if (Director* d = Director::peekInstance()) {
        d->getScheduler()->resumeTarget(this);
        d->getEventDispatcher()->resumeEventListenersForTarget(this);
    }
}

ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}

Action* Node::runAction(Action* action) {
    getActionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    if (Director* d = Director::peekInstance())
        d->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (Director* d = Director::peekInstance()) d->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (Director* d = Director::peekInstance()) d->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (Director* d = Director::peekInstance())
        d->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    Director* d = Director::peekInstance();
    return d ? d->getActionManager()->getActionByTag(tag, this) : nullptr;
}

ssize_t Node::getNumberOfRunningActions() const {
    Director* d = Director::peekInstance();
    return d ? static_cast<ssize_t>(d->getActionManager()->getNumberOfRunningActionsInTarget(this))
             : 0;
}

bool Node::addComponent(Component* component) {
    // Refusing a second component of the same name keeps names unique, which lookup and removal by
    // name rely on. The caller learns of a refusal from the false.
    if (!component || component->m_owner || getComponent(component->getName())) return false;
    component->retain();
    component->m_owner = this;
    m_components.push_back(component);
    component->onAdd();
    return true;
}

Component* Node::getComponent(const std::string& name) const {
    for (Component* c : m_components)
        if (c->getName() == name) return c;
    return nullptr;
}

bool Node::removeComponent(const std::string& name) {
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [&](Component* c) { return c->getName() == name; });
    if (it == m_components.end()) return false;
    Component* c = *it;
    m_components.erase(it);
    // Called when the component is already out of the list but still has its owner, so it can
    // reach the node while it undoes its work. The release follows last, as it may destroy the
    // component.
    c->onRemove();
    c->m_owner = nullptr;
    c->release();
    return true;
}

void Node::removeAllComponents() {
    while (!m_components.empty()) removeComponent(m_components.back()->getName());
}

Scene::Scene() {
    // With the anchor ignored, getNodeToParentTransform puts the lower left corner on the
    // position, so a window-sized scene at (0, 0) covers the window even though its stored anchor
    // is the middle. Layer does the same.
    m_ignoreAnchor = true;
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Scene* Scene::create() {
    return createWithInit<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::Layer() {
    m_ignoreAnchor = true;
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Layer* Layer::create() {
    return createWithInit<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
