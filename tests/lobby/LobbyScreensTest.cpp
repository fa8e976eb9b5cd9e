// The lobby in each focus area, with its settings dialog, and the zone choice, drawn off
// screen. With ZORO_SCREENS_DIR set (see scripts/screens.sh) each state is saved there as a PNG.
#include <cstdlib>

#include "LobbyTestSupport.h"
#include "lobby/ChooseZoneScene.h"
#include "lobby/StartScene.h"
#include "models/FriendsInfoModel.h"
#include "models/RankInfoModel.h"
#include "table/PlayerInfoScene.h"

namespace {

// Screenshot cases. Most checks here only guard the setup: the aim is that each state is reached
// and drawn, and the pictures are for a person to look at.
class LobbyScreenShots : public LobbyFixture {
  protected:
    // Draws a frame even when nothing is to be saved, so a plain test run still exercises the
    // drawing of each state. An unset or empty ZORO_SCREENS_DIR ends it there, with no expectation
    // made.
    void shot(const std::string& name) {
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        if (!dir || !*dir) return;
        std::string saved;
        // The callback writes into the local saved by reference, so the capture has to finish
        // inside the two frames that follow. If it has not, saved stays empty and the check names
        // the picture.
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/lobby_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
};

// One long walk: each shot depends on the focus left by the keys before it, so inserting or
// dropping a key shifts every later picture up to the next new scene.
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
    // The lobby adds up zones 1, 2, 3 and 6 for its network label, so this shows 12 + 7 + 30 + 9 =
    // 58, with 21 from zone 7 and 48 from zone 100.
    setAreas(0, {{1, 12}, {2, 7}, {3, 30}, {6, 9}, {7, 21}, {100, 48}});
    StartScene* s = show(StartScene::create());
    ASSERT_NE(s, nullptr);
    shot("modes");
    // From the first mode button three Downs reach the settings button, number 4, and Right moves
    // to its neighbour, number 5.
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
    // The second tab was selected, so the first Up returns to tab 1 and the next one leaves the
    // tabs for the head picture.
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
    // Right from the head lands on mode button 1 again; three Downs then reach settings, which Ok
    // opens.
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
    // The fixture marks the notice as already shown. Clearing the flag before the new lobby is
    // created lets it appear for this picture.
    LoginModel::Get()->remoteNoticeShown = false;
    show(StartScene::create());
    run(0.2f);
    shot("remote_notice");
    show(ChooseZoneScene::create());
    run(0.2f);
    shot("zones");
}

TEST_F(LobbyScreenShots, FriendListsAndProfiles) {
    ZorOdariCommProto::TPlayerInfo me;
    me.tUserID.uUin = LoginModel::Get()->getUin();
    me.sName = "楚河棋友";
    PlayerInfoModel::Get()->setPlayerInfoData(&me);
    ZorOdariZoneProto::TResponseFriends friends;
    const struct {
        const char* nick;
        bool online;
        int activity, zone;
    } rows[] = {{"汉界老将", true, 1, 1}, {"马后炮", true, 2, 2},  {"过河卒", true, 3, 6},
                {"象眼", true, 1, 7},     {"双车错", false, 0, 0}, {"仕角炮", true, 5, 100},
                {"当头炮", false, 0, 0}};
    unsigned uin = 20001;
    for (const auto& r : rows) {
        ZorOdariZoneProto::TGameFriendInfo f;
        f.uUin = uin++;
        f.sNick = r.nick;
        f.stState.stPlayerState.iTag0 = r.online ? 1 : 0;
        f.stState.stUserGameState.iGameState = r.activity;
        f.stState.stUserGameState.iZoneID = r.zone;
        // uin was already advanced when f.uUin was set, so both formulas use the next number. The
        // first friend is 20001 but computes with 20002: 22 wins, and a gift allowed since 20002 %
        // 3 is 1. The third and sixth friends come out without one.
        f.stState.stUserGameState.iWinNum = static_cast<int>(uin % 37);
        f.bCanGive = uin % 3 != 0;
        friends.vecFriends.push_back(f);
    }
    friends.iTag4 = 27;
    FriendsInfoModel::Get()->clearFriendsInfo();
    FriendsInfoModel::Get()->setFriendsInfo(friends);
    ZorOdariZoneProto::TResponseFriendsRank rank;
    for (int k = 0; k < 6; ++k) {
        ZorOdariZoneProto::TUserRankInfo e;
        e.tUserID.uUin = 30001 + static_cast<unsigned>(k);
        e.iRankNo = k + 1;
        // Values run from {2400, 40} for the first row to {1400, 75} for the sixth, which is also
        // the one left unrated.
        e.vecValue = {2400 - 200 * k, 40 + 7 * k};
        e.bRated = k != 5;
        e.stProfile.sNick = rows[k].nick;
        rank.vecRankInfo.push_back(e);
    }
    rank.iTag8 = 6;
    RankInfoModel::Get()->setFriPVERankData(rank);
    RankInfoModel::Get()->setFriChessRankData(rank);
    StartScene* s = show(StartScene::create());
    ASSERT_NE(s, nullptr);
    run(1.2f);
    s->receiveKeyCode(RemoteKey::Left);
    run(0.3f);
    shot("friends_gift_column");
    s->receiveKeyCode(RemoteKey::Left);
    s->receiveKeyCode(RemoteKey::Down);
    shot("friends_row");
    s->receiveKeyCode(RemoteKey::Ok);
    run(0.2f);
    if (auto* panel = dynamic_cast<otherPlayerInfoScene*>(s->otherProfile())) {
        ZorOdariZoneProto::TResponseGetRelation r;
        r.stRelation.bFollowing = false;
        r.stRelation.bBlocked = false;
        r.stRelation.bTag2 = true;
        PlayerInfoModel::Get()->setPlayerRelationInfoData(r);
        // Empties the queue first, so the panel gets the relation message once, from the direct
        // call below, and not a second time from a queued copy.
        ManageMsg::Get()->removeMsgAll();
        Msg m;
        m.id = MSG_RELATION_INFO;
        m.param = 0;
        panel->execute(&m);
        panel->receiveKeyCode(RemoteKey::Down);
    }
    shot("friend_profile");
    s->routeBackKey();
    run(0.2f);
    s->receiveKeyCode(RemoteKey::Left);
    s->receiveKeyCode(RemoteKey::Down);
    run(1.2f);
    shot("pve_rank");
    s->receiveKeyCode(RemoteKey::Down);
    run(1.2f);
    s->receiveKeyCode(RemoteKey::Right);
    s->receiveKeyCode(RemoteKey::Down);
    shot("chess_rank");
    // The fixture's TearDown clears neither of these shared models, so the rows would otherwise
    // still be there for the next test.
    FriendsInfoModel::Get()->clearFriendsInfo();
    RankInfoModel::Get()->clearRankInfoData();
}

}  // namespace
