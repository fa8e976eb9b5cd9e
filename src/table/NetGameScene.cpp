// The online table's life cycle: construction, the ways in, the delayed board build, the
// queued messages, the dialog and panel results, the connection handlers and leaving.
#include "table/NetGameScene.h"

#include <android/log.h>

#include <cstring>

#include "board/RemoteKey.h"
#include "engine/Array.h"
#include "engine/Director.h"
#include "engine/SceneReader.h"
#include "engine/String.h"
#include "engine/UserDefault.h"
#include "engine/ui/Widget.h"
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
#include "table/TableConnection.h"
#include "table/TableServices.h"
#include "table/XqPiece.h"
#include "table/timeRule10Scene.h"
#include "util/DownloadManger.h"
#include "util/MD5Run.h"
#include "util/NetDataLoader.h"
#include "util/StringHelper.h"
#include "util/Utils.h"
#include "xqengine/QiPuData.h"

#define LOG_TAG "NetGameScene"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

using engine::Vec2;
using engine::ui::Text;
using engine::ui::Widget;

namespace {

const char* const kReplayTimeoutKey = "NetGameScene::replayTimeout";
const char* const kBuildKey = "NetGameScene::initNodeSceneInfo";

// The rules card's stored key by zone; none for the zones without a card.
const char* ruleKeyOfZone(int zone) {
    switch (zone) {
        case 3:
            return "cs_ruleInfoQili";
        case 6:
            return "cs_ruleInfoQuick";
        case 1:
            return "cs_ruleInfo10";
        case 2:
            return "cs_ruleInfo20";
        default:
            return nullptr;
    }
}

bool loggedIn() {
    return LoginModel::Get()->isLogined();
}

}  // namespace

NetGameScene* NetGameScene::create() {
    return createScene<NetGameScene>();
}

// The lookers list gets this scene twice, as the owner of its panel and as the receiver of its
// downloads. It only keeps the references here; nothing is put on the scene until the list is
// shown.
NetGameScene::NetGameScene()
    : m_lookers(
          *this, this,
          {"chess_gameui_common/lianwang/chess_gamelookers_lookers.ExportJson",
           "chess_gameui_common/lianwang/chess_gamelookers_lookers_start.ExportJson",
           "chess_gameui_common/lianwang/chess_gamelookers_lookers_item.ExportJson",
           "panel_gamelookers_bk", "panel_gamelookers",
           "chess_gameui_common/lianwang/lookers_bk.png", "chess_gameui_common/lianwang/", false},
          [this](const ZorOdariCommProto::TPlayerInfo* p) { showPlayerInfoPanel(p); }) {
    isBeginGame = false;
    m_chat = std::make_unique<TableChatTraffic>(*this);
    m_drawnListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        engine::Director::EVENT_AFTER_VISIT, [this](engine::EventCustom* e) {
            // The event is dispatched through the shared director, so only one that carries this
            // scene as its data is taken.
            if (!e || e->getUserData() != this) return;
            // The text is logged after the visit and then cleared, so a move is logged once,
            // however many frames follow.
            if (!m_drawnMoveLog.empty()) {
                LOGD("%s", m_drawnMoveLog.c_str());
                m_drawnMoveLog.clear();
            }
            const bool myTurn = isBeginGame && inputEnabled() && isPlayerCountTime();
            if (myTurn && !m_turnLogged) LOGD("my turn: the board takes input");
            // Keeping the last state logs only the change to the own turn. States off, on, on,
            // off, on give two log lines.
            m_turnLogged = myTurn;
        });
    // Paired with the release() in the destructor, so the pointer stays valid until it has been
    // removed from the dispatcher.
    m_drawnListener->retain();
}

NetGameScene::~NetGameScene() {
    // The director may already be gone at shutdown, hence the peek. The listener goes first
    // because its lambda uses this scene.
    if (engine::Director* d = engine::Director::peekInstance())
        d->getEventDispatcher()->removeEventListener(m_drawnListener);
    m_drawnListener->release();
    removeProfilePanels();
    if (m_gameOverPanel) {
        // The panel's target is cleared before it is removed, so that it cannot report to a scene
        // that is being destroyed.
        m_gameOverPanel->m_notifyTarget = nullptr;
        m_gameOverPanel->removeFromParent();
        m_gameOverPanel->release();
        m_gameOverPanel = nullptr;
    }
    for (engine::Sprite* head : {m_myHead, m_otherHead})
        if (head) head->removeFromParent();
    m_myHead = m_otherHead = nullptr;
    m_chat.reset();
    // Has to run in the destructor's body: the list finds its panel through this scene, and
    // m_lookers itself is destroyed only after the body ends. It also comes before the download
    // manager is destroyed, so pending heads can still be cancelled.
    m_lookers.hide();
    closeRuleCard();
    if (DownloadManger* dm = DownloadManger::peekDownloadManger()) dm->cancelTask(this);
    DownloadManger::destroyDownloadManger();
    for (NetDataLoader* l : {m_myHeadLoader, m_otherHeadLoader})
        if (l) l->release();
    m_myHeadLoader = m_otherHeadLoader = nullptr;
    if (m_boardLayer) m_boardLayer->removeFromParent();
    if (m_controlLayer) m_controlLayer->removeFromParent();
    delSpotV();
    // Often null by now, since the ways out of the scene release it themselves. They clear the
    // pointer each time, which keeps the release to one.
    if (m_gameMsg) m_gameMsg->release();
    m_gameMsg = nullptr;
    XqPiece::delXqPiece();
    GameInfoModel::Get()->setChatContent("");
}

