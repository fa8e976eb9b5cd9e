/*
 * Replays a stored game move by move. create sets the record name, and init builds the screen and
 * calls beginGame, which loads and checks the record and prepares the share data. layoutAfterVisit
 * places the frames and calls toAgain for the start position; from there toNextStep and toPreStep
 * walk through m_record with m_step as the cursor. Touches and the remote's OK key meet in press,
 * and updateGame drives auto-play. Keeping and un-keeping change the stored copy, while sharing
 * uploads the prepared JSON and then passes a link to a messenger.
 */
#include "table/FupanGameScene.h"

#include <android/log.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <iterator>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/SceneReader.h"
#include "engine/Sprite.h"
#include "env/ServerEnv.h"
#include "frame/DialogNewScene.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "models/GameInfoModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ManageTovik.h"
#include "table/ReplayScene.h"
#include "table/TableServices.h"
#include "table/XqPiece.h"
#include "util/MD5Run.h"
#include "util/StringHelper.h"
#include "util/Utils.h"
#include "xqengine/CXQAI.h"
#include "xqengine/QiPuData.h"
#include "xqengine/constFunc.h"

using engine::ui::Widget;

#define LOG_TAG "FupanGameScene"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

namespace {

// Tags of the three children inside the frame widget; init clones the frame three times and leaves
// one of these children visible in each clone.
constexpr int kKeepFrameChild = 1260;
constexpr int kUnkeepFrameChild = 1262;
constexpr int kAutoFrameChild = 1263;
// Given to the upload wait dialog and compared in notifyEvent, so both places have to use the same
// id.
constexpr int kUploadDialogId = 203;
constexpr int kLoginFirstMessenger = 100;
constexpr int kLoginSecondMessenger = 101;

// Focus index -> (frame, button).
constexpr const char* kFocusFrames[5] = {"backFocus", "autoPlayFocus", "chonglaiFocus",
                                         "shanyibuFocus", "xiayibuFocus"};
// Runs parallel to kFocusFrames. A new entry needs its partner there, and the bound of 4 in
// setTVFocus, the loop of 5 in init and the moves in receiveKeyCode have to follow.
constexpr const char* kFocusButtons[5] = {"fanhui", "autoPlay", "chonglai", "shangyibu", "xiayibu"};

long long nowMs() {
    return static_cast<long long>(Utils::getCurrentTime());
}

// Results other than 0 and 1 read as a draw.
std::string resultWord(int result) {
    return result == 0 ? "胜" : result == 1 ? "负" : "和";
}

// A missing key gives an empty string, so an index entry that lacks a field can still be read.
std::string entryString(const engine::ValueMap& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() ? std::string() : it->second.asString();
}
int entryInt(const engine::ValueMap& entry, const char* key) {
    return BaseGame::strToInt(entryString(entry, key));
}

// Null until the own player info is ready; the callers test for it and fall back to empty or zero
// values.
ZorOdariCommProto::TPlayerInfo* myRecord() {
    PlayerInfoModel* players = PlayerInfoModel::Get();
    return players->isMyPlayerInfoReady() ? players->getMyInfo() : nullptr;
}

std::string md5Hex(const std::string& text) {
    // An MD5 digest is 32 hex digits, and the extra byte holds the terminator that the conversion
    // to std::string relies on.
    char out[33] = {};
    MD5Run(reinterpret_cast<const unsigned char*>(text.c_str()), out);
    return out;
}

// A record's moves name squares of its board: files 1..9 and ranks 1..10 on the point board,
// 3..11 and 3..12 on the mailbox board; piece entries name mailbox squares and piece codes.
bool movesOnBoard(const std::vector<QiPuMoveCmdStruct>& moves, bool mailbox) {
    // The limits are inclusive. A move to file 11 passes on the mailbox board and fails on the
    // point board, where 9 is the last file.
    const int loX = mailbox ? 3 : 1, hiX = mailbox ? 11 : 9;
    const int loY = mailbox ? 3 : 1, hiY = mailbox ? 12 : 10;
    for (const QiPuMoveCmdStruct& m : moves) {
        for (int x : {m.srcX, m.dstX})
            if (x < loX || x > hiX) return false;
        for (int y : {m.srcY, m.dstY})
            if (y < loY || y > hiY) return false;
    }
    return true;
}
bool piecesValid(const std::vector<ChessData>& pieces) {
    for (const ChessData& p : pieces) {
        if (p.pos < 0 || p.pos > 255) return false;
        // Code 0 marks an empty square. The codes in use form two runs of seven, so 15, lying
        // between them, is rejected like anything below 8 or above 22.
        if (p.chessID != 0 &&
            !((p.chessID >= 8 && p.chessID <= 14) || (p.chessID >= 16 && p.chessID <= 22)))
            return false;
    }
    return true;
}

}  // namespace

