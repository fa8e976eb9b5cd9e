/*
 * Keeps the drawn men of the one board on show in a static array and applies moves, highlights and
 * searches to them. A build comes first: it frees the previous views, then binds each slot to
 * three armatures fetched from the owning scene and to a value. After that the static calls pass
 * the array to the shared board helpers, with the grid from BaseGame where pixels are needed.
 * Because the array is shared, building for another scene replaces the views of the earlier one.
 */
#include "table/XqPiece.h"

#include "engine/Armature.h"
#include "table/BaseGame.h"

XqPiece* XqPiece::XqPieceArray[XqPiece::kCount] = {};

XqPiece::XqPiece(engine::Armature* piece, engine::Armature* shadow, engine::Armature* effect,
                 int value, BaseGame* owner)
    : PieceView(piece, shadow, effect, value, owner, Style{kParkX, kParkY, false}),
      m_owner(owner) {}

int XqPiece::getXqPieceX(int file) {
    return BaseGame::geometry().pixelX(file);
}
int XqPiece::getXqPieceY(int rank) {
    return BaseGame::geometry().pixelY(rank);
}
int XqPiece::getXqPieceIndexX(int px) {
    return BaseGame::geometry().indexX(px);
}
int XqPiece::getXqPieceIndexY(int py) {
    return BaseGame::geometry().indexY(py);
}

XqPiece* XqPiece::findXqPieceValue(int value) {
    return board::findByValueFree(XqPieceArray, value);
}
XqPiece* XqPiece::findXqPieceSq(int square) {
    return board::findBySquare(XqPieceArray, square);
}
XqPiece* XqPiece::findXqPiecePc(int value) {
    return board::findByValue(XqPieceArray, value);
}
int XqPiece::moveXqPiece(int move, int code) {
    return board::moveOnViews(XqPieceArray, move, code, BaseGame::geometry());
}
void XqPiece::reSet() {
    board::hideAll(XqPieceArray);
}
void XqPiece::normalEq() {
    board::normalAll(XqPieceArray);
}
void XqPiece::chooseEq(int square) {
    // Clearing first leaves at most one man chosen, and none when no view stands on the square.
    normalEq();
    if (XqPiece* v = findXqPieceSq(square)) v->choose();
}
void XqPiece::choosePc(int value) {
    normalEq();
    if (XqPiece* v = findXqPiecePc(value)) v->choose();
}
void XqPiece::delXqPiece() {
    board::deleteAll(XqPieceArray);
}
int XqPiece::nameStr2Id(const std::string& name) {
    return board::nameStr2Id(name);
}

void XqPiece::initXqPiece2(BaseGame* owner) {
    build(owner, Values::ManNumbers);
}
void XqPiece::initXqPiece(BaseGame* owner) {
    build(owner, Values::Codes);
}
void XqPiece::initXqPiece1(BaseGame* owner) {
    build(owner, Values::SwappedCodes);
}

void XqPiece::build(BaseGame* owner, Values values) {
    if (!owner) return;
    // Must precede the loop, which overwrites the slots and would otherwise lose the old views.
    delXqPiece();
    for (int slot = 0; slot < kCount; ++slot) {
        const char* name = board::slotName(slot, values == Values::SwappedCodes);
        // Man numbers run backwards, slot 0 getting 31 and slot 31 getting 0. Swapped colours
        // change only the name above, not the code.
        int value = values == Values::ManNumbers ? 31 - slot : board::slotCode(slot);
        engine::Armature* piece = owner->getArmatureByID(board::nameStr2Id(name));
        engine::Armature* shadow = owner->getArmatureByID(board::shadowTag(slot));
        engine::Armature* effect = owner->getArmatureByID(board::effectTag(slot));
        XqPieceArray[slot] = new XqPiece(piece, shadow, effect, value, owner);
    }
}
