/*
 * Adds an energy point whenever a countdown of one-second ticks runs out, then calls the
 * registered requester. Starting takes the remaining seconds from PVEInfoModel, and each later
 * round takes its full interval. The timer stops itself once energy is full.
 */
#include "models/PveInfoManager.h"

#include <utility>

#include "engine/Director.h"
#include "models/PVEInfoModel.h"

namespace {

const char* const kTimerKey = "PveInfoManager::updateEnergyTime";

std::function<void()>& requester() {
    static std::function<void()> fn;
    return fn;
}

}  // namespace

PveInfoManager* PveInfoManager::getInstance() {
    static PveInfoManager* instance = [] {
        auto* m = new PveInfoManager();
        m->retain();
        return m;
    }();
    return instance;
}

PveInfoManager::~PveInfoManager() {
    stopEnergyTimer();
}

void PveInfoManager::setEnergyRequester(std::function<void()> fn) {
    requester() = std::move(fn);
}

void PveInfoManager::startEnergyTimer() {
    // Stopping first prevents a second schedule; it also overwrites m_countdown, so the remaining
    // seconds must be set afterwards.
    stopEnergyTimer();
    m_running = true;
    m_countdown = PVEInfoModel::Get()->getEnergyPassTimeSec();
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { updateEnergyTime(dt); }, this, 1.0f, false, kTimerKey);
}

void PveInfoManager::stopEnergyTimer() {
    m_running = false;
    m_countdown = PVEInfoModel::Get()->getIntervalEnergyValue();
    engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
}

void PveInfoManager::updateEnergyTime(float) {
    PVEInfoModel* model = PVEInfoModel::Get();
    if (model->getCurEnergyValue() < model->getMaxEnergyValue()) {
        // From 3, the third tick earns the point; from 0, the first does.
        --m_countdown;
        if (m_countdown > 0) return;
        m_countdown = model->getIntervalEnergyValue();
        model->addCurEnergyValue();
        // An empty function would throw when called, hence the test.
        if (requester()) requester()();
        return;
    }
    m_countdown = model->getIntervalEnergyValue();
    stopEnergyTimer();
}
