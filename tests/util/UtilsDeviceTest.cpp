// Time, rank and text helpers, and the round head picture.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include "../support/ImageFiles.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/MaskedSprite.h"
#include "engine/TextureCache.h"
#include "util/Utils.h"
#include "util/VIPHelper.h"

namespace {

// Fake time in milliseconds. fakeNow() loads it on each call, so a test can change the time after
// SetUp() has installed the source. Nothing resets it between tests, so a test that depends on it
// sets it first.
std::atomic<uint64_t> g_nowMs{0};
uint64_t fakeNow() {
    return g_nowMs.load();
}

// The time source is a process-wide setting, so TearDown() hands back null to keep the fake clock
// out of tests that run later.
class FakeClock : public testing::Test {
  protected:
    void SetUp() override { Utils::setTimeSource(&fakeNow); }
    void TearDown() override { Utils::setTimeSource(nullptr); }
};

TEST_F(FakeClock, CurrentTimeIsReplaceableAndFallsBackToTheWallClock) {
    g_nowMs = 1234567;
    EXPECT_EQ(Utils::getCurrentTime(), 1234567u);
    // Null brings back the built-in clock. TearDown() passes null once more, which changes
    // nothing.
    Utils::setTimeSource(nullptr);
    auto wall = [] {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count());
    };
    // Reading the wall clock on both sides of the call needs no fixed tolerance: however slow the
    // machine is, the result has to fall between the two readings.
    uint64_t before = wall();
    uint64_t now = Utils::getCurrentTime();
    uint64_t after = wall();
    EXPECT_GE(now + 1, before);  // the two clocks round differently by at most a millisecond
    EXPECT_LE(now, after + 1);
}

TEST_F(FakeClock, TimeAgoTexts) {
    const int64_t now = 1700000000;
    // The 999 extra milliseconds must be cut off, not rounded up. Rounding would make the clock
    // 1700000001 and turn the first case into one second ago.
    g_nowMs = static_cast<uint64_t>(now) * 1000 + 999;  // milliseconds do not count
    // The first value is an age in seconds, not a stored time. Hours run on past a day: 24 h 59
    // min still reads as 24 hours, and only 25 hours becomes 1 day. Days likewise last through 7 d
    // 23 h, and 8 days is the first age to read as a week.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0秒前"},
        {59, "59秒前"},
        {60, "1分钟前"},
        {3599, "59分钟前"},
        {3600, "1小时前"},
        {24 * 3600 + 59 * 60, "24小时前"},
        {25 * 3600, "1天前"},
        {7 * 24 * 3600 + 23 * 3600, "7天前"},
        {8 * 24 * 3600, "一周前"},
        {-5, "-5秒前"},
        // Beyond 32 bits: the count is printed whole.
        {-5000000000LL, "-5000000000秒前"},
    };
    for (const auto& [ago, text] : cases) {
        SCOPED_TRACE(ago);
        // A negative age gives a stored time ahead of the clock: -5 asks about 1700000005, and the
        // text keeps the minus sign.
        EXPECT_EQ(Utils::getTimeString(now - ago), text);
    }
    // A stored time far outside the clock's range: the difference would not fit 64 bits.
    EXPECT_EQ(Utils::getTimeString(INT64_MIN), "一周前");
    EXPECT_EQ(Utils::getTimeString(INT64_MIN + 1), "一周前");
    // At this end the difference does fit: 1700000000 - INT64_MAX is -9223372035154775807, which
    // is printed in seconds like other future times.
    EXPECT_EQ(Utils::getTimeString(INT64_MAX), std::to_string(now - INT64_MAX) + "秒前");
}

