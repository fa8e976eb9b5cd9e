/*
 * Plays one campaign level at the chess table, from loading its record to leaving for the map, a
 * replay or the login screen. The level id is chosen through prepareLevel before init copies its
 * record; a short timer set in layoutAfterVisit then starts the first game. beginGame fills the
 * board and the engine, gameOver books the result, and ayncGameOver opens a result screen whose
 * button events return through notifyEvent. A replay that costs energy first passes askToEnter and
 * begins when execute gets the answer. A negative iID in m_levelRecord marks a level without
 * configuration, and isBeginGame separates a running game from the time between games.
 */
#include "single/SingleGameScene.h"

#include <android/log.h>

#include <cstdio>
#include <cstring>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/FrameServices.h"
#include "frame/ManageMsg.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "models/CommConfigInfoModel.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "models/RankUpInfoModel.h"
#include "sdkbridge/ManageTovik.h"
#include "single/CampaignRules.h"
#include "single/PiecesGameOverScene.h"
#include "single/PiecesNoticeScene.h"
#include "single/PveEnergyScenes.h"
#include "single/SingleGameOverScene.h"
#include "single/SingleServices.h"
#include "single/SingleXqPiece.h"
#include "util/MD5Run.h"
#include "util/Utils.h"
#include "xqengine/QiPuData.h"

using engine::Director;
using engine::Node;
using engine::Vec2;
using engine::ui::Text;
using engine::ui::Widget;

namespace {
constexpr const char* kLog = "SingleGameScene";
// These names are scheduler keys. A timer can be cancelled only under the key it was scheduled
// with, so both sides use the constant.
constexpr const char* kEnterCheck = "SingleGameScene::updateEnterPve";
constexpr const char* kEnterTimeout = "SingleGameScene::entryTimeout";
constexpr const char* kShotTimeout = "SingleGameScene::shotTimeout";
// The end-of-game picture that never reports gives way to the result screen after this long.
constexpr float kShotWait = 3.0f;

// Retain and autorelease keep the node alive until the autorelease pool drains, so a panel can be
// dropped from inside its own button callback. Without them removeFromParent could free it while
// its code still runs. Null is accepted, so a getChildByTag result can be passed straight in.
void dropNode(Node* node) {
    if (!node) return;
    node->retain();
    node->autorelease();
    node->removeFromParent();
}

// My player record, or null before the server sent it (or after a failed login cleared it).
ZorOdariCommProto::TPlayerInfo* myRecord() {
    PlayerInfoModel* model = PlayerInfoModel::Get();
    return model->isMyPlayerInfoReady() ? model->getMyInfo() : nullptr;
}

// Brightness and touch change together because the click handler treats a dim button as disabled.
// Visibility is left alone.
void setTouchButton(Widget* w, bool on) {
    if (!w) return;
    w->setBright(on);
    w->setTouchEnabled(on);
}
}  // namespace

SingleGameScene* SingleGameScene::create() {
    return createScene<SingleGameScene>();
}

// A lookup of an unknown id yields a record with a negative iID, and the whole scene uses that
// test for a missing level.
bool SingleGameScene::levelExists(int levelId) {
    return PVEInfoModel::Get()->getPVEConfigById(levelId).iID >= 0;
}

// Must succeed before loadLevel runs, because loadLevel reads enterLevelId. An unknown level
// returns false before anything is written, so the previous level and engine strength stay in
// force.
bool SingleGameScene::prepareLevel(int levelId) {
    ZorOdariClientConfig::TPVELevel record = PVEInfoModel::Get()->getPVEConfigById(levelId);
    if (record.iID < 0) return false;
    PVEInfoModel::Get()->enterLevelId = levelId;
    CXQAI::SetDifficulty(static_cast<AIDIFFICULTY>(record.iAILevel));
    // The thinking time equals the AI level but is at least 1: level 0 gives 1, level 3 gives 3.
    CXQAI::SetThinkOverTime(record.iAILevel < 1 ? 1 : record.iAILevel);
    return true;
}

std::string SingleGameScene::campaignScoreFilePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "singleInfo.dat";
}

// An empty result means that no legacy file is configured. The slash is added only when it is
// missing, so "/old" and "/old/" both give "/old/singleInfo.dat".
std::string SingleGameScene::legacyScoreFile() const {
    const std::string& folder = SingleServices::get().legacyScoreFolder;
    if (folder.empty()) return "";
    return folder + (folder.back() == '/' ? "" : "/") + "singleInfo.dat";
}

// The SD card comes first and the writable folder is the fallback. No separator is inserted, so
// the folder is expected to end in one. screenShotCallBack compares paths with this result to
// recognise the start picture.
std::string SingleGameScene::startPicturePath() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string folder = files->getSDCardPath();
    if (folder.empty()) folder = files->getWritablePath();
    return folder + "piece.jpg";
}

// Without a player record the answer is -1. init turns that into index 0 for the player count, and
// costsEnergy then finds no match for a level numbered from 0 up.
int SingleGameScene::currentLevel() {
    ZorOdariCommProto::TPlayerInfo* me = myRecord();
    return me ? me->stPVEInfo.iCurrentPVELevel : -1;
}

// Energy is charged only on the level the player currently stands at. With current level 12 and a
// price of 5, level 12 costs energy while level 11 starts directly. After a win that advances the
// player, a repeat of the same level no longer matches and is free.
bool SingleGameScene::costsEnergy() const {
    return m_levelRecord.iID >= 0 && m_levelRecord.iPhysicalVal > 0 && m_level == currentLevel();
}

// The callbacks behind these keys capture this, so they are cancelled before the members are
// destroyed. The two panels were added as children, so their pointers are only cleared here.
SingleGameScene::~SingleGameScene() {
    stopAllActions();
    for (const char* key : {kEnterCheck, kEnterTimeout, kShotTimeout}) unschedule(key);
    m_playerPanel = nullptr;
    m_energyNotice = nullptr;
}

