#pragma once
// Setting up mailbox positions from FEN in tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xqengine/PositionStruct.h"
#include "xqengine/XqFen.h"

inline void LoadFen(PositionStruct& pos, const std::string& fen) {
    XqFenBoard board;
    std::string error;
    ASSERT_TRUE(ParseXqFen(fen, board, &error)) << fen << ": " << error;
    unsigned char squares[256];
    board.ToMailbox(squares);
    pos.StartupByData(squares);
    if (board.blackToMove) {
        pos.ChangeSide();
        pos.SetIrrev();
    }
}

inline std::unique_ptr<PositionStruct> MakePosition(const std::string& fen) {
    auto pos = std::make_unique<PositionStruct>();
    pos->InitZobrist();
    LoadFen(*pos, fen);
    return pos;
}

// Square of a FEN-style name: file 'a'..'i' from red's left, rank 0..9 from red's side.
inline int Sq(const char* name) {
    return constFunc::COORD_XY(name[0] - 'a' + 3, 12 - (name[1] - '0'));
}
inline int Mv(const char* from, const char* to) {
    return constFunc::MOVE(Sq(from), Sq(to));
}
