/*
 * Counts leaves by recursion: each generated move is made, searched one ply less deep and taken
 * back, so pos is the same on return as on entry.
 */
#include "xqengine/MailboxPerft.h"

#include "xqengine/PositionStruct.h"

std::uint64_t MailboxPerft(PositionStruct& pos, int depth) {
    if (depth <= 0) return 1;
    // The last ply is counted without making the moves.
    if (depth == 1) return static_cast<std::uint64_t>(pos.CountLegalMoves());
    int mvs[MAX_GEN_MOVES];
    const int n = pos.GenerateMoves(mvs, false);
    std::uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
        if (!pos.MakeMove(mvs[i])) continue;
        total += MailboxPerft(pos, depth - 1);
        pos.UndoMakeMove();
    }
    return total;
}
