/*
 * Binds a settings dialog to static values that outlive it and are kept in UserDefault. Touch and
 * remote-key input both end in checkedEvent(), which changes a flag, adjusts the volume and saves.
 * Loading and saving also apply the volumes, so stored values and audible sound stay in step, and
 * loading works before a dialog exists. The account button's state is set by refreshUI() and read
 * again by the key handling to decide how far the focus may move.
 */
#include "lobby/SettingScene.h"

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"
#include "models/GameInfoModel.h"
#include "models/InviteModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "util/SoundManager.h"
#include "util/StringHelper.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {
constexpr const char* kLayout = "chess_settingSceneUI_new/setting_android_new.ExportJson";
// Slot 0 is a filler so that boxes are numbered 1 to 4 as in flagOf(); box n sits at focus
// position n + 1.
constexpr const char* kBoxNames[5] = {"", "gouxuan1", "gouxuan2", "gouxuan3", "gouxuan4"};
// Frames by focus position (1 close .. 6 switch account).
constexpr const char* kFrames[7] = {"",
                                    "comm_return_select",
                                    "gouxuan1_select_bg",
                                    "gouxuan2_select_bg",
                                    "gouxuan3_select_bg",
                                    "gouxuan4_select_bg",
                                    "zhuxiao_select_bg"};

void showWidget(Widget* w, bool on) {
    if (w) w->setVisible(on);
}

// Returns a reference, so callers can assign the setting through it. Any number other than 1 to 3
// selects vibrate, so callers must pass only 1 to 4.
bool& flagOf(int box) {
    switch (box) {
        case 1:
            return SettingValues::bgSound;
        case 2:
            return SettingValues::effectSound;
        case 3:
            return SettingValues::goTips;
        default:
            return SettingValues::vibrate;
    }
}
}  // namespace

bool SettingScene::isCanchangePim = false;

// The flag is static, so the latest create() decides it for every instance; refreshUI() reads it
// later.
SettingScene* SettingScene::create(bool canChangeAccount) {
    isCanchangePim = canChangeAccount;
    return createScene<SettingScene>();
}

// Saves once more on destruction, whichever way the dialog was closed.
SettingScene::~SettingScene() {
    saveSettingData();
}