TEST(RankTexts, LevelIndexAndTitleAreAppended) {
    // The rows sit on the edges of the bands: 29 is still level 1 and 30 opens level 2, 79 is
    // level 2 and 80 opens level 3. Level 1 has no lower end, so -100 belongs to it, and level 10
    // has no upper end.
    const std::tuple<int64_t, int, const char*> cases[] = {
        {-100, 1, "业余一级"},   {29, 1, "业余一级"},         {30, 2, "业余二级"},
        {79, 2, "业余二级"},     {80, 3, "业余三级"},         {239, 4, "业余四级"},
        {240, 5, "业余五级"},    {599, 6, "业余六级"},        {600, 7, "业余七级"},
        {1499, 8, "业余八级"},   {1500, 9, "业余九级"},       {29999, 9, "业余九级"},
        {30000, 10, "业余大师"}, {INT64_MAX, 10, "业余大师"},
    };
    for (const auto& [e, index, title] : cases) {
        SCOPED_TRACE(e);
        // The text starts with a prefix because getLvIndex() reports twice: the index is returned
        // and the title is added to what the caller already has.
        std::string text = "等级:";
        EXPECT_EQ(Utils::getLvIndex(e, text), index);
        EXPECT_EQ(text, std::string("等级:") + title);
    }
}

TEST(RankTexts, PercentWithinTheBand) {
    // The percentage is the way covered through the band, held between 5 and 95. For 55, in the
    // band from 30 to 80, that is 25 of 50, or 50. For 79 it would be 98 and is held at 95, while
    // 80 starts the next band at 5, not 0. Values below -30 read 95.
    const std::pair<int64_t, int> cases[] = {
        {0, 50},   {29, 95},  {30, 5},  {-30, 5}, {-31, 95}, {30000, 95}, {29999, 95},     {55, 50},
        {100, 28}, {1500, 5}, {79, 95}, {80, 5},  {899, 95}, {750, 50},   {INT64_MIN, 95},
    };
    for (const auto& [e, percent] : cases) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Utils::getLvPercent(e), percent);
    }
}

TEST(RankTexts, CampaignTitlesAndBarriers) {
    // Bands differ in width, so both edges matter: 1999 still has the title that starts at 1800,
    // and 2000 has the next. Scores under 1100, negative ones included, share the lowest title,
    // and 2600 has the highest listed here.
    const std::pair<int, const char*> cases[] = {
        {-1, "草民"},   {1099, "草民"}, {1100, "县丞"},   {1299, "县令"},   {1300, "都尉"},
        {1400, "校尉"}, {1500, "常侍"}, {1600, "中郎将"}, {1799, "太守"},   {1800, "刺史"},
        {1999, "刺史"}, {2000, "将军"}, {2200, "太尉"},   {2599, "大将军"}, {2600, "霸王"},
    };
    for (const auto& [s, title] : cases) {
        SCOPED_TRACE(s);
        std::string text = ">";
        Utils::loadLevel(s, text);
        EXPECT_EQ(text, std::string(">") + title);
    }
    std::string barrier = "闯关";
    // The number shown stops short of the one passed in: 25 comes out as 20, while 3 below stays
    // 3.
    Utils::loadBarrier(25, 0, barrier);
    EXPECT_EQ(barrier, "闯关第20关");
    // loadBarrier() appends, so without this the second result would follow the first in the same
    // string.
    barrier.clear();
    Utils::loadBarrier(3, 99, barrier);
    EXPECT_EQ(barrier, "第3关");
}

TEST(HeadUrl, SizeSuffixes) {
    // The flag picks the size at the end of the path: 100 for big, 132 otherwise. A size already
    // there is replaced together with what follows it, so "/40/x" becomes "/100". The 7 in "/u/7"
    // is not taken for a size, so one is added after it. With the flag off, 96 is left alone. An
    // empty URL stays empty.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"", true, ""},
        {"", false, ""},
        {"http://img.example/u/7/40", true, "http://img.example/u/7/100"},
        {"http://img.example/u/7/40/x", true, "http://img.example/u/7/100"},
        {"http://img.example/u/7/100", true, "http://img.example/u/7/100"},
        {"http://img.example/u/7", true, "http://img.example/u/7/100"},
        {"http://img.example/u/7/46", false, "http://img.example/u/7/132"},
        {"http://img.example/u/7/96", false, "http://img.example/u/7/96"},
        {"http://img.example/u/7/132", false, "http://img.example/u/7/132"},
        {"http://img.example/u/7", false, "http://img.example/u/7/132"},
    };
    for (const auto& [url, big, expected] : cases) {
        SCOPED_TRACE(std::string(url) + (big ? " big" : " small"));
        EXPECT_EQ(Utils::formatHeaderUrl(url, big), expected);
    }
}

