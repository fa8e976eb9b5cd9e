/*
 * Packs bytes into an encrypted frame that carries its own padding count, and unpacks it again.
 * Encrypt lays out the plain frame and chains its blocks through TeaEncryptECB; Decrypt undoes the
 * chain block by block with TeaDecryptECB and finds the data from the count in the first byte.
 * Both work with m_key and act only when their own selector is 0. The seed clock is one pointer
 * shared by all instances.
 */
#include "util/CCrypt.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr uint32_t kDelta = 0x9E3779B9u;
constexpr int kRounds = 16;
time_t (*g_seedClock)() = nullptr;

time_t seedTime() {
    return g_seedClock ? g_seedClock() : std::time(nullptr);
}

unsigned char randomByte() {
    return static_cast<unsigned char>(lrand48() % 65534);
}

void xor8(unsigned char* out, const unsigned char* a, const unsigned char* b) {
    for (int i = 0; i < 8; ++i) out[i] = a[i] ^ b[i];
}
}  // namespace

CCrypt::CCrypt() : m_key{}, m_encArith(0), m_decArith(0) {}

CCrypt::CCrypt(const unsigned char* key, unsigned char encArith, unsigned char decArith)
    : m_key{}, m_encArith(encArith), m_decArith(decArith) {
    if (key) std::memcpy(m_key, key, sizeof m_key);
}

CCrypt::~CCrypt() = default;

void CCrypt::SetKey(const unsigned char* key, int len) {
    if (key && len == 16) std::memcpy(m_key, key, sizeof m_key);
}

void CCrypt::SetArith(unsigned char encArith, unsigned char decArith) {
    m_encArith = encArith;
    m_decArith = decArith;
}

void CCrypt::SetSeedClock(time_t (*clock)()) {
    g_seedClock = clock;
}

int CCrypt::FindEncryptSize(int n) const {
    if (m_encArith != 0 && m_encArith != 1) return 0;
    // The limit keeps n + 17 within int. The frame adds 10 fixed bytes and rounds up to a block: 5
    // or 6 plain bytes give 16, 7 give 24.
    if (n < 0 || n > INT_MAX - 17) return 0;
    return (n + 10 + 7) / 8 * 8;
}

void CCrypt::Encrypt(const unsigned char* in, int n, unsigned char* out, int& outLen) {
    if (m_encArith != 0 || n < 0 || n > INT_MAX - 17 || !out || (n > 0 && !in)) return;
    srand48(static_cast<long>(seedTime()));
    // The outer remainder turns 8 into 0 when the frame already fits. For n = 5, 15 % 8 is 7, so
    // pad is 1 and total 16; for n = 6 pad is 0.
    const int pad = (8 - (n + 10) % 8) % 8;
    const int total = 10 + pad + n;

    // The plain frame: header, pad bytes, two random bytes, the data, seven zeros.
    std::vector<unsigned char> plain(static_cast<size_t>(total), 0);
    // The low three bits hold pad, which is 0 to 7; the upper five are random. Decrypt reads the
    // count back with & 7.
    plain[0] = static_cast<unsigned char>((randomByte() & 0xF8) | pad);
    for (int i = 0; i < pad + 2; ++i) plain[1 + i] = randomByte();
    if (n > 0) std::memcpy(&plain[3 + pad], in, static_cast<size_t>(n));

    unsigned char prevCipher[8] = {0}, prevX[8] = {0}, x[8], t[8];
    for (int off = 0; off < total; off += 8) {
        // Each block is C = TEA(P ^ previous C) ^ previous X, where X is the value that went into
        // TEA. Both chain values start at zero and must be updated after the block is written.
        xor8(x, &plain[off], prevCipher);
        TeaEncryptECB(x, m_key, t);
        xor8(out + off, t, prevX);
        std::memcpy(prevCipher, out + off, 8);
        std::memcpy(prevX, x, 8);
    }
    outLen = total;
}

