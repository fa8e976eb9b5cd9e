// The lobby's three lists over models the tests fill: row kinds and texts, pages and their
// requests, head bookkeeping across tabs, energy gifts and their outcomes, the 10 s check and
// the profiles a row opens.
#include <filesystem>
#include <fstream>

#include "LobbyTestSupport.h"
#include "engine/TextureCache.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "frame/MsgDispatcher.h"
#include "lobby/StartScene.h"
#include "models/FriendsInfoModel.h"
#include "models/RankInfoModel.h"
#include "models/RankRangeModel.h"
#include "table/PlayerInfoScene.h"
#include "util/DownloadManger.h"
#include "util/MD5Run.h"
#include "util/Utils.h"

namespace {

using engine::ui::Widget;
// GiftsAskCheckAndReport puts this uin in a row to get the player's own row, so it has to be the
// uin the lobby takes for the player.
constexpr unsigned kMe = 10001;

// Fixture for the three list tabs: 1 friends, 2 PVE ranking, 3 chess ranking. A test fills the
// models, opens the lobby, finds rows and buttons by widget name and presses them through the
// lobby's own handler, then reads the outgoing requests from calls.
class FriendLists : public LobbyFixture {
  protected:
    // The models are singletons that outlive a test, so they are emptied here and again in
    // TearDown; otherwise rows of one test would turn up in the next.
    void SetUp() override {
        LobbyFixture::SetUp();
        FriendsInfoModel::Get()->clearFriendsInfo();
        RankInfoModel::Get()->clearRankInfoData();
    }
    void TearDown() override {
        FriendsInfoModel::Get()->clearFriendsInfo();
        RankInfoModel::Get()->clearRankInfoData();
        LobbyFixture::TearDown();
    }
    // The lists are filled from the models as the lobby opens, so data set before this call needs
    // no update call, while data set later does.
    StartScene* lobby() { return show(StartScene::create()); }
    static void keys(BaseScene* s, std::initializer_list<int> codes) {
        for (int k : codes) s->receiveKeyCode(k);
    }
    // Builds a friend whose fields can be recognised later: iWinNum is the 42 shown in the row,
    // and the zone and iTag2 come back in a join request, as in requestJoinTable(1,7,1,21001) for
    // zone 1.
    static ZorOdariZoneProto::TGameFriendInfo buddy(unsigned uin, bool online = false,
                                                    int activity = 0, int zone = 0) {
        ZorOdariZoneProto::TGameFriendInfo f;
        f.uUin = uin;
        f.sOpenID = "open" + std::to_string(uin);
        f.sNick = "棋友" + std::to_string(uin);
        f.stState.stPlayerState.iTag0 = online ? 1 : 0;
        f.stState.stPlayerState.iTag2 = 10;
        f.stState.stUserGameState.iGameState = activity;
        f.stState.stUserGameState.iZoneID = zone;
        f.stState.stUserGameState.iTag2 = 7;
        f.stState.stUserGameState.iTag3 = 1;
        f.stState.stUserGameState.iWinNum = 42;
        return f;
    }
    // Replaces the whole list: the model is cleared first because an answer can also append a
    // page. The total is separate from the list's size, so 20 friends with a total of 45 stand for
    // a first page with more to come.
    static void setFriends(std::vector<ZorOdariZoneProto::TGameFriendInfo> list, int total) {
        ZorOdariZoneProto::TResponseFriends r;
        r.vecFriends = std::move(list);
        r.iTag4 = total;
        FriendsInfoModel::Get()->clearFriendsInfo();
        FriendsInfoModel::Get()->setFriendsInfo(r);
    }
    // Friend i gets uin 20000 + i, so a uin in a request or text tells the friend's index in the
    // model.
    static void setFriendCount(int n, int total) {
        std::vector<ZorOdariZoneProto::TGameFriendInfo> list;
        for (int i = 0; i < n; ++i) list.push_back(buddy(20000 + static_cast<unsigned>(i)));
        setFriends(list, total);
    }
    // Builds one page of a ranking. The uins start at 30000 on each page while the rank numbers
    // start at firstRank, so rank 21 on a second page is uin 30000.
    static ZorOdariZoneProto::TResponseFriendsRank ranking(int firstRank, int n, int total) {
        ZorOdariZoneProto::TResponseFriendsRank r;
        for (int k = 0; k < n; ++k) {
            ZorOdariZoneProto::TUserRankInfo e;
            e.tUserID.uUin = 30000 + static_cast<unsigned>(k);
            e.iRankNo = firstRank + k;
            // One pair serves both rankings: the chess text is checked against 1500, and the PVE
            // text ends in the 3 steps.
            e.vecValue = {1500, 3};
            e.stProfile.sNick = "排行" + std::to_string(k);
            r.vecRankInfo.push_back(e);
        }
        r.iTag8 = total;
        return r;
    }
    // The index counts every item of the list, page rows included, so behind a previous-page row
    // the first friend is item 1. An index past the end gives null, which the helpers below
    // accept.
    static Widget* row(StartScene* s, int tab, int i) {
        engine::ui::ListView* l = s->list(tab);
        return l && i < static_cast<int>(l->getItems().size()) ? l->getItem(i) : nullptr;
    }
    static Widget* in(Widget* row, const char* name) {
        return row ? engine::ui::seekWidgetByName(row, name) : nullptr;
    }
    // A missing widget gives a marker instead of an empty string, so a test can tell it from a
    // label without text.
    static std::string textIn(Widget* row, const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(in(row, name));
        return t ? t->getString() : "<none>";
    }
    // Gift rows have a tab_btn too, so Btn_select is what marks a page row; other rows give -1.
    // The tags seen here are 0 and 1 for the friends' previous and next page, 2 and 3 for the PVE
    // ranking's, and 5 for the chess ranking's next.
    static int pageTag(Widget* row) {
        Widget* b = in(row, "tab_btn");
        return b && in(row, "Btn_select") ? b->getTag() : -1;
    }
    static void press(StartScene* s, Widget* button) {
        // This leaves press alone, not the test that called it: a missing button is reported and
        // the test goes on.
        ASSERT_NE(button, nullptr);
        s->onListViewBtnEventCallBack(button, Widget::TouchEventType::ENDED);
    }
    std::string m_dir;
};

TEST_F(FriendLists, RowKindsAndTexts) {
    struct Case {
        const char* what;
        bool online;
        int activity, zone;
        int buttonBase;  // 0: an idle row with the gift button
        const char* content;
    };
    // Being offline outranks the activity, and the zone can outrank it too: the offline case has
    // activity 2, and the ladder case waits with activity 1, yet neither gets a join or watch
    // button.
    const Case cases[] = {
        {"offline", false, 2, 1, 0, "离线"},
        {"waiting in 10 minutes", true, 1, 1, StartScene::kJoinBtnTag, "等待开局..."},
        {"waiting, friend table", true, 4, 5, StartScene::kJoinBtnTag, "等待开局..."},
        {"playing 20 minutes", true, 2, 2, StartScene::kWatchBtnTag, "20分钟场"},
        {"watching quick", true, 3, 6, StartScene::kWatchBtnTag, "快棋场正在旁观..."},
        {"rating room", true, 2, 3, 0, "棋力评测中..."},
        {"ladder", true, 1, 7, 0, "华山论剑中..."},
        {"campaign", true, 5, 100, 0, "闯关中..."},
        {"idle", true, 0, 0, 0, "闲逛中..."},
        {"watching in the rating room", true, 3, 3, 0, "棋力评测中...正在旁观..."},
    };
    std::vector<ZorOdariZoneProto::TGameFriendInfo> list;
    for (size_t i = 0; i < std::size(cases); ++i)
        list.push_back(buddy(20000 + static_cast<unsigned>(i), cases[i].online, cases[i].activity,
                             cases[i].zone));
    setFriends(list, static_cast<int>(list.size()));
    StartScene* s = lobby();
    ASSERT_EQ(s->list(1)->getItems().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        Widget* r = row(s, 1, static_cast<int>(i));
        // Row and button tags are a base plus the friend's index in the model, which is how a
        // pressed button leads back to its friend.
        EXPECT_EQ(r->getTag(), StartScene::kFriendRowTag + static_cast<int>(i));
        EXPECT_EQ(textIn(r, "tab1_content"), c.content);
        EXPECT_EQ(textIn(r, "tab1_name"), "棋友" + std::to_string(20000 + i));
        if (c.buttonBase) {
            EXPECT_EQ(in(r, "tab1_btn")->getTag(), c.buttonBase + static_cast<int>(i));
            EXPECT_EQ(in(r, "tab_btn"), nullptr);
        } else {
            Widget* gift = in(r, "tab_btn");
            ASSERT_NE(gift, nullptr);
            EXPECT_EQ(gift->getTag(), StartScene::kGiftBtnTag + static_cast<int>(i));
            EXPECT_TRUE(gift->isBright());
            EXPECT_EQ(textIn(r, "tab1_win_num"), "42");
            // The win count is filled in for online friends as well, but in these gift rows it is
            // visible for the offline one alone.
            EXPECT_EQ(in(r, "tab1_win_num")->isVisible(), !c.online);
        }
        EXPECT_FALSE(in(r, "tab1_headselect")->isVisible());
    }
    // A friend already given to today: the gift button dimmed and untouchable.
    list[0].bCanGive = false;
    // Changing the model does not touch the open list, so the update call below has to rebuild the
    // rows before they are read.
    setFriends(list, static_cast<int>(list.size()));
    s->updateFriendsListInfo(false);
    EXPECT_FALSE(in(row(s, 1, 0), "tab_btn")->isBright());
    EXPECT_FALSE(in(row(s, 1, 0), "tab_btn")->isTouchEnabled());
}

TEST_F(FriendLists, FriendPagesAndTheirRows) {
    setFriendCount(20, 20);
    StartScene* s = lobby();
    EXPECT_EQ(s->list(1)->getItems().size(), 20u) << "exactly 20 of 20: no next-page row";
    setFriendCount(20, 45);
    s->updateFriendsListInfo(false);
    // 20 friends and one next-page row, since 45 friends are more than the 20 on this page.
    ASSERT_EQ(s->list(1)->getItems().size(), 21u);
    Widget* next = row(s, 1, 20);
    EXPECT_EQ(pageTag(next), 1);
    // The next page is not held yet: a loading overlay and the request from 20.
    calls.clear();
    press(s, in(next, "tab_btn"));
    EXPECT_EQ(s->friendPageStart(), 20);
    EXPECT_TRUE(s->friendAnswerExpected());
    // The old rows go at once, before any answer, so next must not be used after this press.
    EXPECT_EQ(s->list(1)->getItems().size(), 0u);
    EXPECT_TRUE(called("requestGetFriends(20,20)"));
    // The answer appends the page; the lobby shows it with a previous-page row first.
    std::vector<ZorOdariZoneProto::TGameFriendInfo> more;
    for (int i = 20; i < 40; ++i) more.push_back(buddy(20000 + static_cast<unsigned>(i)));
    ZorOdariZoneProto::TResponseFriends page;
    page.vecFriends = more;
    // The cursor says where the page belongs: 20 puts these friends behind the first 20 instead of
    // replacing them.
    page.iCursor = 20;
    page.iTag4 = 45;
    FriendsInfoModel::Get()->setFriendsInfo(page);
    // A return of 1 means the lobby took the message. It does so once for each request, which is
    // why the same message posted again gives 0.
    EXPECT_EQ(post(s, MSG_FRIEND_LIST, 0), 1);
    EXPECT_FALSE(s->friendAnswerExpected());
    EXPECT_EQ(post(s, MSG_FRIEND_LIST, 0), 0) << "an answer nobody asked for is passed on";
    // 22 items: the previous-page row, friends 20 to 39, and a next-page row because 45 is more
    // than 40.
    ASSERT_EQ(s->list(1)->getItems().size(), 22u);
    EXPECT_EQ(pageTag(row(s, 1, 0)), 0);
    // Friend tags run on across pages: item 1 here is friend 20 of the model, not friend 0 of the
    // page.
    EXPECT_EQ(row(s, 1, 1)->getTag(), StartScene::kFriendRowTag + 20);
    EXPECT_EQ(pageTag(row(s, 1, 21)), 1);
    // Back a page: from the model, no request.
    calls.clear();
    press(s, in(row(s, 1, 0), "tab_btn"));
    EXPECT_EQ(s->friendPageStart(), 0);
    EXPECT_FALSE(called("requestGetFriends(20,0)"));
    EXPECT_EQ(row(s, 1, 0)->getTag(), StartScene::kFriendRowTag);
}

TEST_F(FriendLists, RankingPagesAndTheirRequests) {
    StartScene* s = lobby();
    struct Case {
        int firstRank, n, total;
        bool previous, next;
    };
    // A previous row needs a first rank above 1, a next row needs ranks left after the page. Ranks
    // 41 to 45 of 45 give a previous row and no next, so 6 items; ranks 21 to 40 give both, so 22.
    const Case cases[] = {{1, 20, 45, false, true},
                          {21, 20, 45, true, true},
                          {41, 5, 45, true, false},
                          {1, 20, 20, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstRank);
        RankInfoModel::Get()->setFriPVERankData(ranking(c.firstRank, c.n, c.total));
        EXPECT_EQ(post(s, MSG_FRIEND_PVE_RANK, 0), 1);
        // The position counts from 0 while ranks count from 1, so a page starting at rank 21 is at
        // position 20.
        EXPECT_EQ(s->rankPosition(2), c.firstRank - 1);
        size_t rows = static_cast<size_t>(c.n) + c.previous + c.next;
        ASSERT_EQ(s->list(2)->getItems().size(), rows);
        EXPECT_EQ(pageTag(row(s, 2, 0)) == 2, c.previous);
        EXPECT_EQ(pageTag(row(s, 2, static_cast<int>(rows) - 1)) == 3, c.next);
        Widget* first = row(s, 2, c.previous ? 1 : 0);
        // Ranking row tags start again on each page, unlike the friends' tags, which carry the
        // index in the whole list.
        EXPECT_EQ(first->getTag(), StartScene::kPveRowTag);
        EXPECT_EQ(textIn(first, "tab2_content"), "第1章 第1关 3步");
        EXPECT_FALSE(in(first, "tab_btn")->isVisible());
    }
    // The chess ranking: a next page runs; another next is refused, a previous is not.
    RankInfoModel::Get()->setFriChessRankData(ranking(21, 20, 60));
    post(s, MSG_FRIEND_CHESS_RANK, 0);
    EXPECT_EQ(s->rankPageRequest(), 2);
    Widget* next = in(row(s, 3, 21), "tab_btn");
    Widget* previous = in(row(s, 3, 0), "tab_btn");
    ASSERT_EQ(next->getTag(), 5);
    calls.clear();
    // A press can clear the list and free its buttons, yet both are pressed after the first press;
    // the extra references keep them alive until the releases below.
    next->retain();
    previous->retain();
    press(s, next);
    // The request state goes from 2 to 1 with the next page, and while it is 1 another next sends
    // nothing.
    EXPECT_EQ(s->rankPageRequest(), 1);
    EXPECT_EQ(calls, std::vector<std::string>{"requestGetFriendsChessRank(20,40)"});
    calls.clear();
    press(s, next);
    EXPECT_TRUE(calls.empty());
    press(s, previous);
    // Previous asks from 20, not 0: it steps back from the page at 40 just asked for, not from the
    // page at 20 that was on show.
    EXPECT_EQ(calls, std::vector<std::string>{"requestGetFriendsChessRank(20,20)"});
    next->release();
    previous->release();
}

TEST_F(FriendLists, RankingTexts) {
    auto r = ranking(1, 4, 4);
    // An unrated player gets a fixed text in place of the score, and each ranking has its own
    // wording.
    r.vecRankInfo[0].bRated = false;
    auto pve = ranking(1, 2, 2);
    pve.vecRankInfo[1].bRated = false;
    RankInfoModel::Get()->setFriPVERankData(pve);
    // With the nickname empty the row falls back on the uin, 30001 for the second entry.
    r.vecRankInfo[1].stProfile.sNick.clear();
    RankInfoModel::Get()->setFriChessRankData(r);
    StartScene* s = lobby();
    EXPECT_EQ(textIn(row(s, 3, 0), "tab3_content"), "本周暂未评测");
    EXPECT_EQ(textIn(row(s, 2, 1), "tab2_content"), "本周暂无闯关");
    EXPECT_EQ(textIn(row(s, 3, 1), "tab3_name"), "30001");
    std::string title;
    Utils::getLvIndex(1500, title);
    EXPECT_EQ(textIn(row(s, 3, 2), "tab3_content"),
              title + "|已领先" + RankRangeModel::Get()->getRankRange(1500) + "的玩家");
    // Ranks 1 to 3 carry their medal, the fourth its number.
    EXPECT_NE(dynamic_cast<engine::Sprite*>(row(s, 3, 0)->getChildren().back()), nullptr);
    bool atlas = false;
    for (engine::Node* n : row(s, 3, 3)->getChildren())
        if (auto* a = dynamic_cast<engine::ui::TextAtlas*>(n)) atlas = a->getString() == "4";
    EXPECT_TRUE(atlas);
}

TEST_F(FriendLists, HeadsAreBookedPerTabAndServedInEach) {
    const std::string url = "http://127.0.0.1:1/head.png";
    auto f = buddy(777);
    f.sHeadUrl = url;
    setFriends({f}, 1);
    auto r = ranking(1, 1, 1);
    // The same uin is in all three lists, so the single finished download below has to reach a row
    // in each tab.
    r.vecRankInfo[0].tUserID.uUin = 777;
    r.vecRankInfo[0].stProfile.sHeadUrl = url;
    RankInfoModel::Get()->setFriPVERankData(r);
    RankInfoModel::Get()->setFriChessRankData(r);
    StartScene* s = lobby();
    // Filled from the models with deferred heads, handed to the downloader after the first
    // frame: one running download per tab, none left pending.
    for (int t = 1; t <= 3; ++t) {
        // Pending counts heads put off until after the frame, running counts those handed to the
        // downloader; each head moves from the first to the second.
        EXPECT_EQ(s->pendingHeads(t), 0u) << t;
        EXPECT_EQ(s->runningHeads(t), 1u) << t;
        // The child with tag 100 is the default head; it disappears when the real picture takes
        // its place, so its absence is the sign of a served row.
        EXPECT_NE(row(s, t, 0)->getChildByTag(100), nullptr) << "the default head first";
    }
    // With true the heads are put off, leaving one pending and none running; with false the
    // download starts within the call.
    s->updateFriendsListInfo(true);
    EXPECT_EQ(s->pendingHeads(1), 1u);
    EXPECT_EQ(s->runningHeads(1), 0u);
    s->updateFriendsListInfo(false);
    EXPECT_EQ(s->runningHeads(1), 1u);
    // The download ends: each tab's row gets the picture in place of its default head.
    std::string path = Utils::getWritableDir("file");
    std::filesystem::create_directories(path);
    path += "/head.png";
    std::filesystem::copy_file(std::string(ZORO_BUILD_RESOURCES) + "/defaultHead.png", path,
                               std::filesystem::copy_options::overwrite_existing);
    // The test reports the end of the download itself, so nothing needs to answer at the url.
    s->onDownloadFinish(777, path.data());
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(s->runningHeads(t), 0u) << t;
        EXPECT_EQ(row(s, t, 0)->getChildByTag(100), nullptr) << t;
    }
    // The cached picture now: a rebuild puts it on at once, or books it while heads wait.
    std::filesystem::rename(
        path, Utils::getWritableDir("file") + "/" + [&] {
            // 32 hex digits and the closing null.
            char d[33] = {};
            MD5Run(reinterpret_cast<const unsigned char*>(url.c_str()), d);
            return std::string(d);
        }());
    s->updateFriendsListInfo(false);
    EXPECT_EQ(s->runningHeads(1), 0u);
    EXPECT_EQ(row(s, 1, 0)->getChildByTag(100), nullptr);
    // A cached head that is put off counts as waiting, not as pending, because it needs no
    // download.
    s->updateFriendsListPveRank(true, false);
    EXPECT_EQ(s->waitingHeads(2), 1u);
    s->clearHeadRequestForStyle(StartScene::TAB_PVE_RANK);
    EXPECT_EQ(s->waitingHeads(2), 0u);
}