// m_level and m_levelRecord must always describe the same level, so they are replaced together.
// The next-level button calls this again after prepareLevel.
void SingleGameScene::loadLevel() {
    PVEInfoModel* model = PVEInfoModel::Get();
    m_level = model->enterLevelId;
    m_levelRecord = model->getPVEConfigById(m_level);
}

bool SingleGameScene::init() {
    // The level is loaded before the table is built, so that any set-up step that depends on it
    // sees the right record.
    loadLevel();
    if (!initTable()) return false;
    __android_log_print(ANDROID_LOG_INFO, kLog, "level %d, my current level %d", m_level,
                        currentLevel());
    // While this is false onKeyBackReleased ignores the back key, so no leave dialog can open
    // during set-up.
    m_keysEnabled = false;
    m_responseMove.store(false);
    isBeginGame = false;

    // The cast gives null when the layout has no such text, which is why each later use tests the
    // pointer.
    m_levelName = dynamic_cast<Text*>(getNodeByName("guannum"));
    m_heroName = dynamic_cast<Text*>(getNodeByName("guanname"));
    for (Text* t : {m_levelName, m_heroName})
        if (t) {
            t->setString("");
            t->setVisible(true);
        }
    for (const char* name : {"yizhunbei_me", "yizhunbei_other", "userInfo_me_jf", "userInfo_me_sl"})
        if (Widget* w = getNodeByName(name)) w->setVisible(false);
    // This text is reused for the move count, which updateUserInfo writes once a game is running,
    // so it starts empty.
    if (auto* lv = dynamic_cast<Text*>(getNodeByName("userInfo_me_lv"))) lv->setString("");

    // The players on my level, with the heat of the level list.
    auto* fire = dynamic_cast<Text*>(getNodeByName("numberfireLabel"));
    auto* low = dynamic_cast<Text*>(getNodeByName("numberLowLabel"));
    Widget* fireImage = getNodeByName("mapFirleImage");
    Widget* noFireImage = getNodeByName("mapNoFireNewImage");
    if (fire && low && fireImage && noFireImage) {
        int cl = currentLevel();
        // One is added before both the display and the heat test: a stored 41 is shown as 42人, and
        // 42 is the number checkHeatLevel judges.
        int n = PVEInfoModel::Get()->getCurrentChapterNumByIndex(cl < 0 ? 0 : cl) + 1;
        std::string count = std::to_string(n) + "人";
        fire->setString(count);
        low->setString(count);
        // Heat 2 shows the fire label with its picture and any other heat shows the plain pair, so
        // exactly one pair is visible.
        bool hot = CommConfigInfoModel::Get()->checkHeatLevel(n) == 2;
        low->setVisible(!hot);
        noFireImage->setVisible(!hot);
        fire->setVisible(hot);
        fireImage->setVisible(hot);
    }
    m_energyLabel = dynamic_cast<Text*>(getNodeByName("numberLabel"));
    if (m_energyLabel) {
        m_energyLabel->setString(std::to_string(PVEInfoModel::Get()->getCurEnergyValue()));
        m_energyLabel->setVisible(true);
    }
    if (auto* timer = dynamic_cast<Text*>(getNodeByName("timerLabel"))) {
        timer->setString("00:00");
        timer->setVisible(false);
    }
    placeOverlays();
    // The board and its men are in place for the first frame; the game starts after it.
    initNodeSceneInfo();
    return true;
}

void SingleGameScene::initUI() {
    DanjiGameScene::initUI();
    // The campaign never shows the start copy; it only stays pressable.
    setButton(m_beginBtn, true, false, true);
    m_passBtn = getNodeByName("btn_pass");
    m_helpBtn = getNodeByName("btn_help");
    for (Widget* w : {m_passBtn, m_helpBtn})
        if (w) {
            w->setVisible(false);
            w->setEnabled(false);
            addBtnEventListener(w);
        }
    // The pointer is taken by reference so that the member itself becomes null and later tests do
    // not meet a removed widget. The focus frame is hidden only once m_passBtn is null, so
    // removing the help button leaves the frame of a kept replay button untouched.
    auto removeButton = [this](Widget*& w) {
        if (w) w->removeFromParent();
        w = nullptr;
        if (Widget* f = getNodeByName("btn_passFocus"); f && !m_passBtn) f->setVisible(false);
    };
    // The replay button survives only on a puzzle level for which this player already has a saved
    // record. The help button is removed in both cases.
    if (isPuzzle() && isCurrPveAutoSaveQipuFileExist()) {
        if (m_passBtn) {
            m_passBtn->setVisible(true);
            m_passBtn->setEnabled(true);
            m_passBtn->setTouchEnabled(true);
        }
        removeButton(m_helpBtn);
    } else {
        removeButton(m_passBtn);
        removeButton(m_helpBtn);
    }
}

// This can run more than once, and m_started lets only the first pass start a game; later passes
// just put the overlays and board back in place. The short delay moves the work out of the visit
// event into a later update.
void SingleGameScene::layoutAfterVisit(engine::EventCustom*) {
    placeOverlays();
    scheduleOnce(
        [this](float) {
            initNodeSceneInfo();
            if (m_started) return;
            m_started = true;
            beginGame();
        },
        0.01f, "SingleGameScene::initNode");
}

// --- starting a game