FupanGameScene* FupanGameScene::create(const std::string& name, bool automatic) {
    // These are static and shared by the tables, so they are set here before init; init sets them
    // again once it knows which board the record uses.
    BaseGame::RANK_TOP = 1;
    BaseGame::FILE_LEFT = 1;
    auto* scene = new FupanGameScene();
    // Name and mode have to be in place before init, because beginGame loads the record from them.
    // m_openedAutomatic keeps the starting mode, as keep and unkeep change m_automatic later.
    scene->m_name = name;
    scene->m_automatic = automatic;
    scene->m_openedAutomatic = automatic;
    if (!scene->init()) {
        // A scene that failed to set up is deleted here and the caller gets null; otherwise the
        // scene is autoreleased, so the caller has to show or retain it.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

FupanGameScene::~FupanGameScene() {
    // The dialog holds a plain pointer back to this scene, so the pointer is cleared before the
    // dialog is taken down. The release matches the retain made when the upload began.
    if (m_uploadDialog) {
        m_uploadDialog->m_notifyTarget = nullptr;
        m_uploadDialog->removeFromParentAndCleanup(true);
        m_uploadDialog->release();
        m_uploadDialog = nullptr;
    }
    XqPiece::delXqPiece();
}

Widget* FupanGameScene::button(const char* name) const {
    // The lookup is not const, though it is used here just to read; the cast lets const methods
    // such as bright share it.
    return const_cast<FupanGameScene*>(this)->getNodeByName(name);
}

bool FupanGameScene::bright(const char* name) const {
    Widget* b = button(name);
    // A missing button counts as not bright, so presses that depend on it do nothing.
    return b && b->isBright();
}

bool FupanGameScene::init() {
    m_clockDisplayOff = true;
    m_me.running = true;
    isFlipped = false;
    m_uploadName.clear();
    m_json.clear();
    if (!BaseGame::init(LAYOUT)) return false;

    addFullScreenBackground("common_bg_new2.jpg");
    if (auto* mid = dynamic_cast<engine::ui::Layout*>(getNodeByName("Panel_mid")))
        mid->setBackGroundImage("chess_gamebg_new/chessboard.png");
    m_board = engine::SceneReader::getInstance()->createNodeWithSceneFile(
        "chess_gamescene_common/game.json");
    m_overlay = engine::SceneReader::getInstance()->createNodeWithSceneFile(
        "chess_gamescene_common/game_ex.json");
    // Both scene files are needed, the board and the overlay above it; without either one init
    // fails and create returns null.
    if (!m_board || !m_overlay) return false;
    addChild(m_board, 9);
    addChild(m_overlay, 10);
    for (int tag : {10138, 10169, 10170, 10309, 10179})
        if (engine::Armature* a = getArmatureByID(tag)) a->setVisible(false);
    if (engine::Node* start = m_board->getChildByName("qishidian")) start->setVisible(false);

    for (const char* name : {"chonglai", "shangyibu", "xiayibu", "fanhui", "autoPlay", "shoucang",
                             "shoucang2", "btn_share"})
        addBtnEventListener(button(name));
    // Sharing starts out disabled. formatH5JsonData, reached through beginGame, turns the button
    // on once both the upload name and the JSON exist, so this has to happen before that call.
    if (Widget* share = button("btn_share")) {
        share->setBright(false);
        share->setTouchEnabled(false);
    }
    if (Widget* frame = button("ImageView_1472")) {
        Widget* copies[3] = {};
        // Clone i keeps child keep[i] visible and hides the other two: clone 0 shows 1260, clone 1
        // shows 1262, clone 2 shows 1263. The original is hidden afterwards and served just as the
        // template.
        const int keep[3] = {kKeepFrameChild, kUnkeepFrameChild, kAutoFrameChild};
        const int z[3] = {9, 9, 8};
        for (int i = 0; i < 3; ++i) {
            copies[i] = frame->clone();
            if (!copies[i]) continue;
            for (int child : {kKeepFrameChild, kUnkeepFrameChild, kAutoFrameChild})
                if (engine::Node* c = copies[i]->getChildByTag(child))
                    c->setVisible(child == keep[i]);
            copies[i]->setVisible(false);
            m_rootWidget->addChild(copies[i], z[i]);
        }
        m_keepFrame = copies[0];
        m_unkeepFrame = copies[1];
        m_autoFrame = copies[2];
        frame->setVisible(false);
    }
    if (Widget* river = button("fupan_chuhehanjie")) river->setVisible(false);

    drawCurrentTime();
    m_autoPlay = false;
    // The piece setup below depends on m_single and m_colour, which are read from the record's
    // index entry in this call.
    beginGame();

    // Single records use mailbox coordinates, where the first file and rank are 3; the others
    // count from 1. The piece views have to be created for the same numbering.
    if (m_single) {
        isFlipped = true;
        RANK_TOP = FILE_LEFT = 3;
        if (m_colour == 1) {
            XqPiece::initXqPiece1(this);
            // The colour is reset once the matching piece set is chosen, so toAgain later starts
            // with a second-seat view of 0. The share JSON was already written in beginGame with
            // the colour from the index.
            m_colour = 0;
        } else {
            XqPiece::initXqPiece(this);
        }
    } else {
        isFlipped = false;
        RANK_TOP = FILE_LEFT = 1;
        XqPiece::initXqPiece2(this);
    }
    scaleToFitScene(true);
    for (int i = 0; i < 5; ++i) setTVFocus(i, false);
    // Focus starts on the auto-play button. m_prevFocus gets the same value, so it is a valid
    // target from the start.
    m_focus = m_prevFocus = 1;
    setTVFocus(1, true);
    return true;
}

engine::Armature* FupanGameScene::getArmatureByID(int tag) {
    // The board file is searched before the overlay, so a tag found in both resolves to the board.
    // Callers have to expect null.
    for (engine::Node* file : {m_board, m_overlay}) {
        if (!file) continue;
        if (engine::Armature* a = engine::SceneReader::armatureOfChild(file, tag)) return a;
    }
    return nullptr;
}

engine::Sprite* FupanGameScene::getSpriteByID(int) {
    return nullptr;
}

// --- loading

bool FupanGameScene::loadRecord() {
    // Everything is cleared first, so a failed load leaves an empty record and not the remains of
    // an earlier one.
    m_loaded = false;
    m_record.clear();
    m_pieces.clear();
    m_pieceCount = 0;
    // The name is joined to a folder path below, so anything that is not a record name stops here.
    if (!isRecordName(m_name)) {
        LOGD("not a record name, nothing loaded");
        return false;
    }
    const char* folder = m_automatic ? "autofupan" : "savefupan";
    m_fromOldLocation = false;
    // The current folder is tried before the old one. Which of them answered is remembered,
    // because beginGame has to read the index entry from the same place.
    if (!QiPuData::loadDataFile(Utils::getWritableDir(folder) + m_name)) {
        if (!QiPuData::loadDataFile(Utils::getOldWritableDir(folder) + m_name)) return false;
        m_fromOldLocation = true;
    }
    // QiPuData holds the loaded record in static members, which another load would replace, so the
    // scene works on its own copies.
    m_record = QiPuData::qiPuVec;
    m_pieces = QiPuData::qipuChessman;
    m_pieceCount = QiPuData::header[0];
    m_loaded = true;
    return true;
}

void FupanGameScene::beginGame() {
    const bool read = loadRecord();
    const std::vector<std::string> pieces = splitEx(m_name, "_");
    // The name is split even when loading failed: a name such as A_B_C gives A and B, and a
    // missing part becomes an empty string.
    m_datePiece = !pieces.empty() ? pieces[0] : std::string();
    m_timePiece = pieces.size() > 1 ? pieces[1] : std::string();
    if (!read) return;
    const engine::ValueMap entry = m_fromOldLocation
                                       ? getOneOldQiPuInfoWithTime(m_name, m_automatic)
                                       : getOneQiPuInfoWithTime(m_name, m_automatic);
    if (entry.empty()) {
        // Without an index entry the piece count decides: more than one piece means a record with
        // its own setup, treated as single.
        m_single = m_pieceCount > 1;
    } else {
        m_myLevel = entryInt(entry, "MY_LV");
        m_otherLevel = entryInt(entry, "OTHER_LV");
        m_colour = entryInt(entry, "CHESS_COLOR");
        m_result = entryInt(entry, "RESULT_STATE");
        m_entryMoves = entryInt(entry, "STEPCONUT");
        m_single = entryInt(entry, "ISSINGLE") != 0;
        m_myName = entryString(entry, "MY_NAME");
        m_otherName = entryString(entry, "OTHER_NAME");
        m_title = entryString(entry, "TITLE");
        m_myHead = entryString(entry, "MY_HEAD");
        m_otherHead = entryString(entry, "OTHER_HEAD");
        m_time = strToLong(entryString(entry, "TIME"));
    }
    // A damaged record opens as one that cannot be read: an empty board with no moves.
    if (!recordOnBoard(m_record, m_pieces, isMailboxRecord())) {
        LOGD("record moves or pieces off the board, nothing replayed");
        m_record.clear();
        m_pieces.clear();
        m_pieceCount = 0;
        m_loaded = false;
        return;
    }
    // A record without an index entry can still be replayed, but it has no names or result to
    // show, and its share data is not built, so the share button stays off.
    if (entry.empty()) return;

    auto* left = dynamic_cast<engine::ui::Text*>(getNodeByName("nameleft"));
    auto* right = dynamic_cast<engine::ui::Text*>(getNodeByName("nameright"));
    auto* vs = dynamic_cast<engine::ui::Text*>(getNodeByName("nameVSLabel"));
    if (left) left->setString(StringHelper::clipStringByHanziNumber(m_myName, left, 5));
    if (right) right->setString(StringHelper::clipStringByHanziNumber(m_otherName, right, 5));
    if (vs) {
        vs->setString(resultWord(m_result));
        vs->setTextColor(m_result == 1 ? engine::Color3B(72, 118, 169)
                                       : engine::Color3B(91, 154, 23));
    }
    // Automatic records show the campaign position in the middle label in place of the two names
    // and the result.
    if (m_automatic) {
        if (left) left->setVisible(false);
        if (right) right->setVisible(false);
        if (vs) {
            vs->setTextColor(engine::Color3B(177, 147, 126));
            vs->setFontSize(30);
            vs->setString(campaignPosition());
        }
    }
    // The file name comes first, because formatH5JsonData enables sharing only if that name is
    // already set.
    formatH5JsonFileName();
    formatH5JsonData();
}

// Builds the chapter and level text from zero-based indexes. With chapter index 1, a first level
// of 10 and level 12, the level inside the chapter is 12 - 10 = 2, shown as 3; if the chapter has
// no name, the text is 第2章-第3关.
std::string FupanGameScene::campaignPosition() {
    PVEInfoModel* pve = PVEInfoModel::Get();
    const int level = pve->getLastChooseLevel();
    const int chapterIndex = pve->getLastChooseChapter();
    ZorOdariClientConfig::TPVEChapter chapter;
    std::string text;
    int inChapter = level;
    const bool found =
        pve->getChapterByIndex(static_cast<unsigned>(std::max(chapterIndex, 0)), chapter);
    if (found && !chapter.sChapterName.empty()) {
        text = chapter.sChapterName;
    } else {
        text = "第" + std::to_string(chapterIndex + 1) + "章";
    }
    // Without a found chapter, or with a level before its first one, the level number is used as
    // it stands.
    if (found && level >= chapter.iBeginLevelIndex) inChapter = level - chapter.iBeginLevelIndex;
    return text + "-第" + std::to_string(std::max(inChapter, 0) + 1) + "关";
}

bool FupanGameScene::recordOnBoard(const std::vector<QiPuMoveCmdStruct>& moves,
                                   const std::vector<ChessData>& pieces, bool mailbox) {
    return movesOnBoard(moves, mailbox) && piecesValid(pieces);
}

bool FupanGameScene::isSetupRecord() const {
    // True for automatic records that bring their own piece list. It reads m_automatic, so the
    // answer follows changes made by keep and unkeep.
    return m_automatic && m_pieceCount > 1 && !m_pieces.empty();
}

bool FupanGameScene::isMailboxRecord() const {
    // Two kinds of record store mailbox squares: setups, and single games that begin from the
    // normal position. This choice drives both the range check and the coordinate conversion for
    // sharing.
    return isSetupRecord() || (m_single && m_pieceCount <= 1);
}

// --- positioning and stepping

void FupanGameScene::layoutAfterVisit(engine::EventCustom*) {
    Widget* mid = getNodeByName("Panel_mid");
    if (mid) {
        // The panel's place on screen is read here because it depends on the scaling done at the
        // end of init. The frames, effects and board margins are all derived from it.
        const engine::Vec2 at = mid->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Size size = mid->getContentSize();
        const float cx = at.x + size.width / 2, cy = at.y + size.height / 2;
        if (engine::Armature* a = getArmatureByID(10138)) a->setPosition(cx, cy);
        if (engine::Armature* a = getArmatureByID(10309)) a->setPosition(cx, cy);
        if (engine::Armature* a = getArmatureByID(10169)) a->setPosition(cx, at.y + 118);
        if (engine::Armature* a = getArmatureByID(10170))
            a->setPosition(cx, at.y + size.height - 110);
        if (m_keepFrame) m_keepFrame->setPosition(engine::Vec2(cx + 36, cy));
        if (m_unkeepFrame) m_unkeepFrame->setPosition(engine::Vec2(cx + 36, cy + 10));
        if (m_autoFrame) m_autoFrame->setPosition(engine::Vec2(cx + 36, cy + 10));
        LEFTBAR = static_cast<int>(at.x) + 3;
        TOPBAR = static_cast<int>(at.y) + 12;
    }
    // The board origin is set by now, so the pieces can be put on their start squares. This also
    // sends the replay back to step 0.
    toAgain();
}

void FupanGameScene::setPointChessmen() {
    // The list index is the square number, so the order of the list matters and not the pos field.
    // A list shorter than 256 leaves the remaining squares empty, and codes up to 22 fit in a
    // signed char.
    for (int sq = 0; sq < 256; ++sq) {
        m_squares[sq] = 0;
        if (sq < static_cast<int>(m_pieces.size()))
            m_squares[sq] = static_cast<signed char>(m_pieces[static_cast<size_t>(sq)].chessID);
    }
}

// Restores the start position for the first show and for the restart button. Auto-play is left as
// it was, so a running replay goes on from the beginning.
void FupanGameScene::toAgain() {
    m_inputEnabled = true;
    initStack();
    m_secondSeatView = m_colour;
    // Single and mailbox records set up the squares of the AI board, from the record's own list or
    // from the standard start; the others begin through the rules object. The piece views are then
    // tied to whichever board was filled.
    if (m_single || isMailboxRecord()) {
        CXQAI::AIStart(false);
        if (m_pieceCount > 1) {
            // The piece list holds one entry per square, in square order.
            setPointChessmen();
        } else {
            backUpUcPcSquares();
        }
        related2XqPiece();
    } else {
        m_rules->OnGameBegin();
        relatedXqPiece();
    }
    XqPiece::normalEq();
    m_step = 0;
    setStepUI(0, moveCount());
    // Dating the last step one second back lets auto-play make its first move almost at once
    // instead of waiting a full interval.
    m_lastStepMs = nowMs() - 1000;
    if (engine::Armature* mate = getArmatureByID(10310)) mate->setVisible(false);
}

void FupanGameScene::toNextStep() {
    // m_step is the index of the next move to play, so it equals moveCount() when the replay is
    // finished, and the call then does nothing.
    if (m_step < 0 || m_step >= moveCount() || !m_inputEnabled) return;
    const QiPuMoveCmdStruct& m = m_record[static_cast<size_t>(m_step)];
    opoint srcIn(m.srcX, m.srcY), dstIn(m.dstX, m.dstY), src, dst;
    // Recorded points go through SysPoint before they are packed into a move, and toPreStep uses
    // the same conversion so that it undoes exactly these squares.
    SysPoint(&src, &srcIn);
    SysPoint(&dst, &dstIn);
    const int move =
        constFunc::MOVE(constFunc::COORD_XY(src.x, src.y), constFunc::COORD_XY(dst.x, dst.y));
    const int captured = XqPiece::moveXqPiece(move, 100);
    // The answer is -1 when nothing was taken. Otherwise the piece value is packed with the index
    // of the move: value 20 taken by move 3 is stored as 20 + 256 * 3 = 788. This has to happen
    // before m_step goes up.
    if (captured != -1) m_captures.push_back(captured + 256 * m_step);
    ++m_step;
    setStepUI(m_step, moveCount());
}

void FupanGameScene::toPreStep() {
    if (m_step < 1 || !m_inputEnabled) return;
    // After the decrement m_step is the index of the move being undone, the same number toNextStep
    // packed with the capture.
    --m_step;
    const QiPuMoveCmdStruct& m = m_record[static_cast<size_t>(m_step)];
    opoint srcIn(m.srcX, m.srcY), dstIn(m.dstX, m.dstY), src, dst;
    SysPoint(&src, &srcIn);
    SysPoint(&dst, &dstIn);
    // The move is played from target to source, which clears the target square before a captured
    // piece returns to it.
    XqPiece::moveXqPiece(
        constFunc::MOVE(constFunc::COORD_XY(dst.x, dst.y), constFunc::COORD_XY(src.x, src.y)), 100);
    // Only a capture made by this very move is taken back. The stored 788 gives move 788 / 256 = 3
    // and value 788 % 256 = 20; undoing move 5 would leave it on the stack.
    if (!m_captures.empty() && m_captures.back() / 256 == m_step) {
        const int value = m_captures.back() % 256;
        m_captures.pop_back();
        board::BoardGeometry g = geometry();
        for (XqPiece* view : XqPiece::XqPieceArray) {
            // The search wants a view that is off the board and has the captured value, and it
            // stops at the first one, so one capture brings back one piece.
            if (!view || view->isPlaced() || view->getValue() != value) continue;
            view->setIndex(dst.x, dst.y);
            view->setPosition(g.pixelX(dst.x), g.pixelY(dst.y));
            view->setPlaced(true);
            view->normal();
            break;
        }
    }
    setStepUI(m_step, moveCount());
}

void FupanGameScene::setStepUI(int step, int total) {
    auto setBright = [this](const char* name, bool on) {
        if (Widget* b = button(name)) b->setBright(on);
    };
    setBright("chonglai", step > 0);
    setBright("shangyibu", step > 0);
    // The next button is bright while a move remains: with 10 moves it is lit at step 9 and dark
    // at step 10. An empty record never lights it.
    setBright("xiayibu", moveCount() > 0 && step <= moveCount() - 1);
    if (auto* label = dynamic_cast<engine::ui::Text*>(getNodeByName("stepLabel")))
        label->setString("第" + std::to_string(step) + "步" + " / " + "总" +
                         std::to_string(std::max(total, 0)) + "步");
}

void FupanGameScene::setAutoPly(bool on) {
    m_autoPlay = on;
    if (m_autoFrame) m_autoFrame->setVisible(false);
    if (Widget* river = button("fupan_chuhehanjie")) river->setVisible(true);
}

void FupanGameScene::updateGame(float) {
    const long long now = nowMs();
    // Auto-play makes one move when more than a second has passed. At the end of the record
    // toNextStep returns without effect, while m_autoPlay stays set.
    if (m_autoPlay && now - m_lastStepMs > 1000) {
        toNextStep();
        m_lastStepMs = now;
    }
    // The kept and un-kept notices disappear 1.5 seconds after the press; -1 means that no notice
    // is being timed.
    if (m_pressMs >= 0 && now - m_pressMs >= 1500) {
        if (m_keepFrame) m_keepFrame->setVisible(false);
        if (m_unkeepFrame) m_unkeepFrame->setVisible(false);
        m_pressMs = -1;
    }
}

void FupanGameScene::clickSquare(int file, int rank) {
    // A tap on a playing square starts or pauses auto-play. The limits are those of the mailbox
    // board, and taps outside it are ignored.
    if (file >= 3 && file <= 11 && rank >= 3 && rank <= 12) setAutoPly(!m_autoPlay);
}

void FupanGameScene::rotateChessBoard() {
    m_colour = 1 - m_colour;
    m_secondSeatView = 1 - m_secondSeatView;
    board::BoardGeometry g = geometry();
    for (int man = 0; man < 32; ++man) {
        const tagPOINT& p = m_rules->m_men[man];
        // Men off the point board are skipped, which leaves out captured ones and keeps the
        // mirrored position in range.
        if (p.x < 1 || p.x > 9 || p.y < 1 || p.y > 10) continue;
        XqPiece* view = XqPiece::findXqPieceValue(man);
        if (!view || !view->isPlaced()) continue;
        // Each square is mirrored through the centre of the board: file 2, rank 3 becomes 10 - 2 =
        // 8 and 11 - 3 = 8.
        view->setIndex(10 - p.x, 11 - p.y);
        view->setPosition(g.pixelX(10 - p.x), g.pixelY(11 - p.y));
    }
}

// --- buttons and keys

void FupanGameScene::keep() {
    m_pressMs = nowMs();
    ZorOdariCommProto::TPlayerInfo* me = myRecord();
    const unsigned uin = me ? me->tUserID.uUin : 0;
    const int platform = me ? me->tUserID.iOpenPlatType : 0;
    // The save call receives no moves or pieces as arguments, so this scene's copies are put back
    // into the shared QiPuData members first.
    QiPuData::qiPuVec = m_record;
    QiPuData::qipuChessman = m_pieces;
    if (saveQiPuVecToFile(m_otherName, m_otherLevel, m_myName, m_myLevel, m_result, m_colour,
                          m_entryMoves, false, m_single, m_time, m_myHead, m_otherHead, m_title,
                          uin, platform)) {
        // Remember which kept record this is, for un-keeping.
        const engine::ValueMap written = getQiPuSaveValue(
            m_otherName, m_otherLevel, m_myName, m_myLevel, m_result, m_colour, m_entryMoves, false,
            m_single, m_time, m_myHead, m_otherHead, m_title, uin, platform);
        for (const auto& [name, value] : getQiPuInfo(false)) {
            if (value.getType() == engine::Value::Type::MAP && value.asValueMap() == written)
                m_keptName = name;
        }
        // From here on the record counts as kept. Where leave goes is not affected, as it looks at
        // m_openedAutomatic.
        m_automatic = false;
        if (m_unkeepFrame) m_unkeepFrame->setVisible(false);
        if (m_keepFrame) m_keepFrame->setVisible(true);
    } else {
        showNotice("收藏失败");
    }
}

void FupanGameScene::unkeep() {
    m_pressMs = nowMs();
    // The copy this scene kept, or the kept record itself when it was opened from the list.
    const std::string name = !m_keptName.empty() ? m_keptName : m_name;
    // A copy made by this scene counts as un-kept even if its deletion fails; a record opened from
    // the list has to be deleted successfully before the state changes.
    if (delQiPuFileAndInfo(name, false) || !m_keptName.empty()) {
        m_keptName.clear();
        m_automatic = true;
        if (m_keepFrame) m_keepFrame->setVisible(false);
        if (m_unkeepFrame) m_unkeepFrame->setVisible(true);
    }
}

// Touches and remote keys both arrive here with a button name, so a rule added here holds for
// both.
void FupanGameScene::press(const char* name) {
    const std::string n(name);
    if (n == "chonglai") {
        if (bright(name) && m_inputEnabled) toAgain();
    } else if (n == "autoPlay") {
        // This button can start auto-play but not stop it; a tap on the board or a manual step
        // does that. If the layout lacks the button, the key still works.
        if (!button(name) || button(name)->isBright()) setAutoPly(true);
    } else if (n == "shangyibu") {
        if (bright(name)) {
            // Auto-play is stopped before stepping back, or the timer would soon play the same
            // move forward again.
            setAutoPly(false);
            toPreStep();
        }
    } else if (n == "xiayibu") {
        if (bright(name)) {
            setAutoPly(false);
            toNextStep();
        }
    } else if (n == "fanhui") {
        // The wait dialog is removed first, because onKeyBackReleased refuses to leave while it is
        // open.
        removeH5JsonUpDlg();
        onKeyBackReleased();
    } else if (n == "shoucang") {
        Widget* b = button(name);
        if (b && b->isVisible()) keep();
    } else if (n == "shoucang2") {
        Widget* b = button(name);
        if (b && b->isVisible()) unkeep();
    } else if (n == "btn_share") {
        upLoadH5JsonData();
    }
}

void FupanGameScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    // Acting on the end of a touch alone makes one tap count once.
    if (type != Widget::TouchEventType::ENDED) return;
    auto* w = dynamic_cast<Widget*>(sender);
    if (!w) return;
    press(w->getName().c_str());
}

void FupanGameScene::setTVFocus(int index, bool show) {
    if (index < 0 || index > 4) return;
    if (Widget* frame = getNodeByName(kFocusFrames[index])) frame->setVisible(show);
}

void FupanGameScene::receiveKeyCode(int keyCode) {
    // The focus indexes are 0 back, 1 auto-play, 2 restart, 3 previous and 4 next. A key with no
    // neighbour in its direction leaves the target equal to the current focus, and nothing is
    // redrawn.
    int to = m_focus;
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            return;
        case RemoteKey::Up:
            if (m_focus == 4 || m_focus == 3)
                to = 2;
            else if (m_focus == 2)
                to = 1;
            break;
        case RemoteKey::Down:
            if (m_focus == 1)
                to = 2;
            else if (m_focus == 2)
                to = 3;
            break;
        case RemoteKey::Left:
            if (m_focus == 4)
                to = 3;
            else if (m_focus >= 1 && m_focus <= 3)
                to = 0;
            break;
        case RemoteKey::Right:
            // Back is reached with Left from 1, 2 or 3, so Right returns to the button the focus
            // came from: going left from 3 and then right ends on 3 again.
            if (m_focus == 0)
                to = m_prevFocus;
            else if (m_focus == 3)
                to = 4;
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            press(kFocusButtons[m_focus]);
            return;
        default:
            return;
    }
    if (to == m_focus) return;
    setTVFocus(m_focus, false);
    m_prevFocus = m_focus;
    m_focus = to;
    setTVFocus(m_focus, true);
}

