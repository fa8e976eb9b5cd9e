// The spectator table's screen: entering, the table's messages, the dialogs and panels, the
// heads, the chat list, the lookers list, the big board, the remote and leaving.
#include "table/WatchVSGameScene.h"

#include <android/log.h>

#include "board/RemoteKey.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/MaskedSprite.h"
#include "engine/SceneReader.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "frame/DialogNewScene.h"
#include "frame/FrameServices.h"
#include "frame/ManageMsg.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ManageTovik.h"
#include "session/GameMsg.h"
#include "session/MsgSDK.h"
#include "table/ChatScene.h"
#include "table/PlayerInfoScene.h"
#include "table/TableChatTraffic.h"
#include "table/TableConnection.h"
#include "table/TableServices.h"
#include "table/XqPiece.h"
#include "util/ChatStringAnalyze.h"
#include "util/NetDataLoader.h"
#include "util/SoundManager.h"
#include "util/StringHelper.h"
#include "util/Utils.h"
#include "wire/ZorOdariZoneProto.h"

#define LOG_TAG "WatchVSGameScene"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

using engine::Vec2;
using engine::ui::Text;
using engine::ui::Widget;
using ZorOdariCommProto::TPlayerInfo;

namespace {

const char* const kLayout = "chess_lookscene_new/chess_lookscene_new.ExportJson";
const char* const kChatLine = "chess_lookscene_new/chess_lookscene_chat.ExportJson";
const LookersList::Style kLookersStyle{
    "chess_lookscene_new/chess_lookscene_lookers.ExportJson",
    "chess_lookscene_new/chess_lookscene_lookers_start.ExportJson",
    "chess_lookscene_new/chess_lookscene_lookers_item.ExportJson",
    "panel_lookers_bk",
    "panel_lookers",
    "chess_lookscene_new/lookers_bk.png",
    "chess_gameui_common/lianwang/",
    true};
// The index in these name tables is a player's position in the table's player list, the same index
// seated() takes, so entry i of each must name the widgets of one and the same head.
const char* const kHeadLabels[2] = {"label_head_player1", "label_head_player2"};
const char* const kHeadFrames[2] = {"image_head_player1_frame", "image_head_player2_frame"};
const char* const kNameLabels[2] = {"label_name_player1", "label_name_player2"};
const char* const kLevelLabels[2] = {"label_level_player1", "label_level_player2"};
const char* const kLevelPictures[2] = {"image_level_player1", "image_level_player2"};
// The focus frames of the two areas, by index.
const char* const kLeftFrames[2] = {"btn_returnFocus", "chatFocus"};
// The order runs down the right area: first head, switch, second head, look. The heads must stay
// at 0 and 2, since onKeyEnter finds the seat by halving the index: 0 gives seat 0, 2 gives seat
// 1.
const char* const kRightFrames[4] = {"image_head_player1_frameFocus", "btn_switchFocus",
                                     "image_head_player2_frameFocus", "btn_lookFocus"};
// The confirm key presses the target with the same index as the focus frame now shown, so both
// pairs of tables must keep the same order and length.
const char* const kLeftTargets[2] = {"btn_return", "chat"};
const char* const kRightTargets[4] = {"label_head_player1", "btn_switch", "label_head_player2",
                                      "btn_look"};
// Animations of the board scene, looked up by tag: resetData hides them and layoutAfterVisit puts
// them in place.
const int kEventArmatures[] = {10138, 10169, 10170, 10309, 10310};
const engine::Color3B kBlack(0, 0, 0);

// Takes null, so the result of getNodeByName can be passed in unchecked and a layout without that
// widget does no harm.
void showIf(Widget* w, bool on) {
    if (w) w->setVisible(on);
}

// A name as the chat list shows it: 130 pixels of font size 26 at most.
std::string shortName(const std::string& name) {
    return StringHelper::strWidthFix_UTF8(name, 130, "...", 26, "");
}

// getLvIndex hands the title back through its second argument; its return value is not needed
// here.
std::string levelName(int64_t rankPoint) {
    std::string title;
    Utils::getLvIndex(rankPoint, title);
    return title;
}

// Each axis is scaled on its own, so the picture fills 100 by 100 even if it is not square: 200 by
// 50 gets the scales 0.5 and 2. A picture without size is left alone, which avoids a division by
// zero.
void scaleTo100(engine::Sprite* s) {
    const engine::Size size = s->getContentSize();
    if (size.width > 0 && size.height > 0) {
        s->setScaleX(100.0f / size.width);
        s->setScaleY(100.0f / size.height);
    }
}

}  // namespace

WatchVSGameScene* WatchVSGameScene::create() {
    return createScene<WatchVSGameScene>();
}

// The list's callback captures this scene and opens the information panel for the looker it is
// handed. The list is a member, so it does not outlive the scene it calls.
WatchVSGameScene::WatchVSGameScene()
    : m_lookers(*this, this, kLookersStyle,
                [this](const TPlayerInfo* p) { showPlayerInfoPanel(p); }) {
    setInputEnabled(true);
}

// Panels go first, with their notify target cleared, so that one being taken down cannot call back
// into a scene that is half destroyed. Codec, pieces, lookers list and loaders follow, then the
// downloads.
WatchVSGameScene::~WatchVSGameScene() {
    removePanel(m_playerPanel);
    removePanel(m_otherPanel);
    if (m_boardRoot) m_boardRoot->removeFromParent();
    m_boardRoot = nullptr;
    delSpotV();
    destroyCodec();
    XqPiece::delXqPiece();
    m_lookers.hide();
    // This matches the retain in updatePlayerInfos; a seat that never needed a picture from the
    // net still has a null loader.
    for (NetDataLoader*& l : m_headLoaders) {
        if (l) l->release();
        l = nullptr;
    }
    // The tasks of this scene are cancelled before the manager is destroyed, since finished
    // downloads are reported to onDownloadFinish. The manager is peeked at and may be null.
    if (DownloadManger* dm = DownloadManger::peekDownloadManger()) dm->cancelTask(this);
    DownloadManger::destroyDownloadManger();
    // The chat text lives in the model, outside this scene, and MSG_CHAT_PANEL_CLOSED copies it
    // into the input label, so it is emptied here rather than carried past this scene.
    GameInfoModel::Get()->setChatContent("");
}

// --- entering

