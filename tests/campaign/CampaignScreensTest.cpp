// The campaign screens on an off-screen director over the built resources and the packed
// levels (three chapters of thirty): the chapter list's states, keys and counts, the map's
// focus grid, entries, boss, energy and friends, the friends' popup and the rank-up share.
#include "SingleTestSupport.h"
#include "board/RemoteKey.h"
#include "campaign/CampaignServices.h"
#include "campaign/LevelFriendsRankScene.h"
#include "campaign/PveMapScene.h"
#include "campaign/SelectPVEChapterScene.h"
#include "campaign/SingleUpShareScene.h"
#include "engine/ui/ScrollView.h"
#include "frame/DialogNewScene.h"
#include "frame/ManageMsg.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "frame/PaiMing.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "models/PveInfoManager.h"
#include "models/RankInfoModel.h"
#include "models/RankUpInfoModel.h"
#include "single/SingleGameScene.h"
#include "table/PlayerInfoScene.h"

namespace {
using engine::ui::Widget;
using ZorOdariZoneProto::TUserRankInfo;

// Builds one friend's rank record for both the map and the popup. The first value is the friend's
// level and the fourth is the time the popup shows, so the size of the value list decides what a
// screen can read: the default of two gives a level without a time.
TUserRankInfo friendOn(unsigned uin, int level, const std::string& nick = "好友",
                       size_t values = 2) {
    TUserRankInfo e;
    e.tUserID.uUin = uin;
    e.stProfile.sNick = nick;
    // The list is sized and zeroed before it is indexed, and the two guards below keep a short
    // list from being written past its end. With one value the level is set and nothing else; with
    // three there is still no time.
    e.vecValue.assign(values, 0);
    if (values > 0) e.vecValue[0] = level;
    if (values > 3) e.vecValue[3] = 1'700'000'000;
    return e;
}

// Fixture of these tests. The models, the services and the manager are shared by the whole
// process, so what one test leaves in them would reach the next unless it is reset here.
class CampaignScreens : public SingleFixture {
  protected:
    void SetUp() override {
        SingleFixture::SetUp();
        PVEInfoModel::Get()->clearPVEConfig();
        PVEInfoModel::Get()->clearAccountData();
        *PlayerInfoModel::Get()->getMyInfo() = ZorOdariCommProto::TPlayerInfo();
        *RankInfoModel::Get()->getFriPVELevelData() = ZorOdariZoneProto::TResponseFriendsRank();
        RankUpInfoModel::Get()->resetRankUpInfo();
        // Logged in: no connection dialog stands over the screens.
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
        // A default-constructed object replaces the services as a whole, which drops factories set
        // earlier. Only the lobby factory is then filled in; it counts its calls and hands out a
        // recording scene in place of a real lobby.
        CampaignServices::get() = CampaignServices();
        CampaignServices::get().createLobbyScene = [this]() -> BaseScene* {
            ++lobbies;
            return RecordingScene::make("lobby", &log);
        };
    }
    void TearDown() override {
        // The lobby factory captured this fixture, so it has to go before the fixture object is
        // destroyed.
        CampaignServices::get() = CampaignServices();
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        SingleFixture::TearDown();
    }
    // Levels count from 0 across the chapters, thirty to each: 31 is the second level (31 - 30 =
    // 1) of the second chapter. The value has to be set before a screen is created for the tests
    // to find their starting focus.
    void setCurrent(int level) {
        PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.iCurrentPVELevel = level;
    }
    // Makes a scene the running one, whether or not another runs already. A null scene is handed
    // back untouched, so the ASSERT_NE of the calling test reports the failed create.
    template <typename T>
    T* show(T* scene) {
        if (!scene) return nullptr;
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
        // The frames run here carry out the switch, so the caller looks at a scene that has
        // already been entered.
        run(0.2f);
        return scene;
    }
    // A null widget counts as not visible. EXPECT_FALSE on the result therefore also holds when
    // the name was not found, while EXPECT_TRUE needs the widget to exist.
    static bool visible(Widget* w) { return w && w->isVisible(); }
    static Widget* seek(Widget* root, const char* name) {
        return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
    }
    // Reads the focus from the point's own widget, whereas focusPosition() gives the map's number.
    // The tests compare both, because the picture has to follow the number.
    static bool focused(PveMapScene* map, int position) {
        return visible(seek(map->pointIcon(position), "level_btn_Focus"));
    }
    // Queues a message, delivers it with pump() and runs a few frames for the scene to react. Data
    // that belongs to the message must be in its model before the call, since only the number
    // travels along.
    void post(int id, unsigned param) {
        ManageMsg::Get()->appendMsg(id, 0, nullptr, param);
        pump();
        run(0.05f);
    }
    int lobbies = 0;
};

// --- chapter list

TEST_F(CampaignScreens, TheChapterListShowsEachChaptersStateAndPlayers) {
    // Chapter 2 covers levels 30 to 59. Level 45 lies inside it and 59 is its last one, so chapter
    // 3 stays locked for both; 60 is the first level of chapter 3 and turns chapter 2 into a
    // passed one.
    struct Case {
        int current;
        const char* images[3];
    } cases[] = {
        {45, {"map_chapter_Lpass.png", "map_chapter_Ling.png", "map_chapter_Llocked.png"}},
        {59, {"map_chapter_Lpass.png", "map_chapter_Ling.png", "map_chapter_Llocked.png"}},
        {60, {"map_chapter_Lpass.png", "map_chapter_Lpass.png", "map_chapter_Ling.png"}},
    };
    for (const Case& c : cases) {
        setCurrent(c.current);
        SelectPVEChapterScene* list = show(SelectPVEChapterScene::create());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->levelTotal(), 90);
        auto* scroll = dynamic_cast<engine::ui::ScrollView*>(list->getNodeByName("ScrollView"));
        for (int i = 1; i <= 3; ++i) {
            // The entries are tagged from 1, while the expected images are indexed from 0.
            auto* entry = dynamic_cast<Widget*>(scroll->getInnerContainer()->getChildByTag(i));
            auto* state = dynamic_cast<engine::ui::ImageView*>(seek(entry, "passImage"));
            ASSERT_NE(state, nullptr);
            EXPECT_EQ(state->getTextureFile(), c.images[i - 1]) << "CL " << c.current << " " << i;
            // The extra background belongs to a locked chapter, which in these cases is only the
            // third, and only below level 60.
            EXPECT_EQ(visible(seek(entry, "image_bg")), i == 3 && c.current < 60);
        }
        EXPECT_TRUE(visible(seek(
            dynamic_cast<Widget*>(scroll->getInnerContainer()->getChildByTag(1)), "pveBtn_select")))
            << "chapter 1 takes the focus";
    }
    // The counts answer: chapter 1 adds the previous version's players.
    ZorOdariZoneProto::TResponseGetLevelUserNum counts;
    counts.iOldVersionUserNum = 7;
    // Two levels of chapter 1 and one of chapter 2, with five players each. The labels below are
    // sums per chapter: 5 + 5 + 7 = 17 for the first, 5 for the second and 0 for the third, which
    // has no entry in the answer.
    for (int level : {0, 1, 31}) {
        ZorOdariZoneProto::TLevelUserNum n;
        // The answer names levels by their ID and not by their index, so the ID is looked up in
        // the configuration.
        n.iLevelID = PVEInfoModel::Get()->getLevelIDByIndex(level);
        n.iUserNum = 5;
        counts.vecLevelUserNum.push_back(n);
    }
    PVEInfoModel::Get()->onResponseGetLevelUserNum(counts);
    pump();
    // The list made by the last case is still running and is the one that receives the counts.
    auto* list = dynamic_cast<SelectPVEChapterScene*>(director()->getRunningScene());
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(list->getNodeByName("ScrollView"));
    auto label = [&](int tag) {
        auto* entry = dynamic_cast<Widget*>(scroll->getInnerContainer()->getChildByTag(tag));
        return dynamic_cast<engine::ui::Text*>(seek(entry, "numberLabel"))->getString();
    };
    EXPECT_EQ(label(1), "17人");
    EXPECT_EQ(label(2), "5人");
    EXPECT_EQ(label(3), "0人");
}

