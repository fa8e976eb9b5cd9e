/*
 * Provides what a chess table needs around its rules: input, clocks, piece views, move marks,
 * action animations and the saved record. Touches and remote keys both end in clickSquare, which a
 * table overrides, and pass only while input is enabled and the player's clock runs. When a piece
 * has finished moving, pieceMoveEnded leads to xqMoveCallBack, which plays sounds and either
 * reopens input or starts an animation that locks it. A one-second tick updates the clocks before
 * drawing them. Moves gather in the static QiPuData lists until saveQiPuVecToFile writes the file
 * and then its index entry.
 */
#include "single/SingleBaseGame.h"

#include <android/log.h>

#include <cstdio>
#include <ctime>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"
#include "env/SettingValues.h"
#include "single/SingleXqPiece.h"
#include "util/GB2312ToUTF_8.h"
#include "util/SoundManager.h"
#include "util/Utils.h"
#include "xqengine/QiPuData.h"
#include "xqengine/constFunc.h"

using engine::Armature;
using engine::MovementEventType;
using engine::Node;
using engine::Value;
using engine::ValueMap;

namespace {
constexpr const char* kTickKey = "SingleBaseGame::updateGameTime";
// Ends every record name; saveQiPuVecToFile cuts it off by its length to put a number in front of
// it.
constexpr const char* kRecordSuffix = "rurivOR.che";
constexpr int kSpotTagBase = 55;

int xOf(int file) {
    return SingleBaseGame::geometry().pixelX(file);
}
int yOf(int rank) {
    return SingleBaseGame::geometry().pixelY(rank);
}
}  // namespace

// The board's layout and orientation are static, so all tables share them and a change made by one
// is seen by the next.
bool SingleBaseGame::isFlipped = false;
bool SingleBaseGame::isBeginGame = false;
// With 3 and 3 the board covers files 3 to 11 and ranks 3 to 12 of the 256-square array. Other
// code here has 11 and 12 written in, so these starts cannot be changed alone.
int SingleBaseGame::FILE_LEFT = 3;
int SingleBaseGame::RANK_TOP = 3;
int SingleBaseGame::LEFTBAR = 0;
int SingleBaseGame::TOPBAR = 0;
int SingleBaseGame::zoneID = 0;

board::BoardGeometry SingleBaseGame::geometry() {
    // Built anew at each call, so a change of isFlipped or of the bars takes effect at the next
    // coordinate asked for.
    return {LEFTBAR, TOPBAR, FILE_LEFT, RANK_TOP, isFlipped};
}

SingleBaseGame::SingleBaseGame() : m_rules(new CXQGame()) {
    m_touchListener = engine::EventListenerTouchOneByOne::create();
    // create hands back an autoreleased listener; this reference keeps it alive until the
    // destructor, which needs it for the removal.
    m_touchListener->retain();
    m_touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    m_touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        onTouchMoved(t, e);
    };
    m_touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        onTouchEnded(t, e);
    };
    // peekInstance may give null, and the object then exists without touch input or tick; the
    // destructor makes the same test.
    if (auto* director = engine::Director::peekInstance()) {
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener,
                                                                               this);
        // Registered with the scheduler directly and not paused, so the tick does not wait for the
        // scene to be entered.
        director->getScheduler()->schedule([this](float dt) { updateGameTime(dt); }, this, 1.0f,
                                           false, kTickKey);
    }
}

SingleBaseGame::~SingleBaseGame() {
    // A search still running for this scene must not report to it once it is gone.
    CXQAI::CancelReport(this);
    if (auto* director = engine::Director::peekInstance()) {
        // The tick and the touch handlers capture this object, so both are taken off before its
        // members go.
        director->getScheduler()->unschedule(kTickKey, this);
        director->getEventDispatcher()->removeEventListener(m_touchListener);
    }
    m_touchListener->release();
    delete m_rules;
}

