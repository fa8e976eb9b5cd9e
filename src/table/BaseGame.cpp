/*
 * Runs the shared mechanics of a board scene: it turns touches and remote keys into clicked
 * squares, places the piece views from the rules or the engine position, and shows the move
 * markers and full-board movements. Input passes through m_inputEnabled and the player's running
 * clock before it reaches clickSquare, which subclasses override. Movements and finished piece
 * moves switch m_inputEnabled, so their order decides when the player can act again. A one-second
 * tick drives the clocks, the hint panel and updateGame. The grid is static and shared by the
 * board scenes, so it must be set before views are placed.
 */
#include "table/BaseGame.h"

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/ui/Widget.h"
#include "env/SettingValues.h"
#include "frame/RadialProgress.h"
#include "frame/TimeNumCountDown.h"
#include "table/XqPiece.h"
#include "util/SoundManager.h"
#include "util/Utils.h"
#include "xqengine/CXQAI.h"
#include "xqengine/constFunc.h"

using engine::Armature;
using engine::MovementEventType;
using engine::Node;

int BaseGame::LEFTBAR = 0;
int BaseGame::TOPBAR = 0;
int BaseGame::FILE_LEFT = 1;
int BaseGame::RANK_TOP = 1;
bool BaseGame::isFlipped = false;
bool BaseGame::isBeginGame = false;
int BaseGame::myChessColor = 0;

namespace {
constexpr const char* kTickKey = "BaseGame::updateGameTime";
constexpr const char* kSitDownKey = "BaseGame::SittingDownTimeout";
constexpr const char* kPlayTimeOutKey = "BaseGame::playTimeOut";
constexpr int kSpotTagBase = 55;
constexpr int kLastMoveTag = 10179;

engine::Scheduler* scheduler() {
    engine::Director* director = engine::Director::peekInstance();
    return director ? director->getScheduler() : nullptr;
}
}  // namespace

board::BoardGeometry BaseGame::geometry() {
    // A snapshot: changing one of the statics afterwards does not alter a value already taken.
    return {LEFTBAR, TOPBAR, FILE_LEFT, RANK_TOP, isFlipped};
}

BaseGame::BaseGame() : m_rules(new CXQGame()) {
    isFlipped = false;
    m_touchListener = engine::EventListenerTouchOneByOne::create();
    // Our own reference, given back in the destructor after the listener has been removed from the
    // dispatcher.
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
    engine::Director* director = engine::Director::peekInstance();
    // Without a director the object still exists, but it gets neither touches nor ticks.
    if (!director) return;
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
    engine::Scheduler* s = director->getScheduler();
    s->schedule([this](float dt) { updateGameTime(dt); }, this, 1.0f, false, kTickKey);
    float sitDown = 0;
    // Zone 3 allows 300 seconds, the other listed zones 60; any other zone leaves sitDown at 0 and
    // starts no timer.
    switch (zoneID) {
        case 3:
            sitDown = 300;
            break;
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
        case 7:
            sitDown = 60;
            break;
        default:
            break;
    }
    if (sitDown > 0)
        s->schedule([this](float dt) { SittingDownTimeout(dt); }, this, sitDown, false,
                    kSitDownKey);
}

BaseGame::~BaseGame() {
    stopRadialProgress();
    if (engine::Scheduler* s = scheduler()) {
        // The scheduled callbacks capture this, so they must be gone before the object is.
        s->unschedule(kTickKey, this);
        s->unschedule(kSitDownKey, this);
        s->unschedule(kPlayTimeOutKey, this);
    }
    if (engine::Director* director = engine::Director::peekInstance())
        director->getEventDispatcher()->removeEventListener(m_touchListener);
    m_touchListener->release();
    for (engine::Sprite* s : m_spots) s->release();
    delete m_rules;
}

bool BaseGame::init(const char* layout) {
    // Cleared before loading, so the flag is reset even when the layout fails.
    m_clocksFrozen = false;
    if (!BaseScene::init(layout)) return false;
    if (zoneID == 1 || zoneID == 4 || zoneID == 6 || zoneID == 7) {
        for (const char* name : {"game_me_TimeMid", "game_other_TimeMid"}) {
            auto* label = dynamic_cast<engine::ui::Text*>(getNodeByName(name));
            if (!label) continue;
            label->setTextColor(engine::Color3B(104, 149, 28));
            Utils::setTextMediumFont(label);
        }
    }
    return true;
}

// --- input

bool BaseGame::onTouchBegan(engine::Touch*, engine::Event*) {
    return m_inputEnabled;
}
void BaseGame::onTouchMoved(engine::Touch*, engine::Event*) {}
void BaseGame::onTouchCancelled(engine::Touch*, engine::Event*) {}

