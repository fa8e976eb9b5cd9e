/*
 * Declares the engine's actions and the manager that runs them on nodes. An action is started on a
 * target, then stepped with frame time until isDone; for interval actions, step turns elapsed time
 * into a share that update applies. Composite and easing actions are themselves actions wrapping
 * others, so they nest freely and pass the target and a recalculated share down to what they hold.
 * An action keeps its progress and start values in its own fields, so one object cannot serve two
 * nodes at once; clone gives the second node its own.
 */
#pragma once
// Actions: changes of a node over time, stepped by the director's frame clock. Interval
// actions spread their change over a duration; instant actions act once. Time is accumulated
// exactly as the frames hand it in, so a 0.25 s move at 60 frames a second ends on frame 15.
#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace engine {

class Action : public Ref {
  public:
    // Also the initial tag, so a lookup by -1 cannot tell one untagged action from another.
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is no longer touched.
    virtual void stop();
    virtual bool isDone() const = 0;
    // dt in seconds since the last step.
    virtual void step(float dt) = 0;
    // t in 0..1: the share of the action that has passed.
    virtual void update(float t) = 0;

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

  protected:
    // Null until the action is started, so update and step rely on startWithTarget having come
    // first.
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = INVALID_TAG;
};

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }
    FiniteTimeAction* clone() const override = 0;

  protected:
    // Seconds. Instant actions leave it at 0, so code that divides by a duration has to treat them
    // separately.
    float m_duration = 0;
};

class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_done; }
    void step(float dt) override;

  protected:
    // Completion is a flag here rather than a comparison of times, since there is no duration to
    // wait out. It has to be cleared on a new start for the action to act again.
    bool m_done = false;
};

class ActionInterval : public FiniteTimeAction {
  public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return m_elapsed; }
    ActionInterval* clone() const override = 0;

  protected:
    // A double, because summing many float frame times would drift and could move the end of an
    // action to a neighbouring frame.
    double m_elapsed = 0;
};

// --- instant actions

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(const std::function<void()>& fn);
    bool init(const std::function<void()>& fn);
    CallFunc* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    std::function<void()> m_fn;
    bool m_called = false;
};

// Calls with the node that runs the action.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(const std::function<void(Node*)>& fn);
    bool init(const std::function<void(Node*)>& fn);
    CallFuncN* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    std::function<void(Node*)> m_fn;
    bool m_called = false;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    void update(float t) override;
};

// Removes the target from its parent (with clean-up).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    bool init() { return true; }
    RemoveSelf* clone() const override;
    void update(float t) override;
};

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& pos);
    bool init(const Vec2& pos);
    Place* clone() const override;
    void update(float t) override;

  protected:
    Vec2 m_pos;
};

// --- interval actions

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float d);
    bool init(float d) { return initWithDuration(d); }
    DelayTime* clone() const override;
    // Nothing to apply: the wait comes from the inherited step and isDone, which count time
    // without touching the node.
    void update(float) override {}
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float d, const Vec2& delta);
    bool init(float d, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 m_delta;
    // Read from the node at the start, not at creation, since the node may have moved between the
    // two.
    Vec2 m_start;
};

// Has no update of its own, so MoveBy's runs it. The displacement can only be worked out in
// startWithTarget, when the node's position is known: from (10, 0) to (30, 0) it is (20, 0), and
// half way the node stands at (20, 0).
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float d, const Vec2& pos);
    // Same parameter types as MoveBy::init but another meaning: the second is a destination here
    // and a displacement there.
    bool init(float d, const Vec2& pos);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;

  protected:
    Vec2 m_end;
};

// Turns by the shorter way to the angle (degrees, clockwise).
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float d, float angle);
    bool init(float d, float angle);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // m_diff is the signed turn from m_start. From 350 to 10 degrees the shorter way is +20, not
    // -340.
    float m_end = 0, m_start = 0, m_diff = 0;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float d, float angle);
    bool init(float d, float angle);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float m_delta = 0, m_start = 0;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float d, float s);
    static ScaleTo* create(float d, float sx, float sy);
    bool init(float d, float sx, float sy);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float m_endX = 1, m_endY = 1, m_startX = 1, m_startY = 1;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float d, uint8_t opacity);
    bool init(float d, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // Unsigned bytes, so the difference between them must be taken in a signed or floating type: a
    // fade from 255 to 0 is -255, which would wrap if stored back in a uint8_t.
    uint8_t m_to = 255, m_from = 255;
};

// Starting and updating are FadeTo's. clone is overridden so that a copy keeps the derived type.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float d);
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float d);
    FadeOut* clone() const override;
};

// Toggles visibility `blinks` times over the duration; the visibility of the start comes back
// at the end.
class Blink : public ActionInterval {
  public:
    static Blink* create(float d, int blinks);
    bool init(float d, int blinks);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    // A blink stopped between two toggles never reaches the end of its duration, so this is the
    // place where the node's visibility can still be put right.
    void stop() override;
    void update(float t) override;

  protected:
    int m_times = 1;
    bool m_originalVisible = true;
};

// Percentage of a ProgressTimer.
class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(float d, float fromPercent, float toPercent);
    bool init(float d, float fromPercent, float toPercent);
    ProgressFromTo* clone() const override;
    void update(float t) override;

  protected:
    float m_from = 0, m_to = 100;
};