bool SingleGameScene::getPieceData(int piecesId) {
    // The board is cleared before filling and again after a refusal, so a failed set-up leaves no
    // half-filled position behind.
    std::memset(m_pieceBoard, 0, sizeof m_pieceBoard);
    ZorOdariClientConfig::TPiecesInfo layout;
    PVEInfoModel::Get()->getPiecesConfigById(layout, piecesId);
    std::string why;
    if (!campaign::buildPuzzleBoard(layout, m_pieceBoard, &why)) {
        __android_log_print(ANDROID_LOG_ERROR, kLog, "puzzle %d of level %d refused: %s", piecesId,
                            m_level, why.c_str());
        std::memset(m_pieceBoard, 0, sizeof m_pieceBoard);
        return false;
    }
    // The whole 16 by 16 board, empty squares included, is appended in square order as the
    // starting position of the game record.
    for (int sq = 0; sq < 256; ++sq) {
        ChessData man;
        man.chessID = m_pieceBoard[sq];
        man.pos = sq;
        QiPuData::qipuChessman.push_back(man);
    }
    return true;
}

// Shared by the first start, the accepted entry and the replay buttons. It resets the table, fills
// the position, hands it to the engine and then lets startPlayGame open play, so callers need no
// preparation of their own.
void SingleGameScene::beginGame() {
    // A search still running for the previous game is told to stop first.
    if (isAICountTime()) CXQAI::setThreadNeedQuit(true);
    prepareNewGame();
    setTouchButton(m_helpBtn, false);
    // The order of the tests matters. A missing level stops before its puzzle id is used, and
    // getPieceData fills m_pieceBoard as a side effect, which AIStartByData reads below.
    if (m_levelRecord.iID < 0 || (isPuzzle() && !getPieceData(m_levelRecord.iPiecesID))) {
        // A level that is missing or whose set-up is no position is not played; the player
        // can still leave by the back key or the menu.
        if (!m_refused)
            __android_log_print(ANDROID_LOG_ERROR, kLog, "level %d cannot be played", m_level);
        m_refused = true;
        SingleXqPiece::reSet();
        openNotice(100, 200, 0, "该关卡数据有误，暂时无法挑战");
        m_keysEnabled = true;
        setMenuButton(true);
        return;
    }
    if (isPuzzle()) {
        CXQAI::AIStartByData(m_pieceBoard, false);
    } else {
        // The standard position is set first and stays when no hook is installed or the hook
        // returns false. A hook that fills the 256 squares and returns true replaces it.
        CXQAI::AIStart(false);
        unsigned char prepared[256];
        if (SingleServices::get().campaignStartPosition &&
            SingleServices::get().campaignStartPosition(prepared))
            CXQAI::AIStartByData(prepared, false);
    }
    bindStartPosition();
    m_keysEnabled = false;
    startPlayGame();
}

void SingleGameScene::startPlayGame() {
    m_inputEnabled = true;
    m_playStarted = true;
    // The menu state is read before the menu is hidden, so that a menu the player had open is
    // shown again once the game has started. It is closed in between so that it does not appear in
    // the board picture.
    const bool menuOpen = m_menu != nullptr;
    if (menuOpen) hideGameMenuUI();
    // Only puzzles need the starting picture, which the puzzle result screen later receives beside
    // the final one. The action animations are hidden first so that they do not cover the board.
    if (isPuzzle() && m_board) {
        hideActionArmatures();
        saveScreenShotImage(boardRect(), startPicturePath());
    }
    if (costsEnergy()) {
        // An earlier notice may still be on screen after a quick restart, so it is dropped before
        // its pointer is overwritten.
        if (m_energyNotice) dropNode(m_energyNotice);
        m_energyNotice = PveEnergyInfoScene::create(m_levelRecord.iPhysicalVal);
        if (m_energyNotice) {
            // The notice reports its closing to this scene, where kClosedEvent removes it and
            // clears the pointer.
            m_energyNotice->m_notifyTarget = this;
            addChild(m_energyNotice, 10);
        }
    }
    beginGame2();
    GameInfoModel::Get()->friendShared = 0;
    GameInfoModel::Get()->circleShared = 0;
    if (menuOpen) showGameMenuUI();
    showSynopsis();
    __android_log_print(ANDROID_LOG_INFO, kLog, "level %d begins", m_level);
}

// The synopsis appears once per level: a stored start time other than 0 means it was shown before.
// The bubble sits at the opponent's head, or at the origin when the layout has no such widget.
void SingleGameScene::showSynopsis() {
    PVEInfoModel* model = PVEInfoModel::Get();
    if (!model->isHavaPassTips(m_level) || model->getPassTipsStartTime(m_level) != 0) return;
    model->setPassTipsStartTime(m_level);
    Vec2 at;
    if (Widget* head = getNodeByName("head_other")) at = head->getWorldPosition();
    if (SingleServices::get().showChatBubble)
        SingleServices::get().showChatBubble(this, static_cast<int>(at.x), static_cast<int>(at.y),
                                             1, m_levelRecord.sSynopsis);
}

// --- heads and texts

void SingleGameScene::showAI() {
    if (m_levelRecord.iID >= 0) {
        if (m_levelName) m_levelName->setString(m_levelRecord.sLvlName);
        if (m_heroName) m_heroName->setString(m_levelRecord.sHeroName);
    }
    // A known level without a picture name gets the default head, just as a missing level does.
    if (m_levelRecord.iID >= 0 && !m_levelRecord.sResName.empty())
        loadAIHeader("head_other", m_levelRecord.sResName);
    else
        loadDefalutHead("head_other", 1);
}

// A picture that cannot be loaded is replaced by defaultHead.png. Without the head widget nothing
// is created.
void SingleGameScene::loadAIHeader(const char* widgetName, const std::string& picture) {
    if (!getNodeByName(widgetName)) return;
    engine::Sprite* hero = engine::Sprite::create(picture);
    if (!hero) hero = engine::Sprite::create("defaultHead.png");
    placeHead(Utils::getHeadSprite(hero), widgetName, 1);
}

