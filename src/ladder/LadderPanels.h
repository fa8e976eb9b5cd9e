#pragma once
// What the ladder map and today's ranking open over themselves that other folders build: the
// player panel of a ranking entry, and the lobby they leave to.
class BaseScene;
class PlayerInfoScene;
namespace ZorOdariZoneProto {
struct TUserRankInfo;
}  // namespace ZorOdariZoneProto

namespace LadderPanels {

// The player panel (notify target: the opener) at z-order 10 with the tag: my own record when
// the entry's uin and open-platform type are mine, else the entry. Null when none can be made.
PlayerInfoScene* openPlayerPanel(BaseScene* opener, const ZorOdariZoneProto::TUserRankInfo& entry,
                                 int tag);
// The lobby screen (autoreleased), or null when this build has none.
BaseScene* createLobby();

}  // namespace LadderPanels
