/*
 * Poses and moves one man as three armatures kept together, and holds the table that ties the 32
 * slots to layout names, piece codes and tags. A pose picks a movement for each armature and may
 * then change the stacking through the host. moveTo() blocks the host's input, slides the
 * armatures with actions and reports back through onMoveEnded(). slideTo() rebinds the view to its
 * new square, then starts the slide and the landing pose together.
 */
#include "board/PieceView.h"

#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Node.h"

using engine::Armature;

namespace board {

namespace {
struct Slot {
    const char* name;
    int code;
    int tag;
};
// Slot order of the build table: red pawns, cannons, rooks, knights, bishops, advisors, king,
// then black in the same order.
constexpr Slot kSlots[PieceView::kCount] = {
    {"xq14_1", 14, 10014}, {"xq14_2", 14, 10027}, {"xq14_3", 14, 10028}, {"xq14_4", 14, 10029},
    {"xq14_5", 14, 10030}, {"xq13_1", 13, 10017}, {"xq13_2", 13, 10026}, {"xq12_1", 12, 10015},
    {"xq12_2", 12, 10103}, {"xq11_1", 11, 10016}, {"xq11_2", 11, 10025}, {"xq10_1", 10, 10020},
    {"xq10_2", 10, 10023}, {"xq9_1", 9, 10018},   {"xq9_2", 9, 10022},   {"xq8_1", 8, 10019},
    {"xq22_1", 22, 10012}, {"xq22_2", 22, 10036}, {"xq22_3", 22, 10037}, {"xq22_4", 22, 10038},
    {"xq22_5", 22, 10102}, {"xq21_1", 21, 10009}, {"xq21_2", 21, 10035}, {"xq20_1", 20, 10007},
    {"xq20_2", 20, 10034}, {"xq19_1", 19, 10008}, {"xq19_2", 19, 10033}, {"xq18_1", 18, 10011},
    {"xq18_2", 18, 10031}, {"xq17_1", 17, 10010}, {"xq17_2", 17, 10032}, {"xq16_1", 16, 10006},
};
}  // namespace

// Slot 0 swapped gives entry 16, "xq22_1"; slot 31 gives 47 % 32 = 15, "xq8_1". A slot out of
// range gives an empty name.
const char* slotName(int slot, bool swapped) {
    if (slot < 0 || slot >= PieceView::kCount) return "";
    // The swapped table takes the other colour's half in the same kind order.
    return kSlots[swapped ? (slot + 16) % PieceView::kCount : slot].name;
}
int slotCode(int slot) {
    return slot >= 0 && slot < PieceView::kCount ? kSlots[slot].code : 0;
}
// Slot 0 has a tag of its own: the formula would give 10070, which effectTag() already gives slot
// 31.
int shadowTag(int slot) {
    return slot == 0 ? 10021 : 10070 + slot;
}
int effectTag(int slot) {
    return slot == 0 ? 10013 : 10039 + slot;
}
int nameStr2Id(const std::string& name) {
    for (const Slot& s : kSlots)
        if (name == s.name) return s.tag;
    return 0;
}

void BoardHost::changePieceZOrder(PieceView* view, int mode) {
    PieceView::applyZOrder(view, mode);
}

PieceView::PieceView(Armature* piece, Armature* shadow, Armature* effect, int value,
                     BoardHost* owner, Style style)
    : m_host(owner), m_piece(piece), m_shadow(shadow), m_effect(effect), m_style(style) {
    // The views may outlive a reload of the board's scene file; they hold on to their nodes.
    for (Armature* a : {m_piece, m_shadow, m_effect})
        if (a) a->retain();
    // With all three armatures present this calls the host's changePieceZOrder() while m_value is
    // still 0 and a derived view is not yet built.
    normal();
    m_value = value;
    m_placed = false;
}

PieceView::~PieceView() {
    for (Armature* a : {m_piece, m_shadow, m_effect}) {
        if (!a) continue;
        // The slide's callback holds a bare this; an armature that lives on in the scene must not
        // run it after the view is gone.
        a->stopAllActions();
        a->release();
    }
}

void PieceView::setPosition(int x, int y) {
    m_x = x;
    m_y = y;
    for (Armature* a : {m_piece, m_shadow, m_effect})
        if (a) a->setPosition(static_cast<float>(x), static_cast<float>(y));
}

void PieceView::place(int file, int rank, int x, int y) {
    setIndex(file, rank);
    m_placed = true;
    for (Armature* a : {m_piece, m_shadow, m_effect})
        if (a) a->setVisible(true);
    setPosition(x, y);
}

// Square 0 takes the view off its old square for findBySquare(); m_x and m_y keep the last pixel,
// as the parking spot is set on the armatures directly.
void PieceView::hideXqPiece() {
    m_placed = false;
    m_file = 0;
    m_rank = 0;
    for (Armature* a : {m_piece, m_shadow, m_effect}) {
        if (!a) continue;
        a->setPosition(static_cast<float>(m_style.parkX), static_cast<float>(m_style.parkY));
        a->setVisible(false);
    }
}

// Callers check complete() first, since the armatures are used without a null test. An armature
// lacking the movement is made visible but gets no new one.
void PieceView::play(const char* piece, const char* shadow, const char* effect, bool pause) {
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

void PieceView::zOrder(int mode) {
    if (m_host)
        m_host->changePieceZOrder(this, mode);
    else
        applyZOrder(this, mode);
}

void PieceView::normal() {
    if (!complete()) return;
    if (m_style.stopOnNormal)
        for (Armature* a : {m_piece, m_shadow, m_effect}) a->stopAllActions();
    play("qizi", "qizi_hadow", "qizi", true);
    zOrder(4);
}

void PieceView::choose() {
    if (!complete()) return;
    play("qizi", "qizi_hadow", "qizi", false);
    // Raising is relative: 5, 4, 3 become 8, 7, 6, and a second call adds 3 more. normal() sets
    // the fixed values again.
    zOrder(2);
}

void PieceView::chizi() {
    if (!complete()) return;
    play("chizi", "chizi_shadow", "chizi", false);
}

void PieceView::luozi() {
    if (!complete()) return;
    play("luozi", "luozi_shadow", "luozi", false);
}

void PieceView::moveTo(int x, int y, int code) {
    if (!m_host || !complete()) return;
    // Nothing in this class switches input on again; that is left to the host once
    // pieceMoveEnded() comes.
    m_host->setInputEnabled(false);
    m_actionCode = code;
    m_targetX = x;
    m_targetY = y;
    zOrder(2);
    engine::Vec2 to(static_cast<float>(x), static_cast<float>(y));
    // Without this, an earlier slide still running would pull toward its old target and report its
    // own end.
    for (Armature* a : {m_piece, m_shadow, m_effect}) a->stopAllActions();
    m_piece->runAction(engine::MoveTo::create(0.1f, to));
    m_shadow->runAction(engine::MoveTo::create(0.1f, to));
    // Only the effect's action carries the callback, so a finished slide is reported once.
    m_effect->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.1f, to), engine::CallFunc::create([this] { onMoveEnded(); })));
}

