#pragma once
// The drawn form of one piece on a single-player table: the piece, its shadow and an effect
// layer (three armatures of the board's scene file) moved and posed together.
#include <string>

namespace engine {
class Armature;
}
class SingleBaseGame;

class SingleXqPiece {
  public:
    static constexpr int kCount = 32;
    // The 32 views of the table on screen, in build-table order; null until built.
    static SingleXqPiece* SingleXqPieceArray[kCount];

    SingleXqPiece(engine::Armature* piece, engine::Armature* shadow, engine::Armature* effect,
                  int code, SingleBaseGame* owner);
    virtual ~SingleXqPiece();

    void setIndex(int file, int rank) {
        m_file = file;
        m_rank = rank;
    }
    void setPosition(int x, int y);
    void hideXqPiece();
    void normal();
    void choose();
    void chizi();
    void luozi();
    void killed() {}
    void moveTo(int x, int y, int code);
    // End of the 0.1 s slide: the owner's move callback.
    void onMoveEnded();

    int getCode() const { return m_code; }
    int getFile() const { return m_file; }
    int getRank() const { return m_rank; }
    bool isPlaced() const { return m_placed; }
    void setPlaced(bool placed) { m_placed = placed; }
    int getX() const { return m_x; }
    int getY() const { return m_y; }
    int getTargetX() const { return m_targetX; }
    int getTargetY() const { return m_targetY; }
    int getActionCode() const { return m_actionCode; }
    engine::Armature* pieceArmature() const { return m_piece; }
    engine::Armature* shadowArmature() const { return m_shadow; }
    engine::Armature* effectArmature() const { return m_effect; }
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
    static const char* slotName(int slot);
    static int slotCode(int slot);
    static int shadowTag(int slot);
    static int effectTag(int slot);

  private:
    bool complete() const { return m_piece && m_shadow && m_effect; }
    void play(const char* piece, const char* shadow, const char* effect, bool pause);

    int m_code = 0;
    SingleBaseGame* m_owner = nullptr;
    bool m_placed = false;
    engine::Armature* m_piece = nullptr;
    engine::Armature* m_shadow = nullptr;
    engine::Armature* m_effect = nullptr;
    int m_file = 0, m_rank = 0;
    int m_x = 0, m_y = 0;
    int m_actionCode = 0;
    int m_targetX = 0, m_targetY = 0;
};
