// Perpetual-chase detection of the point-board rules.
//
// Both families share one implementation parameterised by the chaser's colour; the family
// without suffix takes the colour of the side to move, the family with suffix 2 the other one.
// Either way the record of the side to move is the one kept.

#include "xqengine/CXQGame.h"

namespace {

constexpr int kEmpty = CXQGame::NO_MAN;
// Offsets of one step in x and y. Each look and protection test below walks or probes from a point
// by adding these, so the order of the entries does not affect the answers.
constexpr tagPOINT kLines[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr tagPOINT kDiagonals[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

// Has to be asked before m_manMap is indexed: the map is 11 x 12, so a two-step offset from file 9
// gives x = 11, past its last column.
constexpr bool onBoard(int x, int y) {
    return x >= 1 && x <= 9 && y >= 1 && y <= 10;
}

// Chaser colour of each family for a side to move (0 red, 1 black).
constexpr int ownFamilyColour(int side) {
    return side == 0 ? CXQGame::RED : CXQGame::BLACK;
}
// For side 0 (red) the chaser is black, yet the record used is still the one indexed by side 0.
constexpr int twinFamilyColour(int side) {
    return side == 0 ? CXQGame::BLACK : CXQGame::RED;
}
// The flag argument of the look functions: 0 red chaser, 1 black chaser.
constexpr int colourOfFlag(int flag) {
    return flag == 0 ? CXQGame::RED : CXQGame::BLACK;
}

// The first of the six target men of the chaser's opponent (knights, rooks, cannons).
constexpr int firstTarget(int chaserColour) {
    // Slots 0..5 stand for men 5..10 or 21..26, two each of knights, rooks and cannons. With a red
    // chaser, slot 2 is man 7, the first black rook. Kings, advisors, elephants and pawns have no
    // slot and so are not counted as chased.
    return chaserColour == CXQGame::RED ? 5 : 21;
}

bool onPoints(int x, int y, const tagPOINT* points, int count) {
    for (int i = 0; i < count; ++i)
        if (points[i].x == x && points[i].y == y) return true;
    return false;
}

// The rows are indexed by the defender's colour and must stay in the order BLACK = 0, RED = 1.
constexpr tagPOINT kBishopPoints[2][7] = {
    {{3, 10}, {7, 10}, {1, 8}, {5, 8}, {9, 8}, {3, 6}, {7, 6}},  // black
    {{3, 1}, {7, 1}, {1, 3}, {5, 3}, {9, 3}, {3, 5}, {7, 5}},    // red
};
constexpr tagPOINT kAdvisorPoints[2][5] = {
    {{4, 10}, {6, 10}, {5, 9}, {4, 8}, {6, 8}},
    {{4, 1}, {6, 1}, {5, 2}, {4, 3}, {6, 3}},
};

}  // namespace

void CXQGame::clearRecord(CatchRecord& r) {
    // Zero is a valid man number, so -1 marks "no chaser"; the next recordFor then sees a
    // different chaser and starts a fresh record.
    r.chaser = -1;
    for (int i = 0; i < 6; ++i) {
        r.count[i] = 0;
        r.targetPoint[i] = {-1, -1};
    }
}

void CXQGame::ResetLongCatchRecord() {
    clearRecord(m_catchRecords[0]);
    clearRecord(m_catchRecords[1]);
}

// Sets the slot of a target standing on p and leaves the other flags alone, so one array collects
// the finds of several calls. The caller has to start with all six false.
bool CXQGame::lookForTarget(tagPOINT p, int chaserColour, int chaserKind, bool flags[6]) {
    if (!onBoard(p.x, p.y)) return false;
    const int man = m_manMap[p.x][p.y];
    const int slot = man - firstTarget(chaserColour);
    // The slot range also drops the chaser's own men and the men without a slot. An empty point
    // gives 32 - 5 = 27 or 32 - 21 = 11, outside 0..5 as well.
    if (man == kEmpty || slot < 0 || slot > 5) return false;
    // A man attacking its own kind is no chase. The remainder removes the colour: a red rook is 4
    // + 7 = 11, and 11 % 7 = 4 equals the black rook's kind.
    if (s_manKind[man] % KIND_RED == chaserKind % KIND_RED) return false;
    flags[slot] = true;
    return true;
}

// Walks each line to the first man met, which ends the line whether or not it is a target.
bool CXQGame::rookLooks(int man, int chaserColour, bool flags[6]) {
    const tagPOINT from = m_men[man];
    bool any = false;
    for (const tagPOINT& d : kLines) {
        for (int x = from.x + d.x, y = from.y + d.y; onBoard(x, y); x += d.x, y += d.y) {
            if (m_manMap[x][y] == kEmpty) continue;
            // The |= still runs the look after an earlier hit, so the flags name every target and
            // not just the first.
            any |= lookForTarget({x, y}, chaserColour, s_manKind[man], flags);
            break;
        }
    }
    return any;
}

bool CXQGame::cannonLooks(int man, int chaserColour, bool flags[6]) {
    const tagPOINT from = m_men[man];
    bool any = false;
    for (const tagPOINT& d : kLines) {
        // The first man met on a line, of either colour, is the screen; only the second can be a
        // target, and nothing behind it is examined.
        bool screen = false;
        for (int x = from.x + d.x, y = from.y + d.y; onBoard(x, y); x += d.x, y += d.y) {
            if (m_manMap[x][y] == kEmpty) continue;
            if (!screen) {
                screen = true;
                continue;
            }
            any |= lookForTarget({x, y}, chaserColour, s_manKind[man], flags);
            break;
        }
    }
    return any;
}

bool CXQGame::knightLooks(int man, int chaserColour, bool flags[6]) {
    static constexpr tagPOINT kKnight[8] = {{-1, 2}, {1, 2}, {-1, -2}, {1, -2},
                                            {-2, 1}, {2, 1}, {-2, -1}, {2, -1}};
    const tagPOINT from = m_men[man];
    bool any = false;
    for (const tagPOINT& d : kKnight) {
        // The leg is one step along the longer part of the jump: for {-2, 1} from (5, 5) it is (4,
        // 5), and a man there blocks the jump to (3, 6). The landing point is range-checked by
        // lookForTarget.
        const int lx = from.x + (d.x == 2 || d.x == -2 ? d.x / 2 : 0);
        const int ly = from.y + (d.y == 2 || d.y == -2 ? d.y / 2 : 0);
        if (!onBoard(lx, ly) || m_manMap[lx][ly] != kEmpty) continue;
        any |= lookForTarget({from.x + d.x, from.y + d.y}, chaserColour, s_manKind[man], flags);
    }
    return any;
}

// Tells whether the target still stands where it was last recorded as chased. The count test
// matters because recordFor zeroes a count without erasing the old point.
bool CXQGame::samePointFor(int slot, int side, int chaserColour) {
    if (slot < 0 || slot > 5) return false;
    const CatchRecord& r = m_catchRecords[catchRecordIndex(side)];
    const tagPOINT p = m_men[firstTarget(chaserColour) + slot];
    return r.count[slot] >= 1 && IsSamePoint(p, r.targetPoint[slot].x, r.targetPoint[slot].y);
}

// Finds what the man attacks, then strikes out the targets that do not count as chased. On true,
// flags holds only the remaining ones, which isLongCatchFor and recordFor rely on.
bool CXQGame::isCatchFor(int man, int side, int chaserColour, bool flags[6]) {
    if (man < 0 || man > 31 || s_manColour[man] != chaserColour) return false;
    if (m_men[man].x == 0) return false;
    bool any = false;
    switch (s_manKind[man] % KIND_RED) {
        case KIND_KNIGHT:
            any = knightLooks(man, chaserColour, flags);
            break;
        case KIND_ROOK:
            any = rookLooks(man, chaserColour, flags);
            break;
        case KIND_CANNON:
            any = cannonLooks(man, chaserColour, flags);
            break;
        default:
            return false;
    }
    if (!any) return false;
    const int defender = chaserColour == RED ? BLACK : RED;
    bool remains = false;
    for (int slot = 0; slot < 6; ++slot) {
        if (!flags[slot]) continue;
        // A target that has not moved since it was recorded, or that its own side protects, is not
        // being chased by this move. Dropping its flag also makes recordFor restart its count.
        if (samePointFor(slot, side, chaserColour) ||
            IsProtected(firstTarget(chaserColour) + slot, defender)) {
            flags[slot] = false;
            continue;
        }
        remains = true;
    }
    return remains;
}

bool CXQGame::isLongCatchFor(int man, int side, int chaserColour, bool flags[6]) {
    if (s_manColour[man] != chaserColour) return false;
    const CatchRecord& r = m_catchRecords[catchRecordIndex(side)];
    if (r.chaser != man) return false;
    // Each slot is counted by itself: six chases spread over two targets do not add up, one target
    // must reach six alone.
    for (int slot = 0; slot < 6; ++slot)
        if (flags[slot] && r.count[slot] >= 6) return true;
    return false;
}

void CXQGame::recordFor(int side, int man, int chaserColour, bool flags[6]) {
    if (man < 0 || man > 31 || s_manColour[man] != chaserColour) return;
    CatchRecord& r = m_catchRecords[catchRecordIndex(side)];
    // The record follows a single chaser, so a chase by another man discards the old counts and
    // starts again at 1.
    if (r.chaser != man) {
        clearRecord(r);
        r.chaser = man;
    }
    for (int slot = 0; slot < 6; ++slot) {
        if (flags[slot]) {
            ++r.count[slot];
            r.targetPoint[slot] = m_men[firstTarget(chaserColour) + slot];
        } else {
            // A break in the chase of this target ends its run, even if the same man goes on
            // chasing another one.
            r.count[slot] = 0;
        }
    }
}

// Judges the board as it stands, so m_men and m_manMap must already show the move in question. A
// man of the wrong colour counts as no chase and clears the record.
bool CXQGame::checkLongCatchFor(int man, int chaserColour) {
    if (man < 0 || man > 31) return false;
    bool flags[6] = {false, false, false, false, false, false};
    const int side = m_sideToMove;
    if (isCatchFor(man, side, chaserColour, flags)) {
        // Tested before recording, so six chases in a row are recorded and the seventh answers
        // true. The record then stays unchanged, with its count still 6.
        if (isLongCatchFor(man, side, chaserColour, flags)) return true;
        recordFor(side, man, chaserColour, flags);
        return false;
    }
    // A call that finds no chase wipes the whole record, so only uninterrupted chases add up.
    clearRecord(m_catchRecords[catchRecordIndex(side)]);
    return false;
}

// ---- Protection of a target by the men of the defender's colour ----

bool CXQGame::CheckHasMProtected(int man, int defender) {
    // Works backwards from the target: a knight's leg lies diagonally next to the point it
    // attacks, and each leg serves two knights. For a target on (5, 5) and leg (6, 6) these stand
    // on (6, 7) and (7, 6).
    const tagPOINT t = m_men[man];
    const int knight = (defender == RED ? KIND_RED : 0) + KIND_KNIGHT;
    for (const tagPOINT& d : kDiagonals) {
        const int lx = t.x + d.x, ly = t.y + d.y;
        if (!onBoard(lx, ly) || m_manMap[lx][ly] != kEmpty) continue;
        // manAt gives NO_MAN off the board and the kind table has an entry for it, so these probes
        // need no range test.
        if (s_manKind[manAt(lx, ly + d.y)] == knight) return true;
        if (s_manKind[manAt(lx + d.x, ly)] == knight) return true;
    }
    return false;
}

bool CXQGame::CheckHasXProtected(int man, int defender) {
    const tagPOINT t = m_men[man];
    // Elephants can only retake on their own seven points, so a target elsewhere is ruled out at
    // once.
    if (!onPoints(t.x, t.y, kBishopPoints[defender == RED ? 1 : 0], 7)) return false;
    const int bishop = (defender == RED ? KIND_RED : 0) + KIND_ELEPHANT;
    for (const tagPOINT& d : kDiagonals) {
        const int ex = t.x + d.x, ey = t.y + d.y;
        // The point between target and elephant must be empty. For a red target on (5, 3) an
        // elephant on (7, 5) protects only while (6, 4) is free.
        if (!onBoard(ex, ey) || m_manMap[ex][ey] != kEmpty) continue;
        if (s_manKind[manAt(ex + d.x, ey + d.y)] == bishop) return true;
    }
    return false;
}

bool CXQGame::CheckHasSProtected(int man, int defender) {
    const tagPOINT t = m_men[man];
    if (!onPoints(t.x, t.y, kAdvisorPoints[defender == RED ? 1 : 0], 5)) return false;
    const int advisor = (defender == RED ? KIND_RED : 0) + KIND_ADVISOR;
    for (const tagPOINT& d : kDiagonals)
        if (s_manKind[manAt(t.x + d.x, t.y + d.y)] == advisor) return true;
    return false;
}

bool CXQGame::CheckHasKProtected(int man, int defender) {
    const tagPOINT t = m_men[man];
    // The king cannot leave the palace, so it protects nothing outside, even a man right beside
    // it.
    const bool inPalace = t.x >= 4 && t.x <= 6 &&
                          (defender == RED ? (t.y >= 1 && t.y <= 3) : (t.y >= 8 && t.y <= 10));
    if (!inPalace) return false;
    const int king = defender == RED ? RED_KING : BLACK_KING;
    for (const tagPOINT& d : kLines)
        if (manAt(t.x + d.x, t.y + d.y) == king) return true;
    return false;
}

bool CXQGame::CheckHasBProtected(int man, int defender) {
    const tagPOINT t = m_men[man];
    const int pawn = (defender == RED ? KIND_RED : 0) + KIND_PAWN;
    // Behind the target on its file: a lower rank for red, a higher one for black.
    if (s_manKind[manAt(t.x, t.y + (defender == RED ? -1 : 1))] == pawn) return true;
    // A pawn beside the target shares its rank, so the target's rank tells whether that pawn has
    // crossed the river and may take sideways.
    const bool crossed = defender == RED ? t.y >= 6 : t.y <= 5;
    if (crossed) {
        if (s_manKind[manAt(t.x - 1, t.y)] == pawn) return true;
        if (s_manKind[manAt(t.x + 1, t.y)] == pawn) return true;
    }
    return false;
}

bool CXQGame::CheckHasJPProtected(int man, int defender) {
    const tagPOINT t = m_men[man];
    const int rook = (defender == RED ? KIND_RED : 0) + KIND_ROOK;
    const int cannon = (defender == RED ? KIND_RED : 0) + KIND_CANNON;
    for (const tagPOINT& d : kLines) {
        // One walk serves both kinds: a rook protects as the first man met, a cannon as the
        // second, with any man as its screen. A cannon met first protects nothing but can itself
        // be the screen.
        int met = 0;
        for (int x = t.x + d.x, y = t.y + d.y; onBoard(x, y); x += d.x, y += d.y) {
            const int m = m_manMap[x][y];
            if (m == kEmpty) continue;
            ++met;
            if (met == 1 && s_manKind[m] == rook) return true;
            if (met == 2) {
                if (s_manKind[m] == cannon) return true;
                break;
            }
        }
    }
    return false;
}

bool CXQGame::IsProtected(int man, int defender) {
    // A captured man has x == 0 and is on no point of the map, so it is turned away before the
    // tests read its surroundings.
    if (man < 0 || man > 31 || m_men[man].x == 0) return false;
    return CheckHasMProtected(man, defender) || CheckHasXProtected(man, defender) ||
           CheckHasSProtected(man, defender) || CheckHasKProtected(man, defender) ||
           CheckHasBProtected(man, defender) || CheckHasJPProtected(man, defender);
}

bool CXQGame::IsSamePoint(tagPOINT p, int x, int y) {
    return p.x == x && p.y == y;
}
bool CXQGame::IsValidPoint(tagPOINT p) {
    return IsValidPos(p);
}

// ---- The family without suffix ----

bool CXQGame::CheckLongCatch(int man, tagPOINT* /*men: this game's men*/) {
    // The passed men are ignored; the game's own m_men and m_manMap are read.
    return checkLongCatchFor(man, ownFamilyColour(m_sideToMove));
}
bool CXQGame::IsCatch(int man, int side, bool flags[6]) {
    return isCatchFor(man, side, ownFamilyColour(side), flags);
}
bool CXQGame::IsJCatch(int man, bool flags[6], int flag) {
    // Walks as a rook whatever the man's kind, and takes man as an index unchecked, so it must be
    // 0..31. The flag should match the man's colour, since it alone selects the targets.
    return rookLooks(man, colourOfFlag(flag), flags);
}
bool CXQGame::IsPCatch(int man, bool flags[6], int flag) {
    return cannonLooks(man, colourOfFlag(flag), flags);
}
bool CXQGame::IsMCatch(int man, bool flags[6], int flag) {
    return knightLooks(man, colourOfFlag(flag), flags);
}
bool CXQGame::RedCheckEatPointAndRecord(tagPOINT p, int chaserKind, bool flags[6]) {
    return lookForTarget(p, RED, chaserKind, flags);
}
bool CXQGame::BlackCheckEatPointAndRecord(tagPOINT p, int chaserKind, bool flags[6]) {
    return lookForTarget(p, BLACK, chaserKind, flags);
}
bool CXQGame::IsSamePointBeCatched(int slot, int side) {
    return samePointFor(slot, side, ownFamilyColour(side));
}
bool CXQGame::IsLongCatch(int man, int side, bool flags[6]) {
    // The range test belongs here because isLongCatchFor indexes the colour table with man
    // straight away.
    return man >= 0 && man <= 31 && isLongCatchFor(man, side, ownFamilyColour(side), flags);
}
void CXQGame::RecordCatchInfo(int side, int man, bool flags[6]) {
    recordFor(side, man, ownFamilyColour(side), flags);
}

// ---- The family with suffix 2 ----

bool CXQGame::CheckLongCatch2(int man, tagPOINT* /*men: this game's men*/) {
    // Writes the same record as CheckLongCatch for this side; as the chaser's number differs
    // between the colours, recording a chase here replaces the other family's counts.
    return checkLongCatchFor(man, twinFamilyColour(m_sideToMove));
}
bool CXQGame::IsCatch2(int man, int side, bool flags[6]) {
    return isCatchFor(man, side, twinFamilyColour(side), flags);
}
bool CXQGame::IsJCatch2(int man, bool flags[6], int flag) {
    // The flag already names the chaser's colour, so there is nothing to swap for this family.
    return IsJCatch(man, flags, flag);
}
bool CXQGame::IsPCatch2(int man, bool flags[6], int flag) {
    return IsPCatch(man, flags, flag);
}
bool CXQGame::IsMCatch2(int man, bool flags[6], int flag) {
    return IsMCatch(man, flags, flag);
}
// The names are swapped in this family: "Red...2" is a black chaser's look for red targets.
bool CXQGame::RedCheckEatPointAndRecord2(tagPOINT p, int chaserKind, bool flags[6]) {
    return lookForTarget(p, BLACK, chaserKind, flags);
}
bool CXQGame::BlackCheckEatPointAndRecord2(tagPOINT p, int chaserKind, bool flags[6]) {
    return lookForTarget(p, RED, chaserKind, flags);
}
bool CXQGame::IsSamePointBeCatched2(int slot, int side) {
    return samePointFor(slot, side, twinFamilyColour(side));
}
bool CXQGame::IsProtected2(int man, int defender) {
    // The defender is passed in explicitly, so protection is the same question in both families.
    return IsProtected(man, defender);
}
bool CXQGame::CheckHasMProtected2(int man, int defender) {
    return CheckHasMProtected(man, defender);
}
bool CXQGame::CheckHasXProtected2(int man, int defender) {
    return CheckHasXProtected(man, defender);
}
bool CXQGame::CheckHasSProtected2(int man, int defender) {
    return CheckHasSProtected(man, defender);
}
bool CXQGame::CheckHasKProtected2(int man, int defender) {
    return CheckHasKProtected(man, defender);
}
bool CXQGame::CheckHasBProtected2(int man, int defender) {
    return CheckHasBProtected(man, defender);
}
bool CXQGame::CheckHasJPProtected2(int man, int defender) {
    return CheckHasJPProtected(man, defender);
}
bool CXQGame::IsSamePoint2(tagPOINT p, int x, int y) {
    return IsSamePoint(p, x, y);
}
bool CXQGame::IsValidPoint2(tagPOINT p) {
    return IsValidPoint(p);
}
bool CXQGame::IsLongCatch2(int man, int side, bool flags[6]) {
    return man >= 0 && man <= 31 && isLongCatchFor(man, side, twinFamilyColour(side), flags);
}
void CXQGame::RecordCatchInfo2(int side, int man, bool flags[6]) {
    recordFor(side, man, twinFamilyColour(side), flags);
}