TEST_F(CampaignScreens, TheChapterListKeysReachEveryChapterAndTheBackButton) {
    // Level 58 is the last but one of chapter 2, so the list holds one passed, one open and one
    // locked chapter.
    setCurrent(58);
    SelectPVEChapterScene* list = show(SelectPVEChapterScene::create());
    ASSERT_NE(list, nullptr);
    list->receiveKeyCode(RemoteKey::Up);
    EXPECT_EQ(list->focusedChapter(), 1) << "up from chapter 1 does nothing";
    list->receiveKeyCode(RemoteKey::Down);
    list->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(list->focusedChapter(), 3);
    list->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(list->focusedChapter(), 3) << "no chapter past the last";
    // Chapter 3 is locked at CL 58: a notice, once.
    list->receiveKeyCode(RemoteKey::Ok);
    list->receiveKeyCode(RemoteKey::Left);  // goes to the notice, which takes the keys
    auto* notice =
        dynamic_cast<DialogNewScene*>(list->getChildByTag(SelectPVEChapterScene::kNoticeTag));
    ASSERT_NE(notice, nullptr);
    // While the notice stands it takes the keys, so the Left pressed above did not move the focus.
    // Once it has closed, Left has to be pressed again to reach the back button.
    run(2.5f);
    EXPECT_EQ(list->getChildByTag(SelectPVEChapterScene::kNoticeTag), nullptr) << "closes itself";
    list->receiveKeyCode(RemoteKey::Left);
    EXPECT_EQ(list->focusArea(), SelectPVEChapterScene::AREA_BACK);
    EXPECT_TRUE(visible(list->getNodeByName("backbtn_select")));
    list->receiveKeyCode(RemoteKey::Ok);
    // The factory is called within the key handler, so the count is already 1 before a frame has
    // run.
    EXPECT_EQ(lobbies, 1) << "confirm on the back button returns to the lobby";
    // Lets the switch to the lobby finish before the fixture is taken down.
    run(0.1f);
}

