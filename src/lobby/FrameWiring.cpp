// What the frame asks of the layers above it, answered by the session facade, the models and
// the platform login manager; installed when the library loads. The start-up screens
// (createLogoScene is the first scene GameCtr::begGame runs) keep the defaults until those
// exist here.
#include "lobby/FrameWiring.h"

#include "frame/FrameServices.h"
#include "frame/UpdateScene.h"
#include "models/CommConfigInfoModel.h"
#include "models/InviteModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ManageTovik.h"
#include "sdkbridge/XoPlatform.h"
#include "session/MsgSDK.h"
#include "util/CUpdateGameHelper.h"

namespace {

class LobbyFrameServices : public FrameServices {
  public:
    void initSession() override { MsgSDK::Get()->Initialize(); }
    void requestLogout() override { MsgSDK::Get()->requestLogout(); }
    int requestConnSvr() override { return MsgSDK::Get()->requestConnSvr(); }
    void requestLogin(int version) override {
        MsgSDK::Get()->requestLogin(static_cast<unsigned int>(version));
    }
    void requestLeaveTable() override { MsgSDK::Get()->requestLeaveTable(); }
    void clearWakeupInvite() override { InviteModel::Get()->clearWakeupInviteInfo(); }
    void setLoginStatus(int status) override {
        LoginModel::Get()->setLoginStatus(static_cast<LoginStatus>(status));
    }
    unsigned int loginUin() override { return LoginModel::Get()->getUin(); }
    long long unbanTime() override { return LoginModel::Get()->getUnbanTime(); }
    unsigned int myPlayerUin() override {
        return PlayerInfoModel::Get()->getMyInfo()->tUserID.uUin;
    }
    void clearPlayerInfoData() override { PlayerInfoModel::Get()->clearPlayerInfoData(); }
    void initPlatformSdk(JavaVM* vm) override { XoPlatform::GetInstance()->init(vm); }
    int getLoginType() override { return ManageTovik::Get()->getLoginType(); }
    int autoTovikLogin() override { return ManageTovik::Get()->autoTovikLogin(); }
    void autoRefreshSVToken() override { ManageTovik::Get()->autoRefreshSVToken(); }
    bool isForceUpdate() override { return CUpdateGameHelper::Get()->getisForceUpdate(); }
    engine::Node* createUpdateScene(bool force) override { return UpdateScene::create(force); }
};

void passHeatLevels(const std::string& heatMin, const std::string& heatMax) {
    CommConfigInfoModel::Get()->setHeatLevelArea(heatMin, heatMax);
}

LobbyFrameServices g_services;

[[maybe_unused]] const bool g_installed = [] {
    installLobbyFrameServices();
    CUpdateGameHelper::setHeatLevelHandler(&passHeatLevels);
    return true;
}();

}  // namespace

void installLobbyFrameServices() {
    FrameServices::install(&g_services);
}
