#pragma once
// Zobrist hash words and the RC4 stream that fills the Zobrist tables.
#include <cstdint>

struct RC4Struct {
    std::uint8_t s[256];
    int x;
    int y;

    // Identity permutation run through the key schedule with an all-zero key.
    void InitZero();
    std::uint8_t NextByte();
    // Four bytes, the first one lowest.
    std::uint32_t NextLong();
};

struct ZobristStruct {
    std::uint32_t key;
    std::uint32_t lock0;
    std::uint32_t lock1;

    void InitZero() { key = lock0 = lock1 = 0; }
    void InitRC4(RC4Struct& rc4) {
        key = rc4.NextLong();
        lock0 = rc4.NextLong();
        lock1 = rc4.NextLong();
    }
    void Xor(const ZobristStruct& other) {
        key ^= other.key;
        lock0 ^= other.lock0;
        lock1 ^= other.lock1;
    }
    bool operator==(const ZobristStruct& o) const = default;
};
