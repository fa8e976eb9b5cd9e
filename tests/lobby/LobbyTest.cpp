// The lobby, the zone choice and the settings dialog: their key tables, buttons, messages and
// dialog outcomes.
#include "LobbyTestSupport.h"
#include "engine/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "lobby/ChooseZoneScene.h"
#include "lobby/LoginScene.h"
#include "lobby/SettingScene.h"
#include "lobby/StartScene.h"

namespace {

using engine::ui::Widget;

// Tests of the lobby scene itself. They send keys, messages and dialog results straight to it,
// then read its focus, its widgets and the requests the fixture recorded.
class LobbyTest : public LobbyFixture {
  protected:
    StartScene* lobby() { return show(StartScene::create()); }
    // The one visible focus frame of the lobby's grid.
    static std::vector<std::string> litFrames(StartScene* s) {
        // Collects every lit frame in this fixed order instead of stopping at the first, so
        // comparing with a one-element vector also catches a second frame left on. Names the scene
        // does not have are skipped.
        std::vector<std::string> lit;
        for (const char* n : {"btn_network_edge", "btn_single_edge", "btn_replay_edge",
                              "btn_setting_edge", "btn_about_edge", "btn_tab1_edge",
                              "btn_tab2_edge", "btn_tab3_edge", "imagehead_select"})
            if (Widget* w = s->widget(n); w && w->isVisible()) lit.push_back(n);
        return lit;
    }
    static void keys(BaseScene* s, std::initializer_list<int> codes) {
        for (int k : codes) s->receiveKeyCode(k);
    }
    // Supplies the logged-in player's own record, with the uin the fixture logs in as. The queue
    // is emptied afterwards so that a later pump brings the lobby nothing the test did not post.
    void meReady() {
        ZorOdariCommProto::TPlayerInfo me;
        me.tUserID.uUin = 10001;
        me.sName = "棋友甲";
        PlayerInfoModel::Get()->setPlayerInfoData(&me);
        ManageMsg::Get()->removeMsgAll();
    }
};

using K = int;
constexpr K U = RemoteKey::Up, D = RemoteKey::Down, L = RemoteKey::Left, R = RemoteKey::Right;

// Walks the focus grid as one continuous path: a row starts where the row before it ended, so rows
// cannot be reordered or removed alone. The tabs have no rows here, which is why Left from a mode
// button goes straight to the tabs.
TEST_F(LobbyTest, FocusGridTable) {
    // One key press and the state expected after it. Area 1 is the mode buttons, 2 the tabs and 4
    // the head picture. A row that repeats the state before it, such as the second Down on
    // settings, checks that the edge of the grid holds.
    struct Step {
        K key;
        int area, index, tab;
        const char* frame;
    } steps[] = {
        {U, 1, 1, 1, "btn_network_edge"}, {D, 1, 2, 1, "btn_single_edge"},
        {D, 1, 3, 1, "btn_replay_edge"},  {D, 1, 4, 1, "btn_setting_edge"},
        {D, 1, 4, 1, "btn_setting_edge"}, {R, 1, 5, 1, "btn_about_edge"},
        {R, 1, 5, 1, "btn_about_edge"},   {D, 1, 5, 1, "btn_about_edge"},
        {L, 1, 4, 1, "btn_setting_edge"}, {R, 1, 5, 1, "btn_about_edge"},
        {U, 1, 3, 1, "btn_replay_edge"},  {L, 2, 1, 1, "btn_tab1_edge"},
        {D, 2, 2, 2, "btn_tab2_edge"},    {D, 2, 3, 3, "btn_tab3_edge"},
        {D, 2, 3, 3, "btn_tab3_edge"},    {U, 2, 2, 2, "btn_tab2_edge"},
        {U, 2, 1, 1, "btn_tab1_edge"},    {U, 4, 1, 1, "imagehead_select"},
        {D, 2, 1, 1, "btn_tab1_edge"},    {U, 4, 1, 1, "imagehead_select"},
        {R, 1, 1, 1, "btn_network_edge"}, {D, 1, 2, 1, "btn_single_edge"},
        {L, 2, 1, 1, "btn_tab1_edge"},    {D, 2, 2, 2, "btn_tab2_edge"},
        {R, 1, 1, 2, "btn_network_edge"}, {L, 2, 1, 1, "btn_tab1_edge"},
    };
    StartScene* s = lobby();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(litFrames(s), std::vector<std::string>{"btn_network_edge"});
    int n = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE("step " + std::to_string(n++));
        s->receiveKeyCode(st.key);
        EXPECT_EQ(s->focusArea(), st.area);
        EXPECT_EQ(s->focusIndex(), st.index);
        EXPECT_EQ(s->currentTab(), st.tab);
        EXPECT_EQ(litFrames(s), std::vector<std::string>{st.frame}) << "exactly one frame";
        // The open panel follows the tab and not the focus area. Right from tab 2 goes to mode
        // button 1 with panel 2 still open, and the following Left enters at tab 1 and switches
        // back to panel 1.
        for (int t = 1; t <= 3; ++t) {
            std::string panel = "tab" + std::to_string(t) + "_panel";
            EXPECT_EQ(s->widget(panel.c_str())->isVisible(), t == st.tab);
        }
    }
}