void SingleBaseGame::onExit() {
    // Leaving the stage need not destroy the scene, so a running search is cut off here as well as
    // in the destructor.
    CXQAI::CancelReport(this);
    BaseScene::onExit();
}

bool SingleBaseGame::init(const char* layout) {
    return BaseScene::init(layout);
}

void SingleBaseGame::setResponseMove(bool response) {
    // The release order lets a thread that reads the flag with acquire also see what was written
    // before it was set.
    m_responseMove.store(response, std::memory_order_release);
}

// --- input

bool SingleBaseGame::onTouchBegan(engine::Touch*, engine::Event*) {
    // Refusing the start of a touch means that its later events do not arrive either.
    return m_inputEnabled;
}
void SingleBaseGame::onTouchMoved(engine::Touch*, engine::Event*) {}
void SingleBaseGame::onTouchCancelled(engine::Touch*, engine::Event*) {}

void SingleBaseGame::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Input is tested again because an animation may have locked it since the touch began. The
    // running player clock stands for the player's turn.
    if (!m_inputEnabled || !m_playerClockRunning || !touch) return;
    engine::Vec2 p = touch->getLocation();
    int file = SingleXqPiece::getXqPieceIndexX(static_cast<int>(p.x));
    int rank = SingleXqPiece::getXqPieceIndexY(static_cast<int>(p.y));
    // The lower limits are 0, not FILE_LEFT and RANK_TOP, so this test alone does not confine
    // clickSquare to the board.
    if (file >= 0 && file <= 11 && rank >= 0 && rank <= 12) clickSquare(file, rank);
}

void SingleBaseGame::receiveKeyCode(int keyCode) {
    if (keyCode == RemoteKey::Back) {
        onKeyBackReleased();
        return;
    }
    if (RemoteKey::isConfirm(keyCode)) {
        // The cursor is kept turned by half a circle against the board squares. With starts of 3
        // this gives 14 - file and 15 - rank, so a cursor at 3,3 clicks 11,12.
        if (m_inputEnabled && m_playerClockRunning)
            clickSquare(2 * FILE_LEFT + 8 - m_cursorFile, 2 * RANK_TOP + 9 - m_cursorRank);
        return;
    }
    // The cursor runs turned against the drawn grid (up lowers the rank, left raises the file).
    int file = m_cursorFile, rank = m_cursorRank;
    // When the key moves nothing, the cursor and its stored square stay as they are.
    if (!board::stepCursor(geometry(), keyCode, true, file, rank)) return;
    // Hidden while the fields still hold the old square, so that the style actually shown there is
    // the one switched off.
    setTVFocus(m_cursorFile, m_cursorRank, false);
    // Stored before the cursor is drawn there, so that the selected style is chosen for the
    // square the cursor now stands on.
    m_cursorFile = file;
    m_cursorRank = rank;
    setTVFocus(file, rank, true);
}

void SingleBaseGame::setTVFocus(int file, int rank, bool show) {
    Node* cursor = m_focusCursor;
    // The style follows the stored cursor square, not the arguments, so callers must store a new
    // square before showing it. -1 means that no piece is selected; a selection at 11,12 matches a
    // cursor at 3,3.
    bool onSelected = m_selFile != -1 && m_selRank != -1 &&
                      2 * FILE_LEFT + 8 - m_cursorFile == m_selFile &&
                      2 * RANK_TOP + 9 - m_cursorRank == m_selRank;
    if (onSelected) {
        if (m_focusCursor) m_focusCursor->setVisible(false);
        cursor = m_selectCursor;
    } else if (m_selectCursor) {
        m_selectCursor->setVisible(false);
    }
    if (show) {
        if (cursor) cursor->setPosition(static_cast<float>(xOf(file)), yOf(rank) + 12.0f);
        // Showing also stores the square, so a direct call moves the cursor for later keys too.
        m_cursorFile = file;
        m_cursorRank = rank;
    }
    if (cursor) cursor->setVisible(show);
}

