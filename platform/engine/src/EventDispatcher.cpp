/*
 * Keeps one list of registered listeners and delivers touch, key and custom events to them in a
 * fixed order. Each registration holds a reference; removal only clears the listener's flag, and
 * purge() drops the entry and its reference once no dispatch is running. A dispatch walks an
 * ordered copy of the list, so callbacks may register or remove listeners while it runs. Touches
 * take their own path, where a listener must claim a touch at its start to hear the rest of it.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Node.h"

namespace engine {

// The reference from new is handed to autorelease, so the caller must register or retain the
// listener to keep it.
EventListenerCustom* EventListenerCustom::create(
    const std::string& name, const std::function<void(EventCustom*)>& callback) {
    auto* l = new EventListenerCustom();
    l->m_name = name;
    l->onEvent = callback;
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

// With the counter at zero, purge() does its sweep instead of returning early, and the references
// taken in addListener() are given back.
EventDispatcher::~EventDispatcher() {
    m_dispatching = 0;
    removeAllEventListeners();
}

// The retain here is matched by the release in purge(). The rising sequence number breaks ties
// between equal fixed priorities, so the earlier registration is called first.
void EventDispatcher::addListener(EventListener* listener) {
    listener->retain();
    listener->m_registered = true;
    listener->m_seq = ++m_seq;
    m_listeners.push_back(listener);
}

// Priority 0 is refused because it is the value scene graph listeners carry. A listener that is
// already registered keeps its old priority and place; remove it first to change them. The null
// node is what makes orderedListeners() sort it by number.
void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (!listener || listener->m_registered || fixedPriority == 0) return;
    listener->m_fixedPriority = fixedPriority;
    listener->m_node = nullptr;
    listener->m_paused = false;
    addListener(listener);
}

// A listener on a node that is not running yet starts paused and hears nothing until
// resumeEventListenersForTarget() clears the flag.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->m_registered) return;
    listener->m_fixedPriority = 0;
    listener->m_node = node;
    listener->m_paused = !node->isRunning();
    addListener(listener);
}

// Priority 1 places these after the negative priorities and the scene graph listeners. The caller
// owns no reference: the one held by the registration keeps the listener alive.
EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& name, const std::function<void(EventCustom*)>& callback) {
    auto* l = EventListenerCustom::create(name, callback);
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

// Works in the middle of a dispatch too: the cleared flag makes callable() skip the listener at
// once, while the list entry waits for purge().
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->m_registered) return;
    listener->m_registered = false;
    purge();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (EventListener* l : m_listeners)
        if (l->m_node == node) l->m_registered = false;
    purge();
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    for (EventListener* l : m_listeners)
        if (l->m_type == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(l)->getEventName() == name)
            l->m_registered = false;
    purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : m_listeners) l->m_registered = false;
    purge();
}

// Pausing leaves the listener registered and in its place; only delivery is skipped. The whole
// list is scanned once for each node of the subtree.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : m_listeners)
        if (l->m_node == node) l->m_paused = true;
    if (recursive)
        for (Node* c : node->getChildren()) pauseEventListenersForTarget(c, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : m_listeners)
        if (l->m_node == node) l->m_paused = false;
    if (recursive)
        for (Node* c : node->getChildren()) resumeEventListenersForTarget(c, true);
}

// The pointer is looked up before it is read, so one that is not in the list is never
// dereferenced. The flag is needed as well, because a removed listener stays in the list until the
// dispatch ends.
bool EventDispatcher::hasListener(const EventListener* listener) const {
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end() &&
           listener->m_registered;
}

// Counts flags rather than entries, since entries already removed may still wait for purge().
size_t EventDispatcher::getListenerCount() const {
    return static_cast<size_t>(
        std::count_if(m_listeners.begin(), m_listeners.end(),
                      [](const EventListener* l) { return l->m_registered; }));
}

// Does nothing while any dispatch, nested ones included, is under way; the outermost dispatch
// calls it again after its count is back at zero. The partition is stable, so the remaining
// listeners keep their registration order.
void EventDispatcher::purge() {
    if (m_dispatching) return;
    std::vector<EventListener*> gone;
    auto it = std::stable_partition(m_listeners.begin(), m_listeners.end(),
                                    [](const EventListener* l) { return l->m_registered; });
    gone.assign(it, m_listeners.end());
    m_listeners.erase(it, m_listeners.end());
    // Released only when the list is whole again, because destroying a listener may destroy
    // captured objects that call back into the dispatcher.
    for (EventListener* l : gone) l->release();
}

namespace {
// Drawing order of the running scene: children with negative z first, then the node, then
// the others. A larger number is drawn later, that is, nearer the front.
void drawOrder(Node* node, std::unordered_map<Node*, int>& order, int& next) {
    const auto& kids = node->getChildren();
    size_t i = 0;
    // Stops at the first child with z of 0 or more, so it relies on the children being sorted by
    // z. With childless kids at z -1, 0 and 3, the numbers are 0 for the first, 1 for the node,
    // then 2 and 3.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawOrder(kids[i], order, next);
    order[node] = next++;
    for (; i < kids.size(); ++i) drawOrder(kids[i], order, next);
}
}  // namespace

// Gives negative priorities first, then scene graph listeners from front to back, then positive
// priorities. Paused and disabled listeners are included, as an earlier callback may still change
// that; the dispatch loops check it just before each call.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) const {
    std::vector<EventListener*> fixedNeg, graph, fixedPos;
    for (EventListener* l : m_listeners) {
        if (l->m_type != type || !l->m_registered) continue;
        if (l->m_node)
            graph.push_back(l);
        else if (l->m_fixedPriority < 0)
            fixedNeg.push_back(l);
        else
            fixedPos.push_back(l);
    }
    // Lower numbers come first. Priorities 5, 1, 5 registered in that order are called as second,
    // first, third.
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->m_fixedPriority != b->m_fixedPriority)
            return a->m_fixedPriority < b->m_fixedPriority;
        return a->m_seq < b->m_seq;
    };
    std::stable_sort(fixedNeg.begin(), fixedNeg.end(), byPriority);
    std::stable_sort(fixedPos.begin(), fixedPos.end(), byPriority);
    if (!graph.empty()) {
        std::unordered_map<Node*, int> order;
        int next = 0;
        // Peeking avoids making a director just to sort. With no running scene the map stays empty
        // and the scene graph listeners keep their registration order.
        if (Director* d = Director::peekInstance())
            if (Scene* s = d->getRunningScene()) drawOrder(s, order, next);
        // A node outside the running scene ranks -1 and so comes after those in it. Listeners on
        // one node tie, and the stable sort leaves them in registration order.
        auto rank = [&](const EventListener* l) {
            auto it = order.find(l->m_node);
            return it == order.end() ? -1 : it->second;
        };
        std::stable_sort(
            graph.begin(), graph.end(),
            [&](const EventListener* a, const EventListener* b) { return rank(a) > rank(b); });
    }
    std::vector<EventListener*> all;
    all.reserve(fixedNeg.size() + graph.size() + fixedPos.size());
    all.insert(all.end(), fixedNeg.begin(), fixedNeg.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), fixedPos.begin(), fixedPos.end());
    return all;
}

static bool callable(const EventListener* l) {
    return l->isRegistered() && l->isEnabled();
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouch(static_cast<EventTouch*>(event));
        return;
    }
    // Whatever is neither touch nor key is handled as a custom event and cast to EventCustom
    // below.
    EventListener::Type type = event->getType() == Event::Type::KEYBOARD
                                   ? EventListener::Type::KEYBOARD
                                   : EventListener::Type::CUSTOM;
    std::vector<EventListener*> listeners = orderedListeners(type);
    // The copy holds references of its own, so its pointers stay valid whatever a callback
    // removes. A listener added by a callback is not in it and first hears a later event.
    for (EventListener* l : listeners) l->retain();
    ++m_dispatching;
    for (EventListener* l : listeners) {
        if (event->isStopped()) break;
        if (!callable(l) || l->m_paused) continue;
        // Null for fixed-priority listeners, which have no node.
        event->setCurrentTarget(l->m_node);
        if (type == EventListener::Type::CUSTOM) {
            auto* c = static_cast<EventListenerCustom*>(l);
            if (c->getEventName() == static_cast<EventCustom*>(event)->getEventName() && c->onEvent)
                c->onEvent(static_cast<EventCustom*>(event));
        } else {
            auto* k = static_cast<EventListenerKeyboard*>(l);
            auto* e = static_cast<EventKeyboard*>(event);
            auto& cb = e->isPressed() ? k->onKeyPressed : k->onKeyReleased;
            if (cb) cb(e->getKeyCode(), event);
        }
    }
    // The count must drop before purge(), or the listeners removed by callbacks would stay in the
    // list.
    --m_dispatching;
    for (EventListener* l : listeners) l->release();
    purge();
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    // Sent every frame (after the visit) mostly to nobody: no event is made then.
    const bool heard = std::any_of(m_listeners.begin(), m_listeners.end(), [&](EventListener* l) {
        // Paused or disabled listeners count as hearing here; dispatchEvent() does the finer
        // check.
        return l->m_type == EventListener::Type::CUSTOM && l->m_registered &&
               static_cast<EventListenerCustom*>(l)->getEventName() == name;
    });
    if (!heard) return;
    // Lives on the stack, so a listener must not keep the pointer after its callback returns.
    EventCustom ev(name);
    ev.setUserData(userData);
    dispatchEvent(&ev);
}

// A listener that returns true from onTouchBegan claims the touch, and only then gets its moves
// and its end or cancel. If it also swallows, listeners behind it are not asked, so they hold no
// claim and hear nothing later. Claims compare Touch pointers, so one gesture must use the same
// Touch object from start to end.
void EventDispatcher::dispatchTouch(EventTouch* event) {
    Touch* touch = event->getTouch();
    std::vector<EventListener*> listeners = orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE);
    for (EventListener* l : listeners) l->retain();
    ++m_dispatching;
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        if (!callable(l) || l->m_paused) continue;
        event->setCurrentTarget(l->m_node);
        auto claimed = std::find(l->m_claimed.begin(), l->m_claimed.end(), touch);
        bool swallowed = false;
        switch (event->getEventCode()) {
            case EventTouch::EventCode::BEGAN:
                if (l->onTouchBegan && l->onTouchBegan(touch, event)) {
                    // A repeated start of the same touch adds no second claim, so a single erase
                    // at the end is enough.
                    if (claimed == l->m_claimed.end()) l->m_claimed.push_back(touch);
                    swallowed = l->m_swallow;
                }
                break;
            case EventTouch::EventCode::MOVED:
                if (claimed != l->m_claimed.end()) {
                    if (l->onTouchMoved) l->onTouchMoved(touch, event);
                    swallowed = l->m_swallow;
                }
                break;
            case EventTouch::EventCode::ENDED:
            case EventTouch::EventCode::CANCELLED:
                if (claimed != l->m_claimed.end()) {
                    // Erased before the callback, since user code could change m_claimed and leave
                    // the iterator invalid.
                    l->m_claimed.erase(claimed);
                    auto& cb = event->getEventCode() == EventTouch::EventCode::ENDED
                                   ? l->onTouchEnded
                                   : l->onTouchCancelled;
                    if (cb) cb(touch, event);
                    swallowed = l->m_swallow;
                }
                break;
        }
        if (swallowed || event->isStopped()) break;
    }
    --m_dispatching;
    for (EventListener* l : listeners) l->release();
    purge();
}

}  // namespace engine