void BaseGame::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Checked again at the end of the touch, because input may have been locked or the player's
    // clock stopped since it began.
    if (!m_inputEnabled || !isPlayerCountTime() || !touch) return;
    engine::Vec2 p = touch->getLocation();
    board::BoardGeometry g = geometry();
    int file = g.indexX(static_cast<int>(p.x));
    int rank = g.indexY(static_cast<int>(p.y));
    // The limits also fit a grid that starts at 3, where nine files end at 11 and ten ranks at 12.
    // On a grid starting at 1 they let squares beyond the board through, so clickSquare must not
    // assume a valid square.
    if (file >= 0 && file <= 11 && rank >= 0 && rank <= 12) clickSquare(file, rank);
}

void BaseGame::receiveKeyCode(int keyCode) {
    // Back is handled before the input checks, so it works while a movement has input locked.
    if (keyCode == RemoteKey::Back) {
        onKeyBackReleased();
        return;
    }
    if (RemoteKey::isConfirm(keyCode)) {
        if (m_inputEnabled && isPlayerCountTime()) clickSquare(m_cursorFile, m_cursorRank);
        return;
    }
    int file = m_cursorFile, rank = m_cursorRank;
    if (!board::stepCursor(geometry(), keyCode, false, file, rank)) return;
    // Hides the cursor while the members still hold the old square, so setTVFocus picks the style
    // that was showing there.
    setTVFocus(m_cursorFile, m_cursorRank, false);
    // The new square is stored before the cursor is drawn there, so that the selection style
    // is chosen for the square the cursor now stands on.
    m_cursorFile = file;
    m_cursorRank = rank;
    setTVFocus(file, rank, true);
}

void BaseGame::setTVFocus(int file, int rank, bool show) {
    // The style is chosen from the stored cursor square, not from the arguments; a caller moving
    // the cursor has to store the new square first. A selection of -1 means none.
    bool onSelection = m_selFile != -1 && m_selRank != -1 && m_selFile == m_cursorFile &&
                       m_selRank == m_cursorRank;
    Node* cursor;
    if (onSelection) {
        if (m_focusCursor) m_focusCursor->setVisible(false);
        cursor = m_selectCursor;
    } else {
        if (m_selectCursor) m_selectCursor->setVisible(false);
        cursor = m_focusCursor;
    }
    if (cursor && show) {
        board::BoardGeometry g = geometry();
        cursor->setPosition(static_cast<float>(g.pixelX(file)),
                            static_cast<float>(g.pixelY(rank) + 12));
        m_cursorFile = file;
        m_cursorRank = rank;
    }
    if (cursor) cursor->setVisible(show);
}

// --- the empty slots

void BaseGame::clickSquare(int, int) {}
void BaseGame::updateGame(float) {}
void BaseGame::screenShotCallBack(BaseGame*, const std::string&) {}
void BaseGame::SittingDownTimeout(float) {
    // The timer would otherwise fire again after each interval; an override that wants a single
    // call has to unschedule it too.
    if (engine::Scheduler* s = scheduler()) s->unschedule(kSitDownKey, this);
}
void BaseGame::animationEnded() {}
void BaseGame::beginGame(int, int) {}
void BaseGame::changePoint(opoint* out, opoint* in) {
    if (out && in) *out = *in;
}
void BaseGame::otherPlyPlayer(int, int) {}
void BaseGame::gameOver(int, const unsigned char*) {}
void BaseGame::otherPlyPeace() {}
void BaseGame::denyPeace() {}
void BaseGame::otherPlyRegret() {}
void BaseGame::regretOneMove(int, int) {}
void BaseGame::updateBoard(int, int[11][12], tagPOINT[32], tagPOINT, tagPOINT, int) {}
void BaseGame::moveStepRecord(int) {}
void BaseGame::gameReplay(int, int[11][12], tagPOINT[32], tagPOINT, tagPOINT, int, int) {}
void BaseGame::playerRegretTimes(int, int) {}

// --- board host

Armature* BaseGame::getArmatureByID(int) {
    // With no armature to find, setShadow and playGameAction return early until a subclass
    // supplies the lookup.
    return nullptr;
}

void BaseGame::changePieceZOrder(board::PieceView* view, int mode) {
    // The same rule as changeZOrder; a view calls this from its own constructor too,
    // before it is a XqPiece.
    board::PieceView::applyZOrder(view, mode);
}

void BaseGame::pieceMoveEnded(Node* node, board::PieceView* view, int code) {
    // The cast is unchecked: views hosted by this scene must be XqPiece objects.
    xqMoveCallBack(node, static_cast<XqPiece*>(view), code);
}

