/*
 * Runs the RC4 key schedule and draws the byte stream from it. InitZero must come before the first
 * draw, and each draw advances the state, so the order of draws decides the values.
 */
#include "xqengine/ZobristStruct.h"

#include <utility>

void RC4Struct::InitZero() {
    for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
    int j = 0;
    for (int i = 0; i < 256; ++i) {
        j = (j + s[i]) & 255;  // every key byte is 0
        std::swap(s[i], s[j]);
    }
    x = y = 0;
}

std::uint8_t RC4Struct::NextByte() {
    x = (x + 1) & 255;
    y = (y + s[x]) & 255;
    std::swap(s[x], s[y]);
    return s[(s[x] + s[y]) & 255];
}

std::uint32_t RC4Struct::NextLong() {
    // Separate statements fix the byte order; calls inside one expression could run in any order.
    std::uint32_t b0 = NextByte();
    std::uint32_t b1 = NextByte();
    std::uint32_t b2 = NextByte();
    std::uint32_t b3 = NextByte();
    return b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
}
