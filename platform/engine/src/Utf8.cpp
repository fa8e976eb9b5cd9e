/*
 * Decodes one code point at i and moves i past it; broken input returns invalid and moves i by one
 * byte, so a loop over any text ends.
 */
#include "engine/Utf8.h"

namespace engine {

// i must be below s.size(), as the first byte is read unchecked.
uint32_t decodeUtf8(std::string_view s, size_t& i, uint32_t invalid) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    unsigned char b = p[i];
    size_t len;
    uint32_t c, min;
    if (b < 0x80) {
        ++i;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        len = 2, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4, c = b & 0x07, min = 0x10000;
    } else {
        ++i;
        return invalid;
    }
    if (s.size() - i < len) {
        ++i;
        return invalid;
    }
    for (size_t k = 1; k < len; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) {
            ++i;
            return invalid;
        }
        c = (c << 6) | (p[i + k] & 0x3F);
    }
    // Refuses overlong forms, surrogates and values beyond Unicode: C0 80 decodes to 0, below its
    // min of 0x80.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return invalid;
    }
    i += len;
    return c;
}

}  // namespace engine