TEST_F(CampaignScreens, AnOpenChapterOpensItsMapOnce) {
    // Level 31 opens chapter 2. The list counts chapters from 1 and the map from 0, so one Down
    // from chapter 1 followed by OK has to give map chapter 1, whose first level is 1 * 30 = 30.
    setCurrent(31);
    SelectPVEChapterScene* list = show(SelectPVEChapterScene::create());
    list->receiveKeyCode(RemoteKey::Down);
    list->receiveKeyCode(RemoteKey::Ok);
    EXPECT_TRUE(list->isOpening());
    // A second OK arrives while the chapter is already opening, and the result must still be the
    // one map.
    list->receiveKeyCode(RemoteKey::Ok);
    run(0.2f);
    auto* map = dynamic_cast<PveMapScene*>(director()->getRunningScene());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->chapter(), 1);
    EXPECT_EQ(map->firstLevel(), 30);
    EXPECT_EQ(map->focusPosition(), 1) << "my level 31 is the chapter's second point";
}

// --- chapter map

TEST_F(CampaignScreens, TheMapFocusWalksThePathAndNeverALockedPoint) {
    // In the first chapter a point's position equals its level, so points 0 to 4 are open and 5 is
    // locked. The path runs right along 0, 1, 2, then up to 3 and left to 4, which is why Right
    // leads backwards from 4.
    setCurrent(4);
    PveMapScene* map = show(PveMapScene::create(0));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->levelCount(), 30);
    EXPECT_EQ(map->focusPosition(), 4);
    EXPECT_TRUE(focused(map, 4));
    map->receiveKeyCode(RemoteKey::Left);
    EXPECT_EQ(map->focusPosition(), 5 - 1) << "left from 4 leads to 5, which is locked";
    map->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(map->focusPosition(), 3);
    EXPECT_FALSE(focused(map, 4));
    EXPECT_TRUE(focused(map, 3));
    map->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(map->focusPosition(), 2);
    // Two steps left along the bottom row, from 2 over 1 to 0, the first point.
    map->receiveKeyCode(RemoteKey::Left);
    map->receiveKeyCode(RemoteKey::Left);
    EXPECT_EQ(map->focusPosition(), 0);
    // Right along the bottom row and up at its right end.
    map->receiveKeyCode(RemoteKey::Right);
    map->receiveKeyCode(RemoteKey::Right);
    map->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(map->focusPosition(), 3);
    // Up at a locked row scrolls a page without moving the focus.
    map->receiveKeyCode(RemoteKey::Up);
    EXPECT_EQ(map->focusPosition(), 3);
    EXPECT_EQ(map->page(), 1);
    // The page number changes at once, but the view slides there; the position is read after the
    // slide. One page is 800 high, so page 1 puts the inner container at -800.
    run(0.5f);
    EXPECT_FLOAT_EQ(map->mapView()->getInnerContainerPosition().y, -800);
    // From point 3 Down would normally lead to 2. With the view a page away it only brings the
    // view back, and the focus stays where it was.
    map->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(map->page(), 0) << "down first scrolls back to the focus";
    EXPECT_EQ(map->focusPosition(), 3);
}

