/*
 * Carries input and named events from their source to registered callbacks. An Event subclass
 * holds the data of one occurrence, and a matching EventListener subclass holds the std::function
 * callbacks for it. EventDispatcher joins the two: it keeps listeners of all kinds in one list,
 * and their registration state sits in private fields of the listener that it reaches as a friend.
 * The event is passed by pointer, so its stop flag and current target are shared by everyone who
 * handles it.
 */
#pragma once
// Events and listeners: custom events by name, the keyboard, one-by-one touches.
// Listeners can be added and removed at any time, also while an event is being dispatched;
// a listener removed during a dispatch receives nothing more from it.
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Node;

class Event {
  public:
    // Each subclass below passes its own value to the constructor, and no setter changes it
    // afterwards, so the type tells which subclass to cast to. A plain Event built with one of
    // these values would break that rule.
    enum class Type { TOUCH, KEYBOARD, CUSTOM };
    explicit Event(Type t) : m_type(t) {}
    virtual ~Event() = default;
    Type getType() const { return m_type; }
    // One-way: nothing clears the flag, so an event object that was stopped once stays stopped if
    // it is used again.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // The node of the scene-graph listener being called, else null.
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* n) { m_currentTarget = n; }

  private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

class EventCustom : public Event {
  public:
    explicit EventCustom(const std::string& name) : Event(Type::CUSTOM), m_name(name) {}
    const std::string& getEventName() const { return m_name; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

  private:
    std::string m_name;
    // A bare pointer that the event neither frees nor types; sender and listener must agree on
    // what it points to, and null is the default.
    void* m_userData = nullptr;
};

class EventKeyboard : public Event {
  public:
    enum class KeyCode {
        // The values count up from 0 (KEY_BACK is 1, KEY_SPACE is 10). The host sends keys as
        // these integers, so reordering or inserting entries changes what its numbers mean.
        KEY_NONE = 0,
        KEY_BACK,
        KEY_MENU,
        KEY_ESCAPE,
        KEY_ENTER,
        KEY_DPAD_CENTER,
        KEY_UP_ARROW,
        KEY_DOWN_ARROW,
        KEY_LEFT_ARROW,
        KEY_RIGHT_ARROW,
        KEY_SPACE,
    };
    EventKeyboard(KeyCode code, bool pressed)
        : Event(Type::KEYBOARD), m_code(code), m_pressed(pressed) {}
    KeyCode getKeyCode() const { return m_code; }
    bool isPressed() const { return m_pressed; }

  private:
    KeyCode m_code;
    bool m_pressed;
};

class Touch : public Ref {
  public:
    // All three positions begin equal, so getDelta() is zero until the first moveTo().
    Touch(int id, const Vec2& location)
        : m_id(id), m_location(location), m_start(location), m_previous(location) {}
    int getID() const { return m_id; }
    // Location in design-resolution coordinates (origin bottom-left).
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    // The old location must be saved before it is overwritten, or the delta would always be zero.
    // Starting at (10,10), moves to (14,10) and (20,10) leave previous at (14,10), a delta of
    // (6,0) and the start still at (10,10).
    void moveTo(const Vec2& p) {
        m_previous = m_location;
        m_location = p;
    }

  private:
    int m_id;
    Vec2 m_location;
    Vec2 m_start;
    Vec2 m_previous;
};

class EventTouch : public Event {
  public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch(EventCode code, Touch* touch) : Event(Type::TOUCH), m_code(code), m_touch(touch) {}
    EventCode getEventCode() const { return m_code; }
    Touch* getTouch() const { return m_touch; }

  private:
    EventCode m_code;
    // Held without a retain here, so the touch has to outlive the event.
    Touch* m_touch;
};

class EventListener : public Ref {
  public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };
    Type getType() const { return m_type; }
    void setEnabled(bool e) { m_enabled = e; }
    bool isEnabled() const { return m_enabled; }
    bool isRegistered() const { return m_registered; }
    Node* getSceneGraphNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }

  protected:
    explicit EventListener(Type t) : m_type(t) {}

  private:
    friend class EventDispatcher;
    Type m_type;
    bool m_enabled = true;
    bool m_registered = false;
    // Separate from m_enabled, so a paused listener can be told from one switched off through
    // setEnabled().
    bool m_paused = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    unsigned long m_seq = 0;
};

class EventListenerCustom : public EventListener {
  public:
    static EventListenerCustom* create(const std::string& name,
                                       const std::function<void(EventCustom*)>& callback);
    const std::string& getEventName() const { return m_name; }
    std::function<void(EventCustom*)> onEvent;

  private:
    EventListenerCustom() : EventListener(Type::CUSTOM) {}
    // Has no setter, so the name stays as create() left it, while onEvent is public and can be
    // replaced.
    std::string m_name;
};

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    // Both callbacks start empty, and calling an empty std::function throws, so test one before
    // calling it.
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

  private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    // Friendship is not inherited: the declaration in EventListener does not open this class's own
    // private fields to the dispatcher.
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool m_swallow = false;
    std::vector<Touch*> m_claimed;
};

class EventDispatcher {
  public:
    EventDispatcher() = default;
    ~EventDispatcher();

    // Fixed priority: lower runs first; negative before the scene-graph listeners, positive after.
    // 0 is reserved for scene-graph listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Ordered by the node's place in the drawn graph, the front-most first; called only while
    // the node is on stage and not paused.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    bool hasListener(const EventListener* listener) const;
    size_t getListenerCount() const;

  private:
    // Returns a new vector, so adding to or erasing from m_listeners does not invalidate a loop
    // over the result.
    std::vector<EventListener*> orderedListeners(EventListener::Type type) const;
    void dispatchTouch(EventTouch* event);
    void addListener(EventListener* listener);
    void purge();

    std::vector<EventListener*> m_listeners;
    // A count can represent nested dispatches, where a callback dispatches another event; a plain
    // flag could not tell the inner end from the outer one.
    int m_dispatching = 0;
    unsigned long m_seq = 0;
};

}  // namespace engine
