#pragma once
// Where a square of a table's board is drawn and which square a pixel hits. Every board scene
// keeps its grid origin, first file and rank and whether it is drawn turned in statics of its
// own; the arithmetic takes them as one explicit value.
namespace board {

struct BoardGeometry {
    static constexpr int kPitch = 68;   // pixels between neighbouring files and ranks
    static constexpr int kCentre = 44;  // the first square's centre, right of and above the origin

    int leftBar = 0;
    int topBar = 0;
    int fileLeft = 1;
    int rankTop = 1;
    bool flipped = false;

    // The file (rank) as drawn: turned by 14 - file (15 - rank) on a flipped board.
    int drawnFile(int file) const { return flipped ? 14 - file : file; }
    int drawnRank(int rank) const { return flipped ? 15 - rank : rank; }

    int pixelX(int file) const { return leftBar + (drawnFile(file) - fileLeft) * kPitch + kCentre; }
    int pixelY(int rank) const { return topBar + (drawnRank(rank) - rankTop) * kPitch + kCentre; }

    // The file (rank) under a pixel, 0 for none. The window of index first + k is
    // -34 + 68k .. 38 + 68k around the first centre; where two overlap the lower index wins.
    // Never turned for a flipped board: the caller turns the square.
    int indexX(int px) const { return indexUnder(px - leftBar - kCentre, fileLeft); }
    int indexY(int py) const { return indexUnder(py - topBar - kCentre, rankTop); }

    // Centre of a move-hint spot on a point (file, rank): one pixel right of and eleven above
    // the square's centre.
    int spotX(int file) const { return pixelX(file) + 1; }
    int spotY(int rank) const { return pixelY(rank) + 11; }

    // The nine files and ten ranks a cursor may stand on.
    int lastFile() const { return fileLeft + 8; }
    int lastRank() const { return rankTop + 9; }

    static int indexUnder(int d, int first);
};

// One remote-key step of a board cursor (arrow keys only). A table's cursor goes up the ranks
// with the up key; a single-player table's cursor runs turned against its drawn grid (up lowers
// the rank, left raises the file). The square changes only inside the board; false when the key
// is no arrow or the step would leave it.
bool stepCursor(const BoardGeometry& g, int key, bool turned, int& file, int& rank);

}  // namespace board
