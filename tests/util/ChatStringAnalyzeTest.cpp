/*
 * Tests how a chat message is split into lines, measured, and turned into rich-text elements. A
 * layout call stores the lines, the emoticon width and the skip flag in static members, which the
 * measuring and showing functions then read. Tests that measure or show therefore run a layout
 * first, and the fixture puts the static state back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/ui/RichText.h"
#include "util/ChatStringAnalyze.h"
#include "util/GB2312ToUTF_8.h"
#include "util/StringHelper.h"

using engine::ui::RichElement;
using engine::ui::RichElementImage;
using engine::ui::RichElementText;
using engine::ui::RichText;
using Lines = std::vector<std::string>;

namespace {

const std::string kFont = "Microsoft YaHei";

// Expected widths come from the same font measuring as the layout, so no glyph width is written
// into the tests.
int width(const std::string& s, int size = 28) {
    return StringHelper::getStringWidth_UTF8(s, static_cast<float>(size), kFont);
}

// Returns a copy, because ChatStringAnalyzeMsg hands out a reference to one shared vector that its
// next call refills.
Lines layout(const std::string& msg, int lineWidth = 420, bool skipEmo = false, int size = 28) {
    return ChatStringAnalyze::ChatStringAnalyzeMsg(msg, size, lineWidth, skipEmo);
}

std::string join(const Lines& lines) {
    std::string s;
    for (const auto& l : lines) s += l;
    return s;
}

// What a rich-text widget holds, one entry per element: "T:text" or "I:frame".
std::vector<std::string> elements(RichText* rt) {
    std::vector<std::string> v;
    for (int i = 0; i < rt->getElementCount(); ++i) {
        RichElement* e = rt->getElement(i);
        if (e->getType() == RichElement::Type::TEXT)
            v.push_back("T:" + static_cast<RichElementText*>(e)->getText());
        else
            v.push_back("I:" + static_cast<RichElementImage*>(e)->getFilePath());
    }
    return v;
}

class ChatStringAnalyzeTest : public ::testing::Test {
  protected:
    // The empty message empties the shared lines and turns skipEmo off again, so a test that set
    // it does not change the next one. Clearing the pool lets go of the widgets that the tests
    // made with create(), as no frame runs here to drain it.
    void TearDown() override {
        ChatStringAnalyze::ChatStringAnalyzeMsg("", 28, 420, false);
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->clear();
    }
};

}  // namespace

// A break at the very end leaves an empty last line, yet "a\n\nb" yields no empty line between its
// two parts. An empty message has no lines at all, while a lone "\n" has one empty line.
TEST_F(ChatStringAnalyzeTest, LineBreaks) {
    struct Case {
        std::string msg;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"你好\r\n再见", {"你好", "再见"}},
        {"你好\n再见", {"你好", "再见"}},
        {"你好\n", {"你好", ""}},
        {"你好\r\n", {"你好", ""}},
        {"a\rb", {"a\rb"}},  // a lone CR is no break
        {"a\n\nb", {"a", "b"}},
        {"/wx\n/pz", {"/wx", "/pz"}},
    };
    for (const auto& c : cases) EXPECT_EQ(layout(c.msg), c.lines) << c.msg;
}

TEST_F(ChatStringAnalyzeTest, LongTextBreaksAtTheLineWidthLessOneCharacter) {
    const std::string msg =
        "红方先走，黑方后走，轮流各走一着，直至分出胜负和棋为止。Every move counts!";
    const int lineWidth = 300;
    // The layout keeps one full-width character in reserve, so a line ends once it is wider than
    // 300 less the width of 啊.
    const int margin = width("啊");
    Lines lines = layout(msg, lineWidth);
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(join(lines), msg);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::u16string units = StringHelper::UTF8ToUTF16(lines[i]);
        ASSERT_FALSE(units.empty());
        int full = StringHelper::getStringWidth_UTF16(units, 28, kFont);
        int withoutLast =
            StringHelper::getStringWidth_UTF16(units.substr(0, units.size() - 1), 28, kFont);
        // The character that crosses the limit stays on its line: without it the line still fits,
        // with it the line is too wide. The last line may end early, so only the lines before it
        // must cross. Cutting one UTF-16 unit removes a whole character, since this message has no
        // surrogate pairs.
        EXPECT_LE(withoutLast, lineWidth - margin) << i;
        if (i + 1 < lines.size()) {
            EXPECT_GT(full, lineWidth - margin) << i;
        }
    }
}

TEST_F(ChatStringAnalyzeTest, EmoticonsTakeTheirWidthAndMoveToTheNextLine) {
    // An emoticon is 46 wide, so two take 92 of the 100 and a third would need 138. Unlike a text
    // character, an emoticon that does not fit moves to the next line whole.
    EXPECT_EQ(layout("/wx/pz/se/fd/dy", 100), (Lines{"/wx/pz", "/se/fd", "/dy"}));
    EXPECT_EQ(ChatStringAnalyze::faceSpriteWidth, ChatStringAnalyze::FACE_WIDTH);
    EXPECT_EQ(layout("/shuai/shui", 46), (Lines{"/shuai", "/shui"}));
    // Exactly 92 still holds both, so the one-character reserve for text does not apply to
    // emoticons.
    EXPECT_EQ(layout("/shuai/shui", 92), (Lines{"/shuai/shui"}));
}

// Each line has to take at least one item even when nothing fits, or the split would never end.
// "a/wxb" has three items, hence at most three lines; where its text breaks depends on the font.
TEST_F(ChatStringAnalyzeTest, LineNarrowerThanAnEmoticonStillMakesProgress) {
    for (int lineWidth : {45, 10, 0, -5}) {
        EXPECT_EQ(layout("/wx/wx/wx", lineWidth), (Lines{"/wx", "/wx", "/wx"})) << lineWidth;
        Lines mixed = layout("a/wxb", lineWidth);
        EXPECT_EQ(join(mixed), "a/wxb") << lineWidth;
        EXPECT_LE(mixed.size(), 3u) << lineWidth;
    }
}

TEST_F(ChatStringAnalyzeTest, SlashWithoutCodeIsAnOrdinaryCharacter) {
    layout("", 420);  // sets the emoticon width
    EXPECT_EQ(layout("a/b"), (Lines{"a/b"}));
    EXPECT_EQ(layout("//wx"), (Lines{"//wx"}));
    EXPECT_EQ(ChatStringAnalyze::getUTF8StringWidth("/s", 28, kFont), width("/") + width("s"));
    // The first slash begins no code and counts as a glyph; the scan then moves on by one
    // character and finds "/wx".
    EXPECT_EQ(ChatStringAnalyze::getUTF8StringWidth("//wx", 28, kFont), width("/") + 46);
    EXPECT_FALSE(ChatStringAnalyze::isFaceInString("a/b c/ /"));
    EXPECT_FALSE(ChatStringAnalyze::isFaceInString(""));
    EXPECT_TRUE(ChatStringAnalyze::isFaceInString("a/b/wx"));
    EXPECT_TRUE(ChatStringAnalyze::isFaceInString("😀/oh"));
    // A "/" that begins no code is measured as wide as its glyph in the layout too.
    int lineWidth = width("a/") + width("啊") - 1;
    // Less the reserve, the limit is one below the width of "a/", so the slash itself crosses it
    // and "b" starts a new line.
    EXPECT_EQ(layout("a/b", lineWidth), (Lines{"a/", "b"}));
}

TEST_F(ChatStringAnalyzeTest, ChatTextWidth) {
    // getUTF8StringWidth has no parameter for the emoticon width; it uses the one left by the last
    // layout.
    layout("x");
    EXPECT_EQ(ChatStringAnalyze::getUTF8StringWidth("", 28, kFont), 0);
    EXPECT_EQ(ChatStringAnalyze::getUTF8StringWidth("/wx", 28, kFont), 46);
    EXPECT_EQ(ChatStringAnalyze::getUTF8StringWidth("好/wx棋/oh", 28, kFont),
              width("好") + width("棋") + 2 * 46);
    EXPECT_EQ(ChatStringAnalyze::getUTF8StringWidth("好棋", 24, "微软雅黑"),
              StringHelper::getStringWidth_UTF8("好棋", 24, "微软雅黑"));
}

TEST_F(ChatStringAnalyzeTest, SkipEmoGivesCodesNoWidthAndNoPicture) {
    // With a width of 0 all five codes fit into 100. They stay in the line's text and are dropped
    // only when showStringLine builds the elements.
    EXPECT_EQ(layout("/wx/pz/se/fd/dy", 100, true), (Lines{"/wx/pz/se/fd/dy"}));
    EXPECT_TRUE(ChatStringAnalyze::skipEmo);
    EXPECT_EQ(ChatStringAnalyze::faceSpriteWidth, 0);
    EXPECT_EQ(ChatStringAnalyze::getUTF8StringWidth("a/wx", 28, kFont), width("a"));

    RichText* rt = RichText::create();
    ChatStringAnalyze::showStringLine(rt, "好/wx棋", engine::Color3B(1, 2, 3));
    EXPECT_EQ(elements(rt), (std::vector<std::string>{"T:好", "T:棋"}));

    layout("x", 420, false);
    EXPECT_FALSE(ChatStringAnalyze::skipEmo);
    // The widget still holds two elements from the call above and must end with three, not five:
    // showStringLine empties it before filling it.
    ChatStringAnalyze::showStringLine(rt, "好/wx棋", engine::Color3B(1, 2, 3));
    EXPECT_EQ(elements(rt), (std::vector<std::string>{"T:好", "I:xitong_01.png", "T:棋"}));
}

TEST_F(ChatStringAnalyzeTest, ShowStringLineElements) {
    layout("x");
    RichText* rt = RichText::create();
    const engine::Color3B gold(255, 218, 147);
    // Text between codes becomes one element, and neighbouring codes get no empty text between
    // them. "1/2/shuai/" gives "1/2", then the picture of index 36, which is xitong_37.png, then
    // the last "/".
    struct Case {
        std::string line;
        std::vector<std::string> elements;
    } cases[] = {
        {"", {}},
        {"只有文字", {"T:只有文字"}},
        {"/oh", {"I:xitong_54.png"}},
        {"/s/wx", {"T:/s", "I:xitong_01.png"}},
        {"a/wx/pzb", {"T:a", "I:xitong_01.png", "I:xitong_02.png", "T:b"}},
        {"1/2/shuai/", {"T:1/2", "I:xitong_37.png", "T:/"}},
    };
    for (const auto& c : cases) {
        ChatStringAnalyze::showStringLine(rt, c.line, gold);
        EXPECT_EQ(elements(rt), c.elements) << c.line;
    }
    ChatStringAnalyze::showStringLine(rt, "字/wx", gold);
    auto* text = static_cast<RichElementText*>(rt->getElement(0));
    EXPECT_EQ(text->getColor(), gold);
    EXPECT_EQ(text->getOpacity(), 255);
    EXPECT_EQ(text->getFontName(), "微软雅黑");
    EXPECT_EQ(text->getFontSize(), 28);
    auto* image = static_cast<RichElementImage*>(rt->getElement(1));
    // The colour passed in is for text only; a picture stays white so that it is not tinted.
    EXPECT_EQ(image->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(image->getOpacity(), 255);
    EXPECT_EQ(image->getTextureType(), engine::ui::TextureResType::PLIST);

    // A null widget, an empty text and a null frame name are each ignored, which leaves the two
    // elements from before.
    ChatStringAnalyze::showStringLine(nullptr, "a/wx", gold);
    ChatStringAnalyze::addRichTextText(rt, "", gold);
    ChatStringAnalyze::addRichTextImage(rt, nullptr, gold);
    EXPECT_EQ(rt->getElementCount(), 2);
}

TEST_F(ChatStringAnalyzeTest, InvalidUtf8NeverLeavesTheText) {
    // A GBK text with a stray lead byte keeps that byte after conversion.
    std::string converted = GBK_HELPER::GB2312ToUTF_8("\xD2\xBB\xB8\xF6\x81", 5);
    EXPECT_EQ(layout(converted), (Lines{"一个"}));
    EXPECT_EQ(ChatStringAnalyze::getUTF8StringWidth(converted, 28, kFont), width("一个"));
    EXPECT_GT(width(converted), width("一个"));  // the renderer draws the stray byte
    EXPECT_EQ(layout("ab\xE4\xB8"), (Lines{"ab"}));
    EXPECT_EQ(layout("\xFF\xFE"), Lines{});
    // "/w" is the start of a real code and the byte after it begins a sequence that never ends, so
    // matching has to stop at the end of the text.
    EXPECT_EQ(layout("/w\xE4"), (Lines{"/w"}));
    EXPECT_FALSE(ChatStringAnalyze::isFaceInString("/w\xE4"));
    RichText* rt = RichText::create();
    ChatStringAnalyze::showStringLine(rt, "/w\xE4", engine::Color3B());
    // showStringLine passes its text on unchanged, so removing broken bytes is the layout's work.
    EXPECT_EQ(elements(rt), (std::vector<std::string>{"T:/w\xE4"}));
}

TEST_F(ChatStringAnalyzeTest, EachCallStartsANewLayout) {
    Lines& first = ChatStringAnalyze::ChatStringAnalyzeMsg("a\nb", 28, 420, false);
    EXPECT_EQ(first.size(), 2u);
    Lines& second = ChatStringAnalyze::ChatStringAnalyzeMsg("c", 28, 420, false);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second, (Lines{"c"}));
    // splitTalkUTF8Msg appends to stringDisplay without emptying it, so "c" is still there; only
    // ChatStringAnalyzeMsg starts afresh.
    ChatStringAnalyze::splitTalkUTF8Msg("d", 28, 420);
    EXPECT_EQ(ChatStringAnalyze::stringDisplay, (Lines{"c", "d"}));
}