TEST_F(CampaignScreens, EnteringALevelWaitsForTheServerAndOpensTheTable) {
    setCurrent(4);
    PveMapScene* map = show(PveMapScene::create(0));
    map->receiveKeyCode(RemoteKey::Ok);
    EXPECT_TRUE(map->isEntering());
    // The level sent to the server is the chapter's first level plus the position, here 0 + 4.
    EXPECT_EQ(PVEInfoModel::Get()->enterLevelId, 4);
    // This OK falls into the wait for the answer, when a request is already under way.
    map->receiveKeyCode(RemoteKey::Ok);
    // The frames run by post() may let the director drop the replaced map. The extra reference
    // keeps it alive for the isLeaving() check and is given back right after.
    map->retain();  // replaced by the answer
    post(MSG_ENTER_PVE_RESULT, 0);
    EXPECT_TRUE(map->isLeaving());
    map->release();
    run(0.2f);
    EXPECT_NE(dynamic_cast<SingleGameScene*>(director()->getRunningScene()), nullptr)
        << "the level's table";
}

TEST_F(CampaignScreens, ARefusedLevelAsksForEnergyAndTheRemoteAnswers) {
    setCurrent(2);
    PveMapScene* map = show(PveMapScene::create(0));
    map->receiveKeyCode(RemoteKey::Ok);
    // A result of 0 lets the player in, and this 1 refuses. The refusal ends the waiting state and
    // brings up the energy question.
    post(MSG_ENTER_PVE_RESULT, 1);
    EXPECT_FALSE(map->isEntering());
    ASSERT_NE(map->energyDialog(), nullptr);
    // Back goes to the open question first, so it closes that and does not leave the map.
    map->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(map->energyDialog(), nullptr) << "the remote closes the energy question";
    EXPECT_FALSE(map->isLeaving());
}