void FupanGameScene::leave() {
    if (m_leaving) return;
    // Back where the record was opened from, whatever keeping changed since.
    BaseScene* next = m_openedAutomatic ? TableServices::get()->createCampaignLevelScene()
                                        : ReplayScene::create();
    // Without a next scene the flag stays unset, so a later press can try again. Once it is set,
    // repeated presses do not replace the scene twice.
    if (!next) return;
    m_leaving = true;
    engine::Director::getInstance()->replaceScene(next);
}

int FupanGameScene::onKeyBackReleased() {
    // The back key is consumed but does nothing while an upload is being waited for.
    if (m_uploadDialog) return 1;
    leave();
    return 1;
}

// --- messages and dialogs

void FupanGameScene::showNotice(const std::string& text, int id, int seconds) {
    engine::Director* director = engine::Director::getInstance();
    DialogNewScene* notice = DialogNewScene::create(103, id, seconds, text);
    if (!notice) return;
    // The notice goes to the running scene, so it is visible even when that is not this one; this
    // scene is the fallback when none is running.
    engine::Scene* running = director->getRunningScene();
    (running ? running : static_cast<engine::Scene*>(this))->addChild(notice, 10);
}

int FupanGameScene::execute(Msg* msg) {
    if (msg && msg->id == MSG_SHARE_RESULT) {
        const int result = static_cast<int>(msg->param);
        // Other result values are passed over without a notice.
        if (result == -1 || result == 0) {
            const std::string text = result == 0 ? "发送成功!" : "发送失败!";
            if (result == 0) GameInfoModel::Get()->friendShared = 1;
            // The notice is shown later, on the engine thread. The retain keeps this scene alive
            // until then, and the release at the end of the lambda balances it.
            retain();
            engine::Director::getInstance()->runOnEngineThread([this, text] {
                showNotice(text);
                release();
            });
        }
    }
    return 1;
}