TEST_F(FriendLists, ACachedHeadThatGivesNoPictureLeavesTheOthersTheirs) {
    auto r = ranking(1, 3, 3);
    std::vector<std::string> paths;
    const std::string dir = Utils::getWritableDir("file");
    std::filesystem::create_directories(dir);
    for (int k = 0; k < 3; ++k) {
        std::string url = "http://127.0.0.1:1/h" + std::to_string(k) + ".png";
        r.vecRankInfo[static_cast<size_t>(k)].stProfile.sHeadUrl = url;
        char d[33] = {};
        MD5Run(reinterpret_cast<const unsigned char*>(url.c_str()), d);
        paths.push_back(dir + d);
        std::filesystem::copy_file(std::string(ZORO_BUILD_RESOURCES) + "/defaultHead.png",
                                   paths.back(), std::filesystem::copy_options::overwrite_existing);
    }
    // The lobby opens on an empty ranking first, so the heads are booked by the deferred update
    // below and stay waiting until startDeferredHeads.
    StartScene* s = lobby();
    RankInfoModel::Get()->setFriChessRankData(r);
    s->updateFriendsListChessRank(true, false);
    ASSERT_EQ(s->waitingHeads(3), 3u);
    // The first file in the pass is spoilt before its picture is put on.
    std::vector<std::string> sorted = paths;
    // The MD5 names do not follow the order of k; sorting the paths finds the file the pass
    // reaches first, so a pass that stopped there would serve no row.
    std::sort(sorted.begin(), sorted.end());
    std::ofstream(sorted.front(), std::ios::trunc) << "no picture";
    // A texture still cached under this path would give a picture in spite of the spoilt file; the
    // check below makes sure that none is left.
    director()->getTextureCache()->removeTextureForKey(sorted.front());
    ASSERT_EQ(engine::Sprite::create(sorted.front()), nullptr) << sorted.front();
    s->startDeferredHeads();
    EXPECT_EQ(s->waitingHeads(3), 0u);
    int served = 0;
    for (int k = 0; k < 3; ++k) served += row(s, 3, k)->getChildByTag(100) == nullptr;
    EXPECT_EQ(served, 2) << "the rows after the spoilt file still get their pictures";
}