// Writes only while isBeginGame is set. gameOver therefore calls it before clearing that flag, or
// the final move count would not be shown.
void SingleGameScene::updateUserInfo() {
    if (!isBeginGame) return;
    if (auto* lv = dynamic_cast<Text*>(getNodeByName("userInfo_me_lv")))
        lv->setString("步数: " + std::to_string(m_playerMoveCount));
}

// --- the end of a game

void SingleGameScene::closePanels() {
    if (m_playerPanel) {
        // The target is cleared first because dropNode keeps the panel alive for a while, and it
        // could otherwise still report an event to this scene.
        m_playerPanel->m_notifyTarget = nullptr;
        dropNode(m_playerPanel);
        m_playerPanel = nullptr;
    }
    dropNode(getChildByTag(kNoticeTag));
}

// Plain notices and the puzzle notice share one tag, so the cast tells them apart and gives null
// for a plain one.
BaseScene* SingleGameScene::piecesNotice() const {
    return dynamic_cast<PiecesNoticeScene*>(getChildByTag(kNoticeTag));
}

// Stops play and does all bookkeeping at once, then leaves the result screen to ayncGameOver half
// a second later. State and reason are stored first because the delayed steps read them from the
// members.
void SingleGameScene::gameOver(GAMEOVERSTATE state, GameEndReason reason) {
    closePanels();
    m_gameOverState = state;
    m_endReason = reason;
    // Dividing by 1000 turns milliseconds into seconds, so 12345678 becomes 12345. The same value
    // goes into the saved record and the report, so both carry one end time.
    const long long now = static_cast<long long>(Utils::getCurrentTime() / 1000);
    m_gameEndTime = static_cast<long>(now);
    showThinking(false);
    hideFocusFrames();
    stopAICountTime();
    stopPlayerCountTime();
    setMenuButton(false);
    m_keysEnabled = false;
    hideGameMenuUI();

    // Totals and score are updated before saveUserInfo, otherwise the file would miss the game
    // just finished.
    ++m_games;
    if (state == GAMEOVER_WIN) ++m_wins;
    m_score += campaign::scoreChange(state, CXQAI::GetDiffculty());
    saveUserInfo();
    updateUserInfo();
    GameInfoModel::Get()->friendShared = 0;
    GameInfoModel::Get()->circleShared = 0;
    removeDialog();
    hideGameMenuUI();
    scheduleOnce([this](float) { ayncGameOver(); }, 0.5f, "SingleGameScene::ayncGameOver");

    ZorOdariCommProto::TPlayerInfo* me = myRecord();
    const unsigned uin = me ? me->tUserID.uUin : 0;
    const int platform = me ? me->tUserID.iOpenPlatType : 0;
    // Each result is reported, not just wins, as a list with one entry. Without a player record
    // the user id and platform are sent as 0.
    if (SingleServices::get().reportPVEGameResult)
        SingleServices::get().reportPVEGameResult(
            uin, platform,
            {campaign::report(state, m_level, m_playerMoveCount, m_playerSeconds, now)});
    if (state == GAMEOVER_WIN && me) {
        // applyWin works on a copy, so the player's record changes only through the
        // PlayerInfoModel calls below.
        ZorOdariCommProto::TPlayerPVEInfo progress = me->stPVEInfo;
        campaign::Progress p = campaign::applyWin(progress, m_level, m_playerMoveCount);
        ZorOdariCommProto::TPlayerPVELevelInfo entry;
        entry.iLevelID = m_level;
        entry.iStepNum = m_playerMoveCount;
        // Advancing moves the player on by one, so a win at level 12 makes 13 current. A repeated
        // win stores an entry only when the step count is to change.
        if (p.advanced) {
            PlayerInfoModel::Get()->updateCurrentPveLevel(m_level + 1);
            PlayerInfoModel::Get()->updatePveInfo(entry);
            char key[96];
            // The key holds user id and platform, as in "1001|2|PVE_SHOW_FLAG_ANIMATION", so each
            // account on the device has its own flag. The longest possible key is 46 characters
            // and fits the buffer.
            std::snprintf(key, sizeof key, "%u|%d|%s", uin, platform, "PVE_SHOW_FLAG_ANIMATION");
            engine::UserDefault::getInstance()->setIntegerForKey(key, 1);
            engine::UserDefault::getInstance()->flush();
        } else if (p.stepsChanged) {
            PlayerInfoModel::Get()->updatePveInfo(entry);
        }
    }
    // Cleared last, since updateUserInfo above still needs the running state.
    isBeginGame = false;
}

// A normal level shows its result at once. A puzzle, or a level without a record, first waits for
// a picture of the final board and continues in screenShotCallBack.
void SingleGameScene::ayncGameOver() {
    hideGameMenuUI();
    if (!isPuzzle() && m_levelRecord.iID >= 0) {
        if (SingleGameOverScene* panel = SingleGameOverScene::create()) {
            panel->m_notifyTarget = this;
            panel->setGameOverResult(m_gameOverState, m_level, m_playerMoveCount, true);
            addChild(panel, 10, kPanelTag);
            logResultShown();
        } else {
            // When no result screen can be created, the table's own buttons, keys and menu come
            // back so that the player is not stuck.
            resetUI(m_gameOverState);
            m_keysEnabled = true;
            setMenuButton(true);
        }
    } else {
        hideActionArmatures();
        // Set before the picture is requested, so that a report arriving during the call is
        // already accepted.
        m_awaitingEndShot = true;
        if (m_board) saveScreenShotImage(boardRect(), "");
        // A picture that never reports still leads to the result screen.
        scheduleOnce([this](float) { screenShotCallBack(this, ""); }, kShotWait, kShotTimeout);
    }
    // A win is saved without asking. Other results are saved only when the result screen sends
    // event 502.
    if (m_gameOverState == GAMEOVER_WIN) keepRecord();
}

