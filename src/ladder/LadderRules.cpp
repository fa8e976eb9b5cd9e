/*
 * Holds the ladder's rules and map geometry as functions without shared state. At the end of a
 * game, readLadder unpacks the wire record and ladderOutcome turns it into the common outcome. The
 * map functions take levels counted from 0 and clamp them to their tables, while the texts shown
 * to players count from 1.
 */
#include "ladder/LadderRules.h"

#include <algorithm>

#include "models/GameInfoModel.h"
#include "wire/InTableRecord.h"
#include "wire/ZorOdariZoneProto.h"

namespace LadderRules {
namespace {

namespace L = intable::overladder;

constexpr engine::Vec2 kMarkers[kLevels] = {
    {140, 63},    {544, 147},   {925, 63},    {1151, 315}, {693, 440},  {203, 485}, {48, 832},
    {532, 918},   {1043, 897},  {1039, 1204}, {626, 1285}, {197, 1331}, {10, 1619}, {542, 1638},
    {1054, 1697}, {1203, 2009}, {573, 2081},  {100, 2114}, {76, 2445},  {607, 2480}};
// One piece fewer than there are levels, as each joins two neighbours; piece k is entry k - 1.
constexpr engine::Vec2 kPaths[kLevels - 1] = {
    {190, 77},   {179, 304},  {269, 435},  {298, 743},  {184, 986},  {188, 1155}, {182, 1337},
    {154, 1526}, {393, 1697}, {141, 1911}, {142, 2037}, {199, 2157}, {163, 2340}, {108, 2534},
    {186, 2689}, {286, 2865}, {358, 3084}, {265, 3237}, {307, 3413}};
// The height the start position is measured against (a little over the map's own).
constexpr float kScrollSpan = 4096;

int clampIndex(int index) {
    return std::clamp(index, 0, kLevels - 1);
}

}  // namespace

bool readLadder(const void* data, int length, int seat, LadderRecord& out) {
    // The length is tested before any field is read, and the seat because it selects offsets in
    // the record.
    if (!data || (seat != 0 && seat != 1) || length < static_cast<int>(L::kSize)) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    out.endReason = intable::get32(p, L::kEndReason);
    out.winSeat = p[L::kWinner];
    for (int s = 0; s < 2; ++s) {
        out.level[s] = intable::get32(p, L::level(s));
        out.change[s] = intable::get32(p, L::change(s));
    }
    // Levels and changes are kept for both seats, but these two only for the given seat, so
    // ladderOutcome must be called with the same one.
    out.subReason = intable::get32(p, L::subReason(seat));
    out.streak = intable::get32(p, L::streak(seat));
    return true;
}

GameOverOutcome ladderOutcome(const LadderRecord& r, int seat) {
    GameOverLayout::CommonRecord c;
    c.endReason = r.endReason;
    c.subReason = r.subReason;
    c.winSeat = r.winSeat;
    c.streak = r.streak;
    return commonOutcome(c, seat, false);
}

int shownLevel(int level, int change) {
    // Added in 64 bits so that extreme values cannot overflow. Level 4 with change 1 gives 5 and
    // is shown as 6; level 0 with change -1 is shown as 1.
    const long long sum = static_cast<long long>(level) + change;
    return sum < 1 ? 1 : static_cast<int>(std::min<long long>(sum + 1, 1 << 30));
}

std::string levelNumeral(int shown) {
    static const char* const kNumerals[kLevels] = {
        "一",   "二",   "三",   "四",   "五",   "六",   "七",   "八",   "九",   "十",
        "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十"};
    // A number outside the table gives an empty text instead of reading past its end.
    return shown >= 1 && shown <= kLevels ? kNumerals[shown - 1] : "";
}

std::string levelTitle(const MatchGameOverInfo& info) {
    const char* head = info.result == GAME_RESULT_WIN ? "【荣升】第" : "【降级】第";
    return head + levelNumeral(shownLevel(info.myLevel, info.myLevelChange)) + "关";
}

std::string skipHint(const MatchGameOverInfo& info, int lastSkipLevel) {
    if (info.result != GAME_RESULT_WIN || info.winStreak < 3) return "";
    return info.myLevel <= lastSkipLevel ? "三连胜以上跳一级" : "15关以上不能跳级";
}

engine::Vec2 markerPoint(int index) {
    return kMarkers[clampIndex(index)];
}

engine::Vec2 stationPoint(int index) {
    return markerPoint(index) + engine::Vec2(0, 45);
}

engine::Vec2 friendHeadPoint(int index) {
    const int i = clampIndex(index);
    // The first, the fourteenth and the last level have their heads on the left.
    const float dx = (i == 0 || i == 13 || i == kLevels - 1) ? -95 : 95;
    return markerPoint(i) + engine::Vec2(dx, 45);
}

engine::Vec2 pathPoint(int k) {
    return kPaths[std::clamp(k, 1, kLevels - 1) - 1];
}

// A level equal to kLevels, one past the last index, has every path piece and every sign but no
// station of its own.
int pathPieces(int level) {
    return std::clamp(level, 0, kLevels - 1);
}

int passedSigns(int level) {
    return std::clamp(level, 0, kLevels);
}

bool hasStation(int level) {
    return level < kLevels;
}

float startPercent(int level, float windowHeight) {
    const float y = stationPoint(std::min(std::max(level, 0), kLevels - 1)).y;
    // 100 is the bottom of the map and 0 the top. In a window 720 high, level 0 stands at y = 108,
    // below the middle at 360, and gives 100; level 10 at y = 1330 gives 2766 * 100 / 4096, about
    // 67.5.
    if (y <= windowHeight / 2) return 100;
    if (y < kScrollSpan - windowHeight / 2) return (kScrollSpan - y) * 100 / kScrollSpan;
    return 0;
}

int startPage(int level) {
    // Integer division: levels 0 to 4 open page 0, levels 5 to 10 page 1, as far as kLastPage
    // allows.
    return std::clamp((std::max(level, 0) + 1) / 6, 0, kLastPage);
}

float pagePercent(int page) {
    return 100.0f - 25.0f * static_cast<float>(std::clamp(page, 0, kLastPage));
}

std::array<std::vector<LadderFriend>, kLevels> bucketFriends(
    const ZorOdariZoneProto::TResponseFriendsRank& list) {
    std::array<std::vector<LadderFriend>, kLevels> out;
    for (const ZorOdariZoneProto::TUserRankInfo& e : list.vecRankInfo) {
        if (!e.bRated || e.vecValue.empty()) continue;
        const long long v = e.vecValue.front();
        // Out-of-range levels are dropped, not clamped, so no friend appears at a level not
        // reached.
        if (v < 0 || v >= kLevels) continue;
        out[static_cast<size_t>(v)].push_back(
            {e.tUserID.uUin, e.tUserID.iOpenPlatType, e.stProfile.sHeadUrl});
    }
    return out;
}

int rankFocusPercent(int focusRow, int rows) {
    // Ruling out five rows or fewer also keeps the divisor below from being 0.
    if (focusRow <= 5 || rows <= 5) return -1;
    // Row 5 maps to 0 and the last row to 100: of 25 rows, row 8 gives 300 / 20 = 15 and row 25
    // gives 2000 / 20 = 100.
    return (100 * focusRow - 500) / (rows - 5);
}

}  // namespace LadderRules