bool WatchVSGameScene::init() {
    // The layout has to be loaded first because everything below finds its widgets by name. The
    // board root must exist before resetData, which looks for armatures inside it. A missing board
    // scene does not fail init; the later users of m_boardRoot test it for null.
    if (!BaseGame::init(kLayout)) return false;
    addFullScreenBackground("common_bg_new2.jpg");
    RANK_TOP = 1;
    FILE_LEFT = 1;
    m_gameMsg = new GameMsg(this);

    m_boardRoot = engine::SceneReader::getInstance()->createNodeWithSceneFile(
        "chess_gamescene_common/game.json");
    if (m_boardRoot) {
        // Order 9 keeps the board below the panels and dialogs that are added at order 10.
        addChild(m_boardRoot, 9);
        if (Widget* dot = getNodeByName("qishidian")) {
            // The dot moves from the layout to the board root, so that it scales and moves with
            // the board. Removing it from its parent drops the parent's reference; the extra one
            // held here keeps it alive until the new parent has taken it.
            dot->retain();
            dot->removeFromParent();
            dot->setVisible(false);
            m_boardRoot->addChild(dot, 6);
            dot->release();
            m_lastMoveFrom = dot;
        }
    }
    XqPiece::initXqPiece2(this);
    resetData();

    // The two head labels are missing from this list on purpose of order: they get their listener
    // in updatePlayerInfos once a player sits there, and clearHead takes it away again.
    for (const char* name : {"image_chessboard", "btn_switch", "btn_look", "btn_invite",
                             "btn_return", "chat", "label_chat", "btn_send", "panel_out"})
        addBtnEventListener(getNodeByName(name));
    if (auto* lv = dynamic_cast<engine::ui::ListView*>(getNodeByName("lv_chat"))) {
        // Two kinds of list event are folded into one code for onListViewItemEvent: 0 for the
        // start of a press, 1 for its end, 2 for scrolling. It needs all three to tell a tap from
        // a drag.
        lv->addEventListener([this](engine::Ref* list, engine::ui::ListView::EventType e) {
            onListViewItemEvent(
                list, e == engine::ui::ListView::EventType::ON_SELECTED_ITEM_START ? 0 : 1);
        });
        lv->addEventListener([this](engine::Ref* list, engine::ui::ScrollView::EventType e) {
            if (e == engine::ui::ScrollView::EventType::SCROLLING) onListViewItemEvent(list, 2);
        });
    }
    if (auto* big = dynamic_cast<engine::ui::ImageView*>(getNodeByName("image_big_chessboard")))
        big->loadTexture("chess_gamebg_new/chessboard.png");
    if (auto* chat = dynamic_cast<Text*>(getNodeByName("label_chat"))) chat->setString("");

    if (Widget* touch = getNodeByName("image_touch")) {
        // The river picture stays hidden while image_touch fades out over five seconds;
        // fadeFinished then swaps the two.
        showIf(getNodeByName("image_river"), false);
        touch->runAction(engine::Sequence::create(
            engine::FadeTo::create(5.0f, 0), engine::CallFunc::create([this] { fadeFinished(); })));
    }
    relayoutControls();
    addDialog(103, 214, 2, "已进入旁观模式");
    scaleToFitScene(true);
    // The remote starts on the return button; without a first focus no frame would show which
    // widget the confirm key presses.
    setTVFocus(AREA_LEFT, 0, true);
    return true;
}

void WatchVSGameScene::fadeFinished() {
    showIf(getNodeByName("image_touch"), false);
    showIf(getNodeByName("image_river"), true);
}

// Puts the board back to a state with no game running: pieces reset, no offers of peace or giving
// up, animations hidden, shadow unturned and both countdowns stopped. init calls it after the
// pieces and the board root have been set up.
void WatchVSGameScene::resetData() {
    XqPiece::reSet();
    setInputEnabled(true);
    m_canPeace = m_canGiveUp = false;
    isBeginGame = false;
    m_me.stepLeft = 0;
    delSpotV();
    for (int tag : kEventArmatures)
        if (engine::Armature* a = getArmatureByID(tag)) a->setVisible(false);
    setShadowRotate(0);
    stopPlayerCountTime();
    stopAICountTime();
}

// Places the animations, checks the login and fills in the heads from the model. The players are
// filled in even when the login check has just put up the dialog for a lost connection.
void WatchVSGameScene::layoutAfterVisit(engine::EventCustom*) {
    {
        GameInfoModel* table = GameInfoModel::Get();
        // Serves the log line alone; it stays -1 when neither seated player is the one being
        // watched.
        int watched = -1;
        for (int i = 0; i < 2; ++i)
            if (const TPlayerInfo* p = seated(i); p && p->tUserID.uUin == table->getMyViewerUin())
                watched = i;
        LOGD("spectator table drawn: zone %d, table %d, watching seat %d", zoneID,
             table->getTableID(), watched);
    }
    if (m_boardRoot) {
        // These four share one spot; 10309 is left out because it sits lower, at 250 instead of
        // 360.
        for (int tag : {10138, 10169, 10170, 10310})
            if (engine::Armature* a = getArmatureByID(tag)) a->setPosition(320, 360);
        if (engine::Armature* a = getArmatureByID(10309)) a->setPosition(320, 250);
    }
    // A guest counts as logged in. With any other status the screen behaves as if the connection
    // had just been lost and offers to reconnect.
    const LoginStatus status = LoginModel::Get()->getLoginStatus();
    if (status != LOGIN_STATUS_LOGINED && status != LOGIN_STATUS_GUEST) checkNetworkError();
    updatePlayerInfos();
}

engine::Armature* WatchVSGameScene::getArmatureByID(int tag) {
    return m_boardRoot ? engine::SceneReader::armatureOfChild(m_boardRoot, tag) : nullptr;
}

engine::Sprite* WatchVSGameScene::getSpriteByID(int tag) {
    // The scene file's children are armatures; a board scene asks for them by tag.
    return dynamic_cast<engine::Sprite*>(static_cast<engine::Node*>(getArmatureByID(tag)));
}

// --- layout

void WatchVSGameScene::placeBoardRoot(float scale, float x, float y) {
    if (!m_boardRoot) return;
    m_boardRoot->setScale(scale);
    m_boardRoot->setPosition(x, y);
}

