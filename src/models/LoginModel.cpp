/*
 * Keeps the login state in memory and mirrors two values, the login count and the ad-button flag,
 * in the engine's stored settings. The constructor loads both, so the settings must be usable
 * before the first Get().
 */
#include "models/LoginModel.h"

#include "engine/UserDefault.h"

namespace {
const char* const kLoginCountKey = "logincount";
const char* const kAdBtnClickedKey = "ad_btn_clicked";
}  // namespace

LoginModel* LoginModel::Get() {
    static LoginModel instance;
    return &instance;
}

LoginModel::LoginModel() {
    (void)m_spare;
    getLoginCount();
    m_adBtnClicked = engine::UserDefault::getInstance()->getBoolForKey(kAdBtnClickedKey, false);
}

LoginModel::~LoginModel() = default;

void LoginModel::setGameReplay(const ZorOdariZoneProto::TNotifyGameReplay& notice, int state) {
    m_gameReplay = notice;
    m_gameReplayState = state;
}

// State 0 is what hasGameReplay() tests, so the notice and the state are reset together.
void LoginModel::clearGameReplay() {
    m_gameReplay = ZorOdariZoneProto::TNotifyGameReplay();
    m_gameReplayState = 0;
}

// Reads the store again on each call and refreshes the cached count; 0 when nothing was stored.
int LoginModel::getLoginCount() {
    m_loginCount = engine::UserDefault::getInstance()->getIntegerForKey(kLoginCountKey, 0);
    return m_loginCount;
}

void LoginModel::setLoginCount() {
    // One more than the stored count: a reset since the last read is not undone.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    m_loginCount = store->getIntegerForKey(kLoginCountKey, 0) + 1;
    store->setIntegerForKey(kLoginCountKey, m_loginCount);
    // Written out at once, so the new count does not depend on a later flush.
    store->flush();
}

void LoginModel::reSetLoginCount() {
    // The cached count stays until the next getLoginCount().
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(kLoginCountKey, 0);
    store->flush();
}

void LoginModel::setClickedADBtn(bool clicked) {
    m_adBtnClicked = clicked;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(kAdBtnClickedKey, true);
    store->flush();
}
