/*
 * Builds the lobby from its layout and runs it: friend and ranking lists, panels opened over it,
 * and the ways out to other screens. Once the layout is up, layoutAfterVisit shows what the models
 * hold and schedules the requests; the answers come back as messages to execute, which refreshes
 * the affected part. Touches arrive in onBtnEventCallBack, dialog and panel answers in
 * notifyEvent, and remote keys in receiveKeyCode, which passes them to an open panel before moving
 * the lobby's own focus. That focus is held in m_area, m_index, m_tab and the per-tab m_listRow,
 * so the lit frame has to be cleared before these change and lit again afterwards.
 */
#include "lobby/StartScene.h"

#include <android/JniHelper.h>
#include <android/log.h>

#include "board/RemoteKey.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SceneReader.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/ui/ScrollView.h"
#include "frame/DialogNewScene.h"
#include "frame/Loading.h"
#include "frame/ManageMsg.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "frame/UpdateScene.h"
#include "lobby/ChooseZoneScene.h"
#include "lobby/LobbyRequests.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LoginScene.h"
#include "lobby/SettingScene.h"
#include "models/AreaInfoModel.h"
#include "models/FriendsInfoModel.h"
#include "models/GameInfoModel.h"
#include "models/InviteModel.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "models/RankInfoModel.h"
#include "sdkbridge/XoPlatform.h"
#include "util/CUpdateGameHelper.h"
#include "util/NetDataLoader.h"
#include "util/StringHelper.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {
// JNI class path, written with slashes instead of dots; onKeyBackReleased calls the static
// showExitDialog of this class through it.
constexpr const char* kActivity = "com/corvane/zidovaz/xq/tv/ActivityMain";
constexpr const char* kLayout = "chess_selectscene_new/chess_selectscene_new.ExportJson";
constexpr const char* kDefaultHead = "defaultHead.png";
// One key for both schedule and unschedule, so that the timer can be stopped from its own callback
// and from the destructor.
constexpr const char* kRankKey = "StartScene::delayRequestListRank";
// With these two login types the head picture is downloaded from the player's URL; setUserUserInfo
// gives other types the default picture.
constexpr int kLoginTypePim = 100;
constexpr int kLoginTypeSv = 101;
// Same value as SettingScene::kChangeAccount. notifyEvent compares it with the result argument,
// not with the event id.
constexpr int kSettingsChangeAccount = 307;

// Mode column: 1 network, 2 campaign, 3 ladder, 4 settings, 5 help.
constexpr const char* kModeNames[6] = {"",           "btn_network", "btn_single",
                                       "btn_replay", "btn_setting", "btn_about"};
// Runs parallel to kModeNames. Slot 0 is empty so that m_index, which counts from 1, can be used
// directly as the subscript; the tab arrays below follow the same scheme.
constexpr const char* kModeFrames[6] = {"",
                                        "btn_network_edge",
                                        "btn_single_edge",
                                        "btn_replay_edge",
                                        "btn_setting_edge",
                                        "btn_about_edge"};
constexpr const char* kTabNames[4] = {"", "btn_tab1", "btn_tab2", "btn_tab3"};
constexpr const char* kTabFrames[4] = {"", "btn_tab1_edge", "btn_tab2_edge", "btn_tab3_edge"};
constexpr const char* kTabPanels[4] = {"", "tab1_panel", "tab2_panel", "tab3_panel"};
constexpr const char* kListNames[4] = {"", "lv_tab1", "lv_tab2", "lv_tab3"};

// Removes a node that may still be running the callback that led here. The extra reference goes to
// the autorelease pool, so removeFromParent cannot destroy the node while its own method is on the
// call stack.
void drop(engine::Node* node) {
    if (!node) return;
    node->retain();
    node->autorelease();
    node->removeFromParent();
}

void showWidget(Widget* w, bool on) {
    if (w) w->setVisible(on);
}

// Accepts a null parent: dynamic_cast of null gives null, and the result is then null as well.
// Callers can therefore chain lookups without testing each step.
Widget* childWidget(engine::Node* parent, const char* name) {
    auto* w = dynamic_cast<Widget*>(parent);
    return w ? engine::ui::seekWidgetByName(w, name) : nullptr;
}

// An empty nick falls back to the number as decimal text, so that a name line or a question is not
// left blank. Other nicks are cut with a limit of 5.
std::string clipped(const std::string& nick, unsigned int uin, engine::ui::Text* font) {
    if (nick.empty()) return std::to_string(uin);
    return StringHelper::clipStringByHanziNumber(nick, font, 5);
}
}  // namespace

StartScene* StartScene::create() {
    return createScene<StartScene>();
}

// The two hooks capture this, which holds because they are stored in m_login, a member of the
// scene. m_offline is read when the hook runs, not here, so it may be set later by createUI;
// showWidget ignores it until then.
StartScene::StartScene() : m_login(this, LoginStateHandlers::Options{kDialogTag, true}) {
    PVEInfoModel::Get()->setLastChooseLevel(-1);
    m_login.showOffline = [this](bool on) { showWidget(m_offline, on); };
    m_login.reconnectedWithoutGame = [this] { requestRanksInfo(false); };
}

// Undoes whatever could still call back into the scene: the timer, the empty checks, the downloads
// and the panels' notify targets. The cast to DownloadRespHandler passes the address of that base,
// which can differ from the address of the scene itself.
StartScene::~StartScene() {
    unschedule(kRankKey);
    for (int t = 1; t <= 3; ++t) {
        cancelEmptyCheck(t);
        releaseHeads(m_heads[t]);
    }
    // Only the lobby's own downloads end: the screen that follows may have started its own.
    if (DownloadManger* downloads = DownloadManger::peekDownloadManger())
        downloads->cancelTask(static_cast<DownloadRespHandler*>(this));
    m_login.removeConnectionDialog();
    // Goes through the addresses of the members, because removePanel sets the member itself to
    // null after giving back the reference that addPanel took.
    for (BaseScene** panel : {&m_friendPanel, &m_myProfile, &m_otherProfile, &m_adPanel})
        removePanel(*panel);
    // Balances the retain made in setUserUserInfo when the loader was first created.
    if (m_headLoader) m_headLoader->release();
    for (Loading*& loading : m_loading) Loading::delLoading(loading);
}

// Frees textures nobody uses any more before the new layout brings in its own, which keeps the
// memory peak down. createUI has to come after BaseScene::init, since it looks up its widgets by
// name in the tree loaded there.
bool StartScene::init() {
    engine::SceneReader::destroyInstance();
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    if (!BaseScene::init(kLayout)) return false;
    createUI();
    return true;
}

