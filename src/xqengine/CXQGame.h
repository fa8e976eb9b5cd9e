#pragma once
// Point-board rules of the online modes: 32 numbered men on a 9 x 10 board, move legality,
// check and mate, and the refusal of perpetual check and perpetual chase.

#include <cstdint>

// A point of the board: file 1..9, rank 1..10; x == 0 marks a captured man.
struct tagPOINT {
    int32_t x;
    int32_t y;
    bool operator==(const tagPOINT&) const = default;
};

// Plain point handed to the move-record functions of the board scenes.
struct opoint {
    int32_t x;
    int32_t y;
    opoint() : x(0), y(0) {}
    opoint(int32_t px, int32_t py) : x(px), y(py) {}
    opoint(const opoint& other) = default;
    opoint& operator=(const opoint& other) = default;
    void setxy(int32_t, int32_t) {}  // kept for callers; changes nothing
};

// Perpetual-chase state of one value of the side to move.
struct CatchRecord {
    int chaser;
    int count[6];
    tagPOINT targetPoint[6];
};

class CXQGame {
  public:
    // Men 0..15 black, 16..31 red; 32 is "no man".
    static constexpr int NO_MAN = 32;
    static constexpr int BLACK = 0;  // colour codes of the man tables
    static constexpr int RED = 1;
    // Kinds of the man tables: black 0..6, red the same plus KIND_RED.
    enum : int {
        KIND_KING = 0,
        KIND_ADVISOR = 1,
        KIND_ELEPHANT = 2,
        KIND_KNIGHT = 3,
        KIND_ROOK = 4,
        KIND_CANNON = 5,
        KIND_PAWN = 6,
        KIND_RED = 7,
    };
    // The kings' men.
    static constexpr int BLACK_KING = 0;
    static constexpr int RED_KING = 16;
    // Bits of CheckDanger: which king is attacked.
    enum : int { DANGER_RED_KING = 1, DANGER_BLACK_KING = 2 };
    // Answers of Go, and the game result it gives.
    enum : int { GO_PLAYED = 0, GO_ILLEGAL = 2, GO_PERPETUAL_CHECK = 3, GO_PERPETUAL_CHASE = 4 };
    enum : int { RESULT_NONE = 0, RESULT_RED_MATES = 1, RESULT_BLACK_MATES = 2 };
    static const int s_manColour[33];
    static const int s_manKind[33];
    static const int s_emptyMap[11][12];

    CXQGame();
    virtual ~CXQGame() = default;

    void InitGame();
    int OnGameBegin();

    void FixManMap(int map[11][12], tagPOINT men[32]);
    bool IsValidPos(const tagPOINT& p);
    bool IsNormal(const int& kind, const tagPOINT& p);
    bool IsMyChess(tagPOINT p, int colour);
    bool CanGo(int man, const tagPOINT& from, const tagPOINT& to);
    // Whether CanGo refuses the move only because the two kings would then face each other
    // on an open file (the piece rules allow it).
    bool KingsFacingRefusal(int man, const tagPOINT& from, const tagPOINT& to) const;
    bool Test4Check(int man, const tagPOINT& from, const tagPOINT& to, bool flag);

    bool ExistingSolutionMove(int man, bool flag, const tagPOINT* offsets, int count);
    bool ExistingSolutionMoveS(int man, bool flag);
    bool ExistingSolutionMoveX(int man, bool flag);
    bool ExistingSolutionMoveM(int man, bool flag);
    bool ExistingSolutionMovePJ(int man, bool flag);
    bool ExistingSolutionMoveKB(int man, bool flag);
    bool Check4BeKilled(bool flag);
    int CheckDanger(tagPOINT men[32]);
    int CalaDiffMan(int* list, int count, int window);

    // GO_PLAYED (result RESULT_NONE, RESULT_RED_MATES or RESULT_BLACK_MATES), GO_ILLEGAL,
    // GO_PERPETUAL_CHECK or GO_PERPETUAL_CHASE.
    int Go(int man, tagPOINT to, int& result);

    int GenerateMoves(int* out, int man, int flag);
    int ExistingSolutionMoveS_ex(int* out, int man);
    int ExistingSolutionMoveX_ex(int* out, int man);
    int ExistingSolutionMoveM_ex(int* out, int man);
    int ExistingSolutionMovePJ_ex(int* out, int man);
    int ExistingSolutionMoveKB_ex(int* out, int man);

    bool isMyCheck(int man, const tagPOINT& to, bool flag);
    void Regret();
    void End() {}

    // Whether the given king (BLACK_KING or RED_KING) is attacked by the other colour on the
    // current map; the same answer as trying every opposing man with CanGo, without the trials.
    bool IsKingAttacked(int king);
    // For a king that is not attacked now and a move by another man of its colour: whether the
    // move leaves it attacked (isMyCheck's answer), looking only at what the move can change
    // and, of that, only at the lines that KingExposureLines reported.
    bool ExposesKing(int man, const tagPOINT& to, int king, unsigned lines = 0xFF);
    // The lines from the king (bits 0..3, in the order of the king-step table) on which one move
    // could bring an opposing rook, cannon or, along the file, king to attack it, and the knight
    // legs (bits 4..7, in the order of the advisor-step table) behind which an opposing knight
    // stands.
    unsigned KingExposureLines(int king);