// Reached by the saved picture or by the timeout, whichever is first. That call clears
// m_awaitingEndShot and the other one then returns early, so one result screen opens. A late
// report of the start picture is told apart by its path, and an empty path continues without an
// end picture.
void SingleGameScene::screenShotCallBack(SingleBaseGame* table, const std::string& path) {
    if (table != this || !m_awaitingEndShot) return;
    if (!path.empty() && path == startPicturePath()) return;
    m_awaitingEndShot = false;
    unschedule(kShotTimeout);
    if (path.empty()) __android_log_print(ANDROID_LOG_WARN, kLog, "board picture not saved");
    PiecesGameOverScene* panel = PiecesGameOverScene::create();
    if (!panel) {
        resetUI(m_gameOverState);
        m_keysEnabled = true;
        setMenuButton(true);
        return;
    }
    panel->m_notifyTarget = this;
    panel->setGameOverResult(m_gameOverState, path, startPicturePath(), m_level, m_playerMoveCount);
    addChild(panel, 10, kPanelTag);
    logResultShown();
}

void SingleGameScene::logResultShown() const {
    __android_log_print(ANDROID_LOG_INFO, kLog, "level result shown: level %d, %s in %d moves",
                        m_level, m_gameOverState == GAMEOVER_WIN ? "won" : "not won",
                        m_playerMoveCount);
}

// Returns false without writing when no moves were made, otherwise the result of the file write.
// It relies on m_gameOverState and m_gameEndTime, so it belongs after gameOver.
bool SingleGameScene::keepRecord() {
    if (QiPuData::qiPuVec.empty()) return false;
    int code = 100;
    const std::string title = campaign::recordTitle(CXQAI::GetThinkOverTime(), code);
    ZorOdariCommProto::TPlayerInfo* me = myRecord();
    std::string head;
    if (me && !me->sHeadUrl.empty()) {
        // The head address is stored as its MD5 text, 32 hex digits and a terminating zero, hence
        // 33 characters.
        char md5[33];
        MD5Run(reinterpret_cast<const unsigned char*>(me->sHeadUrl.c_str()), md5);
        head = md5;
    }
    const bool known = m_levelRecord.iID >= 0;
    return saveQiPuVecToFile(title, code, me ? me->sName : "", m_score, m_gameOverState,
                             known ? m_levelRecord.iBeginType : 0,
                             static_cast<int>(QiPuData::qiPuVec.size()), isPuzzle(), true,
                             m_gameEndTime, head, known ? m_levelRecord.sResName : "", "人机对战",
                             me ? me->tUserID.uUin : 0, me ? me->tUserID.iOpenPlatType : 0,
                             known ? m_levelRecord.iPiecesID : 0);
}

// Brings back the buttons between games. A win offers replay and next level, a loss offers only
// its own replay button, and for any other state these three stay as they are.
void SingleGameScene::resetUI(GAMEOVERSTATE state) {
    m_inputEnabled = false;
    if (m_checkTip) m_checkTip->setVisible(false);
    setButton(m_beginBtn, false, false, false);
    if (state == GAMEOVER_WIN) {
        setButton(m_new2Btn, false, false, false);
        setButton(m_newBtn, true, true, true);
        setButton(m_nextBtn, true, true, true);
    } else if (state == GAMEOVER_LOSE) {
        setButton(m_new2Btn, true, true, true);
        setButton(m_newBtn, false, false, false);
        setButton(m_nextBtn, false, false, false);
    }
    hideActionArmatures();
    stopAICountTime();
    stopPlayerCountTime();
    m_undoLeft = 0;
    showMe();
    showAI();
    hideFocusFrames();
    // Focus starts on the replay copy, not on the next-level one. setTVFocus comes last because it
    // places the frame on whichever button is visible by then.
    m_resultFocus = 0;
    m_focusGroup = 2;
    setTVFocus(2, true);
}

// --- records

std::string SingleGameScene::autoRecordName() const {
    ZorOdariCommProto::TPlayerInfo* me = myRecord();
    return getPiecesQiPuSaveFileName(me ? me->tUserID.uUin : 0, me ? me->tUserID.iOpenPlatType : 0,
                                     m_levelRecord.iPiecesID);
}

bool SingleGameScene::isCurrPveAutoSaveQipuFileExist() const {
    if (!isPuzzle()) return false;
    return Utils::isFileExist(Utils::getWritableDir("autofupan") + autoRecordName());
}

void SingleGameScene::clickQipuBtn() {
    // The file is tested again at the press because it may have disappeared since initUI showed
    // the button.
    if (isCurrPveAutoSaveQipuFileExist() && SingleServices::get().createReplay) {
        if (SingleServices::get().requestLeavePVE) SingleServices::get().requestLeavePVE();
        leaveTable(SingleServices::get().createReplay(autoRecordName(), true));
        return;
    }
    removeDialog();
    openNotice(100, 200, 0, "没有该棋谱数据");
}

// --- level entry and the ways out

void SingleGameScene::askToEnter() {
    SingleServices& s = SingleServices::get();
    if (s.requestLeavePVE) s.requestLeavePVE();
    // Set before the request goes out, because execute ignores an answer while no entry is
    // pending.
    m_entryPending = true;
    if (s.requestEnterPVE) s.requestEnterPVE(static_cast<unsigned>(m_level));
    unschedule(kEnterCheck);
    unschedule(kEnterTimeout);
    schedule([this](float dt) { updateEnterPve(dt); }, 3.0f, kEnterCheck);
    scheduleOnce(
        [this](float) {
            if (!m_entryPending) return;
            m_entryPending = false;
            __android_log_print(ANDROID_LOG_WARN, kLog, "no answer to the entry of level %d",
                                m_level);
            // Only a table between games gets its buttons back. A game still running keeps its
            // display and the player just sees the notice.
            if (!isBeginGame && m_keysEnabled) resetUI(m_gameOverState);
            openNotice(103, 214, 2, "服务器没有响应，请稍后再试");
        },
        kEntryTimeout, kEnterTimeout);
}