// The same grid once a tab has rows: the list then sits between the tabs and the mode buttons and
// is entered from either side.
TEST_F(LobbyTest, ListRowsOfATabWithItems) {
    StartScene* s = lobby();
    auto* list = dynamic_cast<engine::ui::ListView*>(s->widget("lv_tab2"));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i) {
        // A row needs a child named tab2_headselect, since that is the frame the lobby switches on
        // for the focused row. It starts hidden, so a lit frame can only come from the keys.
        Widget* row = Widget::create();
        Widget* frame = Widget::create();
        frame->setName("tab2_headselect");
        frame->setVisible(false);
        row->addChild(frame);
        list->pushBackCustomItem(row);
    }
    // Rows are counted from 1 in the checks and from 0 in the list.
    auto rowLit = [list](int row) {
        return engine::ui::seekWidgetByName(list->getItem(row - 1), "tab2_headselect")->isVisible();
    };
    keys(s, {L, D, R});  // tab 2 has rows: right from the tab goes into them
    EXPECT_EQ(s->focusArea(), StartScene::AREA_LIST);
    EXPECT_TRUE(rowLit(1));
    // From row 1 the three Downs give 2, 3 and 3 again: the last row holds the focus.
    keys(s, {D, D, D});
    EXPECT_TRUE(rowLit(3));
    EXPECT_FALSE(rowLit(1));
    keys(s, {L});
    EXPECT_EQ(s->focusArea(), StartScene::AREA_TABS);
    EXPECT_EQ(s->focusIndex(), 2);
    EXPECT_FALSE(rowLit(3));
    // The first Right goes back into the list and the second leaves it for the mode buttons, where
    // the focus starts over at button 1.
    keys(s, {R, R});
    EXPECT_EQ(s->focusArea(), StartScene::AREA_MODES);
    EXPECT_EQ(s->focusIndex(), 1);
    keys(s, {L});  // from a mode button into the current tab's list, at its row
    EXPECT_EQ(s->focusArea(), StartScene::AREA_LIST);
    EXPECT_TRUE(rowLit(3));
    // The list has kept row 3, so two Ups reach row 1 and the third leaves over the top for the
    // head picture, not for the tabs.
    keys(s, {U, U, U});
    EXPECT_EQ(s->focusArea(), StartScene::AREA_HEAD);
}

// Covers each way a mode button can end: a scene change, which must happen once however often
// confirm is pressed, or a dialog that leaves the lobby usable.
TEST_F(LobbyTest, ModeButtonsChangeTheSceneOnceAndSayWhatIsNotHereYet) {
    StartScene* s = lobby();
    // Two confirms arrive before any frame runs, so the second meets a lobby whose scene change is
    // already under way.
    keys(s, {RemoteKey::Ok, RemoteKey::Enter});
    run(0.1f);
    EXPECT_NE(running<ChooseZoneScene>(), nullptr);

    // The campaign without my record, then with it but without the chapter list in this build,
    // then with it.
    s = lobby();
    // The fixture cleared the player record, so the campaign button has none to work with. It must
    // answer with the dialog and stay not busy, or the later presses in this test would be
    // ignored.
    keys(s, {D, RemoteKey::Ok});
    DialogNewScene* d = dialogTagged(s, kDialogTag);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(textOf(d), "未知错误，请注销后重新登录！");
    EXPECT_FALSE(s->busy());
    s->notifyEvent(d, 200, DIALOG_FIRST_BUTTON);
    run(0.1f);
    EXPECT_EQ(dialogTagged(s, kDialogTag), nullptr);
    meReady();
    LobbyScreens::get().chapterList = nullptr;  // a build without the chapter list
    keys(s, {RemoteKey::Ok});
    EXPECT_EQ(textOf(dialogTagged(s, kDialogTag)), kComingSoonText);
    EXPECT_FALSE(s->busy());
    run(2.2f);
    LobbyScreens::get().chapterList = fake("chapters");
    // The ladder is set as well, although only the chapter list is expected, so a wrong choice
    // would show up in opened. Two presses must still leave a single entry.
    LobbyScreens::get().ladderMap = fake("ladder");
    keys(s, {RemoteKey::Ok, RemoteKey::Ok});
    run(0.1f);
    EXPECT_EQ(opened, std::vector<std::string>{"chapters"});

    s = lobby();
    // A new lobby, as the last one was replaced. opened still holds the entry from before, hence
    // the check of its last element alone.
    keys(s, {D, D, RemoteKey::Ok});
    run(0.1f);
    EXPECT_EQ(opened.back(), "ladder");
}

