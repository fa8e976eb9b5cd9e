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
inline int squareX(int c) {
    return 381 + 3 + 44 + 68 * (c - 1);
}
inline int squareY(int r) {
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
// Ivory of a man or wood of the board, 20 px right of and above a square's centre.
inline bool manOn(const engine::PixelData& p, Point s) {
    return at(p, squareX(s.x) + 20, squareY(s.y) + 20).b > 150;
}
inline bool woodOn(const engine::PixelData& p, Point s) {
    const Rgb c = at(p, squareX(s.x) + 20, squareY(s.y) + 20);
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