TEST_F(FriendLists, AUserInfoReplyForAnotherUinReachesTheLobbyPastAnOpenPanel) {
    setFriends({buddy(20001)}, 1);
    StartScene* s = lobby();
    // The first Left enters the list on its button column, the second goes to the row itself, and
    // Ok opens that friend's profile.
    keys(s, {RemoteKey::Left, RemoteKey::Left, RemoteKey::Ok});
    ASSERT_NE(s->friendPanel(), nullptr);
    // A wake-up energy request of another player was looked up.
    InviteModel* invite = InviteModel::Get();
    // The first field of the invitation is the uin, 30003, deliberately not the 20001 of the open
    // panel.
    invite->fromString("30003-0-0-0-0-0-1-1700000000000-FRIEND-OPEN");
    ASSERT_EQ(invite->getUin(), 30003u);
    // Marks the lookup as made for an energy request, so the reply leads to the gift question.
    PVEInfoModel::Get()->setAskInfoValue(true);
    ZorOdariCommProto::TPlayerInfo record;
    record.tUserID.uUin = 30003;
    record.sName = "要体力";
    PlayerInfoModel::Get()->setPlayerInfoData(&record);
    MsgDispatcher::getInstance()->dispatchMsg(0);
    ASSERT_NE(s->noticeDialog(), nullptr);
    EXPECT_EQ(textOf(s->noticeDialog()), "是否向要体力赠送10点体力?");
    // The open panel has to ignore the reply and keep its own player.
    EXPECT_EQ(dynamic_cast<PlayerInfoScene*>(s->friendPanel())->uin(), 20001u);
}