// Back peels off one layer per press: the notice, then the settings dialog, then the host's own
// exit question. Each press returns 1, meaning the lobby handled it.
TEST_F(LobbyTest, BackKeyOrderEndsWithTheHostsExitDialog) {
    StartScene* s = lobby();
    keys(s, {D, D, D, RemoteKey::Ok});  // settings
    ASSERT_NE(s->getChildByTag(StartScene::kSettingsTag), nullptr);
    s->checkNetworkError();  // a notice over it
    ASSERT_NE(s->noticeDialog(), nullptr);
    s->noticeDialog()->onKeyBackReleased();  // the engine's back key reaches it first
    EXPECT_EQ(s->noticeDialog(), nullptr);
    // Raises the notice a second time to take the other route: before, the dialog got the key
    // itself; now the lobby gets it and has to close the notice ahead of the settings beneath.
    s->checkNetworkError();
    ASSERT_NE(s->noticeDialog(), nullptr);
    EXPECT_EQ(s->onKeyBackReleased(), 1);
    EXPECT_EQ(s->noticeDialog(), nullptr);
    EXPECT_NE(s->getChildByTag(StartScene::kSettingsTag), nullptr);
    EXPECT_EQ(s->onKeyBackReleased(), 1);
    run(0.1f);
    EXPECT_EQ(s->getChildByTag(StartScene::kSettingsTag), nullptr);
    // The exit question belongs to the host, so the lobby must gain no child from this press.
    // Counted only after the settings dialog has been removed.
    size_t children = s->getChildren().size();
    EXPECT_EQ(s->onKeyBackReleased(), 1);  // the host's exit dialog; nothing else here
    run(0.1f);
    EXPECT_EQ(s->getChildren().size(), children);
    EXPECT_EQ(running<StartScene>(), s);
}

TEST_F(LobbyTest, KeysGoToTheSettingsDialogWhileItIsOpen) {
    StartScene* s = lobby();
    keys(s, {D, D, D, RemoteKey::Ok});
    auto* settings = dynamic_cast<SettingScene*>(s->getChildByTag(StartScene::kSettingsTag));
    ASSERT_NE(settings, nullptr);
    // The dialog opens with focus 1, so two Downs give 3. The lobby stays on button 4, the one
    // that opened the dialog.
    keys(s, {D, D});
    EXPECT_EQ(settings->focus(), 3);
    EXPECT_EQ(s->focusIndex(), 4) << "the lobby's focus stays";
    // Switch account from the dialog: logout and the login screen.
    settings->notifyEvent(settings, 0, SettingScene::kChangeAccount);
    run(0.1f);
    EXPECT_TRUE(called("requestLogout"));
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    EXPECT_NE(running<LoginScene>(), nullptr);
}