// --- base operations the tables fill in

void SingleBaseGame::clickSquare(int, int) {}
void SingleBaseGame::gameActionCallBack(Armature*, MovementEventType, const std::string&) {}
void SingleBaseGame::updateGame(float) {}
void SingleBaseGame::updateUserInfo() {}
void SingleBaseGame::animationEnded() {}
// With no armature to offer, setShadow and playGameAction do without their animations; a table
// overrides this to supply them.
Armature* SingleBaseGame::getArmatureByID(int) {
    return nullptr;
}

// --- the tick and the clocks

void SingleBaseGame::updateGameTime(float dt) {
    // The seconds are brought up to date first, because drawElapseTime shows them through
    // updateUserInfo.
    updateCountTime();
    drawElapseTime();
    drawCurrentTime();
    if (m_tipCountdown > 0) {
        // Counted in ticks of one second: a value of 3 hides the tip at the third tick.
        --m_tipCountdown;
        if (m_tipCountdown == 0 && m_checkTip) m_checkTip->setVisible(false);
    }
    updateGame(dt);
}

void SingleBaseGame::initAICountTime() {
    m_aiClockRunning = false;
    m_aiBase = 0;
    m_aiSeconds = 0;
}

void SingleBaseGame::initPlayerCountTime() {
    m_playerClockRunning = false;
    m_playerBase = 0;
    m_playerSeconds = 0;
}

void SingleBaseGame::initElapseTime() {
    initAICountTime();
    initPlayerCountTime();
}

void SingleBaseGame::startPlayerCountTime() {
    // Both clocks share m_clockStamp, so the other one is stopped before the stamp is replaced.
    stopAICountTime();
    m_undoAvailable = true;
    m_playerClockRunning = true;
    m_clockStamp = static_cast<int64_t>(Utils::getCurrentTime());
    // Time already used becomes the base, and updateCountTime adds the current turn to it: a base
    // of 40 and 5900 ms give 45.
    m_playerBase = m_playerSeconds;
}

void SingleBaseGame::startAICountTime() {
    stopPlayerCountTime();
    m_aiClockRunning = true;
    m_clockStamp = static_cast<int64_t>(Utils::getCurrentTime());
    m_aiBase = m_aiSeconds;
}

void SingleBaseGame::updateCountTime() {
    if (!m_aiClockRunning && !m_playerClockRunning) return;
    uint32_t now = static_cast<uint32_t>(Utils::getCurrentTime());
    uint32_t stamp = static_cast<uint32_t>(m_clockStamp);
    // The unsigned 32-bit difference stays right when the millisecond count wraps: a stamp of
    // 4294967000 and a present value of 1704 give 2000 ms, so 2 seconds.
    int64_t elapsed = static_cast<uint32_t>(now - stamp) / 1000;
    // Only one clock advances per call, and the engine's is preferred if both flags are set.
    if (m_aiClockRunning)
        m_aiSeconds = m_aiBase + elapsed;
    else
        m_playerSeconds = m_playerBase + elapsed;
}

void SingleBaseGame::drawElapseTime() {
    updateUserInfo();
}

void SingleBaseGame::getCurDate(int& year, int& month, int& day, int& hour, int& minute,
                                int& second, long t) {
    // A negative t asks for the present time. t itself is in seconds, while Utils counts
    // milliseconds, hence the division.
    time_t when =
        t >= 0 ? static_cast<time_t>(t) : static_cast<time_t>(Utils::getCurrentTime() / 1000);
    struct tm local {};
    localtime_r(&when, &local);
    // The C library counts years from 1900 and months from 0.
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
}

void SingleBaseGame::drawCurrentTime() {
    auto* label = dynamic_cast<engine::ui::Text*>(getNodeByName("phoneTime"));
    if (!label) return;
    int y, mo, d, h, mi, s;
    getCurDate(y, mo, d, h, mi, s);
    label->setString(formatNum(h) + ":" + formatNum(mi));
}

