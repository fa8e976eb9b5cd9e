/*
 * Keeps the piece views of the single-player board in one static array and passes lookups,
 * selection, hiding and moves on to the shared board helpers. initXqPiece fills the array from a
 * scene's armatures, so it has to run before a lookup can find a view. Because the array is
 * static, building a second table replaces the views of the first. Pixel conversions read
 * SingleBaseGame's geometry at the time of each call.
 */
#include "single/SingleXqPiece.h"

#include "single/SingleBaseGame.h"

SingleXqPiece* SingleXqPiece::SingleXqPieceArray[SingleXqPiece::kCount] = {};

SingleXqPiece::SingleXqPiece(engine::Armature* piece, engine::Armature* shadow,
                             engine::Armature* effect, int code, SingleBaseGame* owner)
    : PieceView(piece, shadow, effect, code, owner, Style{kParkX, kParkY, true}), m_owner(owner) {}

SingleXqPiece* SingleXqPiece::findXqPieceValue(int code) {
    return board::findByValueFree(SingleXqPieceArray, code);
}
SingleXqPiece* SingleXqPiece::findXqPieceSq(int square) {
    return board::findBySquare(SingleXqPieceArray, square);
}
SingleXqPiece* SingleXqPiece::findXqPiecePc(int code) {
    return board::findByValue(SingleXqPieceArray, code);
}
void SingleXqPiece::reSet() {
    board::hideAll(SingleXqPieceArray);
}
void SingleXqPiece::normalEq() {
    board::normalAll(SingleXqPieceArray);
}
void SingleXqPiece::delXqPiece() {
    board::deleteAll(SingleXqPieceArray);
}
void SingleXqPiece::chooseEq(int square) {
    normalEq();
    // normalEq has already cleared the old selection, so a square without a piece ends with
    // nothing chosen.
    if (SingleXqPiece* v = findXqPieceSq(square)) v->choose();
}
void SingleXqPiece::choosePc(int code) {
    normalEq();
    if (SingleXqPiece* v = findXqPiecePc(code)) v->choose();
}
int SingleXqPiece::moveXqPiece(int move, int code) {
    return board::moveOnViews(SingleXqPieceArray, move, code, SingleBaseGame::geometry());
}

int SingleXqPiece::getXqPieceX(int file) {
    return SingleBaseGame::geometry().pixelX(file);
}
int SingleXqPiece::getXqPieceY(int rank) {
    return SingleBaseGame::geometry().pixelY(rank);
}
int SingleXqPiece::getXqPieceIndexX(int x) {
    return SingleBaseGame::geometry().indexX(x);
}
int SingleXqPiece::getXqPieceIndexY(int y) {
    return SingleBaseGame::geometry().indexY(y);
}

int SingleXqPiece::nameStr2Id(const std::string& name) {
    return board::nameStr2Id(name);
}

void SingleXqPiece::initXqPiece(SingleBaseGame* scene) {
    // A null scene returns before the delete, so the existing views stay.
    if (!scene) return;
    // The old views go first, because the loop overwrites their pointers and they could no longer
    // be deleted.
    delXqPiece();
    for (int slot = 0; slot < kCount; ++slot) {
        engine::Armature* piece = scene->getArmatureByID(board::nameStr2Id(board::slotName(slot)));
        engine::Armature* shadow = scene->getArmatureByID(board::shadowTag(slot));
        engine::Armature* effect = scene->getArmatureByID(board::effectTag(slot));
        SingleXqPieceArray[slot] =
            new SingleXqPiece(piece, shadow, effect, board::slotCode(slot), scene);
    }
}
