/*
 * Tests CCrypt's block cipher and the padded frames built on it, the big-endian helpers, and MD5.
 * Block vectors and ready-made frames pin the format from outside, so that encryption and
 * decryption cannot agree on a shared mistake; round trips then cover the lengths. The random
 * bytes in a frame depend on a static clock, which the fixture replaces to make frames repeatable.
 * A CCrypt needs its selectors and its key set before use, and make() does both.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "util/CCrypt.h"
#include "util/MD5Run.h"

namespace {

// Reads two digits per byte and ignores an odd last digit, so "abc" would give the single byte
// 0xAB.
std::vector<unsigned char> hex(const std::string& h) {
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

// The ready-made frames in DecryptsFixedFrames belong to this key, so changing it makes them fail.
const unsigned char kKey[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// A test moves this on and does not put it back, so no test may count on the exact value.
time_t g_now = 1700000000;
time_t fixedClock() {
    return g_now;
}

class CryptTest : public ::testing::Test {
  protected:
    // The clock is static and so shared by all CCrypt objects, which is why TearDown takes it out
    // again.
    void SetUp() override { CCrypt::SetSeedClock(fixedClock); }
    void TearDown() override { CCrypt::SetSeedClock(nullptr); }

    // The first selector governs encryption and the second decryption; both must be 0 for the two
    // to work.
    static CCrypt make(const unsigned char* key = kKey) {
        CCrypt c;
        c.SetArith(0, 0);
        c.SetKey(key, 16);
        return c;
    }
    // The buffer has exactly the size FindEncryptSize promises, and Encrypt must report that same
    // size. Starting len at -1 shows a call that never set it. For an empty plain text data() may
    // be null, so Encrypt has to cope with a null pointer and length 0.
    static std::vector<unsigned char> encrypt(CCrypt& c, const std::vector<unsigned char>& plain) {
        std::vector<unsigned char> out(
            static_cast<size_t>(c.FindEncryptSize(static_cast<int>(plain.size()))));
        int len = -1;
        c.Encrypt(plain.data(), static_cast<int>(plain.size()), out.data(), len);
        EXPECT_EQ(len, static_cast<int>(out.size()));
        return out;
    }
};

TEST(TeaBlock, MatchesIndependentVectors) {
    // Computed from the round definition by a separate implementation.
    struct Case {
        std::string key, plain, cipher;
    } cases[] = {
        {"00000000000000000000000000000000", "0000000000000000", "a889f798182d8083"},
        {"000102030405060708090a0b0c0d0e0f", "0001020304050607", "6328a50896bde3c8"},
    };
    for (const Case& c : cases) {
        auto key = hex(c.key), plain = hex(c.plain);
        unsigned char out[8], back[8];
        CCrypt::TeaEncryptECB(plain.data(), key.data(), out);
        EXPECT_EQ(std::vector<unsigned char>(out, out + 8), hex(c.cipher)) << c.plain;
        CCrypt::TeaDecryptECB(out, key.data(), back);
        EXPECT_EQ(std::vector<unsigned char>(back, back + 8), plain);
        // In place.
        std::memcpy(back, plain.data(), 8);
        // Input and output are one buffer here, so the whole block must be read before any of it
        // is written.
        CCrypt::TeaEncryptECB(back, key.data(), back);
        EXPECT_EQ(std::vector<unsigned char>(back, back + 8), hex(c.cipher));
    }
}

// A frame is the plain length plus 10, rounded up to a multiple of 8: 6 gives 16, 7 gives 17 and
// so 24, 14 gives 24, and 15 gives 25 and so 32.
TEST_F(CryptTest, FrameSizes) {
    CCrypt c = make();
    EXPECT_EQ(c.FindEncryptSize(0), 16);
    EXPECT_EQ(c.FindEncryptSize(6), 16);
    EXPECT_EQ(c.FindEncryptSize(7), 24);
    EXPECT_EQ(c.FindEncryptSize(14), 24);
    EXPECT_EQ(c.FindEncryptSize(15), 32);
    // Selector 1 still gets a size although Encrypt then writes nothing; selector 2 gets 0.
    c.SetArith(1, 0);
    EXPECT_EQ(c.FindEncryptSize(7), 24);
    c.SetArith(2, 0);
    EXPECT_EQ(c.FindEncryptSize(7), 0);
}

TEST_F(CryptTest, DecryptsFixedFrames) {
    // Frames built by a separate implementation with known random bytes.
    CCrypt c = make();
    struct Case {
        std::string frame, plain;
    } cases[] = {
        {"421cbd7d74fb58597447f1f41dfd62c81d7e4ab613cdc557", "hello, xiangqi"},
        {"1f8f1bbaaedfff47b3f6b889b88760b6", ""},
    };
    for (const Case& k : cases) {
        auto frame = hex(k.frame);
        std::vector<unsigned char> out(64);
        // len goes in as the room in the output and comes back as the length of the plain text.
        int len = static_cast<int>(out.size());
        ASSERT_TRUE(c.Decrypt(frame.data(), static_cast<int>(frame.size()), out.data(), len))
            << k.plain;
        EXPECT_EQ(std::string(out.begin(), out.begin() + len), k.plain);
        // In place.
        len = static_cast<int>(frame.size());
        // The plain text is written over the frame being read. For the first frame len goes in as
        // 24 and comes back as 14.
        ASSERT_TRUE(c.Decrypt(frame.data(), len, frame.data(), len));
        EXPECT_EQ(std::string(frame.begin(), frame.begin() + len), k.plain);
    }
}

TEST_F(CryptTest, RoundTripsEveryLengthUpTo40) {
    CCrypt c = make();
    for (int n = 0; n <= 40; ++n) {
        std::vector<unsigned char> plain(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            plain[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 37 + n);
        auto frame = encrypt(c, plain);
        ASSERT_EQ(frame.size() % 8, 0u);
        ASSERT_GE(frame.size(), 16u);
        // For n = 7 the sum is 17, its remainder 1, and 7 pad bytes make 24. For n = 6 the sum is
        // already 16; the outer remainder then turns 8 pad bytes into 0.
        ASSERT_EQ(static_cast<int>(frame.size()), n + 10 + (8 - (n + 10) % 8) % 8);
        // The extra byte keeps data() pointing at real storage when n is 0.
        std::vector<unsigned char> out(static_cast<size_t>(n) + 1);
        int len = n;  // exactly enough
        ASSERT_TRUE(c.Decrypt(frame.data(), static_cast<int>(frame.size()), out.data(), len)) << n;
        ASSERT_EQ(len, n);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin())) << n;
        if (n > 0) {
            // Too little room must fail outright instead of giving a shortened text. Length 0 is
            // left out because its room would be -1.
            len = n - 1;  // one short
            EXPECT_FALSE(c.Decrypt(frame.data(), static_cast<int>(frame.size()), out.data(), len))
                << n;
        }
    }
}

TEST_F(CryptTest, EmptyPlainGivesSixPadBytes) {
    CCrypt c = make();
    auto frame = encrypt(c, {});
    ASSERT_EQ(frame.size(), 16u);
    unsigned char first[8];
    CCrypt::TeaDecryptECB(frame.data(), kKey, first);
    // The low three bits of the first byte hold the pad count: 0 + 10 + 6 = 16. Nothing is chained
    // into the first block, so a bare block decryption is enough to read it.
    EXPECT_EQ(first[0] & 7, 6);
}

TEST_F(CryptTest, SameSecondSameFrameOtherSecondDifferent) {
    CCrypt c = make();
    std::vector<unsigned char> plain = {'a', 'b', 'c'};
    auto a = encrypt(c, plain), b = encrypt(c, plain);
    EXPECT_EQ(a, b);
    // The seed counts whole seconds, so one step is the smallest change that gives other random
    // bytes and another frame.
    ++g_now;
    auto d = encrypt(c, plain);
    EXPECT_NE(a, d);
}

TEST_F(CryptTest, RefusesBadLengthsWithoutTouchingOutput) {
    CCrypt c = make();
    auto frame = encrypt(c, std::vector<unsigned char>(20, 7));
    // 0, 8 and 15 are below the smallest frame of 16, and 17 and 23 are no multiples of 8. The
    // real frame has 32 bytes, so each of these lengths stays inside it.
    for (int len : {0, 8, 15, 17, 23}) {
        std::vector<unsigned char> out(64, 0xEE);
        int outLen = 64;
        EXPECT_FALSE(c.Decrypt(frame.data(), len, out.data(), outLen)) << len;
        EXPECT_EQ(outLen, 64) << len;
        EXPECT_EQ(out, std::vector<unsigned char>(64, 0xEE)) << len;
    }
    int outLen = 64;
    std::vector<unsigned char> out(64);
    c.SetArith(0, 1);
    EXPECT_FALSE(c.Decrypt(frame.data(), static_cast<int>(frame.size()), out.data(), outLen));
}

TEST_F(CryptTest, WrongKeyIsRefused) {
    CCrypt c = make();
    unsigned char other[16];
    std::memcpy(other, kKey, 16);
    other[15] ^= 1;
    CCrypt d = make(other);
    // The keys differ in a single bit. Lengths 0 to 31 cover each pad count four times, and every
    // one of these frames has to be refused.
    int refused = 0;
    for (int n = 0; n < 32; ++n) {
        auto frame = encrypt(c, std::vector<unsigned char>(static_cast<size_t>(n), 0x41));
        std::vector<unsigned char> out(frame.size());
        int len = static_cast<int>(out.size());
        refused += !d.Decrypt(frame.data(), static_cast<int>(frame.size()), out.data(), len);
    }
    EXPECT_EQ(refused, 32);
}

TEST_F(CryptTest, CorruptedTailIsRefused) {
    CCrypt c = make();
    auto frame = encrypt(c, std::vector<unsigned char>(9, 1));
    // Only the top bit of the last byte changes and the length stays 24, so the refusal has to
    // come from checking the decrypted contents.
    frame.back() ^= 0x80;
    std::vector<unsigned char> out(frame.size());
    int len = static_cast<int>(out.size());
    EXPECT_FALSE(c.Decrypt(frame.data(), static_cast<int>(frame.size()), out.data(), len));
}

TEST_F(CryptTest, SetKeyNeedsSixteenBytes) {
    CCrypt c = make();
    auto frame = encrypt(c, {'x', 'y'});
    unsigned char other[16] = {9};
    // A key of any length but 16 is ignored and the old one stays in use, so the frame still
    // opens.
    c.SetKey(other, 15);
    std::vector<unsigned char> out(16);
    int len = 16;
    EXPECT_TRUE(c.Decrypt(frame.data(), static_cast<int>(frame.size()), out.data(), len));
    c.SetKey(other, 16);
    // The successful call left len at 2, so the room must be set again; otherwise the next failure
    // could come from lack of room instead of the key.
    len = 16;
    EXPECT_FALSE(c.Decrypt(frame.data(), static_cast<int>(frame.size()), out.data(), len));
}

TEST_F(CryptTest, EncryptDoesNothingForOtherSelector) {
    CCrypt c = make();
    c.SetArith(1, 0);
    unsigned char out[24] = {0};
    // 77 is a marker: Encrypt must leave both the length and the buffer as they were.
    int len = 77;
    c.Encrypt(reinterpret_cast<const unsigned char*>("abc"), 3, out, len);
    EXPECT_EQ(len, 77);
    EXPECT_EQ(out[0], 0);
}

TEST(ByteOrder, BigEndianHelpers) {
    unsigned char b[4];
    CCrypt::DWORD_hton(b, 0x01020304u);
    EXPECT_EQ(std::vector<unsigned char>(b, b + 4), (std::vector<unsigned char>{1, 2, 3, 4}));
    uint32_t v = 0;
    CCrypt::DWORD_ntoh(v, b);
    EXPECT_EQ(v, 0x01020304u);
    uint16_t w = 0;
    // This overwrites only the first two bytes of b, which is all that WORD_ntoh reads back.
    CCrypt::WORD_hton(b, 0xA1B2);
    CCrypt::WORD_ntoh(w, b);
    EXPECT_EQ(b[0], 0xA1);
    EXPECT_EQ(w, 0xA1B2);
}

TEST(MD5, Rfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        // The fill of 'X' makes the comparison fail unless MD5Run writes its own terminator after
        // the 32 digits.
        char out[40];
        std::memset(out, 'X', sizeof out);
        MD5Run(reinterpret_cast<const unsigned char*>(c.text), out);
        EXPECT_STREQ(out, c.digest) << '"' << c.text << '"';
    }
}

TEST(MD5, UpdatesInPiecesGiveTheSameDigest) {
    std::string text(1000, 'q');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    char whole[33];
    MD5Run(reinterpret_cast<const unsigned char*>(text.c_str()), whole);
    // The sizes lie around MD5's 64-byte block. 63 and 65 shift the fill of the block with each
    // call, 64 keeps it aligned, and 129 brings two whole blocks and one byte at once.
    for (unsigned piece : {1u, 55u, 56u, 63u, 64u, 65u, 129u}) {
        MD5_CTX ctx;
        MD5Init(&ctx);
        for (size_t off = 0; off < text.size(); off += piece) {
            // The last piece is shorter when the size does not divide 1000: with 129, seven pieces
            // cover 903 bytes and 97 remain.
            unsigned n = static_cast<unsigned>(std::min<size_t>(piece, text.size() - off));
            MD5Update(&ctx, reinterpret_cast<const unsigned char*>(text.data() + off), n);
        }
        unsigned char digest[16];
        MD5Final(digest, &ctx);
        EXPECT_EQ(bytesToHexString(digest, 16), whole) << piece;
    }
}

}  // namespace