TEST_F(CampaignScreens, ABossLevelPlaysItsAnimationFirst) {
    // Level 9 is a boss level. OK on it raises the mask and starts the animation, and the request
    // follows only when the animation is over.
    setCurrent(9);
    PveMapScene* map = show(PveMapScene::create(0));
    EXPECT_EQ(map->focusPosition(), 9);
    map->receiveKeyCode(RemoteKey::Ok);
    ASSERT_NE(map->bossArmature(), nullptr);
    EXPECT_TRUE(visible(map->mask()));
    // No level has been requested while this is -1.
    EXPECT_EQ(PVEInfoModel::Get()->enterLevelId, -1) << "no request before the animation ends";
    run(1.5f);
    EXPECT_EQ(map->bossArmature(), nullptr);
    EXPECT_FALSE(visible(map->mask()));
    EXPECT_EQ(PVEInfoModel::Get()->enterLevelId, 9);
}

TEST_F(CampaignScreens, TheFlagIsRaisedOnceAfterANewlyPassedLevel) {
    setCurrent(3);
    // A stored 1 asks for the flag animation. The map clears it to 0 while it is being opened, so
    // a later visit does not play the animation again.
    engine::UserDefault::getInstance()->setIntegerForKey(
        campaignmap::flagAnimationKey(0, 0).c_str(), 1);
    PveMapScene* map = show(PveMapScene::create(0));
    EXPECT_FALSE(map->buttonsEnabled()) << "the flag chain runs";
    // The default of 5 would come back only if the key were absent, so reading 0 shows that the
    // map wrote the value.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(
                  campaignmap::flagAnimationKey(0, 0).c_str(), 5),
              0);
    // Long enough for the whole chain, after which the buttons work again and the standing flag is
    // in place.
    run(3.0f);
    EXPECT_TRUE(map->buttonsEnabled());
    EXPECT_NE(map->flagStand(), nullptr) << "the flag waves on my level";
}

TEST_F(CampaignScreens, BackLeavesTheMapOnce) {
    setCurrent(0);
    PveMapScene* map = show(PveMapScene::create(0));
    // The map is replaced during run() below, so the test holds its own reference until it has
    // finished with it.
    map->retain();
    map->receiveKeyCode(RemoteKey::Back);
    EXPECT_TRUE(map->isLeaving());
    // Further back keys arrive while the map is leaving. They are still reported as handled, and
    // the chapter list is what runs in the end.
    map->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(map->onKeyBackReleased(), 1);
    run(0.2f);
    EXPECT_NE(dynamic_cast<SelectPVEChapterScene*>(director()->getRunningScene()), nullptr);
    map->release();
}

