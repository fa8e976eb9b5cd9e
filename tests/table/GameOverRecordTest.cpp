// The game-over record read on byte fixtures of both layouts, and what the panels make of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "table/GameOverRecord.h"

namespace {

using namespace GameOverLayout;

// A record of n bytes with little-endian fields put in by offset.
struct Bytes {
    // The filler 0xEE keeps bytes that a test did not set from passing as a plausible zero: an
    // unset 32-bit field reads as 0xEEEEEEEE, a large negative number.
    explicit Bytes(int n) : data(static_cast<size_t>(n), 0xEE) {}
    Bytes& i32(int at, int32_t v) {
        // The value is made unsigned before the shift so that negative numbers split into bytes
        // cleanly: -15 becomes 0xFFFFFFF1 and is laid down as F1 FF FF FF. Nothing checks the
        // range, so at + 3 has to lie inside the record.
        for (int k = 0; k < 4; ++k) data[at + k] = static_cast<uint8_t>(uint32_t(v) >> (8 * k));
        return *this;
    }
    Bytes& i64(int at, int64_t v) {
        for (int k = 0; k < 8; ++k) data[at + k] = static_cast<uint8_t>(uint64_t(v) >> (8 * k));
        return *this;
    }
    Bytes& u8(int at, uint8_t v) {
        data[at] = v;
        return *this;
    }
    int size() const { return static_cast<int>(data.size()); }
    std::vector<uint8_t> data;
};

// Layout A: reason, both seats' scores, sub-reasons and streaks, the winning seat.
Bytes layoutA(int reason, int winSeat, int sub0, int sub1, int n = 88) {
    Bytes b(n);
    b.i32(A_END_REASON, reason).u8(A_WIN_SEAT, static_cast<uint8_t>(winSeat));
    // These writes reach up to the last four bytes of an 88-byte record, so a shorter fixture gets
    // just its end reason and winning seat.
    if (n >= 88) {
        // The two seats' scores stand eight bytes apart, while sub-reasons and streaks stand four
        // apart.
        b.i32(A_SCORE, 15).i32(A_SCORE + 8, -15).i32(A_SUB_REASON, sub0);
        b.i32(A_SUB_REASON + 4, sub1).i32(A_STREAK, 3).i32(A_STREAK + 4, 0);
    }
    return b;
}

TEST(GameOverRecord, LayoutAFieldsOfEachSeat) {
    Bytes b = layoutA(4, 1, 8, 2);
    // The fixture gives seat 1 a streak of 0; 12 replaces it so that a value left at zero cannot
    // pass for one that was read.
    b.i32(A_STREAK + 4, 12);
    CommonRecord r0, r1;
    ASSERT_TRUE(readCommon(b.data.data(), b.size(), 0, r0));
    ASSERT_TRUE(readCommon(b.data.data(), b.size(), 1, r1));
    EXPECT_EQ(r0.endReason, 4);
    EXPECT_EQ(r0.winSeat, 1);
    EXPECT_EQ(r0.score, 15);
    EXPECT_EQ(r1.score, -15);
    EXPECT_EQ(r0.subReason, 8);
    EXPECT_EQ(r1.subReason, 2);
    EXPECT_EQ(r0.streak, 3);
    EXPECT_EQ(r1.streak, 12);
}

// The least size depends on the seat, because seat 1's last field ends four bytes after seat 0's:
// 84 against 88 bytes in layout A, 108 against 112 in layout B. One byte less, a null pointer, a
// negative size or a seat other than 0 and 1 gives false.
TEST(GameOverRecord, ShortRecordsAndOtherSeatsAreNoRecord) {
    Bytes a = layoutA(4, 0, 1, 1);
    CommonRecord c;
    c.endReason = 77;
    EXPECT_FALSE(readCommon(nullptr, 88, 0, c));
    EXPECT_FALSE(readCommon(a.data.data(), 83, 0, c));
    EXPECT_TRUE(readCommon(a.data.data(), 84, 0, c));
    EXPECT_FALSE(readCommon(a.data.data(), 87, 1, c));
    EXPECT_FALSE(readCommon(a.data.data(), 88, 2, c));
    EXPECT_FALSE(readCommon(a.data.data(), 88, -1, c));
    EXPECT_FALSE(readCommon(a.data.data(), -5, 0, c));
    // Nothing but filler is in this record and it is still accepted below: the readers judge size
    // and seat, not content.
    Bytes b(112);
    RatingRecord r;
    EXPECT_FALSE(readRating(b.data.data(), 107, 0, r));
    EXPECT_TRUE(readRating(b.data.data(), 108, 0, r));
    EXPECT_FALSE(readRating(b.data.data(), 111, 1, r));
    EXPECT_TRUE(readRating(b.data.data(), 112, 1, r));
    EXPECT_FALSE(readRating(b.data.data(), 112, 2, r));
    EXPECT_EQ(commonExtent(0), 84);
    EXPECT_EQ(ratingExtent(1), 112);
}

// The rows are read for seat 0 outside a friend table. With reason 4 the sub-reason picks the end
// code and the winning seat picks whose side the text takes: sub-reason 3 gives code 7 both times,
// with result 0 when seat 0 won and result 1 when seat 1 did. A winning seat that is neither
// player means a draw for reason 4 but a loss for reason 6.
TEST(GameOverRecord, TimedRoomByEndReasonSubReasonAndWinningSeat) {
    const struct {
        int reason, winSeat, sub0;
        int endCode, result;
        const char* text;
    } cases[] = {
        {1, 2, 0, 0, 2, "总步数超过300步判和！"},
        {2, 2, 0, 3, 2, "协商和棋"},
        {4, 0, 1, 6, 0, "吃将获胜"},
        {4, 1, 1, 6, 1, "老将被擒"},
        {4, 0, 2, 9, 0, "困毙"},
        {4, 1, 2, 9, 1, "困毙"},
        {4, 0, 3, 7, 0, "对方超时"},
        {4, 1, 3, 7, 1, "我方超时"},
        {4, 0, 4, 8, 0, "对方认输"},
        {4, 1, 4, 8, 1, "我方认输"},
        {4, 0, 8, 9, 0, "绝杀"},
        {4, 1, 8, 9, 1, "无子可走"},
        {4, 3, 8, 9, 2, "无子可走"},  // neither seat won: a draw
        {4, 0, 5, -1, 0, ""},         // unknown sub-reason: code unchanged, no text
        {5, 1, 0, 4, 3, "对方离开"},
        {6, 0, 0, 5, 0, "对手逃跑"},
        {6, 1, 0, 5, 1, "我方逃跑"},
        {6, 9, 0, 5, 1, "我方逃跑"},
        {7, 2, 0, 2, 2, "双方没有进攻棋子判和！"},
        {8, 2, 0, 1, 2, "双方超过60步未吃子判和！"},
        {3, 0, 0, -1, -1, ""},
        {0, 0, 0, -1, -1, ""},
        {9, 0, 0, -1, -1, ""},
    };
    for (const auto& c : cases) {
        Bytes b = layoutA(c.reason, c.winSeat, c.sub0, 0);
        CommonRecord r;
        ASSERT_TRUE(readCommon(b.data.data(), b.size(), 0, r));
        GameOverOutcome o = commonOutcome(r, 0, false);
        EXPECT_EQ(o.endCode, c.endCode) << c.reason << "/" << c.sub0 << "/" << c.winSeat;
        EXPECT_EQ(o.result, c.result) << c.reason << "/" << c.sub0 << "/" << c.winSeat;
        EXPECT_EQ(o.text, c.text) << c.reason << "/" << c.sub0 << "/" << c.winSeat;
    }
}

// The two seats carry different sub-reasons, 3 and 4. Code 8 can come from seat 1's 4 alone, as
// seat 0's 3 would give 7, and result 0 shows that winning is judged against the seat passed in.
TEST(GameOverRecord, SeatOneReadsItsOwnSubReason) {
    Bytes b = layoutA(4, 1, 3, 4);
    CommonRecord r;
    ASSERT_TRUE(readCommon(b.data.data(), b.size(), 1, r));
    GameOverOutcome o = commonOutcome(r, 1, false);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.endCode, 8);
    EXPECT_EQ(o.text, "对方认输");
}

