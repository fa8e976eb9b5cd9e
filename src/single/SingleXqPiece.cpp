#include "single/SingleXqPiece.h"

#include "engine/Action.h"
#include "engine/Armature.h"
#include "single/SingleBaseGame.h"
#include "xqengine/constFunc.h"

using engine::Armature;

SingleXqPiece* SingleXqPiece::SingleXqPieceArray[SingleXqPiece::kCount] = {};

namespace {
struct Slot {
    const char* name;
    int code;
    int tag;
};
constexpr Slot kSlots[SingleXqPiece::kCount] = {
    {"xq14_1", 14, 10014}, {"xq14_2", 14, 10027}, {"xq14_3", 14, 10028}, {"xq14_4", 14, 10029},
    {"xq14_5", 14, 10030}, {"xq13_1", 13, 10017}, {"xq13_2", 13, 10026}, {"xq12_1", 12, 10015},
    {"xq12_2", 12, 10103}, {"xq11_1", 11, 10016}, {"xq11_2", 11, 10025}, {"xq10_1", 10, 10020},
    {"xq10_2", 10, 10023}, {"xq9_1", 9, 10018},   {"xq9_2", 9, 10022},   {"xq8_1", 8, 10019},
    {"xq22_1", 22, 10012}, {"xq22_2", 22, 10036}, {"xq22_3", 22, 10037}, {"xq22_4", 22, 10038},
    {"xq22_5", 22, 10102}, {"xq21_1", 21, 10009}, {"xq21_2", 21, 10035}, {"xq20_1", 20, 10007},
    {"xq20_2", 20, 10034}, {"xq19_1", 19, 10008}, {"xq19_2", 19, 10033}, {"xq18_1", 18, 10011},
    {"xq18_2", 18, 10031}, {"xq17_1", 17, 10010}, {"xq17_2", 17, 10032}, {"xq16_1", 16, 10006},
};

// The grid window of index i is [38 + 68k - 72, 38 + 68k] for k = i - first.
int indexUnder(int d, int first) {
    for (int i = first; i <= 15; ++i) {
        int k = i - first;
        if (d >= 38 + 68 * k - 72 && d <= 38 + 68 * k) return i;
    }
    return 0;
}

void retainArmature(Armature* a) {
    if (a) a->retain();
}
void releaseArmature(Armature* a) {
    if (a) a->release();
}
}  // namespace

const char* SingleXqPiece::slotName(int slot) {
    return kSlots[slot].name;
}
int SingleXqPiece::slotCode(int slot) {
    return kSlots[slot].code;
}
int SingleXqPiece::shadowTag(int slot) {
    return slot == 0 ? 10021 : 10070 + slot;
}
int SingleXqPiece::effectTag(int slot) {
    return slot == 0 ? 10013 : 10039 + slot;
}

SingleXqPiece::SingleXqPiece(Armature* piece, Armature* shadow, Armature* effect, int code,
                             SingleBaseGame* owner)
    : m_code(code), m_owner(owner), m_piece(piece), m_shadow(shadow), m_effect(effect) {
    // The views outlive a reload of the board's scene file only as long as they hold on.
    retainArmature(m_piece);
    retainArmature(m_shadow);
    retainArmature(m_effect);
    normal();
}

SingleXqPiece::~SingleXqPiece() {
    for (Armature* a : {m_piece, m_shadow, m_effect})
        if (a) a->stopAllActions();
    releaseArmature(m_piece);
    releaseArmature(m_shadow);
    releaseArmature(m_effect);
}

void SingleXqPiece::setPosition(int x, int y) {
    m_x = x;
    m_y = y;
    for (Armature* a : {m_piece, m_shadow, m_effect})
        if (a) a->setPosition(static_cast<float>(x), static_cast<float>(y));
}

void SingleXqPiece::hideXqPiece() {
    m_placed = false;
    m_file = 0;
    m_rank = 0;
    for (Armature* a : {m_piece, m_shadow, m_effect}) {
        if (!a) continue;
        a->setPosition(100, -200);
        a->setVisible(false);
    }
}

void SingleXqPiece::play(const char* piece, const char* shadow, const char* effect, bool pause) {
    const char* names[3] = {piece, shadow, effect};
    Armature* armatures[3] = {m_piece, m_shadow, m_effect};
    for (int i = 0; i < 3; ++i) {
        armatures[i]->setVisible(true);
        auto* anim = armatures[i]->getAnimation();
        if (!anim->hasMovement(names[i])) continue;
        anim->play(names[i], -1, 0);
        if (pause) anim->gotoAndPause(0);
    }
}

void SingleXqPiece::normal() {
    if (!complete()) return;
    for (Armature* a : {m_piece, m_shadow, m_effect}) a->stopAllActions();
    play("qizi", "qizi_hadow", "qizi", true);
    SingleBaseGame::changeZOrder(this, 4);
}

void SingleXqPiece::choose() {
    if (!complete()) return;
    const char* names[3] = {"qizi", "qizi_hadow", "qizi"};
    Armature* armatures[3] = {m_piece, m_shadow, m_effect};
    for (int i = 0; i < 3; ++i) {
        armatures[i]->setVisible(true);
        auto* anim = armatures[i]->getAnimation();
        if (anim->hasMovement(names[i])) anim->play(names[i], -1, 0);
    }
    SingleBaseGame::changeZOrder(this, 2);
}