TEST_F(CampaignScreens, TheEnergyCountdownHidesAtZeroAndAtTheMaximum) {
    setCurrent(0);
    PVEInfoModel::Get()->setMaxEnergyValue(5);
    PVEInfoModel::Get()->setCurEnergyValue(2);
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5, shown as 1:02:05. Only the first five characters are
    // compared, since the seconds may already have moved on while the map was being shown.
    PveInfoManager::getInstance()->setEnergyTime(3725);
    PveMapScene* map = show(PveMapScene::create(0));
    auto* timer = dynamic_cast<engine::ui::Text*>(map->getNodeByName("timerLabel"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isVisible());
    EXPECT_EQ(timer->getString().substr(0, 5), "1:02:");
    PveInfoManager::getInstance()->setEnergyTime(0);
    // The label is brought up to date about once a second, so slightly more than a second passes
    // before each look at it.
    run(1.1f);
    EXPECT_FALSE(timer->isVisible()) << "no 00:00 stays";
    PVEInfoModel::Get()->setCurEnergyValue(5);
    run(1.1f);
    EXPECT_FALSE(timer->isVisible());
    // The manager outlives the test, so its timer is stopped here.
    PveInfoManager::getInstance()->stopEnergyTimer();
}

TEST_F(CampaignScreens, FriendsHeadsOpenAPanelOrThePopup) {
    setCurrent(5);
    RankInfoModel::Rank friends;
    // One friend stands on level 2 and two on level 3. The fourth, on level 4, has a single value,
    // which is too few for the map to place.
    friends.vecRankInfo = {friendOn(11, 2), friendOn(12, 3), friendOn(13, 3),
                           friendOn(14, 4, "x", 1)};
    RankInfoModel::Get()->setFriPVELevelData(friends);
    PveMapScene* map = show(PveMapScene::create(0));
    post(MSG_FRIEND_PVE_LEVELS, 0);
    Widget* one = map->pointIcon(2);
    Widget* many = map->pointIcon(3);
    // Child 110 is the frame for a single friend and child 111 the one for several; a point shows
    // one of them at a time.
    EXPECT_TRUE(visible(dynamic_cast<Widget*>(one->getChildByTag(110))));
    EXPECT_FALSE(visible(dynamic_cast<Widget*>(one->getChildByTag(111))));
    EXPECT_TRUE(visible(dynamic_cast<Widget*>(many->getChildByTag(111))));
    EXPECT_NE(one->getChildByTag(PveMapScene::kHeadTag), nullptr);
    EXPECT_EQ(map->pointIcon(4)->getChildByTag(PveMapScene::kHeadTag), nullptr)
        << "a single value places no one";
    // The name marks this very head object. A head built anew does not carry it, which is how the
    // replacement is recognised below.
    many->getChildByTag(PveMapScene::kHeadTag)->setName("first head");
    // Another first friend on level 3 replaces its head; no friend left removes it.
    friends.vecRankInfo = {friendOn(11, 2), friendOn(15, 3)};
    RankInfoModel::Get()->setFriPVELevelData(friends);
    post(MSG_FRIEND_PVE_LEVELS, 0);
    ASSERT_NE(many->getChildByTag(PveMapScene::kHeadTag), nullptr);
    EXPECT_NE(many->getChildByTag(PveMapScene::kHeadTag)->getName(), "first head");
    // Level 3 gets a second friend again, so that pressing its head opens the popup and not one
    // friend's profile.
    friends.vecRankInfo = {friendOn(11, 2), friendOn(15, 3), friendOn(16, 3)};
    RankInfoModel::Get()->setFriPVELevelData(friends);
    post(MSG_FRIEND_PVE_LEVELS, 0);
    map->onBtnEventCallBack(map->headButton(2), Widget::TouchEventType::ENDED);
    ASSERT_NE(map->playerPanel(), nullptr) << "one friend: the profile at once";
    // The panel reports its closing to the map, and the map then forgets it. The same call is
    // needed again further down, because an open panel would stand before the popup for the keys.
    map->notifyEvent(map->playerPanel(), PlayerInfoScene::EVENT_CLOSED, 0);
    EXPECT_EQ(map->playerPanel(), nullptr);
    map->onBtnEventCallBack(map->headButton(3), Widget::TouchEventType::ENDED);
    LevelFriendsRankScene* popup = map->friendsPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->level(), 3);
    // The answer fills it; the remote walks the cards and opens one.
    RankInfoModel::Rank answer;
    // The answer repeats the level it was asked for in the second value of its first filter, and
    // the popup compares that with its own level.
    answer.vecFilters.resize(1);
    answer.vecFilters[0].iValue2 = 3;
    answer.vecRankInfo = {friendOn(15, 3), friendOn(16, 3)};
    RankInfoModel::Get()->setCurrentLevelFriendsInfo(answer);
    post(MSG_CURRENT_LEVEL_FRIENDS, 0);
    ASSERT_EQ(popup->cards().size(), 2u);
    // The keys are given to the map, which passes them on to the popup. The focus starts on card
    // 0, so one Right reaches card 1, the friend with uin 16.
    map->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(popup->focusedCard(), 1);
    map->receiveKeyCode(RemoteKey::Ok);
    ASSERT_NE(map->playerPanel(), nullptr);
    EXPECT_EQ(dynamic_cast<PlayerInfoScene*>(map->playerPanel())->uin(), 16u);
    map->notifyEvent(map->playerPanel(), PlayerInfoScene::EVENT_CLOSED, 0);
    map->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(map->friendsPopup(), nullptr) << "back closes the popup (418)";
    EXPECT_FALSE(map->isLeaving());
}