void FupanGameScene::notifyEvent(BaseScene* sender, int eventId, int result) {
    // Id, result and sender all have to match, so an event from another dialog goes on to the base
    // class. Closing the wait dialog does not cancel the request: m_uploading stays set until the
    // answer arrives.
    if (eventId == kUploadDialogId && result == 306 && sender == m_uploadDialog) {
        removeH5JsonUpDlg();
        return;
    }
    BaseGame::notifyEvent(sender, eventId, result);
}

void FupanGameScene::removeH5JsonUpDlg() {
    if (!m_uploadDialog) return;
    // Clearing the target first keeps the dialog from notifying this scene while it is being
    // removed. The null at the end matters too, since the back key tests this pointer.
    m_uploadDialog->m_notifyTarget = nullptr;
    m_uploadDialog->removeFromParentAndCleanup(true);
    m_uploadDialog->release();
    m_uploadDialog = nullptr;
}

// --- sharing

void FupanGameScene::formatH5JsonFileName() {
    // An empty name means that the record cannot be shared. The early returns below rely on this
    // and leave it empty when the player id is missing or the record name has the wrong number of
    // parts.
    m_uploadName.clear();
    if (m_name.empty()) return;
    ZorOdariCommProto::TPlayerInfo* me = myRecord();
    const std::string openId = me ? me->tUserID.sOpenID : std::string();
    if (openId.empty()) return;
    const std::vector<std::string> pieces = splitEx(m_name, "_");
    std::string identity;
    if (isSetupRecord()) {
        if (pieces.size() != 4 || pieces[2].empty()) return;
        // Setup records include the full move list in the identity, so the same player with the
        // same third name part and the same moves gets the same upload name, while another
        // solution gets a different one.
        std::string moves = std::to_string(m_pieceCount) + "-" + std::to_string(moveCount()) + "_{";
        for (size_t i = 0; i < m_record.size(); ++i) {
            const QiPuMoveCmdStruct& m = m_record[i];
            // Mailbox points are turned to the opposite side and count from 1: file 3 becomes 12 -
            // 3 = 9 and rank 3 becomes 13 - 3 = 10.
            const int fields[] = {m.cid,       m.redBlack,  m.order,     32,          m.reserved2,
                                  m.reserved3, 12 - m.srcX, 13 - m.srcY, 12 - m.dstX, 13 - m.dstY};
            for (size_t f = 0; f < std::size(fields); ++f)
                moves += (f ? "," : "") + std::to_string(fields[f]);
            // Moves are separated by semicolons, with none after the last. The text is hashed, so
            // a change in its format changes the resulting names.
            moves += i + 1 < m_record.size() ? ";" : "";
        }
        moves += "}";
        identity = openId + "_" + pieces[2] + "_" + moves;
    } else {
        if (pieces.size() != 3) return;
        // Ordinary records are identified by the player and the first two parts of the record
        // name; the moves are not part of it.
        identity = openId + "_" + pieces[0] + "_" + pieces[1];
    }
    m_uploadName = md5Hex(identity);
}