// Marks the table as one to go back to. layoutAfterVisit() reads the flag and asks for a replay of
// this zone, unless the player entered already seated.
void NetGameScene::setCurGameState(int zone) {
    m_resumeGame = true;
    zoneID = zone;
}

// Copies a layout widget onto the control layer and switches the original off. The original stays
// in the layout, because placeClone() later reads its position from it. The copy starts hidden and
// deaf to touches, and the result is null when the widget or the control layer is missing, so the
// layer must be loaded first.
engine::ui::Widget* NetGameScene::cloneInto(const char* layoutName, int z, int tag) {
    Widget* original = getNodeByName(layoutName);
    if (!original || !m_controlLayer) return nullptr;
    original->setVisible(false);
    original->setTouchEnabled(false);
    Widget* copy = original->clone();
    copy->setVisible(false);
    copy->setTouchEnabled(false);
    m_controlLayer->addChild(copy, z, tag);
    return copy;
}

bool NetGameScene::init() {
    if (!BaseGame::init("chess_gameui_common/lianwang/lianwang.ExportJson")) return false;
    RANK_TOP = 1;
    FILE_LEFT = 1;
    // Held as a raw pointer with one reference of its own; each way out of the scene releases it
    // and sets it to null.
    m_gameMsg = new GameMsg(this);

    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    if (engine::Sprite* bg = engine::Sprite::create("common_bg_new2.jpg")) {
        bg->setAnchorPoint(Vec2(0.5f, 0.5f));
        bg->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        engine::Size s = bg->getContentSize();
        // Width and height are scaled separately to fill the screen, and an empty picture is
        // skipped to avoid dividing by zero. A 1280 x 720 picture on a 1920 x 1080 screen gets 1.5
        // both ways.
        if (s.width > 0 && s.height > 0) {
            bg->setScaleX(visible.width / s.width);
            bg->setScaleY(visible.height / s.height);
        }
        addChild(bg, 0);
    }

    m_controlLayer = engine::SceneReader::getInstance()->createNodeWithSceneFile(
        "chess_gamescene_common/game_ex.json");
    if (!m_controlLayer) return false;
    addChild(m_controlLayer, 10);
    if (auto* mid = dynamic_cast<engine::ui::Layout*>(getNodeByName("Panel_mid")))
        mid->setBackGroundImage("chess_gamebg_new/chessboard.png");
    m_qipan = getNodeByName("qipan");
    if (m_qipan) m_qipan->setVisible(false);
    if (Widget* dot = getNodeByName("qishidian")) {
        // Held while it changes parents; without the extra reference, removing it from the layout
        // could destroy it before it is added again.
        dot->retain();
        dot->removeFromParent();
        dot->setVisible(false);
        m_controlLayer->addChild(dot);
        dot->release();
    }

    m_beginBtn = cloneInto("beginBtn", 0);
    m_changeTableBtn = cloneInto("changeTableBtn", 0);
    // The layout has two continue buttons. The one this zone does not use is hidden here and the
    // other is cloned below. layoutAfterVisit() must pick the same name for the zone, or the clone
    // lands in the wrong place.
    if (Widget* w = getNodeByName(zoneID == 3 ? "continueBtn_friend" : "continueBtn")) {
        w->setVisible(false);
        w->setTouchEnabled(false);
    }
    m_continueBtn = cloneInto(zoneID == 3 ? "continueBtn" : "continueBtn_friend", 0);
    for (Widget* b : {m_beginBtn, m_changeTableBtn, m_continueBtn}) {
        addBtnEventListener(b);
        hideButton(b);
    }
    // A first value only; layoutAfterVisit() reads it again once the button has its real place.
    if (m_beginBtn) m_beginHome = m_beginBtn->getPosition();
    m_chatBtn = getNodeByName("chatBtn");
    m_menuBtn = getNodeByName("meunBtn");
    addBtnEventListener(m_chatBtn);
    addBtnEventListener(m_menuBtn);

    for (const char* name : {"timeoutLabel", "yizhunbei_other", "yizhunbei_me"})
        setWidgetVisible(name, false);
    m_readyOther = cloneInto("yizhunbei_other", 0);
    m_readyMe = cloneInto("yizhunbei_me", 0);
    m_headOther = getNodeByName("head_other");
    m_headMe = getNodeByName("head_me");
    addBtnEventListener(m_headOther);
    addBtnEventListener(m_headMe);
    if (Widget* menuBg = getNodeByName("Panel_menu_bg")) {
        menuBg->setTouchEnabled(false);
        menuBg->addTouchEventListener(
            [this](engine::Ref* s, Widget::TouchEventType t) { touchedEvent(s, t); });
    }
    m_lookon = getNodeByName("lookon");
    m_lookonNum = dynamic_cast<Text*>(getNodeByName("lookonNum"));
    m_invite = getNodeByName("invite");
    if (zoneID == 3) {
        if (m_lookon) m_lookon->setVisible(false);
        if (m_lookonNum) m_lookonNum->setVisible(false);
        if (m_invite) m_invite->setVisible(false);
    } else {
        if (m_lookon) m_lookon->setVisible(true);
        addBtnEventListener(m_lookon);
        addBtnEventListener(m_invite);
    }
    if (ManageTovik::Get()->getLoginType() == 101 && !ManageTovik::Get()->isCanOpenSV() &&
        m_invite) {
        m_invite->setVisible(false);
        m_invite->setTouchEnabled(false);
    }

    setWidgetVisible("offlineOther", false);
    setWidgetVisible("offlineMe", false);
    m_hintPanel = cloneInto("chackTip", 20);
    m_focusFrame = cloneInto("btnFocus", 20, TAG_FOCUS_FRAME);
    for (const char* name :
         {"userInfo_me_name", "userInfo_me_lv", "userInfo_other_name", "userInfo_other_lv"})
        if (auto* t = dynamic_cast<Text*>(getNodeByName(name))) t->setString("");
    for (const char* name : {"game_me_Time", "step_me_Time", "game_me_TimeMid", "game_other_Time",
                             "step_other_Time", "game_other_TimeMid"})
        setWidgetVisible(name, false);
    if (Widget* searching = getNodeByName("searchingLabel")) {
        Utils::setTextMediumFont(searching);
        searching->setVisible(false);
    }
    drawCurrentTime();

    GameInfoModel* table = GameInfoModel::Get();
    const ZorOdariCommProto::TPlayerInfo* mine = table->getMyPlayerInfo();
    // Already seated when the scene opens: a made-up success message is run through execute(), so
    // this entry takes the same path as a sit-down answer. The message lives on the stack, which
    // works because execute() is called directly and not through the queue.
    if (mine && mine->ePlayerStatus == 0 && zoneID != 3) {
        Msg synthetic;
        synthetic.id = MSG_SIT_DOWN_RESULT;
        synthetic.param = 0;
        execute(&synthetic);
    } else if (zoneID == 3) {
        // The ids 209, 215 and 208 come back in notifyEvent(), where the first button of each of
        // these waiting dialogs leaves the table.
        showGameDlg(107, 209, 0, "正在寻找棋力相当的对手...");
    } else if (zoneID == 4 || zoneID == 5) {
        showGameDlg(107, 215, 0, "正在进桌，请稍候...");
    } else {
        showGameDlg(107, 208, 0, "正在进桌，请稍候...");
    }

    makeCursorSprites();
    m_cursorFile = FILE_LEFT;
    m_cursorRank = RANK_TOP;
    // The qualified call sends the board's file and rank to the base version. The unqualified call
    // below passes an area and an item of this scene's own focus.
    BaseGame::setTVFocus(FILE_LEFT, RANK_TOP, false);
    m_selectedSquare = -1;
    m_focusArea = AREA_MIDDLE;
    m_focusItem = 4;
    setTVFocus(m_focusArea, m_focusItem, false);

    scaleToFitScene(false);
    // Until this is set, onKeyBackReleased() ignores the back key and returns 0.
    m_backKeyOn = true;
    m_leaveAfterPanel = false;
    initTimeCountDown();
    setClocksFrozen(false);
    return true;
}

