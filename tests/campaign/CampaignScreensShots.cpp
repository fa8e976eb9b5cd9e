// The campaign screens in their main states, drawn off screen: the chapter list, a map with a
// friend's head, the boss before level 10, the friends' popup and the rank-up share. With
// ZORO_SCREENS_DIR set (scripts/screens.sh) each state is saved there as a PNG.
#include <cstdlib>

#include "SingleTestSupport.h"
#include "board/RemoteKey.h"
#include "campaign/LevelFriendsRankScene.h"
#include "campaign/PveMapScene.h"
#include "campaign/SelectPVEChapterScene.h"
#include "campaign/SingleUpShareScene.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "models/RankInfoModel.h"
#include "models/RankUpInfoModel.h"

namespace {

// The level goes first in vecValue; the other three values are the same for each friend.
ZorOdariZoneProto::TUserRankInfo friendOn(unsigned uin, int level, const char* nick) {
    ZorOdariZoneProto::TUserRankInfo e;
    e.tUserID.uUin = uin;
    e.stProfile.sNick = nick;
    e.vecValue = {level, 0, 0, 1'766'000'000};
    return e;
}

// Fills the shared models with a fixed player and friends so that the screens have something to
// draw. The base fixture is set up first and torn down last, and the models are put back to empty
// values in between, so that one test's data does not reach the next.
class CampaignShots : public SingleFixture {
  protected:
    void SetUp() override {
        SingleFixture::SetUp();
        PVEInfoModel::Get()->clearPVEConfig();
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
        // The player stands at level 9, the level the boss picture needs. Only levels 0 and 2 have
        // step counts, 25 and 45, which by the map's star rule are worth three stars and two.
        PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.iCurrentPVELevel = 9;
        PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.vecLevelInfo = {{}, {}};
        PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.vecLevelInfo[0].iLevelID = 0;
        PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.vecLevelInfo[0].iStepNum = 25;
        PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.vecLevelInfo[1].iLevelID = 2;
        PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.vecLevelInfo[1].iStepNum = 45;
        RankInfoModel::Rank friends;
        // Two friends share level 8, so the head tapped later stands for more than one person.
        friends.vecRankInfo = {friendOn(11, 6, "小明"), friendOn(12, 8, "阿杰"),
                               friendOn(13, 8, "老王")};
        RankInfoModel::Get()->setFriPVELevelData(friends);
    }
    void TearDown() override {
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        *PlayerInfoModel::Get()->getMyInfo() = ZorOdariCommProto::TPlayerInfo();
        *RankInfoModel::Get()->getFriPVELevelData() = ZorOdariZoneProto::TResponseFriendsRank();
        SingleFixture::TearDown();
    }
    void show(engine::Scene* s) {
        // Only the first scene can be started with runWithScene; later ones replace the one
        // running. The run afterwards gives the new scene time before it is drawn.
        if (director()->getRunningScene())
            director()->replaceScene(s);
        else
            director()->runWithScene(s);
        run(0.5f);
    }
    void shot(const std::string& name) {
        // The frame is drawn even when no folder is set, so the test still exercises each screen
        // without saving pictures.
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        if (!dir || !*dir) return;
        std::string saved;
        // The callback writes to a local variable, so the two frames below must run before this
        // method returns; they give the capture time to finish. The name "map" ends up as
        // campaign_map.png.
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/campaign_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
};

// Walks through the screens in the order a player meets them. The map scene serves three shots
// (map, popup and boss), so its pointer is used only until the rank-up scene takes its place.
TEST_F(CampaignShots, ChapterListMapBossPopupAndRankUp) {
    show(SelectPVEChapterScene::create());
    shot("chapter_list");
    PveMapScene* map = PveMapScene::create(0);
    show(map);
    shot("map");
    // The end of the touch is passed straight to the handler, with no screen coordinates. The
    // popup is checked next because the following steps call into it.
    map->onBtnEventCallBack(map->headButton(8), engine::ui::Widget::TouchEventType::ENDED);
    ASSERT_NE(map->friendsPopup(), nullptr);
    // The popup gets its list by hand, not from a server. The filter value 8 matches the tapped
    // level, and the last two friends test the layout with a long nick and an empty one.
    RankInfoModel::Rank answer;
    answer.vecFilters.resize(1);
    answer.vecFilters[0].iValue2 = 8;
    answer.vecRankInfo = {friendOn(12, 8, "阿杰"), friendOn(13, 8, "老王"),
                          friendOn(14, 8, "一二三四五六七"), friendOn(15, 8, "")};
    map->friendsPopup()->setScrollViewContent(answer);
    run(0.2f);
    shot("friends_popup");
    // Back is sent while the popup is up, then Ok to the map, and the wait gives the boss picture
    // time to appear.
    map->receiveKeyCode(RemoteKey::Back);
    map->receiveKeyCode(RemoteKey::Ok);
    run(0.4f);
    shot("boss");
    ZorOdariZoneProto::SingleUpInfo overtaken;
    overtaken.sTag1 = "阿杰";
    overtaken.iTag4 = 40;
    overtaken.iTag5 = 8;
    // The rank-up data and the level are set before the scene is created, so they are in place
    // however early it reads them.
    RankUpInfoModel::Get()->setRankUpInfo(1, 0, 3, {overtaken});
    PVEInfoModel::Get()->enterLevelId = 9;
    SingleUpShareScene* up = SingleUpShareScene::create();
    ASSERT_NE(up, nullptr);
    up->setPlayerMoveCount(28);
    up->showUpAnimation();
    show(up);
    run(2.0f);
    shot("rank_up");
    // TearDown does not touch this model, so the test clears it itself.
    RankUpInfoModel::Get()->resetRankUpInfo();
}

}  // namespace
