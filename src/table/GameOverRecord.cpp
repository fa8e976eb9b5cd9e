/*
 * Decodes the raw bytes of a game-over message into plain records and judges those records for one
 * seat. readCommon and readRating check seat and length and then copy the fields out; the end code
 * and result functions work on that copy and see no bytes. A caller therefore reads first and
 * judges only when the read returned true. The text helpers at the end stand apart and take plain
 * numbers.
 */
#include "table/GameOverRecord.h"

#include <algorithm>
#include <cstring>

namespace GameOverLayout {
namespace {

const uint8_t* bytes(const void* data) {
    return static_cast<const uint8_t*>(data);
}

// Built byte by byte, so neither the alignment of the data nor the byte order of the machine
// matters. It checks no bounds; the callers test the length first. The bytes FB FF FF FF give -5.
int32_t i32(const void* data, int offset) {
    const uint8_t* p = bytes(data) + offset;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

int64_t i64(const void* data, int offset) {
    // The cast to uint32_t keeps a negative low half from being sign-extended over the high half.
    uint64_t low = static_cast<uint32_t>(i32(data, offset));
    uint64_t high = static_cast<uint32_t>(i32(data, offset + 4));
    return static_cast<int64_t>(low | high << 32);
}

bool seatOk(int seat) {
    return seat == 0 || seat == 1;
}

}  // namespace

int commonExtent(int seat) {
    return A_STREAK + 4 * seat + 4;
}

// The streak is the last field read, so its end covers the earlier ones, the other seat's
// included: seat 1 needs 104 + 4 + 4 = 112 bytes. Reading a field beyond the streak would mean
// raising this.
int ratingExtent(int seat) {
    return B_STREAK + 4 * seat + 4;
}

bool readCommon(const void* data, int length, int seat, CommonRecord& out) {
    if (!data || !seatOk(seat) || length < commonExtent(seat)) return false;
    out.endReason = i32(data, A_END_REASON);
    out.score = i32(data, A_SCORE + 8 * seat);
    out.subReason = i32(data, A_SUB_REASON + 4 * seat);
    out.winSeat = bytes(data)[A_WIN_SEAT];
    out.streak = i32(data, A_STREAK + 4 * seat);
    return true;
}

bool readRating(const void* data, int length, int seat, RatingRecord& out) {
    if (!data || !seatOk(seat) || length < ratingExtent(seat)) return false;
    const int other = 1 - seat;
    out.endReason = i32(data, B_END_REASON);
    // Signed here but unsigned in layout A: a byte of FF is -1 here and 255 there.
    out.winSeat = static_cast<int8_t>(bytes(data)[B_WIN_SEAT]);
    out.level = i32(data, B_LEVEL + 4 * seat);
    out.otherLevel = i32(data, B_LEVEL + 4 * other);
    out.rankResult = static_cast<int8_t>(bytes(data)[B_RANK_RESULT + seat]);
    out.points = i64(data, B_POINTS + 8 * seat);
    out.subReason = i32(data, B_SUB_REASON + 4 * seat);
    out.otherSubReason = i32(data, B_SUB_REASON + 4 * other);
    out.streak = i32(data, B_STREAK + 4 * seat);
    return true;
}

}  // namespace GameOverLayout

namespace {

using namespace GameOverLayout;

// The won text goes with a win, the other text with any other result, a draw included.
struct SubReason {
    int sub;
    int endCode;
    const char* won;
    const char* other;
};
// SUB_RATING_TIME_OUT has no row, so findSub gives null for it and ratingEndCode has to catch it
// beforehand.
const SubReason kSubReasons[] = {
    {SUB_GENERAL_TAKEN, END_CODE_GENERAL_TAKEN, "吃将获胜", "老将被擒"},
    {SUB_STALEMATE, END_CODE_MATE, "困毙", "困毙"},
    {SUB_TIME_OUT, END_CODE_TIME_OUT, "对方超时", "我方超时"},
    {SUB_RESIGNED, END_CODE_RESIGNED, "对方认输", "我方认输"},
    {SUB_MATE, END_CODE_MATE, "绝杀", "无子可走"},
};

const SubReason* findSub(int sub) {
    for (const SubReason& s : kSubReasons)
        if (s.sub == sub) return &s;
    return nullptr;
}

// The end code of the end reason alone (reason 4 goes by its sub-reason).
int endCodeOf(int reason, int subReason) {
    switch (reason) {
        case END_MOVE_LIMIT:
            return END_CODE_MOVE_LIMIT;
        case END_AGREED_DRAW:
            return END_CODE_AGREED;
        case END_BY_SUB_REASON: {
            const SubReason* s = findSub(subReason);
            return s ? s->endCode : END_CODE_NONE;
        }
        case END_OPPONENT_LEFT:
            return END_CODE_OPPONENT_LEFT;
        case END_FLED:
            return END_CODE_FLED;
        case END_NO_ATTACKERS:
            return END_CODE_NO_ATTACKERS;
        case END_NO_CAPTURE:
            return END_CODE_NO_CAPTURE;
        default:
            return END_CODE_NONE;
    }
}

}  // namespace

GameOverOutcome commonOutcome(const CommonRecord& r, int seat, bool friendTable) {
    GameOverOutcome o;
    o.endCode = endCodeOf(r.endReason, r.subReason);
    switch (r.endReason) {
        case END_MOVE_LIMIT:
            o.result = GAME_RESULT_DRAW;
            o.text = "总步数超过300步判和！";
            break;
        case END_AGREED_DRAW:
            o.result = GAME_RESULT_DRAW;
            o.text = "协商和棋";
            break;
        case END_BY_SUB_REASON: {
            if (r.winSeat == seat)
                o.result = GAME_RESULT_WIN;
            else if (r.winSeat == 1 - seat)
                o.result = GAME_RESULT_LOSE;
            else
                o.result = friendTable ? GAME_RESULT_NONE : GAME_RESULT_DRAW;
            // Needs the result chosen just above. A sub-reason without a row leaves the text empty
            // while the result stands.
            if (const SubReason* s = findSub(r.subReason))
                o.text = o.result == GAME_RESULT_WIN ? s->won : s->other;
            break;
        }
        case END_OPPONENT_LEFT:
            o.result = GAME_RESULT_DISSOLVED;
            o.text = "对方离开";
            break;
        case END_FLED:
            // There is no draw here: a winning seat other than the own one counts as a loss, even
            // if it is neither seat.
            o.result = r.winSeat == seat ? GAME_RESULT_WIN : GAME_RESULT_LOSE;
            o.text = o.result == GAME_RESULT_WIN ? "对手逃跑" : "我方逃跑";
            break;
        case END_NO_ATTACKERS:
            o.result = GAME_RESULT_DRAW;
            o.text = "双方没有进攻棋子判和！";
            break;
        case END_NO_CAPTURE:
            o.result = GAME_RESULT_DRAW;
            o.text = "双方超过60步未吃子判和！";
            break;
        default:
            break;
    }
    if (friendTable) o.text.clear();
    return o;
}

int ratingEndCode(const RatingRecord& r) {
    if (r.endReason == END_BY_SUB_REASON && r.subReason == SUB_RATING_TIME_OUT &&
        r.otherSubReason == SUB_TIME_OUT)
        return END_CODE_TIME_OUT;
    return endCodeOf(r.endReason, r.subReason);
}

int ratingResult(const RatingRecord& r, int seat) {
    // Tested before the winning seat, so a fled game is a win whatever that seat says.
    if (r.endReason == END_FLED) return GAME_RESULT_WIN;
    if (r.winSeat == 2) return GAME_RESULT_DRAW;
    return r.winSeat == seat ? GAME_RESULT_WIN : GAME_RESULT_LOSE;
}

std::string scoreText(int score, int result) {
    // Widened so that even the smallest int can be negated. A win or loss overrides the score's
    // own sign: -5 with a win reads "+5分".
    const int64_t value = score;
    const char* sign = "";
    if (result == GAME_RESULT_WIN)
        sign = "+";
    else if (result == GAME_RESULT_LOSE)
        sign = "-";
    else if (value > 0)
        sign = "+";
    else if (value < 0)
        sign = "-";
    return sign + std::to_string(value < 0 ? -value : value) + "分";
}

std::string streakNumeral(int streak) {
    const int n = std::clamp(streak, 1, 99);
    const int tens = n / 10, units = n % 10;
    std::string s;
    // The ten sign alone means one ten, so a tens digit is written only from 20 on: 10 gives "0",
    // 20 gives "20", and 0 is clamped to "1".
    if (tens >= 2) s += static_cast<char>('0' + tens);
    if (tens >= 1) s += '0';
    if (units != 0) s += static_cast<char>('0' + units);
    return s;
}

std::string nextLevelName(int n) {
    static const char* const kNames[] = {"业余二级", "业余三级", "业余四级", "业余五级",
                                         "业余六级", "业余七级", "业余八级", "业余九级"};
    if (n >= 9) return "业余大师";
    // n is at most 8 here, so the index runs from 0 to 7; a level below 1 is read as 1 and gives
    // the first name.
    return kNames[std::max(n, 1) - 1];
}
