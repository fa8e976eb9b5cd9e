// Position set-up from a mailbox board and move counting on the point-board rules.

#include <cstring>

#include "xqengine/CXQGame.h"

namespace xqpoint {

namespace {

// First man number and number of men of each kind (king .. pawn) of the black side.
constexpr int kFirstMan[7] = {0, 1, 3, 5, 7, 9, 11};
constexpr int kMenOfKind[7] = {1, 2, 2, 2, 2, 2, 5};

tagPOINT toPoint(int pointSquare) { return {pointSquare & 15, pointSquare >> 4}; }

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

int LegalMailboxMoves(CXQGame& game, int* out) {
    const bool red = game.m_sideToMove == 0;
    const int first = red ? 16 : 0;
    int moves[48];
    int n = 0;
    for (int man = first; man < first + 16; ++man) {
        const int count = game.GenerateMoves(moves, man, 0);
        for (int i = 0; i < count; ++i) {
            const tagPOINT to = toPoint(moves[i] >> 8);
            if (game.isMyCheck(man, to, red)) continue;
            if (n < 128) out[n++] = toMailbox(moves[i] & 255) + 256 * toMailbox(moves[i] >> 8);
        }
    }
    return n;
}

namespace {

uint64_t perftFrom(CXQGame& game, int depth) {
    const bool red = game.m_sideToMove == 0;
    const int first = red ? 16 : 0;
    int moves[48];
    uint64_t nodes = 0;
    for (int man = first; man < first + 16; ++man) {
        const int count = game.GenerateMoves(moves, man, 0);
        for (int i = 0; i < count; ++i) {
            const tagPOINT to = toPoint(moves[i] >> 8);
            if (game.isMyCheck(man, to, red)) continue;
            if (depth == 1) {
                ++nodes;
                continue;
            }
            CXQGame child = game;
            // Perpetual rules cannot apply to a count: start each move with empty lists.
            child.m_redCheckCount = 0;
            child.m_blackCheckCount = 0;
            child.ResetLongCatchRecord();
            int result = 0;
            if (child.Go(man, to, result) != 0) continue;
            nodes += perftFrom(child, depth - 1);
        }
    }
    return nodes;
}

}  // namespace

uint64_t Perft(const CXQGame& game, int depth) {
    if (depth <= 0) return 1;
    CXQGame copy = game;
    return perftFrom(copy, depth);
}

}  // namespace xqpoint