namespace {
// The device window and the design height the layout is placed in.
struct Screen {
    float w, h, H, W;
};
// H is the height of a page 1400 wide with the shape of the window: 1920 by 1080 gives 1080 * 1400
// / 1920 = 787.5. With the tablet adaptation, 640 by 960 gives 2100. W is the engine's own window
// width, which places the board root.
Screen screen() {
    int w = 0, h = 0;
    Utils::getCurDeviceWindowSize(w, h);
    if (Utils::isiPadAdaptation()) {
        w = 640;
        h = 960;
    }
    // A window size that is not known yet would divide by zero below; the fallback gives H = 800.
    if (w <= 0 || h <= 0) {
        w = 1400;
        h = 800;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return {static_cast<float>(w), static_cast<float>(h), static_cast<float>(h) * 1400.0f / w,
            win.width};
}
}  // namespace

// Hangs the controls from the top edge by subtracting fixed distances from H. With H = 787.5 the
// head panel sits at y = 262.5 and the chat list is 207.5 high. Positions are set outright, not
// shifted, so calling it again is harmless, and hideBigChessBoard relies on that.
void WatchVSGameScene::relayoutControls() {
    const Screen s = screen();
    LEFTBAR = TOPBAR = 0;
    if (Widget* w = getNodeByName("panel_head")) w->setPosition(Vec2(0, s.H - 525));
    if (Widget* w = getNodeByName("image_chatmsg_bk"))
        w->setContentSize(engine::Size(w->getContentSize().width, s.H - 525));
    if (Widget* w = getNodeByName("image_chatmsg_list_bk"))
        w->setContentSize(engine::Size(458, s.H - 550));
    if (Widget* w = getNodeByName("lv_chat")) {
        w->setPosition(Vec2(15, 15));
        w->setContentSize(engine::Size(428, s.H - 580));
    }
    if (Widget* w = getNodeByName("btn_invite"))
        w->setPosition(Vec2(w->getPosition().x, s.H - 655));
    // The small board is the same node as the big one, scaled down. With W = 1400 and H = 787.5 it
    // lands at x = 380 + 105 = 485 and y = 287.5.
    placeBoardRoot(0.6915630f, (s.W - 640) / 2 + 105, s.H - 500);
    // The panel behind the big board is parked far below the screen instead of being hidden;
    // showBigChessBoard brings it back to y = 0.
    if (Widget* w = getNodeByName("panel_out")) w->setPosition(Vec2(0, -1136));
}

// Slides the parked panel and pictures into view and blows the existing board up to full scale, so
// the pieces exist once and need no copying. m_bigBoard makes the Back key close this view before
// anything else.
void WatchVSGameScene::showBigChessBoard() {
    const Screen s = screen();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (Widget* w = getNodeByName("panel_out")) w->setPosition(Vec2((1400 - visible.width) / 2, 0));
    if (Widget* w = getNodeByName("image_out")) w->setPosition(Vec2(s.w / 2, 100));
    if (Widget* w = getNodeByName("image_big_chessboard")) w->setPosition(Vec2(s.w / 2, s.H / 2));
    // With a window 1920 wide, W = 1400 and H = 787.5, this gives x = 0 + 6 + 480 = 486 and y =
    // 32.25 + 10 = 42.25.
    placeBoardRoot(1.0f, (s.W - 1400) / 2 + 6 + s.w / 4, (s.H - 723) / 2 + 10);
    m_bigBoard = true;
}

void WatchVSGameScene::hideBigChessBoard() {
    const Screen s = screen();
    if (Widget* w = getNodeByName("image_out")) w->setPosition(Vec2(s.w / 2, -100));
    if (Widget* w = getNodeByName("image_big_chessboard")) w->setPosition(Vec2(s.w / 2, -480));
    // Back where the small board's picture lies (the layout's own place, not a second one).
    relayoutControls();
    m_bigBoard = false;
}

// --- dialogs

void WatchVSGameScene::removeGameDlg() {
    // The notify target is cleared before the removal so that the dialog cannot report to the
    // scene while it goes. The pointer must be null afterwards, because receiveKeyCode hands every
    // key to the dialog as long as it is set.
    if (m_gameDlg) {
        m_gameDlg->m_notifyTarget = nullptr;
        m_gameDlg->removeFromParentAndCleanup(true);
    }
    m_gameDlg = nullptr;
}

// Shows a dialog that replaces the current one, so there is one game dialog at a time, and it
// takes the remote's keys. Its id is the number notifyEvent later switches on. If the new dialog
// cannot be made, the old one is already gone and none is shown.
void WatchVSGameScene::showGameDlg(int style, int dialogId, int seconds, const std::string& text,
                                   int z) {
    removeGameDlg();
    DialogNewScene* d = DialogNewScene::create(style, dialogId, seconds, text);
    if (!d) return;
    d->m_notifyTarget = this;
    addChild(d, z, kDialogTag);
    m_gameDlg = d;
}

// For notices beside the game dialog: the dialog is not kept in m_gameDlg, so it leaves the
// remote's keys to the screen and removeGameDlg does not touch it. A caller that must close it
// again finds it by its tag.
void WatchVSGameScene::addDialog(int style, int dialogId, int seconds, const std::string& text,
                                 int tag) {
    DialogNewScene* d = DialogNewScene::create(style, dialogId, seconds, text);
    if (!d) return;
    d->m_notifyTarget = this;
    addChild(d, 10, tag);
}

// Takes the pointer by reference so that the member itself becomes null. Otherwise receiveKeyCode
// would go on sending keys to a panel that is gone.
void WatchVSGameScene::removePanel(BaseScene*& panel) {
    if (!panel) return;
    panel->m_notifyTarget = nullptr;
    panel->removeFromParent();
    panel = nullptr;
}

// May be called more than once. Afterwards MSG_GAME_EVENT finds no codec and leaves the event
// undecoded, which is what a screen on its way out needs.
void WatchVSGameScene::destroyCodec() {
    if (m_gameMsg) m_gameMsg->release();
    m_gameMsg = nullptr;
}

// The request to leave goes out first, then the codec is dropped, so that game events arriving
// late are no longer decoded while the scene is being replaced.
void WatchVSGameScene::leaveToLobby(bool leave) {
    if (leave) MsgSDK::Get()->requestLeaveTable();
    destroyCodec();
    if (BaseScene* lobby = TableServices::get()->createLobbyScene())
        engine::Director::getInstance()->replaceScene(lobby);
}

// --- messages

const TPlayerInfo* WatchVSGameScene::seated(int index) const {
    std::vector<TPlayerInfo>* players = GameInfoModel::Get()->getPlayerInfos();
    // The pointer leads into the model's own list and holds only until that list changes, so don't
    // store it. An index outside the list, such as 1 with a single player seated, gives null.
    return index >= 0 && index < static_cast<int>(players->size()) ? &(*players)[index] : nullptr;
}

void WatchVSGameScene::showLookerCount() {
    if (auto* num = dynamic_cast<Text*>(getNodeByName("label_num")))
        num->setString(
            std::to_string(static_cast<int>(GameInfoModel::Get()->getViewerInfos()->size())));
}

// Switching needs a second player to watch; with fewer than two the button turns grey and takes no
// touches.
void WatchVSGameScene::updateSwitchButton() {
    if (Widget* b = getNodeByName("btn_switch")) {
        const bool two = GameInfoModel::Get()->getPlayerInfos()->size() >= 2;
        b->setBright(two);
        b->setTouchEnabled(two);
    }
}

// The tag -1 marks a line without an entry in m_history, so that tapping it does not copy it into
// the input label.
void WatchVSGameScene::systemText(const std::string& text) {
    AddChatMsg("系统提示：" + text, kBlack, -1);
}

void WatchVSGameScene::systemLine(const Msg* msg, const char* phrase) {
    if (!msg->data || msg->len <= 0) return;
    // Exactly the message's bytes: the name comes without a terminator.
    const std::string name(reinterpret_cast<const char*>(msg->data), static_cast<size_t>(msg->len));
    systemText(shortName(name) + phrase);
}

// The screen is mostly redrawn from the models, which must therefore hold the new state before the
// message gets here. The message adds a name, a uin or a result code; param is read as a uin for
// leaving and chat, and as a code for results.
int WatchVSGameScene::execute(Msg* msg) {
    GameInfoModel* table = GameInfoModel::Get();
    switch (msg->id) {
        case MSG_SIT_DOWN_RESULT:
            updatePlayerInfos();
            return 0;
        case MSG_PLAYER_ENTER:
            updatePlayerInfos();
            updateSwitchButton();
            systemLine(msg, "进入游戏!");
            return 1;
        case MSG_PLAYER_LEAVE:
        case MSG_PLAYER_KICKED:
            // The player is found by the uin remembered when the head was drawn, not through the
            // model, whose list may already be without him.
            clearHead(msg->param);
            if (Widget* b = getNodeByName("btn_switch")) {
                b->setBright(false);
                b->setTouchEnabled(false);
            }
            // With no player left there is nothing to watch. The table is left at once, and the
            // first button of dialog 410 leads to the lobby.
            if (table->getPlayerInfos()->empty()) {
                MsgSDK::Get()->requestLeaveTable();
                showGameDlg(100, 410, 0, "棋桌已解散");
            }
            // A removal carries its reason, not a name: no line names the player.
            if (msg->id == MSG_PLAYER_LEAVE) systemLine(msg, "离开游戏!");
            return 1;
        case MSG_VIEWER_ENTER:
            showLookerCount();
            m_lookers.applyMuteAll();
            systemLine(msg, "进入旁观!");
            m_lookers.rebuild();
            return 1;
        case MSG_VIEWER_LEAVE:
            showLookerCount();
            systemLine(msg, "离开旁观!");
            m_lookers.rebuild();
            return 1;
        case MSG_LOGIN_RESULT:
            checkLogined();
            return 1;
        case MSG_LOGGING_IN:
            checkLogining();
            return 1;
        case MSG_GAME_EVENT:
            // The codec is gone once the scene has begun to leave, so an event can still arrive
            // without anyone to decode it.
            if (!msg->data || !m_gameMsg) return 0;
            m_gameMsg->executeGameMsg(static_cast<int>(msg->param), msg->len, msg->data);
            return 1;
        case MSG_PLATFORM_LOGIN_RESULT:
            checkTovikAuth(static_cast<int>(msg->param));
            return 1;
        case MSG_NETWORK_LOST:
            checkNetworkError();
            return 1;
        case MSG_TABLE_CHAT:
            onTableChat(msg);
            return 1;
        case MSG_RELATION_INFO: {
            // A failed query changes nothing; the heads keep the panel choice they had.
            if (msg->param != 0) return 1;
            const ZorOdariZoneProto::TResponseGetRelation* r =
                PlayerInfoModel::Get()->getUserRelationInfo();
            // This answers the query updatePlayerInfos sent. It is matched by uin because the
            // seats may have changed since then. The flag decides which of the two panels a press
            // on that head opens.
            for (int i = 0; i < 2; ++i)
                if (const TPlayerInfo* p = seated(i); p && p->tUserID.uUin == r->uUin)
                    m_plainPanel[i] = r->stRelation.bTag0;
            return 1;
        }
        case MSG_ENTER_FOREGROUND:
        case MSG_MESSENGER_NOT_INSTALLED:
        case MSG_SHARE_RESULT:
            // A share that never sent the app away must not leave the screen dead.
            m_busy = false;
            return 0;
        case MSG_SWITCH_WATCH_RESULT:
            if (msg->param == 0) {
                delayRotateChessboard(this);
            } else {
                // The waiting dialog from askSwitch has to go first, or its countdown would report
                // the same failure a second time.
                removeChildByTag(TAG_SWITCH_DIALOG);
                addDialog(100, 200, 0, "切换旁观视角失败，请稍后再试！");
            }
            return 0;
        case MSG_CHAT_PANEL_CLOSED:
            // What was typed in the chat panel is taken over into the label, from where btn_send
            // sends it.
            if (auto* chat = dynamic_cast<Text*>(getNodeByName("label_chat")))
                chat->setString(table->getChatContent());
            return 0;
        default:
            return 0;
    }
}

// --- chat

void WatchVSGameScene::onTableChat(const Msg* msg) {
    const unsigned int me = LoginModel::Get()->getUin();
    // Our own uin in param marks the reply to a line we sent, zero marks a line for the whole
    // table, and other values are ignored. The test against zero matters when our own uin is 0:
    // otherwise every table line would be taken for a reply.
    if (msg->param != 0 && msg->param == me) {
        ZorOdariZoneProto::TResponseTalkOnTable reply;
        if (!tablechat::decode(msg, reply)) return;
        // Success needs no action here: the input label was emptied on sending, and this reply
        // does not list the line.
        if (reply.iResult != 0) {
            removeGameDlg();
            addDialog(103, 200, 2, "消息发送失败!");
        }
        return;
    }
    if (msg->param != 0) return;
    ZorOdariZoneProto::TNotifyTalkOnTable note;
    if (!tablechat::decode(msg, note)) return;
    GameInfoModel* table = GameInfoModel::Get();
    const unsigned int sender = static_cast<unsigned int>(note.lSenderUin);
    std::string prefix;
    engine::Color3B colour = kBlack;
    // Viewers are searched before players. A sender found in neither list still gets his line, in
    // black and without a name.
    if (const TPlayerInfo* viewer = table->getViewerInfo(sender)) {
        // A muted viewer's line is dropped before it reaches the list or m_history, so unmuting
        // him later does not bring it back.
        if (viewer->bMask) return;
        prefix = shortName(viewer->sName) + "：";
        colour = sender == me ? engine::Color3B(71, 115, 41) : engine::Color3B(106, 68, 51);
    } else if (const TPlayerInfo* player = [&]() -> const TPlayerInfo* {
                   for (const TPlayerInfo& p : *table->getPlayerInfos())
                       if (p.tUserID.uUin == sender) return &p;
                   return nullptr;
               }()) {
        prefix = player->sName + "：";
        colour = engine::Color3B(163, 55, 1);
        const std::string& voice = note.sVoiceFile;
        // A name of one character or none counts as no clip. Clips are considered for seated
        // players alone, since the viewer branch does not look at this field.
        if (voice.size() > 1) {
            // Only the packaged phrase clips are ever played.
            if (ChatScene::isPhraseVoiceFile(voice))
                SoundManager::getInstance()->playNormalText(voice.c_str());
            else
                LOGD("voice name refused (%zu bytes)", voice.size());
        }
    }
    // The tag is the index the text is about to get in m_history, so the line must be listed
    // before the push: the first message gets tag 0 while the history is still empty.
    AddChatMsg(prefix + note.sChatText, colour, static_cast<int>(m_history.size()));
    m_history.push_back(note.sChatText);
    LOGD("chat line listed: sender %u", sender);
}

void WatchVSGameScene::AddChatMsg(const std::string& text, const engine::Color3B& colour, int tag) {
    auto* lv = dynamic_cast<engine::ui::ListView*>(getNodeByName("lv_chat"));
    if (!lv) return;
    const std::vector<std::string> lines =
        ChatStringAnalyze::ChatStringAnalyzeMsg(text, 26, 390, false);
    for (size_t i = 0; i < lines.size(); ++i) {
        Widget* item = engine::ui::LayoutReader::widgetFromJsonFile(kChatLine);
        if (!item) return;
        engine::ui::RichText* rich = engine::ui::RichText::create();
        rich->setContentSize(engine::Size(390, 30));
        rich->setAnchorPoint(Vec2(0, 0));
        rich->setClippingEnabled(false);
        if (engine::ui::LayoutParameter* p = engine::ui::LayoutParameter::create()) {
            p->setAlign(1);
            p->setMargin({15, 15, 0, 0});
            rich->setLayoutParameter(p);
        }
        ChatStringAnalyze::showStringLine(rich, lines[i], colour);
        // Lines after the first are set to a height of 45; the first keeps the height from its
        // layout file.
        if (i > 0) item->setContentSize(engine::Size(item->getContentSize().width, 45));
        if (Widget* holder = engine::ui::Helper::seekWidgetByName(item, "label_chat_msg")) {
            rich->setPosition(Vec2(0, 0));
            holder->addChild(rich);
        } else {
            item->addChild(rich);
        }
        item->setTag(tag);
        lv->pushBackCustomItem(item);
    }
    // Runs after all items are in, so that the last line of the newest message is the one in view.
    lv->scrollToBottom(0.1f, true);
}

// A tap is a start and an end with no scrolling in between. The start clears the flag, scrolling
// sets it, and an end with the flag set is ignored, so dragging through the list does not change
// the input label.
void WatchVSGameScene::onListViewItemEvent(engine::Ref* list, int event) {
    if (event == 0) {
        m_chatScrolled = false;
    } else if (event == 2) {
        m_chatScrolled = true;
    } else if (event == 1 && !m_chatScrolled) {
        auto* lv = dynamic_cast<engine::ui::ListView*>(list);
        if (!lv || lv != getNodeByName("lv_chat")) return;
        Widget* item = lv->getItem(lv->getCurSelectedIndex());
        const int tag = item ? item->getTag() : -1;
        // System lines carry -1 and stop here. For the others, the text goes into the input label
        // as it was sent, without the name in front of it.
        if (tag < 0 || tag >= static_cast<int>(m_history.size())) return;
        if (auto* chat = dynamic_cast<Text*>(getNodeByName("label_chat")))
            chat->setString(m_history[tag]);
    }
}

// --- heads

void WatchVSGameScene::loadDefalutHead(int head) {
    Widget* label = getNodeByName(kHeadLabels[head]);
    Widget* panel = getNodeByName("panel_head");
    // The old picture goes before any check that can fail, so on an early return the seat shows no
    // head and the pointer is null, not stale.
    if (m_heads[head]) m_heads[head]->removeFromParent();
    m_heads[head] = nullptr;
    if (!label || !panel) return;
    engine::Sprite* plain = engine::Sprite::create("defaultHead.png");
    if (!plain) return;
    // If the masked version cannot be made, the unmasked picture is used rather than none.
    engine::Sprite* sprite = engine::MaskedSprite::create(plain, "head_mask.png");
    if (!sprite) sprite = plain;
    scaleTo100(sprite);
    sprite->setPosition(label->getPosition());
    panel->addChild(sprite, 1);
    m_heads[head] = sprite;
}

// Redraws both seats from the model. The default head comes first and stands until the loader
// delivers the real picture to onNetDataLoader, or for good if there is none. An empty seat is
// skipped, not wiped; wiping is left to clearHead.
void WatchVSGameScene::updatePlayerInfos() {
    for (int i = 0; i < 2; ++i) {
        const TPlayerInfo* p = seated(i);
        if (!p) continue;
        // Remembered so that clearHead can still tell whose head this is after the model has
        // dropped the player.
        m_headUin[i] = p->tUserID.uUin;
        loadDefalutHead(i);
        if (!p->sHeadUrl.empty()) {
            // One loader serves a seat for the life of the scene. It is retained because the scene
            // keeps it beyond this call; the destructor releases it.
            if (!m_headLoaders[i]) {
                m_headLoaders[i] = NetDataLoader::create();
                if (m_headLoaders[i]) m_headLoaders[i]->retain();
            }
            // The uin travels with the request and comes back with the picture, which lets
            // onNetDataLoader see whether that player is still seated.
            if (m_headLoaders[i]) m_headLoaders[i]->load(p->sHeadUrl, this, p->tUserID.uUin);
        }
        addBtnEventListener(getNodeByName(kHeadLabels[i]));
        if (auto* name = dynamic_cast<Text*>(getNodeByName(kNameLabels[i])))
            name->setString(p->sName);
        if (auto* level = dynamic_cast<Text*>(getNodeByName(kLevelLabels[i])))
            level->setString(levelName(p->iRankPoint));
        showIf(getNodeByName(kHeadFrames[i]), true);
        showIf(getNodeByName(kLevelPictures[i]), true);
        // The answer arrives later as MSG_RELATION_INFO and sets m_plainPanel; until then a press
        // on the head uses the flag as it stands.
        MsgSDK::Get()->requestGetRelation(p->tUserID.uUin, p->tUserID.iOpenPlatType,
                                          p->tUserID.sOpenID);
    }
    updateSwitchButton();
    showLookerCount();
}

// Puts a loaded picture on the seat whose player has this uin now. If he left while it was
// loading, no seat matches and the picture is dropped instead of landing on someone else's head.
void WatchVSGameScene::onNetDataLoader(const char* path, unsigned int uin) {
    for (int i = 0; i < 2; ++i) {
        const TPlayerInfo* p = seated(i);
        if (!p || p->tUserID.uUin != uin) continue;
        // A null path or a missing file leaves picture null, which makes round null too and ends
        // in the default head below.
        engine::Sprite* picture =
            path && Utils::isFileExist(path, true) ? engine::Sprite::create(path) : nullptr;
        engine::Sprite* round = picture ? Utils::getHeadSprite(picture) : nullptr;
        Widget* label = getNodeByName(kHeadLabels[i]);
        Widget* panel = getNodeByName("panel_head");
        if (!round || !label || !panel) {
            loadDefalutHead(i);
            return;
        }
        // The old head is removed only here, when its replacement is ready to be shown.
        if (m_heads[i]) m_heads[i]->removeFromParent();
        scaleTo100(round);
        round->setPosition(label->getPosition());
        panel->addChild(round, 1);
        m_heads[i] = round;
        return;
    }
}

void WatchVSGameScene::clearHead(unsigned int uin) {
    for (int i = 0; i < 2; ++i) {
        // An empty seat is stored as 0, so a uin of 0 would match every empty seat; it is turned
        // away first.
        if (uin == 0 || m_headUin[i] != uin) continue;
        if (m_heads[i]) m_heads[i]->removeFromParent();
        m_heads[i] = nullptr;
        showIf(getNodeByName(kHeadFrames[i]), false);
        showIf(getNodeByName(kLevelPictures[i]), false);
        for (const char* name : {kNameLabels[i], kLevelLabels[i]})
            if (auto* t = dynamic_cast<Text*>(getNodeByName(name))) t->setString("");
        // An empty seat must not open a panel on touch; updatePlayerInfos adds the listener again
        // for the next player.
        if (Widget* label = getNodeByName(kHeadLabels[i])) removeBtnEventListener(label);
        // Back to the plain panel, so that the next player here does not inherit this one's answer
        // before his own arrives.
        m_plainPanel[i] = true;
        m_headUin[i] = 0;
    }
}

// Clears pictures and texts alone. Unlike clearHead it keeps the frames, the remembered uins and
// the touch listeners.
void WatchVSGameScene::resetPlayerInfo() {
    for (int i = 0; i < 2; ++i) {
        if (m_heads[i]) m_heads[i]->removeFromParent();
        m_heads[i] = nullptr;
        for (const char* name : {kNameLabels[i], kLevelLabels[i]})
            if (auto* t = dynamic_cast<Text*>(getNodeByName(name))) t->setString("");
    }
}

// --- panels

void WatchVSGameScene::showPlayerInfoPanel(const TPlayerInfo* record) {
    if (!record) return;
    // The old panel goes first, since the member can track one at a time and a forgotten panel
    // could no longer be closed. Event 309 in notifyEvent closes this one.
    removePanel(m_playerPanel);
    PlayerInfoScene* panel = PlayerInfoScene::create();
    if (!panel) return;
    panel->showPlayerInfo(record);
    panel->m_notifyTarget = this;
    addChild(panel, 10);
    m_playerPanel = panel;
}

void WatchVSGameScene::showOtherPlayerInfoPanel(const TPlayerInfo* record) {
    if (!record) return;
    // Kept in a member of its own, so closing one kind of panel leaves the other alone; event 310
    // closes this one.
    removePanel(m_otherPanel);
    otherPlayerInfoScene* panel = otherPlayerInfoScene::create();
    if (!panel) return;
    panel->showPlayerInfo(record);
    panel->m_notifyTarget = this;
    addChild(panel, 10);
    m_otherPanel = panel;
}

// The focus frame is switched off while the list is open, because the list then gets the keys.
// Hiding leaves the stored area and index as they are, so hideViews can light the same frame
// again.
void WatchVSGameScene::showViews() {
    if (m_lookers.isOpen()) return;
    setTVFocus(m_focusArea, m_focusIndex, false);
    m_lookers.show();
}

void WatchVSGameScene::hideViews() {
    // hideViews also runs for presses on widgets without an action of their own, so the frame is
    // relit only if hide() reports that it closed something.
    if (m_lookers.hide()) setTVFocus(m_focusArea, m_focusIndex, true);
}

void WatchVSGameScene::onDownloadFinish(unsigned int id, char* path) {
    m_lookers.onDownloadFinish(id, path);
}

// The list is closed directly and not through hideViews, so the focus frame is not lit again here.
// Notices shown with addDialog stay.
void WatchVSGameScene::removeOverlays() {
    ChatScene::hideChatPanel(this);
    removeGameDlg();
    removePanel(m_playerPanel);
    removePanel(m_otherPanel);
    m_lookers.hide();
}

// --- dialog results

void WatchVSGameScene::notifyEvent(BaseScene* sender, int eventId, int button) {
    // eventId is the id the dialog was created with, and button is what ended it: one of its
    // buttons or the countdown.
    switch (eventId) {
        case 213:
            // Dialog 213 covers both the notice of a lost connection and the wait for
            // reconnecting. The first button gives up and goes to the login screen, the second
            // tries again.
            if (button == DIALOG_FIRST_BUTTON) {
                removeGameDlg();
                MsgSDK::Get()->requestLeaveTable();
                destroyCodec();
                if (BaseScene* login = FrameServices::get()->createLoginScene())
                    engine::Director::getInstance()->replaceScene(login);
                LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
            } else if (button == DIALOG_SECOND_BUTTON) {
                removeGameDlg();
                // If the login could be started, the posted message brings up the waiting dialog
                // through checkLogining. If not, the posted loss brings back the first dialog
                // through checkNetworkError.
                if (ManageTovik::Get()->autoTovikLogin()) {
                    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
                    ManageMsg::Get()->appendMsg(MSG_LOGGING_IN, 0, nullptr, 0);
                } else {
                    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
                    ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
                }
            } else if (button == DIALOG_COUNTDOWN_OVER) {
                removeGameDlg();
                LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
                ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
                MsgSDK::Get()->requestLogout();
            }
            break;
        case 221:
        case 413:
            inviteResult(eventId, button);
            break;
        case 226:
            // No answer to the switch request within the 30 seconds counts as a failure and gets
            // the same notice as a refusal.
            if (button == DIALOG_COUNTDOWN_OVER) {
                removeChildByTag(TAG_SWITCH_DIALOG);
                addDialog(100, 200, 0, "切换旁观视角失败，请稍后再试！");
            }
            break;
        case 309:
            removePanel(m_playerPanel);
            break;
        case 310:
            removePanel(m_otherPanel);
            break;
        case 407:
        case 417:
            if (button == DIALOG_FIRST_BUTTON) removeGameDlg();
            break;
        case 410:
            if (button == DIALOG_FIRST_BUTTON) {
                // The sender is compared because the event need not come from the current game
                // dialog; an unrelated one must not be closed in its place.
                if (sender && sender == m_gameDlg) removeGameDlg();
                leaveToLobby(true);
            }
            break;
        case 419:
            if (button == DIALOG_FIRST_BUTTON) {
                removeGameDlg();
            } else if (button == DIALOG_SECOND_BUTTON) {
                removeGameDlg();
                leaveToLobby(true);
            }
            break;
        default:
            break;
    }
}

// Serves dialogs 221 and 413, which differ in the messenger they invite through. The first button
// closes the dialog, the second shares, and the countdown does nothing here.
void WatchVSGameScene::inviteResult(int eventId, int button) {
    if (button == DIALOG_FIRST_BUTTON) {
        removeGameDlg();
        return;
    }
    if (button != DIALOG_SECOND_BUTTON) return;
    removeGameDlg();
    if (m_busy) return;
    ManageTovik* tovik = ManageTovik::Get();
    // Checked before m_busy is set, so that the screen stays usable when that messenger cannot be
    // opened.
    const bool canOpen = eventId == 413 ? tovik->isCanOpenPim() : tovik->isCanOpenSV();
    if (!canOpen) {
        addDialog(103, 214, 2, eventId == 413 ? "未安装Pim" : "未安装Sarvo");
        return;
    }
    // Blocks buttons and further shares while the share is under way. The messages for return to
    // the foreground, a missing messenger and the share result clear it.
    m_busy = true;
    tovik->shareSarvoPimSceneSession(GameInfoModel::Get()->genInviteLookString(), "", "");
}

// --- buttons

void WatchVSGameScene::askSwitch() {
    // The waiting dialog gets its own tag instead of m_gameDlg, so that the result message and the
    // countdown can each close it without touching another dialog.
    if (DialogNewScene* d = DialogNewScene::create(103, 226, 30, "正在切换旁观视角,请稍候！")) {
        d->m_notifyTarget = this;
        addChild(d, 10, TAG_SWITCH_DIALOG);
    }
    // The other player than the one shown from below: seat 1 while turned, else seat 0.
    if (const TPlayerInfo* p = seated(m_boardTurned ? 1 : 0))
        MsgSDK::Get()->requestSwitchWatch(p->tUserID.uUin, p->tUserID.iOpenPlatType);
}

void WatchVSGameScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    // A press counts when the finger lifts. While m_busy is set, for a share or for leaving,
    // buttons do nothing; presses from the remote pass through here as well and are held back the
    // same way.
    if (type != Widget::TouchEventType::ENDED || m_busy) return;
    auto* w = dynamic_cast<Widget*>(sender);
    const std::string name = w ? w->getName() : std::string();
    if (name == "btn_switch") {
        askSwitch();
    } else if (name == "image_chessboard") {
        showBigChessBoard();
    } else if (name == "panel_out") {
        hideBigChessBoard();
    } else if (name == "btn_look") {
        showViews();
    } else if (name == "btn_invite") {
        removeGameDlg();
        // The login type picks the messenger: 101 leads to dialog 221, 100 to dialog 413, both
        // handled by inviteResult. Type 102, a guest, is told that inviting is not open to him,
        // and other types get no dialog.
        switch (ManageTovik::Get()->getLoginType()) {
            case 102:
                showGameDlg(100, 407, 0, "该功能为邀请Sarvo或手Pim好友,游客身份暂不支持该功能");
                break;
            case 101:
                showGameDlg(101, 221, 0, "去邀请好友一起玩吧!");
                break;
            case 100:
                showGameDlg(101, 413, 0, "去邀请好友一起玩吧!");
                break;
            default:
                break;
        }
    } else if (name == "btn_return") {
        // Set before leaving so that a second press cannot send another request or replace the
        // scene twice.
        m_busy = true;
        removeGameDlg();
        leaveToLobby(true);
    } else if (name == "chat") {
        ChatScene::showChatPanel(this, "");
    } else if (name == "label_chat") {
        auto* chat = dynamic_cast<Text*>(w);
        ChatScene::showChatPanel(this, chat ? chat->getString() : std::string());
    } else if (name == "btn_send") {
        auto* chat = dynamic_cast<Text*>(getNodeByName("label_chat"));
        // An empty line is not sent. The label is emptied at once without waiting for the reply,
        // which onTableChat uses only to report a failure.
        if (chat && !chat->getString().empty()) {
            MsgSDK::Get()->requestTalkOnTable(chat->getString(), "");
            chat->setString("");
        }
    } else if (name == kHeadLabels[0] || name == kHeadLabels[1]) {
        ChatScene::hideChatPanel(this);
        const int head = name == kHeadLabels[0] ? 0 : 1;
        if (const TPlayerInfo* p = seated(head)) {
            // seated() points into the model's list, so the record is copied before any panel
            // work. The copy ends with this block, so the panel must have read it by the time
            // showPlayerInfo returns.
            const TPlayerInfo copy = *p;
            if (m_plainPanel[head])
                showPlayerInfoPanel(&copy);
            else
                showOtherPlayerInfoPanel(&copy);
        }
    } else {
        hideViews();
    }
}