void NetGameScene::setWidgetVisible(const char* name, bool visible) {
    if (Widget* w = getNodeByName(name)) w->setVisible(visible);
}

// Gives a clone the place its original has inside Panel_mid. The original's position is a fraction
// of the panel, and the panel's size is scaled by the root widget. A panel at x 300, 600 wide and
// scaled by 1.5, puts a fraction of 0.5 at 300 + 900 * 0.5 = 750.
void NetGameScene::placeClone(Widget* clone, const char* layoutName) {
    Widget* original = getNodeByName(layoutName);
    Widget* mid = getNodeByName("Panel_mid");
    if (!clone || !original || !mid || !m_rootWidget) return;
    Vec2 pos = mid->getWorldPosition();
    engine::Size size(mid->getContentSize().width * m_rootWidget->getScaleX(),
                      mid->getContentSize().height * m_rootWidget->getScaleY());
    const Vec2& pct = original->getPositionPercent();
    clone->setPosition(Vec2(pos.x + size.width * pct.x, pos.y + size.height * pct.y));
}

// Places the clones from the panel's world position, then starts the entry that fits how the table
// was reached, and last schedules the board build.
void NetGameScene::layoutAfterVisit(engine::EventCustom*) {
    Vec2 pos;
    engine::Size size;
    Widget* mid = getNodeByName("Panel_mid");
    if (mid && m_rootWidget) {
        pos = mid->getWorldPosition();
        size = engine::Size(mid->getContentSize().width * m_rootWidget->getScaleX(),
                            mid->getContentSize().height * m_rootWidget->getScaleY());
    }
    if (m_hintPanel) {
        m_hintPanel->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_hintPanel->setPosition(Vec2(pos.x + size.width / 2, pos.y + size.height / 2));
    }
    placeClone(m_beginBtn, "beginBtn");
    placeClone(m_changeTableBtn, "changeTableBtn");
    placeClone(m_continueBtn, zoneID == 3 ? "continueBtn" : "continueBtn_friend");
    // Must be read before seatedEntry() runs, since that moves the button to the continue button's
    // place.
    if (m_beginBtn) m_beginHome = m_beginBtn->getPosition();
    placeClone(m_readyOther, "yizhunbei_other");
    placeClone(m_readyMe, "yizhunbei_me");

    GameInfoModel* table = GameInfoModel::Get();
    const ZorOdariCommProto::TPlayerInfo* mine = table->getMyPlayerInfo();
    // With a seat taken only the begin button is offered, standing where the continue button would
    // be.
    auto seatedEntry = [&] {
        if (m_beginBtn && m_continueBtn) m_beginBtn->setPosition(m_continueBtn->getPosition());
        showButton(m_beginBtn);
        hideButton(m_changeTableBtn);
        hideButton(m_continueBtn);
    };
    // The order decides. A player who entered seated wins over a table to resume; then comes a
    // friend table (zone 4 or 5) before its first round with the own status at 0; zone 3 asks for
    // a seat only when none of these holds.
    if (m_enteredSeated) {
        seatedEntry();
    } else if (m_resumeGame) {
        MsgSDK::Get()->requestReplay(static_cast<short>(zoneID));
        if (DialogNewScene* d = DialogNewScene::create(103, 206, 0, "正在重新连接游戏，请稍候！")) {
            d->m_notifyTarget = this;
            addChild(d, 10, TAG_RESUME_DIALOG);
        }
        // Gives the replay ten seconds. replayTimeout() tells from the dialog under
        // TAG_RESUME_DIALOG whether the wait is still on, and onSitDownResult() removes that
        // dialog.
        scheduleOnce([this](float dt) { replayTimeout(dt); }, 10.0f, kReplayTimeoutKey);
    } else if ((zoneID == 4 || zoneID == 5) && table->getRoundNumber() == 0 && mine &&
               mine->ePlayerStatus == 0) {
        seatedEntry();
    } else if (zoneID == 3) {
        MsgSDK::Get()->requestSitTable(3);
    }
    LEFTBAR = static_cast<int>(pos.x + 3);
    TOPBAR = static_cast<int>(pos.y + 12);
    // The board is built by the scheduler a moment later, not inside this call. Until it is done
    // m_layoutReady stays false and several message handlers skip the player views.
    scheduleOnce([this](float dt) { initNodeSceneInfo(dt); }, 0.01f, kBuildKey);
}

