/*
 * Runs a chain of radial timers, one for each stage. setData fills m_stages and m_timers in step,
 * and start begins at index 0 through initData. Each sweep ends by calling progressStep, which
 * starts the next stage or hides the ring after the last. The stages are kept, so start can run
 * the same chain again.
 */
#include "frame/RadialProgress.h"

#include "engine/Action.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

using engine::ProgressTimer;

RadialProgress* RadialProgress::create() {
    auto* ring = new RadialProgress();
    if (!ring->init()) {
        delete ring;
        return nullptr;
    }
    ring->autorelease();
    return ring;
}

bool RadialProgress::init() {
    if (!engine::Node::init()) return false;
    setVisible(false);
    return true;
}

RadialProgress::~RadialProgress() {
    // The timers are children of this node; the list holds plain pointers and frees nothing.
    m_timers.clear();
    if (m_current) m_current->removeFromParent();
    m_current = nullptr;
}

void RadialProgress::setData(const TProgressInfo& info) {
    m_stages.push_back(info);
    // A missing picture still takes its stage (shown empty), so stages and pictures stay paired.
    engine::Sprite* picture = engine::Sprite::create(info.imageFile);
    ProgressTimer* timer = ProgressTimer::create(picture ? picture : engine::Sprite::create());
    timer->setPosition(0, 0);
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setPercentage(100);
    timer->setReverseDirection(true);
    timer->setVisible(false);
    addChild(timer);
    m_timers.push_back(timer);
}

void RadialProgress::start() {
    m_stageIndex = 0;
    if (!m_stages.empty()) {
        const TProgressInfo& s = m_stages[0];
        initData(s.fromPercent, s.toPercent, static_cast<float>(s.seconds), s.blink);
    }
    setVisible(true);
}

void RadialProgress::initData(int fromPercent, int toPercent, float seconds, bool blink) {
    if (m_current) {
        // Also drops the callback queued behind the old sweep; left running, it would advance the
        // stage index a second time.
        m_current->stopAllActions();
        m_current->setVisible(false);
    }
    if (m_stageIndex < 0 || static_cast<size_t>(m_stageIndex) >= m_timers.size()) return;
    m_current = m_timers[static_cast<size_t>(m_stageIndex)];
    m_current->setVisible(true);
    engine::FiniteTimeAction* sweep = engine::ProgressFromTo::create(
        seconds, static_cast<float>(fromPercent), static_cast<float>(toPercent));
    // A Spawn lasts as long as its longer part, so a blinking stage of 1 second passes on only
    // after 1.5.
    if (blink) sweep = engine::Spawn::create(sweep, engine::Blink::create(1.5f, 3));
    m_current->runAction(
        engine::Sequence::create(sweep, engine::CallFunc::create([this] { progressStep(); })));
}

void RadialProgress::progressStep() {
    ++m_stageIndex;
    if (static_cast<size_t>(m_stageIndex) < m_stages.size()) {
        const TProgressInfo& s = m_stages[static_cast<size_t>(m_stageIndex)];
        initData(s.fromPercent, s.toPercent, static_cast<float>(s.seconds), s.blink);
    } else {
        // With three stages the index runs 0, 1, 2 and returns to 0 here, while m_current stays on
        // the last timer.
        m_stageIndex = 0;
        setVisible(false);
    }
}

void RadialProgress::stop() {
    if (m_current) m_current->stopAllActions();
    m_stageIndex = 0;
    setVisible(false);
}
