// What the frame asks of the layers above it, answered by the session facade, the models, the
// platform login manager and the start-up screens (createLogoScene is the first scene
// GameCtr::begGame runs); installed when the library loads, with the services of the login
// screen and of free play.
#include "lobby/FrameWiring.h"

#include "campaign/PveMapScene.h"
#include "campaign/SingleUpShareScene.h"
#include "engine/Director.h"
#include "frame/FrameServices.h"
#include "frame/UpdateScene.h"
#include "lobby/LoginScene.h"
#include "lobby/LoginServices.h"
#include "lobby/LogoScene.h"
#include "lobby/StartScene.h"
#include "models/CommConfigInfoModel.h"
#include "models/FupanListModel.h"
#include "models/InviteModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "models/RankInfoModel.h"
#include "sdkbridge/ManageTovik.h"
#include "sdkbridge/XoPlatform.h"
#include "session/MsgSDK.h"
#include "single/SingleServices.h"
#include "table/BaseGame.h"
#include "table/ChatDisplay.h"
#include "table/FupanGameScene.h"
#include "table/PlayerInfoScene.h"
#include "util/CUpdateGameHelper.h"

namespace {

// Turns the calls of the lower frame layer into calls on the models, managers and screens above
// it, so the frame need not include them. It holds no state of its own: each call fetches its
// singleton afresh, and one shared instance is enough.
class LobbyFrameServices : public FrameServices {
  public:
    void initPlatformSdk(JavaVM* vm) override { XoPlatform::GetInstance()->init(vm); }
    void initSession() override { MsgSDK::Get()->Initialize(); }
    void requestLogout() override { MsgSDK::Get()->requestLogout(); }
    int requestConnSvr() override { return MsgSDK::Get()->requestConnSvr(); }
    void requestLogin(int version) override {
        MsgSDK::Get()->requestLogin(static_cast<unsigned int>(version));
    }
    void requestLeaveTable() override { MsgSDK::Get()->requestLeaveTable(); }
    void clearWakeupInvite() override { InviteModel::Get()->clearWakeupInviteInfo(); }
    int autoTovikLogin() override { return ManageTovik::Get()->autoTovikLogin(); }
    void autoRefreshSVToken() override { ManageTovik::Get()->autoRefreshSVToken(); }
    void setLoginStatus(int status) override {
        LoginModel::Get()->setLoginStatus(static_cast<LoginStatus>(status));
    }
    unsigned int loginUin() override { return LoginModel::Get()->getUin(); }
    long long unbanTime() override { return LoginModel::Get()->getUnbanTime(); }
    // Comes from the player's own record, while loginUin() reads the login model; the two are
    // separate sources.
    unsigned int myPlayerUin() override {
        return PlayerInfoModel::Get()->getMyInfo()->tUserID.uUin;
    }
    void clearPlayerInfoData() override { PlayerInfoModel::Get()->clearPlayerInfoData(); }
    int getLoginType() override { return ManageTovik::Get()->getLoginType(); }
    bool isForceUpdate() override { return CUpdateGameHelper::Get()->getisForceUpdate(); }
    engine::Node* createUpdateScene(bool force) override { return UpdateScene::create(force); }

    BaseScene* createLogoScene() override { return LogoScene::create(); }
    BaseScene* createLoginScene() override { return LoginScene::create(); }
    void loginShowErrorTips(BaseScene* login, const std::string& text) override {
        // The frame knows the screen as a BaseScene. The cast gives null for another kind of
        // screen or a null pointer, and the call then does nothing; the two methods below work the
        // same way.
        if (auto* screen = dynamic_cast<LoginScene*>(login)) screen->showErrorTips(text);
    }
    void loginTryLogin(BaseScene* login) override {
        if (auto* screen = dynamic_cast<LoginScene*>(login)) screen->tryLogin();
    }
    void loginAutoLoginFromWakeupPlatform(BaseScene* login) override {
        if (auto* screen = dynamic_cast<LoginScene*>(login)) screen->autoLoginFromWakeupPlatform();
    }
    bool isLogoOrStartScene(engine::Scene* scene) override {
        // A null scene answers false, since dynamic_cast passes null through.
        return dynamic_cast<LogoScene*>(scene) != nullptr ||
               dynamic_cast<StartScene*>(scene) != nullptr;
    }
};

void passHeatLevels(const std::string& heatMin, const std::string& heatMax) {
    CommConfigInfoModel::Get()->setHeatLevelArea(heatMin, heatMax);
}

// Must stand above g_installed: globals in one source file are built in order, and the installer
// below hands out this object's address.
LobbyFrameServices g_services;

// Its initializer does the installing while the library loads; the value itself carries nothing.
// The order of globals between source files is not fixed, so whatever is called here has to work
// before other files' globals exist.
[[maybe_unused]] const bool g_installed = [] {
    installLobbyFrameServices();
    CUpdateGameHelper::setHeatLevelHandler(&passHeatLevels);
    return true;
}();

}  // namespace