// Caches the widgets used later and puts tabs, mode buttons and focus into one agreed starting
// state. Most lookups are tested for null, so a layout lacking an optional widget still opens.
void StartScene::createUI() {
    addFullScreenBackground("chess_selectscene_new/cuanchangbg.png");
    for (int t = 1; t <= 3; ++t) {
        m_tabButtons[t] = getNodeByName(kTabNames[t]);
        m_tabPanels[t] = getNodeByName(kTabPanels[t]);
        addBtnEventListener(m_tabButtons[t]);
        showWidget(getNodeByName(kTabFrames[t]), false);
        if (m_tabPanels[t]) {
            // The panel of tab 1 starts visible and in front, the other two hidden behind it;
            // selectTab later swaps visibility and order in the same way.
            m_tabPanels[t]->setLocalZOrder(t == 1 ? 1 : 0);
            m_tabPanels[t]->setVisible(t == 1);
        }
    }
    if (auto* bk = dynamic_cast<engine::ui::ImageView*>(getNodeByName("tab_bk")))
        bk->loadTexture("chess_selectscene_new/tab_bk_new.png");
    selectTab(1);
    for (int i = 1; i <= 5; ++i) {
        m_modeButtons[i] = getNodeByName(kModeNames[i]);
        if (m_modeButtons[i]) {
            // pressFocusedButton tests isFocused before it presses, so without this the confirm
            // key would do nothing on the mode buttons. The visible selection is the separate edge
            // frame, lit below for button 1.
            m_modeButtons[i]->setFocused(true);
            addBtnEventListener(m_modeButtons[i]);
        }
        showWidget(getNodeByName(kModeFrames[i]), i == 1);
    }
    m_head = getNodeByName("image_head");
    if (m_head) {
        m_head->setTouchEnabled(true);
        addBtnEventListener(m_head);
    }
    showWidget(getNodeByName("imagehead_select"), false);
    m_adButton = getNodeByName("btn_ad");
    if (m_adButton) {
        bool show = LoginModel::Get()->getShowADBtn();
        m_adButton->setVisible(show);
        m_adButton->setEnabled(show);
        m_adButton->setTouchEnabled(show);
        // The listener is attached just when the button is shown; event 311 in notifyEvent takes
        // it off again together with the button.
        if (show) addBtnEventListener(m_adButton);
    }
    showWidget(getNodeByName("btn_feedback"), false);
    m_name = dynamic_cast<engine::ui::Text*>(getNodeByName("label_name"));
    m_level = dynamic_cast<engine::ui::Text*>(getNodeByName("label_level"));
    if (m_name) m_name->setPositionY(m_name->getPositionY() + 2);
    m_offline = getNodeByName("offline");
    showWidget(m_offline, false);
    // The guest parts of the friends tab belong to a login kind no login sets.
    for (const char* name : {"empty_Image1", "changeLabel", "getMore", "getMoreBtn"}) {
        if (Widget* w = getNodeByName(name)) {
            w->setVisible(false);
            w->setTouchEnabled(false);
        }
    }
    prepareLists();
    // Fills in the player counts from an area list that may already be held, ahead of the fresh
    // answer that MSG_AREA_LIST announces.
    updateZonePlayerNum();
    scaleToFitScene(true);
    // Has to match the edge frame lit in the loop above: mode button 1. Otherwise the first arrow
    // key would clear a different frame and leave two lit.
    m_area = AREA_MODES;
    m_index = 1;
}

// Places the title, the tab top and the three lists for the shape of the window, measured in a
// space 800 units wide.
void StartScene::relayoutControls() {
    int w = 0;
    int h = 0;
    Utils::getCurDeviceWindowSize(w, h);
    if (Utils::isiPadAdaptation()) {
        w = 960;
        h = 640;
    }
    // Scales the window height to a width of 800: a 1280x720 window gives 720 * 800 / 1280 = 450,
    // and the 960x640 case gives about 533. A width of 0 falls back to 800 instead of dividing by
    // zero.
    m_visibleHeight = w > 0 ? static_cast<float>(h) * 800.0f / static_cast<float>(w) : 800.0f;
    if (Widget* title = getNodeByName("tab_title")) title->setPosition(engine::Vec2(90, 130));
    if (Widget* top = getNodeByName("tab_top"))
        top->setPosition(engine::Vec2(319, m_visibleHeight - 410));
    for (int t = 1; t <= 3; ++t) {
        engine::ui::ListView* list = listOf(t);
        if (!list) continue;
        // Keeps the top edge in place while the height becomes 550, taking the position as the
        // bottom edge. A list at y 100 with height 400 has its top at 500, so it moves to y -50.
        float topEdge = list->getPositionY() + list->getContentSize().height;
        list->setContentSize(engine::Size(900, 550));
        list->setPosition(engine::Vec2(50, topEdge - 550));
    }
}

// Starts the work that needs a finished layout, in three steps: the user line at once, the lists
// after a very short delay, and the server requests after two seconds.
void StartScene::layoutAfterVisit(engine::EventCustom*) {
    __android_log_print(ANDROID_LOG_INFO, "StartScene", "lobby drawn");
    setUserUserInfo();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f),
                                       engine::CallFunc::create([this] { delayUpdateList(); })));
    // A spinner left from an earlier call goes first, so a repeated call does not stack two on the
    // first tab.
    Loading::delLoading(m_loading[1]);
    if (m_tabPanels[1]) m_loading[1] = Loading::showLoading(m_tabPanels[1], engine::Vec2(253, 287));
    // The schedule would repeat every two seconds; delayRequestListRank makes it a single shot by
    // unscheduling the key as its first step.
    schedule([this](float dt) { delayRequestListRank(dt); }, 2.0f, kRankKey);
}

void StartScene::delayRequestListRank(float) {
    unschedule(kRankKey);
    requestRanksInfo(true);
    LobbyRequests::requestAreaList();
    LobbyRequests::requestGetTodayMatchRank(20, 0);
}

// Shows start-up notices, continues a pending energy request from an invitation, then fills the
// three lists from the models before any new answer has come.
void StartScene::delayUpdateList() {
    bool force = updateGameCheck();
    LoginModel* login = LoginModel::Get();
    // A forced update takes precedence over the remote control hint. The flag is kept in
    // LoginModel and not in the scene, so coming back to the lobby does not show the hint again;
    // it is set once the dialog really exists.
    if (!force && !login->remoteNoticeShown) {
        if (DialogNewScene* tips =
                DialogNewScene::create(10001, 10002, 0, "请使用电视遥控器畅玩游戏")) {
            m_login.showConnectionDialog(tips, true);
            login->remoteNoticeShown = true;
        }
    }
    InviteModel* invite = InviteModel::Get();
    PVEInfoModel* pve = PVEInfoModel::Get();
    if (invite->getKind() >= 0 && !invite->getOpenId().empty() && invite->getUin() != 0 &&
        pve->getAskEnergyValue()) {
        // Two ways to the same question. A non-zero status is first checked with the server, and
        // MSG_ENERGY_ASK_STATUS carries on from there; with status 0 the asker's record is
        // requested directly. In both cases askEnergyQuestion opens the dialog when
        // MSG_PLAYER_INFO arrives.
        if (pve->getEnergyValueAskStatus() != 0) {
            LobbyRequests::requestGetEnergyValueAskStatus(invite->getUin(), invite->getOpenId(),
                                                          invite->getPlatform(), invite->getKind(),
                                                          invite->getTime());
        } else {
            // The first flag is cleared so that a later visit does not start the request again;
            // the second lets askEnergyQuestion through once the record is here.
            pve->setAskEnergyValue(false);
            pve->setAskInfoValue(true);
            LobbyRequests::requestUserInfo(invite->getUin(), invite->getPlatform(),
                                           invite->getOpenId());
        }
    }
    // What the models already hold, heads deferred; then the heads' downloads.
    updateFriendsListInfo(true);
    updateFriendsListPveRank(true, false);
    updateFriendsListChessRank(true, false);
    startDeferredHeads();
}