std::string SingleBaseGame::timeToStr(int seconds) {
    // Whole hours are dropped: 3725 seconds leave 125, shown as "02:05".
    int s = seconds % 3600;
    return formatNum(s / 60) + ":" + formatNum(s % 60);
}

// --- board

void SingleBaseGame::backUpUcPcSquares() {
    // Copies the engine's static position, so the views are later placed from this copy and not
    // from a board that a search may be changing.
    for (int i = 0; i < 256; ++i) m_squares[i] = static_cast<signed char>(CXQAI::pos.m_squares[i]);
}

void SingleBaseGame::related2XqPiece() {
    // Resets the views before findXqPieceValue is asked for one per occupied square.
    SingleXqPiece::reSet();
    for (int file = FILE_LEFT; file <= 11; ++file) {
        for (int rank = RANK_TOP; rank <= 12; ++rank) {
            int code = m_squares[constFunc::COORD_XY(file, rank)];
            if (code == 0) continue;
            SingleXqPiece* view = SingleXqPiece::findXqPieceValue(code);
            if (!view) continue;
            // Set before xOf and yOf run for this piece, since geometry() reads it: every piece is
            // placed on the turned board. If no piece is placed, the flag keeps its value.
            isFlipped = true;
            view->place(file, rank, xOf(file), yOf(rank));
        }
    }
}

void SingleBaseGame::SysPoint(opoint* out, opoint* in) const {
    if (!out || !in) return;
    if (m_mirrorPoints)
        *out = opoint(10 - in->x, 11 - in->y);
    else
        *out = *in;
}

void SingleBaseGame::setShadow(int move) {
    Node* from = getNodeByName("qishidian");
    Armature* marker = getArmatureByID(TAG_LAST_MOVE);
    // Both markers are needed: if either is absent, neither is changed.
    if (!from || !marker) return;
    // A positive move packs its start and target squares. Zero or less means there is no last
    // move, and both markers are hidden.
    if (move > 0) {
        int src = constFunc::SRC(move), dst = constFunc::DST(move);
        from->setPosition(xOf(constFunc::FILE_X(src)) - 3.0f, yOf(constFunc::RANK_Y(src)) + 12.0f);
        marker->setPosition(static_cast<float>(xOf(constFunc::FILE_X(dst))),
                            yOf(constFunc::RANK_Y(dst)) + 17.0f);
        from->setVisible(true);
        marker->setVisible(true);
        if (marker->getAnimation()->hasMovement("play")) marker->getAnimation()->play("play");
    } else {
        from->setVisible(false);
        marker->setVisible(false);
    }
}

void SingleBaseGame::delSpotV() {
    // Taken off the scene first, while the list's own references still keep the sprites valid; the
    // loop after it gives those references back.
    for (auto it = m_spots.rbegin(); it != m_spots.rend(); ++it) (*it)->removeFromParent();
    for (auto* s : m_spots) s->release();
    m_spots.clear();
}

void SingleBaseGame::initSpotV(int n) {
    // Old spots go even when tips are switched off, so none remain from an earlier selection.
    delSpotV();
    if (!SettingValues::goTips) return;
    m_spotsMade = true;
    // At most 128 spots are made, which gives tags 55 to 182. A spot's tag follows its move's
    // index, even if an earlier picture failed to load.
    for (int i = 0; i < n && i < 128; ++i) {
        // Only the target square matters here; a spot marks where the selected piece may go.
        int dst = constFunc::DST(m_moves[i]);
        opoint in(constFunc::FILE_X(dst), constFunc::RANK_Y(dst)), pt;
        SysPoint(&pt, &in);
        board::BoardGeometry g = geometry();
        engine::Sprite* spot = engine::Sprite::create("chess_gamebg_new/movesTips.png");
        if (!spot) continue;
        // The picture's centre sits on the grid point (the spot position is 1 and 11 px off it).
        spot->setAnchorPoint(engine::Vec2(0.5f + 1.0f / 24, 0.5f + 11.0f / 24));
        spot->setPosition(static_cast<float>(g.spotX(pt.x)), static_cast<float>(g.spotY(pt.y)));
        addChild(spot, 5, kSpotTagBase + i);
        // A second reference beside the parent's, so the pointer in m_spots stays valid until
        // delSpotV releases it.
        spot->retain();
        m_spots.push_back(spot);
    }
}

