// Rank models: the score distribution read from its document, and the stored rank replies.
#include <gtest/gtest.h>

#include <string>

#include "models/RankInfoModel.h"
#include "models/RankRangeModel.h"
#include "models/RankUpInfoModel.h"

namespace {

// Hands over pointer and length, as for a received buffer. The result tells whether the document
// could be read, not whether it gave a usable table.
bool load(const std::string& doc) {
    return RankRangeModel::Get()->setRankRangeData(doc.data(), static_cast<int>(doc.size()));
}

// Two ranges of 50 entries each, 100 in total, so a share in percent equals the number of entries
// below the score.
const char* const kTwoRanges =
    "<Root><Main>RangeNum=2\n</Main>"
    "<Ranged0>Low=0\nHigh=100\nNum=50\n</Ranged0>"
    "<Ranged1>Low=100\nHigh=200\nNum=50\n</Ranged1></Root>";

TEST(RankRangeModelTest, ShareBelowAScoreInterpolatesItsRange) {
    RankRangeModel* m = RankRangeModel::Get();
    // The model is a singleton, so the table is emptied first. Without a table the answer is "0%",
    // while a computed zero reads "0.00%".
    m->setRankRangeData(nullptr, 0);
    EXPECT_EQ(m->getRankRange(10), "0%");
    ASSERT_TRUE(load(kTwoRanges));
    // For 150 the first range counts in full and half of the second is added: 50 + 50 * 50 / 100 =
    // 75. For 25 the result would be 12.5, but entries are whole numbers, so it is cut to 12.
    struct {
        long long score;
        const char* share;
    } cases[] = {{150, "75.00%"}, {100, "50.00%"}, {200, "100.00%"}, {25, "12.00%"}};
    for (auto c : cases) EXPECT_EQ(m->getRankRange(c.score), c.share) << c.score;
}

TEST(RankRangeModelTest, ScoresOutsideEveryRangeAreClampedToTheScale) {
    RankRangeModel* m = RankRangeModel::Get();
    ASSERT_TRUE(load(kTwoRanges));
    // Interpolating in the first range gives 50 * -500 / 100 = -250 entries, which is held at 0.
    EXPECT_EQ(m->getRankRange(-500), "0.00%");
    EXPECT_EQ(m->getRankRange(1000000), "100.00%");  // no range holds it: the first is used
    ASSERT_TRUE(
        load("<R><Main>RangeNum=1\n</Main><Ranged0>Low=10\nHigh=20\nNum=5\n</Ranged0></R>"));
    // Here 5 * (5000 - 10) / 10 = 2495 entries out of 5, held at 100 percent.
    EXPECT_EQ(m->getRankRange(5000), "100.00%");
}

TEST(RankRangeModelTest, HostileDocumentsNeitherDivideByZeroNorAllocateTheirCount) {
    RankRangeModel* m = RankRangeModel::Get();
    // Announced counts beyond what the document can hold, or negative, give no table.
    ASSERT_TRUE(load("<R><Main>RangeNum=2000000000\n</Main></R>"));
    // The load still succeeds, because the document itself is well formed; only the table stays
    // empty.
    EXPECT_EQ(m->getRangeCount(), 0);
    EXPECT_EQ(m->getRankRange(5), "0%");
    ASSERT_TRUE(load("<R><Main>RangeNum=-3\n</Main></R>"));
    EXPECT_EQ(m->getRangeCount(), 0);
    // All counts 0, and a range whose low equals its high.
    ASSERT_TRUE(load("<R><Main>RangeNum=1\n</Main><Ranged0>Low=5\nHigh=5\nNum=0\n</Ranged0></R>"));
    // The table exists but its total is 0, so the share is given as zero without dividing.
    EXPECT_EQ(m->getRankRange(5), "0.00%");
    ASSERT_TRUE(load("<R><Main>RangeNum=1\n</Main><Ranged0>Low=5\nHigh=5\nNum=4\n</Ranged0></R>"));
    // A range without width cannot be interpolated: a score at its bound takes all of its entries,
    // a score below takes none.
    EXPECT_EQ(m->getRankRange(5), "100.00%");
    EXPECT_EQ(m->getRankRange(4), "0.00%");
}

TEST(RankRangeModelTest, SecondMainReplacesTheTableAndOutOfOrderRangesAreSkipped) {
    RankRangeModel* m = RankRangeModel::Get();
    ASSERT_TRUE(
        load("<R><Main>RangeNum=3\n</Main><Ranged0>Low=0\nHigh=10\nNum=1\n</Ranged0>"
             "<Main>RangeNum=1\n</Main><Ranged5>Low=0\nHigh=10\nNum=9\n</Ranged5>"
             "<Ranged0>Low=0\nHigh=10\nNum=4\n</Ranged0></R>"));
    // The second Main drops the table of three and starts one of size 1. "Ranged5" then stands at
    // position 0 and does not match it, so its count of 9 is not taken either.
    ASSERT_EQ(m->getRangeCount(), 1);
    EXPECT_EQ(m->getRanges()[0].count, 0);  // "Ranged0" came second, at index 1
    // The tags are left open, so the load reports failure.
    EXPECT_FALSE(load("<R><Main>RangeNum=1"));
}

TEST(RankInfoModelTest, ClearingEmptiesEveryListTheLadderOnesToo) {
    RankInfoModel* m = RankInfoModel::Get();
    ZorOdariZoneProto::TResponseFriendsRank r;
    r.iRankType = 10001;
    r.iTag8 = 3;
    r.vecRankInfo.resize(2);
    ZorOdariZoneProto::TRankRule rule;
    r.vecRules = {rule};
    r.stMyRankInfo.iRankNo = 9;
    r.stMyRankInfo.vecValue = {1, 2};
    m->setFriMatchInfo(r);
    m->setCurLevelFriMatchInfo(r);
    m->setFriChessRankData(r);
    m->clearRankInfoData();
    for (auto* held :
         {m->getFriMatchInfo(), m->getCurLevelFriMatchInfo(), m->getFriChessRankData()}) {
        EXPECT_TRUE(held->vecRankInfo.empty());
        EXPECT_EQ(held->iRankType, 0);
        EXPECT_EQ(held->iTag8, 0);
        EXPECT_EQ(held->stMyRankInfo.iRankNo, 0);
        // True is the cleared state of this flag, not false.
        EXPECT_TRUE(held->stMyRankInfo.bRated);
        EXPECT_EQ(held->vecRules.size(), 1u);               // rules stay
        EXPECT_EQ(held->stMyRankInfo.vecValue.size(), 2u);  // as does the own entry's list
    }
}

TEST(RankUpInfoModelTest, RankUpNeedsAPositiveFirstValueAndOvertakenFriends) {
    RankUpInfoModel* m = RankUpInfoModel::Get();
    // The first value is positive here, so it is the empty friend list alone that prevents the
    // rank-up.
    m->setRankUpInfo(2, 0, 7, {});
    EXPECT_FALSE(m->isRankUp());
    m->setRankUpInfo(1, 0, 7, {ZorOdariZoneProto::SingleUpInfo()});
    EXPECT_TRUE(m->isRankUp());
    m->resetRankUpInfo();
    EXPECT_FALSE(m->isRankUp());
    // The 7 from the last call is gone too: resetting clears the values along with the list.
    EXPECT_EQ(m->getValue3(), 0);
}

}  // namespace