// Belongs after the list updates made with deferred heads, because those fill m_heads. Heads in
// the first tab sit at x 54, those in the two ranking tabs at x 112.
void StartScene::startDeferredHeads() {
    delayUpdateTabHead(m_heads[1], engine::Vec2(54, 64));
    delayUpdateTabHead(m_heads[2], engine::Vec2(112, 64));
    delayUpdateTabHead(m_heads[3], engine::Vec2(112, 64));
}

// Returns the forced flag whether or not a prompt was opened. Z-order 100 puts the prompt above
// the dialogs and panels, which are added at 10 or 15.
bool StartScene::updateGameCheck() {
    CUpdateGameHelper* update = CUpdateGameHelper::Get();
    if (update->getisDecidingUpdate()) {
        if (UpdateScene* prompt = UpdateScene::create(update->getisForceUpdate()))
            addChild(prompt, 100);
    }
    return update->getisForceUpdate();
}

// Asks for the friend list and both rankings from the start. The argument is unused, so true and
// false do the same. Without a login nothing is sent and the paging positions stay as they are.
void StartScene::requestRanksInfo(bool) {
    if (!LoginModel::Get()->isLogined()) return;
    m_friendStart = 0;
    requestFriendRankInfo();
    RankInfoModel* ranks = RankInfoModel::Get();
    for (int t = 2; t <= 3; ++t) {
        const auto& rank = t == 2 ? *ranks->getFriPVERankData() : *ranks->getFriChessRankData();
        // Turns the rank of the first row held, which counts from 1, into a position from 0: a
        // list starting at rank 21 gives 20. An empty list gives 0.
        m_rankPos[t] = rank.vecRankInfo.empty() ? 0 : rank.vecRankInfo.front().iRankNo - 1;
    }
    requestFriendPveRankInfo();
    requestFriendChessRankInfo();
    LobbyRequests::requestGetFriendsPVELevelInfo(1000, 0);
}

// Decides what to ask once the lobby is on screen. The order matters: no login ends it at once,
// and an account mismatch is asked before any invitation to a table.
void StartScene::onEnterTransitionDidFinish() {
    if (!LoginModel::Get()->isLogined()) {
        checkNetworkError();
        return;
    }
    loginRet_ stored;
    XoPlatform::GetInstance()->XoGetLoginRecord(stored);
    const std::string& wakeupId = InviteModel::Get()->getWakeupOpenId();
    // A mismatch needs a readable login record (flag 0) and two non-empty ids that differ. The
    // return keeps the table question from opening on top of the account question.
    if (stored.flag == 0 && !wakeupId.empty() && !stored.open_id.empty() &&
        wakeupId != stored.open_id) {
        if (DialogNewScene* d = DialogNewScene::create(
                101, 220, 0, "此帐号与当前游戏登录帐号不一致，是否切换该帐号登录？"))
            addChild(d, 10, kDialogTag);
        return;
    }
    InviteModel* invite = InviteModel::Get();
    if (invite->hasInviteInfo() && invite->hasInviteToGame()) askBeforeSeating();
}

// Puts the invitation into words and asks; the answer comes back to notifyEvent under
// kInviteQuestionId. m_invitationAsked is set when the dialog was really created.
void StartScene::askBeforeSeating() {
    InviteModel* invite = InviteModel::Get();
    std::string who = std::to_string(invite->getUin());
    // The inviter is named by nick if found among the friends and the nick is not empty; otherwise
    // the number is shown.
    if (auto* f = FriendsInfoModel::Get()->GetFriendInfoByUin(invite->getUin()))
        if (!f->sNick.empty()) who = clipped(f->sNick, f->uUin, m_name);
    static const char* const kZones[] = {"",       "十分钟场",     "二十分钟场",
                                         "积分场", "好友十分钟场", "好友二十分钟场",
                                         "快棋场", "天梯赛"};
    int zone = invite->getZone();
    // Zones 1 to 7 have a name and anything else is shown as a number, so zone 9 reads as "9区" and
    // the array is not read out of bounds. The table number counts from 0 and is shown plus one:
    // table 4 becomes "第5桌".
    std::string where = zone >= 1 && zone <= 7 ? kZones[zone] : std::to_string(zone) + "区";
    std::string text = who + "邀请你到" + where + "第" + std::to_string(invite->getTable() + 1) +
                       "桌下棋，是否前往？";
    if (DialogNewScene* d = DialogNewScene::create(101, kInviteQuestionId, 0, text)) {
        showNotice(d);
        m_invitationAsked = true;
        __android_log_print(ANDROID_LOG_INFO, "StartScene", "invitation asked: %s", text.c_str());
    }
}

// Accepts the stored invitation; the outcome arrives later as MSG_SIT_DOWN_RESULT and goes to
// checkSitdownState.
void StartScene::takeInvitation() {
    InviteModel* invite = InviteModel::Get();
    if (!invite->hasInviteInfo() || !invite->hasInviteToGame()) return;
    // Players still held for a game mean a table may still be occupied, so leaving is requested
    // before the new seat.
    if (!GameInfoModel::Get()->getPlayerInfos()->empty()) LobbyRequests::requestLeaveTable();
    LobbyRequests::requestSitTableWithID(invite->getZone(), invite->getTable(), invite->getSeat(),
                                         invite->getPassword().c_str(), invite->getPlatform(),
                                         invite->getUin());
    // Comes last because the seat request reads its arguments from this model; clearing first
    // would send an empty invitation. Clearing also keeps the same invitation from being asked
    // again.
    invite->clearWakeupInviteInfo();
}

// --- user line

void StartScene::setUserUserInfo() {
    // Can be called before the player's record has arrived; it then does nothing, and
    // MSG_PLAYER_INFO calls it again.
    PlayerInfoModel* players = PlayerInfoModel::Get();
    if (!players->isMyPlayerInfoReady()) return;
    const ZorOdariCommProto::TPlayerInfo* me = players->getMyInfo();
    int type = LobbyRequests::getLoginType();
    if ((type == kLoginTypePim || type == kLoginTypeSv) && !me->sHeadUrl.empty()) {
        // One loader serves the scene's whole life and is reloaded for a new URL. The retain keeps
        // it alive between calls until the destructor releases it; the picture arrives in
        // onNetDataLoader.
        if (!m_headLoader) {
            m_headLoader = NetDataLoader::create();
            if (m_headLoader) m_headLoader->retain();
        }
        if (m_headLoader) m_headLoader->reload(me->sHeadUrl, this, 0);
    } else {
        loadDefalutHead();
    }
    setUserNick(me->tUserID.uUin, me->sName);
    setUserLevel("");
    setUserNickVisible(true);
    setUserLevelVisible(true);
}

