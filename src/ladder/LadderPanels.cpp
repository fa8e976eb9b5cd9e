/*
 * Chooses the record a player panel shows, attaches the panel to its opener, and leaves building
 * the lobby to TableServices.
 */
#include "ladder/LadderPanels.h"

#include "models/PlayerInfoModel.h"
#include "table/PlayerInfoScene.h"
#include "table/TableServices.h"
#include "wire/ZorOdariZoneProto.h"

namespace LadderPanels {

PlayerInfoScene* openPlayerPanel(BaseScene* opener, const ZorOdariZoneProto::TUserRankInfo& entry,
                                 int tag) {
    PlayerInfoScene* panel = PlayerInfoScene::create();
    if (!panel || !opener) return nullptr;
    panel->m_notifyTarget = opener;
    const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    // Both parts must match: the same uin under another platform type is another player, shown
    // from the ranking entry.
    if (entry.tUserID.uUin == me->tUserID.uUin &&
        entry.tUserID.iOpenPlatType == me->tUserID.iOpenPlatType) {
        panel->showPlayerInfo(me);
    } else {
        panel->showPlayerInfoRank(entry);
    }
    opener->addChild(panel, 10, tag);
    return panel;
}

BaseScene* createLobby() {
    return TableServices::get()->createLobbyScene();
}

}  // namespace LadderPanels