void SingleXqPiece::chizi() {
    if (!complete()) return;
    play("chizi", "chizi_shadow", "chizi", false);
}

void SingleXqPiece::luozi() {
    if (!complete()) return;
    play("luozi", "luozi_shadow", "luozi", false);
}

void SingleXqPiece::moveTo(int x, int y, int code) {
    if (!m_owner || !complete()) return;
    m_owner->setInputEnabled(false);
    m_targetX = x;
    m_targetY = y;
    m_actionCode = code;
    SingleBaseGame::changeZOrder(this, 2);
    engine::Vec2 to(static_cast<float>(x), static_cast<float>(y));
    m_piece->stopAllActions();
    m_shadow->stopAllActions();
    m_effect->stopAllActions();
    m_piece->runAction(engine::MoveTo::create(0.1f, to));
    m_shadow->runAction(engine::MoveTo::create(0.1f, to));
    m_effect->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.1f, to), engine::CallFunc::create([this] { onMoveEnded(); })));
}

void SingleXqPiece::onMoveEnded() {
    if (m_owner) m_owner->xqMoveCallBack(m_effect, this, m_actionCode);
}

// --- the array

SingleXqPiece* SingleXqPiece::findXqPieceValue(int code) {
    for (auto* v : SingleXqPieceArray)
        if (v && v->m_code == code && !v->m_placed) return v;
    return nullptr;
}

SingleXqPiece* SingleXqPiece::findXqPieceSq(int square) {
    for (auto* v : SingleXqPieceArray)
        if (v && constFunc::COORD_XY(v->m_file, v->m_rank) == square) return v;
    return nullptr;
}

SingleXqPiece* SingleXqPiece::findXqPiecePc(int code) {
    for (auto* v : SingleXqPieceArray)
        if (v && v->m_code == code) return v;
    return nullptr;
}

void SingleXqPiece::reSet() {
    for (auto* v : SingleXqPieceArray)
        if (v) v->hideXqPiece();
}

void SingleXqPiece::normalEq() {
    for (auto* v : SingleXqPieceArray)
        if (v) v->normal();
}

void SingleXqPiece::delXqPiece() {
    for (auto*& v : SingleXqPieceArray) {
        delete v;
        v = nullptr;
    }
}

void SingleXqPiece::chooseEq(int square) {
    normalEq();
    if (SingleXqPiece* v = findXqPieceSq(square)) v->choose();
}

void SingleXqPiece::choosePc(int code) {
    normalEq();
    if (SingleXqPiece* v = findXqPiecePc(code)) v->choose();
}

int SingleXqPiece::moveXqPiece(int move, int code) {
    int src = constFunc::SRC(move), dst = constFunc::DST(move);
    int captured = -1;
    if (SingleXqPiece* target = findXqPieceSq(dst)) {
        captured = target->m_code;
        target->hideXqPiece();
    }
    if (SingleXqPiece* mover = findXqPieceSq(src)) {
        int file = constFunc::FILE_X(dst), rank = constFunc::RANK_Y(dst);
        mover->setIndex(file, rank);
        if (mover->m_piece) mover->m_piece->setVisible(true);
        mover->moveTo(getXqPieceX(file), getXqPieceY(rank), code);
        if (captured != -1)
            mover->chizi();
        else
            mover->luozi();
    }
    return captured;
}

// --- pixels

int SingleXqPiece::getXqPieceX(int file) {
    int f = SingleBaseGame::isFlipped ? constFunc::FILE_FLIP(file) : file;
    return SingleBaseGame::LEFTBAR + 44 + 68 * (f - SingleBaseGame::FILE_LEFT);
}

int SingleXqPiece::getXqPieceY(int rank) {
    int r = SingleBaseGame::isFlipped ? constFunc::RANK_FLIP(rank) : rank;
    return SingleBaseGame::TOPBAR + 44 + 68 * (r - SingleBaseGame::RANK_TOP);
}

int SingleXqPiece::getXqPieceIndexX(int x) {
    return indexUnder(x - SingleBaseGame::LEFTBAR - 44, SingleBaseGame::FILE_LEFT);
}

int SingleXqPiece::getXqPieceIndexY(int y) {
    return indexUnder(y - SingleBaseGame::TOPBAR - 44, SingleBaseGame::RANK_TOP);
}

int SingleXqPiece::nameStr2Id(const std::string& name) {
    for (const Slot& s : kSlots)
        if (name == s.name) return s.tag;
    return 0;
}

void SingleXqPiece::initXqPiece(SingleBaseGame* scene) {
    if (!scene) return;
    delXqPiece();
    for (int slot = 0; slot < kCount; ++slot) {
        Armature* piece = scene->getArmatureByID(nameStr2Id(kSlots[slot].name));
        Armature* shadow = scene->getArmatureByID(shadowTag(slot));
        Armature* effect = scene->getArmatureByID(effectTag(slot));
        SingleXqPieceArray[slot] =
            new SingleXqPiece(piece, shadow, effect, kSlots[slot].code, scene);
    }
}