void SingleGameScene::updateEnterPve(float) {
    // schedule repeats every three seconds, so the check cancels itself to run once per request.
    // The entry stays pending, and a late answer can still start the game.
    unschedule(kEnterCheck);
    if (!LoginModel::Get()->isLogined()) checkNetworkError();
}

// Null means that there is nowhere to go and the table stays. That test comes before the quit
// order, so staying does not stop a running search; when leaving, the search is told to stop
// before the scene is replaced.
void SingleGameScene::leaveTable(BaseScene* next) {
    if (!next) return;
    CXQAI::setThreadNeedQuit(true);
    Director::getInstance()->replaceScene(next);
}

// The map reopens at the chapter chosen last. The lobby is used only when no map hook is
// installed, and with neither hook leaveTable gets null and the player stays.
void SingleGameScene::leaveToMap() {
    SingleServices& s = SingleServices::get();
    BaseScene* next = nullptr;
    if (s.createCampaignMap)
        next = s.createCampaignMap(PVEInfoModel::Get()->getLastChooseChapter());
    else if (s.createLobby)
        next = s.createLobby();
    leaveTable(next);
}

// One notice is shown at a time: the old child under kNoticeTag is dropped before the new one
// takes the tag.
void SingleGameScene::openNotice(int style, int id, int seconds, const std::string& text) {
    dropNode(getChildByTag(kNoticeTag));
    if (DialogNewScene* notice = DialogNewScene::create(style, id, seconds, text))
        addChild(notice, 10, kNoticeTag);
}

void SingleGameScene::checkNetworkError() {
    // A dialog held in m_dialog is left to removeDialog, which takes care of that pointer. Other
    // dialogs under the tag are cut off from this scene and dropped. The new dialog answers with
    // event 213.
    if (Node* old = getChildByTag(kDialogTag); old && old != m_dialog) {
        if (auto* scene = dynamic_cast<BaseScene*>(old)) scene->m_notifyTarget = nullptr;
        dropNode(old);
    }
    if (DialogNewScene* offline =
            DialogNewScene::create(105, 213, 3, "您已断线，请检查网络设置！")) {
        offline->m_notifyTarget = this;
        addChild(offline, 10, kDialogTag);
    }
    m_reconnect = true;
}

int SingleGameScene::execute(Msg* msg) {
    if (!msg) return 0;
    switch (msg->id) {
        case MSG_ENTER_PVE_RESULT:
            // Only the answer to this table's own request starts a game.
            if (!m_entryPending) break;
            m_entryPending = false;
            unschedule(kEnterTimeout);
            // A param of 0 grants the entry. Any other value is handled as too little energy.
            if (msg->param == 0) {
                beginGame();
            } else {
                // Between games the result's buttons come back, so that the entry can be
                // asked again.
                if (!isBeginGame && m_keysEnabled) resetUI(m_gameOverState);
                // Login type 102 gets a plain notice. The others get dialog 443, whose second
                // button can ask friends for energy.
                if (ManageTovik::Get()->getLoginType() == 102) {
                    openNotice(103, 214, 2, "体力不足");
                } else {
                    removeDialog();
                    openDialog(101, 443, "体力不足,是否向好友索要?");
                }
            }
            break;
        case MSG_ENERGY_VALUE:
        case MSG_ENERGY_CHANGED:
            if (m_energyLabel)
                m_energyLabel->setString(std::to_string(PVEInfoModel::Get()->getCurEnergyValue()));
            break;
        default:
            break;
    }
    return 0;
}