void StartScene::setUserNick(unsigned int uin, const std::string& nick) {
    if (m_name) m_name->setString(clipped(nick, uin, m_name));
}

// Ignores its argument and writes current over maximum energy from PVEInfoModel, for example
// "35/100". Callers pass an empty string simply to refresh the label.
void StartScene::setUserLevel(std::string) {
    PVEInfoModel* pve = PVEInfoModel::Get();
    if (m_level)
        m_level->setString(std::to_string(pve->getCurEnergyValue()) + "/" +
                           std::to_string(pve->getMaxEnergyValue()));
}

void StartScene::setUserNickVisible(bool visible) {
    if (m_name) m_name->setVisible(visible);
}

void StartScene::setUserLevelVisible(bool visible) {
    if (m_level) m_level->setVisible(visible);
}

void StartScene::loadDefalutHead() {
    if (auto* head = dynamic_cast<engine::ui::ImageView*>(m_head)) head->loadTexture(kDefaultHead);
}

// Receives the result of the head download. A null or empty path, or a file that is not on disk,
// falls back to the default picture.
void StartScene::onNetDataLoader(const char* path, unsigned int) {
    auto* head = dynamic_cast<engine::ui::ImageView*>(m_head);
    if (!head) return;
    if (path && *path && engine::FileUtils::getInstance()->isFileExist(path))
        head->loadTexture(path);
    else
        head->loadTexture(kDefaultHead);
}

// Adds up the players per mode button. A non-zero result code leaves the labels as they are
// instead of writing zeros.
void StartScene::updateZonePlayerNum() {
    const ZorOdariZoneProto::TResponseAreaList* areas = AreaInfoModel::Get()->getAreaInfoData();
    if (areas->iResult != 0) return;
    int network = 0;
    int ladder = 0;
    int campaign = 0;
    for (const auto& a : areas->vecAreaInfo) {
        // Zones 1, 2, 3 and 6 share the network button: 120, 30, 0 and 50 players show as "200人".
        // Zone 7 counts for the ladder and 100 for the campaign; other zones, such as 4 and 5, are
        // left out of the three totals.
        if (a.iZoneID == 1 || a.iZoneID == 2 || a.iZoneID == 3 || a.iZoneID == 6)
            network += a.iPlayerNum;
        else if (a.iZoneID == 7)
            ladder += a.iPlayerNum;
        else if (a.iZoneID == 100)
            campaign += a.iPlayerNum;
    }
    auto show = [this](const char* name, int n) {
        if (auto* t = dynamic_cast<engine::ui::Text*>(getNodeByName(name)))
            t->setString(std::to_string(n) + "人");
    };
    show("label_network_num", network);
    show("label_match_num", ladder);
    show("label_single_num", campaign);
}

// --- buttons

void StartScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (!sender) return;
    // Tabs come before the general test for ENDED because they also react to CANCELED: a touch
    // that slides off a tab gives the focus mark back to the tab still selected.
    for (int t = 1; t <= 3; ++t) {
        if (sender != m_tabButtons[t]) continue;
        if (type == Widget::TouchEventType::ENDED)
            selectTab(t);
        else if (type == Widget::TouchEventType::CANCELED && m_tabButtons[m_tab])
            m_tabButtons[m_tab]->setFocused(true);
        return;
    }
    if (type != Widget::TouchEventType::ENDED) return;
    if (sender == m_modeButtons[1] || sender == m_modeButtons[2] || sender == m_modeButtons[3]) {
        // Guards the three buttons that replace the scene, so a second press during the change is
        // dropped. The handlers clear the flag on the paths where the lobby stays; after a
        // successful change it remains set.
        if (m_busy) return;
        m_busy = true;
        if (sender == m_modeButtons[1])
            onClickNet();
        else if (sender == m_modeButtons[2])
            onClickSingle();
        else
            onClickFupan();
    } else if (sender == m_modeButtons[4]) {
        onClickSetting();
    } else if (sender == m_modeButtons[5]) {
        onClickAbout();
    } else if (sender == m_adButton) {
        onClickADBtn();
    } else if (sender == m_head) {
        onClickFace();
    }
}

void StartScene::onClickNet() {
    if (ChooseZoneScene* next = ChooseZoneScene::create())
        engine::Director::getInstance()->replaceScene(next);
    else
        m_busy = false;
}

// The campaign needs the player's own record, so without it an error dialog is shown and the
// buttons are released again.
void StartScene::onClickSingle() {
    if (!PlayerInfoModel::Get()->isMyPlayerInfoReady()) {
        showRunningDialog(100, 200, "未知错误，请注销后重新登录！");
        m_busy = false;
        return;
    }
    if (!replaceOrComingSoon(makeScreen(LobbyScreens::get().chapterList), this)) m_busy = false;
}

void StartScene::onClickFupan() {
    if (!replaceOrComingSoon(makeScreen(LobbyScreens::get().ladderMap), this)) m_busy = false;
}

// No pointer to the dialog is kept: the back key and the remote find it by kSettingsTag. The
// notify target brings its account switch back to notifyEvent.
void StartScene::onClickSetting() {
    if (SettingScene* settings = SettingScene::create(true)) {
        settings->m_notifyTarget = this;
        addChild(settings, 10, kSettingsTag);
    }
}

void StartScene::onClickAbout() {
    BaseScene* panel = makeScreen(LobbyScreens::get().helpAndAbout);
    if (!panel) return showComingSoon(this);
    panel->m_notifyTarget = this;
    addChild(panel, 10, kHelpAndAboutTag);
}

// Takes down an earlier promotion panel first, so m_adPanel does not lose the reference it holds.
// The panel is tracked by this pointer and therefore needs no tag.
void StartScene::onClickADBtn() {
    LoginModel::Get()->setClickedADBtn(true);
    LobbyRequests::requestReport("App_ADSceneStartClick", 1);
    removePanel(m_adPanel);
    m_adPanel = makeScreen(LobbyScreens::get().promotion);
    if (!m_adPanel) return showComingSoon(this);
    addPanel(m_adPanel, 10, -1);
}

// Keeps one of these two profiles open at a time: another player's profile is closed before the
// user's own opens, and if the own one is already open it stays untouched.
void StartScene::onClickFace() {
    PlayerInfoModel* players = PlayerInfoModel::Get();
    if (!players->isMyPlayerInfoReady()) return;
    if (m_myProfile) return;  // it shows my own record
    removePanel(m_otherProfile);
    m_myProfile = makeScreen(LobbyScreens::get().myProfile);
    if (!m_myProfile) return showComingSoon(this);
    addPanel(m_myProfile, 10, -1);
}