void BaseGame::changeZOrder(XqPiece* view, int mode) {
    board::PieceView::applyZOrder(view, mode);
}

// Finishes a move by its code. For the handled codes the view is set exactly on its target,
// whatever point the movement reached, and the sounds are played.
void BaseGame::xqMoveCallBack(Node*, XqPiece* view, int code) {
    SoundManager* sound = SoundManager::getInstance();
    switch (code) {
        case 100:
            if (view) view->setPosition(view->getTargetX(), view->getTargetY());
            sound->playGo();
            m_inputEnabled = true;
            break;
        case 101:
            if (view) view->setPosition(view->getTargetX(), view->getTargetY());
            playGameAction(101);
            sound->playGo();
            sound->playEat();
            // Must come after playGameAction, which locks input when it starts a movement; set
            // here, it lets play go on while the capture movement is still running.
            m_inputEnabled = true;
            break;
        case 102:
            if (view) view->setPosition(view->getTargetX(), view->getTargetY());
            sound->playGoError();
            m_inputEnabled = true;
            break;
        case 104:
        case 105:
            if (view) view->setPosition(view->getTargetX(), view->getTargetY());
            // Input is not switched on in this case: once the movement starts, playGameAction has
            // locked it and gameActionCallBack opens it at the end.
            playGameAction(code);
            sound->playManJiangJun();
            break;
        default:
            break;
    }
    if (view) changeZOrder(view, 4);
}

// --- board mechanics

void BaseGame::SysPoint(opoint* out, opoint* in) const {
    if (!out || !in) return;
    // Turns the point half round: (1, 1) becomes (9, 10), and a second turn gives (1, 1) again.
    // The new point is built before it is assigned, so out and in may be the same object.
    if (m_secondSeatView)
        *out = opoint(10 - in->x, 11 - in->y);
    else
        *out = *in;
}

void BaseGame::relatedXqPiece() {
    XqPiece::reSet();
    board::BoardGeometry g = geometry();
    for (int man = 0; man < 32; ++man) {
        const tagPOINT& p = m_rules->m_men[man];
        // A man whose file is outside 1 to 9 is not on the board, and its view stays as reSet left
        // it.
        if (p.x < 1 || p.x > 9) continue;
        opoint in(p.x, p.y), pt;
        SysPoint(&pt, &in);
        XqPiece* view = XqPiece::findXqPieceValue(man);
        if (!view) continue;
        view->place(pt.x, pt.y, g.pixelX(pt.x), g.pixelY(pt.y));
    }
}

// Places the views from m_squares instead of the rules' men, so backUpUcPcSquares or a subclass
// has to fill that array first. Files and ranks are used as stored, without SysPoint.
void BaseGame::related2XqPiece() {
    XqPiece::reSet();
    for (int file = FILE_LEFT; file <= 11; ++file) {
        for (int rank = RANK_TOP; rank <= 12; ++rank) {
            int code = m_squares[constFunc::COORD_XY(file, rank)];
            if (code == 0) continue;
            XqPiece* view = XqPiece::findXqPieceValue(code);
            if (!view) continue;
            // Set before geometry() is read, so that the pixels below are those of the flipped
            // grid. The flag stays set after the call.
            isFlipped = true;
            board::BoardGeometry g = geometry();
            view->place(file, rank, g.pixelX(file), g.pixelY(rank));
        }
    }
}

void BaseGame::backUpUcPcSquares() {
    // Copies the engine's static position, so later changes to it do not show in m_squares until
    // the next call.
    for (int i = 0; i < 256; ++i) m_squares[i] = static_cast<signed char>(CXQAI::pos.m_squares[i]);
}

void BaseGame::setShadow(int move) {
    Armature* marker = getArmatureByID(kLastMoveTag);
    // Both markers are needed; if one is missing, neither is moved nor hidden.
    if (!m_lastMoveFrom || !marker) return;
    // A move of 0 or less hides the markers, which is how a caller clears them.
    if (move > 0) {
        board::BoardGeometry g = geometry();
        int src = constFunc::SRC(move), dst = constFunc::DST(move);
        m_lastMoveFrom->setPosition(static_cast<float>(g.pixelX(constFunc::FILE_X(src)) - 3),
                                    static_cast<float>(g.pixelY(constFunc::RANK_Y(src)) + 12));
        marker->setPosition(static_cast<float>(g.pixelX(constFunc::FILE_X(dst))),
                            static_cast<float>(g.pixelY(constFunc::RANK_Y(dst)) + 17));
        m_lastMoveFrom->setVisible(true);
        marker->setVisible(true);
    } else {
        m_lastMoveFrom->setVisible(false);
        marker->setVisible(false);
    }
}

