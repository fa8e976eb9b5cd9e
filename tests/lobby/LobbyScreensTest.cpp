// The lobby in each focus area, with its settings dialog, and the zone choice, drawn off
// screen. With ZORO_SCREENS_DIR set (see scripts/screens.sh) each state is saved there as a PNG.
#include <cstdlib>

#include "LobbyTestSupport.h"
#include "lobby/ChooseZoneScene.h"
#include "lobby/StartScene.h"

namespace {

class LobbyScreenShots : public LobbyFixture {
  protected:
    void shot(const std::string& name) {
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        if (!dir || !*dir) return;
        std::string saved;
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/lobby_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
};

TEST_F(LobbyScreenShots, EveryFocusArea) {
    ZorOdariCommProto::TPlayerInfo me;
    me.tUserID.uUin = LoginModel::Get()->getUin();
    me.sName = "楚河棋友";
    me.iWinCount = 37;
    me.iLoseCount = 21;
    me.iEqualCount = 4;
    me.iRankWin = 12;
    me.iRankLose = 5;
    me.lPoints = 1860;
    me.iRankPoint = 2400;
    me.stPVEInfo.iCurrentPVELevel = 18;
    me.stBarrierInfo.iCurrentLevel = 6;
    PlayerInfoModel::Get()->setPlayerInfoData(&me);
    setAreas(0, {{1, 12}, {2, 7}, {3, 30}, {6, 9}, {7, 21}, {100, 48}});
    StartScene* s = show(StartScene::create());
    ASSERT_NE(s, nullptr);
    shot("modes");
    s->receiveKeyCode(RemoteKey::Down);
    s->receiveKeyCode(RemoteKey::Down);
    s->receiveKeyCode(RemoteKey::Down);
    s->receiveKeyCode(RemoteKey::Right);
    shot("modes_help");
    s->receiveKeyCode(RemoteKey::Left);
    s->receiveKeyCode(RemoteKey::Up);
    s->receiveKeyCode(RemoteKey::Left);
    s->receiveKeyCode(RemoteKey::Down);
    shot("tabs");
    s->receiveKeyCode(RemoteKey::Up);
    s->receiveKeyCode(RemoteKey::Up);
    shot("head");
    s->receiveKeyCode(RemoteKey::Ok);
    run(0.2f);
    shot("my_profile");
    s->receiveKeyCode(RemoteKey::Down);
    shot("my_profile_saved_games");
    s->routeBackKey();
    run(0.1f);
    s->receiveKeyCode(RemoteKey::Right);
    s->receiveKeyCode(RemoteKey::Down);
    s->receiveKeyCode(RemoteKey::Down);
    s->receiveKeyCode(RemoteKey::Down);
    s->receiveKeyCode(RemoteKey::Ok);
    run(0.2f);
    shot("settings");
    s->receiveKeyCode(RemoteKey::Back);
    s->checkNetworkError();
    run(0.2f);
    shot("offline");
    LoginModel::Get()->remoteNoticeShown = false;
    show(StartScene::create());
    run(0.2f);
    shot("remote_notice");
    show(ChooseZoneScene::create());
    run(0.2f);
    shot("zones");
}

}  // namespace
