/*
 * Runs a chess game between the player and the built-in engine, from the start button to the
 * result panel. beginGame sets up CXQAI::pos and plays the opening banner, whose end starts the
 * turn loop in beginGame2. clickSquare plays the player's move and asks for a search; updateGame
 * polls m_responseMove, and responseFromAI plays the answer on the same position. A last move by
 * either side leads through gameOver to a board picture and then the panel, whose events return to
 * notifyEvent. m_keysEnabled, m_menu, m_dialog and the panel's tag decide who gets the keys and
 * the focus frame.
 */
#include "single/DanjiGameScene.h"

#include <android/log.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "board/RemoteKey.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SceneReader.h"
#include "engine/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "single/DanjiGameOverScene.h"
#include "single/SingleRules.h"
#include "single/SingleSelectScene.h"
#include "single/SingleServices.h"
#include "single/SingleXqPiece.h"
#include "util/MD5Run.h"
#include "util/NetDataLoader.h"
#include "util/Utils.h"
#include "xqengine/QiPuData.h"
#include "xqengine/constFunc.h"

using engine::Armature;
using engine::Director;
using engine::MovementEventType;
using engine::Node;
using engine::Vec2;
using engine::ui::Text;
using engine::ui::Widget;

namespace {
constexpr const char* kLog = "DanjiGameScene";
// Bounds what is accepted from the score file, in both directions. Wins at this limit times 100
// give 1,000,000,000, which still fits the int arithmetic of GetShengLv.
constexpr int kScoreLimit = 10000000;
constexpr int kCursorTag = 100;
constexpr int kActionTags[] = {TAG_ACTION_KAIJU, TAG_ACTION_CHECK_ENGINE, TAG_ACTION_CHECK_PLAYER,
                               TAG_ACTION_CAPTURE, TAG_ACTION_SPARE};

void defaultSearch(SearchResponder* table) {
    CXQAI::RequestAISearch(table);
}

// Removes a node that may be inside its own callback: it lives to the end of the frame.
void dropNode(Node* node) {
    if (!node) return;
    // The extra reference comes before removeFromParent, which gives up the parent's; the other
    // way round the node could be destroyed while its own callback is still running.
    node->retain();
    node->autorelease();
    node->removeFromParent();
}

bool inRange(long long v) {
    return v >= -kScoreLimit && v <= kScoreLimit;
}
}  // namespace

void (*DanjiGameScene::s_requestSearch)(SearchResponder*) = defaultSearch;

DanjiGameScene* DanjiGameScene::create() {
    return createScene<DanjiGameScene>();
}

std::string DanjiGameScene::scoreFilePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "danjiInfo.dat";
}

DanjiGameScene::~DanjiGameScene() {
    stopAllActions();
    SingleXqPiece::delXqPiece();
    delSpotV();
    for (NetDataLoader*& loader : m_loaders)
        if (loader) {
            loader->release();
            loader = nullptr;
        }
}

// The layout's own widget is hidden and a clone takes its place under m_overlayRoot, which lies
// above the board scene. The overlay must be loaded first. A name the layout lacks gives null,
// which the callers accept.
Widget* DanjiGameScene::copyToOverlay(const char* name, int z, int tag) {
    Widget* original = getNodeByName(name);
    if (!original) return nullptr;
    original->setVisible(false);
    original->setTouchEnabled(false);
    Widget* copy = original->clone();
    copy->setVisible(false);
    copy->setTouchEnabled(false);
    if (m_overlayRoot) m_overlayRoot->addChild(copy, z, tag);
    return copy;
}

bool DanjiGameScene::init() {
    if (!initTable()) return false;
    for (const char* name :
         {"numberLabel", "fireImage", "numberfireLabel", "mapFirleImage", "mapNoFireNewImage",
          "numberLowLabel", "yizhunbei_me", "yizhunbei_other", "guanname"})
        if (Widget* w = getNodeByName(name)) w->setVisible(false);
    if (Widget* title = getNodeByName("guannum")) {
        title->setPosition(title->getPosition() - Vec2(0, 10));
        title->setVisible(true);
    }
    if (m_scoreLabel) m_scoreLabel->setString("");
    if (m_rateLabel) m_rateLabel->setString("");
    updateUserInfo();
    // Everything the first frame shows is in place before it is drawn.
    placeOverlays();
    initNodeSceneInfo();
    // Comes after placeOverlays, because the start frame copies the position the start button has
    // at this moment.
    setTVFocus(2, true);
    m_keysEnabled = true;
    if (SingleServices::get().requestEnterPVE) SingleServices::get().requestEnterPVE(100000);
    return true;
}

