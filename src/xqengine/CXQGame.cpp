/*
 * Keeps one game of Chinese chess: the men, the side to move and the running checks of each side.
 * The position is held twice, by man in m_men and by point in m_manMap, and the two must agree.
 * CanGo judges a single move and GenerateMoves lists one man's moves as packed ints; neither asks
 * whether the mover's king is left attacked, which isMyCheck, or KingExposureLines followed by
 * ExposesKing, answers. Go plays a move, then looks for check, perpetual check, chase and mate,
 * and puts board and check counters back when it refuses. InitGame has to run before the first
 * move.
 */
#include "xqengine/CXQGame.h"

#include <cstdlib>
#include <cstring>

namespace {

// Also a valid index into s_manColour and s_manKind, whose last entry is -1, so an empty point
// matches no colour and no kind without a separate test.
constexpr int kEmpty = CXQGame::NO_MAN;

// Indexed by man number: 0 to 15 are black from rank 10 down, 16 to 31 red from rank 1 up, each
// side led by its king. The order has to match s_manKind and s_manColour.
constexpr tagPOINT kStartPoints[32] = {
    {5, 10}, {4, 10}, {6, 10}, {3, 10}, {7, 10}, {2, 10}, {8, 10}, {1, 10}, {9, 10}, {2, 8}, {8, 8},
    {1, 7},  {3, 7},  {5, 7},  {7, 7},  {9, 7},  {5, 1},  {4, 1},  {6, 1},  {3, 1},  {7, 1}, {2, 1},
    {8, 1},  {1, 1},  {9, 1},  {2, 3},  {8, 3},  {1, 4},  {3, 4},  {5, 4},  {7, 4},  {9, 4},
};

// Advisor steps, and also the four diagonals around a king on which a knight's leg can lie.
// KingExposureLines numbers its bits 4 to 7 by this order.
constexpr tagPOINT kOffsetsS[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
constexpr tagPOINT kOffsetsX[4] = {{2, 2}, {-2, 2}, {2, -2}, {-2, -2}};
constexpr tagPOINT kOffsetsM[8] = {{-1, 2}, {1, 2}, {-1, -2}, {1, -2},
                                   {-2, 1}, {2, 1}, {-2, -1}, {2, -1}};
// Single steps for kings and pawns, and the four directions looked along from a king.
// KingExposureLines and ExposesKing both number bits 0 to 3 by this order, so reordering is fine
// only while both use this table.
constexpr tagPOINT kOffsetsKB[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// The 34 line offsets: up the file, down the file, right along the rank, left along the rank.
struct LineTable {
    // 9 + 9 + 8 + 8 entries: a man can travel at most nine ranks or eight files.
    tagPOINT offsets[34];
};
// Each line runs outward from the nearest point, which lets listLineMoves stop a line at the
// board's edge or at a blocking man. The four lengths here must stay in step with kLineStart and
// kLineLength.
constexpr LineTable makeLineTable() {
    LineTable t{};
    int n = 0;
    for (int i = 1; i <= 9; ++i) t.offsets[n++] = {0, i};
    for (int i = 1; i <= 9; ++i) t.offsets[n++] = {0, -i};
    for (int i = 1; i <= 8; ++i) t.offsets[n++] = {i, 0};
    for (int i = 1; i <= 8; ++i) t.offsets[n++] = {-i, 0};
    return t;
}
constexpr LineTable kOffsetsPJ = makeLineTable();
// Start and length of each of the four lines within the table.
constexpr int kLineStart[4] = {0, 9, 18, 26};
constexpr int kLineLength[4] = {9, 9, 8, 8};

// Points count from 1, so x == 0 is free to mean a man that is off the board.
constexpr bool onBoard(int x, int y) {
    return x >= 1 && x <= 9 && y >= 1 && y <= 10;
}

// Tells whether a kind may ever stand on a point, whatever the position. Black kinds are the bare
// codes with their home at ranks 6 to 10; red kinds have KIND_RED added and their home at ranks 1
// to 5.
constexpr bool normalPoint(int kind, int x, int y) {
    if (!onBoard(x, y)) return false;
    constexpr int red = CXQGame::KIND_RED;
    switch (kind) {
        case CXQGame::KIND_KING:
            return x >= 4 && x <= 6 && y >= 8 && y <= 10;
        case red + CXQGame::KIND_KING:
            return x >= 4 && x <= 6 && y >= 1 && y <= 3;
        case CXQGame::KIND_ADVISOR:
            return (x == 4 && (y == 8 || y == 10)) || (x == 5 && y == 9) ||
                   (x == 6 && (y == 8 || y == 10));
        case red + CXQGame::KIND_ADVISOR:
            return (x == 4 && (y == 1 || y == 3)) || (x == 5 && y == 2) ||
                   (x == 6 && (y == 1 || y == 3));
        case CXQGame::KIND_ELEPHANT:
            return (y == 8 && (x == 1 || x == 5 || x == 9)) ||
                   ((y == 6 || y == 10) && (x == 3 || x == 7));
        case red + CXQGame::KIND_ELEPHANT:
            return (y == 3 && (x == 1 || x == 5 || x == 9)) ||
                   ((y == 1 || y == 5) && (x == 3 || x == 7));
        case CXQGame::KIND_PAWN:
            // Past the river a pawn may stand anywhere. Before it, only the five odd files can be
            // reached, since a pawn starts there and cannot yet step aside; this is also what
            // keeps pieceRule from allowing such a step, because (3, 7) to (4, 7) lands on a point
            // that is not normal.
            if (y <= 5) return true;
            if (y <= 7) return (x % 2) == 1;
            return false;
        case red + CXQGame::KIND_PAWN:
            if (y >= 6) return true;
            if (y >= 4) return (x % 2) == 1;
            return false;
        case CXQGame::KIND_KNIGHT:
        case CXQGame::KIND_ROOK:
        case CXQGame::KIND_CANNON:
        case red + CXQGame::KIND_KNIGHT:
        case red + CXQGame::KIND_ROOK:
        case red + CXQGame::KIND_CANNON:
            return true;
        default:
            return false;
    }
}

// Indexed by kind, x and y, with the same border around the board as the man map.
struct NormalTable {
    bool at[14][11][12];
};
constexpr NormalTable makeNormalTable() {
    NormalTable t{};
    for (int k = 0; k < 14; ++k)
        for (int x = 0; x < 11; ++x)
            for (int y = 0; y < 12; ++y) t.at[k][x][y] = normalPoint(k, x, y);
    return t;
}
// Filled at compile time, so each lookup replaces the whole switch of normalPoint. Callers must
// bring kind and point into range first.
constexpr NormalTable kNormal = makeNormalTable();

constexpr int sign(int v) {
    return (v > 0) - (v < 0);
}

// The men on a line from a point (itself left out) by steps of (sx, sy), one at a time: the
// first blocks a rook, the second stands behind the screen a cannon jumps. at(x, y) is the man
// on a point.
template <class At>
struct LineWalk {
    // Held by reference, so the callable must outlive the walk.
    const At& at;
    int x, y, sx, sy;
    // The next man met, or kEmpty at the board's edge.
    int next() {
        // Steps before it looks, which leaves out the starting point and resumes behind the last
        // man met. After the edge it only moves further away, so another call returns kEmpty
        // again; callers rely on that when they ask for a second man without checking.
        for (x += sx, y += sy; onBoard(x, y); x += sx, y += sy)
            if (const int m = at(x, y); m != kEmpty) return m;
        return kEmpty;
    }
};

}  // namespace

// The entry at index 32 stands for an empty point and equals neither colour.
const int CXQGame::s_manColour[33] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1};
const int CXQGame::s_manKind[33] = {0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,  6,  6,  6,  6, 7,
                                    8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 13, 13, 13, -1};
// Covers the border as well as the board, so a lookup one step outside the board still reads as
// empty.
const int CXQGame::s_emptyMap[11][12] = {
    {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
    {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
    {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
    {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
    {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
    {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
    {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
    {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
    {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
    {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
    {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
};

// Leaves every man at x == 0, off the board, so CanGo refuses any move from a man's own point
// until InitGame has set them up.
CXQGame::CXQGame()
    : m_quietCount(0),
      m_redCheckCount(0),
      m_blackCheckCount(0),
      m_redChecks{},
      m_blackChecks{},
      m_men{},
      m_sideToMove(0) {
    std::memcpy(m_manMap, s_emptyMap, sizeof(m_manMap));
    ResetLongCatchRecord();
}

// The check lists are not cleared: the counters say how much of them is valid, and those go to
// zero.
void CXQGame::InitGame() {
    std::memcpy(m_men, kStartPoints, sizeof(m_men));
    FixManMap(m_manMap, m_men);
    m_quietCount = 0;
    m_redCheckCount = 0;
    m_blackCheckCount = 0;
    m_sideToMove = 0;
    // A chase of the previous game must not count in this one.
    ResetLongCatchRecord();
}

int CXQGame::OnGameBegin() {
    InitGame();
    return 1;
}

// Rebuilds the map from nothing, so no trace of an earlier position survives. Captured men (x ==
// 0) and men off the board are left out; if two men share a point, the higher number wins.
void CXQGame::FixManMap(int map[11][12], tagPOINT men[32]) {
    std::memcpy(map, s_emptyMap, sizeof(s_emptyMap));
    for (int i = 0; i < 32; ++i) {
        if (men[i].x == 0) continue;
        if (!onBoard(men[i].x, men[i].y)) continue;
        map[men[i].x][men[i].y] = i;
    }
}

bool CXQGame::IsValidPos(const tagPOINT& p) {
    return onBoard(p.x, p.y);
}

bool CXQGame::IsNormal(const int& kind, const tagPOINT& p) {
    if (kind < 0 || kind > 13 || !onBoard(p.x, p.y)) return false;
    return kNormal.at[kind][p.x][p.y];
}

// False for an empty point and for one off the board, so callers may pass any point.
bool CXQGame::IsMyChess(tagPOINT p, int colour) {
    if (!onBoard(p.x, p.y)) return false;
    int man = m_manMap[p.x][p.y];
    return man != kEmpty && s_manColour[man] == colour;
}

// Does not check that the man really stands on from. It refuses a move after which the kings face
// each other, but not one that exposes the mover's king in another way.
bool CXQGame::CanGo(int man, const tagPOINT& from, const tagPOINT& to) {
    if (man < 0 || man > 31) return false;
    if (!onBoard(from.x, from.y) || !onBoard(to.x, to.y)) return false;
    const int rule = pieceRule(man, from, to);
    if (rule != RULE_NEEDS_KINGS) return rule == RULE_ALLOWED;
    return !kingsFaceAfter(man, from, to);
}

// Singles out one reason for a CanGo refusal: true only when the piece rules would let the move
// pass and the open file between the kings alone forbids it.
bool CXQGame::KingsFacingRefusal(int man, const tagPOINT& from, const tagPOINT& to) const {
    if (man < 0 || man > 31) return false;
    if (!onBoard(from.x, from.y) || !onBoard(to.x, to.y)) return false;
    return pieceRule(man, from, to) == RULE_NEEDS_KINGS && kingsFaceAfter(man, from, to);
}

// The piece rules of CanGo without the facing-kings test; the points are on the board.
int CXQGame::pieceRule(int man, const tagPOINT& from, const tagPOINT& to) const {
    const int kind = s_manKind[man];
    const int colour = s_manColour[man];
    const int target = m_manMap[to.x][to.y];

    if (!kNormal.at[kind][to.x][to.y]) {
        // Off its own points a king may only take the other king across an open file.
        if (kind % KIND_RED != KIND_KING) return RULE_REFUSED;
        if (target != (colour == BLACK ? RED_KING : BLACK_KING) || from.x != to.x)
            return RULE_REFUSED;
        // The king flies along the file: with the kings on (5, 1) and (5, 10), ranks 2 to 9 of
        // file 5 must all be empty.
        const int step = sign(to.y - from.y);
        for (int y = from.y + step; y != to.y; y += step)
            if (m_manMap[from.x][y] != kEmpty) return RULE_REFUSED;
        return RULE_ALLOWED;
    }
    if (target != kEmpty && s_manColour[target] == colour) return RULE_REFUSED;

    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    switch (kind % KIND_RED) {
        case KIND_KING:
            if (adx + ady != 1) return RULE_REFUSED;
            break;
        case KIND_ADVISOR:
            if (adx != 1 || ady != 1) return RULE_REFUSED;
            break;
        case KIND_ELEPHANT:
            if (adx != 2 || ady != 2) return RULE_REFUSED;
            // The midpoint must be free: from (3, 1) to (5, 3) it is (4, 2).
            if (m_manMap[from.x + dx / 2][from.y + dy / 2] != kEmpty) return RULE_REFUSED;
            break;
        case KIND_KNIGHT:
            if (!((adx == 1 && ady == 2) || (adx == 2 && ady == 1))) return RULE_REFUSED;
            // The leg is the point next to the knight along the longer part of its move. From (2,
            // 10) to (3, 8), dy / 2 is -1 and the leg is (2, 9).
            if (ady == 2) {
                if (m_manMap[from.x][from.y + dy / 2] != kEmpty) return RULE_REFUSED;
            } else if (m_manMap[from.x + dx / 2][from.y] != kEmpty) {
                return RULE_REFUSED;
            }
            break;
        case KIND_ROOK:
        case KIND_CANNON: {
            // Refuses both a move to the same point and one that is not straight. The walk below
            // depends on this: with dx = 2 and dy = 1 it would step diagonally, miss the target
            // and run out of the map.
            if ((dx != 0) == (dy != 0)) return RULE_REFUSED;
            const int sx = sign(dx), sy = sign(dy);
            int between = 0;
            for (int x = from.x + sx, y = from.y + sy; x != to.x || y != to.y; x += sx, y += sy)
                if (m_manMap[x][y] != kEmpty) ++between;
            // A cannon moves like a rook as long as it takes nothing; to capture it needs exactly
            // one man of either colour in between.
            if (kind % KIND_RED == KIND_ROOK || target == kEmpty) {
                if (between != 0) return RULE_REFUSED;
            } else if (between != 1) {
                return RULE_REFUSED;
            }
            break;
        }
        case KIND_PAWN: {
            const int forward = colour == BLACK ? -1 : 1;
            const bool ahead = dx == 0 && dy == forward;
            const bool aside = dy == 0 && adx == 1;  // only where the pawn may stand, tested above
            if (!ahead && !aside) return RULE_REFUSED;
            break;
        }
        default:
            return RULE_REFUSED;
    }

    return RULE_NEEDS_KINGS;
}

// Whether the kings would face each other after the move, as the red king sees it: from its
// palace up its file, the first man met being a king.
bool CXQGame::kingsFaceAfter(int man, const tagPOINT& from, const tagPOINT& to) const {
    const tagPOINT red = man == RED_KING ? to : m_men[RED_KING];
    const tagPOINT black = man == BLACK_KING ? to : m_men[BLACK_KING];
    const bool known =
        (man == RED_KING || (onBoard(red.x, red.y) && m_manMap[red.x][red.y] == RED_KING)) &&
        (man == BLACK_KING ||
         (onBoard(black.x, black.y) && m_manMap[black.x][black.y] == BLACK_KING));
    if (known) {
        if ((man != RED_KING && to == red) || (man != BLACK_KING && to == black))
            return false;  // a king taken
        if (red.x < 4 || red.x > 6 || red.y < 1 || red.y > 3) return false;
        if (red.x != black.x || black.y < red.y) return false;
        const int x = red.x;
        // A man landing between the kings closes the file whatever else happens, so this comes
        // before the scan.
        if (to.x == x && to.y > red.y && to.y < black.y) return false;
        // The point being left counts as empty. That matters for a king too: a red king going from
        // (5, 2) to (5, 1) leaves its old point between the two kings.
        for (int y = red.y + 1; y < black.y; ++y)
            if (m_manMap[x][y] != kEmpty && (y != from.y || x != from.x)) return false;
        return true;
    }

    // A king already off the board or off its point: look at the board as it would be.
    auto after = [&](int x, int y) {
        if (x == to.x && y == to.y) return man;
        if (x == from.x && y == from.y) return kEmpty;
        return m_manMap[x][y];
    };
    for (int x = 4; x <= 6; ++x)
        for (int y = 1; y <= 3; ++y) {
            if (after(x, y) != RED_KING) continue;
            const int m = LineWalk<decltype(after)>{after, x, y, 0, 1}.next();
            return m == BLACK_KING || m == RED_KING;
        }
    return false;
}

// Looks outward from the king for each kind of attacker instead of trying all enemy men. A king
// that is captured, or that the map does not show on its point, counts as not attacked.
bool CXQGame::IsKingAttacked(int king) {
    const tagPOINT k = m_men[king];
    if (k.x == 0 || !onBoard(k.x, k.y) || m_manMap[k.x][k.y] != king) return false;
    // Kind codes of the attackers.
    const int base = s_manColour[king] == RED ? 0 : KIND_RED;
    const int rook = base + KIND_ROOK, cannon = base + KIND_CANNON;
    const int knight = base + KIND_KNIGHT, pawn = base + KIND_PAWN;

    // Lines: a rook first met, the king across the file, a cannon over one screen.
    auto board = [&](int x, int y) { return m_manMap[x][y]; };
    auto line = [&](int sx, int sy) {
        LineWalk<decltype(board)> walk{board, k.x, k.y, sx, sy};
        const int first = walk.next();
        if (first == kEmpty) return false;
        const int kind = s_manKind[first];
        // The first man met serves as the cannon's screen, whichever side it belongs to. If there
        // is no second man, the lookup yields -1 and matches nothing.
        return kind == rook || (sx == 0 && kind == base + KIND_KING) ||
               s_manKind[walk.next()] == cannon;
    };
    if (line(0, 1) || line(0, -1) || line(1, 0) || line(-1, 0)) return true;
    // Knights: the leg is the king's diagonal neighbour on the knight's side.
    for (int d = 0; d < 4; ++d) {
        const int sx = kOffsetsS[d].x, sy = kOffsetsS[d].y;
        const int lx = k.x + sx, ly = k.y + sy;
        // One leg serves two knights. For a king on (5, 1), an empty (6, 2) opens the way for
        // knights on (7, 2) and (6, 3).
        if (!onBoard(lx, ly) || m_manMap[lx][ly] != kEmpty) continue;
        if (onBoard(lx + sx, ly) && s_manKind[m_manMap[lx + sx][ly]] == knight) return true;
        if (onBoard(lx, ly + sy) && s_manKind[m_manMap[lx][ly + sy]] == knight) return true;
    }
    // Pawns: one step forward onto the king, or sideways where the pawn may stand.
    if (kNormal.at[pawn][k.x][k.y]) {
        // The attacking pawn stands one step back against its own direction: red pawns go up the
        // ranks, so one attacking the black king comes from y - 1.
        const int behind = base == KIND_RED ? -1 : 1;
        if (s_manKind[manAt(k.x, k.y + behind)] == pawn) return true;
        if (s_manKind[manAt(k.x - 1, k.y)] == pawn) return true;
        if (s_manKind[manAt(k.x + 1, k.y)] == pawn) return true;
    }
    return false;
}

// Makes a move on men and map without touching counters or turn. It must be paired with undoTrial,
// with no other change in between, because captured and oldPoint are all that is kept.
void CXQGame::playTrial(int man, const tagPOINT& to, int& captured, tagPOINT& oldPoint) {
    oldPoint = m_men[man];
    captured = m_manMap[to.x][to.y];
    // Only x is cleared; undoTrial relies on y still holding the rank of the captured man.
    if (captured != kEmpty) m_men[captured].x = 0;
    if (onBoard(oldPoint.x, oldPoint.y) && m_manMap[oldPoint.x][oldPoint.y] == man)
        m_manMap[oldPoint.x][oldPoint.y] = kEmpty;
    m_men[man] = to;
    m_manMap[to.x][to.y] = man;
}

void CXQGame::undoTrial(int man, int captured, const tagPOINT& oldPoint) {
    // Read before m_men[man] is overwritten, since the destination is stored nowhere else.
    const tagPOINT to = m_men[man];
    m_manMap[to.x][to.y] = captured;
    if (captured != kEmpty) m_men[captured].x = to.x;
    m_men[man] = oldPoint;
    if (onBoard(oldPoint.x, oldPoint.y)) m_manMap[oldPoint.x][oldPoint.y] = man;
}

// The board is really changed during the call and restored before it returns. If the move captures
// the king asked about, the answer is false.
bool CXQGame::attackedAfter(int man, const tagPOINT& to, int king) {
    if (man < 0 || man > 31 || !onBoard(to.x, to.y)) return false;
    int captured;
    tagPOINT oldPoint;
    playTrial(man, to, captured, oldPoint);
    const bool attacked = IsKingAttacked(king);
    undoTrial(man, captured, oldPoint);
    return attacked;
}

// Sums up, once per position, from where a king could come under attack after one move, so that
// ExposesKing can skip the rest for each candidate. Bits 0 to 3 are the directions of kOffsetsKB,
// bits 4 to 7 the diagonals of kOffsetsS.
unsigned CXQGame::KingExposureLines(int king) {
    const tagPOINT k = m_men[king];
    // With no king on the board nothing can be ruled out, so every bit is set.
    if (k.x == 0 || !onBoard(k.x, k.y)) return 0xFF;
    const int base = s_manColour[king] == RED ? 0 : KIND_RED;
    const int rook = base + KIND_ROOK, cannon = base + KIND_CANNON, knight = base + KIND_KNIGHT;
    unsigned lines = 0;
    // One move takes at most one man off a line and puts at most one on it, so only a rook
    // or king behind at most one man, or a cannon behind at most two, can come to attack.
    auto board = [&](int x, int y) { return m_manMap[x][y]; };
    for (int d = 0; d < 4; ++d) {
        const int sx = kOffsetsKB[d].x, sy = kOffsetsKB[d].y;
        LineWalk<decltype(board)> walk{board, k.x, k.y, sx, sy};
        // Up to three men are met. A rook as second man counts, since the one before it may leave;
        // a cannon as third man counts, since one of the two before it may leave and the other
        // stays as its screen.
        for (int before = 0; before <= 2; ++before) {
            const int m = walk.next();
            if (m == kEmpty) break;
            const int kind = s_manKind[m];
            if (((kind == rook || (sx == 0 && kind == base + KIND_KING)) && before <= 1) ||
                kind == cannon) {
                lines |= 1u << d;
                break;
            }
        }
    }
    for (int d = 0; d < 4; ++d) {
        const int lx = k.x + kOffsetsS[d].x, ly = k.y + kOffsetsS[d].y;
        // The leg is not looked at, because the coming move may be the one that frees it.
        if (s_manKind[manAt(lx + kOffsetsS[d].x, ly)] == knight ||
            s_manKind[manAt(lx, ly + kOffsetsS[d].y)] == knight)
            lines |= 16u << d;
    }
    return lines;
}

// Answers without playing the move, by looking only at what the move can change. It therefore
// holds for a king that was not attacked before and is not the man moving, with lines taken from
// KingExposureLines for the same king and position.
bool CXQGame::ExposesKing(int man, const tagPOINT& to, int king, unsigned lines) {
    // Taking the other king ends the game.
    if (m_manMap[to.x][to.y] == (king == RED_KING ? BLACK_KING : RED_KING)) return false;
    const tagPOINT k = m_men[king];
    const tagPOINT from = m_men[man];
    // Kind codes of the attackers.
    const int base = s_manColour[king] == RED ? 0 : KIND_RED;
    const int rook = base + KIND_ROOK, cannon = base + KIND_CANNON, knight = base + KIND_KNIGHT;
    auto after = [&](int x, int y) {
        if (x == to.x && y == to.y) return man;
        if (x == from.x && y == from.y) return kEmpty;
        return m_manMap[x][y];
    };
    auto onLine = [&](const tagPOINT& p, int sx, int sy) {
        // The product is positive only on the side of the king that the direction points to, so a
        // man below the king does not count for the upward line.
        return sx == 0 ? p.x == k.x && (p.y - k.y) * sy > 0 : p.y == k.y && (p.x - k.x) * sx > 0;
    };
    // Only the lines through the two points can change.
    for (int i = 0; i < 4; ++i) {
        const tagPOINT d = kOffsetsKB[i];
        if (!(lines & (1u << i))) continue;
        if (!onLine(from, d.x, d.y) && !onLine(to, d.x, d.y)) continue;
        LineWalk<decltype(after)> walk{after, k.x, k.y, d.x, d.y};
        const int first = walk.next();
        if (first == kEmpty) continue;
        const int kind = s_manKind[first];
        if (kind == rook || (d.x == 0 && kind == base + KIND_KING)) return true;
        if (s_manKind[walk.next()] == cannon) return true;
    }
    // A knight's leg freed by the move.
    const int lx = from.x - k.x, ly = from.y - k.y;
    // The man left a diagonal neighbour of the king, which may have been a knight's leg. With the
    // king on (5, 1) and from (6, 2), the knights to look for stand on (7, 2) and (6, 3); reading
    // through after() drops one that this very move captures.
    if ((lx == 1 || lx == -1) && (ly == 1 || ly == -1) && (lines & 0xF0)) {
        const int ax = from.x + lx, ay = from.y + ly;
        if (onBoard(ax, from.y) && s_manKind[after(ax, from.y)] == knight) return true;
        if (onBoard(from.x, ay) && s_manKind[after(from.x, ay)] == knight) return true;
    }
    return false;
}

// Here flag names the side whose king is examined, true for black. In isMyCheck true names red as
// the mover, so the two must not be swapped.
bool CXQGame::Test4Check(int man, const tagPOINT& /*from*/, const tagPOINT& to, bool flag) {
    return attackedAfter(man, to, flag ? BLACK_KING : RED_KING);
}

bool CXQGame::isMyCheck(int man, const tagPOINT& to, bool flag) {
    // Taking the other king ends the game, whatever it leaves behind.
    if (onBoard(to.x, to.y) && m_manMap[to.x][to.y] == (flag ? BLACK_KING : RED_KING)) return false;
    return attackedAfter(man, to, flag ? RED_KING : BLACK_KING);
}

// Searches for one move that leaves the man's own king unattacked and stops at the first found.
// The flag must be that of the man's own side.
bool CXQGame::ExistingSolutionMove(int man, bool flag, const tagPOINT* offsets, int count) {
    const tagPOINT from = m_men[man];
    for (int i = 0; i < count; ++i) {
        const tagPOINT to{from.x + offsets[i].x, from.y + offsets[i].y};
        if (!IsValidPos(to)) continue;
        if (!CanGo(man, from, to)) continue;
        if (!Test4Check(man, from, to, flag)) return true;
    }
    return false;
}

bool CXQGame::ExistingSolutionMoveS(int man, bool flag) {
    return ExistingSolutionMove(man, flag, kOffsetsS, 4);
}
bool CXQGame::ExistingSolutionMoveX(int man, bool flag) {
    return ExistingSolutionMove(man, flag, kOffsetsX, 4);
}
bool CXQGame::ExistingSolutionMoveM(int man, bool flag) {
    return ExistingSolutionMove(man, flag, kOffsetsM, 8);
}
bool CXQGame::ExistingSolutionMovePJ(int man, bool flag) {
    return ExistingSolutionMove(man, flag, kOffsetsPJ.offsets, 34);
}
bool CXQGame::ExistingSolutionMoveKB(int man, bool flag) {
    return ExistingSolutionMove(man, flag, kOffsetsKB, 4);
}

// True when no man of the side has a saving move. It does not ask whether the king is attacked
// now, so it means mate only for a king already in check, which Go makes sure of first.
bool CXQGame::Check4BeKilled(bool flag) {
    const int first = flag ? BLACK_KING : RED_KING;
    for (int man = first; man < first + 16; ++man) {
        if (m_men[man].x == 0) continue;
        bool escape = false;
        switch (s_manKind[man] % KIND_RED) {
            case KIND_ADVISOR:
                escape = ExistingSolutionMoveS(man, flag);
                break;
            case KIND_ELEPHANT:
                escape = ExistingSolutionMoveX(man, flag);
                break;
            case KIND_KNIGHT:
                escape = ExistingSolutionMoveM(man, flag);
                break;
            case KIND_ROOK:
            case KIND_CANNON:
                escape = ExistingSolutionMovePJ(man, flag);
                break;
            // Kings and pawns share the single steps; CanGo weeds out a pawn's step back.
            default:
                escape = ExistingSolutionMoveKB(man, flag);
                break;
        }
        if (escape) return false;
    }
    return true;
}

// Returns a bit for each king under attack, so both can be set at once. A king with x == 0 adds
// none. Even for a foreign list of men the blocking is read from this game's own map.
int CXQGame::CheckDanger(tagPOINT men[32]) {
    // On this game's own men, with each king in its palace, the direct attack test gives the
    // same answer as trying every man; anything else is tried man by man.
    auto inPalace = [](const tagPOINT& p, bool red) {
        return p.x >= 4 && p.x <= 6 && (red ? p.y >= 1 && p.y <= 3 : p.y >= 8 && p.y <= 10);
    };
    auto attacked = [&](int king, int firstAttacker) {
        const tagPOINT k = men[king];
        if (k.x == 0) return false;
        if (men == m_men && inPalace(k, king == RED_KING)) return IsKingAttacked(king);
        for (int m = firstAttacker; m < firstAttacker + 16; ++m)
            if (men[m].x != 0 && CanGo(m, men[m], k)) return true;
        return false;
    };
    return (attacked(RED_KING, BLACK_KING) ? DANGER_RED_KING : 0) |
           (attacked(BLACK_KING, RED_KING) ? DANGER_BLACK_KING : 0);
}

// Counts the different men among the last window entries, or among all of them if there are fewer:
// for 25, 25, 26 and a window of 7 the answer is 2.
int CXQGame::CalaDiffMan(int* list, int count, int window) {
    const int start = count > window ? count - window : 0;
    int distinct = 0;
    for (int i = start; i < count; ++i) {
        bool seen = false;
        for (int j = start; j < i; ++j)
            if (list[j] == list[i]) {
                seen = true;
                break;
            }
        if (!seen) ++distinct;
    }
    return distinct;
}

// Returns whether the move was played, and puts a mate in result, which stays RESULT_NONE on any
// refusal. The move is made first and judged afterwards, because check and chase can only be seen
// on the new board.
int CXQGame::Go(int man, tagPOINT to, int& result) {
    result = RESULT_NONE;
    if (man < 0 || man > 31) return GO_ILLEGAL;
    const tagPOINT from = m_men[man];
    if (!CanGo(man, from, to)) return GO_ILLEGAL;

    // Everything a refusal must give back.
    const int savedQuiet = m_quietCount;
    const int savedRedCount = m_redCheckCount;
    const int savedBlackCount = m_blackCheckCount;
    int savedRedChecks[20], savedBlackChecks[20];
    std::memcpy(savedRedChecks, m_redChecks, sizeof(m_redChecks));
    std::memcpy(savedBlackChecks, m_blackChecks, sizeof(m_blackChecks));
    int savedMap[11][12];
    std::memcpy(savedMap, m_manMap, sizeof(m_manMap));

    const int captured = m_manMap[to.x][to.y];
    tagPOINT capturedPoint{};
    if (captured != kEmpty) {
        capturedPoint = m_men[captured];
        m_men[captured].x = 0;
        m_quietCount = 0;
    } else {
        ++m_quietCount;
    }
    m_men[man] = to;
    FixManMap(m_manMap, m_men);

    // The turn is not restored here because it changes only after the last possible refusal.
    auto undo = [&]() {
        m_men[man] = from;
        if (captured != kEmpty) m_men[captured] = capturedPoint;
        std::memcpy(m_manMap, savedMap, sizeof(m_manMap));
        m_quietCount = savedQuiet;
        m_redCheckCount = savedRedCount;
        m_blackCheckCount = savedBlackCount;
        std::memcpy(m_redChecks, savedRedChecks, sizeof(m_redChecks));
        std::memcpy(m_blackChecks, savedBlackChecks, sizeof(m_blackChecks));
    };

    const int flags = CheckDanger(m_men);
    const bool redToMove = m_sideToMove == 0;
    int* list = redToMove ? m_redChecks : m_blackChecks;
    int& count = redToMove ? m_redCheckCount : m_blackCheckCount;
    if (flags & (redToMove ? DANGER_BLACK_KING : DANGER_RED_KING)) {
        if (count < 0 || count >= 20) count = 0;
        list[count++] = man;
        // The seventh check in a row by one man is refused, the thirteenth when just two men gave
        // the last thirteen, and the eighteenth by whatever men. After the undo the count is back
        // at its old value, so a different move can still be played.
        if ((count > 6 && CalaDiffMan(list, count, 7) == 1) ||
            (count > 12 && CalaDiffMan(list, count, 13) == 2) || count >= 18) {
            undo();
            return GO_PERPETUAL_CHECK;
        }
    } else {
        // One move without check breaks the series.
        count = 0;
    }

    const int ownColour = redToMove ? RED : BLACK;
    const bool chase =
        s_manColour[man] == ownColour ? CheckLongCatch(man, m_men) : CheckLongCatch2(man, m_men);
    if (chase) {
        undo();
        return GO_PERPETUAL_CHASE;
    }

    // With both kings attacked no mate is declared. Otherwise the side about to move is searched
    // for an escape, and only when its king is in check; a side that cannot move without being in
    // check leaves result at RESULT_NONE.
    if (flags != (DANGER_RED_KING | DANGER_BLACK_KING)) {
        if (redToMove && (flags & DANGER_BLACK_KING)) {
            if (Check4BeKilled(true)) result = RESULT_RED_MATES;
        } else if (!redToMove && (flags & DANGER_RED_KING)) {
            if (Check4BeKilled(false)) result = RESULT_BLACK_MATES;
        }
    }
    m_sideToMove = redToMove ? 1 : 0;
    return GO_PLAYED;
}

// Facing kings for every move of one man at once: while the kings stay on their points, a
// move that does not land on their file changes the file only by leaving it.
struct CXQGame::KingsGuard {
    const CXQGame& g;
    const int man;
    // Filled in on the first call of faces, so a man with no candidate move costs no look at the
    // kings.
    int file = -2;  // -2: not looked at yet; -1: ask for every move; 0: the kings cannot face
    int low = 0, high = 0;  // ranks of the red and the black king
    bool opensFile = false;

    KingsGuard(const CXQGame& game, int m) : g(game), man(m) {}

    // A moving king, or one not confirmed by the map, leaves file at -1, and each move then goes
    // through kingsFaceAfter.
    void lookAtKings() {
        file = -1;
        const tagPOINT red = g.m_men[RED_KING], black = g.m_men[BLACK_KING];
        const tagPOINT from = g.m_men[man];
        if (man == BLACK_KING || man == RED_KING || !onBoard(red.x, red.y) ||
            !onBoard(black.x, black.y) || g.m_manMap[red.x][red.y] != RED_KING ||
            g.m_manMap[black.x][black.y] != BLACK_KING)
            return;
        if (red.x < 4 || red.x > 6 || red.y > 3 || red.x != black.x || black.y < red.y) {
            file = 0;
            return;
        }
        // Open after the move when no man but the mover stands between them.
        file = red.x;
        low = red.y;
        high = black.y;
        // Assumes the mover has gone. With kings on (5, 1) and (5, 10) and only the mover between
        // them on (5, 4), this stays true: a move to (5, 7) is fine, one to (3, 4) lets the kings
        // face.
        opensFile = true;
        for (int y = red.y + 1; y < black.y; ++y)
            if (g.m_manMap[red.x][y] != kEmpty && (from.x != red.x || from.y != y)) {
                opensFile = false;
                break;
            }
    }
    bool faces(const tagPOINT& from, const tagPOINT& to) {
        if (file == -2) lookAtKings();
        if (file < 0) return g.kingsFaceAfter(man, from, to);
        if (file == 0) return false;
        // Landing between the kings closes the file; landing on a king takes it.
        if (to.x == file && to.y >= low && to.y <= high) return false;
        return opensFile;
    }
};

// Writes at most count moves to out and returns how many. The offsets must have the shape of the
// man's kind, as distances are not checked again here.
int CXQGame::listMoves(int* out, int man, const tagPOINT* offsets, int count) {
    const tagPOINT from = m_men[man];
    KingsGuard kings(*this, man);
    int n = 0;
    const int kind = s_manKind[man];
    const int colour = s_manColour[man];
    const int forward = colour == BLACK ? -1 : 1;
    for (int i = 0; i < count; ++i) {
        const tagPOINT d = offsets[i];
        const tagPOINT to{from.x + d.x, from.y + d.y};
        if (!onBoard(to.x, to.y)) continue;
        int rule;
        if (!kNormal.at[kind][to.x][to.y]) {
            if (kind % KIND_RED != KIND_KING) continue;
            rule = pieceRule(man, from, to);  // only a king taking the other may go on
        } else {
            // The offsets already have the shape of the piece; what is left of its rule:
            const int target = m_manMap[to.x][to.y];
            bool ok = target == kEmpty || s_manColour[target] != colour;
            switch (kind % KIND_RED) {
                case KIND_ELEPHANT:
                    ok = ok && m_manMap[from.x + d.x / 2][from.y + d.y / 2] == kEmpty;
                    break;
                case KIND_KNIGHT: {
                    const bool longY = d.y == 2 || d.y == -2;
                    const int leg = longY ? m_manMap[from.x][from.y + d.y / 2]
                                          : m_manMap[from.x + d.x / 2][from.y];
                    ok = ok && leg == kEmpty;
                    break;
                }
                case KIND_PAWN:
                    // Refuses only the step back; a step aside before the river already failed the
                    // test for normal points.
                    ok = ok && d.y != -forward;
                    break;
                default:
                    break;
            }
            rule = ok ? RULE_NEEDS_KINGS : RULE_REFUSED;
        }
        if (rule == RULE_REFUSED) continue;
        if (rule == RULE_NEEDS_KINGS && kings.faces(from, to)) continue;
        // Each point packs into eight bits as x + 16 * y, the origin in the low byte. From (2, 3)
        // to (5, 3) gives 50 + 256 * 53 = 13618.
        out[n++] = (from.x + 16 * from.y) + 256 * (to.x + 16 * to.y);
    }
    return n;
}

// Rooks and cannons: the line table in its order. Walking each line keeps the number of men
// passed, which is all the piece rule asks; a line ends past the first man for a rook and past
// the second for a cannon, where nothing further can be reached.
int CXQGame::listLineMoves(int* out, int man) {
    const tagPOINT from = m_men[man];
    KingsGuard kings(*this, man);
    const bool rook = s_manKind[man] % KIND_RED == KIND_ROOK;
    const int colour = s_manColour[man];
    const int fromCode = from.x + 16 * from.y;
    int n = 0;
    for (int line = 0; line < 4; ++line) {
        int passed = 0;
        for (int i = kLineStart[line]; i < kLineStart[line] + kLineLength[line]; ++i) {
            const tagPOINT to{from.x + kOffsetsPJ.offsets[i].x, from.y + kOffsetsPJ.offsets[i].y};
            if (!onBoard(to.x, to.y)) break;
            const int target = m_manMap[to.x][to.y];
            // For a cannon on (2, 3) in the starting position, going up: ranks 4 to 7 are listed,
            // the man on rank 8 becomes the screen, the empty rank 9 is skipped, and the man on
            // rank 10 can be taken.
            const bool reach = target == kEmpty
                                   ? passed == 0
                                   : s_manColour[target] != colour && passed == (rook ? 0 : 1);
            if (reach && !kings.faces(from, to)) out[n++] = fromCode + 256 * (to.x + 16 * to.y);
            // The man is counted only after its own point has been judged, so passed holds just
            // the men in front of it.
            if (target != kEmpty && ++passed == (rook ? 1 : 2)) break;
        }
    }
    return n;
}

int CXQGame::ExistingSolutionMoveS_ex(int* out, int man) {
    return listMoves(out, man, kOffsetsS, 4);
}
int CXQGame::ExistingSolutionMoveX_ex(int* out, int man) {
    return listMoves(out, man, kOffsetsX, 4);
}
int CXQGame::ExistingSolutionMoveM_ex(int* out, int man) {
    return listMoves(out, man, kOffsetsM, 8);
}
int CXQGame::ExistingSolutionMovePJ_ex(int* out, int man) {
    return listLineMoves(out, man);
}
int CXQGame::ExistingSolutionMoveKB_ex(int* out, int man) {
    return listMoves(out, man, kOffsetsKB, 4);
}

// Gives nothing for a captured man, so callers can run through all 32 numbers. The moves may still
// leave the mover's king attacked.
int CXQGame::GenerateMoves(int* out, int man, int /*flag*/) {
    if (man < 0 || man > 31) return 0;
    const tagPOINT p = m_men[man];
    if (p.x == 0 || !onBoard(p.x, p.y)) return 0;
    switch (s_manKind[man] % KIND_RED) {
        case KIND_ADVISOR:
            return ExistingSolutionMoveS_ex(out, man);
        case KIND_ELEPHANT:
            return ExistingSolutionMoveX_ex(out, man);
        case KIND_KNIGHT:
            return ExistingSolutionMoveM_ex(out, man);
        case KIND_ROOK:
        case KIND_CANNON:
            return ExistingSolutionMovePJ_ex(out, man);
        default:
            return ExistingSolutionMoveKB_ex(out, man);
    }
}

// Takes one check off the series of the side to move and stops at zero. The list entry stays
// behind and is overwritten when Go next records a check; men, map and turn are not touched.
void CXQGame::Regret() {
    int& count = m_sideToMove == 0 ? m_redCheckCount : m_blackCheckCount;
    if (count > 0) --count;
}
