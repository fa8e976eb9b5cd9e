// The campaign's rules apart from the table: puzzle set-ups and their refusals, points,
// titles, the result report, passed-level bookkeeping, and our own levels and puzzles: every
// chapter a multiple of 30 levels, every puzzle a forced mate, every picture a level names.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/FileUtils.h"
#include "models/PVEInfoModel.h"
#include "single/CampaignRules.h"
#include "xqengine/CXQAI.h"

namespace {

using ZorOdariClientConfig::TPiecesInfo;

// Holds the campaign's free functions to tables of inputs and results without a scene, then walks
// the built level data with the same functions. A puzzle goes from a list of men through
// buildPuzzleBoard into a 256-byte board, from there into the engine by AIStartByData, and
// redMatesWithin searches the position loaded last, because it is given no board of its own.
// layout wraps the men, written as piece code, column and row, in the config type that
// buildPuzzleBoard takes.
TPiecesInfo layout(std::initializer_list<ZorOdariClientConfig::TChessInfo> men) {
    TPiecesInfo info;
    info.iID = 1;
    info.vecChessInfo = men;
    return info;
}

TEST(CampaignRules, PuzzleSquaresCoverTheDrawnGridOnly) {
    struct Case {
        // The square is (posy + 2) * 16 + (12 - posx), so columns run backwards: 1,1 gives 3 * 16
        // + 11 = 59 and 9,10 gives 12 * 16 + 3 = 195. Outside columns 1 to 9 and rows 1 to 10 the
        // answer is -1.
        int posx, posy, square;
    } cases[] = {{1, 1, 59},  {9, 10, 195}, {5, 5, 7 * 16 + 7}, {0, 1, -1},
                 {10, 1, -1}, {1, 0, -1},   {1, 11, -1},        {-3, -3, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(campaign::puzzleSquare(c.posx, c.posy), c.square) << c.posx << "," << c.posy;
}

TEST(CampaignRules, APuzzleThatIsNoPositionIsRefused) {
    unsigned char board[256];
    std::string why;
    ASSERT_TRUE(
        campaign::buildPuzzleBoard(layout({{8, 5, 10}, {16, 5, 1}, {12, 1, 1}}), board, &why))
        << why;
    EXPECT_EQ(board[campaign::puzzleSquare(1, 1)], 12);
    EXPECT_EQ(board[campaign::puzzleSquare(5, 10)], 8);
    struct Case {
        // Apart from the empty list, each set differs from the accepted one above in a single man,
        // so the refusal can be put down to that man. Codes 8 and 16 are the two kings.
        TPiecesInfo info;
        const char* reason;
    } cases[] = {
        {layout({}), "no men"},
        {layout({{8, 5, 10}, {16, 5, 1}, {12, 0, 1}}), "off the board"},
        {layout({{8, 5, 10}, {16, 5, 1}, {12, 5, 11}}), "off the board"},
        {layout({{8, 5, 10}, {16, 5, 1}, {12, 5, 1}}), "two men on one square"},
        {layout({{8, 5, 10}, {12, 1, 1}}), "one king"},
        {layout({{8, 5, 10}, {16, 5, 1}, {8, 4, 10}}), "one king"},
        {layout({{8, 5, 10}, {16, 5, 1}, {23, 2, 2}}), "no piece code"},
    };
    for (const Case& c : cases) {
        // Cleared so that a reason left over from the case before cannot satisfy the search below.
        why.clear();
        EXPECT_FALSE(campaign::buildPuzzleBoard(c.info, board, &why)) << c.reason;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(CampaignRules, PointsTitlesAndTheReport) {
    struct Points {
        // Wins pay 5, 10 and 15 at difficulties 1 to 3 and 20 at 6. The loss costs 5 and the draw
        // changes nothing.
        GAMEOVERSTATE state;
        int difficulty, change;
    } points[] = {{GAMEOVER_WIN, 1, 5},  {GAMEOVER_WIN, 2, 10},  {GAMEOVER_WIN, 3, 15},
                  {GAMEOVER_WIN, 6, 20}, {GAMEOVER_LOSE, 2, -5}, {GAMEOVER_DRAW, 6, 0}};
    for (const Points& c : points)
        EXPECT_EQ(campaign::scoreChange(c.state, c.difficulty), c.change) << c.difficulty;
    struct Title {
        // Depths 2 and 8 have no title of their own: they get a single space and fall back to
        // level 100.
        int think;
        const char* title;
        int level;
    } titles[] = {{1, "初级棋手", 100}, {3, "中级棋手", 101}, {4, "高级棋手", 102},
                  {6, "特级大师", 103}, {2, " ", 100},        {8, " ", 100}};
    for (const Title& c : titles) {
        // Starting from -1 proves that the level is written for the untitled depths too.
        int level = -1;
        EXPECT_EQ(campaign::recordTitle(c.think, level), c.title) << c.think;
        EXPECT_EQ(level, c.level);
    }
    // The numbers all differ, so two swapped fields would show up.
    auto r = campaign::report(GAMEOVER_DRAW, 12, 33, 140, 1800000000);
    EXPECT_EQ(r.iTag0, 1) << "a draw is reported like a loss";
    EXPECT_EQ(r.iTag1, 12);
    EXPECT_EQ(r.iTag2, 33);
    EXPECT_EQ(r.lTag3, 140);
    EXPECT_EQ(r.lTime, 1800000000);
    EXPECT_EQ(campaign::report(GAMEOVER_WIN, 1, 1, 0, 0).iTag0, 0);
}

TEST(CampaignRules, AWinMovesOnOrKeepsTheBetterStepCount) {
    // applyWin edits the record it is given, so every case starts from a fresh one: current level
    // 7, with level 3 passed in 35 moves.
    auto info = [] {
        ZorOdariCommProto::TPlayerPVEInfo i;
        i.iCurrentPVELevel = 7;
        ZorOdariCommProto::TPlayerPVELevelInfo passed;
        passed.iLevelID = 3;
        passed.iStepNum = 35;
        i.vecLevelInfo.push_back(passed);
        return i;
    };
    struct Case {
        int level, steps;
        // Winning the current level sets both flags, moves 7 on to 8 and adds a second entry.
        // Beating an older level's count sets the second flag alone.
        bool advanced, changed;
        int current, storedOf3;
        size_t entries;
    } cases[] = {
        {7, 20, true, true, 8, 35, 2},    // the current level passed
        {3, 40, false, false, 7, 35, 1},  // more moves than before: the 35 stay
        {3, 35, false, false, 7, 35, 1},
        {3, 30, false, true, 7, 30, 1},   // fewer moves: the better count is kept
        {5, 10, false, false, 7, 35, 1},  // a level missing from the list changes nothing
    };
    for (const Case& c : cases) {
        auto i = info();
        campaign::Progress p = campaign::applyWin(i, c.level, c.steps);
        EXPECT_EQ(p.advanced, c.advanced) << c.level << " " << c.steps;
        EXPECT_EQ(p.stepsChanged, c.changed) << c.level << " " << c.steps;
        EXPECT_EQ(i.iCurrentPVELevel, c.current);
        EXPECT_EQ(i.vecLevelInfo.size(), c.entries);
        EXPECT_EQ(i.vecLevelInfo[0].iStepNum, c.storedOf3);
    }
}

TEST(CampaignRules, MateSearchTellsAForcedMateFromAnEscape) {
    unsigned char board[256];
    // The rook mates on the top rank: the king is held by the other rook on rank 2.
    ASSERT_TRUE(campaign::buildPuzzleBoard(layout({{8, 4, 10}, {16, 5, 1}, {12, 1, 2}, {12, 9, 5}}),
                                           board));
    CXQAI::AIStartByData(board, false);
    // The rook on column 9 goes from row 5 to row 1 and mates at once, so a limit of 2 leaves a
    // move to spare.
    EXPECT_TRUE(campaign::redMatesWithin(2));
    // A lone rook cannot force mate in one against a king with room.
    ASSERT_TRUE(campaign::buildPuzzleBoard(layout({{8, 4, 10}, {16, 5, 2}, {12, 1, 5}}), board));
    CXQAI::AIStartByData(board, false);
    EXPECT_FALSE(campaign::redMatesWithin(1));
}

class CampaignLevels : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path is set before the config is cleared, so that what the model reads afterwards
        // comes from the built resources and not from an earlier test's data.
        engine::FileUtils::getInstance()->setSearchPaths({std::string(ZORO_BUILD_RESOURCES) + "/"});
        PVEInfoModel::Get()->clearPVEConfig();
    }
    // FileUtils is shared by the whole test program, so the search path is put back for the tests
    // that follow.
    void TearDown() override { engine::FileUtils::getInstance()->setSearchPaths({}); }
};

TEST_F(CampaignLevels, EveryChapterIsPlayableAndEveryPuzzleIsAForcedMate) {
    PVEInfoModel* m = PVEInfoModel::Get();
    // Without a chapter the loops below would pass without checking anything.
    ASSERT_GT(m->getChapterSum(), 0);
    int levelId = 0, puzzles = 0;
    for (int c = 0; c < m->getChapterSum(); ++c) {
        ZorOdariClientConfig::TPVEChapter chapter;
        ASSERT_TRUE(m->getChapterByIndex(c, chapter));
        ASSERT_GT(chapter.iLevelSum, 0) << chapter.iID;
        EXPECT_EQ(chapter.iLevelSum % 30, 0) << "the map holds levels in thirties";
        // Ids count from 0 across the campaign, as the maps and the server do.
        for (int i = 0; i < chapter.iLevelSum; ++i, ++levelId) {
            ZorOdariClientConfig::TPVELevel level = m->getPVEConfigById(levelId);
            ASSERT_EQ(level.iID, levelId);
            EXPECT_GE(level.iAILevel, 1);
            EXPECT_GE(level.iPhysicalVal, 1);
            // Ids count from 0 but names and pictures from 1: id 0 is called level 1 and shows
            // RO_lv1.png.
            EXPECT_EQ(level.sLvlName, "第" + std::to_string(levelId + 1) + "关");
            // The pictures a level names: its role (also the engine's head) and, for every
            // fifth level, its point on the map.
            EXPECT_EQ(level.sResName,
                      "chess_gameover_common/RO_lv" + std::to_string(levelId + 1) + ".png");
            EXPECT_TRUE(
                std::filesystem::exists(std::string(ZORO_BUILD_RESOURCES) + "/" + level.sResName))
                << level.sResName;
            // A pieces id of 0 marks a level without a puzzle, which has no set-up to check.
            if (level.iPiecesID == 0) continue;
            ++puzzles;
            ZorOdariClientConfig::TPiecesInfo info;
            m->getPiecesConfigById(info, level.iPiecesID);
            unsigned char board[256];
            std::string why;
            ASSERT_TRUE(campaign::buildPuzzleBoard(info, board, &why)) << levelId << ": " << why;
            CXQAI::AIStartByData(board, false);
            // An expectation rather than an assertion, so one run lists all the puzzles that
            // cannot be solved.
            EXPECT_TRUE(campaign::redMatesWithin(2)) << "level " << levelId << " cannot be solved";
        }
    }
    EXPECT_GT(puzzles, 0);
    // No level names picture 0, because their numbers start at 1, so the loop above does not cover
    // it.
    EXPECT_TRUE(std::filesystem::exists(std::string(ZORO_BUILD_RESOURCES) +
                                        "/chess_gameover_common/RO_lv0.png"));
    EXPECT_TRUE(std::filesystem::exists(std::string(ZORO_BUILD_RESOURCES) +
                                        "/chess_pvemap_new/guanqia_points0.plist"));
}

}  // namespace