bool DanjiGameScene::initTable() {
    if (!SingleBaseGame::init("chess_singleGameScene_new/singleGame.ExportJson")) return false;
    m_keysEnabled = false;
    // Files run from FILE_LEFT to FILE_LEFT + 8, here 3 to 11, the range receiveKeyCode relies on
    // at the edges of the board.
    RANK_TOP = 3;
    FILE_LEFT = 3;
    m_responseMove.store(false);
    isBeginGame = false;
    readUserInfo();

    Director* director = Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    if (engine::Sprite* bg = engine::Sprite::create("common_bg_new2.jpg")) {
        bg->setAnchorPoint(Vec2(0.5f, 0.5f));
        bg->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        engine::Size s = bg->getContentSize();
        if (s.width > 0 && s.height > 0) {
            bg->setScaleX(visible.width / s.width);
            bg->setScaleY(visible.height / s.height);
        }
        addChild(bg, 0);
    }
    if (auto* mid = dynamic_cast<engine::ui::Layout*>(getNodeByName("Panel_mid")))
        mid->setBackGroundImage("chess_gamebg_new/chessboard.png");
    m_board = getNodeByName("qipan");
    if (m_board) m_board->setVisible(false);
    m_overlayRoot = engine::SceneReader::getInstance()->createNodeWithSceneFile(
        "chess_gamescene_common/game_ex.json");
    if (!m_overlayRoot) return false;
    addChild(m_overlayRoot, 10);
    if (Widget* marker = getNodeByName("qishidian")) marker->setVisible(false);
    drawCurrentTime();

    for (const char* name : {"btn_help", "btn_pass"})
        if (Widget* w = getNodeByName(name)) {
            w->setVisible(false);
            w->setEnabled(false);
        }

    m_beginBtn = copyToOverlay("beginBtn");
    m_newBtn = copyToOverlay("newBtn");
    m_new2Btn = copyToOverlay("new2Btn");
    m_nextBtn = copyToOverlay("nextBtn");
    for (Widget* w : {m_beginBtn, m_newBtn, m_new2Btn, m_nextBtn}) addBtnEventListener(w);
    m_checkTip = copyToOverlay("chackTip", 30);
    if (Widget* tip = getNodeByName("chackTip")) tip->setEnabled(false);
    m_beginFocus = copyToOverlay("beginFocus", 20, kStartFocusTag);
    if (Widget* f = getNodeByName("beginFocus")) f->setEnabled(false);
    // The overlay's banners wait hidden for their moment, from the first frame on.
    for (int tag : kActionTags)
        if (Armature* a = engine::SceneReader::armatureOfChild(m_overlayRoot, tag))
            a->setVisible(false);
    m_thinking = getNodeByName("aiThinking");
    if (m_thinking) m_thinking->setVisible(false);

    m_menuBtn = getNodeByName("meunBtn");
    addBtnEventListener(m_menuBtn);
    addBtnEventListener(getNodeByName("head_other"));
    addBtnEventListener(getNodeByName("head_me"));
    m_menuBg = getNodeByName("Panel_menu_bg");
    if (m_menuBg) {
        m_menuBg->setTouchEnabled(false);
        m_menuBg->addTouchEventListener(
            [this](engine::Ref* s, Widget::TouchEventType t) { touchedEvent(s, t); });
    }

    if (auto* lv = dynamic_cast<Text*>(getNodeByName("userInfo_me_lv"))) lv->setString("");
    m_scoreLabel = dynamic_cast<Text*>(getNodeByName("userInfo_me_jf"));
    m_rateLabel = dynamic_cast<Text*>(getNodeByName("userInfo_me_sl"));

    initUI();
    engine::Sprite* plain = engine::Sprite::create("chess_gamebg_new/qizhiselect.png");
    engine::Sprite* onSelected = engine::Sprite::create("chess_gamebg_new/qizhiselectfocus.png");
    m_focusCursor = plain;
    m_selectCursor = onSelected;
    for (engine::Sprite* cursor : {plain, onSelected}) {
        if (!cursor) continue;
        // The cursor stands 12 px above the grid point; its picture is centred on the point.
        float h = cursor->getContentSize().height;
        // With a height of 60 the anchor is 0.5 + 12 / 60 = 0.7, which puts the picture's centre
        // 12 px from its position. A height of zero would divide by zero and keeps the anchor as
        // it was.
        if (h > 0) cursor->setAnchorPoint(Vec2(0.5f, 0.5f + 12.0f / h));
        cursor->setVisible(false);
    }
    SingleBaseGame::setTVFocus(11, 12, false);
    if (plain) addChild(plain, 5, kCursorTag);
    if (onSelected) addChild(onSelected, 5, kCursorTag);
    m_selFile = -1;
    m_selRank = -1;

    scaleToFitScene(false);
    return true;
}

void DanjiGameScene::setMenuButton(bool on) {
    if (!m_menuBtn) return;
    m_menuBtn->setBright(on);
    m_menuBtn->setTouchEnabled(on);
}

void DanjiGameScene::setButton(Widget* w, bool bright, bool visible, bool touch) {
    if (!w) return;
    w->setBright(bright);
    w->setVisible(visible);
    w->setTouchEnabled(touch);
}

void DanjiGameScene::initUI() {
    m_inputEnabled = false;
    if (m_checkTip) m_checkTip->setVisible(false);
    setButton(m_beginBtn, true, true, true);
    setButton(m_newBtn, false, false, false);
    setButton(m_new2Btn, false, false, false);
    setButton(m_nextBtn, false, false, false);
    setShadow(-1);
    if (Widget* clock = getNodeByName("phoneTime")) clock->setVisible(true);
    stopAICountTime();
    stopPlayerCountTime();
    m_undoLeft = 0;
}

// Places the overlay copies again, since they do not follow the widgets they were cloned from.
// Setting the focus once more moves the start frame to the button's new position.
void DanjiGameScene::layoutAfterVisit(engine::EventCustom*) {
    placeOverlays();
    scheduleOnce([this](float) { initNodeSceneInfo(); }, 0.01f, "DanjiGameScene::initNode");
    setTVFocus(m_focusGroup, true);
}

// Turns the middle panel into scene coordinates and sets the overlay copies by the percent
// positions of their originals. With the panel at x 200, a scaled width of 600 and a percent of
// 0.5, a button lands at 200 + 600 * 0.5 = 500. LEFTBAR and TOPBAR are taken from the same corner,
// and init calls this before the pieces are set up.
void DanjiGameScene::placeOverlays() {
    Vec2 pos;
    engine::Size size;
    Widget* mid = getNodeByName("Panel_mid");
    if (mid && m_rootWidget) {
        pos = mid->getWorldPosition();
        size = engine::Size(mid->getContentSize().width * m_rootWidget->getScaleX(),
                            mid->getContentSize().height * m_rootWidget->getScaleY());
    }
    if (m_checkTip) {
        m_checkTip->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_checkTip->setPosition(Vec2(pos.x + size.width / 2, pos.y + size.height / 2));
    }
    const char* names[4] = {"beginBtn", "newBtn", "new2Btn", "nextBtn"};
    Widget* copies[4] = {m_beginBtn, m_newBtn, m_new2Btn, m_nextBtn};
    for (int i = 0; i < 4; ++i) {
        Widget* original = getNodeByName(names[i]);
        if (!original || !copies[i]) continue;
        const Vec2& pct = original->getPositionPercent();
        copies[i]->setPosition(Vec2(pos.x + size.width * pct.x, pos.y + size.height * pct.y));
    }
    LEFTBAR = static_cast<int>(pos.x + 3);
    TOPBAR = static_cast<int>(pos.y + 12);
}

void DanjiGameScene::initNodeSceneInfo() {
    // Builds the board scene once. If loading fails m_boardRoot stays null, so the next call from
    // layoutAfterVisit tries again.
    if (m_boardRoot) return;
    m_boardRoot = engine::SceneReader::getInstance()->createNodeWithSceneFile(
        "chess_gamescene_common/game.json");
    if (!m_boardRoot) return;
    addChild(m_boardRoot, 9);
    SingleXqPiece::initXqPiece(this);
    SingleXqPiece::reSet();
    for (int tag : kActionTags)
        if (Armature* a = getArmatureByID(tag)) a->setVisible(false);
    Vec2 pos;
    engine::Size size;
    if (Widget* mid = getNodeByName("Panel_mid")) {
        pos = mid->getWorldPosition();
        size = mid->getContentSize();
    }
    float cx = pos.x + size.width / 2;
    if (Armature* a = getArmatureByID(TAG_ACTION_KAIJU))
        a->setPosition(cx, pos.y + size.height / 2);
    if (Armature* a = getArmatureByID(TAG_ACTION_CAPTURE))
        a->setPosition(cx, pos.y + size.height / 2);
    if (Armature* a = getArmatureByID(TAG_ACTION_CHECK_ENGINE)) a->setPosition(cx, pos.y + 118);
    if (Armature* a = getArmatureByID(TAG_ACTION_CHECK_PLAYER))
        a->setPosition(cx, pos.y + size.height - 110);
    setShadow(-1);
    showMe();
    showAI();
}