// Each spot holds two references, the parent's and the one taken in initSpotV; both are given up
// here before the list is emptied.
void BaseGame::delSpotV() {
    for (auto it = m_spots.rbegin(); it != m_spots.rend(); ++it) {
        (*it)->removeFromParent();
        (*it)->release();
    }
    m_spots.clear();
}

void BaseGame::initSpotV(int n) {
    // Runs before the setting is checked, so old spots vanish even when tips are switched off.
    delSpotV();
    if (!SettingValues::goTips) return;
    // The batch only lends its texture; the spots become children of the scene itself.
    engine::SpriteBatchNode* batch =
        engine::SpriteBatchNode::create("chess_gamebg_new/movesTips.png", 29);
    if (!batch) return;
    board::BoardGeometry g = geometry();
    // 128 is the size of m_moves, so a larger n cannot read past it. Tags run from 55 to at most
    // 182.
    for (int i = 0; i < n && i < 128; ++i) {
        int dst = constFunc::DST(m_moves[i]);
        opoint in(constFunc::FILE_X(dst), constFunc::RANK_Y(dst)), pt;
        SysPoint(&pt, &in);
        engine::Sprite* spot = engine::Sprite::createWithTexture(batch->getTexture());
        if (!spot) continue;
        spot->setPosition(static_cast<float>(g.spotX(pt.x)), static_cast<float>(g.spotY(pt.y)));
        addChild(spot, 5, kSpotTagBase + i);
        spot->retain();
        m_spots.push_back(spot);
    }
}

// Picks an armature and movement by code, shows it and locks input until gameActionCallBack
// reports the end. An unknown code returns without touching input.
void BaseGame::playGameAction(int code) {
    int tag;
    const char* movement;
    switch (code) {
        case 101:
            tag = 10309;
            movement = "chizi";
            break;
        case 103:
            tag = 10138;
            movement = "kaiju";
            break;
        case 104:
            tag = 10169;
            movement = "jiangjun";
            break;
        case 105:
            tag = 10170;
            movement = "jiangjun";
            break;
        case 106:
            tag = 10310;
            movement = "juesha";
            // Comes before the armature is looked up, so the phone vibrates even if there is no
            // movement to show.
            if (SettingValues::vibrate) SoundManager::getInstance()->vibrate(2);
            break;
        default:
            return;
    }
    Armature* armature = getArmatureByID(tag);
    // Has to return before input is locked: without a movement no end event would come to unlock
    // it.
    if (!armature || armature->getAnimation()->getMovementCount() == 0) return;
    m_inputEnabled = false;
    armature->getAnimation()->play(movement, -1, 0);
    armature->setVisible(true);
    armature->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& name) {
            gameActionCallBack(a, type, name);
        });
}

void BaseGame::gameActionCallBack(Armature* armature, MovementEventType type, const std::string&) {
    // The start of the movement is no end: hidden then, the armature would never be seen.
    if (type == MovementEventType::START) return;
    if (armature) armature->setVisible(false);
    m_inputEnabled = true;
}

void BaseGame::playAnimation() {
    XqPiece::normalEq();
    animationEnded();
}

void BaseGame::saveScreenShotImage() {
    saveScreenShotImage(engine::Rect());
}

void BaseGame::saveScreenShotImage(const engine::Rect& rect) {
    engine::Director* director = engine::Director::peekInstance();
    if (!director) return;
    char name[32];
    // The name is the same each time, "image-0.jpg".
    std::snprintf(name, sizeof name, "image-%d.jpg", 0);
    // The scene may go before the picture is written; the callback holds on to it.
    retain();
    // An empty path says no picture was written: the scene goes on without one.
    auto done = [this](const std::string& path) {
        // The callback runs before release(), which may drop the last reference and destroy the
        // scene; nothing may use this after it.
        screenShotCallBack(this, path);
        release();
    };
    // An empty rectangle, as the overload without arguments passes, means the whole screen.
    if (rect.size.width > 0 && rect.size.height > 0)
        director->captureScreen(rect, done, name);
    else
        director->captureScreen(done, name);
}

// --- the tick

void BaseGame::updateGameTime(float dt) {
    // Counting comes before drawing, so the labels show this second's values. The two flags below
    // skip only drawElapseTime.
    updateCountTime();
    if (!m_clockDisplayOff && !m_clocksFrozen) drawElapseTime();
    drawCurrentTime();
    // A value of 3 hides the panel on the third tick and then rests at 0; -1 never counts.
    if (m_hintSeconds > 0) {
        --m_hintSeconds;
        if (m_hintSeconds == 0 && m_hintPanel) m_hintPanel->setVisible(false);
    }
    updateGame(dt);
}