TEST_F(FriendLists, GiftsAskCheckAndReport) {
    std::vector<ZorOdariZoneProto::TGameFriendInfo> list;
    for (int i = 0; i < 30; ++i) list.push_back(buddy(20000 + static_cast<unsigned>(i)));
    // Row 3 becomes the player's own, and its nickname is emptied to show that the uin decides
    // this, not the name.
    list[3] = buddy(kMe);
    list[3].sNick.clear();
    list[5].sNick.clear();
    setFriends(list, 30);
    StartScene* s = lobby();
    // My own row asks my friends for energy.
    press(s, in(row(s, 1, 3), "tab_btn"));
    ASSERT_NE(s->noticeDialog(), nullptr);
    EXPECT_EQ(textOf(s->noticeDialog()), "向好友索要体力");
    calls.clear();
    // The two questions report under different ids, 443 for asking friends and 445 for giving; the
    // second button is yes in both.
    s->notifyEvent(s->noticeDialog(), 443, DIALOG_SECOND_BUTTON);
    EXPECT_TRUE(called("askToFriendEnergy"));
    // Another row: the question with the uin when the nickname is empty; yes gives.
    press(s, in(row(s, 1, 5), "tab_btn"));
    EXPECT_EQ(textOf(s->noticeDialog()), "是否向20005赠送10点体力?");
    calls.clear();
    s->notifyEvent(s->noticeDialog(), 445, DIALOG_SECOND_BUTTON);
    EXPECT_EQ(calls, std::vector<std::string>{"requestGiveEnergyValue(20005)"});
    // A refresh between question and answer moved the friend: nothing is given.
    press(s, in(row(s, 1, 6), "tab_btn"));
    // Without the first friend, index 6 holds 20007 instead of the 20006 asked about. A yes must
    // not give to whoever now stands at the remembered index.
    list.erase(list.begin());
    setFriends(list, 29);
    calls.clear();
    s->notifyEvent(s->noticeDialog(), 445, DIALOG_SECOND_BUTTON);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(s->noticeDialog(), nullptr);
}