Armature* DanjiGameScene::getArmatureByID(int tag) {
    if (!m_boardRoot || !m_overlayRoot) return nullptr;
    if (Armature* a = engine::SceneReader::armatureOfChild(m_boardRoot, tag)) return a;
    return engine::SceneReader::armatureOfChild(m_overlayRoot, tag);
}

// --- heads and titles

void DanjiGameScene::loadDefalutHead(const char* widgetName, int slot) {
    if (!getNodeByName(widgetName)) return;
    if (m_heads[slot]) {
        m_heads[slot]->removeFromParent();
        m_heads[slot] = nullptr;
    }
    placeHead(Utils::getHeadSprite(nullptr), widgetName, slot);
}

// Slot 0 holds the player's head and slot 1 the engine's. The sprite is a child of the table, not
// of the widget, hence the world position; it does not follow the widget later.
void DanjiGameScene::placeHead(engine::Sprite* head, const char* widgetName, int slot) {
    Widget* w = getNodeByName(widgetName);
    if (!w || !head) return;
    if (m_heads[slot]) {
        m_heads[slot]->removeFromParent();
        m_heads[slot] = nullptr;
    }
    // Whole-number quotients would zero a picture wider than the frame.
    engine::Size s = head->getContentSize();
    if (s.width > 0 && s.height > 0) {
        // A picture of 200 by 50 gets 0.5 and 2, so a head fills 100 by 100 whatever its
        // proportions.
        head->setScaleX(100.0f / s.width);
        head->setScaleY(100.0f / s.height);
    }
    head->setPosition(w->getWorldPosition());
    addChild(head, 5);
    m_heads[slot] = head;
}

// The default head is placed at once and stays until the loader answers in onNetDataLoader, so the
// frame is not empty while the picture is on its way or when it cannot be had.
void DanjiGameScene::showMe() {
    loadDefalutHead("head_me", 0);
    // A guest has no head picture; a logged-in player's comes through the picture loader.
    const std::string& url = PlayerInfoModel::Get()->getMyInfo()->sHeadUrl;
    if (!url.empty()) {
        if (!m_loaders[0]) {
            m_loaders[0] = NetDataLoader::create();
            m_loaders[0]->retain();
        }
        m_loaders[0]->load(url, this, LoginModel::Get()->getUin());
    }
    updateUserInfo();
}

void DanjiGameScene::onNetDataLoader(const char* path, unsigned int tag) {
    const bool engineHead = tag == GameInfoModel::Get()->getOtherUin();
    const char* widget = engineHead ? "head_other" : "head_me";
    const int slot = engineHead ? 1 : 0;
    if (!path || !Utils::isFileExist(path, true)) {
        loadDefalutHead(widget, slot);
        return;
    }
    placeHead(Utils::getHeadSprite(engine::Sprite::create(path)), widget, slot);
}

std::string DanjiGameScene::tableTitle(int difficulty) {
    return engineTitle(difficulty);
}

std::string DanjiGameScene::recordTitle(int difficulty, int& level) {
    // Every difficulty of the table names its opponent in the record, as the table does.
    switch (difficulty) {
        case 2:
            level = 101;
            break;
        case 4:
            level = 102;
            break;
        case 7:
        case 8:
            level = 103;
            break;
        default:
            level = 100;
            break;
    }
    return tableTitle(difficulty);
}

void DanjiGameScene::showAI() {
    if (auto* title = dynamic_cast<Text*>(getNodeByName("guannum")))
        title->setString(tableTitle(CXQAI::GetDiffculty()));
    loadDefalutHead("head_other", 1);
}

int DanjiGameScene::GetShengLv() const {
    // Whole percent, rounded down: 2 wins in 3 games give 200 / 3 = 66. Drawn games count in the
    // divisor, and with no games the rate is 0.
    return m_games <= 0 ? 0 : m_wins * 100 / m_games;
}

void DanjiGameScene::GetLevel(std::string& out, int score) {
    static const struct {
        int upTo;
        const char* title;
    } kTitles[] = {{19, "草民"},   {59, "县丞"},   {149, "县令"},    {299, "都尉"},
                   {499, "校尉"},  {999, "常侍"},  {1999, "中郎将"}, {2999, "太守"},
                   {4999, "刺史"}, {7999, "将军"}, {11999, "太尉"},  {19999, "大将军"}};
    // The bounds are inclusive and rise, so the first match is the right one: 19 still has the
    // first title, 20 the second, and 20000 passes them all and gets the one below the loop. A
    // negative score falls under the first title.
    for (const auto& t : kTitles)
        if (score <= t.upTo) {
            out = t.title;
            return;
        }
    out = "王";
}

void DanjiGameScene::updateUserInfo() {
    auto* lv = dynamic_cast<Text*>(getNodeByName("userInfo_me_lv"));
    // The labels serve two uses: the step count during a game, score and winning rate outside it.
    // Callers therefore set isBeginGame first and then call this.
    if (isBeginGame) {
        if (lv) lv->setString("步数: " + std::to_string(m_playerMoveCount));
        if (m_scoreLabel) m_scoreLabel->setVisible(false);
        if (m_rateLabel) m_rateLabel->setVisible(false);
    } else {
        if (lv) lv->setString("");
        if (m_scoreLabel) {
            m_scoreLabel->setVisible(true);
            m_scoreLabel->setString("积分: " + std::to_string(m_score));
        }
        if (m_rateLabel) {
            m_rateLabel->setVisible(true);
            m_rateLabel->setString("胜率: " + std::to_string(GetShengLv()) + "%");
        }
    }
}

// --- the score file

bool DanjiGameScene::saveUserInfo() {
    std::string path = scoreFile();
    std::string text = std::to_string(m_score) + "\n" + std::to_string(m_wins) + "\n" +
                       std::to_string(m_games) + "\n";
    // Written beside and renamed over, so that a failed write leaves the old file whole.
    std::string temp = path + ".tmp";
    bool ok = false;
    if (FILE* f = std::fopen(temp.c_str(), "wb")) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // The call stands before ok in these lines, so flush, sync and close run even after an
        // earlier step failed; written the other way round, a short write would leave the file
        // open.
        ok = std::fflush(f) == 0 && ok;
        ok = ::fsync(::fileno(f)) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
        // The rename waits for a successful sync and close: done earlier, it could replace the old
        // file with data that never reached the storage.
        ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
        if (!ok) std::remove(temp.c_str());
    }
    if (!ok) {
        __android_log_print(ANDROID_LOG_ERROR, kLog, "score file not written");
        return false;
    }
    return true;
}