// The last argument marks a friend table. A winning seat of 7 gives -1 there, where the timed room
// would call it a draw, yet the end code is still worked out from the sub-reason.
TEST(GameOverRecord, FriendTableGivesNoResultWhenNeitherSeatWonAndNoText) {
    Bytes b = layoutA(4, 7, 8, 0);
    CommonRecord r;
    ASSERT_TRUE(readCommon(b.data.data(), b.size(), 0, r));
    GameOverOutcome o = commonOutcome(r, 0, true);
    EXPECT_EQ(o.result, -1);
    EXPECT_EQ(o.endCode, 9);
    EXPECT_EQ(o.text, "");
    b = layoutA(4, 0, 8, 0);
    ASSERT_TRUE(readCommon(b.data.data(), b.size(), 0, r));
    EXPECT_EQ(commonOutcome(r, 0, true).result, 0);
}

// Layout B with the own seat's fields for seat s.
Bytes layoutB(int reason, int winSeat, int s, int sub, int otherSub, int rank = 0) {
    Bytes b(112);
    b.i32(B_END_REASON, reason).u8(B_WIN_SEAT, static_cast<uint8_t>(winSeat));
    // Here and below, 1 - s addresses the other seat, so s must be 0 or 1. The two seats get
    // different values so that a mixed-up offset shows.
    b.i32(B_LEVEL + 4 * s, 3).i32(B_LEVEL + 4 * (1 - s), 5);
    b.u8(B_RANK_RESULT + s, static_cast<uint8_t>(rank)).u8(B_RANK_RESULT + 1 - s, 0);
    // 5,000,000,123 does not fit in 32 bits, so a reader that took half of the field would be
    // caught.
    b.i64(B_POINTS + 8 * s, 5'000'000'123LL).i64(B_POINTS + 8 * (1 - s), 7);
    b.i32(B_SUB_REASON + 4 * s, sub).i32(B_SUB_REASON + 4 * (1 - s), otherSub);
    b.i32(B_STREAK + 4 * s, 35).i32(B_STREAK + 4 * (1 - s), 1);
    return b;
}

TEST(GameOverRecord, LayoutBFieldsAndTheRatingRules) {
    Bytes b = layoutB(4, 1, 1, 7, 3, GAME_RANK_UP);
    RatingRecord r;
    ASSERT_TRUE(readRating(b.data.data(), b.size(), 1, r));
    EXPECT_EQ(r.level, 3);
    EXPECT_EQ(r.otherLevel, 5);
    EXPECT_EQ(r.rankResult, GAME_RANK_UP);
    EXPECT_EQ(r.points, 5'000'000'123LL);
    EXPECT_EQ(r.streak, 35);
    EXPECT_EQ(ratingEndCode(r), 7);  // own 7 against the other's 3
    EXPECT_EQ(ratingResult(r, 1), 0);

    // An own sub-reason of 7 gives no code against the other's 1, though it gave 7 against a 3.
    // The result follows the winning seat even where the reason has no code, as for reason 3, and
    // reason 5 gives a plain win here instead of the timed room's 3.
    const struct {
        int reason, winSeat, sub, otherSub;
        int endCode, result;
    } cases[] = {
        {4, 0, 3, 0, 7, 0}, {4, 1, 7, 1, -1, 1}, {4, 2, 8, 0, 9, 2},  {6, 1, 0, 0, 5, 0},
        {1, 2, 0, 0, 0, 2}, {5, 0, 0, 0, 4, 0},  {3, 1, 0, 0, -1, 1}, {0, 2, 0, 0, -1, 2},
    };
    for (const auto& c : cases) {
        Bytes x = layoutB(c.reason, c.winSeat, 0, c.sub, c.otherSub);
        RatingRecord q;
        ASSERT_TRUE(readRating(x.data.data(), x.size(), 0, q));
        EXPECT_EQ(ratingEndCode(q), c.endCode) << c.reason << "/" << c.sub;
        EXPECT_EQ(ratingResult(q, 0), c.result) << c.reason << "/" << c.winSeat;
    }
    // The winning seat is a signed byte: 0xFF is no seat, so the own seat lost.
    Bytes y = layoutB(4, 0xFF, 0, 1, 0);
    RatingRecord q;
    ASSERT_TRUE(readRating(y.data.data(), y.size(), 0, q));
    EXPECT_EQ(q.winSeat, -1);
    EXPECT_EQ(ratingResult(q, 0), 1);
}

// A win or a loss fixes the sign whatever the score's own sign is, so -5 with result 0 reads +5;
// other results keep the score's sign. Zero gets a plus when won and no sign when drawn. INT32_MIN
// is there because its positive counterpart does not fit in 32 bits.
TEST(GameOverRecord, ScoreSigns) {
    const struct {
        int score, result;
        const char* text;
    } cases[] = {{5, 0, "+5分"},
                 {-5, 0, "+5分"},
                 {5, 1, "-5分"},
                 {-5, 1, "-5分"},
                 {0, 2, "0分"},
                 {3, 2, "+3分"},
                 {-3, 2, "-3分"},
                 {-3, 3, "-3分"},
                 {0, 0, "+0分"},
                 {7, -1, "+7分"},
                 {INT32_MIN, 2, "-2147483648分"}};
    for (const auto& c : cases) EXPECT_EQ(scoreText(c.score, c.result), c.text) << c.score;
}

// The digit 0 stands for the ten, placed as in a Chinese numeral: 35 is three, ten, five, hence
// 305, and 12 is ten, two, hence 02. Values below 1 count as 1 and values above 99 as 99.
TEST(GameOverRecord, StreakNumerals) {
    const struct {
        int n;
        const char* text;
    } cases[] = {{0, "1"},   {1, "1"},    {9, "9"},    {10, "0"},    {12, "02"},
                 {20, "20"}, {35, "305"}, {99, "909"}, {100, "909"}, {-4, "1"}};
    for (const auto& c : cases) EXPECT_EQ(streakNumeral(c.n), c.text) << c.n;
}

// The name is that of the level after the given one, held at both ends: 0 is treated like 1, and 9
// and 10 both give the top name.
TEST(GameOverRecord, NextLevelNames) {
    EXPECT_EQ(nextLevelName(1), "业余二级");
    EXPECT_EQ(nextLevelName(8), "业余九级");
    EXPECT_EQ(nextLevelName(9), "业余大师");
    EXPECT_EQ(nextLevelName(10), "业余大师");
    EXPECT_EQ(nextLevelName(0), "业余二级");
}

}  // namespace
