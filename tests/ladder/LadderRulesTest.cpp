// The ladder screens' rules: the end record and its reading, level titles and hints, the map's
// geometry, start position, pages and friend buckets, and the ranking's focus scroll.
#include <gtest/gtest.h>

#include "LadderTestSupport.h"
#include "ladder/LadderRules.h"
#include "models/GameInfoModel.h"

namespace {

using namespace LadderRules;
using laddertest::ladder;
using laddertest::Record;
namespace L = intable::overladder;

// The record keeps a sub-reason and a streak for each seat, and the seat passed in picks which
// pair is read. Levels and changes of both seats are read either way.
TEST(LadderRecord, OnlyAWholeRecordForSeatZeroOrOneIsRead) {
    Record r = ladder(4, 0, 8, 3, 5, 1, 6, -1);
    // Seat 1 gets values unlike seat 0's 8 and 3, so reading the wrong seat's fields would show.
    r.i32(L::subReason(1), 4).i32(L::streak(1), 9);
    LadderRecord out;
    ASSERT_TRUE(readLadder(r.data(), r.size(), 0, out));
    EXPECT_EQ(out.endReason, 4);
    EXPECT_EQ(out.winSeat, 0);
    EXPECT_EQ(out.level[0], 5);
    EXPECT_EQ(out.change[0], 1);
    EXPECT_EQ(out.level[1], 6);
    EXPECT_EQ(out.change[1], -1);
    EXPECT_EQ(out.subReason, 8);
    EXPECT_EQ(out.streak, 3);
    ASSERT_TRUE(readLadder(r.data(), r.size(), 1, out));
    EXPECT_EQ(out.subReason, 4);
    EXPECT_EQ(out.streak, 9);
    // 64 bytes miss seat 1's streak; no record, a seat of 2, a negative seat.
    LadderRecord untouched;
    // A marker: a refused read has to leave the caller's record as it was, so 77 must survive all
    // four calls.
    untouched.endReason = 77;
    EXPECT_FALSE(readLadder(r.data(), 64, 0, untouched));
    // The size is above the 64 that is too short, so here the null pointer has to be what is
    // refused.
    EXPECT_FALSE(readLadder(nullptr, 65, 0, untouched));
    EXPECT_FALSE(readLadder(r.data(), r.size(), 2, untouched));
    EXPECT_FALSE(readLadder(r.data(), r.size(), -1, untouched));
    EXPECT_EQ(untouched.endReason, 77);
}

// Each row is one end of a game as seat 0 sees it. Result 0 is a win, 1 a loss, 2 a draw, 3 the
// opponent having left, and -1 a reason that gives no outcome.
TEST(LadderRecord, EndReasonsAndSubReasonsGiveResultKindAndText) {
    struct Case {
        int reason, winSeat, sub;
        int result, kind;
        const char* text;
    };
    // Only reason 4 looks at the sub-reason. With sub-reason 3, a win by seat 0 gives kind 7 and
    // the opponent's timeout, while a win by seat 1 gives the same kind with my own. An unlisted
    // sub-reason such as 5 still gives the win, but kind -1 and no text.
    const Case cases[] = {
        {1, 2, 0, 2, 0, "总步数超过300步判和！"},
        {2, 2, 0, 2, 3, "协商和棋"},
        {4, 0, 1, 0, 6, "吃将获胜"},
        {4, 1, 1, 1, 6, "老将被擒"},
        {4, 0, 2, 0, 9, "困毙"},
        {4, 1, 3, 1, 7, "我方超时"},
        {4, 0, 3, 0, 7, "对方超时"},
        {4, 0, 4, 0, 8, "对方认输"},
        {4, 1, 4, 1, 8, "我方认输"},
        {4, 0, 8, 0, 9, "绝杀"},
        {4, 1, 8, 1, 9, "无子可走"},
        // A winner byte naming neither seat: a draw with the loser's texts.
        {4, 2, 8, 2, 9, "无子可走"},
        {4, 0, 5, 0, -1, ""},
        {5, 0, 0, 3, 4, "对方离开"},
        {6, 0, 0, 0, 5, "对手逃跑"},
        {6, 1, 0, 1, 5, "我方逃跑"},
        {7, 2, 0, 2, 2, "双方没有进攻棋子判和！"},
        {8, 2, 0, 2, 1, "双方超过60步未吃子判和！"},
        {3, 0, 0, -1, -1, ""},
        {9, 0, 0, -1, -1, ""},
    };
    for (const Case& c : cases) {
        Record r = ladder(c.reason, c.winSeat, c.sub, 0);
        LadderRecord rec;
        ASSERT_TRUE(readLadder(r.data(), r.size(), 0, rec));
        const GameOverOutcome o = ladderOutcome(rec, 0);
        EXPECT_EQ(o.result, c.result) << c.reason << "/" << c.sub;
        EXPECT_EQ(o.endCode, c.kind) << c.reason << "/" << c.sub;
        EXPECT_EQ(o.text, c.text) << c.reason << "/" << c.sub;
    }
}

TEST(LadderTitles, NumeralsTitlesAndHints) {
    EXPECT_EQ(levelNumeral(1), "一");
    EXPECT_EQ(levelNumeral(10), "十");
    EXPECT_EQ(levelNumeral(15), "十五");
    EXPECT_EQ(levelNumeral(20), "二十");
    EXPECT_EQ(levelNumeral(21), "");
    EXPECT_EQ(levelNumeral(0), "");
    // Levels are stored from 0 and shown from 1, after the change: 4 + 1 + 1 = 6.
    EXPECT_EQ(shownLevel(4, 1), 6);
    EXPECT_EQ(shownLevel(0, -1), 1);  // below level 1: level 1
    EXPECT_EQ(shownLevel(1, -1), 1);
    MatchGameOverInfo up;
    // 13 + 1 + 1 gives the 15 in the title.
    up.myLevel = 13;
    up.myLevelChange = 1;
    up.winStreak = 3;
    up.result = 0;
    EXPECT_EQ(levelTitle(up), "【荣升】第十五关");
    // The same game gives two different hints: the last level that allows a skip is passed in, and
    // it decides whether the skip or its end is announced.
    EXPECT_EQ(skipHint(up, kFirstHintLastSkipLevel), "三连胜以上跳一级");
    EXPECT_EQ(skipHint(up, kHintLastSkipLevel), "15关以上不能跳级");
    // Two wins in a row are too few for either hint.
    up.winStreak = 2;
    EXPECT_EQ(skipHint(up, kHintLastSkipLevel), "");
    MatchGameOverInfo down;
    down.myLevel = 0;
    down.myLevelChange = -1;
    // A long streak on a lost game must not bring up a hint, which shows that the result counts
    // too.
    down.winStreak = 5;
    down.result = 1;
    EXPECT_EQ(levelTitle(down), "【降级】第一关");
    EXPECT_EQ(skipHint(down, kHintLastSkipLevel), "");
}

TEST(LadderMap, CountsGeometryAndStart) {
    struct Case {
        int level, paths, signs;
        bool station;
        int page;
        float percent;
    };
    // The start is (4096 - y) * 100 / 4096 with the station's y, where 100 is the foot of the map.
    // Level 5 at y 530 gives about 87. A station below half the 800 screen, such as y 360, starts
    // at the foot. From level 20 on all signs are passed, no station is left, and the view stays
    // at the last one, y 2525.
    const Case cases[] = {
        {0, 0, 0, true, 0, 100},
        {3, 3, 3, true, 0, 100},  // station y 360: within the lower half screen
        {5, 5, 5, true, 1, (4096.0f - 530) * 100 / 4096},
        {19, 19, 19, true, 3, (4096.0f - 2525) * 100 / 4096},
        {20, 19, 20, false, 3, (4096.0f - 2525) * 100 / 4096},
        {25, 19, 20, false, 3, (4096.0f - 2525) * 100 / 4096},
        {-3, 0, 0, true, 0, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pathPieces(c.level), c.paths) << c.level;
        EXPECT_EQ(passedSigns(c.level), c.signs) << c.level;
        EXPECT_EQ(hasStation(c.level), c.station) << c.level;
        EXPECT_EQ(startPage(c.level), c.page) << c.level;
        EXPECT_FLOAT_EQ(startPercent(c.level, 800), c.percent) << c.level;
    }
    EXPECT_EQ(stationPoint(0), engine::Vec2(140, 108));
    EXPECT_EQ(friendHeadPoint(1), engine::Vec2(639, 192));
    // A head stands at the height of its level's station: 108 here, as in stationPoint(0).
    EXPECT_EQ(friendHeadPoint(0), engine::Vec2(45, 108));
    EXPECT_EQ(friendHeadPoint(13), engine::Vec2(447, 1683));
    EXPECT_EQ(friendHeadPoint(19), engine::Vec2(512, 2525));
    // Path pieces count from 1 to 19, unlike the stations, which start at 0.
    EXPECT_EQ(pathPoint(1), engine::Vec2(190, 77));
    EXPECT_EQ(pathPoint(19), engine::Vec2(307, 3413));
    EXPECT_EQ(pagePercent(0), 100);
    EXPECT_EQ(pagePercent(1), 75);
    EXPECT_EQ(pagePercent(3), 25);
    // A station high up (level 10, y 1249) starts in proportion.
    EXPECT_FLOAT_EQ(startPercent(9, 800), (4096.0f - 1249) * 100 / 4096);
}

// The first value of an entry is its level index and picks the bucket. Entries that have no place
// on the map are dropped.
TEST(LadderMap, FriendsAreBucketedByTheirLevelIndex) {
    ZorOdariZoneProto::TResponseFriendsRank list;
    auto add = [&](unsigned uin, std::vector<long long> values, bool flag = true) {
        ZorOdariZoneProto::TUserRankInfo e;
        e.tUserID.uUin = uin;
        e.bRated = flag;
        e.vecValue = std::move(values);
        e.stProfile.sHeadUrl = "http://h/" + std::to_string(uin);
        list.vecRankInfo.push_back(e);
    };
    // The second value is ignored, so this goes to bucket 4 and not to 2.
    add(1, {4, 2});
    add(2, {4});
    add(3, {19});
    add(4, {20});        // finished: not on the map
    add(5, {-1});        // no level
    add(6, {0}, false);  // flag clear
    add(7, {});          // no value
    add(8, {0});
    const auto buckets = bucketFriends(list);
    // Within a bucket the entries keep the order of the list.
    ASSERT_EQ(buckets[4].size(), 2u);
    EXPECT_EQ(buckets[4][0].uin, 1u);
    EXPECT_EQ(buckets[4][1].uin, 2u);
    EXPECT_EQ(buckets[4][0].headUrl, "http://h/1");
    ASSERT_EQ(buckets[19].size(), 1u);
    ASSERT_EQ(buckets[0].size(), 1u);
    EXPECT_EQ(buckets[0][0].uin, 8u);
    // The sum over all buckets catches a dropped entry that landed elsewhere: of eight, only 1, 2,
    // 3 and 8 stay.
    size_t all = 0;
    for (const auto& b : buckets) all += b.size();
    EXPECT_EQ(all, 4u);
}

// The first five rows need no scrolling and give -1. After them it is (row - 5) * 100 / (count -
// 5), rounded down: row 6 of 21 gives 100 / 16 = 6, row 13 gives 800 / 16 = 50, and the last row
// 100.
TEST(LadderRank, FocusScrollPercentages) {
    EXPECT_EQ(rankFocusPercent(5, 21), -1);
    EXPECT_EQ(rankFocusPercent(6, 21), 6);
    EXPECT_EQ(rankFocusPercent(21, 21), 100);
    EXPECT_EQ(rankFocusPercent(13, 21), 50);
    EXPECT_EQ(rankFocusPercent(3, 3), -1);
}

}  // namespace