void PieceView::onMoveEnded() {
    if (m_host) m_host->pieceMoveEnded(m_effect, this, m_actionCode);
}

void PieceView::applyZOrder(PieceView* view, int mode) {
    if (!view) return;
    static constexpr int rest[3] = {5, 4, 3};
    // Piece, effect, shadow: the order of rest[], unlike the other arrays here.
    Armature* armatures[3] = {view->m_piece, view->m_effect, view->m_shadow};
    for (int i = 0; i < 3; ++i) {
        engine::Node* parent = armatures[i] ? armatures[i]->getParent() : nullptr;
        if (!parent) continue;
        switch (mode) {
            case 2:
                parent->setLocalZOrder(parent->getLocalZOrder() + 3);
                break;
            case 3:
                parent->setLocalZOrder(parent->getLocalZOrder() - 3);
                break;
            case 4:
                parent->setLocalZOrder(rest[i]);
                break;
            default:
                break;
        }
    }
}

void slideTo(PieceView* view, int square, int code, bool captured, const BoardGeometry& geometry) {
    if (!view) return;
    // Square 0x53 is file 3, rank 5.
    int file = square & 0x0f, rank = square >> 4;
    // Set before the slide, so findBySquare() finds the view on its destination while it is still
    // moving.
    view->setIndex(file, rank);
    if (Armature* a = view->pieceArmature()) a->setVisible(true);
    view->moveTo(geometry.pixelX(file), geometry.pixelY(rank), code);
    if (captured)
        view->chizi();
    else
        view->luozi();
}

}  // namespace board
