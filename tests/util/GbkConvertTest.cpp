/*
 * Compares the GBK conversions with iconv's CP936 table and, where iconv rejects a pair, with an
 * arithmetic mapping into the Private Use Area. allPairs() supplies the pairs in code order, Iconv
 * gives the expected text, and userDefinedPlace() with utf8Of() builds the expectation where iconv
 * has none. Pairs covered by neither are matched by their position in the list, so the enumeration
 * order is part of the check. Further tests cover broken input, measuring with a null buffer, the
 * pair predicates and the way back from Unicode to GBK.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

#include "util/GB2312ToUTF_8.h"

namespace {

// The C library's converter; convert() is false when it rejects the input.
class Iconv {
  public:
    // iconv_open() reports an unknown code page through its return value, so construction succeeds
    // either way and callers must check valid() before convert().
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid()) iconv_close(m_cd);
    }
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    bool convert(const std::string& in, std::string& out) {
        // Null buffers put the descriptor back into its initial state, so an input rejected
        // earlier cannot influence this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string src = in;
        // The tests convert one character per call, which fits easily. Output over 64 bytes would
        // make iconv fail and look like a rejected input.
        char buf[64];
        char* ip = src.data();
        size_t il = src.size();
        char* op = buf;
        size_t ol = sizeof buf;
        if (iconv(m_cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return false;
        // This call flushes output the converter still holds back. Afterwards ol is the unused
        // room, so 64 - ol bytes were written.
        if (iconv(m_cd, nullptr, nullptr, &op, &ol) == static_cast<size_t>(-1)) return false;
        out.assign(buf, sizeof buf - ol);
        return true;
    }

  private:
    iconv_t m_cd;
};

// Encodes by hand so that the expectation does not depend on the code under test. It handles
// values up to U+FFFF and does not reject surrogates, so callers skip those. For example, U+E000
// becomes EE 80 80.
std::string utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::string convert(const std::string& gbk) {
    return GBK_HELPER::GB2312ToUTF_8(gbk.data(), gbk.size());
}

struct Pair {
    unsigned lead, trail;
    std::string bytes() const { return {static_cast<char>(lead), static_cast<char>(trail)}; }
};

// Gives 126 lead bytes times 190 trail bytes, 23940 pairs, sorted by lead and then trail. The test
// of the leftover pairs depends on this order.
std::vector<Pair> allPairs() {
    std::vector<Pair> v;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F) v.push_back({lead, trail});
    return v;
}

// Private Use Area place of a user-defined pair, or 0 for a pair outside those areas.
char32_t userDefinedPlace(const Pair& p) {
    // Six rows of 94 places: AA A1 maps to U+E000 and AF FE to U+E000 + 5 * 94 + 93 = U+E233, so
    // the next area starts at U+E234.
    if (p.lead >= 0xAA && p.lead <= 0xAF && p.trail >= 0xA1)
        return 0xE000 + (p.lead - 0xAA) * 94 + (p.trail - 0xA1);
    // Seven rows of 94 places, ending with FE FE at U+E4C5. The lead needs no upper check because
    // allPairs() stops at 0xFE.
    if (p.lead >= 0xF8 && p.trail >= 0xA1) return 0xE234 + (p.lead - 0xF8) * 94 + (p.trail - 0xA1);
    // These rows have 96 places, as 0x7F is skipped. Trails above it move down by one: A1 7E gives
    // U+E504 and A1 80 gives U+E505. The last pair, A7 A0, lands on U+E765.
    if (p.lead >= 0xA1 && p.lead <= 0xA7 && p.trail <= 0xA0)
        return 0xE4C6 + (p.lead - 0xA1) * 96 + (p.trail - 0x40) - (p.trail > 0x7F ? 1 : 0);
    return 0;
}

}  // namespace

TEST(GbkConvert, EveryPairMatchesCodePage936AndThePrivateUseRule) {
    Iconv cp936("UTF-8", "CP936");
    ASSERT_TRUE(cp936.valid());
    int assigned = 0;
    std::vector<Pair> rest;
    // iconv is asked first, so the arithmetic rule decides only for pairs that iconv rejects.
    for (const Pair& p : allPairs()) {
        std::string expected;
        if (cp936.convert(p.bytes(), expected)) {
            ++assigned;
            EXPECT_EQ(convert(p.bytes()), expected) << std::hex << p.lead << " " << p.trail;
        } else if (char32_t place = userDefinedPlace(p)) {
            EXPECT_EQ(convert(p.bytes()), utf8Of(place)) << std::hex << p.lead << " " << p.trail;
        } else {
            rest.push_back(p);
        }
    }
    // Keeps the comparison with iconv from passing on a table that knows few pairs.
    EXPECT_GT(assigned, 21000);
    // The remaining unassigned pairs fill U+E766 to U+E864 in code order.
    ASSERT_EQ(rest.size(), 0xE864u - 0xE766u + 1);
    // Position i in the leftover list is the offset from U+E766, so one pair wrongly sorted into
    // or out of the list would shift all that follow it.
    for (size_t i = 0; i < rest.size(); ++i)
        EXPECT_EQ(convert(rest[i].bytes()), utf8Of(0xE766 + static_cast<char32_t>(i)))
            << std::hex << rest[i].lead << " " << rest[i].trail;
}

// U+E76C is offset 6 in the run from U+E766, so this pins one leftover pair by value, independent
// of what iconv answers.
TEST(GbkConvert, A2E3IsPrivateUseNotTheEuroSign) {
    EXPECT_EQ(convert("\xA2\xE3"), utf8Of(0xE76C));
}

// A byte that cannot form a pair is copied unchanged, and reading goes on with the next byte. Thus
// 81 7F yields both bytes as they were, and a lone lead byte at the end is not dropped.
TEST(GbkConvert, SingleBytesAndBrokenPairs) {
    // Literals are split after a hex escape where the next letter, such as b, would otherwise be
    // read as another hex digit. The case with a NUL needs an explicit length to keep that byte.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Hello, 123!", "Hello, 123!"},
        {"\xD2\xBB", "\xE4\xB8\x80"},  // U+4E00
        {"a\xD2\xBB"
         "b",
         "a\xE4\xB8\x80"
         "b"},
        {"\xD2", "\xD2"},  // lead byte as the last byte
        {"\xD2\xBB\xD2", "\xE4\xB8\x80\xD2"},
        {"\x81\x7F", "\x81\x7F"},                  // 0x7F is no trail byte
        {"\x80\xFF\x81\x30", "\x80\xFF\x81\x30"},  // bytes that start no pair
        {std::string("\x81\x00", 2), std::string("\x81\x00", 2)},
    };
    for (const auto& c : cases) EXPECT_EQ(convert(c.in), c.out);
}

TEST(GbkConvert, EmptyNullAndMeasuring) {
    // The filler shows that calls with no length or no source leave the destination untouched.
    char buf[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(GB2312ToUTF_8(buf, "\xD2\xBB", 0), 0);
    EXPECT_EQ(GB2312ToUTF_8(buf, nullptr, 2), 0);
    EXPECT_EQ(GB2312ToUTF_8(nullptr, nullptr, GBK_NUL_TERMINATED), 0);
    EXPECT_EQ(std::string(buf, 8), "xxxxxxxx");

    // The 10 input bytes become 12: two pairs of three bytes each, five ASCII bytes, and the
    // unpaired D2 copied as it is.
    const std::string text = "\xD6\xD0\xB9\xFA abc \xD2";
    // A null destination only measures. The result has no room for a terminator, so a caller who
    // wants one must add it.
    int measured = GB2312ToUTF_8(nullptr, text.data(), text.size());
    // The extra byte is a guard that reveals a write past the measured size.
    std::vector<char> out(static_cast<size_t>(measured) + 1, '\x7E');
    EXPECT_EQ(GB2312ToUTF_8(out.data(), text.data(), text.size()), measured);
    EXPECT_EQ(out.back(), '\x7E');  // nothing past the count, no NUL
    EXPECT_EQ(std::string(out.data(), static_cast<size_t>(measured)), "中国 abc \xD2");

    // Up to the NUL.
    EXPECT_EQ(GB2312ToUTF_8(nullptr, text.c_str(), GBK_NUL_TERMINATED), measured);
    // Old content shows that the string is replaced rather than appended to, and emptied when the
    // input is empty.
    std::string s = "stale";
    EXPECT_EQ(GB2312ToUTF_8_Ex(s, text.c_str(), GBK_NUL_TERMINATED), measured);
    EXPECT_EQ(s, "中国 abc \xD2");
    EXPECT_EQ(GB2312ToUTF_8_Ex(s, "", 0), 0);
    EXPECT_TRUE(s.empty());
}

TEST(GbkConvert, PairTests) {
    EXPECT_TRUE(IsGBKHeadByte(0x81));
    EXPECT_TRUE(IsGBKHeadByte(0xFE));
    EXPECT_FALSE(IsGBKHeadByte(0x80));
    EXPECT_FALSE(IsGBKHeadByte(0xFF));
    // The lead byte is the low byte of the argument, as when the pair D2 BB is read as a
    // little-endian 16-bit value.
    EXPECT_TRUE(IsGBK(0xBBD2));
    EXPECT_TRUE(IsGBK(0x4081));
    EXPECT_FALSE(IsGBK(0x7F81));
    EXPECT_FALSE(IsGBK(0xFF81));
    EXPECT_FALSE(IsGBK(0x3F81));
    // 81 40 passes IsGBK() above but fails here, because GB2312 is the smaller set.
    EXPECT_TRUE(IsGB2312(0xBBD2));
    EXPECT_FALSE(IsGB2312(0x4081));
}

TEST(GbkConvert, UnicodeToGbkMatchesCodePage936) {
    Iconv toGbk("CP936", "UTF-8");
    ASSERT_TRUE(toGbk.valid());
    for (char32_t u = 1; u < 0x10000; ++u) {
        // Surrogates are no characters, and utf8Of() would turn them into invalid UTF-8.
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        std::string expected;
        // A character without a CP936 code is skipped here; the next test covers some of the
        // replacements.
        if (!toGbk.convert(utf8Of(u), expected)) continue;
        wchar_t w = static_cast<wchar_t>(u);
        ASSERT_EQ(GBK_HELPER::UnicodeToGB2312(&w, 1), expected)
            << std::hex << static_cast<unsigned>(u);
    }
}

TEST(GbkConvert, UnicodeToGbkPrivateUseBestFitAndNone) {
    // U+00A2 has the best fit A1 E9, while the lone surrogate and U+1F600 each become one question
    // mark. The value 0x1F600 needs a wchar_t wider than 16 bits.
    const wchar_t text[] = {0x4E00, 'A', 0xE000, 0xE76C, 0x00A2, 0xD800, 0x1F600, 0};
    EXPECT_EQ(GBK_HELPER::UnicodeToGB2312(text, GBK_NUL_TERMINATED),
              "\xD2\xBB"
              "A\xAA\xA1\xA2\xE3\xA1\xE9??");
    // Every pair comes back from its Unicode code unit.
    for (const Pair& p : allPairs()) {
        // Getting the same bytes back for the whole list also proves that no two pairs share a
        // Unicode value.
        std::string utf8 = convert(p.bytes());
        ASSERT_EQ(GBK_HELPER::UTF_8ToGB2312(utf8.data(), utf8.size()), p.bytes())
            << std::hex << p.lead << " " << p.trail;
    }
}

// Each byte of a malformed sequence yields its own question mark, so ED A0 80 gives three. A
// well-formed character that GBK lacks yields a single one, as the four-byte case shows.
TEST(GbkConvert, Utf8ToGbkStopsAtTheEndOfBrokenText) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"中国a",
         "\xD6\xD0\xB9\xFA"
         "a"},
        {"\xE4\xB8", "??"},  // truncated sequence at the end
        {"\xE4"
         "a",
         "?a"},
        {"\xC0\xAF", "??"},         // overlong "/"
        {"\xED\xA0\x80", "???"},    // encoded surrogate
        {"\xF0\x9F\x98\x80", "?"},  // beyond the code table
    };
    for (const auto& c : cases)
        EXPECT_EQ(GBK_HELPER::UTF_8ToGB2312(c.in.data(), c.in.size()), c.out);
}
