#pragma once
// Xiangqi FEN: ranks from black's back rank down, red in capitals, then "w" (red to move) or
// "b" (black to move). Letters: K king, A advisor, B or E bishop, N or H knight, R rook,
// C cannon, P pawn. Shared by the rule sets that read positions from text.
#include <string>
#include <string_view>

struct XqFenBoard {
    // cells[rank][file]: rank 0 is black's back rank, file 0 is red's left (file a);
    // each cell is the upper-case letter of a red piece, lower-case of a black one, or 0.
    char cells[10][9] = {};
    bool blackToMove = false;

    // The 16 x 16 mailbox board (square x + 16 * y, files 3..11, ranks 3..12).
    void ToMailbox(unsigned char squares[256]) const;
};

// The FEN of the start position.
extern const char* const XQ_START_FEN;

// Parses a FEN ("startpos" stands for the start position). Anything after the side to move
// (move counters) is ignored. On failure returns false and tells why in `error`.
bool ParseXqFen(std::string_view fen, XqFenBoard& out, std::string* error = nullptr);

// The mailbox piece code (8..14 red, 16..22 black) of a FEN letter; 0 for any other character.
int XqFenPieceCode(char letter);
