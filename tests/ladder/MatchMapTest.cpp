// The ladder map: path pieces, flags and the station for my level, the start position and the
// pages, friends' heads by level (drawn once per answer), the taps and keys with their busy
// guards, and today's count with "暂无人上山".
#include "LadderTestSupport.h"
#include "board/RemoteKey.h"
#include "campaign/LevelFriendsRankScene.h"
#include "engine/ui/ScrollView.h"
#include "frame/DialogNewScene.h"
#include "frame/MsgId.h"
#include "frame/Zhan.h"
#include "ladder/LadderRules.h"
#include "ladder/MatchMapScene.h"
#include "ladder/MatchRankScene.h"
#include "table/PlayerInfoScene.h"

namespace {

using namespace laddertest;

// The tests share model singletons and one static table hook, so each test fills the models first,
// then builds the scene and drives it through the same entry points the engine uses: key codes,
// button callbacks, scroll view callbacks and posted messages. State is read back through the
// scene's accessors, so a key press and its effect are checked without going through real input.
class MatchMap : public Screens {
  protected:
    // The hook is static and outlives a test, while the lambdas stored in it capture a local
    // counter by reference. It is cleared here so that no later test can call one after its
    // counter has gone.
    void TearDown() override {
        MatchMapScene::s_createTable = nullptr;
        Screens::TearDown();
    }
    // Level and climber count must be in the models before create(), so that the map can be built
    // from them. The frames and the 0.3 s step then let the scene change and the opening motion
    // run before a test looks at positions.
    MatchMapScene* open(int level, int climbers = 0) {
        PlayerInfoModel::Get()->getMyInfo()->stBarrierInfo.iCurrentLevel = level;
        RankInfoModel::Get()->getTodayMatchRank()->iTag8 = climbers;
        MatchMapScene* map = MatchMapScene::create();
        EXPECT_NE(map, nullptr);
        director()->replaceScene(map);
        frames(3);
        step(0.3f);
        return map;
    }
    // Each pair is a uin and a level. The message itself carries no data (null, length 0), so the
    // scene has to take the friends from the model, which must therefore be filled before the
    // message is queued.
    void friendsAnswer(std::vector<std::pair<unsigned, long long>> friends) {
        auto* list = RankInfoModel::Get()->getFriMatchInfo();
        list->vecRankInfo.clear();
        for (auto [uin, level] : friends) list->vecRankInfo.push_back(entry(uin, "棋友", {level}));
        ManageMsg::Get()->appendMsg(MSG_FRIEND_MATCH_INFO, 0, nullptr, 0);
        pump();
        frame();
    }
    // Gives null both when no child has the dialog tag and when the child under it is some other
    // type.
    static DialogNewScene* notice(BaseScene* s) {
        return dynamic_cast<DialogNewScene*>(s->getChildByTag(kDialogTag));
    }
};

TEST_F(MatchMap, TheFootOfTheLadder) {
    MatchMapScene* map = open(0);
    EXPECT_TRUE(map->pathSprites().empty());
    EXPECT_TRUE(map->signs().empty());
    // The level plates do not depend on progress: all 20 are there even at level 0, when path and
    // flags are still empty.
    EXPECT_EQ(map->markers().size(), 20u);
    ASSERT_NE(map->stationButton(), nullptr);
    // The tag is the level to be played, one above the level reached: 0 gives 1 here and 19 gives
    // 20 in the next test. The position is looked up with the reached level, so the two numbers
    // differ by one.
    EXPECT_EQ(map->stationButton()->getTag(), 1);
    EXPECT_EQ(map->stationButton()->getPosition(), LadderRules::stationPoint(0));
    EXPECT_EQ(map->stationButton()->getContentSize(), engine::Size(130, 128));
    ASSERT_NE(map->stationFocus(), nullptr);
    EXPECT_TRUE(map->stationFocus()->isVisible());
    EXPECT_FALSE(shown(map, "image_info_focus"));
    // The ladder climbs upwards, so 100 percent, the bottom of the scroll view, is page 0.
    EXPECT_NEAR(map->map()->getScrolledPercentVertical(), 100, 0.5);
    EXPECT_EQ(map->page(), 0);
    ASSERT_NE(Zhan::getShown(), nullptr);
    EXPECT_EQ(Zhan::getShown()->getPosition(), LadderRules::stationPoint(0) + engine::Vec2(0, 20));
    // The level plates carry their numbers, placed by the plate's own corner.
    auto* ten = map->markers()[9];
    ASSERT_FALSE(ten->getChildren().empty());
    EXPECT_EQ(ten->getChildren().front()->getPosition(), engine::Vec2(31, 0));
    // Plates are stored from level 1, so index 9 is level 10 and index 8 is level 9. The two-digit
    // number starts 7.5 further left (31 against 38.5).
    EXPECT_EQ(map->markers()[8]->getChildren().front()->getPosition(), engine::Vec2(38.5f, 0));
}

TEST_F(MatchMap, LevelNineteenAndTheFinishedLadder) {
    MatchMapScene* map = open(19);
    EXPECT_EQ(map->pathSprites().size(), 19u);
    // Path pieces are counted from 1 in the rules but from 0 in the list, so the piece for level
    // 19 sits at index 18.
    EXPECT_EQ(map->pathSprites()[18]->getPosition(), LadderRules::pathPoint(19));
    EXPECT_EQ(map->pathSprites()[18]->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(map->signs().size(), 19u);
    ASSERT_NE(map->stationButton(), nullptr);
    EXPECT_EQ(map->stationButton()->getTag(), 20);
    EXPECT_EQ(map->page(), 3);

    int tables = 0;
    MatchMapScene::s_createTable = [&tables]() -> BaseScene* {
        ++tables;
        return RecordingScene::make("table", nullptr);
    };
    MatchMapScene* done = open(20);
    // The path ends at 19 pieces while the flags go on to 20, so finishing the last level adds a
    // flag but no piece.
    EXPECT_EQ(done->pathSprites().size(), 19u);
    EXPECT_EQ(done->signs().size(), 20u);
    EXPECT_EQ(done->stationButton(), nullptr);
    EXPECT_EQ(done->stationFocus(), nullptr);
    // No station: the info board holds the focus, and OK on it is today's ranking (none).
    EXPECT_TRUE(shown(done, "image_info_focus"));
    // Left normally moves the focus to the station. With none on the map, it must stay on the info
    // board and not end up nowhere.
    done->receiveKeyCode(RemoteKey::Left);
    EXPECT_TRUE(shown(done, "image_info_focus"));
    done->receiveKeyCode(RemoteKey::Ok);
    // The hook counts tables, so zero proves that OK did not start a game on a finished ladder.
    // The climber count defaults to 0, which is why a notice appears.
    EXPECT_EQ(tables, 0);
    ASSERT_NE(notice(done), nullptr);
}

TEST_F(MatchMap, TheStationStartsOneLadderGame) {
    int tables = 0;
    MatchMapScene::s_createTable = [&tables]() -> BaseScene* {
        ++tables;
        return RecordingScene::make("table", nullptr);
    };
    MatchMapScene* map = open(4);
    // Starts from a different zone, so that the 7 below can only come from the station's own
    // start.
    BaseGame::zoneID = 1;
    // Starting a table changes the scene, which may drop the director's reference. The test still
    // uses the map afterwards, so it holds its own until the last check.
    map->retain();
    map->receiveKeyCode(RemoteKey::Ok);
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(BaseGame::zoneID, 7);
    EXPECT_TRUE(map->busy());
    // A second OK (or a tap) before the table is up sends nothing more.
    map->receiveKeyCode(RemoteKey::Enter);
    map->onScrollViewBtnEventCallBack(map->stationButton(), Widget::TouchEventType::ENDED);
    EXPECT_EQ(tables, 1);
    map->release();
    frame();
}

TEST_F(MatchMap, PagesScrollUpAndDown) {
    MatchMapScene* map = open(1);
    EXPECT_FALSE(shown(map, "DownMaps"));
    // The repeated 3 is a fourth press at the top, which must leave the page alone. Each press
    // gets 0.4 s so that the scroll has ended before its percentage is read.
    for (int page : {1, 2, 3, 3}) {
        map->receiveKeyCode(RemoteKey::Up);
        step(0.4f);
        EXPECT_EQ(map->page(), page);
        EXPECT_NEAR(map->map()->getScrolledPercentVertical(), LadderRules::pagePercent(page), 0.5);
    }
    EXPECT_FALSE(shown(map, "UpMaps"));
    EXPECT_TRUE(shown(map, "DownMaps"));
    // The same on the way down: 3 goes to 2, 1, 0, and the fourth press stays at 0.
    for (int page : {2, 1, 0, 0}) {
        map->receiveKeyCode(RemoteKey::Down);
        step(0.4f);
        EXPECT_EQ(map->page(), page);
    }
    EXPECT_NEAR(map->map()->getScrolledPercentVertical(), 100, 0.5);
    EXPECT_TRUE(shown(map, "UpMaps"));
    EXPECT_FALSE(shown(map, "DownMaps"));
    // Right and left move the one focus between the info board and the station.
    map->receiveKeyCode(RemoteKey::Right);
    EXPECT_TRUE(shown(map, "image_info_focus"));
    EXPECT_FALSE(map->stationFocus()->isVisible());
    map->receiveKeyCode(RemoteKey::Left);
    EXPECT_FALSE(shown(map, "image_info_focus"));
    EXPECT_TRUE(map->stationFocus()->isVisible());
}

TEST_F(MatchMap, TodaysCountOpensTheRankingOrSaysNobodyIsUp) {
    MatchMapScene* map = open(2, 0);
    EXPECT_EQ(text(map, "label_match_num"), "0");
    map->onBtnEventCallBack(map->getNodeByName("image_info"), Widget::TouchEventType::ENDED);
    ASSERT_NE(notice(map), nullptr);
    EXPECT_EQ(map->getChildByTag(MatchMapScene::kRankTag), nullptr);

    // A new map is opened because the count is set in the model before the scene is built; 3
    // climbers now lead to the ranking instead of the notice.
    MatchMapScene* busy = open(2, 3);
    EXPECT_EQ(text(busy, "label_match_num"), "3");
    busy->receiveKeyCode(RemoteKey::Right);
    busy->receiveKeyCode(RemoteKey::Ok);
    ASSERT_NE(dynamic_cast<MatchRankScene*>(busy->getChildByTag(MatchMapScene::kRankTag)), nullptr);
    // Back closes the ranking first, then the map goes to the lobby.
    EXPECT_EQ(busy->onKeyBackReleased(), 1);
    frame();
    EXPECT_EQ(busy->getChildByTag(MatchMapScene::kRankTag), nullptr);
    EXPECT_FALSE(busy->busy());
    EXPECT_EQ(lobby.lobbies, 0);
    // Leaving for the lobby may free the map, yet more back keys are sent to it. Three requests by
    // two routes must still count as one lobby change.
    busy->retain();
    EXPECT_EQ(busy->onKeyBackReleased(), 1);
    EXPECT_EQ(busy->onKeyBackReleased(), 1);
    busy->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(lobby.lobbies, 1);
    busy->release();
    frame();
}

TEST_F(MatchMap, FriendsAreDrawnByLevelOncePerAnswer) {
    MatchMapScene* map = open(6);
    // Friends 11 and 12 share level 4 and so one button, 13 gets a button at level 0, and 14 at
    // level 20 gets none: four friends, two buttons. Buttons are in level order, so index 1 is
    // level 4.
    friendsAnswer({{11, 4}, {12, 4}, {13, 0}, {14, 20}});
    ASSERT_EQ(map->friendButtons().size(), 2u);
    EXPECT_EQ(map->friendsOn(4).size(), 2u);
    Widget* two = map->friendButtons()[1];
    EXPECT_EQ(two->getTag(), 4);
    // A shared head is 87 by 69; a single friend's is 72 by 72.
    EXPECT_EQ(two->getContentSize(), engine::Size(87, 69));
    EXPECT_EQ(two->getPosition(), LadderRules::friendHeadPoint(4));
    EXPECT_EQ(map->friendButtons()[0]->getContentSize(), engine::Size(72, 72));
    // The same answer again draws the same heads, not twice as many.
    friendsAnswer({{11, 4}, {12, 4}, {13, 0}, {14, 20}});
    EXPECT_EQ(map->friendButtons().size(), 2u);
    EXPECT_EQ(map->friendFrames().size(), 2u);
    EXPECT_EQ(map->friendsOn(4).size(), 2u);
}

TEST_F(MatchMap, FriendTapsOpenThePopupOrThePlayerPanel) {
    MatchMapScene* map = open(6);
    friendsAnswer({{11, 4}, {12, 4}, {13, 0}});
    Widget* many = map->friendButtons()[1];
    map->onBtnEventCallBack(many, Widget::TouchEventType::ENDED);
    ASSERT_NE(map->popup(), nullptr);
    EXPECT_EQ(map->popup()->level(), 4);
    EXPECT_EQ(map->popup()->getParent(), map);
    EXPECT_TRUE(map->busy());
    // The level's answer fills the popup.
    auto* level = RankInfoModel::Get()->getCurLevelFriMatchInfo();
    *level = ZorOdariZoneProto::TResponseFriendsRank();
    ZorOdariZoneProto::TRankFilter filter;
    // The filter names the level the answer is for: iValue2 is 4, the same as the popup's level.
    filter.eFilterType = 2;
    filter.iValue2 = 4;
    level->vecFilters.push_back(filter);
    level->vecRankInfo = {entry(11, "甲", {4}), entry(12, "乙", {4})};
    ManageMsg::Get()->appendMsg(MSG_LEVEL_FRIEND_MATCH_INFO, 0, nullptr, 0);
    pump();
    EXPECT_EQ(map->popup()->cards().size(), 2u);
    // Keys reach the popup while it is open; its back closes it and frees the map.
    map->receiveKeyCode(RemoteKey::Back);
    frame();
    EXPECT_EQ(map->popup(), nullptr);
    EXPECT_FALSE(map->busy());

    // One friend: the player panel; its close frees the map again.
    Widget* one = map->friendButtons()[0];
    map->onBtnEventCallBack(one, Widget::TouchEventType::ENDED);
    ASSERT_NE(map->playerPanel(), nullptr);
    EXPECT_EQ(map->playerPanel()->uin(), 13u);
    EXPECT_TRUE(map->busy());
    // The close event is sent by hand with the panel as sender. The map must both forget the panel
    // and drop its busy state, or later taps would be ignored.
    map->notifyEvent(map->playerPanel(), MatchMapScene::kPanelClosed, 0);
    EXPECT_EQ(map->playerPanel(), nullptr);
    EXPECT_FALSE(map->busy());

    // A friend gone from the list opens nothing and leaves the map usable.
    RankInfoModel::Get()->getFriMatchInfo()->vecRankInfo.clear();
    map->onBtnEventCallBack(one, Widget::TouchEventType::ENDED);
    EXPECT_EQ(map->playerPanel(), nullptr);
    EXPECT_FALSE(map->busy());
}

}  // namespace