// Store the panel in its member before calling this, because the profile test below compares
// against the members. The retain keeps the pointer valid even if the panel leaves its parent by
// itself; removePanel releases it.
void StartScene::addPanel(BaseScene* panel, int zOrder, int tag) {
    panel->retain();
    panel->m_notifyTarget = this;
    addChild(panel, zOrder, tag);
    // A profile takes the remote: its own frame is the one focus on screen.
    if (panel == m_friendPanel || panel == m_myProfile || panel == m_otherProfile)
        showGridFocus(false);
}

// Takes the member by reference in order to clear it, and accepts null. The notify target is cut
// before removal so that a closing panel no longer reports to the lobby.
void StartScene::removePanel(BaseScene*& panel) {
    if (!panel) return;
    // Worked out now, while the member still equals the panel. The lobby's frame returns once no
    // profile is left; when one profile replaces another, it comes back here and addPanel hides it
    // again.
    const bool profile = panel == m_friendPanel || panel == m_myProfile || panel == m_otherProfile;
    panel->m_notifyTarget = nullptr;
    panel->removeFromParent();
    panel->release();
    panel = nullptr;
    if (profile && !m_friendPanel && !m_myProfile && !m_otherProfile) showGridFocus(true);
}

// Hides or shows the lobby's focus frame without changing the focus position, so the same place
// lights up when a profile closes. The row is checked against the list's present length, since the
// list may have been rebuilt meanwhile.
void StartScene::showGridFocus(bool on) {
    if (m_area == AREA_LIST) {
        engine::ui::ListView* list = listOf(m_tab);
        const int row = m_listRow[m_tab];
        if (!list || row < 1 || row > listItemCount(m_tab)) return;
        showWidget(listFrame(m_tab, row, m_listColumn), on);
    } else if (on) {
        setFocus(m_index);
    } else {
        cancelFocus(m_index);
    }
}

// Tells the caller whether something was closed, which lets onKeyBackReleased try several tags and
// stop at the first hit. drop is used because the panel may be the one handling the key.
bool StartScene::closeTagged(int tag) {
    engine::Node* child = getChildByTag(tag);
    if (!child) return false;
    if (auto* scene = dynamic_cast<BaseScene*>(child)) scene->m_notifyTarget = nullptr;
    drop(child);
    return true;
}

// Switches tab and panel but does not move the remote's frame; key handlers do that around the
// call. The tab must be 1 to 3, as it is used as a subscript.
void StartScene::selectTab(int tab) {
    for (int t = 1; t <= 3; ++t) {
        if (!m_tabButtons[t]) continue;
        m_tabButtons[t]->setFocused(t == tab);
        // The other tabs stand back; the selected one keeps its full colour.
        m_tabButtons[t]->setColor(t == tab ? engine::Color3B(255, 255, 255)
                                           : engine::Color3B(150, 120, 110));
    }
    // m_tab still names the old tab here, which is why it is updated last. The swap needs both
    // panels, so that the old one is not hidden with nothing to take its place.
    if (m_tabPanels[m_tab] && m_tabPanels[tab] && tab != m_tab) {
        m_tabPanels[m_tab]->setVisible(false);
        m_tabPanels[m_tab]->setLocalZOrder(0);
        m_tabPanels[tab]->setVisible(true);
        m_tabPanels[tab]->setLocalZOrder(1);
    }
    m_tab = tab;
}

void StartScene::showNotice(DialogNewScene* dialog) {
    m_login.showConnectionDialog(dialog, true);
}

void StartScene::closeNotice() {
    m_login.removeConnectionDialog();
}

void StartScene::showRunningDialog(int style, int id, const std::string& text) {
    // The cast gives null when no scene is running or when it is of another type; the dialog then
    // goes onto the lobby. Otherwise the running scene owns it and also receives its answer.
    auto* running = dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene());
    BaseScene* target = running ? running : this;
    if (DialogNewScene* d = DialogNewScene::create(style, id, 0, text)) {
        d->m_notifyTarget = target;
        target->addChild(d, 10, kDialogTag);
    }
}

// --- messages

void StartScene::checkSitdownState(int result) {
    // Handles the outcome of a seat request. On success the zone is set before the table scene is
    // built, and having a player record of one's own in the game decides between the seated and
    // the spectator table.
    if (result == 0) {
        GameInfoModel* game = GameInfoModel::Get();
        setTableZone(game->getZoneID());
        LobbyScreens& screens = LobbyScreens::get();
        BaseScene* table = game->getMyPlayerInfo() ? makeScreen(screens.seatedOnlineTable)
                                                   : makeScreen(screens.spectatorTable);
        if (!table) {
            // Seated at a table this build cannot show: stand up again.
            LobbyRequests::requestLeaveTable();
            showComingSoon(this);
            return;
        }
        engine::Director::getInstance()->replaceScene(table);
        return;
    }
    const char* text = "加入游戏失败!";
    if (result == 505) {
        text = "对局已解散！";
    } else if (result == 504) {
        text = "该棋桌人数已满！";
    }
    // Except for a full table (504), a failure reloads the friend list and rankings. The current
    // notice is closed before the error text opens.
    if (result != 504) requestRanksInfo(false);
    closeNotice();
    showRunningDialog(100, 200, text);
}

// Runs after any player record arrives, so it first checks that the record is the asker's, by
// comparing its number with the invitation, and that a question is due. Clearing the flag makes
// later records pass without asking again; the answer comes back as event 444.
void StartScene::askEnergyQuestion() {
    PlayerInfoModel* players = PlayerInfoModel::Get();
    InviteModel* invite = InviteModel::Get();
    PVEInfoModel* pve = PVEInfoModel::Get();
    const ZorOdariCommProto::TPlayerInfo* other = players->getOtherInfo();
    if (!other || other->tUserID.uUin == 0 || other->tUserID.uUin != invite->getUin() ||
        !pve->getAskInfoValue())
        return;
    pve->setAskInfoValue(false);
    std::string name = clipped(other->sName, other->tUserID.uUin, m_name);
    showNotice(DialogNewScene::create(101, 444, 0, "是否向" + name + "赠送10点体力?"));
}

