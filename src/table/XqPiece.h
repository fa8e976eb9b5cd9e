#pragma once
// The drawn form of one man on the online boards (the table, the onlookers' table, replays):
// the three armatures of the board's scene file bound to a square, with the process-wide
// array of the 32 views of the board on show and the grid of BaseGame's statics.
#include <string>

#include "board/PieceView.h"

class BaseGame;

class XqPiece : public board::PieceView {
  public:
    // Where a hidden view is parked.
    static constexpr int kParkX = 100;
    static constexpr int kParkY = -1200;

    // The 32 views of the board on show, in build-table order; owned (delXqPiece frees them).
    static XqPiece* XqPieceArray[kCount];

    XqPiece(engine::Armature* piece, engine::Armature* shadow, engine::Armature* effect, int value,
            BaseGame* owner);

    BaseGame* owner() const { return m_owner; }

    // --- the grid (BaseGame's statics)
    static int getXqPieceX(int file);
    static int getXqPieceY(int rank);
    static int getXqPieceIndexX(int px);
    static int getXqPieceIndexY(int py);

    // --- the array, searched from slot 0 (first match)
    static XqPiece* findXqPieceValue(int value);
    // A hidden view stands on (0, 0), so square 0 finds the first hidden view.
    static XqPiece* findXqPieceSq(int square);
    static XqPiece* findXqPiecePc(int value);
    // Plays a packed move on the views; the captured view's value or -1.
    static int moveXqPiece(int move, int code);
    static void reSet();
    static void normalEq();
    static void chooseEq(int square);
    static void choosePc(int value);
    static void delXqPiece();

    static int nameStr2Id(const std::string& name);
    // Build the 32 views from the owner's armatures (nothing without an owner): man numbers
    // 31 - slot (point boards), the piece codes of the names (single-player records), the same
    // codes over the swapped colours' names (single-player records of colour 1).
    static void initXqPiece2(BaseGame* owner);
    static void initXqPiece(BaseGame* owner);
    static void initXqPiece1(BaseGame* owner);

  private:
    enum class Values { ManNumbers, Codes, SwappedCodes };
    static void build(BaseGame* owner, Values values);

    BaseGame* m_owner;
};