bool CCrypt::Decrypt(const unsigned char* in, int len, unsigned char* out, int& outLen) {
    if (m_decArith != 0 || !in || len % 8 != 0 || len < 16) return false;

    // Block state: the current cipher block and X of the block before it.
    unsigned char prevCipher[8] = {0}, prevX[8] = {0}, cur[8], x[8], plain[8];
    int blockOff = 0;
    auto nextBlock = [&]() -> bool {
        if (blockOff + 8 > len) return false;
        // The block is copied before use because out may be the same buffer. Data byte i comes
        // from frame index i + pad + 3, so writes stay behind the blocks already read.
        std::memcpy(cur, in + blockOff, 8);
        unsigned char t[8];
        xor8(t, cur, prevX);
        TeaDecryptECB(t, m_key, x);
        xor8(plain, x, prevCipher);
        std::memcpy(prevCipher, cur, 8);
        std::memcpy(prevX, x, 8);
        blockOff += 8;
        return true;
    };

    nextBlock();
    const int pad = plain[0] & 7;
    // Reverses the size sum: 16 bytes with pad 1 leave 5. With pad 7 the result is -1, so the
    // frame is refused.
    const int m = len - pad - 10;
    if (m < 0 || m > outLen) return false;
    if (m > 0 && !out) return false;
    outLen = m;

    int pos = 1 + pad + 2;  // index in the plain frame
    auto byteAt = [&](int index, unsigned char& b) -> bool {
        // Only the latest block is kept in plain, so the indexes asked for must never go
        // backwards.
        while (index >= blockOff)
            if (!nextBlock()) return false;
        b = plain[index % 8];
        return true;
    };
    for (int i = 0; i < m; ++i) {
        unsigned char b;
        if (!byteAt(pos++, b)) return false;
        out[i] = b;
    }
    // The closing zeros are the check on the decrypted content; a wrong key or a damaged frame
    // usually fails here. The data has been copied to out by then, so callers must go by the
    // return value.
    for (int i = 0; i < 7; ++i) {
        unsigned char b;
        if (!byteAt(pos++, b) || b != 0) return false;
    }
    return true;
}

void CCrypt::TeaEncryptECB(const unsigned char* in, const unsigned char* key, unsigned char* out) {
    uint32_t y, z, k[4];
    DWORD_ntoh(y, in);
    DWORD_ntoh(z, in + 4);
    for (int i = 0; i < 4; ++i) DWORD_ntoh(k[i], key + 4 * i);
    uint32_t sum = 0;
    for (int r = 0; r < kRounds; ++r) {
        sum += kDelta;
        y += ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
        z += ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
    }
    DWORD_hton(out, y);
    DWORD_hton(out + 4, z);
}

void CCrypt::TeaDecryptECB(const unsigned char* in, const unsigned char* key, unsigned char* out) {
    uint32_t y, z, k[4];
    DWORD_ntoh(y, in);
    DWORD_ntoh(z, in + 4);
    for (int i = 0; i < 4; ++i) DWORD_ntoh(k[i], key + 4 * i);
    // Starts from the sum that encryption ends with, 0xE3779B90 after wrapping to 32 bits, and
    // counts down.
    uint32_t sum = kDelta * kRounds;
    for (int r = 0; r < kRounds; ++r) {
        // z is undone before y, the reverse of encryption, because its mask was computed from the
        // y of the same round.
        z -= ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
        y -= ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
        sum -= kDelta;
    }
    DWORD_hton(out, y);
    DWORD_hton(out + 4, z);
}

// Shifts make the byte order big-endian on any host: 0x01020304 is stored as 01 02 03 04.
void CCrypt::DWORD_hton(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

void CCrypt::DWORD_ntoh(uint32_t& v, const unsigned char* p) {
    v = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void CCrypt::WORD_hton(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}

void CCrypt::WORD_ntoh(uint16_t& v, const unsigned char* p) {
    v = static_cast<uint16_t>(p[0] << 8 | p[1]);
}