TEST(TextHelpers, SplitString) {
    using V = std::vector<std::string>;
    // The delimiters are a set of characters, not one separator string: ",;" splits at either.
    // Empty pieces are dropped, so "---" yields none, and a null set yields none even for text
    // that has pieces.
    const std::tuple<const char*, const char*, V> cases[] = {
        {"a--b", "-", V{"a", "b"}}, {"-a-", "-", V{"a"}}, {"a,b;;c", ",;", V{"a", "b", "c"}},
        {"abc", "-", V{"abc"}},     {"---", "-", V{}},    {"", "-", V{}},
        {"a-b", nullptr, V{}},
    };
    for (const auto& [text, delims, expected] : cases) {
        SCOPED_TRACE(text);
        // The token already in the list shows that splitString() adds to it and does not clear it
        // first.
        V tokens = {"kept"};
        Utils::splitString(tokens, text, delims);
        V want = {"kept"};
        want.insert(want.end(), expected.begin(), expected.end());
        EXPECT_EQ(tokens, want);
    }
}

TEST(TextHelpers, OpenIdIsTheRestFromTheNinthPiece) {
    // Only pieces with text in them are counted, so the double dash in "1--2" does not shift the
    // ninth. The result runs to the end of the text with its delimiters, which is why "AB-CD"
    // comes back whole. Fewer than nine pieces, or null delimiters, give an empty string.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"1-2-3-4-5-6-7-8-ABCDEF", "-", "ABCDEF"},
        {"1-2-3-4-5-6-7-8-AB-CD", "-", "AB-CD"},
        {"1--2-3-4-5-6-7-8-AB", "-", "AB"},
        {"1-2-3-4-5-6-7-8", "-", ""},
        {"", "-", ""},
        {"1-2-3-4-5-6-7-8-9", nullptr, ""},
        // The piece's characters also occur earlier: still the 9th piece.
        {"7-2-3-4-5-6-7-8-7", "-", "7"},
    };
    for (const auto& [text, delims, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Utils::splitFindOpenidString(text, delims), expected);
    }
}

TEST(TextHelpers, ReplaceAllContinuesAfterEachReplacement) {
    std::string s = "aaa";
    // The search has to go on behind the inserted text. Here the replacement contains the pattern,
    // so starting again at the same place would never end; each of the three letters is doubled
    // once, giving six.
    Utils::stringReplaceAll(s, "a", "aa");
    EXPECT_EQ(s, "aaaaaa");
    s = "x--y--z";
    Utils::stringReplaceAll(s, "--", "-");
    EXPECT_EQ(s, "x-y-z");
    // An empty pattern would match at every position, so it must leave the text unchanged.
    Utils::stringReplaceAll(s, "", "q");
    EXPECT_EQ(s, "x-y-z");
}

TEST(VersionAndMembership, Constants) {
    EXPECT_EQ(Utils::getVersionName(), "V1.0.0.0");
    EXPECT_EQ(Utils::getVersionNumber(), 1000);
    EXPECT_EQ(Utils::getClientType(), 64);

    // The bits are not independent. 0x80 alone means normal and 0x800000 alone means year, but
    // 0x500000 answers false to everything, while the same bits together with 0x80 give luxury and
    // expand. 0x400080 has luxury without expand.
    const std::tuple<uint32_t, bool, bool, bool, bool, bool> cases[] = {
        // flags, normal, year, expand, luxury, any
        {0, false, false, false, false, false},      {0x80, true, false, false, false, true},
        {0x800000, false, true, false, false, true}, {0x400080, true, false, false, true, true},
        {0x500080, true, false, true, true, true},   {0x500000, false, false, false, false, false},
    };
    for (const auto& [flags, normal, year, expand, luxury, any] : cases) {
        SCOPED_TRACE(flags);
        VIPHelper v(flags);
        EXPECT_EQ(v.isNormalVip(), normal);
        EXPECT_EQ(v.isYearVip(), year);
        EXPECT_EQ(v.isExpandVip(), expand);
        EXPECT_EQ(v.isLuxury(), luxury);
        EXPECT_EQ(v.isVip(), any);
    }
}