void NetGameScene::initNodeSceneInfo(float) {
    // Builds once; a second call finds the board layer and returns. If the scene file cannot be
    // loaded, m_layoutReady stays false.
    if (m_boardLayer) return;
    m_boardLayer = engine::SceneReader::getInstance()->createNodeWithSceneFile(
        "chess_gamescene_common/game.json");
    if (!m_boardLayer) return;
    // One below the control layer's 10, so buttons and dialogs are drawn over the board.
    addChild(m_boardLayer, 9);
    XqPiece::initXqPiece2(this);
    resetData();
    Vec2 pos;
    engine::Size size;
    if (Widget* mid = getNodeByName("Panel_mid")) {
        pos = mid->getWorldPosition();
        size = mid->getContentSize();
    }
    const float cx = pos.x + size.width / 2, cy = pos.y + size.height / 2;
    const struct {
        int tag;
        float x, y;
    } places[] = {{10138, cx, cy},
                  {10169, cx, pos.y + 118},
                  {10170, cx, pos.y + size.height - 110},
                  {10309, cx, cy},
                  {10310, cx, cy}};
    // Each armature is placed and hidden until it is needed; one missing from the scene files is
    // skipped. With the panel at y 40 and 900 high, 10169 goes to y 158 and 10170 to y 830.
    for (const auto& p : places)
        if (engine::Armature* a = getArmatureByID(p.tag)) {
            a->setPosition(p.x, p.y);
            a->setVisible(false);
        }
    initPlayersInfo();
    updateMyPlayerInfo();
    updateOtherPlayerInfo();
    // The game may have begun before the board existed. It is then started here with the colour
    // and move number already known; otherwise the views for waiting players are shown.
    if (isBeginGame) {
        beginGame(myChessColor, getMoveNumber());
    } else {
        updateMyControlViewEx(true);
        updateOtherControlView(true);
    }
    // Set last, because the handlers that check it go straight to the views prepared above.
    m_layoutReady = true;
}

engine::Armature* NetGameScene::getArmatureByID(int tag) {
    if (!m_boardLayer && !m_controlLayer) return nullptr;
    // The board layer is asked first, so a tag present in both layers gives the board's armature.
    if (m_boardLayer)
        if (engine::Armature* a = engine::SceneReader::armatureOfChild(m_boardLayer, tag)) return a;
    if (m_controlLayer) return engine::SceneReader::armatureOfChild(m_controlLayer, tag);
    return nullptr;
}

void NetGameScene::makeCursorSprites() {
    engine::Sprite* plain = engine::Sprite::create("chess_gamebg_new/qizhiselect.png");
    engine::Sprite* onSelected = engine::Sprite::create("chess_gamebg_new/qizhiselectfocus.png");
    m_focusCursor = plain;
    m_selectCursor = onSelected;
    for (engine::Sprite* cursor : {plain, onSelected}) {
        if (!cursor) continue;
        // The cursor stands 12 px above the grid point; its picture is centred on the point.
        const float h = cursor->getContentSize().height;
        // The anchor is a fraction of the height, so the 12 px are divided by it. For a picture 96
        // px high it becomes 0.5 + 12 / 96 = 0.625, which puts the picture's middle 12 px below
        // the node's position. A height of zero keeps the default anchor.
        if (h > 0) cursor->setAnchorPoint(Vec2(0.5f, 0.5f + 12.0f / h));
        cursor->setVisible(false);
        // Both cursors carry the same tag, so they are told apart by m_focusCursor and
        // m_selectCursor, not by a search for the tag.
        addChild(cursor, 5, TAG_CURSOR);
    }
}

std::string NetGameScene::md5Name(const std::string& text) {
    char out[33] = {};
    MD5Run(reinterpret_cast<const unsigned char*>(text.c_str()), out);
    return out;
}

int NetGameScene::qiPuMoveCount() {
    return static_cast<int>(QiPuData::qiPuVec.size());
}

