/*
 * Turns a pixel offset into a file or rank index and moves a board cursor by one arrow key,
 * changing the square only when the step stays on the board.
 */
#include "board/BoardGeometry.h"

#include "board/RemoteKey.h"

namespace board {

int BoardGeometry::indexUnder(int d, int first) {
    for (int i = first; i <= 15; ++i) {
        int k = i - first;
        // With first 1, d = 36 fits both 1 (-34..38) and 2 (34..106) and gives 1; d = 39 gives 2.
        if (d >= -34 + kPitch * k && d <= 38 + kPitch * k) return i;
    }
    return 0;
}

bool stepCursor(const BoardGeometry& g, int key, bool turned, int& file, int& rank) {
    int df = 0, dr = 0;
    switch (key) {
        case RemoteKey::Up:
            dr = 1;
            break;
        case RemoteKey::Down:
            dr = -1;
            break;
        case RemoteKey::Left:
            df = -1;
            break;
        case RemoteKey::Right:
            df = 1;
            break;
        default:
            return false;
    }
    // Reversed before the edge tests, so these check the direction really taken.
    if (turned) {
        df = -df;
        dr = -dr;
    }
    // A step up is taken below the last line, a step down above the first one.
    if (df > 0 && file > g.lastFile() - 1) return false;
    if (df < 0 && file <= g.fileLeft) return false;
    if (dr > 0 && rank > g.lastRank() - 1) return false;
    if (dr < 0 && rank <= g.rankTop) return false;
    file += df;
    rank += dr;
    return true;
}

}  // namespace board
