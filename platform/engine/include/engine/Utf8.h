#pragma once
// Bounded UTF-8 decoding for texts from outside (chat, names, converted GBK).
#include <cstdint>
#include <string_view>

namespace engine {

// The code point of s at i, advancing i past it. A byte that starts no valid sequence
// (malformed, truncated, overlong, surrogate, beyond U+10FFFF) gives `invalid` and advances i
// by one. Never reads past the end; i must be below s.size().
uint32_t decodeUtf8(std::string_view s, size_t& i, uint32_t invalid = 0xFFFD);

}  // namespace engine