void NetGameScene::onEnterTransitionDidFinish() {
    BaseGame::onEnterTransitionDidFinish();
    // A login that is already gone when the scene has come in is treated like a lost connection.
    if (!loggedIn()) checkNetworkError();
}

// --- the game dialog

void NetGameScene::removeGameDlg() {
    if (engine::Node* child = getChildByTag(kDialogTag)) {
        // The target is cleared first, so the dialog cannot report its own removal back to this
        // scene. With no dialog on screen only the pointer is reset.
        if (auto* scene = dynamic_cast<BaseScene*>(child)) scene->m_notifyTarget = nullptr;
        child->removeFromParentAndCleanup(true);
    }
    m_gameDlg = nullptr;
}

// Keeps at most one game dialog: the old one goes before the new one is made. If the new one
// cannot be created, none is shown and m_gameDlg stays null.
void NetGameScene::showGameDlg(int style, int dialogId, int seconds, const std::string& text) {
    removeGameDlg();
    DialogNewScene* d = DialogNewScene::create(style, dialogId, seconds, text);
    if (!d) return;
    d->m_notifyTarget = this;
    addChild(d, 10, kDialogTag);
    // notifyEvent() compares the sender with this pointer to tell the current dialog from other
    // senders.
    m_gameDlg = d;
}

// The waiting dialog's id chooses a general text and the id of the error dialog; the code may then
// replace the text but not the id. So 217 with code 0 keeps the friend-table text, while 209 with
// code 31 says the server is full, both under 211. Codes without a text of their own are shown in
// brackets.
void NetGameScene::showFindError(int dialogId, int code, const std::string&, bool) {
    std::string text = "进入游戏失败，请稍后再试！";
    int resultId = 210;
    if (dialogId == 209) {
        text = "寻找对手失败，请稍后再试！";
        resultId = 211;
    } else if (dialogId == 217) {
        text = "创建好友桌失败，请稍后再试！";
        resultId = 211;
    } else if (dialogId == 218) {
        text = "加入好友桌失败，请稍后再试！";
        resultId = 211;
    }
    switch (code) {
        case 0:
            break;
        case 5:
        case 31:
            text = "服务器已满员。";
            break;
        case 30:
            text = "本月评测局数200已达上限，请下月再进行新的评测。";
            break;
        case 501:
        case 502:
            text = "暂时没有棋力相差1级之内的对手";
            break;
        case 505:
            text = "棋桌已解散，请选择其他场次对局吧";
            break;
        default:
            text = "进入游戏失败，请稍后再试！(" + std::to_string(code) + ")";
            break;
    }
    showGameDlg(100, resultId, 0, text);
}

// The ids shown here are those of the waiting dialogs, so the first button leads back to the zone
// list in the same way.
void NetGameScene::SittingDownTimeout(float dt) {
    BaseGame::SittingDownTimeout(dt);
    removeGameDlg();
    if (zoneID == 3)
        showGameDlg(100, 209, 0, "匹配超时");
    else
        showGameDlg(100, 208, 0, "坐下超时");
}

void NetGameScene::replayTimeout(float) {
    engine::Node* wait = getChildByTag(TAG_RESUME_DIALOG);
    // No waiting dialog means that the wait has ended some other way, and the timer has nothing to
    // do.
    if (!wait) return;
    if (auto* scene = dynamic_cast<BaseScene*>(wait)) scene->m_notifyTarget = nullptr;
    wait->removeFromParentAndCleanup(true);
    showGameDlg(100, 410, 0, "棋桌已解散！");
}

// --- sitting down

void NetGameScene::onSitDownResult(int result) {
    removeGameDlg();
    // The qualified call runs the base part alone; this class's version would put up a timeout
    // dialog.
    if (zoneID >= 1 && zoneID <= 7) BaseGame::SittingDownTimeout(0);
    if (engine::Node* wait = getChildByTag(TAG_RESUME_DIALOG))
        wait->removeFromParentAndCleanup(true);
    GameInfoModel* table = GameInfoModel::Get();
    if (result != 0) {
        // This code gets the dissolved-table text in every zone, so it is tested before the zones.
        if (result == 2001) {
            showGameDlg(100, 410, 0, "棋桌已解散！");
        } else if (zoneID == 3) {
            showFindError(209, result);
        } else if (zoneID == 4 || zoneID == 5) {
            // The code is not shown at a friend table.
            showFindError(217, 0);
        } else {
            showFindError(208, result);
        }
    } else {
        LOGD("seated: zone %d, table %d, seat %d", zoneID, table->getTableID(),
             table->getMySeatID());
        // Before the board build there are no views to update; initNodeSceneInfo() brings them up
        // to date when it runs.
        if (m_layoutReady) {
            updateMyControlView(false);
            updateOtherControlView(false);
        }
        table->resetRoundNumber();
        // At a friend table with a single player record the start is requested at once.
        if ((zoneID == 4 || zoneID == 5) && table->getPlayerInfos()->size() == 1)
            MsgSDK::Get()->requestStartGame();
        relationRequestForOpponent();
        showRuleCard();
    }
    showLookonNum();
}

void NetGameScene::relationRequestForOpponent() {
    if (const ZorOdariCommProto::TPlayerInfo* other = GameInfoModel::Get()->getOtherPlayerInfo())
        MsgSDK::Get()->requestGetRelation(other->tUserID.uUin, other->tUserID.iOpenPlatType,
                                          other->tUserID.sOpenID);
}

