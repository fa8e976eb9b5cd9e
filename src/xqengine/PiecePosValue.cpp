// Piece-square values, material included, from red's point of view: rows are ranks 3 (black's
// back rank) to 12 (red's back rank), columns files 3 to 11. A black piece reads the entry of
// the flipped square. Every table is symmetric left to right.
#include <array>
#include <cstdint>

#include "xqengine/PositionStruct.h"

namespace {

using Grid = std::uint8_t[10][9];

constexpr Grid kKing = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 0, 1, 1, 1, 0, 0, 0},     // rank 10: the king is exposed up here
    {0, 0, 0, 2, 2, 2, 0, 0, 0},     //
    {0, 0, 0, 11, 15, 11, 0, 0, 0},  // rank 12: home
};

constexpr Grid kAdvisor = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},    //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},    //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},    //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},    //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},    //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},    //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},    //
    {0, 0, 0, 20, 0, 20, 0, 0, 0},  //
    {0, 0, 0, 0, 23, 0, 0, 0, 0},   // the palace centre guards every corner
    {0, 0, 0, 20, 0, 20, 0, 0, 0},  //
};

constexpr Grid kBishop = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 20, 0, 0, 0, 20, 0, 0},   // rank 8: river bank
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {18, 0, 0, 0, 23, 0, 0, 0, 18},  // the centre links both bishops
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     //
    {0, 0, 20, 0, 0, 0, 20, 0, 0},   //
};

constexpr Grid kKnight = {
    {90, 90, 90, 96, 90, 96, 90, 90, 90},         // rank 3
    {90, 96, 103, 97, 94, 97, 103, 96, 90},       // the knight's best outposts
    {92, 98, 99, 103, 99, 103, 99, 98, 92},       //
    {93, 108, 100, 107, 100, 107, 100, 108, 93},  //
    {90, 100, 99, 103, 104, 103, 99, 100, 90},    // rank 7: across the river
    {90, 98, 101, 102, 103, 102, 101, 98, 90},    //
    {92, 94, 98, 95, 98, 95, 98, 94, 92},         //
    {93, 92, 94, 95, 92, 95, 94, 92, 93},         //
    {85, 90, 92, 93, 78, 93, 92, 90, 85},         // in front of its own king it blocks the palace
    {88, 85, 90, 88, 90, 88, 90, 85, 88},         // rank 12
};

constexpr Grid kRook = {
    {206, 208, 207, 213, 214, 213, 207, 208, 206},  // rank 3
    {206, 212, 209, 216, 233, 216, 209, 212, 206},  // pinning the enemy palace
    {206, 208, 207, 214, 216, 214, 207, 208, 206},  //
    {206, 213, 213, 216, 216, 216, 213, 213, 206},  //
    {208, 211, 211, 214, 215, 214, 211, 211, 208},  //
    {208, 212, 212, 214, 215, 214, 212, 212, 208},  // rank 8: on the river bank
    {204, 209, 204, 212, 214, 212, 204, 209, 204},  //
    {198, 208, 204, 212, 212, 212, 204, 208, 198},  //
    {200, 208, 206, 212, 200, 212, 206, 208, 200},  //
    {194, 206, 204, 212, 200, 212, 204, 206, 194},  // rank 12: still undeveloped
};

constexpr Grid kCannon = {
    {100, 100, 96, 91, 90, 91, 96, 100, 100},  // rank 3: behind the enemy lines
    {98, 98, 96, 92, 89, 92, 96, 98, 98},      //
    {97, 97, 96, 91, 92, 91, 96, 97, 97},      //
    {96, 99, 99, 98, 100, 98, 99, 99, 96},     //
    {96, 96, 96, 96, 100, 96, 96, 96, 96},     //
    {95, 96, 99, 96, 100, 96, 99, 96, 95},     // rank 8
    {96, 96, 96, 96, 96, 96, 96, 96, 96},      //
    {97, 96, 100, 99, 101, 99, 100, 96, 97},   // rank 10: the central cannon
    {96, 97, 98, 98, 98, 98, 98, 97, 96},      //
    {96, 96, 97, 99, 99, 99, 97, 96, 96},      // rank 12
};

constexpr Grid kPawn = {
    {9, 9, 9, 11, 13, 11, 9, 9, 9},        // rank 3: an old pawn on the back rank
    {19, 25, 33, 40, 44, 40, 33, 25, 19},  // at the palace's door
    {19, 24, 31, 36, 38, 36, 31, 24, 19},  //
    {19, 23, 27, 30, 32, 30, 27, 23, 19},  //
    {19, 20, 22, 26, 28, 26, 22, 20, 19},  // rank 7: just across the river
    {7, 0, 13, 0, 16, 0, 13, 0, 7},        // rank 8: one step from home
    {7, 0, 7, 0, 15, 0, 7, 0, 7},          // rank 9: the start
    {0, 0, 0, 0, 0, 0, 0, 0, 0},           // a pawn never comes back here
    {0, 0, 0, 0, 0, 0, 0, 0, 0},           //
    {0, 0, 0, 0, 0, 0, 0, 0, 0},           //
};

constexpr std::array<std::uint8_t, 256> spread(const Grid& g) {
    std::array<std::uint8_t, 256> t{};
    for (int r = 0; r < 10; ++r)
        for (int f = 0; f < 9; ++f) t[(f + 3) + 16 * (r + 3)] = g[r][f];
    return t;
}

constexpr bool symmetric(const Grid& g) {
    for (int r = 0; r < 10; ++r)
        for (int f = 0; f < 9; ++f)
            if (g[r][f] != g[r][8 - f]) return false;
    return true;
}
static_assert(symmetric(kKing) && symmetric(kAdvisor) && symmetric(kBishop) && symmetric(kKnight) &&
              symmetric(kRook) && symmetric(kCannon) && symmetric(kPawn));

}  // namespace

const PiecePosTables cucvlPiecePos = {
    spread(kKing), spread(kAdvisor), spread(kBishop), spread(kKnight),
    spread(kRook), spread(kCannon),  spread(kPawn),
};
