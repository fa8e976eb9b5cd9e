// The pieces no flow opens: the login-kind tips, the service-suspended notice and the face-id
// remapping; and, in debug builds, the server chooser.
#include "LobbyTestSupport.h"
#include "engine/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "env/ServerEnv.h"
#include "lobby/LoginScene.h"
#include "lobby/StartScene.h"
#include "lobby/StartTipsScene.h"
#ifdef ZORO_TEST_CHOOSE_SERVER
#include "lobby/debug/ChooseServer.h"
#endif

namespace {

using engine::ui::Widget;
using Notices = LobbyFixture;

// The pairs up to 747 follow the remainder by three: 3 gives 1 and 747 gives 249, the plain
// quotient, while a remainder of 2 adds 86, so 245 = 3 * 81 + 2 gives 81 + 86 = 167. 750 and 3000
// give 0, and 3001 and 5000 stay as they are.
TEST(FaceIds, OldIdsMapIntoTheNewNumbering) {
    const std::pair<int, int> cases[] = {{3001, 3001}, {5000, 5000},  {0, 0},     {2, 86},
                                         {1, 171},     {750, 0},      {747, 249}, {3, 1},
                                         {3000, 0},    {245, 81 + 86}};
    for (auto [id, want] : cases) EXPECT_EQ(OriginalFaceID2AmendedFaceID(id), want) << id;
}

TEST_F(Notices, TipsKeepTheBoxUnderTheLoginKind) {
    const std::pair<int, const char*> kinds[] = {
        {100, "pimLoginNeedTips"}, {101, "svLoginNeedTips"}, {102, "guestLoginNeedTips"}};
    for (auto [kind, key] : kinds) {
        SCOPED_TRACE(key);
        loginType = kind;
        // Cleared for each kind, so that the check below shows this panel setting it.
        LoginModel::Get()->startTipsShown = false;
        BaseScene* under = show(RecordingScene::make("lobby", nullptr));
        StartTipsScene* tips = StartTipsScene::create();
        ASSERT_NE(tips, nullptr);
        under->addChild(tips, 10);
        EXPECT_TRUE(LoginModel::Get()->startTipsShown);
        EXPECT_FALSE(tips->checked());
        auto* text = dynamic_cast<engine::ui::Text*>(tips->getNodeByName("tips2"));
        ASSERT_NE(text, nullptr);
        // Only the guest kind, 102, has the guest-mode wording in its text.
        EXPECT_EQ(text->getString().find("游客模式") != std::string::npos, kind == 102);
        EXPECT_TRUE(tips->getNodeByName("ButtonFocus")->isVisible());
        tips->receiveKeyCode(RemoteKey::Down);
        // Focus 2 is the check box, and one step down from the button reaches it.
        EXPECT_EQ(tips->focus(), 2);
        EXPECT_TRUE(tips->getNodeByName("nomoretipsFocus")->isVisible());
        EXPECT_FALSE(tips->getNodeByName("ButtonFocus")->isVisible());
        tips->receiveKeyCode(RemoteKey::Ok);  // the box flips
        EXPECT_TRUE(tips->checked());
        // The focus goes back to the button first, as a confirm on the box would only flip it
        // again.
        tips->receiveKeyCode(RemoteKey::Up);
        // Closing takes the panel off its parent, which may hold the last reference. The extra one
        // keeps it alive for the parent check.
        tips->retain();
        tips->receiveKeyCode(RemoteKey::Enter);
        EXPECT_EQ(tips->getParent(), nullptr);
        tips->release();
        // The choice is stored under the key of this login kind, so hiding the tips for one kind
        // leaves the others alone.
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(key, false));
    }
    // Back removes it and stores nothing.
    BaseScene* under = show(RecordingScene::make("lobby", nullptr));
    StartTipsScene* tips = StartTipsScene::create();
    under->addChild(tips, 10);
    tips->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(tips->getParent(), nullptr);
}