void NetGameScene::showLookonNum() {
    if (m_lookonNum)
        m_lookonNum->setString(
            std::to_string(static_cast<int>(GameInfoModel::Get()->getViewerInfos()->size())));
}

// Safe to call with no card open. The target is cleared before removal, and the pointer is reset
// so that a later call does nothing.
void NetGameScene::closeRuleCard() {
    if (!m_ruleCard) return;
    m_ruleCard->m_notifyTarget = nullptr;
    m_ruleCard->removeFromParent();
    m_ruleCard = nullptr;
}

void NetGameScene::showRuleCard() {
    const char* key = ruleKeyOfZone(zoneID);
    const std::string& text = GameInfoModel::Get()->getRuleText();
    if (!key || text.empty()) return;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The card appears only when the rule text differs from the one stored for this zone, so
    // players see a text once and see it again after it changes.
    if (settings->getStringForKey(key, "") == text) return;
    settings->setStringForKey(key, text);
    closeRuleCard();
    std::string lines[4];
    if (engine::Array* parts = StringHelper::split(text, "|")) {
        // At most four parts are used, and missing ones stay empty: "a|b" fills the first two
        // lines only.
        for (int i = 0; i < 4 && i < parts->count(); ++i) {
            if (auto* s = dynamic_cast<engine::String*>(parts->getObjectAtIndex(i)))
                lines[i] = s->getString();
        }
    }
    m_ruleCard = timeRule10Scene::create(lines[0], lines[1], lines[2], lines[3], false);
    if (!m_ruleCard) return;
    m_ruleCard->m_notifyTarget = this;
    addChild(m_ruleCard, 10);
}

// --- messages

int NetGameScene::execute(Msg* msg) {
    GameInfoModel* table = GameInfoModel::Get();
    // 1 means the message was taken. 0 is returned for ids not listed here, for a chat message
    // showChatMsgHandled() does not take and for a relation answer with a non-zero param.
    switch (msg->id) {
        case MSG_SIT_DOWN_RESULT:
            onSitDownResult(static_cast<int>(msg->param));
            return 1;
        case MSG_PLAYER_ENTER:
            if (m_layoutReady) updateOtherControlView(false);
            relationRequestForOpponent();
            removeGameDlg();
            return 1;
        case MSG_PLAYER_LEAVE:
            // The param is the leaver's user number. When it is the own one the seat is already
            // gone, so the scene is left without sending a leave request.
            if (msg->param == LoginModel::Get()->getUin()) {
                gotoChooseZoneScene(false);
            } else {
                updateOtherControlView(true);
                removeProfilePanels();
            }
            return 1;
        case MSG_PLAYER_READY:
            // Here param 0 stands for the own side and other values for the opponent, unlike the
            // leave message above, which carries a user number.
            if (msg->param == 0) {
                removeGameDlg();
                updateMyControlView(true);
            } else if (m_layoutReady) {
                updateOtherControlView(true);
            }
            return 1;
        case MSG_PLAYER_OFFLINE:
            if (msg->param == 1) updateOtherControlView(true);
            return 1;
        case MSG_PLAYER_KICKED: {
            // Someone else was removed, or the zone is 3: only the opponent's view changes.
            if (msg->param != 0 || zoneID == 3) {
                updateOtherControlView(true);
                return 1;
            }
            removeGameDlg();
            // The reason is there only in a message of at least four bytes.
            int reason = -1;
            if (msg->data && msg->len >= 4) std::memcpy(&reason, msg->data, 4);
            if (reason == 0) {
                showGameDlg(100, 224, 0, "长时间未准备，您已被踢出！");
            } else if (reason == 2) {
                showGameDlg(100, 224, 0, "棋桌已解散!");
                if (zoneID == 4 || zoneID == 5) m_leaveAfterPanel = true;
            } else {
                // Any other reason, and the -1 of a message too short to carry one, shows no
                // dialog and only sets the flag.
                m_leaveAfterPanel = true;
            }
            return 1;
        }
        case MSG_VIEWER_ENTER:
        case MSG_VIEWER_LEAVE:
            showLookonNum();
            // An open lookers list is closed and opened again, so its rows and their tags match
            // the changed viewer records.
            if (getChildByTag(TAG_LOOKERS)) {
                hideViews();
                showViews();
            }
            return 1;
        case MSG_LOGIN_RESULT:
            checkLogined();
            return 1;
        case MSG_LOGGING_IN:
            checkLogining();
            return 1;
        case MSG_GAME_EVENT:
            // m_gameMsg is null once leaving has begun, and game events still arriving after that
            // are dropped here.
            if (msg->data && m_gameMsg)
                m_gameMsg->executeGameMsg(static_cast<int>(msg->param), msg->len, msg->data);
            return 1;
        case MSG_MOVE_SEQ:
            // Asks for a replay when this side counts more moves than the message does. With 12
            // moves here, a 11 triggers it, while 12 or 13 does not.
            if (getMoveNumber() > static_cast<int>(msg->param) && isBeginGame)
                MsgSDK::Get()->requestReplay(static_cast<short>(zoneID));
            return 1;
        case MSG_PLATFORM_LOGIN_RESULT:
            checkTovikAuth(static_cast<int>(msg->param));
            return 1;
        case MSG_NETWORK_LOST:
            checkNetworkError();
            return 1;
        case MSG_TABLE_CHAT:
            return showChatMsgHandled(msg) ? 1 : 0;
        case MSG_RELATION_INFO:
            if (msg->param != 0) return 0;
            m_relationFlag = PlayerInfoModel::Get()->getUserRelationInfo()->stRelation.bTag0;
            return 1;
        case MSG_BACK_TO_MAP:
            gotoChooseZoneScene(true);
            return 1;
        case MSG_ENTER_FOREGROUND:
            resyncRingOnForeground();
            return 1;
        default:
            (void)table;
            return 0;
    }
}