TEST_F(FriendLists, GiftOutcomes) {
    std::vector<ZorOdariZoneProto::TGameFriendInfo> list;
    for (int i = 0; i < 30; ++i) list.push_back(buddy(20000 + static_cast<unsigned>(i)));
    setFriends(list, 30);
    StartScene* s = lobby();
    // Item 20 follows friends 0 to 19. On the page it opens, item 0 is the previous-page row, so
    // item 6 is friend 20 + 5 = 25.
    press(s, in(row(s, 1, 20), "tab_btn"));  // the next page
    ASSERT_EQ(s->friendPageStart(), 20);
    press(s, in(row(s, 1, 6), "tab_btn"));  // friend 25
    ASSERT_EQ(s->giftIndex(), 25);
    s->notifyEvent(s->noticeDialog(), 445, DIALOG_SECOND_BUTTON);
    EXPECT_EQ(post(s, MSG_ENERGY_GIVEN, 0), 1);
    Widget* gift = in(row(s, 1, 6), "tab_btn");
    EXPECT_FALSE(gift->isBright());
    EXPECT_FALSE(gift->isTouchEnabled());
    // The model has to learn of the gift too, or the next rebuild from it would light the button
    // again.
    EXPECT_FALSE(FriendsInfoModel::Get()->getFriendsInfo()->vecFriends[25].bCanGive);
    EXPECT_TRUE(in(row(s, 1, 5), "tab_btn")->isBright());
    struct Case {
        unsigned param;
        const char* text;
        bool notified;
    };
    // Two codes have a text of their own and notify the lobby when their dialog closes; another
    // code, here 1, gets the general failure text without a notification.
    for (const Case& c :
         {Case{4002, "您的好友今天已接受10个好友的赠送,无法再赠送给TA了.", true},
          Case{4009, "每天至多赠送10位好友,请明天继续!", true}, Case{1, "体力赠送失败!", false}}) {
        SCOPED_TRACE(c.param);
        EXPECT_EQ(post(s, MSG_ENERGY_GIVEN, c.param), 1);
        DialogNewScene* d = dialogTagged(s, kDialogTag);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(textOf(d), c.text);
        EXPECT_EQ(d->m_notifyTarget == s, c.notified);
        // The dialog is found by its tag, so it has to go before the next case looks for its own.
        d->removeFromParent();
    }
}