void SingleBaseGame::playGameAction(int code) {
    int tag;
    const char* movement;
    switch (code) {
        case XQ_ACTION_CAPTURE:
            tag = TAG_ACTION_CAPTURE;
            movement = "chizi";
            break;
        case XQ_ACTION_OPENING:
            // Cleared as soon as the opening is asked for, even if its animation turns out to be
            // missing.
            m_playStarted = false;
            tag = TAG_ACTION_KAIJU;
            movement = "kaiju";
            break;
        case XQ_ACTION_CHECK_BY_ENGINE:
            tag = TAG_ACTION_CHECK_ENGINE;
            movement = "jiangjun";
            break;
        case XQ_ACTION_CHECK_BY_PLAYER:
            tag = TAG_ACTION_CHECK_PLAYER;
            movement = "jiangjun";
            break;
        default:
            return;
    }
    Armature* armature = getArmatureByID(tag);
    // Leaves before the lock below: with nothing to play, no movement event would come to reopen
    // input.
    if (!armature || armature->getAnimation()->getMovementCount() == 0) return;
    // Input stays locked after this method. The base gameActionCallBack does nothing, so reopening
    // is up to the table's override or to the caller.
    m_inputEnabled = false;
    // Set before play, so the table receives the events of this movement from its start.
    armature->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& name) {
            gameActionCallBack(a, type, name);
        });
    armature->getAnimation()->play(movement, -1, 0);
    armature->setVisible(true);
}

void SingleBaseGame::changeZOrder(SingleXqPiece* piece, int command) {
    board::PieceView::applyZOrder(piece, command);
}

void SingleBaseGame::changePieceZOrder(board::PieceView* piece, int command) {
    // The same rule as changeZOrder; a view calls this from its own constructor too,
    // before it is a SingleXqPiece.
    board::PieceView::applyZOrder(piece, command);
}

void SingleBaseGame::pieceMoveEnded(Node* node, board::PieceView* piece, int code) {
    // The cast is unchecked, so the views that report here must be SingleXqPiece objects.
    xqMoveCallBack(node, static_cast<SingleXqPiece*>(piece), code);
}

void SingleBaseGame::xqMoveCallBack(Node*, SingleXqPiece* piece, int code) {
    SoundManager* sound = SoundManager::getInstance();
    // Code 103 ends here: no snap to the target, no sound, and no change of drawing order.
    if (code == 103) return;
    // Puts the piece exactly on its target, wherever the movement left it.
    if (piece) piece->setPosition(piece->getTargetX(), piece->getTargetY());
    switch (code) {
        case XQ_ACTION_MOVE:
            sound->playGo();
            m_inputEnabled = true;
            break;
        case XQ_ACTION_CAPTURE:
            playGameAction(XQ_ACTION_CAPTURE);
            sound->playGo();
            sound->playEat();
            // Undoes the lock set by playGameAction, so play goes on while the capture animation
            // is still running.
            m_inputEnabled = true;
            break;
        case XQ_ACTION_REFUSED:
            sound->playGoError();
            m_inputEnabled = true;
            break;
        case XQ_ACTION_CHECK_BY_ENGINE:
        case XQ_ACTION_CHECK_BY_PLAYER:
            // Unlike a capture, a check does not reopen input here: once its animation has
            // started, the lock stays for the table's callback to lift.
            playGameAction(code);
            sound->playManJiangJun();
            break;
        default:
            break;
    }
    changeZOrder(piece, 4);
}