// --- dialog and panel results

void NetGameScene::notifyEvent(BaseScene* sender, int eventId, int button) {
    // The null test matters: without it a null sender would count as the current dialog whenever
    // none is open. Handlers that use closeIfOwn() leave a newer dialog alone when an older one
    // reports.
    const bool own = sender != nullptr && sender == m_gameDlg;
    auto closeIfOwn = [&] {
        if (own) removeGameDlg();
    };
    switch (eventId) {
        case 200:
        case 407:
            if (button == DIALOG_FIRST_BUTTON) removeGameDlg();
            break;
        case 201:
        case 202:
        case 203:
        case 204:
        case 205:
            exchangeDialogResult(sender, eventId, button);
            break;
        case 206:
        case 225:
            // The request ran out of time, so the buttons come back and the waiting dialog is
            // replaced by an error that names what failed.
            if (button == DIALOG_COUNTDOWN_OVER) {
                showButton(m_beginBtn);
                showButton(m_changeTableBtn);
                moveFocusToItem4IfMiddle();
                removeGameDlg();
                showGameDlg(100, 200, 0,
                            eventId == 206 ? "换桌失败，请稍后再试！" : "准备失败，请稍后再试！");
            }
            break;
        case 208:
        case 209:
        case 215:
            if (button == DIALOG_FIRST_BUTTON) gotoChooseZoneScene(true);
            break;
        case 210:
        case 211:
            if (button == DIALOG_FIRST_BUTTON) {
                removeGameDlg();
                gotoChooseZoneScene(true);
            }
            break;
        case 212:
            // In the forfeit question the first button and the back key both mean staying; only
            // the second button leaves.
            if (button == DIALOG_FIRST_BUTTON || button == DIALOG_BACK) {
                removeGameDlg();
            } else if (button == DIALOG_SECOND_BUTTON) {
                gotoChooseZoneScene(true);
            }
            break;
        case 213:
            if (button == DIALOG_FIRST_BUTTON) {
                closeIfOwn();
                // The login scene takes over, so the handler of game events is let go here just as
                // it is in gotoChooseZoneScene().
                if (m_gameMsg) m_gameMsg->release();
                m_gameMsg = nullptr;
                LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
                if (BaseScene* login = FrameServices::get()->createLoginScene())
                    engine::Director::getInstance()->replaceScene(login);
            } else if (button == DIALOG_SECOND_BUTTON) {
                removeGameDlg();
                // Either result goes on through the message queue. A started login leads to
                // checkLogining() and its waiting dialog; a refused one brings back the
                // connection-lost dialog.
                if (ManageTovik::Get()->autoTovikLogin()) {
                    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
                    ManageMsg::Get()->appendMsg(MSG_LOGGING_IN, 0, nullptr, 0);
                } else {
                    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
                    ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
                }
            } else if (button == DIALOG_COUNTDOWN_OVER) {
                reloginGaveUp();
            }
            break;
        case 430:
            // Only the countdown's end counts here: the login has not succeeded in the time
            // checkLogining() allowed.
            if (button == DIALOG_COUNTDOWN_OVER) reloginGaveUp();
            break;
        case 221:
        case 413:
            inviteResult(sender, eventId, button);
            break;
        case 224:
        case 410:
            if (button == DIALOG_FIRST_BUTTON) {
                closeIfOwn();
                gotoChooseZoneScene(true);
            }
            break;
        case 309:
            if (m_myInfoPanel) {
                m_myInfoPanel->m_notifyTarget = nullptr;
                m_myInfoPanel->removeFromParent();
                m_myInfoPanel = nullptr;
            }
            break;
        case 310:
            if (m_otherInfoPanel) {
                m_otherInfoPanel->m_notifyTarget = nullptr;
                m_otherInfoPanel->removeFromParent();
                m_otherInfoPanel = nullptr;
            }
            break;
        case 428:
        case 429:
            if (button == DIALOG_COUNTDOWN_OVER) closeIfOwn();
            break;
        case 438:
            closeRuleCard();
            break;
        // 502 and 503 are the game-over panel's kEventSave and kEventClose.
        case 502:
            savePlayedRecord();
            break;
        case 503:
            gameOverPanelClosed(sender);
            break;
        default:
            break;
    }
}

// Shared by the lost-connection and the connecting dialog. The queued message leads to
// checkNetworkError(), which puts up the connection-lost dialog again.
void NetGameScene::reloginGaveUp() {
    removeGameDlg();
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
    MsgSDK::Get()->requestLogout();
}

// --- leaving

void NetGameScene::gotoChooseZoneScene(bool leave) {
    // Several messages and buttons end here, and more than one can arrive before the scene is
    // replaced. The flag keeps the leave request and the change of scene to one.
    if (m_leaving) return;
    m_leaving = true;
    // Callers pass false when the player is already off the table, as after the own leave message.
    if (leave) MsgSDK::Get()->requestLeaveTable();
    hideGameMenuUI();
    if (BaseScene* zones = TableServices::get()->createZoneListScene())
        engine::Director::getInstance()->replaceScene(zones);
    if (m_gameMsg) m_gameMsg->release();
    m_gameMsg = nullptr;
}

