// Position set-up from a mailbox board and move counting on the point-board rules.

#include <cstring>

#include "xqengine/CXQGame.h"

namespace xqpoint {

namespace {

// First man number and number of men of each kind (king .. pawn) of the black side.
constexpr int kFirstMan[7] = {0, 1, 3, 5, 7, 9, 11};
constexpr int kMenOfKind[7] = {1, 2, 2, 2, 2, 2, 5};

tagPOINT toPoint(int pointSquare) {
    return {pointSquare & 15, pointSquare >> 4};
}

int toMailbox(int pointSquare) {
    const tagPOINT p = toPoint(pointSquare);
    return MailboxSquare(p.x, p.y);
}

}  // namespace

bool SetupFromMailbox(CXQGame& game, const unsigned char squares[256], int side) {
    tagPOINT men[32];
    for (tagPOINT& p : men) p = {0, 0};
    int used[2][7] = {};
    for (int sq = 0; sq < 256; ++sq) {
        const int code = squares[sq];
        if (code == 0) continue;
        const int fx = sq & 15, fy = sq >> 4;
        if (fx < 3 || fx > 11 || fy < 3 || fy > 12) return false;
        int colourBase;
        int kind;
        if (code >= 8 && code <= 14) {
            colourBase = 16;
            kind = code - 8;
        } else if (code >= 16 && code <= 22) {
            colourBase = 0;
            kind = code - 16;
        } else {
            return false;
        }
        int& n = used[colourBase ? 1 : 0][kind];
        if (n >= kMenOfKind[kind]) return false;
        men[colourBase + kFirstMan[kind] + n] = {fx - 2, 13 - fy};
        ++n;
    }
    game.ResetLongCatchRecord();
    std::memcpy(game.m_men, men, sizeof(men));
    game.FixManMap(game.m_manMap, game.m_men);
    game.m_quietCount = 0;
    game.m_redCheckCount = 0;
    game.m_blackCheckCount = 0;
    game.m_sideToMove = side != 0 ? 1 : 0;
    return true;
}

namespace {

struct PointMove {
    int man;
    int code;  // point move code of GenerateMoves
};

// The lines and knight legs of the king (as KingExposureLines numbers them) that a move of
// another man from `from` to `to` touches.
unsigned touchedLines(tagPOINT k, tagPOINT from, tagPOINT to) {
    auto line = [&](tagPOINT p) -> unsigned {
        if (p.y == k.y && p.x != k.x) return p.x > k.x ? 1u : 2u;
        if (p.x == k.x && p.y != k.y) return p.y > k.y ? 4u : 8u;
        return 0u;
    };
    unsigned touched = line(from) | line(to);
    const int dx = from.x - k.x, dy = from.y - k.y;
    if ((dx == 1 || dx == -1) && (dy == 1 || dy == -1))
        touched |= 16u << ((dx == 1 ? 0 : 1) + (dy == 1 ? 0 : 2));
    return touched;
}

// The moves of the side to move that GenerateMoves lists and isMyCheck accepts. For a king
// that is not attacked now only the moves that can change that are looked at.
int legalMoves(CXQGame& game, PointMove* out) {
    const bool red = game.m_sideToMove == 0;
    const int first =
        red ? CXQGame::RED_KING : CXQGame::BLACK_KING;  // the king is a side's first man
    const int king = first;
    const tagPOINT k = game.m_men[king];
    const bool inCheck = game.IsKingAttacked(king);
    const unsigned lines = inCheck ? 0xFF : game.KingExposureLines(king);
    int moves[48];
    int n = 0;
    for (int man = first; man < first + 16; ++man) {
        const int count = game.GenerateMoves(moves, man, 0);
        const tagPOINT from = game.m_men[man];
        for (int i = 0; i < count; ++i) {
            const tagPOINT to = toPoint(moves[i] >> 8);
            if (inCheck || man == king || k.x == 0) {
                if (game.isMyCheck(man, to, red)) continue;
            } else if (lines == 0) {
                // Nothing of the other side lines up with the king: no move can expose it.
            } else if (const unsigned touched = lines & touchedLines(k, from, to);
                       touched != 0 && game.ExposesKing(man, to, king, touched)) {
                continue;
            }
            if (n < 128) out[n++] = {man, moves[i]};
        }
    }
    return n;
}

// A counted move plays on the men and the map only, in place: the perpetual-check and
// long-catch lists, the quiet count and the mate test of a real move play no part in a count
// (the moves are already legal), and copying the whole game for every move cost more than the
// move generation itself.
struct TakenBack {
    tagPOINT from;
    int captured;
    tagPOINT capturedAt;
};

void playCounted(CXQGame& game, int man, tagPOINT to, TakenBack& undo) {
    undo.from = game.m_men[man];
    undo.captured = game.m_manMap[to.x][to.y];
    if (undo.captured != CXQGame::NO_MAN) {
        undo.capturedAt = game.m_men[undo.captured];
        game.m_men[undo.captured].x = 0;
    }
    game.m_manMap[undo.from.x][undo.from.y] = CXQGame::NO_MAN;
    game.m_manMap[to.x][to.y] = man;
    game.m_men[man] = to;
    game.m_sideToMove ^= 1;
}

void takeBackCounted(CXQGame& game, int man, tagPOINT to, const TakenBack& undo) {
    game.m_sideToMove ^= 1;
    game.m_men[man] = undo.from;
    game.m_manMap[undo.from.x][undo.from.y] = man;
    game.m_manMap[to.x][to.y] = undo.captured;
    if (undo.captured != CXQGame::NO_MAN) game.m_men[undo.captured] = undo.capturedAt;
}

uint64_t perftFrom(CXQGame& game, int depth) {
    PointMove moves[128];
    const int n = legalMoves(game, moves);
    if (depth == 1) return static_cast<uint64_t>(n);
    uint64_t nodes = 0;
    for (int i = 0; i < n; ++i) {
        const int man = moves[i].man;
        const tagPOINT to = toPoint(moves[i].code >> 8);
        TakenBack undo;
        playCounted(game, man, to, undo);
        nodes += perftFrom(game, depth - 1);
        takeBackCounted(game, man, to, undo);
    }
    return nodes;
}

}  // namespace

int LegalMailboxMoves(CXQGame& game, int* out) {
    PointMove moves[128];
    const int n = legalMoves(game, moves);
    for (int i = 0; i < n; ++i)
        out[i] = toMailbox(moves[i].code & 255) + 256 * toMailbox(moves[i].code >> 8);
    return n;
}

uint64_t Perft(const CXQGame& game, int depth) {
    if (depth <= 0) return 1;
    CXQGame copy = game;
    return perftFrom(copy, depth);
}

}  // namespace xqpoint
