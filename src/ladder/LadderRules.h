#pragma once
// The ladder screens' rules that need no screen, so that each has its table test: the end
// record of a ladder game and what the panel makes of it, the level titles and hints of the
// level-change screen, and the map's geometry (stations, path pieces, friends' heads), its
// start position, pages and friend buckets, and the ranking list's focus scroll.
//
// Ladder levels are 0-based (0 is level 1); 20 or more: the ladder is finished.
#include <array>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "table/GameOverRecord.h"

struct MatchGameOverInfo;
namespace ZorOdariZoneProto {
struct TResponseFriendsRank;
}

namespace LadderRules {

constexpr int kLevels = 20;

// --- the end record (layout L of the in-table records)
struct LadderRecord {
    int endReason = 0;
    int winSeat = 0;
    int level[2] = {0, 0};   // before the game
    int change[2] = {0, 0};  // the level change of the game
    int subReason = 0;       // the own seat's
    int streak = 0;          // the own seat's
};
// False (out untouched) for no record: null, shorter than the whole record (65 bytes), or a
// seat other than 0 and 1.
bool readLadder(const void* data, int length, int seat, LadderRecord& out);
// The panel's result, end code and reason text: the rules of the timed rooms.
GameOverOutcome ladderOutcome(const LadderRecord& r, int seat);

// --- the level-change screen
// The level shown for a level and its change: level + change + 1, at least 1.
int shownLevel(int level, int change);
// "一" .. "二十" for 1 to 20; "" otherwise.
std::string levelNumeral(int shown);
// "【荣升】第" (a win) or "【降级】第", the numeral of my shown level, "关".
std::string levelTitle(const MatchGameOverInfo& info);
// The skip hint after a win with a streak of 3 or more ("" when hidden): it says a level is
// skipped up to my level `lastSkipLevel`, and that it is not above.
std::string skipHint(const MatchGameOverInfo& info, int lastSkipLevel);
// The first setting of the hint goes to level 13, the one that stays on screen to level 12.
constexpr int kFirstHintLastSkipLevel = 13;
constexpr int kHintLastSkipLevel = 12;

// --- the map (map coordinates of the 1400 x 4000 inner area, origin bottom left)
constexpr float kMapWidth = 1400;
constexpr float kMapHeight = 4000;
// Level index 0..19.
engine::Vec2 markerPoint(int index);
engine::Vec2 stationPoint(int index);
engine::Vec2 friendHeadPoint(int index);
// Path piece k = 1..19 ("path%02d.png"): its bottom-left corner.
engine::Vec2 pathPoint(int k);
// How many path pieces, passed-level flags and stations my level gives.
int pathPieces(int level);
int passedSigns(int level);
bool hasStation(int level);
// The vertical scroll percent (100 the foot) that starts the view at my station.
float startPercent(int level, float windowHeight);
// Pages 0..3 (the foot to the summit) and their scroll percents.
constexpr int kLastPage = 3;
int startPage(int level);
float pagePercent(int page);
// The friends of each level from the ladder friend list: entries with the flag set whose first
// value is a level index 0..19, in list order.
struct LadderFriend {
    unsigned int uin = 0;
    int openPlatType = 0;
    std::string headUrl;
};
std::array<std::vector<LadderFriend>, kLevels> bucketFriends(
    const ZorOdariZoneProto::TResponseFriendsRank& list);

// --- today's ranking
// The vertical percent that shows the focused row (1-based) of a list of rows; -1: the top.
int rankFocusPercent(int focusRow, int rows);

}  // namespace LadderRules
