/*
 * Checks text measuring, shortening, encoding conversion and splitting in StringHelper. Expected
 * widths are mostly taken from other measurements and not written as pixel numbers, so the tests
 * do not depend on the exact metrics of the installed font. Measuring uses the Director's content
 * scale, and split returns engine objects from the autorelease pool, so the fixture destroys the
 * one and clears the other after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Array.h"
#include "engine/Director.h"
#include "engine/String.h"
#include "engine/ui/Widget.h"
#include "util/StringHelper.h"

namespace {

const std::string kFont = "Microsoft YaHei";

int width(const std::string& s, float size = 24) {
    return StringHelper::getStringWidth_UTF8(s, size, kFont);
}

class StringHelperTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Destroying the Director also drops the content scale that one test sets to 2, which
        // would double the measuring size in later tests.
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->clear();
    }
};

// Copies the pieces out as plain strings for comparison. The cast is unchecked, so the array may
// hold only engine::String objects.
std::vector<std::string> strings(engine::Array* a) {
    std::vector<std::string> v;
    for (engine::Ref* r : *a) v.push_back(static_cast<engine::String*>(r)->getString());
    return v;
}

}  // namespace

// Covers all 49 ordered pairs. Equality means no kerning or rounding is added at the seam, so
// widths may be added up piece by piece.
TEST_F(StringHelperTest, WidthOfAConcatenationIsTheSumOfItsParts) {
    const std::string parts[] = {"abc", "中国象棋", "W", " ", "。，", "😀", "/wx"};
    for (const auto& a : parts)
        for (const auto& b : parts) EXPECT_EQ(width(a + b), width(a) + width(b)) << a << b;
}

TEST_F(StringHelperTest, WidthGrowsWithTextAndSize) {
    const std::string text = "楚河汉界 xiangqi 将军!";
    std::u16string units = StringHelper::UTF8ToUTF16(text);
    int previous = 0;
    // Cutting by UTF-16 units is fine for this text because it has no surrogate pairs. Even the
    // spaces must add width, as the comparison is strict.
    for (size_t n = 1; n <= units.size(); ++n) {
        int w = StringHelper::getStringWidth_UTF16(units.substr(0, n), 24, kFont);
        EXPECT_GT(w, previous) << n;
        previous = w;
    }
    EXPECT_EQ(previous, width(text));
    EXPECT_LT(width(text, 12), width(text, 24));
    EXPECT_LT(width(text, 24), width(text, 48));
}

TEST_F(StringHelperTest, WidthIsMeasuredAtSizeTimesContentScale) {
    const std::string text = "中文 text";
    int at28 = width(text, 28);
    engine::Director::getInstance()->setContentScaleFactor(2.0f);
    // Size 14 at scale 2 is measured as 28, the same as size 28 at the scale before.
    EXPECT_EQ(width(text, 14), at28);
}

TEST_F(StringHelperTest, FontNamesAndFailures) {
    const std::string text = "象棋 chess";
    int w = width(text);
    EXPECT_GT(w, 0);
    EXPECT_EQ(StringHelper::getStringWidth_UTF8(text, 24, "微软雅黑"), w);
    EXPECT_EQ(StringHelper::getStringWidth_UTF8(text, 24, ""), w);
    // A family name that is empty or not the usual one gives the same width as kFont, but a path
    // to a font file that is missing gives 0.
    EXPECT_EQ(StringHelper::getStringWidth_UTF8(text, 24, "Arial"), w);
    EXPECT_EQ(StringHelper::getStringWidth_UTF8(text, 24, "fonts/missing.ttf"), 0);
    EXPECT_EQ(width(""), 0);
    EXPECT_EQ(width(text, 0), 0);
    // GBK text measures as its conversion.
    EXPECT_EQ(StringHelper::getStringWidth_GB2312("\xCF\xF3\xC6\xE5 chess", 24, kFont), w);
}

TEST_F(StringHelperTest, Utf8ToUtf16StopsAtTheFirstInvalidByte) {
    // Some literals are split in two because a hex escape takes in all hex digits that follow:
    // "\xFFcd" would be read as one escape.
    struct Case {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"", u""},
        {"a中😀", u"a中😀"},
        {"ab\xFF"
         "cd",
         u"ab"},
        {"ab\xE4\xB8", u"ab"},  // truncated at the end
        {"\x80"
         "abc",
         u""},                    // lone continuation byte
        {"a\xC0\xAF", u"a"},      // overlong
        {"a\xED\xA0\x80", u"a"},  // encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(StringHelper::UTF8ToUTF16(c.in), c.out) << c.in;
    EXPECT_EQ(StringHelper::UTF16ToUTF8(u"a中😀"), "a中😀");
    // Each half of a pair that stands alone becomes U+FFFD, the bytes EF BF BD, and the letters
    // around it stay. The final 0 ends the string.
    const char16_t lone[] = {u'a', 0xD83D, u'b', 0xDE00, 0};
    EXPECT_EQ(StringHelper::UTF16ToUTF8(lone),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST_F(StringHelperTest, WidthFixCutsBeforeTheCharacterThatDoesNotFit) {
    const std::string text = "将军抽车 ok";
    int w = width(text);
    EXPECT_EQ(StringHelper::strWidthFix_UTF8(text, w, "...", 24, kFont), text);
    EXPECT_EQ(StringHelper::strWidthFix_UTF8(text, w + 50, "...", 24, kFont), text);
    // One pixel too few costs the last character. The suffix is put on top and not counted against
    // the limit, so the result may be wider than the limit.
    EXPECT_EQ(StringHelper::strWidthFix_UTF8(text, w - 1, "...", 24, kFont), "将军抽车 o...");
    EXPECT_EQ(StringHelper::strWidthFix_UTF8(text, width("将军"), "…", 24, kFont), "将军…");
    EXPECT_EQ(StringHelper::strWidthFix_UTF8(text, width("将军") + width("抽") - 1, "", 24, kFont),
              "将军");
    // When not even one character fits only the suffix is left, but an empty text stays empty.
    EXPECT_EQ(StringHelper::strWidthFix_UTF8(text, 0, "...", 24, kFont), "...");
    EXPECT_EQ(StringHelper::strWidthFix_UTF8("", 0, "...", 24, kFont), "");
}

TEST_F(StringHelperTest, WidthFixKeepsSurrogatePairsWhole) {
    const std::string text = "ab😀cd";
    // The emoji is two UTF-16 units. One pixel too few must drop both, since half a pair is not
    // valid text.
    EXPECT_EQ(StringHelper::strWidthFix_UTF8(text, width("ab😀") - 1, "..", 24, kFont), "ab..");
    EXPECT_EQ(StringHelper::strWidthFix_UTF8(text, width("ab😀"), "..", 24, kFont), "ab😀..");
}

TEST_F(StringHelperTest, WidthFixOfInvalidUtf8KeepsTheValidStart) {
    // The tail after the bad byte is dropped, never read past.
    const std::string text =
        "abc\xFF"
        "defghijklmnop";
    // The valid start fits the limit, yet the suffix is still added because the text was cut.
    std::string fixed = StringHelper::strWidthFix_UTF8(text, width("abc") + 1, "...", 24, kFont);
    EXPECT_EQ(fixed, "abc...");
}

TEST_F(StringHelperTest, ClipByHanziNumber) {
    engine::ui::Text* label = engine::ui::Text::create("", "微软雅黑", 20);
    const std::string longName = "一二三四五六七八九十";
    EXPECT_EQ(StringHelper::clipStringByHanziNumber(longName, nullptr, 2), longName);
    EXPECT_EQ(StringHelper::clipStringByHanziNumber("王", label, 2), "王");
    // The limit is the number of characters times the label's font size: 4 * 20 = 80. The label
    // only supplies font and size and keeps its own text.
    EXPECT_EQ(StringHelper::clipStringByHanziNumber(longName, label, 4),
              StringHelper::strWidthFix_UTF8(longName, 80, "...", 20, "微软雅黑"));
    EXPECT_NE(StringHelper::clipStringByHanziNumber(longName, label, 4), longName);
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getFontSize(), 20);
}

// A delimiter at the very start of what remains is not split at, and the rest becomes one piece:
// "a||b" gives "a" and then "|b". A delimiter at the end adds no empty piece, and an empty text
// gives an empty array.
TEST_F(StringHelperTest, Split) {
    struct Case {
        std::string text;
        std::vector<std::string> parts;
    } cases[] = {
        {"a|bb|ccc", {"a", "bb", "ccc"}},
        {"a||b", {"a", "|b"}},
        {"|a|b", {"|a|b"}},
        {"", {}},
        {"abc", {"abc"}},
        {"a|b|", {"a", "b"}},
        {"中|国", {"中", "国"}},
    };
    for (const auto& c : cases) {
        engine::Array* a = StringHelper::split(c.text, "|");
        EXPECT_GE(a->capacity(), 10);
        EXPECT_EQ(strings(a), c.parts) << c.text;
    }
    // A delimiter of several bytes is stepped over whole.
    EXPECT_EQ(strings(StringHelper::split("甲，乙", "，")), (std::vector<std::string>{"甲", "乙"}));
}