namespace {
// Reads up to three integers in order; a value that does not parse stops the reading.
bool readThree(const std::string& path, int (&out)[3]) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The result only says that the file opened. Values that are missing or do not parse keep what
    // the caller put there: a file with 120 and 3 alone gives 120, 3, 0 when the array started at
    // zero.
    for (int& v : out) {
        long long value;
        if (!(in >> value)) break;
        // Read as long long and marked with kScoreLimit + 1 when out of range, so a huge number
        // cannot wrap into a plausible int; the range checks in readUserInfo then turn it down.
        v = inRange(value) ? static_cast<int>(value) : kScoreLimit + 1;
    }
    return true;
}
}  // namespace

std::string DanjiGameScene::legacyScoreFile() const {
    return engine::FileUtils::getInstance()->getPreviousVersionPath() + "singleInfo.dat";
}

void DanjiGameScene::readOldUserInfo() {
    int v[3] = {0, 0, 0};
    readThree(legacyScoreFile(), v);
    m_score = v[0];
    m_wins = v[1];
    m_games = v[2];
}

void DanjiGameScene::readUserInfo() {
    int v[3] = {0, 0, 0};
    m_score = m_wins = m_games = 0;
    if (readThree(scoreFile(), v)) {
        m_score = v[0];
        m_wins = v[1];
        m_games = v[2];
    } else {
        // Reached only when the current file cannot be opened. The old values are checked and
        // saved at once in the new place, so the next start finds them there. A current file that
        // opens but is short is not filled up from the old one.
        readOldUserInfo();
        if (!inRange(m_score) || !inRange(m_wins) || !inRange(m_games))
            m_score = m_wins = m_games = 0;
        saveUserInfo();
    }
    // One value out of range discards all three, since wins, games and score only make sense
    // together.
    if (!inRange(m_score) || !inRange(m_wins) || !inRange(m_games)) m_score = m_wins = m_games = 0;
}

// --- starting a game

// The tables never change once made; set up again for a new game they would be rewritten
// while the previous game's search may still read them.
void DanjiGameScene::InitZobrist() {
    static std::once_flag once;
    std::call_once(once, [] { CXQAI::pos.InitZobrist(); });
}

// Clears what the previous game left on the table before the position is reset. The menu button
// stays off until beginGame2, so it does not open the menu during the opening banner.
void DanjiGameScene::prepareNewGame() {
    initQiPuVec();
    setTVFocus(m_focusGroup, false);
    for (Widget* w : {m_beginBtn, m_newBtn, m_new2Btn, m_nextBtn})
        setButton(w, false, false, false);
    hideGameMenuUI();
    setMenuButton(false);
    showMe();
    showAI();
    setShadow(0);
    m_mirrorPoints = false;
    m_halfMoveCount = m_engineMoveCount = m_playerMoveCount = 0;
    m_undoLeft = 3;
    // 0 stands for no move yet; the first player move pushes it onto m_moveHistory, so undoing
    // that move brings back the value set here.
    m_currentMove = 0;
    m_moveHistory.clear();
    m_selectedSquare = 0;
    m_selFile = m_selRank = -1;
    InitZobrist();
}

// Brings the table's copies and piece views in line with CXQAI::pos, so it has to run after the
// position is set. regretOneMove repeats the same backup and relink after taking moves back.
void DanjiGameScene::bindStartPosition() {
    CXQAI::SetFirstStepReset(false);
    delSpotV();
    backUpUcPcSquares();
    related2XqPiece();
    SingleXqPiece::normalEq();
}

void DanjiGameScene::beginGame() {
    prepareNewGame();
    // AIStart waits for a search still unwinding inside the position before it resets it.
    CXQAI::AIStart(false);
    unsigned char prepared[256];
    // The array is read only if the hook says it filled it; otherwise the position AIStart has set
    // up stands.
    if (SingleServices::get().startPosition && SingleServices::get().startPosition(prepared))
        CXQAI::AIStartByData(prepared, false);
    bindStartPosition();
    animationEnded();
}

void DanjiGameScene::animationEnded() {
    playGameAction(XQ_ACTION_OPENING);
    m_keysEnabled = false;
}

void DanjiGameScene::gameActionCallBack(Armature* armature, MovementEventType type,
                                        const std::string& movement) {
    // The start of a movement is no news: the banner stays up until it has played.
    if (type == MovementEventType::START) return;
    if (armature) armature->setVisible(false);
    m_inputEnabled = true;
    if (type != MovementEventType::COMPLETE || movement != "kaiju") return;
    m_playStarted = true;
    // An open menu is rebuilt around the start, so that its entries show the new state:
    // showGameMenuUI reads m_playStarted to light the restart entry.
    if (m_menu) {
        hideGameMenuUI();
        beginGame2();
        showGameMenuUI();
    } else {
        beginGame2();
    }
}

void DanjiGameScene::beginGame2() {
    // Has to be set before updateUserInfo below, which otherwise would show the score instead of
    // the step count.
    isBeginGame = true;
    setMenuButton(true);
    initElapseTime();
    startPlayerCountTime();
    if (m_beginFocus) m_beginFocus->setVisible(false);
    m_focusGroup = 2;
    SingleBaseGame::setTVFocus(11, 12, true);
    m_keysEnabled = true;
    updateUserInfo();  // the step count at once, not at the next tick
}

// --- the turn loop

