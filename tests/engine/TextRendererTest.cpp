/*
 * Checks text measuring and glyph lookup without drawing anything. Most tests go through the local
 * measure helper, which returns just the size, and compare one measurement with another, so few
 * depend on the metrics of the font installed. The failure test calls the renderer directly
 * because it needs the returned bool too. The system font file is shared by the whole process, so
 * a test that changes it must put it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/TextRenderer.h"

using engine::Size;
using engine::TextRenderer;

namespace {

Size measure(const std::string& text, float size = 24,
             const std::string& font = "Microsoft YaHei") {
    // Starts at -1 x -1, a size no measurement gives, so a call that wrote nothing would not pass
    // for an empty result. The bool is dropped here.
    Size s(-1, -1);
    TextRenderer::measure(text, font, size, &s);
    return s;
}

}  // namespace

// Different family names must lead to the same font, so the same string measures exactly alike
// under each.
TEST(TextRenderer, SystemFontNamesShareTheCjkFont) {
    Size yahei = measure("象棋 Chess");
    EXPECT_GT(yahei.width, 0);
    EXPECT_GT(yahei.height, 0);
    for (const char* name : {"微软雅黑", "", "Arial", "Helvetica"}) {
        Size s = measure("象棋 Chess", 24, name);
        EXPECT_EQ(s.width, yahei.width) << name;
        EXPECT_EQ(s.height, yahei.height) << name;
    }
    // A CJK font: its own glyphs for Chinese characters and full-width punctuation.
    for (uint32_t c : {0x8C61u, 0x5FAEu, 0x3002u, 0xFF0Cu, 0x554Au})
        EXPECT_TRUE(TextRenderer::hasGlyph("微软雅黑", c)) << c;
    EXPECT_FALSE(TextRenderer::hasGlyph("微软雅黑", 0x10FFFD));
    // A font file name that cannot be found is not replaced by the system font, so even a plain
    // letter has no glyph.
    EXPECT_FALSE(TextRenderer::hasGlyph("fonts/none.ttf", 'a'));
}

TEST(TextRenderer, WidthIsTheSumOfItsCharactersAndTheWidestLine) {
    // Exact equality: widths add up with no kerning between neighbours, even where Latin and
    // Chinese characters meet.
    EXPECT_EQ(measure("ab中").width, measure("a").width + measure("b").width + measure("中").width);
    Size one = measure("楚河");
    Size two = measure("楚河\n汉");
    EXPECT_EQ(two.width, one.width);
    EXPECT_EQ(two.height, 2 * one.height);
    // Here the widest line is the last one; above it was the first.
    EXPECT_EQ(measure("a\nbbbb").width, measure("bbbb").width);
    EXPECT_GT(measure("中", 48).width, measure("中", 24).width);
}

TEST(TextRenderer, FailuresGiveZero) {
    // Starts non-zero so that the check for zero proves the failed call wrote to it.
    Size s(5, 5);
    EXPECT_FALSE(TextRenderer::measure("", "Microsoft YaHei", 24, &s));
    EXPECT_EQ(s, Size::ZERO);
    EXPECT_FALSE(TextRenderer::measure("a", "Microsoft YaHei", 0, &s));
    EXPECT_FALSE(TextRenderer::measure("a", "Microsoft YaHei", -3, &s));
    EXPECT_FALSE(TextRenderer::measure("a", "fonts/none.ttf", 24, &s));
    EXPECT_EQ(s, Size::ZERO);

    const std::string saved = TextRenderer::getSystemFontFile();
    TextRenderer::setSystemFontFile("/nonexistent/font.ttc");
    EXPECT_FALSE(TextRenderer::measure("a", "Microsoft YaHei", 24, &s));
    // The checks around this are non-fatal, so the saved font file is restored even if one of them
    // fails.
    TextRenderer::setSystemFontFile(saved);
    // The same call works again, so the failure with the missing file is not remembered.
    EXPECT_TRUE(TextRenderer::measure("a", "Microsoft YaHei", 24, &s));
}

TEST(TextRenderer, InvalidUtf8IsDrawnByteByByte) {
    // These three bytes are U+FFFD, the replacement character; its width is the unit for each
    // invalid byte below.
    const float box = measure("\xEF\xBF\xBD").width;
    // Two bytes of a three-byte sequence count as two boxes, not as one broken character.
    EXPECT_EQ(measure("\xE4\xB8").width, 2 * box);  // truncated at the end
    EXPECT_EQ(measure("a\xFF").width, measure("a").width + box);
    // An overlong form of '/': it must not be decoded to the slash, so both bytes become boxes.
    EXPECT_EQ(measure("\xC0\xAF").width, 2 * box);  // overlong
    EXPECT_EQ(measure("\xE4\xB8\x80").width, measure("一").width);
}