// Dispatches messages to the part of the lobby they concern. A return of 0 does not mean that
// nothing was done: coming to the foreground and the energy messages are acted on and still return
// 0.
int StartScene::execute(Msg* msg) {
    if (!msg) return 0;
    switch (msg->id) {
        case MSG_SIT_DOWN_RESULT:
            checkSitdownState(static_cast<int>(msg->param));
            return 1;
        case 6:
            return 1;
        case MSG_LOGIN_RESULT:
            checkLogined(msg->param);
            return 1;
        case MSG_LOGGING_IN:
            checkLogining();
            return 1;
        case MSG_PLATFORM_LOGIN_RESULT:
            checkTovikAuth(msg->param);
            return 1;
        case MSG_NETWORK_LOST:
            checkNetworkError();
            return 1;
        case MSG_PLAYER_INFO:
            setUserUserInfo();
            askEnergyQuestion();
            return 1;
        case MSG_AREA_LIST:
            updateZonePlayerNum();
            return 1;
        case MSG_ENTER_FOREGROUND:
            requestRanksInfo(false);
            return 0;
        case MSG_ENERGY_ASK_ANSWERED:
            // m_gaveEnergy was set by the answer to dialog 444. A refusal is sent to the server
            // too, but its confirmation brings no success message.
            if (msg->param == 0 && m_gaveEnergy) {
                if (DialogNewScene* d = DialogNewScene::create(103, 214, 2, "体力赠送成功!"))
                    addChild(d, 10, kDialogTag);
                talkFriendGiveEnergy(m_askerOpenId);
            }
            return 1;
        case MSG_ENERGY_VALUE:
        case MSG_ENERGY_CHANGED:
            if (msg->param == 0) setUserLevel("");
            return 0;
        // Continues the check begun in delayUpdateList. If the request is still open, the asker's
        // record is fetched so that the question can name them; otherwise the invitation data is
        // discarded.
        case MSG_ENERGY_ASK_STATUS: {
            PVEInfoModel* pve = PVEInfoModel::Get();
            InviteModel* invite = InviteModel::Get();
            pve->setAskEnergyValue(false);
            if (msg->param == 0 && pve->getEnergyValueAskStatus() == 0) {
                pve->setAskInfoValue(true);
                LobbyRequests::requestUserInfo(invite->getUin(), invite->getPlatform(),
                                               invite->getOpenId());
            } else {
                invite->clearWakeupInviteInfo();
            }
            return 1;
        }
        case MSG_ENERGY_GIVEN:
            onEnergyGiven(static_cast<int>(msg->param));
            return 1;
        case MSG_FRIEND_LIST:
            // A friend list nobody here asked for is left alone and returns 0. An expected one
            // cancels the pending empty check before the rows are updated, then closes the
            // expectation.
            if (!m_friendAnswerExpected) return 0;
            cancelEmptyCheck(1);
            updateFriendsListInfo(false);
            m_friendAnswerExpected = false;
            return 1;
        case MSG_FRIEND_PVE_RANK:
            m_rankPageRequest = 2;
            cancelEmptyCheck(2);
            updateFriendsListPveRank(false, false);
            return 1;
        case MSG_FRIEND_CHESS_RANK:
            m_rankPageRequest = 2;
            cancelEmptyCheck(3);
            // The relocate flag applies to a single answer: it is handed over and then cleared, so
            // the next ranking update does not move the list again.
            updateFriendsListChessRank(false, m_chessRelocate);
            m_chessRelocate = false;
            return 1;
        default:
            return 0;
    }
}

// Takes answers from dialogs and panels. The early tests on result and on the login handlers' ids
// come first and return, so the switch sees just what remains.
void StartScene::notifyEvent(BaseScene* sender, int eventId, int result) {
    BaseScene::notifyEvent(sender, eventId, result);
    if (result == kSettingsChangeAccount) {
        // Any panel's 307 logs out, not only the settings dialog's (which removes itself).
        LobbyRequests::requestLogout();
        setUserNickVisible(false);
        setUserLevelVisible(false);
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        LoginModel::Get()->startTipsShown = false;
        if (LoginScene* login = LoginScene::create())
            engine::Director::getInstance()->replaceScene(login);
        return;
    }
    // Handled ahead of the switch, so a notice closed with the back key runs none of the answers
    // listed there.
    if (result == DIALOG_CLOSED && sender && sender == noticeDialog()) {
        // The back key reached the notice first (the engine's key event): it closes.
        closeNotice();
        return;
    }
    // These two dialogs belong to m_login, which decides what follows. The dissolved notice is
    // passed on for its first button and otherwise ignored.
    if (eventId == LoginStateHandlers::kOfflineDialogId ||
        eventId == LoginStateHandlers::kDissolvedDialogId) {
        if (eventId == LoginStateHandlers::kDissolvedDialogId && result != DIALOG_FIRST_BUTTON)
            return;
        m_login.onDialogEvent(eventId, result);
        return;
    }
    switch (eventId) {
        case 200:
            if (result == DIALOG_FIRST_BUTTON && sender) drop(sender);
            break;
        case 309:
            removePanel(m_friendPanel);
            break;
        case 310:
            removePanel(m_otherProfile);
            break;
        case 448:
            removePanel(m_myProfile);
            break;
        // The profile is removed before the change to the saved games, so the lobby is not left
        // with it open if that screen cannot be made.
        case 447:
            removePanel(m_myProfile);
            replaceOrComingSoon(makeScreen(LobbyScreens::get().savedGames), this);
            break;
        // The promotion is finished for this lobby: the button is hidden, disabled and loses its
        // listener along with the panel.
        case 311:
            if (m_adButton) {
                m_adButton->setVisible(false);
                m_adButton->setEnabled(false);
                m_adButton->setTouchEnabled(false);
                removeBtnEventListener(m_adButton);
            }
            removePanel(m_adPanel);
            break;
        // A choice from the help panel: the panel that sent it goes, and the chosen page takes its
        // place. The lobby becomes the page's notify target so that its closing is heard here.
        case 403:
        case 404:
        case 405: {
            if (sender) drop(sender);
            LobbyScreens& s = LobbyScreens::get();
            BaseScene* page = makeScreen(eventId == 403   ? s.help
                                         : eventId == 404 ? s.about
                                                          : s.feedback);
            if (!page) {
                showComingSoon(this);
                break;
            }
            page->m_notifyTarget = this;
            // Help and about get tags because the back key and the remote look for them by tag;
            // the feedback page has -1 and the lower z-order 10.
            int tag = eventId == 403 ? kHelpTag : eventId == 404 ? kAboutTag : -1;
            addChild(page, eventId == 405 ? 10 : 15, tag);
            break;
        }
        case 406:
            if (sender) drop(sender);
            break;
        case 411:
        case 412:
            if (sender) drop(sender);
            if (m_reopenSettings) onClickSetting();
            break;
        case 443:
            closeNotice();
            if (result == DIALOG_SECOND_BUTTON) askFriendsForEnergy();
            break;
        // The first button refuses and the second gives; other results leave the question open.
        // Either answer is sent to the server, as 0 or 1.
        case 444: {
            if (result != DIALOG_FIRST_BUTTON && result != DIALOG_SECOND_BUTTON) break;
            closeNotice();
            InviteModel* invite = InviteModel::Get();
            bool give = result == DIALOG_SECOND_BUTTON;
            m_gaveEnergy = give;
            // Kept for MSG_ENERGY_ASK_ANSWERED, which needs the id after the invitation has been
            // cleared below.
            m_askerOpenId = invite->getOpenId();
            if (give) {
                dimGiftButtons(invite->getUin());
                for (auto& f : FriendsInfoModel::Get()->getFriendsInfo()->vecFriends)
                    if (f.uUin == invite->getUin()) FriendsInfoModel::Get()->setFriendsCanGive(f);
            }
            LobbyRequests::requestAnswergyValueAsk(invite->getUin(), invite->getOpenId(),
                                                   invite->getPlatform(), invite->getKind(),
                                                   give ? 1 : 0, invite->getTime());
            // Has to follow the answer, whose arguments are read from the same model.
            invite->clearWakeupInviteInfo();
            break;
        }
        case 445:
            closeNotice();
            if (result == DIALOG_SECOND_BUTTON) giveEnergyConfirmed();
            break;
        case kInviteQuestionId:
            closeNotice();
            m_invitationAsked = false;
            // Both branches end with the invitation cleared: takeInvitation does it after sending
            // the seat request, and refusing does it directly.
            if (result == DIALOG_SECOND_BUTTON)
                takeInvitation();
            else
                InviteModel::Get()->clearWakeupInviteInfo();
            break;
        case 10001:
            if (result == DIALOG_FIRST_BUTTON && noticeDialog()) {
                closeNotice();
                LoginModel::Get()->remoteNoticeShown = true;
            }
            break;
        default:
            break;
    }
}