bool SettingScene::init() {
    if (!BaseScene::init(kLayout)) return false;
    // The static values are reloaded before the widgets are bound, so refreshUI() shows what is
    // stored.
    loadSettingData();
    m_focus = FOCUS_CLOSE;
    for (int f = 1; f <= 6; ++f) showWidget(getNodeByName(kFrames[f]), f == FOCUS_CLOSE);
    showWidget(getNodeByName("popdialog_bg"), true);
    m_imageBg = getNodeByName("image_bg");
    if (m_imageBg) {
        m_imageBg->setVisible(true);
        m_imageBg->setTouchEnabled(true);
        addBtnEventListener(m_imageBg);
    }
    m_close = getNodeByName("common_close");
    if (m_close) {
        m_close->setVisible(true);
        m_close->setTouchEnabled(true);
        addBtnEventListener(m_close);
    }
    m_version = getNodeByName("jiancha_bg");
    if (m_version) {
        m_version->setTouchEnabled(true);
        addBtnEventListener(m_version);
    }
    m_account = getNodeByName("qiehuanzhanghao");
    addBtnEventListener(m_account);
    m_nick = dynamic_cast<engine::ui::Text*>(getNodeByName("nick_text"));
    for (int b = 1; b <= 4; ++b) {
        m_boxes[b] = dynamic_cast<engine::ui::CheckBox*>(getNodeByName(kBoxNames[b]));
        // A box missing from the layout stays null, and the later loops skip it.
        if (!m_boxes[b]) continue;
        m_boxes[b]->addEventListener([this, b](engine::Ref*, engine::ui::CheckBox::EventType type) {
            // Translates to the convention of checkedEvent(): 0 means switched on, 1 switched off.
            checkedEvent(m_boxes[b], type == engine::ui::CheckBox::EventType::SELECTED ? 0 : 1);
        });
    }
    // The panel is centred within the visible area here only when the iPad adaptation is off. The
    // anchor is moved to the middle first so that the position refers to the panel's centre.
    if (Widget* panel = getNodeByName("panel"); panel && !Utils::isiPadAdaptation()) {
        engine::Director* director = engine::Director::getInstance();
        engine::Size visible = director->getVisibleSize();
        engine::Vec2 origin = director->getVisibleOrigin();
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        panel->setPosition(
            engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    }
    scaleToFitScene(true);
    return true;
}

void SettingScene::layoutAfterVisit(engine::EventCustom*) {
    refreshUI();
}

void SettingScene::refreshUI() {
    for (int b = 1; b <= 4; ++b)
        if (m_boxes[b]) m_boxes[b]->setSelected(flagOf(b));
    if (m_nick) m_nick->setString("");
    // A starting state for the account button; the status cases below then override it.
    if (m_account) {
        m_account->setTouchEnabled(isCanchangePim);
        m_account->setBright(isCanchangePim);
    }
    auto accountUsable = [this](bool on) {
        if (!m_account) return;
        m_account->setTouchEnabled(on);
        m_account->setBright(on);
    };
    const std::string& nick = PlayerInfoModel::Get()->getMyInfo()->sName;
    // Only a full login obeys isCanchangePim; logged out, connecting and guest users can always
    // use the account button. For example, with the flag false a logged-in user finds it disabled
    // while a guest can press it.
    switch (LoginModel::Get()->getLoginStatus()) {
        case LOGIN_STATUS_LOGOUT:
            if (m_nick) m_nick->setString("未登录");
            accountUsable(true);
            break;
        case LOGIN_STATUS_CONNECTING:
            if (m_nick) m_nick->setString("正在登录");
            accountUsable(true);
            break;
        case LOGIN_STATUS_LOGINED:
            if (m_nick) m_nick->setString(StringHelper::clipStringByHanziNumber(nick, m_nick, 5));
            accountUsable(isCanchangePim);
            break;
        case LOGIN_STATUS_GUEST:
            if (m_nick) m_nick->setString(StringHelper::clipStringByHanziNumber(nick, m_nick, 5));
            accountUsable(true);
            break;
    }
    if (auto* version = dynamic_cast<engine::ui::Text*>(getNodeByName("jiancha_text")))
        version->setString("版本" + Utils::getVersionName());
}

// Finds the box number by pointer; the null test keeps a null box from matching an absent slot.
// The flag is written first because the volume and notification steps below read it.
void SettingScene::checkedEvent(engine::ui::CheckBox* box, int event) {
    int which = 0;
    for (int b = 1; b <= 4; ++b)
        if (box && box == m_boxes[b]) which = b;
    if (which == 0) return;
    flagOf(which) = event == 0;
    if (which == 1) SetBackgoundMusicVolume(bgSound ? sound : 0);
    if (which == 2) SetSoundEffectVolume(effectSound ? effect : 0);
    // Listeners hear only of a state where both sounds agree. From both on, unticking music leaves
    // the combined flag as it was and sends nothing; unticking effects as well then clears it and
    // sends kBothOff. Boxes 3 and 4 also pass through here, so they can repeat the last
    // notification.
    if (bgSound && effectSound) {
        bgSoundAndEffect = true;
        BaseScene::notifyEvent(this, kBothOn, -1);
    } else if (!bgSound && !effectSound) {
        bgSoundAndEffect = false;
        BaseScene::notifyEvent(this, kBothOff, -1);
    }
    saveSettingData();
}

void SettingScene::close() {
    // Removal may drop the last outside reference while this method is running, so the dialog
    // holds itself and lets the autorelease pool release it later.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}

// The wake-up invitation and the player list belong to the old account, so they are cleared before
// the listener is told and can begin the change.
void SettingScene::switchAccount() {
    InviteModel::Get()->clearWakeupInviteInfo();
    InviteModel::Get()->setWakeupOpenId("");
    GameInfoModel::Get()->getPlayerInfos()->clear();
    retain();
    BaseScene::notifyEvent(this, 0, kChangeAccount);
    // The listener may already have removed the dialog during the notification, hence the parent
    // test.
    if (getParent()) removeFromParentAndCleanup(true);
    autorelease();
}

void SettingScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !sender) return;
    if (sender == m_close) {
        close();
    } else if (sender == m_account) {
        switchAccount();
    } else if (sender == m_version) {
        BaseScene::notifyEvent(this, kVersionTouched, -1);
    }
}

// A position outside 1 to 6 is ignored, which also keeps the filler at index 0 from being looked
// up.
void SettingScene::setFocusFrame(int focus, bool on) {
    if (focus >= 1 && focus <= 6) showWidget(getNodeByName(kFrames[focus]), on);
}

