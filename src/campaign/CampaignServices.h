#pragma once
// What the campaign screens open that the layers above them provide: the lobby and the login
// screen (with the notice it shows). Installed at start-up by the lobby; an empty entry leaves
// the screen where it is.
#include <functional>
#include <string>

class BaseScene;

struct CampaignServices {
    std::function<BaseScene*()> createLobbyScene;
    std::function<BaseScene*(const std::string& notice)> createLoginScene;

    static CampaignServices& get();
};