// --- keys

int StartScene::onKeyBackReleased() {
    // Closes one thing per press. Panels held by pointer come first, then the notice, then tagged
    // panels, where the short-circuit stops at the first one closed. With nothing open, Android's
    // exit dialog is shown.
    if (m_friendPanel) {
        removePanel(m_friendPanel);
    } else if (m_otherProfile) {
        removePanel(m_otherProfile);
    } else if (m_adPanel) {
        removePanel(m_adPanel);
    } else if (noticeDialog()) {
        closeNotice();
    } else if (closeTagged(kHelpTag) || closeTagged(kAboutTag) || closeTagged(kHelpAndAboutTag) ||
               closeTagged(kSettingsTag)) {
    } else {
        androidjni::JniHelper::callStaticVoidMethod(kActivity, "showExitDialog", "()V");
    }
    return 1;
}

// Finds who gets the key. Back is handled by the lobby even when a panel is open; other keys go to
// the first open dialog or panel, and the lobby's focus moves when there is none.
void StartScene::receiveKeyCode(int key) {
    if (key == RemoteKey::Back) {
        onKeyBackReleased();
        return;
    }
    engine::Node* first = getChildByTag(kDialogTag);
    // The order is the priority: a dialog under kDialogTag wins over panels, and among those the
    // first non-null one is taken. Since the loop stops there, later candidates do not see the
    // key.
    for (engine::Node* candidate :
         {static_cast<engine::Node*>(m_adPanel), static_cast<engine::Node*>(m_myProfile),
          static_cast<engine::Node*>(m_otherProfile), static_cast<engine::Node*>(m_friendPanel),
          getChildByTag(kSettingsTag), getChildByTag(kHelpTag), getChildByTag(kAboutTag),
          getChildByTag(kHelpAndAboutTag)}) {
        if (first) break;
        first = candidate;
    }
    if (auto* panel = dynamic_cast<BaseScene*>(first)) {
        panel->receiveKeyCode(key);
        return;
    }
    switch (m_area) {
        case AREA_MODES:
            handleRightModuleKeyCode(key);
            break;
        case AREA_TABS:
            handleLeftModuleKeyCode(key);
            break;
        case AREA_LIST:
            handleMiddleModuleKeyCode(key);
            break;
        case AREA_HEAD:
            handleTopModuleKeyCode(key);
            break;
        default:
            handleBottomModuleKeyCode(key);
            break;
    }
}

// Lights the frame for the current m_area, so set m_area and m_index before calling. List rows are
// not covered here; they use ListViewSetFocus.
void StartScene::setFocus(int index) {
    switch (m_area) {
        case AREA_MODES:
            if (index >= 1 && index <= 5) showWidget(getNodeByName(kModeFrames[index]), true);
            break;
        case AREA_TABS:
            if (index >= 1 && index <= 3) showWidget(getNodeByName(kTabFrames[index]), true);
            break;
        case AREA_HEAD:
            showWidget(getNodeByName("imagehead_select"), true);
            break;
        default:
            break;
    }
}

// The counterpart of setFocus, which has to run while m_area still names the place being left.
// After a change of area it would clear a frame in the new area and leave the old one lit.
void StartScene::cancelFocus(int index) {
    switch (m_area) {
        case AREA_MODES:
            if (index >= 1 && index <= 5) showWidget(getNodeByName(kModeFrames[index]), false);
            break;
        case AREA_TABS:
            if (index >= 1 && index <= 3) showWidget(getNodeByName(kTabFrames[index]), false);
            break;
        case AREA_HEAD:
            showWidget(getNodeByName("imagehead_select"), false);
            break;
        default:
            break;
    }
}

engine::ui::ListView* StartScene::listOf(int tab) const {
    if (tab < 1 || tab > 3) return nullptr;
    return dynamic_cast<engine::ui::ListView*>(childWidget(m_rootWidget, kListNames[tab]));
}

int StartScene::listItemCount(int tab) const {
    engine::ui::ListView* list = listOf(tab);
    return list ? static_cast<int>(list->getItems().size()) : 0;
}

// Finds the focus frame of a row counted from 1, or null if the row does not exist. Columns matter
// in the first tab alone, where 1 is the head and 2 the button.
engine::ui::Widget* StartScene::listFrame(int tab, int row, int column) const {
    engine::ui::ListView* list = listOf(tab);
    if (!list || row < 1 || row > static_cast<int>(list->getItems().size())) return nullptr;
    Widget* item = list->getItem(row - 1);
    // A row containing Btn_select has this one frame for both columns, so it is tried before the
    // column-specific names.
    if (Widget* page = childWidget(item, "Btn_select")) return page;
    if (tab == 1) return childWidget(item, column == 1 ? "tab1_headselect" : "tab1_btnselect");
    return childWidget(item, tab == 2 ? "tab2_headselect" : "tab3_headselect");
}

// Puts the focus on a row of the current tab. The first five rows also scroll the list to its top;
// for later rows the scroll position is left as it is.
void StartScene::ListViewSetFocus(int row, int column) {
    engine::ui::ListView* list = listOf(m_tab);
    if (!list) return;
    list->setCurSelectedIndex(row - 1);
    showWidget(listFrame(m_tab, row, column), true);
    if (row <= 5) list->scrollToTop(0.3f, true);
}

void StartScene::ListViewCancelFocus(int row, int column) {
    showWidget(listFrame(m_tab, row, column), false);
}

void StartScene::moveListRow(int from, int to) {
    ListViewCancelFocus(from, m_listColumn);
    m_listRow[m_tab] = to;
    showWidget(listFrame(m_tab, to, m_listColumn), true);
    if (engine::ui::ListView* list = listOf(m_tab)) {
        list->setCurSelectedIndex(to - 1);
        int items = listItemCount(m_tab);
        // Treats five rows as fitting in view. With 15 items, row 6 scrolls to (600 - 500) / 10 =
        // 10 percent and row 15 to 100 percent. The test for more than five items also rules out
        // division by zero.
        if (to >= 6 && items > 5)
            list->scrollToPercentVertical(static_cast<float>((100 * to - 500) / (items - 5)), 0.3f,
                                          true);
    }
}