TEST_F(FriendLists, AThousandthFriendKeepsItsOwnButtons) {
    std::vector<ZorOdariZoneProto::TGameFriendInfo> list;
    // All 1010 friends are in the model from the start, so the paging below needs no answers.
    for (int i = 0; i < 1010; ++i) list.push_back(buddy(20000 + static_cast<unsigned>(i)));
    list[1001] = buddy(21001, true, 1, 1);  // waiting: a join row
    setFriends(list, 1010);
    StartScene* s = lobby();
    // The last item is the next-page row; each press moves on by 20, so 50 presses lead to friend
    // 1000.
    while (s->friendPageStart() < 1000) {
        engine::ui::ListView* l = s->list(1);
        press(s, in(l->getItem(static_cast<ssize_t>(l->getItems().size()) - 1), "tab_btn"));
    }
    Widget* r = row(s, 1, 2);  // after the previous-page row: friends 1000, 1001
    ASSERT_EQ(r->getTag(), StartScene::kFriendRowTag + 1001);
    calls.clear();
    // An index above 1000 is added to the button's base tag, and the sum must still be read as a
    // join for friend 1001, not as another kind of button.
    press(s, in(r, "tab1_btn"));
    EXPECT_EQ(calls, std::vector<std::string>{"requestJoinTable(1,7,1,21001)"});
    // The gift button of friend 1000 is still a gift.
    press(s, in(row(s, 1, 1), "tab_btn"));
    EXPECT_EQ(s->giftIndex(), 1000);
    EXPECT_EQ(textOf(s->noticeDialog()), "是否向棋友21000赠送10点体力?");
}