void FupanGameScene::formatH5JsonData() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    const bool setup = isSetupRecord();
    const bool mailbox = isMailboxRecord();
    auto point = [&](const char* key, int x, int y) {
        // The share format wants point-board coordinates. Mailbox points are turned and shifted,
        // so (3, 3) becomes (9, 10); point-board records are turned only for colour 1, where (1,
        // 1) becomes (9, 10), and otherwise pass unchanged.
        if (mailbox) {
            x = 12 - x;
            y = 13 - y;
        } else if (m_colour == 1) {
            x = 10 - x;
            y = 11 - y;
        }
        w.Key(key);
        w.StartObject();
        w.Key("x");
        w.Int(x);
        w.Key("y");
        w.Int(y);
        w.EndObject();
    };
    auto str = [&w](const char* key, const std::string& value) {
        w.Key(key);
        w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    };
    auto num = [&w](const char* key, int value) {
        w.Key(key);
        w.Int(value);
    };
    w.StartObject();
    w.Key("head");
    w.StartObject();
    num("id", m_pieceCount);
    num("totalMove", moveCount());
    w.EndObject();
    w.Key("moves");
    w.StartArray();
    for (const QiPuMoveCmdStruct& m : m_record) {
        w.StartObject();
        // Ordinary records store a piece index, which is converted to a piece code here. Setup
        // records are written as stored, and so are negative values.
        num("cid", !setup && m.cid >= 0 ? QiPuData::changeChessIndex2ChessID(m.cid) : m.cid);
        num("redBlack", m.redBlack);
        num("order", m.order);
        num("reserved", 32);
        num("reserved2", m.reserved2);
        num("reserved3", m.reserved3);
        point("src", m.srcX, m.srcY);
        point("dst", m.dstX, m.dstY);
        w.EndObject();
    }
    w.EndArray();
    if (setup) {
        w.Key("map");
        w.StartArray();
        for (const ChessData& p : m_pieces) {
            // Empty squares carry code 0 and are left out, so the map lists just the pieces.
            if (p.chessID <= 0) continue;
            w.StartObject();
            num("cid", p.chessID);
            // A position holds the rank times 16 plus the file: 51 is file 3 and rank 3, written
            // as x = 12 - 3 = 9 and y = 13 - 3 = 10.
            num("x", 12 - p.pos % 16);
            num("y", 13 - p.pos / 16);
            w.EndObject();
        }
        w.EndArray();
    }
    ZorOdariCommProto::TPlayerInfo* me = myRecord();
    w.Key("meta");
    w.StartObject();
    str("FUPAN_JSON_FROM", "APP");
    str("FUPAN_GAMESCENE_NAME", setup ? std::string("过关棋谱") : m_title);
    num("FUPAN_CHESS_COLOR", m_colour);
    num("FUPAN_RESULT_STATE", m_result);
    str("FUPAN_TITLE",
        setup ? campaignPosition() : m_myName + " " + resultWord(m_result) + " " + m_otherName);
    num("FUPAN_MY_PLATFORM", me ? me->tUserID.iOpenPlatType : 0);
    str("FUPAN_MY_NAME", m_myName);
    str("FUPAN_MY_HEAD", me ? me->sHeadUrl : std::string());
    num("FUPAN_MY_LV", m_myLevel);
    str("FUPAN_OTHER_NAME", m_otherName);
    str("FUPAN_OTHER_HEAD", m_otherHead);
    num("FUPAN_OTHER_LV", m_otherLevel);
    w.EndObject();
    w.EndObject();
    m_json = buffer.GetString();
    // Both parts have to be present before the button that init disabled is switched on.
    if (!m_uploadName.empty() && !m_json.empty()) {
        if (Widget* share = button("btn_share")) {
            share->setVisible(true);
            share->setBright(true);
            share->setTouchEnabled(true);
        }
    }
}

