// What the frame asks of the layers above it, answered by the models and the platform login
// manager and the start-up screens (createLogoScene is the first scene GameCtr::begGame runs);
// installed when the library loads. The session facade's requests and the update prompt keep
// the defaults until those exist here.
#include "lobby/FrameWiring.h"

#include "frame/FrameServices.h"
#include "lobby/LoginScene.h"
#include "lobby/LogoScene.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ManageTovik.h"

namespace {

class LobbyFrameServices : public FrameServices {
  public:
    void setLoginStatus(int status) override {
        LoginModel::Get()->setLoginStatus(static_cast<LoginStatus>(status));
    }
    unsigned int loginUin() override { return LoginModel::Get()->getUin(); }
    long long unbanTime() override { return LoginModel::Get()->getUnbanTime(); }
    unsigned int myPlayerUin() override {
        return PlayerInfoModel::Get()->getMyInfo()->tUserID.uUin;
    }
    void clearPlayerInfoData() override { PlayerInfoModel::Get()->clearPlayerInfoData(); }
    int getLoginType() override { return ManageTovik::Get()->getLoginType(); }

    BaseScene* createLogoScene() override { return LogoScene::create(); }
    BaseScene* createLoginScene() override { return LoginScene::create(); }
    void loginShowErrorTips(BaseScene* login, const std::string& text) override {
        if (auto* screen = dynamic_cast<LoginScene*>(login)) screen->showErrorTips(text);
    }
    void loginTryLogin(BaseScene* login) override {
        if (auto* screen = dynamic_cast<LoginScene*>(login)) screen->tryLogin();
    }
    void loginAutoLoginFromWakeupPlatform(BaseScene* login) override {
        if (auto* screen = dynamic_cast<LoginScene*>(login)) screen->autoLoginFromWakeupPlatform();
    }
    bool isLogoOrStartScene(engine::Scene* scene) override {
        return dynamic_cast<LogoScene*>(scene) != nullptr;
    }
};

LobbyFrameServices g_services;

[[maybe_unused]] const bool g_installed = [] {
    installLobbyFrameServices();
    return true;
}();

}  // namespace

void installLobbyFrameServices() {
    FrameServices::install(&g_services);
}