void DanjiGameScene::clickSquare(int file, int rank) {
    // A first click picks one of the mover's own pieces, a second names its target; a click on
    // another own piece simply changes the choice. Coordinates of 0 or less are ignored.
    if (file <= 0 || rank <= 0) return;
    int square = constFunc::COORD_XY(file, rank);
    if (isFlipped) square = constFunc::SQUARE_FLIP(square);
    PositionStruct& pos = CXQAI::pos;
    int code = pos.m_squares[square];
    if ((code & constFunc::SIDE_TAG(pos.m_side)) != 0) {
        m_selectedSquare = square;
        SingleXqPiece::chooseEq(square);
        int n = pos.GenerateMoves(m_moves, square, pos.m_side);
        initSpotV(n);
        m_selFile = file;
        m_selRank = rank;
        SingleBaseGame::setTVFocus(m_cursorFile, m_cursorRank, true);
        return;
    }
    if (m_selectedSquare <= 0) return;
    int move = constFunc::MOVE(m_selectedSquare, square);
    if (!pos.LegalMove(move)) {
        // The position is untouched by a refused move. Only the view is set on the clicked point
        // and sent back to its own square, which shows the player the refusal.
        if (SingleXqPiece* view = SingleXqPiece::findXqPieceSq(m_selectedSquare)) {
            isFlipped = false;
            int px = SingleXqPiece::getXqPieceX(file), py = SingleXqPiece::getXqPieceY(rank);
            isFlipped = true;
            view->setPosition(px, py);
            view->moveTo(SingleXqPiece::getXqPieceX(view->getFile()),
                         SingleXqPiece::getXqPieceY(view->getRank()), XQ_ACTION_REFUSED);
        }
        return;
    }
    // MakeMove can still turn down a move that LegalMove passed. The tip then appears and the
    // piece stays chosen, so the player can pick another target at once.
    if (!pos.MakeMove(move)) {
        if (m_checkTip) m_checkTip->setVisible(true);
        m_tipCountdown = 2;
        return;
    }
    ++m_halfMoveCount;
    ++m_playerMoveCount;
    // Keeps the move marked before this one, not this one itself. The first player move stores 0,
    // the second stores the engine's first reply, so an undo finds the mark to restore at the
    // back. There is one entry per player move; responseFromAI adds none.
    m_moveHistory.push_back(m_currentMove);
    m_currentMove = move;
    setShadow(move);
    delSpotV();
    m_selectedSquare = 0;
    m_selFile = m_selRank = -1;
    SingleBaseGame::setTVFocus(m_cursorFile, m_cursorRank, true);
    updateUserInfo();

    GameEnd end = judgeGameEnd(pos, true);
    backUpUcPcSquares();
    int action = XQ_ACTION_MOVE;
    if (end.over) {
        stopPlayerCountTime();
        gameOver(end.state, end.reason);
    } else {
        // After the move the other side is on turn, so InCheck here speaks of the engine. The
        // action is settled before responseAiMove, because the search works on the same position
        // and could change it under these calls.
        action = pos.InCheck() ? XQ_ACTION_CHECK_BY_PLAYER
                               : (pos.Captured() ? XQ_ACTION_CAPTURE : XQ_ACTION_MOVE);
        responseAiMove();
    }
    // Runs after gameOver too, so the last move still reaches the view and the record; gameOver
    // itself must not rely on the record being complete.
    int captured = SingleXqPiece::moveXqPiece(m_currentMove, action);
    makeRecordMove(captured, move);
}

void DanjiGameScene::responseAiMove() {
    // The clock starts before the search is asked for, since the delayed callback reads it to see
    // whether the engine is still at work. An answer within half a second shows no sign of
    // thinking.
    startAICountTime();
    scheduleOnce([this](float) { showThinking(isAICountTime()); }, 0.5f,
                 "DanjiGameScene::thinking");
    s_requestSearch(this);
}

void DanjiGameScene::showThinking(bool on) {
    // Switching off also cancels a pending delayed call, so a sign due later cannot appear after
    // the answer.
    if (!on) unschedule("DanjiGameScene::thinking");
    if (m_thinking) m_thinking->setVisible(on);
}

void DanjiGameScene::updateGame(float) {
    // The engine's answer is announced by a flag and played from here. The acquire load keeps the
    // read of Search.bestMove in responseFromAI from running ahead of the flag, and clearing the
    // flag lets one answer be played once.
    if (m_responseMove.load(std::memory_order_acquire)) {
        m_responseMove.store(false);
        responseFromAI();
    }
}

void DanjiGameScene::responseFromAI() {
    stopAICountTime();
    showThinking(false);
    PositionStruct& pos = CXQAI::pos;
    int best = CXQAI::Search.bestMove;
    // The tests run in this order and stop at the first failure: MakeMove changes the position, so
    // it is only tried on a positive, legal move. A refusal counts as a win for the player.
    if (best <= 0 || !pos.LegalMove(best) || !pos.MakeMove(best)) {
        // The engine has no move it may play here: its turn ends the game.
        __android_log_print(ANDROID_LOG_ERROR, kLog, "engine answer %d refused", best);
        gameOver(GAMEOVER_WIN);
        return;
    }
    ++m_halfMoveCount;
    ++m_engineMoveCount;
    m_currentMove = best;
    setShadow(best);
    updateUserInfo();
    GameEnd end = judgeGameEnd(pos, false);
    backUpUcPcSquares();
    int action = XQ_ACTION_MOVE;
    if (end.over) {
        gameOver(end.state, end.reason);
    } else {
        action = pos.InCheck() ? XQ_ACTION_CHECK_BY_ENGINE
                               : (pos.Captured() ? XQ_ACTION_CAPTURE : XQ_ACTION_MOVE);
        startPlayerCountTime();
    }
    int captured = SingleXqPiece::moveXqPiece(best, action);
    makeRecordMove(captured, best);
}

void DanjiGameScene::makeRecordMove(int capturedCode, int move) {
    int src = constFunc::SRC(move), dst = constFunc::DST(move);
    opoint from(constFunc::FILE_X(src), constFunc::RANK_Y(src));
    opoint to(constFunc::FILE_X(dst), constFunc::RANK_Y(dst));
    opoint a, b;
    SysPoint(&a, &from);
    SysPoint(&b, &to);
    // Callers raise m_halfMoveCount first, so the first move is recorded as number 1.
    addMoveCmdToQiPuVec(capturedCode, true, a, b, m_halfMoveCount);
}

void DanjiGameScene::regretOneMove() {
    // Takes back a pair, the engine's reply and the player's move before it, so the player is on
    // turn again: with 4 half moves, 2 by each side, 2 remain, 1 by each. It must not run while
    // the engine thinks, which the caller tests; the caller also lowers m_undoLeft.
    if (m_undoLeft <= 0 || m_moveHistory.empty()) return;
    PositionStruct& pos = CXQAI::pos;
    pos.UndoMakeMove();
    pos.UndoMakeMove();
    m_halfMoveCount -= 2;
    m_engineMoveCount -= 1;
    m_playerMoveCount -= 1;
    regretRecordMove();
    regretRecordMove();
    m_currentMove = m_moveHistory.back();
    m_moveHistory.pop_back();
    setShadow(m_currentMove);
    backUpUcPcSquares();
    related2XqPiece();
    SingleXqPiece::normalEq();
    delSpotV();
    m_selectedSquare = 0;
    m_selFile = m_selRank = -1;
    SingleBaseGame::setTVFocus(m_cursorFile, m_cursorRank, false);
    updateUserInfo();
}

// --- the end of a game