void FupanGameScene::upLoadH5JsonData() {
    ManageTovik* tovik = ManageTovik::Get();
    const int login = tovik->getLoginType();
    // The messenger is checked before anything is sent, so a player who could not share the link
    // does not wait for an upload first.
    if (login == kLoginFirstMessenger && !tovik->isCanOpenPim()) {
        showNotice("未安装Pim");
        return;
    }
    if (login == kLoginSecondMessenger && !tovik->isCanOpenSV()) {
        showNotice("未安装Sarvo");
        return;
    }
    // A second press during an upload is ignored without a message; the notice appears only when
    // there is no data to send.
    if (m_uploadName.empty() || m_json.empty() || m_uploading) {
        if (!m_uploading) showNotice("数据异常");
        return;
    }
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(H5FUPAN_JSON_UPLOAD_URL + "filename=" + m_uploadName + "&filetype=1");
    request->setRequestData(m_json.data(), m_json.size());
    // The request keeps the scene alive until its answer has been handled.
    request->setResponseCallback(this, &FupanGameScene::onUpLoadH5JsonHttpResp);
    engine::HttpClient::getInstance()->send(request);
    // Gives up the reference held since new; the client looks after the request from here on.
    request->release();
    m_uploading = true;
    if (DialogNewScene* wait =
            DialogNewScene::create(103, kUploadDialogId, 32, "数据上传，请稍等...")) {
        wait->m_notifyTarget = this;
        addChild(wait, 10);
        // The extra reference keeps m_uploadDialog valid even if the dialog leaves its parent by
        // itself. If no dialog could be created, the upload still runs, and m_uploading alone
        // blocks a second one.
        wait->retain();
        m_uploadDialog = wait;
    }
}

