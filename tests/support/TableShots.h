#pragma once
// What a desktop host's 1400 x 800 screenshot of a table shows at the points the board's
// geometry fixes: a man or bare wood on a square, the focus colour in a rectangle.
#include <cstddef>
#include <cstdint>

#include "TablePlayer.h"
#include "engine/TextureCache.h"

namespace zorotest {

// Design pixels (y up): the square at the screen's file c and rank r (1, 1 at the bottom
// left, where the player's own men start).
constexpr int squareX(int c) {
    return 381 + 3 + 44 + 68 * (c - 1);
}
constexpr int squareY(int r) {
    return 38 + 12 + 44 + 68 * (r - 1);
}

struct Rgb {
    int r, g, b;
};
inline Rgb at(const engine::PixelData& p, int x, int y) {
    const int row = p.height - 1 - y;
    const uint8_t* px = &p.rgba[(static_cast<size_t>(row) * p.width + x) * 4];
    return {px[0], px[1], px[2]};
}
// Where a board's squares are on the screen: the centre of the bottom left square, the pitch
// and how far right of and above a centre a man's ivory is sure to show.
struct BoardShape {
    double x0, y0, pitch;
    int probe;
};
// The table's board, at its full size.
inline constexpr BoardShape kTableBoard{squareX(1), squareY(1), 68, 20};
// The spectator table's board, at 0.6915630 of that size above the chat list.
inline constexpr BoardShape kWatchBoard{514.5, 331.5, 0.6915630 * 68, 10};

inline int probeX(const BoardShape& b, Point s) {
    return static_cast<int>(b.x0 + b.pitch * (s.x - 1) + 0.5) + b.probe;
}
inline int probeY(const BoardShape& b, Point s) {
    return static_cast<int>(b.y0 + b.pitch * (s.y - 1) + 0.5) + b.probe;
}
// Ivory of a man or wood of the board, a little right of and above a square's centre.
inline bool manOn(const engine::PixelData& p, Point s, const BoardShape& b = kTableBoard) {
    return at(p, probeX(b, s), probeY(b, s)).b > 150;
}
inline bool woodOn(const engine::PixelData& p, Point s, const BoardShape& b = kTableBoard) {
    const Rgb c = at(p, probeX(b, s), probeY(b, s));
    return c.b < 130 && c.r > 150 && c.g > 110;
}
inline bool focusIn(const engine::PixelData& p, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Rgb c = at(p, x, y);
            if (c.r < 120 && c.g > 190 && c.b > 220) return true;
        }
    return false;
}

}  // namespace zorotest