// Checks the return value of execute for each message: 1 when the lobby keeps it, 0 when it passes
// it on. Some of those passed on still cause work, as coming to the foreground does.
TEST_F(LobbyTest, MessagesTakenOrPassedOnAndZoneSums) {
    StartScene* s = lobby();
    // Zones 1, 2, 3 and 6 add up to 3 + 4 + 5 + 6 = 18; zone 7 gives the 8 and zone 100 the 9.
    // Zones 4 and 5 get 100 each so that counting them by mistake would be obvious.
    setAreas(0, {{1, 3}, {2, 4}, {3, 5}, {6, 6}, {4, 100}, {5, 100}, {7, 8}, {100, 9}});
    EXPECT_EQ(post(s, MSG_AREA_LIST, 0), 1);
    auto label = [s](const char* n) {
        return dynamic_cast<engine::ui::Text*>(s->widget(n))->getString();
    };
    EXPECT_EQ(label("label_network_num"), "18人");
    EXPECT_EQ(label("label_match_num"), "8人");
    EXPECT_EQ(label("label_single_num"), "9人");
    setAreas(3, {{1, 50}});
    post(s, MSG_AREA_LIST, 0);
    EXPECT_EQ(label("label_network_num"), "18人") << "a failed list changes nothing";

    // Cleared so that the three requests below can only come from the foreground message and not
    // from the creation of the lobby.
    calls.clear();
    EXPECT_EQ(post(s, MSG_ENTER_FOREGROUND, 0), 0);
    EXPECT_TRUE(called("requestGetFriends(20,0)"));
    EXPECT_TRUE(called("requestGetFriendsPVERank(20,-1)"));
    EXPECT_TRUE(called("requestGetFriendsChessRank(20,-1)"));
    EXPECT_EQ(post(s, MSG_ENERGY_VALUE, 0), 0);
    EXPECT_EQ(post(s, MSG_ENERGY_CHANGED, 0), 0);
    EXPECT_EQ(post(s, 6, 0), 1);
    EXPECT_EQ(post(s, MSG_ENERGY_GIVEN, 0), 1);
    EXPECT_EQ(post(s, 9999, 0), 0);
    Msg* none = nullptr;
    EXPECT_EQ(s->execute(none), 0);
}

// Result 0 opens a table: the seated one if my uin is among the players in GameInfoModel,
// otherwise the spectator's. Other results open nothing and explain themselves in a dialog, with
// texts of their own for 504 and 505.
TEST_F(LobbyTest, SitDownResults) {
    // opens and text exclude each other: a case either names the screen to be opened or the words
    // of the dialog.
    struct Case {
        unsigned int result;
        bool seated;
        const char* opens;
        const char* text;
    } cases[] = {
        {0, true, "seated", nullptr},          {0, false, "watch", nullptr},
        {505, false, nullptr, "对局已解散！"}, {504, false, nullptr, "该棋桌人数已满！"},
        {3, false, nullptr, "加入游戏失败!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        LobbyScreens::get().seatedOnlineTable = fake("seated");
        LobbyScreens::get().spectatorTable = fake("watch");
        opened.clear();
        // The player list outlives a pass of the loop, so without this the seated case would make
        // the next one look seated too.
        GameInfoModel::Get()->getPlayerInfos()->clear();
        if (c.seated) {
            ZorOdariCommProto::TPlayerInfo me;
            me.tUserID.uUin = LoginModel::Get()->getUin();
            GameInfoModel::Get()->getPlayerInfos()->push_back(me);
        }
        StartScene* s = lobby();
        EXPECT_EQ(post(s, MSG_SIT_DOWN_RESULT, c.result), 1);
        run(0.1f);
        if (c.opens) {
            EXPECT_EQ(opened, std::vector<std::string>{c.opens});
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(textOf(dialogTagged(s, kDialogTag)), c.text);
        }
    }
}

// Runs the same invitation twice, first refused and then accepted. The question comes up as the
// lobby is created, and until it is answered no request may go out.
TEST_F(LobbyTest, AWakeupInvitationAsksBeforeLeavingTheTableAndSitting) {
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        calls.clear();
        // The 40004 given here has to come back twice: in the words of the question and as the
        // last argument of the request for the seat.
        InviteModel::Get()->fromString(InviteModel::genInviteInfo(40004, 0, 1, 12, "pw", 1));
        ASSERT_TRUE(InviteModel::Get()->hasInviteToGame());
        ZorOdariCommProto::TPlayerInfo someone;
        someone.tUserID.uUin = 777;
        GameInfoModel::Get()->getPlayerInfos()->push_back(someone);
        StartScene* s = lobby();
        DialogNewScene* ask = s->noticeDialog();
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->getDialogId(), StartScene::kInviteQuestionId);
        EXPECT_NE(textOf(ask).find("40004"), std::string::npos) << textOf(ask);
        EXPECT_NE(textOf(ask).find("十分钟场"), std::string::npos) << textOf(ask);
        EXPECT_TRUE(calls.empty()) << "nothing left or taken before the answer";
        s->notifyEvent(ask, StartScene::kInviteQuestionId,
                       confirm ? DIALOG_SECOND_BUTTON : DIALOG_FIRST_BUTTON);
        EXPECT_EQ(s->noticeDialog(), nullptr);
        if (confirm) {
            // Leaving has to come before sitting down. The size is asserted first because the next
            // two checks index into calls.
            ASSERT_EQ(calls.size(), 2u);
            EXPECT_EQ(calls[0], "requestLeaveTable");
            EXPECT_EQ(calls[1], "requestSitTableWithID(1,12,1,40004)");
        } else {
            EXPECT_TRUE(calls.empty());
        }
        // Either answer uses up the invitation; if it stayed, the next lobby would ask again. The
        // players are cleared because the next pass adds its own.
        EXPECT_FALSE(InviteModel::Get()->hasInviteInfo());
        GameInfoModel::Get()->getPlayerInfos()->clear();
    }
}

