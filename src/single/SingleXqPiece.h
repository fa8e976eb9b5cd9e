#pragma once
// The drawn form of one piece on a single-player table: the piece, its shadow and an effect
// layer (three armatures of the board's scene file) moved and posed together, over the grid
// of SingleBaseGame's statics.
#include <string>

#include "board/PieceView.h"

namespace engine {
class Armature;
}
class SingleBaseGame;

class SingleXqPiece : public board::PieceView {
  public:
    // Where a hidden view is parked.
    static constexpr int kParkX = 100;
    static constexpr int kParkY = -200;

    // The 32 views of the table on screen, in build-table order; null until built.
    static SingleXqPiece* SingleXqPieceArray[kCount];

    SingleXqPiece(engine::Armature* piece, engine::Armature* shadow, engine::Armature* effect,
                  int code, SingleBaseGame* owner);

    int getCode() const { return getValue(); }
    SingleBaseGame* owner() const { return m_owner; }

    // --- the array
    static SingleXqPiece* findXqPieceValue(int code);
    static SingleXqPiece* findXqPieceSq(int square);
    static SingleXqPiece* findXqPiecePc(int code);
    static void reSet();
    static void normalEq();
    static void delXqPiece();
    static void chooseEq(int square);
    static void choosePc(int code);
    // Plays a packed move on the views; the captured piece code or -1.
    static int moveXqPiece(int move, int code);

    // --- pixels of the board grid (statics of SingleBaseGame)
    static int getXqPieceX(int file);
    static int getXqPieceY(int rank);
    static int getXqPieceIndexX(int x);
    static int getXqPieceIndexY(int y);

    // Layout tag of a piece armature name ("xq14_1" ...), 0 for any other name.
    static int nameStr2Id(const std::string& name);
    // Builds the 32 views of a table from its tagged armatures.
    static void initXqPiece(SingleBaseGame* scene);

    // The build table: layout name, piece code, shadow tag and effect tag of a slot.
    static const char* slotName(int slot) { return board::slotName(slot); }
    static int slotCode(int slot) { return board::slotCode(slot); }
    static int shadowTag(int slot) { return board::shadowTag(slot); }
    static int effectTag(int slot) { return board::effectTag(slot); }

  private:
    SingleBaseGame* m_owner;
};