TEST_F(Notices, TheSuspendedNoticeShowsItsTextAndEveryWayOutEndsTheApplication) {
    // The ways are the back key, a touch on comm_bg2 and a touch on comm_btn1.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        BaseScene* under = show(RecordingScene::make("lobby", nullptr));
        PauseServiceNoticeBoardScene* n =
            PauseServiceNoticeBoardScene::create("停服公告", "服务器维护中，请稍后再来");
        ASSERT_NE(n, nullptr);
        under->addChild(n, 10);
        auto* label = dynamic_cast<engine::ui::Text*>(n->getNodeByName("comm_label1"));
        EXPECT_EQ(label->getString(), "服务器维护中，请稍后再来");
        // A frame passes before the check to show that displaying the notice does not end the
        // application by itself.
        frame();
        EXPECT_FALSE(director()->isEnded());
        if (way == 0) n->onKeyBackReleased();
        if (way == 1)
            n->onBtnEventCallBack(n->getNodeByName("comm_bg2"), Widget::TouchEventType::ENDED);
        if (way == 2)
            n->onBtnEventCallBack(n->getNodeByName("comm_btn1"), Widget::TouchEventType::ENDED);
        frame();
        EXPECT_TRUE(director()->isEnded());
        // An ended director cannot run the next pass, so a new one is started. This happens after
        // the last pass too, which leaves a running director for the tear-down.
        engine::Director::destroyInstance();
        director()->startOffscreenRendering(1400, 800);
    }
}

#ifdef ZORO_TEST_CHOOSE_SERVER
TEST_F(Notices, TheServerChooserSwitchesEveryEnvironmentValue) {
    // The chooser overwrites these globals, so their values are copied before the first press to
    // compare against.
    const std::string upload = H5FUPAN_JSON_UPLOAD_URL;
    const std::string share = H5FUPAN_SHARE_URL;
    const std::string boast = PVE_HELP_XUANYAO_SHARE_URL;
    const std::string notice = PVE_PIECES_NOTICE_URL;
    const std::string server = GAME_SVR_DOMAIN;
    const std::string invite = PIM_INVITE_URL_PATH;
    const std::string update = UPDATE_GAME_XML_URL;
    struct Case {
        int button;
        int zone;
        const char* folder;
        bool production;
    };
    // Button 4 comes last, so the globals end on the production values they started with. Button 2
    // is the only one to set zone 1, and button 3 must bring it back to 0.
    for (const Case& c : {Case{1, 0, ".ZorOdari/dev/", false}, Case{2, 1, ".ZorOdari/test/", false},
                          Case{3, 0, ".ZorOdari/pre/", false}, Case{4, 0, ".ZorOdari/ok/", true}}) {
        SCOPED_TRACE(c.button);
        ChooseServer* chooser = show(ChooseServer::create());
        ASSERT_NE(chooser, nullptr);
        // Set to true so that finding it false afterwards shows the switch clearing it: the tips
        // may appear again in the new environment.
        LoginModel::Get()->startTipsShown = true;
        calls.clear();
        std::string name = "btn" + std::to_string(c.button);
        chooser->onBtnEventCallBack(chooser->getNodeByName(name.c_str()),
                                    Widget::TouchEventType::ENDED);
        run(0.1f);
        EXPECT_TRUE(called("requestLogout"));
        EXPECT_NE(running<LoginScene>(), nullptr);
        EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
        EXPECT_FALSE(LoginModel::Get()->startTipsShown);
        EXPECT_EQ(ZONEID, c.zone);
        EXPECT_EQ(WRITEABLE_ROOT_DIR, c.folder);
        EXPECT_EQ(GAME_SVR_PORT, 8080);
        // These four addresses are the same in each environment, unlike the three compared
        // together below.
        EXPECT_EQ(H5FUPAN_JSON_UPLOAD_URL, upload);
        EXPECT_EQ(H5FUPAN_SHARE_URL, share);
        EXPECT_EQ(PVE_HELP_XUANYAO_SHARE_URL, boast);
        EXPECT_EQ(PVE_PIECES_NOTICE_URL, notice);
        // The three values must all match the originals for button 4. For the others it is enough
        // that one of them differs.
        EXPECT_EQ(GAME_SVR_DOMAIN == server && PIM_INVITE_URL_PATH == invite &&
                      UPDATE_GAME_XML_URL == update,
                  c.production);
    }
    // Back and its button return to the lobby.
    ChooseServer* chooser = show(ChooseServer::create());
    // This button leaves without choosing an environment, so it leads to the lobby and not to a
    // login screen.
    chooser->onBtnEventCallBack(chooser->getNodeByName("Button_26"), Widget::TouchEventType::ENDED);
    run(0.1f);
    EXPECT_NE(running<StartScene>(), nullptr);
}
#endif

}  // namespace