// --- remote

void WatchVSGameScene::setTVFocus(int area, int index, bool show) {
    // An area or index outside the tables leaves frame null, and then no widget is shown or
    // hidden.
    const char* frame = nullptr;
    if (area == AREA_LEFT && index >= 0 && index < 2) frame = kLeftFrames[index];
    if (area == AREA_RIGHT && index >= 0 && index < 4) frame = kRightFrames[index];
    Widget* w = frame ? getNodeByName(frame) : nullptr;
    showIf(w, show);
    // Hiding stops here and keeps the stored focus, which lets callers switch the frame off for a
    // while and later light it again with the same two values.
    if (!show) return;
    m_focusArea = area;
    m_focusIndex = index;
    // The place remembered for an area changes only if its frame exists in the layout, so
    // returning to that area lands on a frame that can be seen.
    if (w) m_remembered[area] = index;
}

// Plays the end of a touch on the widget, so that the remote and the finger share one path,
// including the check of m_busy.
void WatchVSGameScene::pressWidget(const char* name) {
    if (Widget* w = getNodeByName(name)) onBtnEventCallBack(w, Widget::TouchEventType::ENDED);
}

void WatchVSGameScene::onKeyEnter() {
    if (m_focusArea == AREA_LEFT && m_focusIndex >= 0 && m_focusIndex < 2) {
        pressWidget(kLeftTargets[m_focusIndex]);
    } else if (m_focusArea == AREA_RIGHT && m_focusIndex >= 0 && m_focusIndex < 4) {
        // The switch and the heads answer the remote even while they take no touches; a head
        // only while its seat is taken.
        if ((m_focusIndex == 0 || m_focusIndex == 2) && !seated(m_focusIndex / 2)) return;
        pressWidget(kRightTargets[m_focusIndex]);
    }
}