int DanjiGameScene::scoreChange(GAMEOVERSTATE state, int difficulty) {
    if (state == GAMEOVER_LOSE) return -5;
    if (state == GAMEOVER_DRAW) return 0;
    switch (difficulty) {
        case 2:
            return 10;
        case 4:
            return 15;
        case 7:
            return 20;
        default:
            return 5;
    }
}

// Closes the game and writes the score before the panel is shown. The order matters: isBeginGame
// is off before updateUserInfo, so the labels return to score and rate, and m_keysEnabled is off
// before removeDialog, so restoreFocusFrame does not bring a frame back under the panel.
void DanjiGameScene::gameOver(GAMEOVERSTATE state, GameEndReason reason) {
    isBeginGame = false;
    m_gameOverState = state;
    m_endReason = reason;
    showThinking(false);
    // The panel takes the focus; the table's frame comes back when it closes.
    hideFocusFrames();
    m_gameEndTime = static_cast<long>(Utils::getCurrentTime() / 1000);
    stopAICountTime();
    stopPlayerCountTime();
    setMenuButton(false);
    m_keysEnabled = false;
    hideGameMenuUI();
    ++m_games;
    if (state == GAMEOVER_WIN) ++m_wins;
    // A win at difficulty 4 with 100 points, 4 wins and 10 games leaves 115, 5 and 11, and a rate
    // of 500 / 11 = 45.
    m_score += scoreChange(state, CXQAI::GetDiffculty());
    saveUserInfo();
    updateUserInfo();
    removeDialog();
    hideGameMenuUI();
    // The callers hand the last move to moveXqPiece only after this function returns, so the board
    // picture waits half a second for it.
    scheduleOnce([this](float) { ayncGameOver(); }, 0.5f, "DanjiGameScene::ayncGameOver");
}

void DanjiGameScene::hideActionArmatures() {
    for (int tag : kActionTags)
        if (Armature* a = getArmatureByID(tag)) a->setVisible(false);
}

void DanjiGameScene::ayncGameOver() {
    hideGameMenuUI();
    hideActionArmatures();
    saveScreenShotImage(boardRect(), "");
}

engine::Rect DanjiGameScene::boardRect() const {
    if (!m_board || !m_rootWidget) return engine::Rect();
    Vec2 p = m_board->getWorldPosition();
    return engine::Rect(p.x, p.y, m_board->getContentSize().width * m_rootWidget->getScaleX(),
                        m_board->getContentSize().height * m_rootWidget->getScaleY());
}

void DanjiGameScene::saveScreenShotImage(const engine::Rect& rect, const std::string& name) {
    std::string file = name.empty() ? "image-0.jpg" : name;
    // The answer comes a frame later, to a table that may be gone by then.
    std::weak_ptr<bool> alive = m_alive;
    Director::getInstance()->captureScreen(
        rect,
        [this, alive](const std::string& path) {
            // The lambda holds a bare pointer to the table; m_alive ends with the table, so it is
            // asked before any member is touched.
            if (!alive.expired()) screenShotCallBack(this, path);
        },
        file);
}

void DanjiGameScene::screenShotCallBack(SingleBaseGame* table, const std::string& path) {
    if (table != this) return;
    // Without a picture the panel still comes, so that the game can be closed.
    if (path.empty()) __android_log_print(ANDROID_LOG_WARN, kLog, "board picture not saved");
    DanjiGameOverScene* panel = DanjiGameOverScene::create();
    // Without a panel no close event will come, so the table goes straight to the state that event
    // would bring.
    if (!panel) {
        resetUI(m_gameOverState);
        m_keysEnabled = true;
        setMenuButton(true);
        return;
    }
    panel->m_notifyTarget = this;
    panel->setGameOverResult(m_gameOverState, path, "", CXQAI::GetDiffculty(),
                             drawReasonText(m_endReason));
    addChild(panel, 10, kPanelTag);
}

// Needs isBeginGame to be off already, as gameOver leaves it: setTVFocus(2) then goes to a button
// instead of the board, and the buttons are set earlier so that it finds new2Btn.
void DanjiGameScene::resetUI(GAMEOVERSTATE) {
    m_inputEnabled = false;
    if (m_checkTip) m_checkTip->setVisible(false);
    setButton(m_beginBtn, false, false, false);
    setButton(m_new2Btn, true, true, true);
    setButton(m_newBtn, false, false, false);
    setButton(m_nextBtn, false, false, false);
    hideActionArmatures();
    stopAICountTime();
    stopPlayerCountTime();
    m_undoLeft = 0;
    showMe();
    showAI();
    hideFocusFrames();
    m_focusGroup = 2;
    setTVFocus(2, true);
}

// --- panels, dialogs and the menu

void DanjiGameScene::openDialog(int style, int id, const std::string& text) {
    removeDialog();
    DialogNewScene* dialog = DialogNewScene::create(style, id, 0, text);
    if (!dialog) return;
    dialog->m_notifyTarget = this;
    addChild(dialog, 10, kDialogTag);
    m_dialog = dialog;
    setTVFocus(m_focusGroup, false);
}

void DanjiGameScene::removeDialog() {
    if (!m_dialog) return;
    // The target is cleared first, so the dialog no longer points at the table during its last
    // frame, and m_dialog is null before restoreFocusFrame asks whether something still covers the
    // table.
    m_dialog->m_notifyTarget = nullptr;
    dropNode(m_dialog);
    m_dialog = nullptr;
    restoreFocusFrame();
}

void DanjiGameScene::hideFocusFrames() {
    for (const char* name : {"menuFocus", "head_meFocus"})
        if (Widget* f = getNodeByName(name)) f->setVisible(false);
    if (m_beginFocus) m_beginFocus->setVisible(false);
    SingleBaseGame::setTVFocus(m_cursorFile, m_cursorRank, false);
}

void DanjiGameScene::restoreFocusFrame() {
    // The frame returns only when nothing lies over the table and keys are accepted; m_focusGroup
    // still holds the place it had.
    if (m_menu || m_dialog || getChildByTag(kPanelTag) || !m_keysEnabled) return;
    setTVFocus(m_focusGroup, true);
}

