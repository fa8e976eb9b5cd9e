/*
 * Lets the player pick an online zone and moves on to the table, to free play or back to the start
 * screen. Touches and confirm keys meet in onBtnEventCallBack(), which calls enterGame() for a
 * zone and leaveFor() for the other exits; m_busy shuts out further presses once a scene change is
 * under way. Server messages arrive through execute(), where login results go to m_login and a new
 * area list redraws the counts. While a dialog is open, receiveKeyCode() hands it the keys before
 * the screen's own focus moves.
 */
#include "lobby/ChooseZoneScene.h"

#include <android/log.h>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/SceneReader.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "frame/DialogNewScene.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "lobby/LobbyRequests.h"
#include "lobby/LobbyScreens.h"
#include "lobby/StartScene.h"
#include "models/AreaInfoModel.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "single/SingleSelectScene.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {
constexpr const char* kLayout = "chess_chooseZoneScene_new/chess_chooseZoneScene_new.ExportJson";
// The zone column by focus position: frame, button, zone, count label.
struct ZoneRow {
    const char* frame;
    const char* button;
    int zone;
};
// The index is the focus position, top to bottom, not the zone number: focus 1 opens zone 3 and
// focus 3 opens zone 1. Row 0 is a filler, because focus counts from 1.
constexpr ZoneRow kRows[5] = {{"", "", 0},
                              {"TestButtonSelect", "qilibtn", 3},
                              {"QuickButtonSelect", "quickbtn", 6},
                              {"Quick10ButtonSelect", "10btn", 1},
                              {"Quick20ButtonSelect", "20btn", 2}};
constexpr int kZoneColumn = 1;
constexpr int kBackColumn = 2;

void showWidget(Widget* w, bool on) {
    if (w) w->setVisible(on);
}
}  // namespace

ChooseZoneScene* ChooseZoneScene::create() {
    return createScene<ChooseZoneScene>();
}

ChooseZoneScene::ChooseZoneScene()
    : m_login(this, LoginStateHandlers::Options{kConnectionTag, false}) {
    // Takes up the request to hide the offline mark and ignores the one to show it.
    m_login.showOffline = [this](bool on) {
        if (!on) showWidget(getNodeByName("offline"), false);
    };
}

ChooseZoneScene::~ChooseZoneScene() {
    // Must happen in the destructor body, while m_login still exists; members are destroyed after
    // it.
    m_login.removeConnectionDialog();
}

void ChooseZoneScene::onEnter() {
    BaseScene::onEnter();
}

bool ChooseZoneScene::init() {
    // The old reader and unused textures go before the new layout loads, so that both sets of
    // images need not be in memory together.
    engine::SceneReader::destroyInstance();
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    if (!BaseScene::init(kLayout)) return false;
    // The answer comes later as MSG_AREA_LIST; until then the counts are drawn from whatever
    // AreaInfoModel holds.
    LobbyRequests::requestAreaList();
    addFullScreenBackground("common_bg_new2.jpg");
    // Buttons share their index with kRows, which lets the focus position select either; slot 0
    // stays null.
    for (int f = 1; f <= 4; ++f) {
        m_zoneButtons[f] = getNodeByName(kRows[f].button);
        addBtnEventListener(m_zoneButtons[f]);
        showWidget(getNodeByName(kRows[f].frame), false);
    }
    m_single = getNodeByName("singlebtn");
    m_back = getNodeByName("backbtn");
    addBtnEventListener(m_single);
    addBtnEventListener(m_back);
    showWidget(getNodeByName("BackButtonSelect"), false);
    scaleToFitScene(true);
    // Both must be set before showFrame(), which reads them to find the frame to light.
    m_focus = 1;
    m_column = kZoneColumn;
    showFrame(true);
    return true;
}

void ChooseZoneScene::relayoutControls() {
    if (Utils::isiPadAdaptation() && m_rootWidget) m_rootWidget->setPosition(engine::Vec2(0, 0));
}

void ChooseZoneScene::layoutAfterVisit(engine::EventCustom*) {
    __android_log_print(ANDROID_LOG_INFO, "ChooseZoneScene", "zone list drawn");
    updatePlayerCounts();
}

// Adds up the players of the areas that belong to one zone: two areas of zone 1 with 120 and 30
// players show as "150人". A list with a non-zero result leaves the labels as they were.
void ChooseZoneScene::updatePlayerCounts() {
    const ZorOdariZoneProto::TResponseAreaList* areas = AreaInfoModel::Get()->getAreaInfoData();
    if (areas->iResult != 0) return;
    int counts[8] = {};
    // The range check keeps a zone number from the server inside counts[8]. Zones without a label
    // are summed too but not shown.
    for (const auto& a : areas->vecAreaInfo)
        if (a.iZoneID >= 1 && a.iZoneID <= 7) counts[a.iZoneID] += a.iPlayerNum;
    const std::pair<const char*, int> labels[] = {
        {"10Text", 1}, {"20Text", 2}, {"qiliText", 3}, {"quickText", 6}};
    for (const auto& [name, zone] : labels)
        if (auto* t = dynamic_cast<engine::ui::Text*>(getNodeByName(name)))
            t->setString(std::to_string(counts[zone]) + "人");
}

// Acts on the current m_column and m_focus, so a move takes three steps: hide with the old values,
// change them, show with the new ones. Changing them first would leave the old frame lit.
void ChooseZoneScene::showFrame(bool on) {
    if (m_column == kBackColumn)
        showWidget(getNodeByName("BackButtonSelect"), on);
    else
        showWidget(getNodeByName(kRows[m_focus].frame), on);
}