void SingleGameScene::notifyEvent(BaseScene* sender, int eventId, int result) {
    BaseScene::notifyEvent(sender, eventId, result);
    if (eventId == 502) {
        using Outcome = DanjiGameOverScene::SaveOutcome;
        // Emptiness is noted before saving because keepRecord returns false both for no moves and
        // for a failed write, and the panel shows these differently. A sender of another type
        // simply gets no outcome.
        const bool empty = QiPuData::qiPuVec.empty();
        const bool saved = keepRecord();
        if (auto* panel = dynamic_cast<SingleGameOverScene*>(sender))
            panel->setSaveOutcome(empty ? Outcome::NothingToSave
                                        : (saved ? Outcome::Saved : Outcome::WriteFailed));
        return;
    }
    // 503 leaves the level, 504 returns to the table and 505 plays again. They count only from a
    // screen tagged as the result panel, since other senders may use the same numbers.
    if (sender && sender != this && sender->getTag() == kPanelTag &&
        (eventId == 503 || eventId == 504 || eventId == 505)) {
        // Clearing the target stops a second press on the dropped panel from running the action
        // twice.
        sender->m_notifyTarget = nullptr;
        dropNode(sender);
        if (eventId == 503) {
            if (SingleServices::get().requestLeavePVE) SingleServices::get().requestLeavePVE();
            SingleServices& s = SingleServices::get();
            if (RankUpInfoModel::Get()->isRankUp() && s.createRankUpShare)
                leaveTable(s.createRankUpShare(m_playerMoveCount));
            else
                leaveToMap();
        } else if (eventId == 504) {
            resetUI(m_gameOverState);
            m_keysEnabled = true;
            setMenuButton(true);
        } else {
            hideGameMenuUI();
            m_keysEnabled = true;
            if (m_menuBtn) m_menuBtn->setTouchEnabled(true);
            // A visible start button leaves the start to the player. Otherwise the replay goes
            // through the entry request when the level costs energy and starts directly when it
            // does not.
            if (!m_beginBtn || !m_beginBtn->isVisible()) {
                if (costsEnergy())
                    askToEnter();
                else
                    beginGame();
            }
        }
        return;
    }
    switch (eventId) {
        case 414:
            if (result == DIALOG_FIRST_BUTTON || result == DIALOG_BACK) {
                removeDialog();
            } else if ((result == DIALOG_SECOND_BUTTON || result == DIALOG_CLOSED) && !m_leaving) {
                // The dialog's close leaves the level too, like its confirm button.
                m_leaving = true;
                removeDialog();
                if (SingleServices::get().requestLeavePVE) SingleServices::get().requestLeavePVE();
                leaveToMap();
            }
            break;
        case 443:
            if (result == DIALOG_FIRST_BUTTON) {
                removeDialog();
            } else if (result == DIALOG_SECOND_BUTTON) {
                removeDialog();
                ManageTovik* tovik = ManageTovik::Get();
                const int type = tovik->getLoginType();
                // Login types 101 and 102 are checked with isCanOpenSV, all others with
                // isCanOpenPim. When the check fails, the notice names the app that is not
                // installed.
                const bool second = type == 101 || type == 102;
                if (second ? tovik->isCanOpenSV() : tovik->isCanOpenPim())
                    tovik->askToFriendEnergy();
                else
                    openNotice(103, 214, 2, second ? "未安装Sarvo" : "未安装Pim");
            }
            break;
        case 309:
            // The panel received all remote keys while open, so after it is gone the focus frame
            // is restored on the table.
            if (m_playerPanel) {
                m_playerPanel->m_notifyTarget = nullptr;
                dropNode(m_playerPanel);
                m_playerPanel = nullptr;
            }
            restoreFocusFrame();
            break;
        case PveEnergyInfoScene::kClosedEvent:
            if (m_energyNotice) {
                dropNode(m_energyNotice);
                m_energyNotice = nullptr;
            }
            break;
        case 213: {
            if (sender && getChildByTag(kDialogTag) == sender) {
                sender->m_notifyTarget = nullptr;
                dropNode(sender);
            }
            FrameServices* frame = FrameServices::get();
            // The first button goes to the login screen. The second tries an automatic login,
            // where a nonzero return means it is under way. A failed try or an expired countdown
            // sets the status to 0 and announces the lost network, and the countdown also requests
            // a logout.
            if (result == DIALOG_FIRST_BUTTON) {
                frame->setLoginStatus(0);
                leaveTable(frame->createLoginScene());
            } else if (result == DIALOG_SECOND_BUTTON) {
                if (frame->autoTovikLogin() != 0) {
                    frame->setLoginStatus(1);
                    ManageMsg::Get()->appendMsg(MSG_LOGGING_IN, 0, nullptr, 0);
                } else {
                    frame->setLoginStatus(0);
                    ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
                }
            } else if (result == DIALOG_COUNTDOWN_OVER) {
                frame->setLoginStatus(0);
                ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
                frame->requestLogout();
            }
            break;
        }
        default:
            break;
    }
}

// --- buttons, back key and the remote

bool SingleGameScene::pressBetweenGames() {
    for (Widget* w : {m_beginBtn, m_new2Btn}) {
        if (w && w->isVisible() && w->isTouchEnabled()) {
            onBtnEventCallBack(w, Widget::TouchEventType::ENDED);
            return true;
        }
    }
    Widget* result = m_resultFocus == 1 ? m_nextBtn : m_newBtn;
    if (result && result->isVisible() && result->isTouchEnabled()) {
        onBtnEventCallBack(result, Widget::TouchEventType::ENDED);
        return true;
    }
    return false;
}

// Handles the campaign's own widgets and passes the rest to the base class. Only the end of a
// touch counts, so one tap acts once.
void SingleGameScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    auto* w = dynamic_cast<Widget*>(sender);
    if (!w) return;
    auto live = [](Widget* b) { return b && b->isVisible() && b->isBright(); };
    if (w == m_beginBtn) {
        if (live(w)) beginGame();
        return;
    }
    if (w == m_newBtn || w == m_nextBtn) {
        if (!live(w)) return;
        if (w == m_nextBtn) {
            // The next level is played only when the configuration has it.
            if (!prepareLevel(m_level + 1)) {
                openNotice(103, 214, 2, "已经是最后一关了");
                return;
            }
            // Brings m_level in line with the id that prepareLevel stored, because askToEnter
            // sends m_level.
            loadLevel();
            m_refused = false;
        }
        askToEnter();
        return;
    }
    if (w == m_new2Btn) {
        if (!live(w)) return;
        if (costsEnergy())
            askToEnter();
        else
            beginGame();
        return;
    }
    if (w == m_passBtn) {
        clickQipuBtn();
        return;
    }
    if (w == getNodeByName("head_me")) {
        ZorOdariCommProto::TPlayerInfo* me = myRecord();
        if (!me || !SingleServices::get().createPlayerPanel) return;
        // A second press replaces an open panel, and the old one is silenced before it is dropped.
        if (m_playerPanel) {
            m_playerPanel->m_notifyTarget = nullptr;
            dropNode(m_playerPanel);
            m_playerPanel = nullptr;
        }
        m_playerPanel = SingleServices::get().createPlayerPanel();
        if (m_playerPanel) {
            m_playerPanel->m_notifyTarget = this;
            addChild(m_playerPanel, 10);
        }
        return;
    }
    if (w == getNodeByName("head_other")) {
        // Any open notice is closed first, even when this level has no tips to show.
        dropNode(getChildByTag(kNoticeTag));
        if (!PVEInfoModel::Get()->isHavaPassTips(m_level)) return;
        if (PiecesNoticeScene* notice = PiecesNoticeScene::create()) {
            notice->generateInfo(m_level);
            notice->m_notifyTarget = this;
            addChild(notice, 10, kNoticeTag);
        }
        return;
    }
    // The menu pointer is tested first, so the menu's widgets are looked up only while it is open.
    if (m_menu && w == menuWidget("leaveBtn")) {
        hideGameMenuUI();
        if (SingleServices::get().requestLeavePVE) SingleServices::get().requestLeavePVE();
        leaveToMap();
        return;
    }
    if (m_menu && w == menuWidget("againBtn")) {
        hideGameMenuUI();
        // With an energy price the running game continues until the entry is answered, and
        // beginGame then replaces it. Without one the game is ended here: no move reply is
        // awaited, the search is told to quit and a new game begins.
        if (costsEnergy()) {
            askToEnter();
        } else {
            m_responseMove.store(false);
            isBeginGame = false;
            CXQAI::setThreadNeedQuit(true);
            if (!m_beginBtn || !m_beginBtn->isVisible()) beginGame();
        }
        restoreFocusFrame();
        return;
    }
    DanjiGameScene::onBtnEventCallBack(sender, type);
}

