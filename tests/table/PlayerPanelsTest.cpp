// The three player panels over a recording screen: what each label shows of a record, what
// each panel asks the server, the relation buttons and their focus, the keys and the ways
// the panels close.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "board/RemoteKey.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/ui/Widget.h"
#include "frame/MsgId.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "table/PlayerInfoScene.h"
#include "util/Utils.h"
#include "wire/ZorOdariZoneProto.h"

namespace {

using engine::ui::Widget;
// Opens the three panels over a RecordingScene, feeds them records, messages, keys and touches,
// and compares labels, visibility and focus with two logs: calls, filled by the request recorder,
// and m_under->notified, filled by the events a panel sends out. A server reply is imitated in two
// steps: the data goes into PlayerInfoModel, then the message id is handed straight to the panel
// by post(). A record is usually shown first, because the panel takes from it the uin it answers
// for. Models, recorder and file paths are shared by the whole process, so SetUp sets them and
// TearDown puts them back.
constexpr unsigned kMe = 1001;
// Must differ from kMe, the uin that SetUp logs in: records with this uin stand for another
// player, those with kMe for the player's own panel.
constexpr unsigned kOther = 2002;

class PlayerPanels : public FrameTest {
  protected:
    // The base fixture comes first because the director and the scene used further down rely on
    // it. The paths are set before any panel is created, since panels load their layout and
    // pictures through them.
    void SetUp() override {
        FrameTest::SetUp();
        // mkdtemp overwrites the six X in place, so the template has to be a writable array and
        // not a pointer to a literal.
        char dir[] = "/tmp/zoro_panels_XXXXXX";
        m_root = mkdtemp(dir);
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(ZORO_BUILD_RESOURCES) + "/"});
        files->setWritablePath(m_root + "/");
        // Dropped after the writable path has changed, so that the next use builds a new instance
        // instead of keeping values from an earlier test.
        engine::UserDefault::destroyInstance();
        director()->startOffscreenRendering(1400, 800);
        LoginModel::Get()->setUin(kMe);
        PlayerInfoModel::Get()->clearPlayerInfoData();
        // The lambda holds this fixture's address in a process-wide recorder. TearDown must take
        // it out again, or a later request would write into a fixture that no longer exists.
        PlayerPanelRequests::setRecorder([this](const std::string& s) { calls.push_back(s); });
        m_under = RecordingScene::make("lobby", &log);
        director()->runWithScene(m_under);
        frame();
    }
    // Recorder and models are reset while the scene still exists, UserDefault and the paths after
    // the base has shut down. The folder goes last, when the file settings no longer point into
    // it.
    void TearDown() override {
        PlayerPanelRequests::setRecorder(nullptr);
        PlayerInfoModel::Get()->clearPlayerInfoData();
        LoginModel::Get()->setUin(0);
        FrameTest::TearDown();
        engine::UserDefault::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({});
        files->setWritablePath("");
        std::filesystem::remove_all(m_root);
    }
    // Gives back a panel that already hangs above m_under, reports to it and has been through one
    // frame. The parent keeps the panel, so the pointer must not be used after removeFromParent. A
    // failed create is recorded as a test failure and returns nullptr.
    template <typename T>
    T* open() {
        T* p = T::create();
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        p->m_notifyTarget = m_under;
        m_under->addChild(p, 10);
        frame();
        return p;
    }
    // A node that is absent or is not a Text gives "<missing name>" instead of a null access, so
    // the failed comparison names the label.
    static std::string label(BaseScene* p, const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(p->getNodeByName(name));
        return t ? t->getString() : "<missing " + std::string(name) + ">";
    }
    // An absent node counts as hidden, so only a true result also proves that the name exists.
    static bool shown(BaseScene* p, const char* name) {
        Widget* w = p->getNodeByName(name);
        return w && w->isVisible();
    }
    // Calls execute() directly, without the message queue, and returns the panel's own answer. A
    // user-info reply that the panel takes gives 1, but relation messages give 0 even when the
    // panel acts on them, so 0 does not mean ignored. A param other than 0 stands for a failed
    // reply.
    static int post(BaseScene* p, int id, unsigned param = 0) {
        Msg m;
        m.id = id;
        m.param = param;
        return p->execute(&m);
    }
    // The open id and the two platform numbers come back in the relation requests: for uin 2002
    // they end as "(2002,open2002,2,1)".
    static ZorOdariCommProto::TPlayerInfo record(unsigned uin, const std::string& name) {
        ZorOdariCommProto::TPlayerInfo r;
        r.tUserID.uUin = uin;
        r.tUserID.sOpenID = "open" + std::to_string(uin);
        r.tUserID.iOpenPlatType = 2;
        r.tUserID.iMobilePlatType = 1;
        r.sName = name;
        return r;
    }
    // Only stores the flags for kOther and empties the queue; the panel changes when the test then
    // posts MSG_RELATION_INFO.
    void relation(bool t1, bool t2, bool t3, bool t4) {
        ZorOdariZoneProto::TResponseGetRelation r;
        r.uUin = kOther;
        r.stRelation.bFollowing = t1;
        r.stRelation.bTag2 = t2;
        r.stRelation.bBlocked = t3;
        r.stRelation.bTag4 = t4;
        PlayerInfoModel::Get()->setPlayerRelationInfoData(r);
        ManageMsg::Get()->removeMsgAll();
    }
    std::vector<RecordingScene::Notice> notices() const { return m_under->notified; }

    // Grows with each recorded request, so a test clears it just before the step whose requests it
    // wants to compare.
    std::vector<std::string> calls;
    RecordingScene* m_under = nullptr;
    std::string m_root;
};