// Lays out pictures whose sizes decide which mask is used, in a folder of their own for each test,
// so a test can delete some of them without harming the next.
class HeadSprite : public testing::Test {
  protected:
    void SetUp() override {
        zorotest::writePngHeader(path("defaultHead.png"), 100, 100);
        zorotest::writePngHeader(path("head_mask.png"), 120, 120);
        zorotest::writePngHeader(path("head_mask1.png"), 64, 64);
        zorotest::writePngHeader(path("small.png"), 50, 50);
        zorotest::writeJpegHeader(path("big.jpg"), 200, 200);
    }
    void TearDown() override {
        // The pool goes first, so that sprites waiting in it are released while the director still
        // exists.
        engine::AutoreleasePool::getInstance()->clear();
        engine::Director::destroyInstance();
    }
    std::string path(const std::string& name) const { return m_files.path(name); }
    // Gives null both for a null sprite and for one of another type, so a single ASSERT_NE covers
    // a missing head and an unmasked one.
    static engine::MaskedSprite* masked(engine::Sprite* s) {
        return dynamic_cast<engine::MaskedSprite*>(s);
    }

    zorotest::ScopedSearchDir m_files;
};

TEST_F(HeadSprite, SmallPicturesGetTheSmallMaskScaledTo80) {
    engine::MaskedSprite* head = masked(Utils::getHeadSprite(engine::Sprite::create("small.png")));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getTextureFile(), "small.png");
    EXPECT_EQ(head->getMaskFile(), "head_mask1.png");
    // The check is on the size on screen, scale times content size, so it holds whatever the
    // content size is: a width of 50 would need a scale of 1.6, a width of 64 one of 1.25.
    EXPECT_FLOAT_EQ(head->getScaleX() * head->getContentSize().width, 80);
    EXPECT_FLOAT_EQ(head->getScaleY() * head->getContentSize().height, 80);
}

TEST_F(HeadSprite, LargePicturesGetTheLargeMaskUnscaled) {
    engine::MaskedSprite* head = masked(Utils::getHeadSprite(engine::Sprite::create("big.jpg")));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getTextureFile(), "big.jpg");
    EXPECT_EQ(head->getMaskFile(), "head_mask.png");
    EXPECT_EQ(head->getScale(), 1.0f);
}

TEST_F(HeadSprite, NullAndFailedMaskingFallBackToTheDefaultHead) {
    engine::MaskedSprite* head = masked(Utils::getHeadSprite(nullptr));
    // With no sprite at all, the default picture is 100 x 100 and takes the large mask. The sprite
    // without a picture further down ends with the small mask instead.
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getTextureFile(), "defaultHead.png");
    EXPECT_EQ(head->getMaskFile(), "head_mask.png");

    // A sprite without a picture cannot be masked: the default head, small mask, unscaled.
    head = masked(Utils::getHeadSprite(engine::Sprite::create()));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getTextureFile(), "defaultHead.png");
    EXPECT_EQ(head->getMaskFile(), "head_mask1.png");
    EXPECT_EQ(head->getScale(), 1.0f);

    // Pictures once loaded stay in the texture cache: drop them with the files.
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    std::filesystem::remove(path("head_mask.png"));
    cache->removeAllTextures();
    // defaultHead.png and head_mask1.png still exist here, yet the result is null: the fallback
    // does not switch to the other mask when the large one is gone.
    EXPECT_EQ(Utils::getHeadSprite(engine::Sprite::create("big.jpg")), nullptr);
    std::filesystem::remove(path("defaultHead.png"));
    cache->removeAllTextures();
    // Now the default picture is missing as well as its mask, so there is nothing left to fall
    // back to, and callers must be ready for null.
    EXPECT_EQ(Utils::getHeadSprite(nullptr), nullptr);
}

}  // namespace