TEST_F(FriendLists, TheTenSecondCheckShowsTheFailureTextAndATouchRetries) {
    StartScene* s = lobby();
    run(2.5f);  // past the lobby's own first requests
    calls.clear();
    s->requestRanksInfo(false);
    EXPECT_TRUE(called("requestGetFriends(20,0)"));
    // 9.5 s is just short of the limit and the next second passes it, so the two checks enclose
    // the 10 s.
    run(9.5f);
    EXPECT_FALSE(s->widget("fail_tab1")->isVisible());
    run(1.0f);
    for (const char* f : {"fail_tab1", "fail_tab2", "fail_tab3"}) {
        EXPECT_TRUE(s->widget(f)->isVisible()) << f;
        EXPECT_TRUE(s->widget(f)->isTouchEnabled()) << f;
    }
    calls.clear();
    Widget* fail = s->widget("fail_tab2");
    // The retry starts on BEGAN, when the touch lands, unlike the list buttons, which are pressed
    // here with ENDED.
    fail->getTouchEventListener()(fail, Widget::TouchEventType::BEGAN);
    EXPECT_FALSE(fail->isVisible());
    EXPECT_EQ(calls, std::vector<std::string>{"requestGetFriendsPVERank(20,-1)"});
    // An answer in time cancels the check.
    setFriendCount(3, 3);
    post(s, MSG_FRIEND_LIST, 0);
    // Longer than a whole check: tab 2 shows its failure text again, as its retried request had no
    // answer, while the friends who arrived stay listed.
    run(11.0f);
    EXPECT_TRUE(s->widget("fail_tab2")->isVisible());
    EXPECT_EQ(s->list(1)->getItems().size(), 3u);
}

