#pragma once
// What the single-player screens ask of the layers above them: the game-server requests of
// free play and the campaign, and the screens of other folders that the campaign table opens
// (the chapter map, the rank-up share, the replay review, the player panel). Installed at
// start-up; until then nothing is sent and an empty entry opens nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/ZorOdariZoneProto.h"

namespace engine {
class Node;
}
class BaseScene;

struct SingleServices {
    std::function<void(unsigned level)> requestEnterPVE;
    std::function<void()> requestLeavePVE;
    // A start position of free play other than the standard one (scripted runs of the desktop
    // host); false keeps the standard start.
    std::function<bool(unsigned char (&board)[256])> startPosition;
    // The same for the campaign's levels that start from the standard position.
    std::function<bool(unsigned char (&board)[256])> campaignStartPosition;

    // --- the campaign
    std::function<void(unsigned uin, int platform,
                       const std::vector<ZorOdariZoneProto::TPVEGameResult>& results)>
        reportPVEGameResult;
    // The chapter map of a chapter index (the way back from a level); without one the level
    // table goes back to the lobby.
    std::function<BaseScene*(int chapter)> createCampaignMap;
    std::function<BaseScene*()> createLobby;
    // The rank-up share after a level, given the step count, its animation started.
    std::function<BaseScene*(int steps)> createRankUpShare;
    // The replay review of a record (true: the automatic records' folder).
    std::function<BaseScene*(const std::string& file, bool automatic)> createReplay;
    // The own player panel, showing my record; its close reports 309 to its notify target.
    std::function<BaseScene*()> createPlayerPanel;
    // A chat bubble for side 0 (me) or 1 (the other) at a pixel position.
    std::function<void(engine::Node* parent, int x, int y, int side, const std::string& text)>
        showChatBubble;
    // Where an earlier version kept the campaign's score file.
    std::string legacyScoreFolder = "/data/media/.ZidOvaz/27/";

    static SingleServices& get();
    // Installs a FEN (standard notation, red to move) as the start position of free play;
    // false, and nothing installed, when the text is no FEN.
    static bool setStartFen(std::string_view fen);
    static bool setCampaignStartFen(std::string_view fen);
};