// Two things a lobby may show on creation: the remote notice, held back by a flag in LoginModel
// that outlives the scene, and the connecting dialog when the login status is logged out.
TEST_F(LobbyTest, RemoteNoticeOncePerRunAndOfflineWhenLoggedOut) {
    LoginModel::Get()->remoteNoticeShown = false;
    StartScene* s = lobby();
    DialogNewScene* tips = s->noticeDialog();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getStyle(), 10001);
    s->notifyEvent(tips, 10001, DIALOG_FIRST_BUTTON);
    EXPECT_EQ(s->noticeDialog(), nullptr);
    s = lobby();
    EXPECT_EQ(s->noticeDialog(), nullptr) << "not again in the same run";

    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    s = lobby();
    ASSERT_NE(s->noticeDialog(), nullptr);
    EXPECT_EQ(s->noticeDialog()->getDialogId(), 213);
    EXPECT_TRUE(s->widget("offline")->isVisible());
    EXPECT_TRUE(s->loginHandlers().reconnecting());
    // The countdown of the connecting dialog reaches the lobby: the loss is posted again.
    s->notifyEvent(s->noticeDialog(), 213, DIALOG_COUNTDOWN_OVER);
    EXPECT_TRUE(called("requestLogout"));
    // The loss is posted to the queue and not handled within notifyEvent, so the dialog with style
    // 105 can only be expected after the queue has been delivered.
    pump();
    ASSERT_NE(s->noticeDialog(), nullptr);
    EXPECT_EQ(s->noticeDialog()->getStyle(), 105);
}

// Follows a friend's request for energy through its steps: the lobby asks for the status, then for
// the requester's record, then puts the question, and only then sends the answer. Each step must
// wait for the result of the one before.
TEST_F(LobbyTest, EnergyRequestFromAWakeupIsGatedByItsStatus) {
    InviteModel::Get()->fromString("60006-0-0-0-0-0-1-1700000000000-FRIEND-OPEN");
    ASSERT_GE(InviteModel::Get()->getKind(), 0);
    // Together with the stored request this makes the new lobby ask for the status of 60006. The
    // record must not be requested yet.
    PVEInfoModel::Get()->setAskEnergyValue(true);
    ZorOdariZoneProto::TResponseGetEnergyValueAskStatus status;
    status.iResult = 0;
    status.iAskStatus = 1;  // not known yet, or already answered
    PVEInfoModel::Get()->onResponseGetEnergyValueAskStatus(status);
    // From here the test posts each answer by hand; a queued copy delivered during run would carry
    // the lobby past the step being checked.
    ManageMsg::Get()->removeMsgAll();
    StartScene* s = lobby();
    run(0.1f);
    EXPECT_TRUE(called("requestGetEnergyValueAskStatus(60006)"));
    EXPECT_FALSE(called("requestUserInfo(60006)"));
    // The answer: already answered forgets the request; still open asks for the record.
    EXPECT_EQ(post(s, MSG_ENERGY_ASK_STATUS, 0), 1);
    EXPECT_FALSE(called("requestUserInfo(60006)"));
    EXPECT_FALSE(InviteModel::Get()->hasInviteInfo() && InviteModel::Get()->getUin() == 60006);
    // The status 1 answer made the lobby forget the request, so it is loaded again before the open
    // case is tried.
    InviteModel::Get()->fromString("60006-0-0-0-0-0-1-1700000000000-FRIEND-OPEN");
    status.iAskStatus = 0;
    PVEInfoModel::Get()->onResponseGetEnergyValueAskStatus(status);
    ManageMsg::Get()->removeMsgAll();
    post(s, MSG_ENERGY_ASK_STATUS, 0);
    EXPECT_TRUE(called("requestUserInfo(60006)")) << "status 0: the requester's record is asked";
    EXPECT_TRUE(PVEInfoModel::Get()->getAskInfoValue());
    // A record for another uin shows no question; the requester's does.
    ZorOdariCommProto::TPlayerInfo other;
    // PlayerInfoModel takes records of any player, so the lobby has to compare the uin: 123
    // arrives by the same message and must raise no question, while 60006 must.
    other.tUserID.uUin = 123;
    PlayerInfoModel::Get()->setPlayerInfoData(&other);
    post(s, MSG_PLAYER_INFO, 0);
    EXPECT_EQ(s->noticeDialog(), nullptr);
    other.tUserID.uUin = 60006;
    other.sName = "老友";
    PlayerInfoModel::Get()->setPlayerInfoData(&other);
    post(s, MSG_PLAYER_INFO, 0);
    ASSERT_NE(s->noticeDialog(), nullptr);
    EXPECT_EQ(textOf(s->noticeDialog()), "是否向老友赠送10点体力?");
    s->notifyEvent(s->noticeDialog(), 444, DIALOG_SECOND_BUTTON);
    EXPECT_TRUE(called("requestAnswergyValueAsk(60006,1)"));
    EXPECT_FALSE(InviteModel::Get()->hasInviteInfo());
    // The fixture does not reset PVEInfoModel, so the flag set by the status answer is taken back
    // here.
    PVEInfoModel::Get()->setAskInfoValue(false);
}