void DanjiGameScene::notifyEvent(BaseScene* sender, int eventId, int result) {
    BaseScene::notifyEvent(sender, eventId, result);
    // Panel events are told by the sender's tag and end with the return below, so their numbers
    // never meet the dialog ids 414 and 228.
    if (sender && sender->getTag() == kPanelTag) {
        auto* panel = dynamic_cast<DanjiGameOverScene*>(sender);
        if (eventId == 502) {
            using Outcome = DanjiGameOverScene::SaveOutcome;
            Outcome outcome = Outcome::NothingToSave;
            if (!QiPuData::qiPuVec.empty()) {
                int level = 100;
                std::string title = recordTitle(CXQAI::GetDiffculty(), level);
                auto* me = PlayerInfoModel::Get()->getMyInfo();
                std::string head;
                if (!me->sHeadUrl.empty()) {
                    // Room for 32 hexadecimal digits and the closing zero. The record keeps this
                    // digest in place of the address; without a picture the string stays empty.
                    char md5[33];
                    MD5Run(reinterpret_cast<const unsigned char*>(me->sHeadUrl.c_str()), md5);
                    head = md5;
                }
                bool saved = saveQiPuVecToFile(
                    " " + title, level, me->sName, m_score, m_gameOverState, 0,
                    static_cast<int>(QiPuData::qiPuVec.size()), false, true, m_gameEndTime, head,
                    "", "人机对战", me->tUserID.uUin, me->tUserID.iOpenPlatType, 0);
                outcome = saved ? Outcome::Saved : Outcome::WriteFailed;
            }
            if (panel) panel->setSaveOutcome(outcome);
        } else if (eventId == 503 || eventId == 504) {
            resetUI(m_gameOverState);
            m_keysEnabled = true;
            setMenuButton(true);
            sender->m_notifyTarget = nullptr;
            dropNode(sender);
        }
        return;
    }
    if (eventId == 414) {
        if (result == DIALOG_FIRST_BUTTON || result == DIALOG_BACK) {
            removeDialog();
        } else if (result == DIALOG_SECOND_BUTTON || result == DIALOG_CLOSED) {
            removeDialog();
            if (isBeginGame) {
                m_score -= 5;
                saveUserInfo();
                updateUserInfo();
            }
            // The search is told to quit before the scene goes, because it would otherwise go on
            // for a table that is being left.
            CXQAI::setThreadNeedQuit(true);
            if (SingleServices::get().requestLeavePVE) SingleServices::get().requestLeavePVE();
            if (SingleSelectScene* next = SingleSelectScene::create())
                Director::getInstance()->replaceScene(next);
        }
    } else if (eventId == 228) {
        // The back key on this dialog closes it like its first button.
        if (result == DIALOG_FIRST_BUTTON || result == DIALOG_CLOSED) {
            removeDialog();
        } else if (result == DIALOG_SECOND_BUTTON) {
            removeDialog();
            m_score -= 5;
            saveUserInfo();
            updateUserInfo();
            // An answer already flagged for the abandoned game would otherwise be played as the
            // engine's move in the new one.
            m_responseMove.store(false);
            isBeginGame = false;
            CXQAI::setThreadNeedQuit(true);
            if (!m_beginBtn || !m_beginBtn->isVisible()) beginGame();
        }
    }
}

Widget* DanjiGameScene::menuWidget(const char* name) const {
    return m_menu ? engine::ui::seekWidgetByName(m_menu, name) : nullptr;
}

// The menu is read from its layout anew at each opening and the state of its entries is worked out
// here, so a caller that changes the game underneath has to hide and show it again.
void DanjiGameScene::showGameMenuUI() {
    if (m_menu) return;
    m_menu = engine::ui::LayoutReader::widgetFromJsonFile(menuLayout());
    if (!m_menu) return;
    m_menu->setVisible(true);
    m_menu->setTouchEnabled(true);
    addBtnEventListener(m_menu);
    for (const char* f : {"leaveBtn_select", "regretBtn_select", "againBtn_select"})
        if (Widget* w = menuWidget(f)) w->setVisible(false);
    if (Widget* leave = menuWidget("leaveBtn")) {
        setButton(leave, true, true, true);
        addBtnEventListener(leave);
    }
    if (Widget* again = menuWidget("againBtn")) {
        again->setVisible(true);
        again->setBright(m_playStarted);
        again->setTouchEnabled(m_playStarted);
        if (m_playStarted) addBtnEventListener(again);
    }
    Widget* count = menuWidget("shuziinfo");
    Widget* countBg = menuWidget("shuzibg");
    if (auto* t = dynamic_cast<Text*>(count)) t->setString(std::to_string(m_undoLeft));
    if (count) count->setVisible(m_undoLeft != 0);
    if (countBg) countBg->setVisible(m_undoLeft != 0);
    if (Widget* regret = menuWidget("regretBtn")) {
        // No undo while the engine's clock runs, since regretOneMove expects a finished pair of
        // moves.
        bool allowed =
            m_undoAvailable && !m_aiClockRunning && m_halfMoveCount != 0 && m_undoLeft != 0;
        regret->setVisible(true);
        regret->setBright(allowed);
        regret->setTouchEnabled(allowed);
        if (allowed) addBtnEventListener(regret);
    }
    if (m_menuBg) m_menuBg->setTouchEnabled(true);
    addChild(m_menu, 100);
    // The menu holds the one focus frame, on its first entry that can be pressed.
    setTVFocus(m_focusGroup, false);
    m_menuFocus = brightMenuEntry(1, 1);
    menuSetFocus(m_menuFocus);
}

// Looks from one entry in one direction for the next that is visible and lit. From entry 3, Left
// starts at 2 with step -1; if the restart and undo entries are both dimmed it runs out at 0 and
// the focus stays. Index 0 holds no button so that it can mean none.
int DanjiGameScene::brightMenuEntry(int from, int step) const {
    static const char* buttons[] = {"", "regretBtn", "againBtn", "leaveBtn"};
    for (int i = from; i >= 1 && i <= 3; i += step)
        if (Widget* b = menuWidget(buttons[i]); b && b->isVisible() && b->isBright()) return i;
    return 0;
}

// For a menu the player closes without a choice. Where a dialog or a new game takes over,
// hideGameMenuUI is called alone and the frame stays off.
void DanjiGameScene::closeMenu() {
    hideGameMenuUI();
    restoreFocusFrame();
}

void DanjiGameScene::hideGameMenuUI() {
    // May be called with no menu open, which gameOver relies on. The node outlives this call,
    // because the button that asked for it is often one of its children.
    if (m_menu) {
        dropNode(m_menu);
        m_menu = nullptr;
    }
    if (m_menuBg) m_menuBg->setTouchEnabled(false);
}

void DanjiGameScene::menuSetFocus(int focus) {
    static const char* frames[] = {"", "regretBtn_select", "againBtn_select", "leaveBtn_select"};
    if (focus < 1 || focus > 3) return;
    if (Widget* w = menuWidget(frames[focus])) w->setVisible(true);
}

void DanjiGameScene::menuCancelFocus(int focus) {
    static const char* frames[] = {"", "regretBtn_select", "againBtn_select", "leaveBtn_select"};
    if (focus < 1 || focus > 3) return;
    if (Widget* w = menuWidget(frames[focus])) w->setVisible(false);
}