// --- friends' popup

TEST_F(CampaignScreens, ThePopupTakesOnlyItsLevelsAnswer) {
    // A recording scene takes the map's place, so the popup is tested alone and its closing event
    // can be read from what the scene was notified of.
    RecordingScene* s = RecordingScene::make("map", &log);
    director()->runWithScene(s);
    LevelFriendsRankScene* popup = LevelFriendsRankScene::create(13);
    ASSERT_NE(popup, nullptr);
    popup->m_notifyTarget = s;
    s->addChild(popup, 10);
    run(0.1f);
    RankInfoModel::Rank answer;
    answer.vecFilters.resize(1);
    answer.vecFilters[0].iValue2 = 12;
    answer.vecRankInfo = {friendOn(1, 12)};
    popup->setScrollViewContent(answer);
    EXPECT_TRUE(popup->cards().empty()) << "an answer for level 12";
    answer.vecFilters[0].iValue2 = 13;
    // The four friends cover the cases: an empty name with a time, a name of seven characters with
    // three values and so no time, and two plain ones. Four cards do not fit the strip, which
    // makes the arrows matter.
    answer.vecRankInfo = {friendOn(1, 13, "", 4), friendOn(2, 13, "一二三四五六七", 3),
                          friendOn(3, 13), friendOn(4, 13)};
    popup->setScrollViewContent(answer);
    EXPECT_FALSE(popup->spinnerShown());
    ASSERT_EQ(popup->cards().size(), 4u);
    // The strip starts at its left end: there are more cards to the right and none to the left.
    EXPECT_TRUE(visible(popup->getNodeByName("next")));
    EXPECT_FALSE(visible(popup->getNodeByName("prev")));
    auto name = [&](int i) {
        return dynamic_cast<engine::ui::Text*>(seek(popup->cards()[i], "playername"))->getString();
    };
    auto time = [&](int i) {
        return dynamic_cast<engine::ui::Text*>(seek(popup->cards()[i], "updatetime"))->getString();
    };
    EXPECT_EQ(name(0), "1") << "the uin stands in for an empty name";
    EXPECT_NE(time(0), "");
    EXPECT_EQ(time(1), "") << "three values: no time";
    // Only that the long name is altered is checked, not its exact shortened form.
    EXPECT_NE(name(1), "一二三四五六七");
    // The remote to the fourth card scrolls the strip to its right end.
    for (int i = 0; i < 3; ++i) popup->receiveKeyCode(RemoteKey::Right);
    EXPECT_FALSE(visible(popup->getNodeByName("next")));
    EXPECT_TRUE(visible(popup->getNodeByName("prev")));
    popup->onBtnEventCallBack(popup->getNodeByName("close"), Widget::TouchEventType::ENDED);
    ASSERT_FALSE(s->notified.empty());
    EXPECT_EQ(s->notified.back().eventId, LevelFriendsRankScene::kClosedEvent);
}

TEST_F(CampaignScreens, AnUnansweredPopupStopsItsSpinner) {
    RecordingScene* s = RecordingScene::make("map", &log);
    director()->runWithScene(s);
    LevelFriendsRankScene* popup = LevelFriendsRankScene::create(3);
    s->addChild(popup, 10);
    // The spinner is still turning after one second. The timeout then runs in full on top of it,
    // so the end of the wait is surely passed.
    run(1.0f);
    EXPECT_TRUE(popup->spinnerShown());
    run(LevelFriendsRankScene::kAnswerTimeout);
    EXPECT_FALSE(popup->spinnerShown());
}

// --- rank-up share