int NetGameScene::onKeyBackReleased() {
    // One press undoes one layer: first the menu and the lookers list, then a dialog, and only
    // with neither open does the key concern the table itself.
    if (!m_backKeyOn) return 0;
    if (getChildByTag(TAG_LOOKERS) || m_menu) {
        hideGameMenuUI();
        hideViews();
        return 1;
    }
    if (getChildByTag(kDialogTag)) {
        removeGameDlg();
        return 1;
    }
    // Leaving is free before a game and, outside zone 3, up to the first move. In zone 3 a running
    // game always brings the question: with one move made, zone 1 leaves at once and zone 3 asks.
    const bool early = !isBeginGame || (zoneID != 3 && getMoveNumber() <= 1);
    if (early && !m_backLeaving) {
        m_backLeaving = true;
        gotoChooseZoneScene(true);
    } else if (!early) {
        showGameDlg(101, 212, 0, "强退加倍扣分，确定要强退吗？");
    }
    return 1;
}

// --- connection results

void NetGameScene::checkNetworkError() {
    // The login state is set first, then the overlays are closed so that the dialog stands alone.
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    MsgSDK::Get()->requestDisconnSvr(false);
    setWidgetVisible("offlineMe", true);
    hideGameMenuUI();
    hideViews();
    ChatScene::hideChatPanel(this);
    removeGameDlg();
    showGameDlg(105, 213, 3, "您已断线，请检查网络设置！");
    // Tells checkLogining() and checkLogined() that the next login is a return to this table.
    m_reconnecting = true;
}

void NetGameScene::checkLogining() {
    // A login that does not follow a lost connection at this table shows no waiting dialog.
    if (!m_reconnecting) return;
    showGameDlg(103, 430, 30, "正在拼命连接...");
}

void NetGameScene::checkLogined() {
    setWidgetVisible("offlineMe", false);
    // checkGameReplay() stands first on purpose, as it must run after every login and not only
    // when reconnecting. When it returns false the flag stays set and no success text is shown.
    if (checkGameReplay() && m_reconnecting) {
        showGameDlg(103, 214, 2, "重新连接成功！");
        m_reconnecting = false;
    }
}

// Decides from the login's replay record what is left of the table. True means the caller may
// report a successful return; false means that a replay was requested, that a closing dialog is
// already up or that the zone has no case here.
bool NetGameScene::checkGameReplay() {
    LoginModel* login = LoginModel::Get();
    if (!login->hasGameReplay()) {
        removeGameDlg();
        MsgSDK::Get()->requestLeaveTable();
        showGameDlg(100, 410, 0, zoneID == 3 ? "网络异常，匹配失败！" : "棋桌已解散！");
        return false;
    }
    // Zone and state are read out before the record is cleared at the end, and the record's zone
    // replaces the scene's own.
    const int zone = login->getGameReplay().iReplayZoneID;
    const int state = login->getGameReplayState();
    zoneID = zone;
    bool answer = true;
    switch (state) {
        case 2:
            MsgSDK::Get()->requestReplay(static_cast<short>(zone));
            answer = false;
            break;
        case 1:
            if (zone == 1 || zone == 2 || zone == 6 || zone == 7) {
                removeGameDlg();
                MsgSDK::Get()->requestLeaveTable();
                showGameDlg(100, 224, 0, "棋桌已解散!");
                answer = false;
            } else {
                // Zones 3 to 5 may go on; a number outside all the listed zones, such as 8, gives
                // false without a dialog.
                answer = zone >= 3 && zone <= 5;
            }
            break;
        case 4:
            if (zone != 3 && m_readyMe) m_readyMe->setVisible(true);
            break;
        default:
            break;
    }
    // Cleared so that the next login is not judged by this record again.
    login->clearGameReplay();
    return answer;
}

void NetGameScene::checkTovikAuth(int code) {
    std::string error;
    // Goes on only when the helper reports a failure; the text it fills in is handed to the login
    // screen.
    if (!tableconnection::platformLoginFailed(code, error)) return;
    tableconnection::showLoginScreen(error);
    if (m_gameMsg) m_gameMsg->release();
    m_gameMsg = nullptr;
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
}

// --- rarely reached members

std::string NetGameScene::strCountFix(const std::string& text, size_t maxBytes,
                                      const std::string& suffix) {
    if (text.size() <= maxBytes) return text;
    // The suffix counts towards the limit: "abcdef" with a limit of 5 and ".." keeps 3 bytes and
    // gives "abc..". If the suffix alone reaches the limit, nothing of the text is kept and the
    // whole suffix is returned.
    const size_t keep = maxBytes > suffix.size() ? maxBytes - suffix.size() : 0;
    size_t i = 0;
    while (i < keep) {
        const size_t step = static_cast<unsigned char>(text[i]) > 127 ? 2 : 1;
        if (i + step > keep) break;
        i += step;
    }
    return text.substr(0, i) + suffix;
}

// Closes what lies over the table, menu, chat and dialog, but does not leave the table.
void NetGameScene::readyTimeOut() {
    hideGameMenuUI();
    ChatScene::hideChatPanel(this);
    removeGameDlg();
}

// Touches on the scene's own nodes are taken and do nothing.
bool NetGameScene::onTouchBegan(engine::Node*) {
    return true;
}
void NetGameScene::onTouchMoved(engine::Node*) {}
void NetGameScene::onTouchEnded(engine::Node*) {}
void NetGameScene::onTouchCancelled(engine::Node*) {}