// --- zone choice

class ZoneTest : public LobbyFixture {
  protected:
    ChooseZoneScene* zones() { return show(ChooseZoneScene::create()); }
};

TEST_F(ZoneTest, CountsFromTheZoneList) {
    // The four labels read zones 1, 2, 3 and 6. Zone 6 is left out to show the 0; zones 4, 5 and 8
    // have counts that must not turn up in any of these labels.
    setAreas(0, {{1, 12}, {2, 7}, {3, 30}, {4, 99}, {5, 98}, {8, 1}});
    ChooseZoneScene* s = zones();
    auto label = [s](const char* n) {
        return dynamic_cast<engine::ui::Text*>(s->widget(n))->getString();
    };
    EXPECT_EQ(label("10Text"), "12人");
    EXPECT_EQ(label("20Text"), "7人");
    EXPECT_EQ(label("qiliText"), "30人");
    EXPECT_EQ(label("quickText"), "0人") << "a zone the list lacks counts 0";
    // A nonzero result is a failed list: the message is still taken, but the 12 stays and the 500
    // is not shown.
    setAreas(1, {{1, 500}});
    EXPECT_EQ(post(s, MSG_AREA_LIST, 0), 1);
    EXPECT_EQ(label("10Text"), "12人");
    EXPECT_TRUE(called("requestAreaList"));
}