class ProgressTo : public ActionInterval {
  public:
    static ProgressTo* create(float d, float percent);
    bool init(float d, float percent);
    ProgressTo* clone() const override;
    // Needed here and not in ProgressFromTo, because only the end is given: m_from has to come
    // from the target when the action starts.
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float m_from = 0, m_to = 100;
};

// --- composition

// The actions one after another; instant ones act exactly once, on the frame their turn comes.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Each argument must be a pointer convertible to FiniteTimeAction*. The list needs no closing
    // null, and a literal nullptr does not match A*, so it fails to compile.
    template <typename... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
        return create(std::vector<FiniteTimeAction*>{a, b});
    }
    ~Sequence() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // One long frame can cross several children. With durations of 1, 0 and 2 s, going from 0.9 s
    // to 1.5 s must finish the first, fire the instant one and put the third at 0.5 s, a share of
    // 0.25.
    void update(float t) override;

  protected:
    std::vector<FiniteTimeAction*> m_actions;
    // Runs parallel to m_actions. For durations of 1, 0 and 2 s the children begin at 0, 1 and 1
    // s, so equal starts are normal and the order of the list decides between them.
    std::vector<double> m_starts;
    size_t m_index = 0;
    // Separates "its turn has come" from "it has been started", so that a child gets
    // startWithTarget once and before its first update.
    bool m_currentStarted = false;
};

// The actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Spawn() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // t is a share of the longest child, so it must be rescaled for shorter ones: at 0.25 of 2 s,
    // a child of 1 s is at 0.5.
    void update(float t) override;

  protected:
    std::vector<FiniteTimeAction*> m_actions;
    // One flag per child. Children shorter than the whole end early and must not be finished again
    // on each later frame.
    std::vector<bool> m_finished;
};

class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    bool init(FiniteTimeAction* action, unsigned int times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    FiniteTimeAction* m_inner = nullptr;
    unsigned int m_times = 1;
    // A count of completed rounds, not a flag like the m_done of ActionInstant. Three rounds of 2
    // s last 6 s; at t = 0.5, 3 s have passed, so one round is complete and the second is half
    // way.
    unsigned int m_done = 0;
};

class RepeatForever : public ActionInterval {
  public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    bool init(ActionInterval* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    // Overridden because an endless action has no total to take a share of: time goes to the inner
    // action directly, and update stays empty. It ends only by being stopped or removed.
    void step(float dt) override;
    void update(float) override {}

  protected:
    ActionInterval* m_inner = nullptr;
};

// --- easing: the inner action's share of time is bent by a curve

class ActionEase : public ActionInterval {
  public:
    ~ActionEase() override;
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner; }

  protected:
    // Maps the plain share of time to the one the inner action is given. Being const, it keeps no
    // memory between frames, so a curve depends on t and fixed settings alone.
    virtual float ease(float t) const = 0;
    ActionInterval* m_inner = nullptr;
};

// The generated classes differ only in name and curve. The expansion already ends in a semicolon,
// so the uses below have none; create, clone and ease must still be defined for each name.
#define ENGINE_EASE_ACTION(NAME)                                   \
    class NAME : public ActionEase {                               \
      public:                                                      \
        static NAME* create(ActionInterval* action);               \
        bool init(ActionInterval* a) { return initWithAction(a); } \
        NAME* clone() const override;                              \
                                                                   \
      protected:                                                   \
        float ease(float t) const override;                        \
    };

ENGINE_EASE_ACTION(EaseExponentialIn)
ENGINE_EASE_ACTION(EaseExponentialOut)
ENGINE_EASE_ACTION(EaseSineIn)
ENGINE_EASE_ACTION(EaseSineOut)
ENGINE_EASE_ACTION(EaseSineInOut)
ENGINE_EASE_ACTION(EaseBackIn)
ENGINE_EASE_ACTION(EaseBackOut)
ENGINE_EASE_ACTION(EaseQuadraticActionOut)
#undef ENGINE_EASE_ACTION

// t^rate (in), 1-(1-t)^rate (out).
class EaseIn : public ActionEase {
  public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* a, float rate);
    EaseIn* clone() const override;

  protected:
    float ease(float t) const override;
    float m_rate = 2;
};

// Inherits init and m_rate and replaces the curve: at rate 2 and t = 0.5, EaseIn gives 0.25 and
// this gives 0.75. Without its own clone, a copy would turn into an EaseIn.
class EaseOut : public EaseIn {
  public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;

  protected:
    float ease(float t) const override;
};

// Runs the actions of every node. Steady state allocates nothing: entries are reused, removed
// actions are purged after the pass.
class ActionManager {
  public:
    // The scheduler is borrowed and must outlive the manager. The director ensures this by
    // declaring its scheduler first, as members are destroyed in reverse order.
    explicit ActionManager(Scheduler* scheduler) : m_scheduler(scheduler) {}
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // Paused targets are those the scheduler holds paused (Node::pause and resume).
    void update(float dt);

  private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions;  // null: removed during the pass
    };
    // The pointer leads into m_entries and goes stale when that vector grows, so look the entry up
    // again after anything that may add an action, such as a callback.
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    // Drops the nulls left by removals. It must not run inside a pass, where shifting the list
    // would make the loop skip or repeat actions.
    void purge();

    std::vector<Entry> m_entries;  // an entry with a null target is free for reuse
    Scheduler* m_scheduler;
    // A count rather than a flag, so that a pass started from within a callback does not end the
    // protection of the outer one.
    int m_updating = 0;
    // Set when a removal left a null behind, which lets a pass without removals skip the purge.
    bool m_dirty = false;
};

}  // namespace engine