TEST_F(CampaignScreens, TheRankUpShowsEachOvertakenFriendThenTheMap) {
    setCurrent(3);
    ZorOdariZoneProto::SingleUpInfo a, b;
    a.sTag1 = "甲";
    a.iTag4 = 40;
    a.iTag5 = 2;
    b.sTag1 = "乙";
    // The friends are taken from the back of the list: 乙 is shown first, then 甲, and after that
    // the list is empty and the map follows.
    RankUpInfoModel::Get()->setRankUpInfo(1, 0, 4, {a, b});
    PVEInfoModel::Get()->enterLevelId = 2;
    // Level 2 lies in the first chapter, which is why the map opened at the end has chapter 0.
    PVEInfoModel::Get()->setLastChooseLevel(2);
    SingleUpShareScene* up = SingleUpShareScene::create();
    ASSERT_NE(up, nullptr);
    up->setPlayerMoveCount(25);
    up->showUpAnimation();
    show(up);
    EXPECT_EQ(up->shownFriend().sTag1, "乙") << "the last entry first";
    EXPECT_FALSE(visible(up->getNodeByName("close")));
    // The close button is still hidden and Back has no effect, so the scene cannot be left halfway
    // through the animation.
    up->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(director()->getRunningScene(), up) << "nothing answers during the animation";
    run(2.0f);
    ASSERT_TRUE(visible(up->getNodeByName("close")));
    // The remote reaches talk, share and close.
    EXPECT_EQ(up->focusedButton(), up->getNodeByName("talkTa"));
    up->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(up->focusedButton(), up->getNodeByName("share"));
    up->receiveKeyCode(RemoteKey::Ok);
    EXPECT_TRUE(visible(up->getNodeByName("btn_friend")));
    EXPECT_FALSE(visible(up->getNodeByName("talkTa")));
    // A share that succeeded greys its button once the choice opens again.
    up->setShareTarget(SingleShareBaseScene::TARGET_PIM_FRIEND);
    post(MSG_SHARE_RESULT, 0);
    run(0.1f);
    EXPECT_EQ(GameInfoModel::Get()->friendShared, 1);
    EXPECT_FALSE(up->getNodeByName("btn_friend")->isBright());
    EXPECT_TRUE(up->getNodeByName("btn_circle")->isBright());
    // Close once leaves the choice, twice plays the next friend.
    up->onBtnEventCallBack(up->getNodeByName("close"), Widget::TouchEventType::ENDED);
    EXPECT_TRUE(visible(up->getNodeByName("talkTa")));
    up->onBtnEventCallBack(up->getNodeByName("close"), Widget::TouchEventType::ENDED);
    EXPECT_EQ(up->shownFriend().sTag1, "甲");
    // Both friends have been taken out by now, although 甲 is still on the screen.
    EXPECT_TRUE(RankUpInfoModel::Get()->getRankUpInfo()->empty());
    run(2.0f);
    EXPECT_EQ(GameInfoModel::Get()->friendShared, 0) << "cleared at the animation's end";
    // The share choice is not open this time and no friend is left, so a single close goes to the
    // map.
    up->onBtnEventCallBack(up->getNodeByName("close"), Widget::TouchEventType::ENDED);
    run(0.2f);
    auto* map = dynamic_cast<PveMapScene*>(director()->getRunningScene());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->chapter(), 0);
}

TEST_F(CampaignScreens, TheRankUpLinkNamesTheAppAndMe) {
    // The link is built by a static function from the uin alone, so no scene is needed. The app's
    // number is left open, while the remaining parameters are searched as one piece, which fixes
    // their order too.
    const std::string link = SingleUpShareScene::inviteLink(4242);
    EXPECT_NE(link.find("appid="), std::string::npos);
    EXPECT_NE(link.find("&tab=detail&pf=invite&autodownload=1&ADTAG=share&_wv=5127&_bid=278"
                        "&from=androidpim&originuin=4242"),
              std::string::npos);
}

}  // namespace
