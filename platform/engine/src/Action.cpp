/*
 * Changes node properties over time or at once. ActionManager::update steps the running actions;
 * ActionInterval::step turns elapsed time into a fraction from 0 to 1 and passes it to update,
 * where the concrete action sets the property. Sequence, Spawn, Repeat and ActionEase drive their
 * children through startWithTarget, update and stop, so a child's own elapsed time stays at 0
 * there, while RepeatForever steps its child. startWithTarget has to come first, because start
 * values and counters are set in it. A null m_target marks a stopped action, and the containers
 * test it to notice that a callback ended them.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/ProgressTimer.h"

namespace engine {

namespace {
// Frame times arrive as floats: 15 frames of 1/60 s may sum to a hair under 0.25 s.
constexpr double kEps = 1e-6;
constexpr float kPi = 3.14159265358979f;

template <typename T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
}  // namespace

// ---------------------------------------------------------------- base

void Action::startWithTarget(Node* target) {
    m_target = m_originalTarget = target;
}

// Clears only m_target; m_originalTarget keeps its value. Overrides that still need the node must
// use it before calling this.
void Action::stop() {
    m_target = nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

// An instant has no time of its own, so its first step does the whole effect and marks it done.
void ActionInstant::step(float) {
    update(1);
    m_done = true;
}

// A negative duration becomes 0, which makes the action finish on its first step.
bool ActionInterval::initWithDuration(float d) {
    m_duration = std::max(d, 0.0f);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
}

// With a duration of 0 this is true even before the first step, so callers step first and ask
// afterwards; otherwise update(1) would be missed.
bool ActionInterval::isDone() const {
    return m_elapsed >= m_duration - kEps;
}

// Adds the frame time and converts it to a fraction: 0.5 s into a 2 s action gives t = 0.25. A
// zero duration gives 1 directly, which avoids dividing by zero.
void ActionInterval::step(float dt) {
    m_elapsed += dt;
    float t = m_duration > 0 ? static_cast<float>(m_elapsed / m_duration) : 1.0f;
    // isDone accepts a time slightly short of the end, where the ratio is just below 1. Forcing 1
    // makes the last update land exactly on the end value.
    if (isDone()) t = 1;
    update(std::clamp(t, 0.0f, 1.0f));
}

// ---------------------------------------------------------------- instant

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    return createWithInit<CallFunc>(fn);
}
bool CallFunc::init(const std::function<void()>& fn) {
    m_fn = fn;
    return true;
}
CallFunc* CallFunc::clone() const {
    return create(m_fn);
}
// Resetting the flag here lets the callback fire again on each new start, for example once per
// round inside a Repeat.
void CallFunc::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    m_called = false;
}
void CallFunc::update(float) {
    if (m_called) return;
    // Set before the call, so a callback that leads back into update does not run a second time.
    m_called = true;
    if (m_fn) m_fn();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& fn) {
    return createWithInit<CallFuncN>(fn);
}
bool CallFuncN::init(const std::function<void(Node*)>& fn) {
    m_fn = fn;
    return true;
}
CallFuncN* CallFuncN::clone() const {
    return create(m_fn);
}
void CallFuncN::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    m_called = false;
}
void CallFuncN::update(float) {
    if (m_called) return;
    m_called = true;
    if (m_fn) m_fn(m_target);
}

Show* Show::create() {
    return createWithInit<Show>();
}
Show* Show::clone() const {
    return create();
}
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() {
    return createWithInit<Hide>();
}
Hide* Hide::clone() const {
    return create();
}
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    return createWithInit<RemoveSelf>();
}
RemoveSelf* RemoveSelf::clone() const {
    return create();
}
void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParentAndCleanup(true);
}

Place* Place::create(const Vec2& pos) {
    return createWithInit<Place>(pos);
}
bool Place::init(const Vec2& pos) {
    m_pos = pos;
    return true;
}
Place* Place::clone() const {
    return create(m_pos);
}
void Place::update(float) {
    if (m_target) m_target->setPosition(m_pos);
}

// ---------------------------------------------------------------- interval

DelayTime* DelayTime::create(float d) {
    return createWithInit<DelayTime>(d);
}
DelayTime* DelayTime::clone() const {
    return create(m_duration);
}

MoveBy* MoveBy::create(float d, const Vec2& delta) {
    return createWithInit<MoveBy>(d, delta);
}
bool MoveBy::init(float d, const Vec2& delta) {
    m_delta = delta;
    return initWithDuration(d);
}
MoveBy* MoveBy::clone() const {
    return create(m_duration, m_delta);
}
// The start position is read when the action starts, not when it is created, so a MoveBy placed
// later in a Sequence begins where the earlier actions left the node.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}
// Computes the position from the stored start rather than adding to the current one. Rounding does
// not build up, but anything else that moves the node meanwhile is overwritten, including a second
// MoveBy.
void MoveBy::update(float t) {
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

MoveTo* MoveTo::create(float d, const Vec2& pos) {
    return createWithInit<MoveTo>(d, pos);
}
bool MoveTo::init(float d, const Vec2& pos) {
    m_end = pos;
    return initWithDuration(d);
}
MoveTo* MoveTo::clone() const {
    return create(m_duration, m_end);
}
// MoveBy has to run first because it fills m_start, from which the delta is derived. The delta is
// worked out again on each start, so a second round that begins at the end point moves by zero.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

RotateTo* RotateTo::create(float d, float angle) {
    return createWithInit<RotateTo>(d, angle);
}
bool RotateTo::init(float d, float angle) {
    m_end = angle;
    return initWithDuration(d);
}
RotateTo* RotateTo::clone() const {
    return create(m_duration, m_end);
}
// Picks the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so the
// node turns forward and ends at 370 instead of spinning back. A start of 730 is first reduced to
// 10; a difference of exactly 180 or -180 is kept as it is.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_diff = m_end - m_start;
    while (m_diff > 180) m_diff -= 360;
    while (m_diff < -180) m_diff += 360;
}
void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_diff * t);
}

RotateBy* RotateBy::create(float d, float angle) {
    return createWithInit<RotateBy>(d, angle);
}
bool RotateBy::init(float d, float angle) {
    m_delta = angle;
    return initWithDuration(d);
}
RotateBy* RotateBy::clone() const {
    return create(m_duration, m_delta);
}
// Neither the start nor the delta is wrapped here, so a delta of 720 gives two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}
void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

ScaleTo* ScaleTo::create(float d, float s) {
    return create(d, s, s);
}
ScaleTo* ScaleTo::create(float d, float sx, float sy) {
    return createWithInit<ScaleTo>(d, sx, sy);
}
bool ScaleTo::init(float d, float sx, float sy) {
    m_endX = sx;
    m_endY = sy;
    return initWithDuration(d);
}
ScaleTo* ScaleTo::clone() const {
    return create(m_duration, m_endX, m_endY);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

FadeTo* FadeTo::create(float d, uint8_t opacity) {
    return createWithInit<FadeTo>(d, opacity);
}
bool FadeTo::init(float d, uint8_t opacity) {
    m_to = opacity;
    return initWithDuration(d);
}
FadeTo* FadeTo::clone() const {
    return create(m_duration, m_to);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!m_target) return;
    float o = m_from + (static_cast<float>(m_to) - m_from) * t;
    // Some easing curves leave the 0 to 1 range. Fading from 0 to 255 at t = -0.0877 gives about
    // -22, which would wrap to 234 in a uint8_t without the clamp.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(o, 0.0f, 255.0f))));
}

FadeIn* FadeIn::create(float d) {
    auto* a = new FadeIn();
    a->init(d, 255);
    return autoreleased(a);
}
// Overridden so that the copy is again a FadeIn and not a plain FadeTo.
FadeIn* FadeIn::clone() const {
    return create(m_duration);
}

FadeOut* FadeOut::create(float d) {
    auto* a = new FadeOut();
    a->init(d, 0);
    return autoreleased(a);
}
FadeOut* FadeOut::clone() const {
    return create(m_duration);
}

Blink* Blink::create(float d, int blinks) {
    return createWithInit<Blink>(d, blinks);
}
bool Blink::init(float d, int blinks) {
    // At least one blink, because update divides by this count.
    m_times = std::max(blinks, 1);
    return initWithDuration(d);
}
Blink* Blink::clone() const {
    return create(m_duration, m_times);
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}
// Puts back the visibility found at the start, whether the blink ended or was cut short. This must
// precede the base stop, which clears m_target.
void Blink::stop() {
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}
// Splits the run into m_times slices, hidden in the first half of a slice and visible in the
// second. With 2 blinks a slice is 0.5: t = 0.1 hides, t = 0.3 shows, t = 0.6 hides again. On the
// last step isDone is already true and the node is left for stop to restore.
void Blink::update(float t) {
    if (!m_target || isDone()) return;
    float slice = 1.0f / static_cast<float>(m_times);
    float m = std::fmod(t, slice);
    m_target->setVisible(m > slice / 2);
}

ProgressFromTo* ProgressFromTo::create(float d, float fromPercent, float toPercent) {
    return createWithInit<ProgressFromTo>(d, fromPercent, toPercent);
}
bool ProgressFromTo::init(float d, float fromPercent, float toPercent) {
    m_from = fromPercent;
    m_to = toPercent;
    return initWithDuration(d);
}
ProgressFromTo* ProgressFromTo::clone() const {
    return create(m_duration, m_from, m_to);
}
// On a target that is not a ProgressTimer nothing changes, yet the action still takes up its full
// duration.
void ProgressFromTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(m_target))
        p->setPercentage(m_from + (m_to - m_from) * t);
}

ProgressTo* ProgressTo::create(float d, float percent) {
    return createWithInit<ProgressTo>(d, percent);
}
bool ProgressTo::init(float d, float percent) {
    m_to = percent;
    return initWithDuration(d);
}
ProgressTo* ProgressTo::clone() const {
    return create(m_duration, m_to);
}
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* p = dynamic_cast<ProgressTimer*>(target)) m_from = p->getPercentage();
}
void ProgressTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(m_target))
        p->setPercentage(m_from + (m_to - m_from) * t);
}

// ---------------------------------------------------------------- composition

namespace {
// Children are cloned in order, since a child holds its own start values and target and cannot be
// shared by two containers.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& v) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : v) out.push_back(a->clone());
    return out;
}
// Looks for nulls before retaining anything, so a failed call leaves dst untouched and no
// reference behind. The old content of dst is not released, so dst must be empty on entry.
bool retainAll(std::vector<FiniteTimeAction*>& dst, const std::vector<FiniteTimeAction*>& src) {
    for (FiniteTimeAction* a : src)
        if (!a) return false;
    dst = src;
    for (FiniteTimeAction* a : dst) a->retain();
    return true;
}
}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Sequence>(actions);
}
Sequence::~Sequence() {
    for (FiniteTimeAction* a : m_actions) a->release();
}
// Records the start time of each child while adding up the durations: 0.5, 0 and 1 give starts 0,
// 0.5 and 0.5 and a total of 1.5. An empty list is accepted and has duration 0.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!retainAll(m_actions, actions)) return false;
    double total = 0;
    for (FiniteTimeAction* a : m_actions) {
        m_starts.push_back(total);
        total += a->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}
Sequence* Sequence::clone() const {
    return create(cloneAll(m_actions));
}
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_index = 0;
    m_currentStarted = false;
}
// Only the current child can be running: earlier ones were stopped when they finished and later
// ones have not started.
void Sequence::stop() {
    if (m_index < m_actions.size() && m_currentStarted) m_actions[m_index]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}
// Finishes the children whose end has passed, then gives the current one its local fraction. With
// children of 0.5 s and 1.5 s, t = 0.5 means now = 1: the first gets start, update(1) and stop,
// and the second gets (1 - 0.5) / 1.5 = 0.33. Children skipped by a long frame still get all three
// calls, so their callbacks and end values are not lost.
void Sequence::update(float t) {
    double now = t >= 1 ? m_duration : static_cast<double>(t) * m_duration;
    // A callback in the sequence may stop it (and clear the target): check before each step.
    while (m_index < m_actions.size() && m_target) {
        FiniteTimeAction* a = m_actions[m_index];
        if (!m_currentStarted) {
            a->startWithTarget(m_target);
            m_currentStarted = true;
        }
        double d = a->getDuration();
        double start = m_starts[m_index];
        // Testing t as well finishes the remaining children at the end, even if rounding the total
        // to float made it a little shorter than the sum. For t from 0 to 1 a zero-length child
        // also lands here and never reaches the division below.
        if (t >= 1 || now >= start + d - kEps) {
            a->update(1);
            // Sequence::stop has already stopped the child and reset the flag, so stopping it
            // again or moving on would be wrong.
            if (!m_currentStarted) return;  // stopped from inside
            a->stop();
            m_currentStarted = false;
            ++m_index;
            continue;
        }
        a->update(static_cast<float>((now - start) / d));
        break;
    }
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Spawn>(actions);
}
Spawn::~Spawn() {
    for (FiniteTimeAction* a : m_actions) a->release();
}
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!retainAll(m_actions, actions)) return false;
    float longest = 0;
    for (FiniteTimeAction* a : m_actions) longest = std::max(longest, a->getDuration());
    m_finished.assign(m_actions.size(), false);
    return initWithDuration(longest);
}
Spawn* Spawn::clone() const {
    return create(cloneAll(m_actions));
}
// Starts the children together, so they read the node's state before any of them has changed it.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(m_finished.begin(), m_finished.end(), false);
    for (FiniteTimeAction* a : m_actions) a->startWithTarget(target);
}
void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (!m_finished[i]) m_actions[i]->stop();
    // Marking the children finished keeps a repeated stop, or a late update, from reaching them
    // again.
    std::fill(m_finished.begin(), m_finished.end(), true);
    ActionInterval::stop();
}
// Children share one clock but end separately. With children of 0.5 s and 2 s, t = 0.25 means now
// = 0.5: the first is finished and stopped, while the second gets 0.25. A finished child is not
// updated again.
void Spawn::update(float t) {
    double now = static_cast<double>(t) * m_duration;
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* a = m_actions[i];
        double d = a->getDuration();
        if (t >= 1 || now >= d - kEps) {
            a->update(1);
            a->stop();
            m_finished[i] = true;
        } else {
            a->update(static_cast<float>(now / d));
        }
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createWithInit<Repeat>(action, times);
}
Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}
// Retains the child only after the null check. With times = 0 the duration is 0 and the child is
// never started.
bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    m_times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}
Repeat* Repeat::clone() const {
    return create(m_inner->clone(), m_times);
}
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_done = 0;
    if (m_times > 0) m_inner->startWithTarget(target);
}
// Once the last round is over the child has already been stopped, so it is stopped here only while
// rounds remain.
void Repeat::stop() {
    if (m_done < m_times) m_inner->stop();
    m_done = m_times;
    ActionInterval::stop();
}
// With a 0.5 s child repeated 3 times, t = 0.5 means now = 0.75: round one is completed and round
// two gets (0.75 - 0.5) / 0.5 = 0.5. One long frame can complete several rounds. A child of zero
// length runs all its rounds in a single update.
void Repeat::update(float t) {
    double inner = m_inner->getDuration();
    double now = static_cast<double>(t) * m_duration;
    while (m_done < m_times && m_target) {
        double loopEnd = (m_done + 1) * inner;
        if (t >= 1 || now >= loopEnd - kEps) {
            m_inner->update(1);
            if (!m_target) return;
            m_inner->stop();
            ++m_done;
            // A real restart makes the child read its start values again, so three rounds of a
            // MoveBy by 10 move the node by 30.
            if (m_done < m_times) m_inner->startWithTarget(m_target);
            continue;
        }
        m_inner->update(static_cast<float>((now - m_done * inner) / inner));
        break;
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createWithInit<RepeatForever>(action);
}
RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}
bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    return true;
}
RepeatForever* RepeatForever::clone() const {
    return create(m_inner->clone());
}
void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}
void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}
// Carries leftover time into the next round. If a 1 s child stands at 0.9 and dt is 0.25, it
// reaches 1.15, restarts, and is stepped by the remaining 0.15. The guard limits how many rounds
// one frame may run.
void RepeatForever::step(float dt) {
    m_inner->step(dt);
    // The time past the end of a round starts the next one, so rounds do not drift.
    for (int guard = 0; m_target && m_inner->isDone() && guard < 1000; ++guard) {
        // Must be read before the restart, which sets the elapsed time back to 0.
        double over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A child of zero length is done again right after its start, so leaving here limits it to
        // one round per frame.
        if (over <= kEps || m_inner->getDuration() <= 0) break;
        m_inner->step(static_cast<float>(over));
    }
}

// ---------------------------------------------------------------- easing

ActionEase::~ActionEase() {
    if (m_inner) m_inner->release();
}
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    return initWithDuration(action->getDuration());
}
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}
void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}
// The curve bends only the fraction; the duration stays that of the child. The end bypasses the
// curve because a formula may miss it: EaseExponentialIn would give 0.999 at t = 1, leaving the
// child short of its end value.
void ActionEase::update(float t) {
    m_inner->update(t >= 1 ? 1.0f : ease(t));
}

// EXPR is pasted into ease, so it can use the parameter t. clone also copies the inner action,
// which gives the copy a child of its own.
#define ENGINE_EASE_IMPL(NAME, EXPR)             \
    NAME* NAME::create(ActionInterval* action) { \
        return createWithInit<NAME>(action);     \
    }                                            \
    NAME* NAME::clone() const {                  \
        return create(m_inner->clone());         \
    }                                            \
    float NAME::ease(float t) const {            \
        return EXPR;                             \
    }

// The two Back curves overshoot on purpose: at t = 0.5 EaseBackIn gives about -0.088 and
// EaseBackOut about 1.088. An inner action must therefore cope with fractions outside 0 to 1.
ENGINE_EASE_IMPL(EaseExponentialIn, t == 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1)) - 0.001f)
ENGINE_EASE_IMPL(EaseExponentialOut, t == 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t))
ENGINE_EASE_IMPL(EaseSineIn, 1 - std::cos(t * kPi / 2))
ENGINE_EASE_IMPL(EaseSineOut, std::sin(t* kPi / 2))
ENGINE_EASE_IMPL(EaseSineInOut, -0.5f * (std::cos(kPi * t) - 1))
ENGINE_EASE_IMPL(EaseBackIn, t* t*((1.70158f + 1) * t - 1.70158f))
ENGINE_EASE_IMPL(EaseBackOut, (t - 1) * (t - 1) * ((1.70158f + 1) * (t - 1) + 1.70158f) + 1)
ENGINE_EASE_IMPL(EaseQuadraticActionOut, -t*(t - 2))
#undef ENGINE_EASE_IMPL

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createWithInit<EaseIn>(action, rate);
}
bool EaseIn::init(ActionInterval* a, float rate) {
    m_rate = rate;
    return initWithAction(a);
}
EaseIn* EaseIn::clone() const {
    return create(m_inner->clone(), m_rate);
}
// Rates above 1 start slowly: with rate 2, t = 0.5 gives 0.25. EaseOut mirrors this and gives
// 0.75.
float EaseIn::ease(float t) const {
    return std::pow(t, m_rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* a = new EaseOut();
    // A null action makes init fail. The object is deleted before it was handed to autorelease, so
    // nothing else refers to it.
    if (!a->init(action, rate)) {
        delete a;
        return nullptr;
    }
    return autoreleased(a);
}
EaseOut* EaseOut::clone() const {
    return create(m_inner->clone(), m_rate);
}
float EaseOut::ease(float t) const {
    return 1 - std::pow(1 - t, m_rate);
}

// ---------------------------------------------------------------- manager

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) {
    for (Entry& e : m_entries)
        if (e.target == target) return &e;
    return nullptr;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (const Entry& e : m_entries)
        if (e.target == target) return &e;
    return nullptr;
}

// Uses the node's entry, else a free one, else a new one. The manager holds one reference to the
// node per entry and one to each action. The action is stored before it starts, so lookups made
// during its start already find it.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    // One action object runs on one node at a time (clone it for another).
    if (!action || !target || action->getTarget()) return;
    Entry* e = find(target);
    if (!e) {
        for (Entry& free : m_entries)
            if (!free.target && free.actions.empty()) {
                e = &free;
                break;
            }
        if (!e) {
            m_entries.emplace_back();
            e = &m_entries.back();
        }
        e->target = target;
        target->retain();  // a node runs its actions to the end, even when taken off stage
    }
    action->retain();
    e->actions.push_back(action);
    // Pausing applies to the whole node, so actions already running on it stop advancing too.
    // Passing false does not resume a node that is already paused.
    if (paused && m_scheduler) m_scheduler->pauseTarget(target);
    action->startWithTarget(target);
}

// Empties the slot instead of erasing it, because update may be walking this vector by index.
// Clearing it before stop also tells update that the action is no longer the manager's. The action
// may be freed by the release.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry& e : m_entries) {
        auto it = std::find(e.actions.begin(), e.actions.end(), action);
        if (it == e.actions.end()) continue;
        *it = nullptr;
        m_dirty = true;
        action->stop();
        action->release();
        purge();
        return;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (Action*& a : e->actions) {
        if (!a) continue;
        Action* gone = a;
        a = nullptr;
        gone->stop();
        gone->release();
    }
    m_dirty = true;
    purge();
}

// Removes the first match only. Returning at once matters, because removeAction may erase from the
// vector this loop is reading.
void ActionManager::removeActionByTag(int tag, Node* target) {
    if (const Entry* e = find(target))
        for (Action* a : e->actions)
            if (a && a->getTag() == tag) return removeAction(a);
}

// Ends because each removal empties a slot, even during update. INVALID_TAG finds nothing, so it
// removes nothing.
void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    while (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (Node* t = m_entries[i].target) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    if (const Entry* e = find(target))
        for (Action* a : e->actions)
            if (a && a->getTag() == tag) return a;
    return nullptr;
}

// Counts only filled slots, since emptied ones stay in the vector until purge.
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

// Does the cleanup that removals put off: erases empty slots and lets go of nodes without actions.
// It does nothing while an update is running; the outermost update calls it at the end. The entry
// itself stays in m_entries for addAction to reuse.
void ActionManager::purge() {
    if (m_updating || !m_dirty) return;
    m_dirty = false;
    for (Entry& e : m_entries) {
        e.actions.erase(std::remove(e.actions.begin(), e.actions.end(), nullptr), e.actions.end());
        if (e.target && e.actions.empty()) {
            Node* t = e.target;
            e.target = nullptr;
            t->release();  // may free the node; its entry is already free
        }
    }
}

void ActionManager::update(float dt) {
    // A counter rather than a flag, so a nested update does not allow a purge while the outer loop
    // is still running.
    ++m_updating;
    // By index: actions started from a callback may grow the vectors under the loop; those
    // start stepping on the next frame.
    const size_t entries = m_entries.size();
    for (size_t i = 0; i < entries; ++i) {
        Node* target = m_entries[i].target;
        // Checked once per node, so a pause made by one of its actions takes effect for that node
        // on the next frame.
        if (!target || (m_scheduler && m_scheduler->isTargetPaused(target))) continue;
        const size_t count = m_entries[i].actions.size();
        for (size_t k = 0; k < count; ++k) {
            Action* a = m_entries[i].actions[k];
            if (!a) continue;
            // A callback inside step may remove this action and drop the manager's reference; this
            // extra one keeps the object alive until the loop is finished with it.
            a->retain();
            a->step(dt);
            // Still ours after the step: the step's callbacks may have removed it.
            if (k < m_entries[i].actions.size() && m_entries[i].actions[k] == a && a->isDone()) {
                m_entries[i].actions[k] = nullptr;
                m_dirty = true;
                // A natural end goes through stop as well, which is what lets Blink restore the
                // visibility.
                a->stop();
                a->release();
            }
            a->release();
        }
    }
    --m_updating;
    purge();
}

}  // namespace engine