// --- record

void SingleBaseGame::addMoveCmdToQiPuVec(int man, bool side, opoint from, opoint to, int order) {
    QiPuMoveCmdStruct cmd;
    cmd.cid = man;
    cmd.reserved = 32;
    cmd.redBlack = side ? 1 : 0;
    cmd.srcY = from.y;
    cmd.srcX = from.x;
    cmd.dstY = to.y;
    cmd.dstX = to.x;
    cmd.order = order;
    // Moves are appended in the order played, and popMoveCmdFromQiPuVec relies on this to take
    // back the last one.
    QiPuData::qiPuVec.push_back(cmd);
}

void SingleBaseGame::popMoveCmdFromQiPuVec() {
    // The test is needed because pop_back on an empty vector is undefined.
    if (!QiPuData::qiPuVec.empty()) QiPuData::qiPuVec.pop_back();
}

void SingleBaseGame::initQiPuVec() {
    // Both lists are static and outlive the scene, so a new game has to clear the moves and the
    // starting pieces of the last one.
    QiPuData::qiPuVec.clear();
    QiPuData::qipuChessman.clear();
}

std::string SingleBaseGame::intToString(int v) {
    return std::to_string(v);
}
std::string SingleBaseGame::unsigedToString(unsigned v) {
    return std::to_string(v);
}
std::string SingleBaseGame::longToString(long long v) {
    return std::to_string(v);
}
std::string SingleBaseGame::formatNum(int v) {
    char text[16];
    // Pads single digits only: 7 gives "07" and 12 gives "12", while a negative number is written
    // as it is.
    std::snprintf(text, sizeof text, v >= 0 && v < 10 ? "0%d" : "%d", v);
    return text;
}

std::string SingleBaseGame::getQiPuSaveFileName(long time) {
    int y, mo, d, h, mi, s;
    getCurDate(y, mo, d, h, mi, s, time);
    // The name is exact to the second, with padded parts, so hour 7 and minute 5 appear as
    // "07-05". Two records of one second therefore start with the same name.
    std::string name = std::to_string(y) + "-" + formatNum(mo) + "-" + formatNum(d) + "_" +
                       formatNum(h) + "-" + formatNum(mi) + "-" + formatNum(s) + "_" +
                       kRecordSuffix;
    return GBK_HELPER::GB2312ToUTF_8(name.c_str(), name.size());
}

std::string SingleBaseGame::getPiecesQiPuSaveFileName(unsigned uin, int platform, int piecesId) {
    // Built without a time, so the same player, platform and puzzle give the same name and a new
    // automatic record takes over the earlier index entry.
    std::string name = std::to_string(uin) + "_" + std::to_string(platform) + "_" +
                       std::to_string(piecesId) + "_" + kRecordSuffix;
    return GBK_HELPER::GB2312ToUTF_8(name.c_str(), name.size());
}

ValueMap SingleBaseGame::getQiPuSaveValue(long time, const std::string& otherName, int otherLevel,
                                          const std::string& myName, int myLevel, int result,
                                          int colour, int steps, bool single,
                                          const std::string& title, const std::string& myHead,
                                          const std::string& otherHead, unsigned uin,
                                          int platform) {
    // Numbers and the single flag are stored as text as well. The keys belong to the saved format:
    // changing one, even STEPCONUT, would part the code from entries already written.
    ValueMap entry;
    entry["TIME"] = Value(longToString(time));
    entry["OTHER_NAME"] = Value(otherName);
    entry["OTHER_LV"] = Value(intToString(otherLevel));
    entry["MY_NAME"] = Value(myName);
    entry["MY_LV"] = Value(intToString(myLevel));
    entry["RESULT_STATE"] = Value(intToString(result));
    entry["CHESS_COLOR"] = Value(intToString(colour));
    entry["STEPCONUT"] = Value(intToString(steps));
    entry["ISSINGLE"] = Value(std::string(single ? "1" : "0"));
    entry["TITLE"] = Value(title);
    entry["MY_HEAD"] = Value(myHead);
    entry["OTHER_HEAD"] = Value(otherHead);
    entry["MY_UIN"] = Value(unsigedToString(uin));
    entry["MY_PLATFORM"] = Value(intToString(platform));
    return entry;
}