// Mostly stores callbacks. The singletons inside the lambdas are fetched when a callback runs, not
// now, which keeps the work at load time small; new entries should follow this pattern.
void installLobbyFrameServices() {
    FrameServices::install(&g_services);
    LoginServices& login = LoginServices::get();
    login.autoTovikLogin = [] { return ManageTovik::Get()->autoTovikLogin(); };
    login.clickPimAuth = [] { return ManageTovik::Get()->clickPimAuth(); };
    login.isCanOpenSV = [] { return ManageTovik::Get()->isCanOpenSV() != 0; };
    login.setLoginType = [](int type) { ManageTovik::Get()->setLoginType(type); };
    // Read on each call, so the login screen sees the platform as it is then and not as it was at
    // load time.
    login.getWakeupPlatform = [] { return ManageTovik::Get()->m_wakeupPlatform; };
    ManageTovik::Screens screens;
    // A wake-up invitation: the lobby asks the player before anything is left or taken.
    screens.showLobby = [] {
        // If the lobby cannot be created the current scene stays on.
        if (StartScene* lobby = StartScene::create())
            engine::Director::getInstance()->replaceScene(lobby);
    };
    // screens is moved from here, so its callbacks must be filled in above this line.
    ManageTovik::setScreens(std::move(screens));
    login.requestLogout = [] { MsgSDK::Get()->requestLogout(); };
    login.clearRankInfoData = [] { RankInfoModel::Get()->clearRankInfoData(); };
    // The saved-record list reads and deletes records through the table's record storage.
    FupanListModel::setRecordStore(BaseGame::recordStore());
    SingleServices& single = SingleServices::get();
    single.requestEnterPVE = [](unsigned level) { MsgSDK::Get()->requestEnterPVE(level); };
    single.requestLeavePVE = [] { MsgSDK::Get()->requestLeavePVE(); };
    single.reportPVEGameResult = [](unsigned uin, int platform,
                                    const std::vector<ZorOdariZoneProto::TPVEGameResult>& results) {
        MsgSDK::Get()->reportPVEGameResult(uin, platform, results);
    };
    single.createLobby = []() -> BaseScene* { return StartScene::create(); };
    // The return type is written out so that the lambda yields a BaseScene pointer, as its sibling
    // factories do.
    single.createCampaignMap = [](int chapter) -> BaseScene* {
        return PveMapScene::create(chapter);
    };
    // Here the written return type is required: nullptr and a SingleUpShareScene pointer would not
    // deduce to one type.
    single.createRankUpShare = [](int steps) -> BaseScene* {
        SingleUpShareScene* up = SingleUpShareScene::create();
        if (!up) return nullptr;
        // The step count is set before the animation starts, so it is in place from the first
        // frame. A failed creation has already returned null to the caller.
        up->setPlayerMoveCount(steps);
        up->showUpAnimation();
        return up;
    };
    single.createReplay = [](const std::string& file, bool automatic) -> BaseScene* {
        return FupanGameScene::create(file, automatic);
    };
    single.createPlayerPanel = []() -> BaseScene* {
        // The panel is filled with the player's own record before it is handed over; the caller
        // gets null when it could not be created.
        PlayerInfoScene* panel = PlayerInfoScene::create();
        if (panel) panel->showPlayerInfo(PlayerInfoModel::Get()->getMyInfo());
        return panel;
    };
    // Free play gives whole-number positions and the chat display takes floats, hence the casts.
    single.showChatBubble = [](engine::Node* parent, int x, int y, int side,
                               const std::string& text) {
        ChatDisplay::showPanel(parent, static_cast<float>(x), static_cast<float>(y), side, text);
    };
}
