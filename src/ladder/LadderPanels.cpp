#include "ladder/LadderPanels.h"

#include "models/PlayerInfoModel.h"
#include "table/PlayerInfoScene.h"
#include "table/TableServices.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariZoneProto.h"

namespace LadderPanels {

PlayerInfoScene* openPlayerPanel(BaseScene* opener, const ZorOdariZoneProto::TUserRankInfo& entry,
                                 int tag) {
    PlayerInfoScene* panel = PlayerInfoScene::create();
    if (!panel || !opener) return nullptr;
    panel->m_notifyTarget = opener;
    const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    if (entry.tUserID.uUin == me->tUserID.uUin &&
        entry.tUserID.iOpenPlatType == me->tUserID.iOpenPlatType) {
        panel->showPlayerInfo(me);
    } else {
        // What the ranking knows of the player; the panel asks the server for the rest.
        ZorOdariCommProto::TPlayerInfo other;
        other.tUserID = entry.tUserID;
        other.sName = entry.stProfile.sNick;
        other.sHeadUrl = entry.stProfile.sHeadUrl;
        panel->showPlayerInfo(&other);
    }
    opener->addChild(panel, 10, tag);
    return panel;
}

BaseScene* createLobby() {
    return TableServices::get()->createLobbyScene();
}

}  // namespace LadderPanels

LevelFriendsPopup& LevelFriendsPopup::get() {
    static LevelFriendsPopup popup;
    return popup;
}