// The topmost layer takes the key and nothing below sees it: first the game dialog, then the
// lookers list, then an open panel or the chat panel, and last the screen itself.
void WatchVSGameScene::receiveKeyCode(int key) {
    if (BaseScene* d = m_gameDlg) {
        d->receiveKeyCode(key);
        return;
    }
    if (m_lookers.isOpen()) {
        if (key == RemoteKey::Back)
            hideViews();
        else
            m_lookers.receiveKeyCode(key);
        return;
    }
    for (BaseScene* s :
         {m_playerPanel, m_otherPanel, dynamic_cast<BaseScene*>(getChildByTag(TAG_CHAT_PANEL))})
        if (s) {
            s->receiveKeyCode(key);
            return;
        }
    if (key == RemoteKey::Back) {
        onKeyBackReleased();
        return;
    }
    if (RemoteKey::isConfirm(key)) {
        onKeyEnter();
        return;
    }
    // The left area is a row of two, the right one a column of four. From the return button, Right
    // goes to the chat, and Right again to the place last used on the right; Left from there goes
    // back to the last place on the left.
    int area = m_focusArea, index = m_focusIndex;
    if (area == AREA_LEFT) {
        if (key == RemoteKey::Left && index > 0) {
            index -= 1;
        } else if (key == RemoteKey::Right) {
            if (index == 1) {
                area = AREA_RIGHT;
                index = m_remembered[AREA_RIGHT];
            } else {
                index = 1;
            }
        }
    } else if (area == AREA_RIGHT) {
        if (key == RemoteKey::Left) {
            area = AREA_LEFT;
            index = m_remembered[AREA_LEFT];
        } else if (key == RemoteKey::Up && index > 0) {
            index -= 1;
        } else if (key == RemoteKey::Down && index < 3) {
            index += 1;
        }
    }
    if (area == m_focusArea && index == m_focusIndex) return;
    // The old frame must be hidden first: showing the new one overwrites m_focusArea and
    // m_focusIndex, and the old place would be lost.
    setTVFocus(m_focusArea, m_focusIndex, false);
    setTVFocus(area, index, true);
}

