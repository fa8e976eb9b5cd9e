#pragma once
// The game-over record of an online game as the end-of-game panels read it, and what they make
// of it: the end code, the result, the reason text, the score text and the streak numerals.
// Pure functions, so that every rule has its table test.
//
// The record is the data of the game-over message as the in-table codec hands it over,
// little-endian, read at fixed offsets for seat 0 or 1. The timed-room and friend panels read
// layout A, the rating panel layout B. A record shorter than the fields its layout reads for
// the seat, or a seat other than 0 and 1, is no record.
#include <cstdint>
#include <string>

// The result of a game for a seat; -1 not decided.
enum enmGameResultType : int {
    GAME_RESULT_NONE = -1,
    GAME_RESULT_WIN = 0,
    GAME_RESULT_LOSE = 1,
    GAME_RESULT_DRAW = 2,
    GAME_RESULT_DISSOLVED = 3,
};

// The rating level change of a seat; any other value: no change.
enum enmGameRankResult : int {
    GAME_RANK_UP = 1,
    GAME_RANK_DOWN = 2,
};

namespace GameOverLayout {

// Layout A (timed rooms, quick room, ladder and friend tables).
constexpr int A_END_REASON = 12;  // int32, 1 to 8
constexpr int A_SCORE = 24;       // + 8 x seat, the first four bytes as int32
constexpr int A_SUB_REASON = 40;  // + 4 x seat, int32 (end reason 4)
constexpr int A_WIN_SEAT = 64;    // uint8
constexpr int A_STREAK = 80;      // + 4 x seat, int32

// Layout B (rating room).
constexpr int B_END_REASON = 8;    // int32
constexpr int B_WIN_SEAT = 12;     // int8; 2 a draw
constexpr int B_LEVEL = 68;        // + 4 x seat, int32
constexpr int B_RANK_RESULT = 76;  // + seat, int8
constexpr int B_POINTS = 80;       // + 8 x seat, int64
constexpr int B_SUB_REASON = 96;   // + 4 x seat, int32 (end reason 4)
constexpr int B_STREAK = 104;      // + 4 x seat, int32

// End reasons.
constexpr int END_MOVE_LIMIT = 1;
constexpr int END_AGREED_DRAW = 2;
constexpr int END_BY_SUB_REASON = 4;
constexpr int END_OPPONENT_LEFT = 5;
constexpr int END_FLED = 6;
constexpr int END_NO_ATTACKERS = 7;
constexpr int END_NO_CAPTURE = 8;

// Sub-reasons of end reason 4.
constexpr int SUB_GENERAL_TAKEN = 1;
constexpr int SUB_STALEMATE = 2;
constexpr int SUB_TIME_OUT = 3;
constexpr int SUB_RESIGNED = 4;
constexpr int SUB_RATING_TIME_OUT = 7;
constexpr int SUB_MATE = 8;

// The bytes layout A reads for a seat: 84 for seat 0, 88 for seat 1.
int commonExtent(int seat);
// The bytes layout B reads for a seat (its own fields and the other seat's level).
int ratingExtent(int seat);

struct CommonRecord {
    int endReason = 0;
    int score = 0;
    int subReason = 0;
    int winSeat = 0;
    int streak = 0;
};
// False (out untouched) for no record: null, too short, or a seat other than 0 and 1.
bool readCommon(const void* data, int length, int seat, CommonRecord& out);

struct RatingRecord {
    int endReason = 0;
    int winSeat = 0;
    int level = 0;
    int otherLevel = 0;
    int rankResult = 0;
    int64_t points = 0;
    int subReason = 0;
    int otherSubReason = 0;
    int streak = 0;
};
bool readRating(const void* data, int length, int seat, RatingRecord& out);

}  // namespace GameOverLayout

// End codes the table reads (a clock ran out 7, checkmate 9, ...); -1 not known.
enum {
    END_CODE_NONE = -1,
    END_CODE_MOVE_LIMIT = 0,
    END_CODE_NO_CAPTURE = 1,
    END_CODE_NO_ATTACKERS = 2,
    END_CODE_AGREED = 3,
    END_CODE_OPPONENT_LEFT = 4,
    END_CODE_FLED = 5,
    END_CODE_GENERAL_TAKEN = 6,
    END_CODE_TIME_OUT = 7,
    END_CODE_RESIGNED = 8,
    END_CODE_MATE = 9,
};

struct GameOverOutcome {
    int endCode = END_CODE_NONE;  // END_CODE_NONE: leave the panel's code as it is
    int result = GAME_RESULT_NONE;
    std::string text;  // the reason text of the timed-room panel
};

// The timed-room panel's reading of a layout A record for the own seat. With friendTable set,
// end reason 4 with a winning seat that is neither seat gives -1 instead of a draw.
GameOverOutcome commonOutcome(const GameOverLayout::CommonRecord& r, int seat, bool friendTable);
// The rating panel's end code (the timed-room rules, and own sub-reason 7 against the other
// seat's 3 gives 7) and result (fled: a win; winning seat 2: a draw; else by the winning seat).
int ratingEndCode(const GameOverLayout::RatingRecord& r);
int ratingResult(const GameOverLayout::RatingRecord& r, int seat);

// "+5分", "-5分", "0分": a win always "+", a loss always "-", else the score's own sign.
std::string scoreText(int score, int result);
// The streak in the numerals of the streak atlas, whose "0" stands for ten: clamped to 1..99,
// 12 gives "02", 35 "305".
std::string streakNumeral(int streak);
// The name of the rating level after level n (1 to 10).
std::string nextLevelName(int n);
