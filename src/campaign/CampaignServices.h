#pragma once
// What the campaign screens open that the layers above them provide: the lobby, the login
// screen (with the notice it shows) and, until the campaign table is built, the level table.
// Installed at start-up by the lobby; an empty entry leaves the screen where it is.
#include <functional>
#include <string>

class BaseScene;

struct CampaignServices {
    std::function<BaseScene*()> createLobbyScene;
    std::function<BaseScene*(const std::string& notice)> createLoginScene;
    // The level table of the level being entered (PVEInfoModel::enterLevelId).
    std::function<BaseScene*()> createLevelTable;

    static CampaignServices& get();
};
