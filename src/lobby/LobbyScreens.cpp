/*
 * Fills the table of screen factories that the lobby opens other screens through, and keeps the
 * zone number the tables use. The first call of get() builds the table, and reset() rebuilds it in
 * place. Installing also sets up two neighbouring registries, TableServices and CampaignServices,
 * so that tables and campaign can find their way back to the lobby. Callers hand the scene they
 * made to replaceOrComingSoon, which either runs it or shows the notice.
 */
#include "lobby/LobbyScreens.h"

#include "campaign/CampaignServices.h"
#include "campaign/SelectPVEChapterScene.h"
#include "engine/Director.h"
#include "frame/DialogNewScene.h"
#include "ladder/MatchMapScene.h"
#include "lobby/ADScene.h"
#include "lobby/ChooseZoneScene.h"
#include "lobby/FeedBackScene.h"
#include "lobby/LoginScene.h"
#include "lobby/StartScene.h"
#include "lobby/WebPageScenes.h"
#include "models/PlayerInfoModel.h"
#include "single/SingleGameScene.h"
#include "table/BaseGame.h"
#include "table/NetGameScene.h"
#include "table/PlayerInfoScene.h"
#include "table/ReplayScene.h"
#include "table/TableServices.h"
#include "table/WatchVSGameScene.h"

namespace {
// Kept apart from BaseGame::zoneID, so that the zone can be read back even when the setZoneID
// entry is empty.
int g_zone = 0;

// What the online table leaves to: the zone list.
class LobbyTableServices : public TableServices {
  public:
    BaseScene* createZoneListScene() override { return ChooseZoneScene::create(); }
    BaseScene* createLobbyScene() override { return StartScene::create(); }
    BaseScene* createCampaignLevelScene() override { return SingleGameScene::create(); }
};

// The screens of this build.
void installLandedScreens(LobbyScreens& s) {
    // Static because TableServices is given its address; a local object would be gone once this
    // function returns. A later reset() installs the same object again.
    static LobbyTableServices tableServices;
    TableServices::install(&tableServices);
    s.onlineTable = [] { return NetGameScene::create(); };
    // Same scene class as onlineTable; the flag set on it before it is returned is the only
    // difference.
    s.seatedOnlineTable = []() -> BaseScene* {
        NetGameScene* table = NetGameScene::create();
        if (table) table->m_enteredSeated = true;
        return table;
    };
    s.resumeOnlineTable = [](int zone) -> BaseScene* {
        NetGameScene* table = NetGameScene::create();
        if (table) table->setCurGameState(zone);
        return table;
    };
    s.spectatorTable = [] { return WatchVSGameScene::create(); };
    s.setZoneID = [](int zone) { BaseGame::zoneID = zone; };
    s.savedGames = [] { return ReplayScene::create(); };
    s.ladderMap = [] { return MatchMapScene::create(); };
    s.chapterList = [] { return SelectPVEChapterScene::create(); };
    // This registry is separate from s, so reset() does not empty it first but only overwrites the
    // two entries below.
    CampaignServices& campaign = CampaignServices::get();
    campaign.createLobbyScene = [] { return StartScene::create(); };
    // An empty notice gives the plain login screen.
    campaign.createLoginScene = [](const std::string& notice) -> BaseScene* {
        LoginScene* login = LoginScene::create();
        if (login && !notice.empty()) login->showErrorTips(notice);
        return login;
    };
    s.helpAndAbout = [] { return HelpAndAboutScene::create(); };
    s.promotion = [] { return ADScene::create(); };
    s.help = [] { return HelpNewScene::create(); };
    s.about = [] { return AboutScene::create(); };
    s.feedback = [] { return FeedBackScene::create(); };
    s.myProfile = []() -> BaseScene* {
        mySelfInfoScene* panel = mySelfInfoScene::create();
        if (panel) panel->showPlayerInfo(PlayerInfoModel::Get()->getMyInfo());
        return panel;
    };
    // Last, so that a scripted run's direct way into a level wins.
    installScriptedCampaign(s);
}
}  // namespace

LobbyScreens& LobbyScreens::get() {
    // The entries are filled through the parameter s. Nothing called from here may use
    // LobbyScreens::get(), because entering a static's initialiser again while it runs is
    // undefined behaviour.
    static LobbyScreens screens = [] {
        LobbyScreens s;
        installLandedScreens(s);
        return s;
    }();
    return screens;
}

// Assigning a fresh object first also clears entries that the installer does not fill. The zone in
// g_zone is left as it was.
void LobbyScreens::reset() {
    get() = LobbyScreens();
    installLandedScreens(get());
}

void showComingSoon(engine::Node* over) {
    if (!over) return;
    if (DialogNewScene* dialog = DialogNewScene::create(103, 214, 2, kComingSoonText))
        over->addChild(dialog, 10, kDialogTag);
}

// On false the running scene stays. With both arguments null nothing is shown at all.
bool replaceOrComingSoon(BaseScene* next, engine::Node* over) {
    if (!next) {
        showComingSoon(over);
        return false;
    }
    engine::Director::getInstance()->replaceScene(next);
    return true;
}

int currentTableZone() {
    return g_zone;
}

// The number is stored first, so currentTableZone() reports it whether or not an entry passes it
// on.
void setTableZone(int zone) {
    g_zone = zone;
    if (LobbyScreens::get().setZoneID) LobbyScreens::get().setZoneID(zone);
}