// Passes a row of gates before it asks for anything: the login, an earlier entry, and a table
// screen to open. A player who is not logged in gets the network check instead.
int ChooseZoneScene::enterGame(int zone) {
    if (!LoginModel::Get()->isLogined()) {
        m_login.checkNetworkError();
        return 0;
    }
    if (m_entered) return 0;
    LobbyScreens& screens = LobbyScreens::get();
    if (!screens.onlineTable) {
        // No seat is asked for a table this build cannot show.
        showComingSoon(this);
        return 0;
    }
    setTableZone(zone);
    // Zones 4 and 5 create a table with the invite password, zones 1, 2 and 6 ask for a seat. Zone
    // 3 sends neither request here and goes straight on to the table screen.
    if (zone == 4 || zone == 5)
        LobbyRequests::requestCreateTable(static_cast<short>(zone),
                                          GameInfoModel::INVITE_PASSWORD.c_str());
    else if (zone == 1 || zone == 2 || zone == 6)
        LobbyRequests::requestSitTable(static_cast<short>(zone));
    BaseScene* table = screens.onlineTable();
    if (!table) return 0;
    engine::Director::getInstance()->replaceScene(table);
    m_entered = true;
    return 1;
}

// m_busy goes up before the scene is replaced, so a second press during the change is ignored.
// When the next scene could not be created it comes down again and the buttons keep working.
void ChooseZoneScene::leaveFor(BaseScene* next) {
    m_busy = true;
    if (next)
        engine::Director::getInstance()->replaceScene(next);
    else
        m_busy = false;
}

void ChooseZoneScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !sender || m_busy) return;
    for (int f = 1; f <= 4; ++f) {
        if (sender == m_zoneButtons[f]) {
            // Stays busy on success alone; after a refused entry the player can press again.
            m_busy = enterGame(kRows[f].zone) != 0;
            return;
        }
    }
    if (sender == m_single) {
        leaveFor(SingleSelectScene::create());
    } else if (sender == m_back) {
        leaveFor(StartScene::create());
    }
}

int ChooseZoneScene::execute(Msg* msg) {
    if (!msg) return 0;
    switch (msg->id) {
        case MSG_PLATFORM_LOGIN_RESULT:
            m_login.checkTovikAuth(msg->param);
            return 1;
        case MSG_LOGIN_RESULT:
            m_login.checkLogined(msg->param);
            return 1;
        case MSG_LOGGING_IN:
            m_login.checkLogining();
            return 1;
        // Reported as handled although nothing is done, so the caller sees 1 rather than the 0 of
        // an unknown message.
        case MSG_NETWORK_LOST:
            return 1;
        case MSG_AREA_LIST:
            updatePlayerCounts();
            return 1;
        default:
            return 0;
    }
}

void ChooseZoneScene::notifyEvent(BaseScene* sender, int eventId, int result) {
    BaseScene::notifyEvent(sender, eventId, result);
    if (result == DIALOG_CLOSED && sender && sender == m_login.connectionDialog()) {
        // The back key reached the dialog first (the engine's key event): it closes.
        m_login.removeConnectionDialog();
        // Without this return the closing would also reach onDialogEvent() as if it were an
        // answer.
        return;
    }
    m_login.onDialogEvent(eventId, result);
}

void ChooseZoneScene::receiveKeyCode(int key) {
    if (DialogNewScene* dialog = m_login.connectionDialog()) {
        // The back key still removes the connection dialog, whichever it is.
        if (key == RemoteKey::Back) {
            onKeyBackReleased();
            return;
        }
        dialog->receiveKeyCode(key);
        return;
    }
    // The connection dialog was asked first; another dialog under kDialogTag now takes the key,
    // and the screen's own focus stays where it is.
    if (auto* other = dynamic_cast<BaseScene*>(getChildByTag(kDialogTag))) {
        other->receiveKeyCode(key);
        return;
    }
    switch (key) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Up:
        case RemoteKey::Down: {
            if (m_column != kZoneColumn) break;
            int next = key == RemoteKey::Up ? m_focus - 1 : m_focus + 1;
            // The column does not wrap: Down on focus 4 would give 5 and is dropped with the frame
            // untouched.
            if (next < 1 || next > 4) break;
            showFrame(false);
            m_focus = next;
            showFrame(true);
            break;
        }
        // m_focus is kept while the back button has the focus, so Left from row 3 and then Right
        // returns to row 3.
        case RemoteKey::Left:
            if (m_column != kZoneColumn) break;
            showFrame(false);
            m_column = kBackColumn;
            showFrame(true);
            break;
        case RemoteKey::Right:
            if (m_column != kBackColumn) break;
            showFrame(false);
            m_column = kZoneColumn;
            showFrame(true);
            break;
        default:
            // Goes through the touch handler, so a confirm key obeys m_busy just as a tap does.
            if (RemoteKey::isConfirm(key))
                onBtnEventCallBack(m_column == kBackColumn ? m_back : m_zoneButtons[m_focus],
                                   Widget::TouchEventType::ENDED);
            break;
    }
}

void ChooseZoneScene::closeFriendPanel() {
    if (!m_friendPanel) return;
    m_friendPanel->removeFromParent();
    m_friendPanel = nullptr;
    if (m_back) m_back->setTouchEnabled(true);
    if (m_single) m_single->setTouchEnabled(true);
}

// One press undoes one layer: an open panel or connection dialog takes it, and the screen is left
// for StartScene when neither is there and no scene change is running. The key counts as handled
// in each case.
int ChooseZoneScene::onKeyBackReleased() {
    if (m_friendPanel) {
        closeFriendPanel();
    } else if (m_login.connectionDialog()) {
        m_login.removeConnectionDialog();
    } else if (!m_busy) {
        leaveFor(StartScene::create());
    }
    return 1;
}