// Entering a zone stores its id, sends at most one request and opens the online table. The request
// depends on the zone: 1, 2 and 6 ask for a seat, 4 and 5 create a table, and 3 opens it without
// asking for anything.
TEST_F(ZoneTest, EnterGameGuardsAndTheRequestByZone) {
    struct Case {
        int zone;
        const char* request;  // null: none
    } cases[] = {{1, "requestSitTable(1)"},    {2, "requestSitTable(2)"},
                 {6, "requestSitTable(6)"},    {3, nullptr},
                 {4, "requestCreateTable(4)"}, {5, "requestCreateTable(5)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        calls.clear();
        opened.clear();
        LobbyScreens::get().onlineTable = fake("online");
        int zoneSet = 0;
        // The hook refers to a variable of this pass, so it is installed anew each time round and
        // reset after the loop.
        LobbyScreens::get().setZoneID = [&zoneSet](int z) { zoneSet = z; };
        ChooseZoneScene* s = zones();
        // Creating the scene already records requests, such as the one for the zone list. They are
        // dropped here so that the size check counts only what enterGame sends.
        calls.clear();
        EXPECT_EQ(s->enterGame(c.zone), 1);
        EXPECT_EQ(s->enterGame(c.zone), 0) << "entered once";
        EXPECT_EQ(zoneSet, c.zone);
        EXPECT_EQ(calls.size(), c.request ? 1u : 0u);
        if (c.request) {
            EXPECT_TRUE(called(c.request));
        }
        run(0.1f);
        EXPECT_EQ(opened, std::vector<std::string>{"online"});
    }
    // Without the online table: the notice, no seat asked.
    LobbyScreens::reset();
    // With no screen to open, enterGame must return 0 before it asks for a seat; otherwise the
    // player would hold a place at a table that cannot be shown.
    LobbyScreens::get().onlineTable = nullptr;
    ChooseZoneScene* s = zones();
    calls.clear();
    EXPECT_EQ(s->enterGame(1), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(textOf(dialogTagged(s, kDialogTag)), kComingSoonText);
}

// The zones form column 1 with focus 1 to 4, and the back button is column 2. Changing column
// keeps the zone focus, so coming back lights the same zone.
TEST_F(ZoneTest, FocusColumnAndConfirmPressesTheZoneOnce) {
    LobbyScreens::get().onlineTable = fake("online");
    ChooseZoneScene* s = zones();
    // The empty first entry lets the focus number, which starts at 1, serve as the index. It must
    // not be passed to lit.
    const char* frames[] = {"", "TestButtonSelect", "QuickButtonSelect", "Quick10ButtonSelect",
                            "Quick20ButtonSelect"};
    auto lit = [&](int f) { return s->widget(frames[f])->isVisible(); };
    s->receiveKeyCode(U);
    EXPECT_EQ(s->focus(), 1);
    EXPECT_TRUE(lit(1));
    // Five Downs from 1 are two more than needed, so the focus has to stop at 4 instead of
    // wrapping round.
    for (int i = 0; i < 5; ++i) s->receiveKeyCode(D);
    EXPECT_EQ(s->focus(), 4);
    EXPECT_TRUE(lit(4));
    EXPECT_FALSE(lit(1));
    s->receiveKeyCode(U);
    s->receiveKeyCode(L);
    EXPECT_EQ(s->column(), 2);
    EXPECT_TRUE(s->widget("BackButtonSelect")->isVisible());
    EXPECT_FALSE(lit(3));
    s->receiveKeyCode(U);  // nothing in the back column
    s->receiveKeyCode(R);
    EXPECT_EQ(s->column(), 1);
    EXPECT_EQ(s->focus(), 3);
    EXPECT_TRUE(lit(3));
    EXPECT_FALSE(s->widget("BackButtonSelect")->isVisible());
    calls.clear();
    // Focus 3 is zone 1: the position in the column is not the zone id. The Enter behind it finds
    // the scene busy and must not ask for a second seat.
    s->receiveKeyCode(RemoteKey::Ok);
    s->receiveKeyCode(RemoteKey::Enter);
    EXPECT_EQ(calls, std::vector<std::string>{"requestSitTable(1)"});
    EXPECT_TRUE(s->busy());
    // Back while the table is being opened does nothing.
    EXPECT_EQ(s->onKeyBackReleased(), 1);
    run(0.1f);
    EXPECT_EQ(opened, std::vector<std::string>{"online"});
}

TEST_F(ZoneTest, BackLeavesForTheLobby) {
    ChooseZoneScene* s = zones();
    s->receiveKeyCode(L);
    s->receiveKeyCode(RemoteKey::Ok);
    run(0.1f);
    EXPECT_NE(running<StartScene>(), nullptr);
}

// --- settings dialog

class SettingsTest : public LobbyFixture {
  protected:
    // Sets every switch on and stores them, since the tests change both the static values and the
    // saved ones, and either would carry over to the next test. The host is a recording scene that
    // keeps what the dialog reports.
    void SetUp() override {
        LobbyFixture::SetUp();
        host = show(RecordingScene::make("lobby", nullptr));
        SettingValues::bgSound = true;
        SettingValues::effectSound = true;
        SettingValues::goTips = true;
        SettingValues::vibrate = true;
        SettingScene::saveSettingData();
    }
    // Opens the dialog as a child of the host, which also becomes its notify target. Tag 555 is
    // how the tests later see that the dialog has removed itself. Null if create fails.
    SettingScene* open(bool canChange) {
        SettingScene* s = SettingScene::create(canChange);
        if (!s) return nullptr;
        s->m_notifyTarget = host;
        host->addChild(s, 10, 555);
        run(0.1f);
        return s;
    }
    // Boxes are numbered from 1, matching the widget names gouxuan1 to gouxuan4; the tests use 1
    // for music, 2 for effects and 4 for vibration.
    engine::ui::CheckBox* box(SettingScene* s, int i) {
        std::string n = "gouxuan" + std::to_string(i);
        return dynamic_cast<engine::ui::CheckBox*>(s->widget(n.c_str()));
    }
    RecordingScene* host = nullptr;
};

// The second argument of checkedEvent is 1 for switching off and 0 for switching on. The host
// hears of sound only when music and effects agree: one off sends nothing, both off sends 601,
// both on again sends 600.
TEST_F(SettingsTest, CheckBoxesAndTheirEvents) {
    SettingScene* s = open(true);
    ASSERT_NE(s, nullptr);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(box(s, i)->isSelected());
    SettingValues::bgSoundAndEffect = true;
    s->checkedEvent(box(s, 1), 1);  // music off, effects on
    EXPECT_FALSE(SettingValues::bgSound);
    EXPECT_TRUE(SettingValues::bgSoundAndEffect) << "unchanged";
    EXPECT_TRUE(host->notified.empty());
    s->checkedEvent(box(s, 2), 1);
    ASSERT_EQ(host->notified.size(), 1u);
    EXPECT_EQ(host->notified[0].eventId, 601);
    EXPECT_EQ(host->notified[0].result, -1);
    EXPECT_FALSE(SettingValues::bgSoundAndEffect);
    // Music comes on while effects are still off, which must stay silent. Only the second call
    // brings the pair into agreement, so the total is 2 and not 3.
    s->checkedEvent(box(s, 1), 0);
    s->checkedEvent(box(s, 2), 0);
    ASSERT_EQ(host->notified.size(), 2u);
    EXPECT_EQ(host->notified[1].eventId, 600);
    s->checkedEvent(box(s, 3), 1);
    // The default passed is true, so false can only come from a stored value.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("cs_goTips", true))
        << "saved at once";
}

TEST_F(SettingsTest, RemoteReachesEveryBoxAndTheAccountButton) {
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
    SettingScene* s = open(true);
    EXPECT_EQ(s->focus(), 1);
    EXPECT_TRUE(s->widget("comm_return_select")->isVisible());
    // Focus 1 is the return button, so four Downs pass the first three boxes and stop on the
    // fourth.
    for (int i = 0; i < 4; ++i) s->receiveKeyCode(D);
    EXPECT_EQ(s->focus(), SettingScene::FOCUS_VIBRATE);
    EXPECT_TRUE(s->widget("gouxuan4_select_bg")->isVisible());
    s->receiveKeyCode(RemoteKey::Ok);
    EXPECT_FALSE(SettingValues::vibrate) << "the remote turns the vibration box";
    EXPECT_FALSE(box(s, 4)->isSelected());
    s->receiveKeyCode(D);
    EXPECT_EQ(s->focus(), SettingScene::FOCUS_ACCOUNT);
    s->receiveKeyCode(D);
    EXPECT_EQ(s->focus(), SettingScene::FOCUS_ACCOUNT);
    // A wake-up id is set so that the check below can show that switching account drops it.
    InviteModel::Get()->setWakeupOpenId("W");
    s->receiveKeyCode(RemoteKey::Ok);
    ASSERT_FALSE(host->notified.empty());
    EXPECT_EQ(host->notified.back().eventId, 0);
    EXPECT_EQ(host->notified.back().result, 307);
    EXPECT_EQ(InviteModel::Get()->getWakeupOpenId(), "");
    run(0.1f);
    EXPECT_EQ(host->getChildByTag(555), nullptr) << "the dialog removed itself";
}

// The account button is disabled in one case alone: logged in with canChange false. Logged out,
// connecting and guest leave it usable even though canChange is false there too.
TEST_F(SettingsTest, AccountLineByLoginStatus) {
    struct Case {
        LoginStatus status;
        bool canChange;
        const char* nick;
        bool usable;
    } cases[] = {{LOGIN_STATUS_LOGOUT, false, "未登录", true},
                 {LOGIN_STATUS_CONNECTING, false, "正在登录", true},
                 {LOGIN_STATUS_LOGINED, false, "棋友", false},
                 {LOGIN_STATUS_LOGINED, true, "棋友", true},
                 {LOGIN_STATUS_GUEST, false, "棋友", true}};
    ZorOdariCommProto::TPlayerInfo me;
    me.tUserID.uUin = LoginModel::Get()->getUin();
    me.sName = "棋友";
    PlayerInfoModel::Get()->setPlayerInfoData(&me);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        LoginModel::Get()->setLoginStatus(c.status);
        SettingScene* s = open(c.canChange);
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(s->widget("nick_text"))->getString(), c.nick);
        EXPECT_EQ(s->widget("qiehuanzhanghao")->isBright(), c.usable);
        EXPECT_EQ(s->widget("qiehuanzhanghao")->isTouchEnabled(), c.usable);
        EXPECT_EQ(s->onKeyBackReleased(), 1);
        // Lets the closed dialog leave the host before the next pass opens another under the same
        // tag.
        run(0.1f);
        EXPECT_EQ(host->getChildByTag(555), nullptr);
    }
}

}  // namespace