void FupanGameScene::onUpLoadH5JsonHttpResp(engine::HttpClient*, engine::HttpResponse* response) {
    // Cleared before any return, so that a failed upload can be tried again.
    m_uploading = false;
    // Left meanwhile: nobody is waiting for the answer.
    if (m_leaving) return;
    std::string body;
    const bool answered = response && response->getResponseCode() == 200;
    if (answered) {
        const std::vector<char>* data = response->getResponseData();
        body.assign(data->begin(), data->end());
    }
    removeH5JsonUpDlg();
    // Success takes both status 200 and a body of exactly OK; any other answer ends with the
    // failure notice and no link is shared.
    if (!answered || body != "OK") {
        showNotice("数据上传失败");
        return;
    }
    const std::string link = H5FUPAN_SHARE_URL + "file=" + m_uploadName;
    std::string title, description;
    if (isSetupRecord()) {
        title = "过关棋谱";
        // Moves of both sides are counted in the record, so the player's own number is half of it
        // plus one: 7 moves give 7 / 2 + 1 = 4.
        description = campaignPosition() + "，我用了" + std::to_string(moveCount() / 2 + 1) +
                      "步通过，快来看一下吧！";
    } else {
        title = m_title.empty() ? "对战棋谱" : m_title;
        description = m_myName + " " + resultWord(m_result) + " " + m_otherName +
                      "的对局棋谱，快来看一下吧！";
    }
    ManageTovik* tovik = ManageTovik::Get();
    // The login and the messenger are looked up again because time has passed since the upload
    // began. With any other login type nothing is shared and no notice appears.
    const int login = tovik->getLoginType();
    if (login == kLoginFirstMessenger) {
        if (tovik->isCanOpenPim())
            tovik->shareHelpInfoWithH5Url(0, link, title, description, "");
        else
            showNotice("未安装Pim");
    } else if (login == kLoginSecondMessenger) {
        if (tovik->isCanOpenSV())
            tovik->shareHelpInfoWithH5Url(2, link, title, description, "");
        else
            showNotice("未安装Sarvo");
    }
}
