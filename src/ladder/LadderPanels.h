#pragma once
// What the ladder map and today's ranking open over themselves that other folders build: the
// player panel of a ranking entry and the friends-on-a-level popup, and the lobby they leave
// to.
#include <functional>

class BaseScene;
class PlayerInfoScene;
namespace ZorOdariZoneProto {
struct TUserRankInfo;
struct TResponseFriendsRank;
}  // namespace ZorOdariZoneProto

namespace LadderPanels {

// The player panel (notify target: the opener) at z-order 10 with the tag: my own record when
// the entry's uin and open-platform type are mine, else the entry. Null when none can be made.
PlayerInfoScene* openPlayerPanel(BaseScene* opener, const ZorOdariZoneProto::TUserRankInfo& entry,
                                 int tag);
// The lobby screen (autoreleased), or null when this build has none.
BaseScene* createLobby();

}  // namespace LadderPanels

// The popup of the friends on one level (it reports 418 when closed). The campaign builds it;
// until it is in this build the map reaches it through these entries, and an empty entry
// opens nothing.
struct LevelFriendsPopup {
    // The popup for a level index with the opener as notify target (autoreleased), or null.
    std::function<BaseScene*(int level, BaseScene* opener)> create;
    // Hands it an answer to the friends-on-a-level request.
    std::function<void(BaseScene* popup, const ZorOdariZoneProto::TResponseFriendsRank&)> fill;

    static LevelFriendsPopup& get();
};