// Closes one layer at a time: the big board, then the dialog, and with neither open it leaves for
// the lobby. m_busy keeps a repeated key from leaving twice.
int WatchVSGameScene::onKeyBackReleased() {
    if (m_bigBoard) {
        hideBigChessBoard();
    } else if (m_gameDlg) {
        removeGameDlg();
    } else if (!m_busy) {
        m_busy = true;
        leaveToLobby(true);
    }
    return 1;
}

// --- connection results

void WatchVSGameScene::checkNetworkError() {
    // The status is set and the connection dropped before the dialog appears, so a retry from its
    // second button starts from a logged-out state.
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    MsgSDK::Get()->requestDisconnSvr(false);
    showGameDlg(105, 213, 3, "您已断线，请检查网络设置！");
    // Arms checkLogining, which shows its waiting dialog only after a loss has been noticed here.
    m_reconnecting = true;
}

void WatchVSGameScene::checkLogining() {
    if (!m_reconnecting) return;
    // Carries the same id as the notice of the loss, so its buttons and the end of its 30 seconds
    // run through the same branch of notifyEvent.
    showGameDlg(103, 213, 30, "正在拼命连接...");
}

void WatchVSGameScene::checkLogined() {
    removeGameDlg();
    LoginModel* login = LoginModel::Get();
    // If the login found a game to return to, its zone is taken over and the replay requested. The
    // record is cleared last because the zone is read from it.
    if (login->hasGameReplay() && login->getGameReplayState() == 3) {
        zoneID = login->getGameReplay().iReplayZoneID;
        MsgSDK::Get()->requestReplay(static_cast<short>(zoneID));
        login->clearGameReplay();
        return;
    }
    // Without such a game the watched table counts as gone: it is left, and dialog 410 leads to
    // the lobby.
    MsgSDK::Get()->requestLeaveTable();
    showGameDlg(100, 410, 0, "棋桌已解散");
    m_reconnecting = false;
    login->clearGameReplay();
}

void WatchVSGameScene::checkTovikAuth(int code) {
    std::string error;
    // Codes that are not failures end here and change nothing; for a failure the call fills in the
    // text shown on the login screen.
    if (!tableconnection::platformLoginFailed(code, error)) return;
    destroyCodec();
    MsgSDK::Get()->requestLeaveTable();
    tableconnection::showLoginScreen(error);
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
}