// Closes one layer per press: the menu, then an open dialog, and only then the question about
// leaving, answered as event 414. The return value 0 means the key was ignored.
int SingleGameScene::onKeyBackReleased() {
    if (!m_keysEnabled) return 0;
    if (m_menu)
        closeMenu();
    else if (m_dialog)
        removeDialog();
    else
        openDialog(101, 414, "您确定要退出当前闯关吗？");
    return 1;
}

void SingleGameScene::hideFocusFrames() {
    DanjiGameScene::hideFocusFrames();
    if (Widget* f = getNodeByName("btn_passFocus")) f->setVisible(false);
}

// The replay button has its own frame and group, and group 2 between games uses the start frame;
// everything else goes to the base class. m_focusGroup changes only when a frame is switched on,
// so switching one off does not lose the current group.
void SingleGameScene::setTVFocus(int group, bool on) {
    if (group == kRecordFocusGroup) {
        if (Widget* f = getNodeByName("btn_passFocus")) f->setVisible(on);
        if (on) m_focusGroup = group;
        return;
    }
    if (group == 2 && !isBeginGame && m_beginFocus) {
        Widget* target = nullptr;
        for (Widget* w : {m_beginBtn, m_new2Btn})
            if (!target && w && w->isVisible() && w->isTouchEnabled()) target = w;
        // After a win the frame reaches the replay and next copies too.
        Widget* result = m_resultFocus == 1 ? m_nextBtn : m_newBtn;
        if (!target && result && result->isVisible() && result->isTouchEnabled()) target = result;
        if (target) m_beginFocus->setPosition(target->getPosition());
        // With no pressable button the frame is hidden and the focus group stays as it was.
        m_beginFocus->setVisible(on && target);
        if (on && target) m_focusGroup = 2;
        return;
    }
    DanjiGameScene::setTVFocus(group, on);
}

// Keys go to the topmost receiver: an open dialog, then the player panel, then this scene's own
// focus steps, and last the base class. The base class also takes them while a result screen or
// the menu is open, and when group 2 has the focus during a game.
void SingleGameScene::receiveKeyCode(int keyCode) {
    if (auto* dialog = dynamic_cast<BaseScene*>(getChildByTag(kDialogTag))) {
        dialog->receiveKeyCode(keyCode);
        return;
    }
    if (m_playerPanel) {
        m_playerPanel->receiveKeyCode(keyCode);
        return;
    }
    const bool covered = getChildByTag(kPanelTag) || m_menu;
    if (!covered && !(isBeginGame && m_focusGroup == 2)) {
        // The old frame is switched off first, because switching on the new one overwrites
        // m_focusGroup.
        auto move = [this](int to) {
            setTVFocus(m_focusGroup, false);
            setTVFocus(to, true);
        };
        // True only while replay and next level are both on screen, as after a win. Right then
        // raises m_resultFocus from 0 to 1 and the frame moves to next level; Left brings it back
        // to 0.
        const bool resultCopies = !isBeginGame && m_focusGroup == 2 && m_newBtn &&
                                  m_newBtn->isVisible() && m_nextBtn && m_nextBtn->isVisible();
        switch (keyCode) {
            // Up and Down are used up here even when nothing moves. Left and Right go on to the
            // base class when no case applies.
            case RemoteKey::Up:
                if (m_focusGroup == 3 && m_passBtn && m_passBtn->isVisible())
                    move(kRecordFocusGroup);
                return;
            case RemoteKey::Down:
                if (m_focusGroup == kRecordFocusGroup) move(3);
                return;
            case RemoteKey::Left:
                if (m_focusGroup == kRecordFocusGroup) {
                    move(2);
                    return;
                }
                if (resultCopies && m_resultFocus == 1) {
                    m_resultFocus = 0;
                    setTVFocus(2, true);
                    return;
                }
                break;
            case RemoteKey::Right:
                if (resultCopies && m_resultFocus == 0) {
                    m_resultFocus = 1;
                    setTVFocus(2, true);
                    return;
                }
                break;
            case RemoteKey::Ok:
            case RemoteKey::Enter:
                if (m_focusGroup == kRecordFocusGroup) {
                    if (m_passBtn) onBtnEventCallBack(m_passBtn, Widget::TouchEventType::ENDED);
                    return;
                }
                // The key ends here even if no button could be pressed, so the base class does not
                // act on it as well.
                if (m_focusGroup == 2) {
                    pressBetweenGames();
                    return;
                }
                break;
            default:
                break;
        }
    }
    DanjiGameScene::receiveKeyCode(keyCode);
}
