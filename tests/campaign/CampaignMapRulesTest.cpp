// The map's rules: chapter states over three chapters of thirty levels, the serpentine focus
// grid, boss and picture levels, stars and the countdown text.
#include <gtest/gtest.h>

#include "campaign/CampaignMapRules.h"

namespace {
using campaignmap::ChapterState;

// Levels and the current level count from 0, so the three chapters start at 0, 30 and 60. The
// current level is the first one not passed: at 60, levels 30..59 are done, which makes chapter 2
// passed and opens chapter 3.
TEST(CampaignMapRules, ChapterStatesFollowTheFirstLevelNotPassed) {
    struct Case {
        unsigned current;
        ChapterState states[3];
    } cases[] = {
        {45, {ChapterState::Passed, ChapterState::InProgress, ChapterState::Locked}},
        {58, {ChapterState::Passed, ChapterState::InProgress, ChapterState::Locked}},
        // Level 59 is chapter 2's last and not passed yet: chapter 3 stays shut.
        {59, {ChapterState::Passed, ChapterState::InProgress, ChapterState::Locked}},
        {60, {ChapterState::Passed, ChapterState::Passed, ChapterState::InProgress}},
        {0, {ChapterState::InProgress, ChapterState::Locked, ChapterState::Locked}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(campaignmap::chapterState(30, 30u * i, c.current), c.states[i])
                << "CL " << c.current << " chapter " << i + 1;
    // A chapter without levels is not online, even when the current level (200) lies beyond its
    // start (90).
    EXPECT_EQ(campaignmap::chapterState(0, 90, 200), ChapterState::NotOnline);
    EXPECT_STREQ(campaignmap::chapterStateImage(ChapterState::Locked), "map_chapter_Llocked.png");
    EXPECT_TRUE(campaignmap::chapterCovered(ChapterState::NotOnline));
    EXPECT_FALSE(campaignmap::chapterPlayable(ChapterState::Locked));
}

TEST(CampaignMapRules, TheGridRunsLikeThePath) {
    campaignmap::FocusGrid grid(30);
    EXPECT_EQ(grid.rows(), 10);
    // Every second row runs right to left, so row 1 holds 5, 4, 3. cellOf must undo position: 5
    // goes back to row 1, column 0.
    const int expected[3][3] = {{0, 1, 2}, {5, 4, 3}, {6, 7, 8}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(grid.position(r, c), expected[r][c]);
            // Starting from -1 shows that cellOf really writes both values, also for row 0 and
            // column 0.
            int row = -1, column = -1;
            ASSERT_TRUE(grid.cellOf(expected[r][c], row, column));
            EXPECT_EQ(row, r);
            EXPECT_EQ(column, c);
        }
    // Thirty levels, three to a row, fill rows 0..9, so row 10 and position 30 are both just
    // outside.
    EXPECT_EQ(grid.position(10, 0), -1);
    int row, column;
    EXPECT_FALSE(grid.cellOf(30, row, column));
    // One level more needs an eleventh row with a single cell. Row 10 runs left to right, so level
    // 30 stands in column 0.
    campaignmap::FocusGrid odd(31);
    EXPECT_EQ(odd.rows(), 11);
    EXPECT_EQ(odd.position(10, 0), 30);
    EXPECT_EQ(odd.position(10, 1), -1) << "past the last level";
    // A page holds six levels: thirty make pages 0..4, and the step from 5 to 6 crosses the first
    // page border.
    EXPECT_EQ(campaignmap::lastPage(30), 4);
    EXPECT_EQ(campaignmap::pageOf(5), 0);
    EXPECT_EQ(campaignmap::pageOf(6), 1);
}

TEST(CampaignMapRules, BossesPicturesStarsAndTime) {
    // Ids count from 0, so 9 is the tenth level. 129 fits the same step of ten but is refused, as
    // 124 is for the pictures below.
    EXPECT_TRUE(campaignmap::isBossLevel(9));
    EXPECT_TRUE(campaignmap::isBossLevel(119));
    EXPECT_FALSE(campaignmap::isBossLevel(129));
    EXPECT_FALSE(campaignmap::isBossLevel(10));
    EXPECT_TRUE(campaignmap::showsLevelPicture(4));
    EXPECT_TRUE(campaignmap::showsLevelPicture(119));
    EXPECT_FALSE(campaignmap::showsLevelPicture(124));
    // Both sides of each limit: 30 steps still earn three stars and 60 still two, while zero or
    // negative counts earn none.
    const std::pair<int, int> stars[] = {{0, 0},  {-3, 0}, {1, 3}, {30, 3},
                                         {31, 2}, {60, 2}, {61, 1}};
    for (auto [steps, n] : stars) EXPECT_EQ(campaignmap::starsForSteps(steps), n) << steps;
    EXPECT_EQ(campaignmap::timeToStr(125), "02:05");
    // 3725 is 3600 + 125; the hour is not padded, the minutes and seconds are.
    EXPECT_EQ(campaignmap::timeToStr(3725), "1:02:05") << "the hours are kept";
    EXPECT_EQ(campaignmap::timeToStr(0), "00:00");
    EXPECT_EQ(campaignmap::flagAnimationKey(7, 1), "7|1|PVE_SHOW_FLAG_ANIMATION");
}

}  // namespace
