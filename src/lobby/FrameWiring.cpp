// What the frame asks of the layers above it, answered by the models and the platform login
// manager; installed when the library loads. Requests of the session facade and the start-up
// screens keep their defaults until those exist.
#include "frame/FrameServices.h"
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
};

LobbyFrameServices g_services;

[[maybe_unused]] const bool g_installed = [] {
    FrameServices::install(&g_services);
    return true;
}();

}  // namespace