bool SettingScene::accountReachable() const {
    return m_account && m_account->isBright() && m_account->isTouchEnabled();
}

// Focus moves one step at a time and does not wrap: Up on 1 gives 0 and is refused. Down from 5
// reaches 6 only while the account button is usable. The old frame is hidden before m_focus
// changes, since the frame is found by position.
void SettingScene::receiveKeyCode(int key) {
    if (key == RemoteKey::Back) {
        onKeyBackReleased();
        return;
    }
    int last = accountReachable() ? FOCUS_ACCOUNT : FOCUS_VIBRATE;
    if (key == RemoteKey::Up || key == RemoteKey::Down) {
        int next = m_focus + (key == RemoteKey::Up ? -1 : 1);
        if (next < FOCUS_CLOSE || next > last) return;
        setFocusFrame(m_focus, false);
        m_focus = next;
        setFocusFrame(m_focus, true);
        return;
    }
    if (!RemoteKey::isConfirm(key)) return;
    if (m_focus == FOCUS_CLOSE) {
        close();
    } else if (m_focus >= FOCUS_MUSIC && m_focus <= FOCUS_VIBRATE) {
        // Focus 2 to 5 maps to box 1 to 4, so focus 3 toggles box 2, the sound effects.
        engine::ui::CheckBox* box = m_boxes[m_focus - 1];
        if (!box) return;
        bool wasChecked = box->isSelected();
        box->setSelected(!wasChecked);
        // The handler is called directly with the new state: a box that was ticked passes 1 and
        // ends switched off.
        checkedEvent(box, wasChecked ? 1 : 0);
    } else if (m_focus == FOCUS_ACCOUNT && accountReachable()) {
        switchAccount();
    }
}

int SettingScene::onKeyBackReleased() {
    close();
    return 1;
}

// Muting sends 0 but leaves sound and effect untouched, so switching back on restores the earlier
// level.
void SettingScene::applyVolumes() {
    SetBackgoundMusicVolume(bgSound ? sound : 0);
    SetSoundEffectVolume(effectSound ? effect : 0);
}

// A key not yet stored takes its default: every switch on and both levels at 50. The volumes are
// applied at once, so this must run before the first music is to play at the user's level.
void SettingScene::loadSettingData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    bgSound = store->getBoolForKey("bgSound", true);
    effectSound = store->getBoolForKey("effectSound", true);
    sound = store->getFloatForKey("sound", 50);
    effect = store->getFloatForKey("cs_effect", 50);
    goTips = store->getBoolForKey("cs_goTips", true);
    showLine = store->getBoolForKey("cs_showLine", true);
    saveData = store->getBoolForKey("cs_saveData", true);
    consultTime = store->getBoolForKey("cs_consultTime", true);
    vibrate = store->getBoolForKey("cs_vibrate", true);
    bgSoundAndEffect = store->getBoolForKey("cs_bgSoundAndEffect", true);
    applyVolumes();
}

// The keys must match those in loadSettingData() exactly, or a value would return to its default
// at the next load. The flush comes last so that it covers all the values written above.
void SettingScene::saveSettingData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey("bgSound", bgSound);
    store->setBoolForKey("effectSound", effectSound);
    store->setFloatForKey("sound", sound);
    store->setFloatForKey("cs_effect", effect);
    store->setBoolForKey("cs_goTips", goTips);
    store->setBoolForKey("cs_showLine", showLine);
    store->setBoolForKey("cs_saveData", saveData);
    store->setBoolForKey("cs_consultTime", consultTime);
    store->setBoolForKey("cs_vibrate", vibrate);
    store->setBoolForKey("cs_bgSoundAndEffect", bgSoundAndEffect);
    applyVolumes();
    store->flush();
}

// Sets both switches together with the combined flag, so the three cannot disagree after this
// call.
void SettingScene::setBgSoundAndEffect(bool on) {
    bgSound = on;
    effectSound = on;
    bgSoundAndEffect = on;
    applyVolumes();
    saveSettingData();
}

// Shows one of the two buttons from the arguments: bg true with effects false gives false, so off
// is shown. Only the combined flag changes; bgSound and effectSound keep their values. Either
// button may be null.
void SettingScene::updateSoundSet(engine::ui::Button* on, engine::ui::Button* off, bool bg,
                                  bool effects) {
    bgSoundAndEffect = bg && effects;
    if (on) on->setVisible(bgSoundAndEffect);
    if (off) off->setVisible(!bgSoundAndEffect);
    saveSettingData();
}