std::string SingleBaseGame::qiPuInfoPath(bool automatic) {
    // Automatic and kept records have separate indexes, so equal names in the two do not collide.
    return Utils::getWritableDir() + (automatic ? "fupanAutoInfo" : "fupanSaveInfo");
}

ValueMap SingleBaseGame::getQiPuInfo(bool automatic) {
    return engine::FileUtils::getInstance()->getValueMapFromFile(qiPuInfoPath(automatic));
}

bool SingleBaseGame::saveQiPuInfo(bool automatic, const ValueMap& map) {
    return engine::FileUtils::getInstance()->writeValueMapToFile(map, qiPuInfoPath(automatic));
}

bool SingleBaseGame::addQiPuInfo(const Value& entry, const std::string& name, bool automatic) {
    // The whole index is read, changed and written back; an entry with the same name is replaced.
    ValueMap index = getQiPuInfo(automatic);
    index[name] = entry;
    return saveQiPuInfo(automatic, index);
}

bool SingleBaseGame::saveQiPuVecToFile(const std::string& otherName, int otherLevel,
                                       const std::string& myName, int myLevel, int result,
                                       int colour, int steps, bool automatic, bool single,
                                       long time, const std::string& myHead,
                                       const std::string& otherHead, const std::string& title,
                                       unsigned uin, int platform, int piecesId) {
    // The name is joined on directly below, so the folder has to end with a separator.
    std::string folder = Utils::getWritableDir(automatic ? "autofupan" : "savefupan");
    std::string name =
        automatic ? getPiecesQiPuSaveFileName(uin, platform, piecesId) : getQiPuSaveFileName(time);
    if (!automatic) {
        // A kept record of the same second gets a name of its own instead of replacing the
        // first one.
        ValueMap index = getQiPuInfo(false);
        // The base keeps the underscore before the suffix: "x_" plus the suffix becomes "x_2_"
        // plus the suffix, then "x_3_" and so on.
        std::string base = name.substr(0, name.size() - std::string(kRecordSuffix).size());
        // Both the index and the disk are checked, since a file can exist without an entry when an
        // earlier index write failed.
        for (int n = 2; index.count(name) || Utils::isFileExist(folder + name); ++n)
            name = base + std::to_string(n) + "_" + kRecordSuffix;
    }
    ValueMap entry = getQiPuSaveValue(time, otherName, otherLevel, myName, myLevel, result, colour,
                                      steps, single, title, myHead, otherHead, uin, platform);
    // The header holds the number of starting pieces and of moves, taken just before writing so
    // that they match the lists.
    QiPuData::header[0] = static_cast<int>(QiPuData::qipuChessman.size());
    QiPuData::header[1] = static_cast<int>(QiPuData::qiPuVec.size());
    // The record goes to disk before the index names it, so a failed write leaves no entry
    // pointing to a missing file.
    if (!QiPuData::saveDataFile(folder + name)) {
        __android_log_print(ANDROID_LOG_ERROR, "SingleBaseGame", "record %s not written",
                            name.c_str());
        return false;
    }
    // If only the index fails, the result is false although the record file stays on disk.
    if (!addQiPuInfo(Value(entry), name, automatic)) {
        __android_log_print(ANDROID_LOG_ERROR, "SingleBaseGame", "record index not written");
        return false;
    }
    return true;
}