void DanjiGameScene::menuReceiveKeyCode(int keyCode) {
    switch (keyCode) {
        case RemoteKey::Back:
            closeMenu();
            break;
        case RemoteKey::Left:
        case RemoteKey::Right: {
            // Dimmed entries are stepped over.
            int step = keyCode == RemoteKey::Left ? -1 : 1;
            int next = brightMenuEntry(m_menuFocus + step, step);
            if (next != 0) {
                menuCancelFocus(m_menuFocus);
                m_menuFocus = next;
                menuSetFocus(m_menuFocus);
            }
            break;
        }
        case RemoteKey::Ok:
        case RemoteKey::Enter: {
            static const char* buttons[] = {"", "regretBtn", "againBtn", "leaveBtn"};
            Widget* b = menuWidget(buttons[m_menuFocus]);
            if (b && b->isBright()) onBtnEventCallBack(b, Widget::TouchEventType::ENDED);
            break;
        }
        default:
            break;
    }
}

void DanjiGameScene::touchedEvent(engine::Ref*, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED) closeMenu();
}

void DanjiGameScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    auto* w = dynamic_cast<Widget*>(sender);
    if (!w) return;
    if (w == m_beginBtn || w == m_newBtn || w == m_new2Btn) {
        if (w->isVisible() && w->isBright()) beginGame();
        return;
    }
    if (w == m_menuBtn) {
        if (!m_keysEnabled || !m_menuBtn->isTouchEnabled()) return;
        if (m_menu)
            closeMenu();
        else
            showGameMenuUI();
        return;
    }
    if (!m_menu) return;
    if (w == m_menu) {
        closeMenu();
    } else if (w == menuWidget("regretBtn")) {
        // The menu goes before the undo, and its entries cannot be looked up again: m_menu is null
        // from here on.
        hideGameMenuUI();
        m_undoAvailable = false;
        if (!m_aiClockRunning && m_undoLeft >= 1) {
            regretOneMove();
            --m_undoLeft;
        }
        restoreFocusFrame();
    } else if (w == menuWidget("againBtn")) {
        hideGameMenuUI();
        openDialog(101, 228, "游戏中重来将被扣分，确定要重来吗？");
    } else if (w == menuWidget("leaveBtn")) {
        hideGameMenuUI();
        openDialog(101, 414,
                   isBeginGame ? "游戏中退出将被扣分，确定要退出吗？" : "您确定要退出人机对战吗？");
    }
}

int DanjiGameScene::onKeyBackReleased() {
    // Peels off one layer a press: the menu, then a dialog, and only on the bare table does it ask
    // about leaving. 0 tells the caller that the key had no effect.
    if (!m_keysEnabled) return 0;
    if (m_menu) {
        closeMenu();
    } else if (m_dialog) {
        removeDialog();
    } else {
        openDialog(101, 414,
                   isBeginGame ? "游戏中退出将被扣分，确定要退出吗？" : "您确定要退出人机对战吗？");
    }
    return 1;
}

// Group 1 is the menu button, 2 the board during a game or the start button outside it, 3 the
// player's head. Only switching on stores the group, so a frame can be put out and brought back
// with m_focusGroup unchanged. An unknown group changes nothing.
void DanjiGameScene::setTVFocus(int group, bool on) {
    switch (group) {
        case 1:
            if (Widget* f = getNodeByName("menuFocus")) f->setVisible(on);
            break;
        case 3:
            if (Widget* f = getNodeByName("head_meFocus")) f->setVisible(on);
            break;
        case 2:
            if (isBeginGame) {
                SingleBaseGame::setTVFocus(m_cursorFile, m_cursorRank, on);
            } else if (m_beginFocus) {
                Widget* target = nullptr;
                if (m_beginBtn && m_beginBtn->isVisible() && m_beginBtn->isTouchEnabled())
                    target = m_beginBtn;
                else if (m_new2Btn && m_new2Btn->isVisible() && m_new2Btn->isTouchEnabled())
                    target = m_new2Btn;
                if (target) m_beginFocus->setPosition(target->getPosition());
                m_beginFocus->setVisible(on && target);
            }
            break;
        default:
            return;
    }
    if (on) m_focusGroup = group;
}

void DanjiGameScene::receiveKeyCode(int keyCode) {
    // Keys go to what lies on top: dialog, panel, menu, and the table last. In another order a key
    // would act on something that is covered.
    if (m_dialog) {
        m_dialog->receiveKeyCode(keyCode);
        return;
    }
    if (auto* panel = dynamic_cast<BaseScene*>(getChildByTag(kPanelTag))) {
        panel->receiveKeyCode(keyCode);
        return;
    }
    if (m_menu) {
        menuReceiveKeyCode(keyCode);
        return;
    }
    if (isBeginGame && m_focusGroup == 2) {
        // The files count against the keys here: Left leaves the board at the highest file, 3 + 8
        // = 11, for the menu button, and Right at the lowest, 3, for the head.
        if (keyCode == RemoteKey::Left && m_cursorFile == FILE_LEFT + 8) {
            setTVFocus(2, false);
            setTVFocus(1, true);
        } else if (keyCode == RemoteKey::Right && m_cursorFile == FILE_LEFT) {
            setTVFocus(2, false);
            setTVFocus(3, true);
        } else {
            SingleBaseGame::receiveKeyCode(keyCode);
        }
        return;
    }
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Left:
            // Left walks the groups downward, 3 to 2 to 1. Right below goes only from 1 to 2;
            // group 3 is entered from the board during a game.
            if (m_focusGroup > 1) {
                setTVFocus(m_focusGroup, false);
                setTVFocus(m_focusGroup - 1, true);
            }
            break;
        case RemoteKey::Right:
            if (m_focusGroup == 1) {
                setTVFocus(1, false);
                setTVFocus(2, true);
            }
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            if (m_focusGroup == 2) {
                if (m_beginBtn && m_beginBtn->isVisible() && m_beginBtn->isTouchEnabled())
                    onBtnEventCallBack(m_beginBtn, Widget::TouchEventType::ENDED);
                else if (m_new2Btn && m_new2Btn->isVisible() && m_new2Btn->isTouchEnabled())
                    onBtnEventCallBack(m_new2Btn, Widget::TouchEventType::ENDED);
            } else if (m_focusGroup == 1) {
                onBtnEventCallBack(m_menuBtn, Widget::TouchEventType::ENDED);
            } else if (m_focusGroup == 3) {
                onBtnEventCallBack(getNodeByName("head_me"), Widget::TouchEventType::ENDED);
            }
            break;
        default:
            break;
    }
}
