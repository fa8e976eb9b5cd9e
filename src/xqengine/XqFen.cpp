/*
 * Turns FEN text into a grid of 10 by 9 letters, and such a grid into mailbox piece codes. The
 * parser stores a letter only when XqFenPieceCode knows it, so each piece of a parsed board gets a
 * nonzero code in ToMailbox. Parsing fills a local board that is copied out only at the end, so a
 * refused text leaves the caller's board as it was.
 */
#include "xqengine/XqFen.h"

#include <cstring>

#include "xqengine/constFunc.h"

const char* const XQ_START_FEN = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

int XqFenPieceCode(char letter) {
    // Capitals keep the red tag 8; lower case switches to 16 and is folded to a capital for the
    // switch below. 'N' gives 11 and 'n' gives 19.
    int tag = 8;
    char c = letter;
    if (c >= 'a' && c <= 'z') {
        tag = 16;
        c = static_cast<char>(c - 'a' + 'A');
    }
    switch (c) {
        case 'K':
            return tag + PIECE_KING;
        case 'A':
            return tag + PIECE_ADVISOR;
        case 'B':
        case 'E':
            return tag + PIECE_BISHOP;
        case 'N':
        case 'H':
            return tag + PIECE_KNIGHT;
        case 'R':
            return tag + PIECE_ROOK;
        case 'C':
            return tag + PIECE_CANNON;
        case 'P':
            return tag + PIECE_PAWN;
        default:
            return 0;
    }
}

namespace {
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}
}  // namespace

bool ParseXqFen(std::string_view fen, XqFenBoard& out, std::string* error) {
    if (fen == "startpos") fen = XQ_START_FEN;
    XqFenBoard board;
    size_t i = 0;
    while (i < fen.size() && fen[i] == ' ') ++i;
    int rank = 0;
    int file = 0;
    for (; i < fen.size() && fen[i] != ' '; ++i) {
        const char c = fen[i];
        if (c == '/') {
            // A slash closes a rank only when it is full: "1c5c1" counts 1 + 1 + 5 + 1 + 1 = 9.
            if (file != 9)
                return fail(error, "rank " + std::to_string(rank + 1) + " is not 9 files wide");
            if (++rank > 9) return fail(error, "more than 10 ranks");
            file = 0;
        } else if (c >= '1' && c <= '9') {
            file += c - '0';
            if (file > 9)
                return fail(error, "rank " + std::to_string(rank + 1) + " is wider than 9 files");
        } else if (XqFenPieceCode(c) != 0) {
            if (file >= 9)
                return fail(error, "rank " + std::to_string(rank + 1) + " is wider than 9 files");
            board.cells[rank][file++] = c;
        } else {
            return fail(error, std::string("unknown piece letter '") + c + "'");
        }
    }
    // No slash follows the last rank, so its width is checked here. An empty text also ends up
    // here, with rank and file both 0.
    if (rank != 9 || file != 9) return fail(error, "the board must have 10 ranks of 9 files");
    while (i < fen.size() && fen[i] == ' ') ++i;
    // The side may be left out, which leaves red to move; 'r' is accepted as well as 'w'.
    if (i < fen.size()) {
        const char side = fen[i];
        if (side == 'b') {
            board.blackToMove = true;
        } else if (side != 'w' && side != 'r') {
            return fail(error, std::string("side to move must be 'w' or 'b', not '") + side + "'");
        }
        if (i + 1 < fen.size() && fen[i + 1] != ' ')
            return fail(error, "side to move must be one letter");
    }
    out = board;
    return true;
}

// The grid is shifted by 3 both ways: cells[0][0] lands on square 51 and cells[9][8] on 203.
// Squares off the playing area stay 0.
void XqFenBoard::ToMailbox(unsigned char squares[256]) const {
    std::memset(squares, 0, 256);
    for (int r = 0; r < 10; ++r)
        for (int f = 0; f < 9; ++f)
            if (cells[r][f] != 0)
                squares[constFunc::COORD_XY(f + 3, r + 3)] =
                    static_cast<unsigned char>(XqFenPieceCode(cells[r][f]));
}