    // Perpetual-chase detection (the family without suffix: the mover has the colour of the
    // side to move; the family with suffix 2: the other colour).
    bool CheckLongCatch(int man, tagPOINT men[32]);
    bool IsCatch(int man, int side, bool flags[6]);
    bool IsJCatch(int man, bool flags[6], int flag);
    bool IsPCatch(int man, bool flags[6], int flag);
    bool IsMCatch(int man, bool flags[6], int flag);
    bool RedCheckEatPointAndRecord(tagPOINT p, int chaserKind, bool flags[6]);
    bool BlackCheckEatPointAndRecord(tagPOINT p, int chaserKind, bool flags[6]);
    bool IsSamePointBeCatched(int slot, int side);
    bool IsProtected(int man, int defender);
    bool CheckHasMProtected(int man, int defender);
    bool CheckHasXProtected(int man, int defender);
    bool CheckHasSProtected(int man, int defender);
    bool CheckHasKProtected(int man, int defender);
    bool CheckHasBProtected(int man, int defender);
    bool CheckHasJPProtected(int man, int defender);
    bool IsSamePoint(tagPOINT p, int x, int y);
    bool IsValidPoint(tagPOINT p);
    bool IsLongCatch(int man, int side, bool flags[6]);
    void RecordCatchInfo(int side, int man, bool flags[6]);
    void ResetLongCatchRecord();

    bool CheckLongCatch2(int man, tagPOINT men[32]);
    bool IsCatch2(int man, int side, bool flags[6]);
    bool IsJCatch2(int man, bool flags[6], int flag);
    bool IsPCatch2(int man, bool flags[6], int flag);
    bool IsMCatch2(int man, bool flags[6], int flag);
    bool RedCheckEatPointAndRecord2(tagPOINT p, int chaserKind, bool flags[6]);
    bool BlackCheckEatPointAndRecord2(tagPOINT p, int chaserKind, bool flags[6]);
    bool IsSamePointBeCatched2(int slot, int side);
    bool IsProtected2(int man, int defender);
    bool CheckHasMProtected2(int man, int defender);
    bool CheckHasXProtected2(int man, int defender);
    bool CheckHasSProtected2(int man, int defender);
    bool CheckHasKProtected2(int man, int defender);
    bool CheckHasBProtected2(int man, int defender);
    bool CheckHasJPProtected2(int man, int defender);
    bool IsSamePoint2(tagPOINT p, int x, int y);
    bool IsValidPoint2(tagPOINT p);
    bool IsLongCatch2(int man, int side, bool flags[6]);
    void RecordCatchInfo2(int side, int man, bool flags[6]);

    int m_quietCount;
    int m_redCheckCount;
    int m_blackCheckCount;
    int m_redChecks[20];
    int m_blackChecks[20];
    tagPOINT m_men[32];
    int m_manMap[11][12];
    int m_sideToMove;  // 0 red, 1 black
    CatchRecord m_catchRecords[2];

  private:
    int manAt(int x, int y) const {
        return x >= 1 && x <= 9 && y >= 1 && y <= 10 ? m_manMap[x][y] : NO_MAN;
    }
    int listMoves(int* out, int man, const tagPOINT* offsets, int count);
    int listLineMoves(int* out, int man);
    bool kingsFaceAfter(int man, const tagPOINT& from, const tagPOINT& to) const;
    enum { RULE_REFUSED, RULE_ALLOWED, RULE_NEEDS_KINGS };
    int pieceRule(int man, const tagPOINT& from, const tagPOINT& to) const;
    struct KingsGuard;
    void playTrial(int man, const tagPOINT& to, int& captured, tagPOINT& oldPoint);
    void undoTrial(int man, int captured, const tagPOINT& oldPoint);
    bool attackedAfter(int man, const tagPOINT& to, int king);

    // Chase detection, parameterised by the chaser's colour (RED or BLACK).
    int catchRecordIndex(int side) const { return side != 0 ? 1 : 0; }
    bool checkLongCatchFor(int man, int chaserColour);
    bool isCatchFor(int man, int side, int chaserColour, bool flags[6]);
    bool lookForTarget(tagPOINT p, int chaserColour, int chaserKind, bool flags[6]);
    bool rookLooks(int man, int chaserColour, bool flags[6]);
    bool cannonLooks(int man, int chaserColour, bool flags[6]);
    bool knightLooks(int man, int chaserColour, bool flags[6]);
    bool samePointFor(int slot, int side, int chaserColour);
    bool isLongCatchFor(int man, int side, int chaserColour, bool flags[6]);
    void recordFor(int side, int man, int chaserColour, bool flags[6]);
    void clearRecord(CatchRecord& r);
};

// Position set-up and counting on top of the rules, for tools and tests.
namespace xqpoint {

// Mailbox square (16 x 16 board, files 3..11, ranks 3..12, red at the bottom) of a point.
constexpr int MailboxSquare(int x, int y) {
    return (x + 2) + 16 * (13 - y);
}

// Sets the game to the men of a mailbox board (piece codes 8..14 red, 16..22 black) with the
// given side to move (0 red, 1 black); the check lists and chase records start empty.
// Fails when the board holds more men of a kind than the point board numbers.
bool SetupFromMailbox(CXQGame& game, const unsigned char squares[256], int side);

// Moves of the side to move that the rules allow and that leave its own king unattacked, as
// mailbox moves (source + 256 x destination); returns their number. out holds 128 entries.
int LegalMailboxMoves(CXQGame& game, int* out);

// Leaf count to the given depth, perpetual rules left out.
uint64_t Perft(const CXQGame& game, int depth);

}  // namespace xqpoint
