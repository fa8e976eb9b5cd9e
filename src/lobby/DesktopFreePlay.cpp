// Scripted runs of the desktop host may start free play from a prepared position: the FEN in
// ZORO_FREEPLAY_FEN (red to move) replaces the standard start of every game. They may also
// enter a campaign level straight from the lobby: with ZORO_CAMPAIGN_LEVEL set to a level id
// the lobby's campaign button asks the server to enter that level and opens its table, and
// ZORO_CAMPAIGN_FEN prepares the start of the levels that begin from the standard position.
#include <cstdlib>

#include "lobby/LobbyScreens.h"
#include "session/MsgSDK.h"
#include "single/SingleGameScene.h"
#include "single/SingleServices.h"

namespace {

[[maybe_unused]] const bool g_installed = [] {
    const char* fen = std::getenv("ZORO_FREEPLAY_FEN");
    const char* campaignFen = std::getenv("ZORO_CAMPAIGN_FEN");
    if (campaignFen && *campaignFen) SingleServices::setCampaignStartFen(campaignFen);
    return fen && *fen && SingleServices::setStartFen(fen);
}();

}  // namespace

void installScriptedCampaign(LobbyScreens& screens) {
    const char* level = std::getenv("ZORO_CAMPAIGN_LEVEL");
    if (!level || !*level) return;
    const int id = std::atoi(level);
    screens.chapterList = [id]() -> BaseScene* {
        if (!SingleGameScene::prepareLevel(id)) return nullptr;
        MsgSDK::Get()->requestEnterPVE(static_cast<unsigned>(id));
        return SingleGameScene::create();
    };
}