// Moves the focus from a button or tab into the list. tab must be the current m_tab, because
// ListViewSetFocus works on that one. m_index is left alone, which lets the first tab return to
// the mode button it came from.
void StartScene::enterList(int tab, int row, int column) {
    cancelFocus(m_index);
    m_area = AREA_LIST;
    m_listRow[tab] = row;
    m_listColumn = column;
    ListViewSetFocus(row, column);
}

// Sends the remote's confirm key down the same path as a finished touch, so both share the
// handlers and the busy guard.
void StartScene::pressWidget(BaseScene* scene, Widget* w) {
    if (scene && w) scene->onBtnEventCallBack(w, Widget::TouchEventType::ENDED);
}

// Area 1: the mode buttons.
void StartScene::handleRightModuleKeyCode(int key) {
    // Buttons 1 to 4 form a column and 5 sits to the right of 4: Right leads from 4 to 5, Left
    // back to 4, and Up from 5 goes to 3.
    int next = m_index;
    switch (key) {
        case RemoteKey::Up:
            if (m_index == 5)
                next = 3;
            else if (m_index >= 2 && m_index <= 4)
                next = m_index - 1;
            break;
        case RemoteKey::Down:
            if (m_index >= 1 && m_index <= 3) next = m_index + 1;
            break;
        case RemoteKey::Right:
            if (m_index == 4) next = 5;
            break;
        case RemoteKey::Left:
            if (m_index == 5) {
                next = 4;
            } else if (listItemCount(m_tab) > 0) {
                // Enters from the right, so the first tab starts at its right-hand column 2; the
                // other tabs have just column 1. With an empty list the focus goes on to the tabs
                // instead.
                enterList(m_tab, m_listRow[m_tab], m_tab == 1 ? 2 : 1);
                return;
            } else {
                cancelFocus(m_index);
                m_area = AREA_TABS;
                m_index = 1;
                selectTab(1);
                setFocus(m_index);
                return;
            }
            break;
        default:
            if (RemoteKey::isConfirm(key)) pressFocusedButton();
            return;
    }
    if (next == m_index) return;
    cancelFocus(m_index);
    m_index = next;
    setFocus(m_index);
}

void StartScene::pressFocusedButton() {
    Widget* button = m_index >= 1 && m_index <= 5 ? m_modeButtons[m_index] : nullptr;
    if (button && button->isFocused()) pressWidget(this, button);
}

// Area 2: the tabs.
void StartScene::handleLeftModuleKeyCode(int key) {
    // Moving between tabs also selects them at once, so the lists follow the focus without a
    // confirm. Up from the first tab leads to the head picture.
    switch (key) {
        case RemoteKey::Up:
            cancelFocus(m_index);
            if (m_index == 1) {
                m_area = AREA_HEAD;
                m_index = 1;
            } else {
                --m_index;
                selectTab(m_index);
            }
            setFocus(m_index);
            break;
        case RemoteKey::Down:
            if (m_index >= 3) return;
            cancelFocus(m_index);
            ++m_index;
            selectTab(m_index);
            setFocus(m_index);
            break;
        case RemoteKey::Right: {
            int items = listItemCount(m_tab);
            if (items > 0) {
                int row = m_listRow[m_tab];
                // If the third tab was scrolled and no row chosen by key, the row is derived from
                // the scroll position: 15 items at 50 percent give 50 * 10 / 100 + 1 = row 6. At
                // the top, or with five items or fewer, it is row 1.
                if (m_tab == 3 && m_tab3RowFromScroll) {
                    engine::ui::ListView* list = listOf(3);
                    float percent = list ? list->getScrolledPercentVertical() : 0;
                    row = percent <= 0 || items <= 5
                              ? 1
                              : static_cast<int>(percent * static_cast<float>(items - 5) / 100) + 1;
                }
                enterList(m_tab, row, 1);
            } else {
                cancelFocus(m_index);
                m_area = AREA_MODES;
                m_index = 1;
                setFocus(m_index);
            }
            break;
        }
        default:
            if (RemoteKey::isConfirm(key)) selectTab(m_index);
            break;
    }
}

// Area 3: the current tab's list.
void StartScene::handleMiddleModuleKeyCode(int key) {
    // Moves within the list, and out of it at its edges: above the first row lies the head
    // picture, to the left the tabs, to the right the mode buttons. Down on the last row does
    // nothing.
    int row = m_listRow[m_tab];
    int items = listItemCount(m_tab);
    switch (key) {
        case RemoteKey::Up:
            // Once the remote picks a row, the remembered row counts again instead of one computed
            // from the scroll position.
            if (m_tab == 3) m_tab3RowFromScroll = false;
            if (row > 1) {
                moveListRow(row, row - 1);
            } else {
                ListViewCancelFocus(row, m_listColumn);
                m_area = AREA_HEAD;
                m_index = 1;
                setFocus(m_index);
            }
            break;
        case RemoteKey::Down:
            if (m_tab == 3) m_tab3RowFromScroll = false;
            if (row < items) moveListRow(row, row + 1);
            break;
        case RemoteKey::Left:
            if (m_tab == 1 && m_listColumn == 2) {
                ListViewCancelFocus(row, 2);
                m_listColumn = 1;
                ListViewSetFocus(row, 1);
            } else {
                ListViewCancelFocus(row, m_listColumn);
                m_area = AREA_TABS;
                m_index = m_tab == 1 ? 1 : m_tab;
                selectTab(m_tab);
                setFocus(m_index);
            }
            break;
        case RemoteKey::Right:
            if (m_tab == 1 && m_listColumn == 1) {
                ListViewCancelFocus(row, 1);
                m_listColumn = 2;
                ListViewSetFocus(row, 2);
            } else {
                ListViewCancelFocus(row, m_listColumn);
                if (m_tab == 1) selectTab(1);
                m_area = AREA_MODES;
                // From the first tab the focus returns to the mode button it left: going Left from
                // button 3 into the list and then Right out of it lands on 3 again. Other tabs, or
                // an index out of range, lead to button 1.
                if (m_tab != 1 || m_index < 1 || m_index > 5) m_index = 1;
                setFocus(m_index);
            }
            break;
        default:
            if (RemoteKey::isConfirm(key)) confirmListRow(row);
            break;
    }
}

// Area 4: the head picture.
void StartScene::handleTopModuleKeyCode(int key) {
    // Down returns to the tab currently selected, so the visible list does not change. Confirm
    // presses the picture as a touch would and opens the user's own profile.
    switch (key) {
        case RemoteKey::Down:
            cancelFocus(m_index);
            m_area = AREA_TABS;
            m_index = m_tab;
            setFocus(m_index);
            break;
        case RemoteKey::Right:
            cancelFocus(m_index);
            m_area = AREA_MODES;
            m_index = 1;
            setFocus(m_index);
            break;
        default:
            if (RemoteKey::isConfirm(key)) pressWidget(this, m_head);
            break;
    }
}

// Takes the keys for any m_area value outside the four handled areas and leaves the focus
// unchanged.
void StartScene::handleBottomModuleKeyCode(int) {}