// The game count adds up seven counters: 7+5+2+3+2+0+1 = 20 in the second case, escapes included.
// The rate is both win counters over that count, (7+3)/20 = 50%, and is cut to a whole number, so
// 1 of 3 gives 33%. With no games it must read 0% and not divide by zero.
TEST_F(PlayerPanels, LabelsFromARecordInEachPanel) {
    struct Case {
        const char* what;
        int win, lose, equal, totalWin, totalLose, totalEqual, esc, pve;
        const char* games;
        const char* rate;
        // The two panels word this label differently only at level 0, which is why each has its
        // own expected text.
        const char* basicPve;
        const char* otherPve;
    };
    const Case cases[] = {
        {"all counters 0", 0, 0, 0, 0, 0, 0, 0, 0, "0", "0%", "暂未闯关", "第0关"},
        {"7 + 3 wins of 20", 7, 5, 2, 3, 2, 0, 1, 12, "20", "50%", "第12关", "第12关"},
        {"a third in whole numbers", 1, 2, 0, 0, 0, 0, 0, 1, "3", "33%", "第1关", "第1关"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZorOdariCommProto::TPlayerInfo r = record(kOther, "棋友");
        r.iWinCount = c.win;
        r.iLoseCount = c.lose;
        r.iEqualCount = c.equal;
        r.iTotalWin = c.totalWin;
        r.iTotalLose = c.totalLose;
        r.iTotalEqual = c.totalEqual;
        r.iEscCount = c.esc;
        r.stPVEInfo.iCurrentPVELevel = c.pve;
        // Rank games feed the net-win label alone, 9 - 12 = -3. They stay out of the game count,
        // or the first case could not show 0.
        r.iRankWin = 9;
        r.iRankLose = 12;
        // The label shows the stored level plus one: 4 reads as 第5关.
        r.stBarrierInfo.iCurrentLevel = 4;
        r.lPoints = 1200;
        PlayerInfoScene* basic = open<PlayerInfoScene>();
        otherPlayerInfoScene* other = open<otherPlayerInfoScene>();
        ASSERT_TRUE(basic->showPlayerInfo(&r));
        ASSERT_TRUE(other->showPlayerInfo(&r));
        for (BaseScene* p : {static_cast<BaseScene*>(basic), static_cast<BaseScene*>(other)}) {
            EXPECT_EQ(label(p, "duiju_info"), c.games);
            EXPECT_EQ(label(p, "shenglv_info"), c.rate);
            EXPECT_EQ(label(p, "qili_info"), "本级净胜-3");
            EXPECT_EQ(label(p, "jifen_info"), "第5关");
            EXPECT_EQ(label(p, "titlename"), "棋友");
            std::string level;
            // The expected level name comes from the same Utils::loadLevel, so the check is about
            // the points being turned into a level and added in brackets, not about the table of
            // levels.
            Utils::loadLevel(1200, level);
            EXPECT_EQ(label(p, "newjifen_info"), level + "(1200)");
            EXPECT_FALSE(label(p, "level_ds").empty());
        }
        EXPECT_EQ(label(basic, "chuangguan_info"), c.basicPve);
        EXPECT_EQ(label(other, "chuangguan_info"), c.otherPve);
        basic->removeFromParent();
        other->removeFromParent();
    }
}

// The cut counts characters, not bytes: the name has eight Chinese characters, and the first five,
// 15 bytes in UTF-8, stay in front of the dots.
TEST_F(PlayerPanels, NamesAreCutToFiveCharactersAndAnEmptyOneShowsTheUin) {
    PlayerInfoScene* p = open<PlayerInfoScene>();
    ZorOdariCommProto::TPlayerInfo r = record(kOther, "楚河汉界棋中王者");
    p->showPlayerInfo(&r);
    EXPECT_EQ(label(p, "titlename"), "楚河汉界棋...");
    r.sName.clear();
    p->showPlayerInfo(&r);
    EXPECT_EQ(label(p, "titlename"), "2002");
    ZorOdariZoneProto::TGameFriendInfo f;
    f.uUin = 3003;
    p->showPlayerInfoFriend(f);
    EXPECT_EQ(label(p, "titlename"), "3003");
    // The panel belongs to whoever was shown last; the friend's 3003 has replaced 2002.
    EXPECT_EQ(p->uin(), 3003u);
    EXPECT_FALSE(p->showPlayerInfo(nullptr));
}

// The basic panel asks for the user info even when it was given a full record. The other panel
// asks for the relation each time, and for the user info only when it was opened from a friend or
// rank entry.
TEST_F(PlayerPanels, WhatEachPanelAsksTheServer) {
    ZorOdariCommProto::TPlayerInfo r = record(kOther, "棋友");
    ZorOdariZoneProto::TGameFriendInfo f;
    f.uUin = 3003;
    ZorOdariZoneProto::TUserRankInfo k;
    k.tUserID.uUin = 4004;
    struct Case {
        const char* what;
        // The functions capture the three records by reference, so those must outlive the table of
        // cases.
        std::function<void(PlayerInfoScene*)> show;
        bool other;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"record, basic",
         [&](PlayerInfoScene* p) { p->showPlayerInfo(&r); },
         false,
         {"requestUserInfo(2002)"}},
        {"record, other",
         [&](PlayerInfoScene* p) { p->showPlayerInfo(&r); },
         true,
         {"requestGetRelation(2002)"}},
        {"friend, basic",
         [&](PlayerInfoScene* p) { p->showPlayerInfoFriend(f); },
         false,
         {"requestUserInfo(3003)"}},
        {"friend, other",
         [&](PlayerInfoScene* p) { p->showPlayerInfoFriend(f); },
         true,
         {"requestUserInfo(3003)", "requestGetRelation(3003)"}},
        {"rank, other",
         [&](PlayerInfoScene* p) { p->showPlayerInfoRank(k); },
         true,
         {"requestUserInfo(4004)", "requestGetRelation(4004)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before the panel is opened, so a request sent while it is being built would show
        // up in the comparison too.
        calls.clear();
        PlayerInfoScene* p = c.other ? static_cast<PlayerInfoScene*>(open<otherPlayerInfoScene>())
                                     : open<PlayerInfoScene>();
        c.show(p);
        // Comparing whole lists also fixes the order, user info before relation, and rules out
        // extra requests.
        EXPECT_EQ(calls, c.want);
        p->removeFromParent();
    }
}

TEST_F(PlayerPanels, AUserInfoReplyRefillsOnlyThePanelOfItsUin) {
    PlayerInfoScene* p = open<PlayerInfoScene>();
    // This local hides the fixture's shown() helper for the rest of the test.
    ZorOdariCommProto::TPlayerInfo shown = record(kOther, "棋友");
    p->showPlayerInfo(&shown);
    // The lobby asked about somebody else: the reply is not this panel's.
    ZorOdariCommProto::TPlayerInfo asker = record(5005, "要体力的人");
    PlayerInfoModel::Get()->setPlayerInfoData(&asker);
    ManageMsg::Get()->removeMsgAll();
    // The model now holds uin 5005 while the panel shows 2002, so the panel must refuse the
    // message and keep its labels. Without that check a reply meant for the lobby would overwrite
    // the player on screen.
    EXPECT_EQ(post(p, MSG_PLAYER_INFO), 0);
    EXPECT_EQ(label(p, "titlename"), "棋友");
    // The panel's own reply.
    shown.sName = "改名了";
    shown.iWinCount = 4;
    PlayerInfoModel::Get()->setPlayerInfoData(&shown);
    ManageMsg::Get()->removeMsgAll();
    // Uin 2002 matches, so the message is taken and the labels are filled again from the model:
    // four wins and no other games give "4".
    EXPECT_EQ(post(p, MSG_PLAYER_INFO), 1);
    EXPECT_EQ(label(p, "titlename"), "改名了");
    EXPECT_EQ(label(p, "duiju_info"), "4");
    // A failed reply is taken and changes nothing.
    EXPECT_EQ(post(p, MSG_PLAYER_INFO, 3002), 1);
    // My own panel refills from my record.
    mySelfInfoScene* mine = open<mySelfInfoScene>();
    ZorOdariCommProto::TPlayerInfo me = record(kMe, "我自己");
    mine->showPlayerInfo(&me);
    me.iTotalWin = 8;
    PlayerInfoModel::Get()->setPlayerInfoData(&me);
    ManageMsg::Get()->removeMsgAll();
    EXPECT_EQ(post(mine, MSG_PLAYER_INFO), 1);
    EXPECT_EQ(label(mine, "duiju_info"), "8");
    EXPECT_EQ(post(mine, MSG_RELATION_INFO), 0);
}

// The flags are tested in a fixed order. Blocked beats the rest and shows noblock. Then following
// shows nolike, or the plain nolike_text when bTag4 is set too. With neither, bTag2 chooses
// between the like and block pair and the single centred button.
TEST_F(PlayerPanels, RelationButtonsFromTheFlags) {
    struct Case {
        bool t1, t2, t3, t4;
        std::vector<const char*> visible;
    };
    const Case cases[] = {
        {true, true, true, true, {"noblock"}},
        {false, false, true, false, {"noblock"}},
        {true, true, false, false, {"nolike"}},
        {true, false, false, true, {"nolike_text"}},
        {false, true, false, false, {"likeButton", "blockButton"}},
        {false, false, false, false, {"likeMidButton"}},
    };
    const char* all[] = {"likeButton",  "likeMidButton", "nolike",
                         "blockButton", "noblock",       "nolike_text"};
    otherPlayerInfoScene* p = open<otherPlayerInfoScene>();
    ZorOdariCommProto::TPlayerInfo r = record(kOther, "棋友");
    p->showPlayerInfo(&r);
    // Until a relation reply has arrived no button may show, because the panel cannot yet know
    // which one applies.
    for (const char* name : all) EXPECT_FALSE(shown(p, name)) << name;
    // Each case after the one before: the label of one relation never stays for another.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.visible.front()));
        relation(c.t1, c.t2, c.t3, c.t4);
        EXPECT_EQ(post(p, MSG_RELATION_INFO), 0);
        for (const char* name : all) {
            // Compared as std::string, since == on two char pointers would compare addresses.
            bool want = std::find_if(c.visible.begin(), c.visible.end(), [&](const char* v) {
                            return std::string(v) == name;
                        }) != c.visible.end();
            EXPECT_EQ(shown(p, name), want) << name;
            // The five buttons must accept touches exactly when they are visible, so a hidden one
            // cannot send a request. nolike_text is left out of the touch check.
            if (std::string(name) != "nolike_text") {
                EXPECT_EQ(p->getNodeByName(name)->isTouchEnabled(), want) << name;
            }
        }
    }
}

// Focus 1 is close, 2 the single centred button, 3 and 4 the left and right button of the pair.
// Which of them can be reached depends on the relation shown, so a new relation may have to move
// the focus without a key press.
TEST_F(PlayerPanels, FocusOfTheOtherPanelFollowsItsButtonsAndIsRepaired) {
    otherPlayerInfoScene* p = open<otherPlayerInfoScene>();
    ZorOdariCommProto::TPlayerInfo r = record(kOther, "棋友");
    p->showPlayerInfo(&r);
    // One digit for each focus frame, in the order of the list: "1000" is close alone, "0001" the
    // right button of the pair. The node names must be spelled as the layout has them; the
    // player's own panel uses CloseSelect instead.
    auto frames = [&] {
        std::string s;
        for (const char* f : {"ColseSelect", "addFriendSelect", "addFriend2Select", "UnLikeSelect"})
            s += shown(p, f) ? "1" : "0";
        return s;
    };
    EXPECT_EQ(frames(), "1000");
    relation(false, true, false, false);  // follow and block side by side
    post(p, MSG_RELATION_INFO);
    p->receiveKeyCode(RemoteKey::Down);
    // With the pair on screen, Down from close skips position 2 and lands on the left button.
    EXPECT_EQ(p->focus(), 3);
    p->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(p->focus(), 4);
    EXPECT_EQ(frames(), "0001");
    p->receiveKeyCode(RemoteKey::Left);
    EXPECT_EQ(p->focus(), 3);
    // Followed: one centred button; the focus moves onto it.
    relation(true, true, false, false);
    post(p, MSG_RELATION_INFO);
    // Position 3 went away with the pair. If the focus stayed there, confirm would act on a button
    // that is no longer visible.
    EXPECT_EQ(p->focus(), 2);
    EXPECT_EQ(frames(), "0100");
    calls.clear();
    p->receiveKeyCode(RemoteKey::Ok);
    // What confirm sends at position 2 follows the relation: 85012 while following, 85011 further
    // down when not.
    EXPECT_EQ(calls, std::vector<std::string>{"85012(2002,open2002,2,1)"});
    // The pair again: from 2 to 3.
    relation(false, true, false, false);
    post(p, MSG_RELATION_INFO);
    EXPECT_EQ(p->focus(), 3);
    calls.clear();
    p->receiveKeyCode(RemoteKey::Enter);
    EXPECT_EQ(calls, std::vector<std::string>{"85011(2002,open2002,2,1)"});
    p->receiveKeyCode(RemoteKey::Right);
    calls.clear();
    p->receiveKeyCode(RemoteKey::Ok);
    EXPECT_EQ(calls, std::vector<std::string>{"85014(2002,open2002,2,1)"});
    p->receiveKeyCode(RemoteKey::Up);
    EXPECT_EQ(p->focus(), 1);
    // Down with one button goes to 2; confirm there with nothing shown does nothing.
    relation(false, false, false, false);
    post(p, MSG_RELATION_INFO);
    p->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(p->focus(), 2);
    calls.clear();
    p->receiveKeyCode(RemoteKey::Ok);
    EXPECT_EQ(calls, std::vector<std::string>{"85011(2002,open2002,2,1)"});
    relation(true, false, false, true);
    post(p, MSG_RELATION_INFO);
    calls.clear();
    p->receiveKeyCode(RemoteKey::Ok);
    // nolike_text is showing and no button is, so confirm has nothing to send.
    EXPECT_TRUE(calls.empty());
}

// Only param 0 counts as success and fetches the relation again, which is what updates the
// buttons. After a failure the old relation still holds, so no request goes out.
TEST_F(PlayerPanels, ARelationChangeThatSucceededAsksForTheRelationAgain) {
    otherPlayerInfoScene* p = open<otherPlayerInfoScene>();
    ZorOdariCommProto::TPlayerInfo r = record(kOther, "棋友");
    p->showPlayerInfo(&r);
    for (int id : {MSG_ADD_FOLLOW_RESULT, MSG_UNFOLLOW_RESULT, MSG_BLOCK_FOLLOW_RESULT,
                   MSG_UNBLOCK_FOLLOW_RESULT}) {
        calls.clear();
        EXPECT_EQ(post(p, id, 1), 0);
        EXPECT_TRUE(calls.empty()) << id;
        EXPECT_EQ(post(p, id, 0), 0);
        EXPECT_EQ(calls, std::vector<std::string>{"requestGetRelation(2002)"}) << id;
    }
    // Touching noblock sends the full user id of the record.
    relation(false, false, true, false);
    post(p, MSG_RELATION_INFO);
    calls.clear();
    p->onBtnEventCallBack(p->getNodeByName("noblock"), Widget::TouchEventType::ENDED);
    EXPECT_EQ(calls, std::vector<std::string>{"85015(2002,open2002,2,1)"});
}

// Each panel has its own close event: 309 for basic, 310 for other, 448 for mine. Closing by touch
// or by confirm also clears the other player's record in the model, while the back key and the
// saved-games button, event 447, leave it in place.
TEST_F(PlayerPanels, ClosePathsAndTheirEvents) {
    ZorOdariCommProto::TPlayerInfo r = record(kOther, "棋友");
    struct Case {
        const char* what;
        bool mine, other;
        std::function<void(PlayerInfoScene*)> act;
        int event;
        bool forgetsOther;
    };
    auto touch = [](const char* name) {
        return [name](PlayerInfoScene* p) {
            p->onBtnEventCallBack(p->getNodeByName(name), Widget::TouchEventType::ENDED);
        };
    };
    // The key code is captured by value, because the returned function runs long after this call
    // has ended.
    auto key = [](int k) { return [k](PlayerInfoScene* p) { p->receiveKeyCode(k); }; };
    const Case cases[] = {
        {"close button", false, false, touch("close"), 309, true},
        {"background", false, false, touch("background"), 309, true},
        {"confirm on close", false, false, key(RemoteKey::Ok), 309, true},
        {"back key", false, false, key(RemoteKey::Back), 309, false},
        {"other: close", false, true, touch("close"), 310, true},
        {"other: back", false, true, key(RemoteKey::Back), 310, false},
        {"mine: close", true, false, touch("close"), 448, true},
        {"mine: saved games", true, false, touch("saveBtn"), 447, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored anew for each case, since the case before may have cleared it; otherwise
        // forgetsOther would be true without the panel having done anything.
        PlayerInfoModel::Get()->setPlayerInfoData(&r);
        ManageMsg::Get()->removeMsgAll();
        m_under->notified.clear();
        PlayerInfoScene* p = c.mine    ? static_cast<PlayerInfoScene*>(open<mySelfInfoScene>())
                             : c.other ? static_cast<PlayerInfoScene*>(open<otherPlayerInfoScene>())
                                       : open<PlayerInfoScene>();
        p->showPlayerInfo(&r);
        c.act(p);
        // Exactly one event: a second one would make the scene below handle the closing twice. It
        // is an ASSERT because the next lines read element 0.
        ASSERT_EQ(m_under->notified.size(), 1u);
        EXPECT_EQ(m_under->notified[0].eventId, c.event);
        EXPECT_EQ(m_under->notified[0].sender, p);
        // A uin of 0 marks the record as cleared.
        EXPECT_EQ(PlayerInfoModel::Get()->getOtherInfo()->tUserID.uUin == 0, c.forgetsOther);
        p->removeFromParent();
    }
}

// Down and Right both lead from close to the saved-games button, Up and Left lead back, and Up on
// close stays where it is.
TEST_F(PlayerPanels, MyPanelMovesBetweenCloseAndSavedGames) {
    mySelfInfoScene* p = open<mySelfInfoScene>();
    EXPECT_TRUE(shown(p, "CloseSelect"));
    EXPECT_FALSE(shown(p, "SaveBtnSelect"));
    EXPECT_TRUE(shown(p, "saveBtn"));
    for (int k : {RemoteKey::Down, RemoteKey::Right}) {
        p->receiveKeyCode(k);
        EXPECT_EQ(p->focus(), 2);
        EXPECT_TRUE(shown(p, "SaveBtnSelect"));
        EXPECT_FALSE(shown(p, "CloseSelect"));
        p->receiveKeyCode(k == RemoteKey::Down ? RemoteKey::Up : RemoteKey::Left);
        EXPECT_EQ(p->focus(), 1);
    }
    p->receiveKeyCode(RemoteKey::Up);
    EXPECT_EQ(p->focus(), 1);
    p->receiveKeyCode(RemoteKey::Down);
    p->receiveKeyCode(RemoteKey::Ok);
    // The list has not been cleared since the panel opened, so a count of one also shows that
    // moving the focus sends no event.
    ASSERT_EQ(m_under->notified.size(), 1u);
    EXPECT_EQ(m_under->notified[0].eventId, 447);
}

// The file exists but holds plain text, so it can be opened and still not decoded. The default
// picture must survive that as well as a null path.
TEST_F(PlayerPanels, AHeadThatIsNoPictureLeavesTheDefault) {
    PlayerInfoScene* p = open<PlayerInfoScene>();
    std::string bad = m_root + "/not_a_picture";
    FILE* f = fopen(bad.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("hello", f);
    fclose(f);
    auto* head = dynamic_cast<engine::ui::ImageView*>(p->getNodeByName("head_me"));
    ASSERT_NE(head, nullptr);
    p->onNetDataLoader(bad.c_str(), 5);
    EXPECT_EQ(head->getTextureFile(), "defaultHead.png");
    p->onNetDataLoader(nullptr, 0);
    EXPECT_EQ(head->getTextureFile(), "defaultHead.png");
}

}  // namespace