TEST_F(FriendLists, ARowOpensTheProfileByItsFriendFlag) {
    auto a = buddy(20001);
    auto b = buddy(20002);
    // This flag picks the panel: set, the row opens PlayerInfoScene; cleared, it opens
    // otherPlayerInfoScene.
    b.bTag7 = false;
    setFriends({a, b}, 2);
    StartScene* s = lobby();
    keys(s, {RemoteKey::Left});  // into the friends list, column 2
    EXPECT_EQ(s->focusArea(), StartScene::AREA_LIST);
    keys(s, {RemoteKey::Left, RemoteKey::Ok});  // column 1: the row itself
    ASSERT_NE(s->friendPanel(), nullptr);
    EXPECT_NE(dynamic_cast<PlayerInfoScene*>(s->friendPanel()), nullptr);
    EXPECT_EQ(dynamic_cast<PlayerInfoScene*>(s->friendPanel())->uin(), 20001u);
    // The panel reports its closing to the lobby, which drops it; the focus is back on the list,
    // so the keys below move there again.
    s->notifyEvent(s->friendPanel(), 309, 0);
    EXPECT_EQ(s->friendPanel(), nullptr);
    keys(s, {RemoteKey::Down, RemoteKey::Ok});
    ASSERT_NE(s->otherProfile(), nullptr);
    EXPECT_NE(dynamic_cast<otherPlayerInfoScene*>(s->otherProfile()), nullptr);
    // Keys now go to the panel: back closes it through the lobby.
    s->routeBackKey();
    run(0.1f);
    EXPECT_EQ(s->otherProfile(), nullptr);
    // Column 2 on a row with a bright gift button acts on the button.
    keys(s, {RemoteKey::Right, RemoteKey::Ok});
    EXPECT_EQ(s->giftIndex(), 1);
}

}  // namespace
