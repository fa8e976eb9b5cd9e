// The single-player share screens: what they show, which target a button picks, what reaches
// the share manager (recorded), the capture in the share look, the result notices and the
// screens' ways out while a capture is pending.
#include <filesystem>
#include <fstream>

#include "SingleTestSupport.h"
#include "engine/ImageCodec.h"
#include "engine/ui/Widget.h"
#include "env/ServerEnv.h"
#include "frame/DialogNewScene.h"
#include "frame/MsgId.h"
#include "models/GameInfoModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ShareScreenParts.h"
#include "single/DanjiShareScene.h"
#include "single/PiecesShareScene.h"
#include "single/SingleShareScene.h"
#include "single/SingleShareTexts.h"
#include "support/RecordingShareManager.h"

namespace {

using engine::ui::Widget;

// Checks the share texts and links first, then how the share manager picks a target, and last the
// screens themselves. On the campaign screen a touched button sets a target and starts a capture,
// and a later frame hands the picture to the manager, where RecordingShareManager notes the call;
// the puzzle screen sends a link instead. The outcome comes back as a message through execute(),
// which ends the share and may show a notice. The screens share the model singletons and the
// message queue, so the fixture resets the shared flags around a test, and tests run frames
// between a touch and its checks.
TEST(SingleShareTexts, StarBandsOfTheShareScreen) {
    // The pairs 29 and 30, and 59 and 60, sit on either side of the band edges: 29 steps still
    // earn three stars, 30 earn two, 60 earn one.
    const struct {
        int steps, stars;
    } cases[] = {{0, 3}, {25, 3}, {29, 3}, {30, 2}, {59, 2}, {60, 1}, {200, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(SingleShareTexts::starsForSteps(c.steps), c.stars) << c.steps;
}

TEST(SingleShareTexts, LevelTitleTakesTheNameAfterItsFirstBlank) {
    // Level ids count from 0, so 4 gives 第5关. The text up to the first blank is dropped and a
    // later blank stays; a name without a blank is used whole.
    EXPECT_EQ(SingleShareTexts::levelTitle(4, "第五关 马到成功"), "第5关：马到成功");
    EXPECT_EQ(SingleShareTexts::levelTitle(0, "初试 锋芒 毕露"), "第1关：锋芒 毕露");
    EXPECT_EQ(SingleShareTexts::levelTitle(9, "一马当先"), "第10关：一马当先");
    // The picture number is one above the level id: 2 gives RO_lv3.
    EXPECT_EQ(SingleShareTexts::rolePicture(2), "chess_gameover_common/RO_lv3.png");
}

TEST(SingleShareTexts, PuzzleTitles) {
    // The chapter index is only used when there is no name: 2 then reads 第3章, while the level
    // index 4 reads 第5关 either way.
    EXPECT_EQ(SingleShareTexts::puzzleTitle("炉火纯青", 2, 4), "炉火纯青-第5关【红先】");
    EXPECT_EQ(SingleShareTexts::puzzleTitle("", 2, 4), "残局第3章第5关【红先】");
}

TEST(SingleShareTexts, HelpAndBoastLinks) {
    // Level id 41 of an unnamed chapter with index 3.
    auto help = SingleShareTexts::puzzleLink(1, true, "http://h/p?", 41, "", 3, 41, 0);
    EXPECT_EQ(help.scene, 0);
    EXPECT_EQ(help.url, "http://h/p?level_id=41");
    EXPECT_EQ(help.title, "残局求破");
    EXPECT_EQ(help.desc, "第4章-第42关，我百思不得其解，求大神破局！");
    // For target 4 the title carries the whole message: the title of the friend link in brackets,
    // followed by its description.
    auto timeline = SingleShareTexts::puzzleLink(4, true, "http://h/p?", 41, "", 3, 41, 0);
    EXPECT_EQ(timeline.title, "【残局求破】第4章-第42关，我百思不得其解，求大神破局！");
    // The link takes the fourth argument and the text the seventh plus one, so 7 and 6 here give
    // 第7关. The last argument is the step count, which the help text leaves out.
    auto boast = SingleShareTexts::puzzleLink(2, false, "u?", 7, "初出茅庐", 0, 6, 23);
    EXPECT_EQ(boast.title, "独孤求败");
    EXPECT_EQ(boast.desc, "初出茅庐-第7关，我用了23步就过了，你能吗？");
    // Targets count from 1, hence the index target - 1. Targets 2 and 4 both expect scene 1, while
    // target 3 expects 2.
    const int scenes[] = {0, 1, 2, 1};
    for (int target = 1; target <= 4; ++target)
        EXPECT_EQ(SingleShareTexts::puzzleLink(target, false, "", 1, "", 0, 0, 0).scene,
                  scenes[target - 1]);
}

TEST(SingleShareTexts, EveryValueOfALinkIsPercentEncoded) {
    // A minus sign is an unreserved character, so a negative id goes into the address as it is.
    EXPECT_EQ(SingleShareTexts::puzzleLink(1, true, "b?", -12, "", 0, 0, 0).url, "b?level_id=-12");
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"AZaz09-_.~", "AZaz09-_.~"},
                 {"a b&c=d?e#f/g+h%", "a%20b%26c%3Dd%3Fe%23f%2Fg%2Bh%25"},
                 {"残局", "%E6%AE%8B%E5%B1%80"},
                 {"", ""}};
    // Encoding works on UTF-8 bytes, so these two characters become six escapes. A blank turns
    // into %20, not a plus sign, and a percent sign is itself escaped to %25.
    for (const auto& c : cases) EXPECT_EQ(ShareManager::percentEncode(c.in), c.out) << c.in;
}

TEST(SingleShareTexts, NoticeOfAShareResult) {
    const struct {
        int param;
        bool anyNonZeroFails;
        const char* notice;
    } cases[] = {{0, true, "发送成功!"},  {0, false, "发送成功!"}, {1, true, "发送失败!"},
                 {-1, true, "发送失败!"}, {1, false, ""},          {-1, false, "发送失败!"},
                 {-2, false, ""}};
    // The flag decides what counts as failure. When it is set, any result but 0 fails; when it is
    // not, only -1 does, and results such as 1 or -2 get neither the success nor the failure text.
    for (const auto& c : cases)
        EXPECT_EQ(ShareScreenParts::resultNotice(c.param, c.anyNonZeroFails), c.notice)
            << c.param << " " << c.anyNonZeroFails;
}

TEST(ShareManagerChoice, TargetByLoginTypeAndInstalledMessengers) {
    RecordingShareManager m;
    // Login types 100 and 0 lead to Pim, 101 and 102 to Sarvo, and the circle adds one to the
    // target. Only the messenger of the login type has to be installed: with Sarvo missing, type
    // 101 gets -1 and a notice even though Pim is there. These targets start at 0, one below the
    // shareTarget() values of the screens.
    const struct {
        int login, sarvo, pim;
        bool circle;
        int target;
        const char* notice;
    } cases[] = {
        {100, 1, 1, false, 0, ""},
        {100, 1, 1, true, 1, ""},
        {101, 1, 1, false, 2, ""},
        {101, 1, 1, true, 3, ""},
        {102, 1, 0, true, 3, ""},
        {0, 1, 1, false, 0, ""},
        {101, 0, 1, false, -1, "未安装Sarvo"},
        {100, 1, 0, true, -1, "未安装Pim"},
    };
    for (const auto& c : cases) {
        m.loginType = c.login;
        m.sarvoInstalled = c.sarvo;
        m.pimInstalled = c.pim;
        ShareManager::Choice got = m.choose(c.circle);
        EXPECT_EQ(got.target, c.target) << c.login << " " << c.circle;
        EXPECT_EQ(got.notice, c.notice) << c.login << " " << c.circle;
    }
}

// Opens share screens on top of a bare running scene, with a recording manager in place of a real
// messenger. Tests set the login type on that manager before they open a screen and read its calls
// after a touch.
class ShareScreens : public SingleFixture {
  protected:
    void SetUp() override {
        SingleFixture::SetUp();
        // These flags live in a singleton and outlast a test. A leftover 1 would open the next
        // screen with a button already switched off, so both SetUp and TearDown clear them.
        GameInfoModel::Get()->friendShared = 0;
        GameInfoModel::Get()->circleShared = 0;
        PlayerInfoModel::Get()->clearPlayerInfoData();
        m_under = engine::Scene::create();
        director()->runWithScene(m_under);
        run(0.05f);
    }
    void TearDown() override {
        GameInfoModel::Get()->friendShared = 0;
        GameInfoModel::Get()->circleShared = 0;
        SingleFixture::TearDown();
    }
    // Screens opened earlier stay on the scene below; a test that wants only one removes the old
    // one itself. A failed create() is reported here and null is returned, so callers that go on
    // to use the screen assert on it.
    template <typename T>
    T* open() {
        T* s = T::create();
        EXPECT_NE(s, nullptr);
        if (s) m_under->addChild(s, 10);
        run(0.05f);
        return s;
    }
    // Calls the handler directly with the end of a touch. The button's own visible and enabled
    // state plays no part, so those are checked separately.
    static void touch(BaseScene* s, const char* name) {
        s->onBtnEventCallBack(s->getNodeByName(name), Widget::TouchEventType::ENDED);
    }
    // The notice texts shown on a node.
    static std::vector<std::string> notices(engine::Node* n) {
        std::vector<std::string> out;
        // Only direct children are searched, so the node passed in matters: capture notices hang
        // on the screen itself, share result notices on the scene below it.
        for (engine::Node* c : n->getChildren())
            if (auto* d = dynamic_cast<DialogNewScene*>(c)) {
                // A dialog without its label is still listed, as a question mark, so that an
                // unexpected notice cannot go unseen.
                out.push_back(d->m_label1 ? d->m_label1->getString() : "?");
            }
        return out;
    }
    static Msg message(int id, int param) {
        Msg m;
        m.id = id;
        // Negative results travel as unsigned: -1 is sent as 4294967295, and the screen has to
        // read it back as signed to recognise it.
        m.param = static_cast<unsigned>(param);
        return m;
    }
    // Looks through the queue without taking anything out, so it can be asked repeatedly and for
    // several ids.
    bool posted(int id) {
        for (int i = 0; i < ManageMsg::Get()->getMsgsCount(); ++i)
            if (ManageMsg::Get()->getMsg(i)->id == id) return true;
        return false;
    }
    RecordingShareManager shares;
    // The running scene that holds the opened screens and receives the notices of share results.
    engine::Scene* m_under = nullptr;
};

TEST_F(ShareScreens, LayoutsHoldEveryWidgetTheScreensLookUp) {
    SingleShareScene* single = open<SingleShareScene>();
    ASSERT_NE(single, nullptr);
    for (const char* n :
         {"light", "title", "label_title", "star1", "star2", "star3", "role", "pass", "btn_friend",
          "btn_circle", "btn_close", "Panel_bottom", "Panel_bottom2", "image_head", "nick", "rank"})
        EXPECT_NE(single->getNodeByName(n), nullptr) << n;
    PiecesShareScene* pieces = open<PiecesShareScene>();
    ASSERT_NE(pieces, nullptr);
    for (const char* n : {"image_chessboard", "image_result", "label_levelname", "btn_friend",
                          "btn_circle", "btn_close", "Panel_bottom", "Panel_bottom2"})
        EXPECT_NE(pieces->getNodeByName(n), nullptr) << n;
    EXPECT_NE(DanjiShareScene::create(), nullptr);
}

TEST_F(ShareScreens, StarsRoleAndPassOfAWonOrLostLevel) {
    SingleShareScene* s = open<SingleShareScene>();
    ASSERT_NE(s, nullptr);
    // Gives "hidden" for a missing or invisible star, so one string comparison covers both the
    // picture and the visibility.
    auto frameOf = [&](const char* name) {
        auto* star = dynamic_cast<engine::ui::ImageView*>(s->getNodeByName(name));
        return star && star->isVisible() ? star->getTextureFile() : std::string("hidden");
    };
    const struct {
        int steps;
        const char* stars[3];
    } cases[] = {{25, {"star_full.png", "star_full.png", "star_full.png"}},
                 {30, {"star_full.png", "star_full.png", "star_empty.png"}},
                 {60, {"star_full.png", "star_empty.png", "star_empty.png"}}};
    // The same screen is filled again for each case, so a new result has to overwrite the stars of
    // the one before it.
    for (const auto& c : cases) {
        s->SetShareInfo(GAMEOVER_WIN, 2, c.steps);
        EXPECT_EQ(frameOf("star1"), c.stars[0]) << c.steps;
        EXPECT_EQ(frameOf("star2"), c.stars[1]) << c.steps;
        EXPECT_EQ(frameOf("star3"), c.stars[2]) << c.steps;
        EXPECT_TRUE(s->getNodeByName("pass")->isVisible());
        auto* role = dynamic_cast<engine::ui::ImageView*>(s->getNodeByName("role"));
        EXPECT_EQ(role->getTextureFile(), "chess_gameover_common/RO_lv3.png");
    }
    // Ten steps would be worth three stars on a won level; a lost one hides the stars and the pass
    // mark and shows the general role picture.
    s->SetShareInfo(GAMEOVER_LOSE, 2, 10);
    EXPECT_EQ(frameOf("star1"), "hidden");
    EXPECT_FALSE(s->getNodeByName("pass")->isVisible());
    auto* role = dynamic_cast<engine::ui::ImageView*>(s->getNodeByName("role"));
    EXPECT_EQ(role->getTextureFile(), "chess_gameover_common/RO_lv0.png");
    // A level without its own picture falls back to the general one.
    s->SetShareInfo(GAMEOVER_WIN, 500, 10);
    EXPECT_EQ(role->getTextureFile(), "chess_gameover_common/RO_lv0.png");
}

TEST_F(ShareScreens, ButtonsCarryThePicturesOfTheLoginTypesMessenger) {
    shares.loginType = 101;
    SingleShareScene* s = open<SingleShareScene>();
    auto* friendButton = dynamic_cast<engine::ui::Button*>(s->getNodeByName("btn_friend"));
    EXPECT_EQ(friendButton->getNormalTexture(), "chess_gameover_common/button_sv_fri_F.png");
    // The pictures are checked on a newly opened screen after each change of login type, not on
    // the one already showing.
    shares.loginType = 100;
    s = open<SingleShareScene>();
    friendButton = dynamic_cast<engine::ui::Button*>(s->getNodeByName("btn_friend"));
    EXPECT_EQ(friendButton->getNormalTexture(), "chess_gameover_common/button_pim_fri_F.png");
    EXPECT_TRUE(friendButton->isVisible());
    // choose() does give type 102 a target, but this screen offers neither button for it.
    shares.loginType = 102;
    s = open<SingleShareScene>();
    EXPECT_FALSE(s->getNodeByName("btn_friend")->isVisible());
    EXPECT_FALSE(s->getNodeByName("btn_circle")->isVisible());
}

TEST_F(ShareScreens, APictureShareReachesTheManagerInTheShareLook) {
    // Here a target joins messenger and destination: 1 and 2 are Pim friend and circle, 3 and 4
    // the same for Sarvo. Only the Sarvo circle share carries an action.
    const struct {
        int login;
        const char* button;
        int target;
        const char* kind;
        int scene;
        const char* action;
    } cases[] = {{100, "btn_friend", 1, "pim", 0, ""},
                 {100, "btn_circle", 2, "pim", 1, ""},
                 {101, "btn_friend", 3, "sarvo", 0, ""},
                 {101, "btn_circle", 4, "sarvo", 1, "SARVO_SNS_JUMP_APP"}};
    for (const auto& c : cases) {
        shares.calls.clear();
        shares.loginType = c.login;
        SingleShareScene* s = open<SingleShareScene>();
        touch(s, c.button);
        EXPECT_EQ(s->shareTarget(), c.target);
        EXPECT_TRUE(s->isBusy());
        // Buttons ignored while busy.
        touch(s, c.button);
        // The live screen shows the buttons again at once.
        EXPECT_TRUE(s->getNodeByName("Panel_bottom")->isVisible());
        EXPECT_FALSE(s->getNodeByName("Panel_bottom2")->isVisible());
        // The touch only requests the capture; the manager is reached when the picture arrives in
        // a later frame. The single call counted after run() also shows that the second touch
        // started nothing.
        EXPECT_TRUE(shares.calls.empty());
        run(0.05f);
        ASSERT_EQ(shares.calls.size(), 1u) << c.button;
        const auto& call = shares.calls[0];
        EXPECT_EQ(call.kind, c.kind);
        EXPECT_EQ(call.scene, c.scene);
        EXPECT_EQ(call.action, c.action);
        // Pim is given the path of the saved file, Sarvo the picture's bytes. More than 1000 bytes
        // means a real picture was read, not an empty buffer.
        if (call.kind == std::string("pim")) {
            EXPECT_EQ(call.path, m_root + "/data/share.jpg");
        } else {
            EXPECT_GT(call.bytes, 1000u);
            EXPECT_EQ(call.mediaTag, " ");
        }
        EXPECT_FALSE(s->isBusy());
        // Takes the finished screen away before the next case opens its own on the same scene.
        s->removeFromParent();
    }
    // The picture holds the share look: my head panel where the buttons are on screen.
    std::vector<uint8_t> bytes =
        engine::FileUtils::getInstance()->getDataFromFile(m_root + "/data/share.jpg");
    engine::PixelData picture;
    ASSERT_TRUE(engine::decodePicture(bytes.data(), bytes.size(), picture));
    // Picture rows are stored from the top while the y of readPixel counts from the bottom, so y
    // 100 is row 800 - 100 = 700. The offset is (700 * width + 400) * 4, with four bytes to a
    // pixel.
    const uint8_t* at = &picture.rgba[(static_cast<size_t>(800 - 100) * picture.width + 400) * 4];
    // The saved picture is compared with a live screen, which has to be open when readPixel runs.
    SingleShareScene* live = open<SingleShareScene>();
    engine::Color4B button = director()->readPixel(400, 100);
    // The limits 150 and 120 leave a gap, so small colour shifts from JPEG compression cannot blur
    // the two looks into one.
    EXPECT_GT(button.r, 150);  // the friend button's red
    EXPECT_LT(at[0], 120);     // the dark head panel instead
    (void)live;
}

TEST_F(ShareScreens, AMessengerThatCannotBeOpenedIsToldAndNothingIsSent) {
    shares.loginType = 101;
    shares.sarvoInstalled = 0;
    SingleShareScene* s = open<SingleShareScene>();
    touch(s, "btn_friend");
    run(0.05f);
    // The refusal must also end the busy state, otherwise the buttons would stay dead after the
    // notice.
    EXPECT_FALSE(s->isBusy());
    EXPECT_TRUE(shares.calls.empty());
    EXPECT_EQ(notices(s), std::vector<std::string>{"未安装Sarvo"});
}

TEST_F(ShareScreens, AScreenshotWithoutAFileReachesNoTargetAndIsTold) {
    for (int target = 1; target <= 4; ++target) {
        shares.calls.clear();
        SingleShareScene* s = open<SingleShareScene>();
        // Setting the target by hand and calling screenShot directly skips the choice by login
        // type, so all four targets meet the failed capture. The folder does not exist, so no file
        // can be written.
        s->setShareTarget(target);
        s->screenShot("no/such/folder/share.jpg");
        run(0.05f);
        EXPECT_TRUE(shares.calls.empty()) << target;
        EXPECT_FALSE(s->isBusy());
        EXPECT_EQ(notices(s), std::vector<std::string>{"截图失败，请稍后再试"}) << target;
        // An empty file is no picture either.
        std::ofstream(m_root + "/data/empty.jpg").close();
        s->ShareGameInfo(m_root + "/data/empty.jpg");
        EXPECT_TRUE(shares.calls.empty());
        s->removeFromParent();
    }
}

TEST_F(ShareScreens, BackWhileTheCaptureIsPendingSharesNothingAndKeepsTheSceneUntilItsAnswer) {
    SingleShareScene* s = open<SingleShareScene>();
    touch(s, "btn_friend");
    EXPECT_TRUE(s->capturePending());
    // Leaving the parent drops the parent's reference; this one keeps the screen readable until
    // the end of the test.
    s->retain();
    EXPECT_EQ(s->onKeyBackReleased(), 1);
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_TRUE(posted(MSG_SHARE_CLOSED));
    EXPECT_EQ(s->getReferenceCount(), 2u);  // ours and the pending capture's
    // The capture's answer arrives in this run and gives up its reference, taking the count from 2
    // to 1. Had the capture held none, its answer could reach a deleted screen.
    run(0.05f);
    EXPECT_FALSE(s->capturePending());
    EXPECT_EQ(s->getReferenceCount(), 1u);
    EXPECT_TRUE(shares.calls.empty());
    s->release();
}

TEST_F(ShareScreens, CloseButtonPostsShareClosedAndLeaves) {
    SingleShareScene* s = open<SingleShareScene>();
    s->retain();  // leaving its parent releases it
    touch(s, "btn_close");
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_TRUE(posted(MSG_SHARE_CLOSED));
    s->release();
}

TEST_F(ShareScreens, ShareResultsOfTheCampaignShare) {
    SingleShareScene* s = open<SingleShareScene>();
    // A result message does not say which button it belongs to; the screen credits it to the
    // current target, here the friend share.
    s->setShareTarget(SingleShareBaseScene::TARGET_SARVO_FRIEND);
    // The campaign screen treats any result but 0 as a failure, so 1 brings a notice here, while
    // the puzzle screen stays silent on it.
    Msg fail = message(MSG_SHARE_RESULT, 1);
    EXPECT_EQ(s->execute(&fail), 1);
    run(0.05f);
    EXPECT_EQ(notices(m_under), std::vector<std::string>{"发送失败!"});
    Msg ok = message(MSG_SHARE_RESULT, 0);
    s->execute(&ok);
    run(0.05f);
    // Success is booked only for the friend share: its flag is set and its button goes dark and
    // stops taking touches, while the circle stays open.
    EXPECT_EQ(GameInfoModel::Get()->friendShared, 1);
    EXPECT_EQ(GameInfoModel::Get()->circleShared, 0);
    EXPECT_FALSE(s->getNodeByName("btn_friend")->isBright());
    EXPECT_FALSE(s->getNodeByName("btn_friend")->isTouchEnabled());
    EXPECT_TRUE(s->getNodeByName("btn_circle")->isTouchEnabled());
    Msg other = message(MSG_LOGIN_RESULT, 0);
    EXPECT_EQ(s->execute(&other), 1);  // every message is taken
}

TEST_F(ShareScreens, PuzzleShareSendsItsHelpLinkAndEveryResultEndsTheBusyState) {
    PVE_HELP_XUANYAO_SHARE_URL = "http://127.0.0.1/page?";
    PVEInfoModel::Get()->enterLevelId = 41;
    shares.loginType = 101;
    PiecesShareScene* s = open<PiecesShareScene>();
    s->SetNewShareInfo(GAMEOVER_DRAW, "", 3, 41, 5, 0, true);
    touch(s, "btn_circle");
    // No frames are run first: a link needs no capture, so the manager is called within the touch
    // itself.
    ASSERT_EQ(shares.calls.size(), 1u);
    EXPECT_EQ(shares.calls[0].kind, "link");
    EXPECT_EQ(shares.calls[0].scene, 1);
    EXPECT_EQ(shares.calls[0].path, "http://127.0.0.1/page?level_id=41");
    // rfind with start 0 can only match at the very beginning, so this tests the prefix of the
    // title.
    EXPECT_EQ(shares.calls[0].title.rfind("【残局求破】", 0), 0u);
    EXPECT_TRUE(s->isBusy());
    // A result that is neither success nor -1: no notice, but the share is over.
    Msg one = message(MSG_SHARE_RESULT, 1);
    s->execute(&one);
    run(0.05f);
    EXPECT_FALSE(s->isBusy());
    EXPECT_TRUE(notices(m_under).empty());
    touch(s, "btn_friend");
    Msg fail = message(MSG_SHARE_RESULT, static_cast<unsigned>(-1));
    s->execute(&fail);
    run(0.05f);
    EXPECT_FALSE(s->isBusy());
    EXPECT_EQ(notices(m_under), std::vector<std::string>{"发送失败!"});
    // The foreground clears it too.
    touch(s, "btn_friend");
    Msg back = message(MSG_ENTER_FOREGROUND, 0);
    s->execute(&back);
    // The busy state ends inside execute(), with no frame in between, so a share that never
    // reports back does not block the buttons after the return.
    EXPECT_FALSE(s->isBusy());
}

TEST_F(ShareScreens, PuzzleAndFreePlayTitles) {
    PiecesShareScene* p = open<PiecesShareScene>();
    // Clears the choice of level, so the title does not depend on what an earlier test picked.
    PVEInfoModel::Get()->setLastChooseLevel(-1);
    p->SetNewShareInfo(GAMEOVER_WIN, "", 1, 4, 5, 12, false);
    auto* label = dynamic_cast<engine::ui::Text*>(p->getNodeByName("label_levelname"));
    // Only the end of the title is compared, since the chapter part in front of it depends on the
    // configuration. Level index 4 reads 第5关.
    EXPECT_NE(label->getString().find("第5关【红先】"), std::string::npos);
    auto* result = dynamic_cast<engine::ui::ImageView*>(p->getNodeByName("image_result"));
    EXPECT_EQ(result->getTextureFile(), "chess_piecesgameover_new/result_text_ibreak.png");
    DanjiShareScene* d = open<DanjiShareScene>();
    d->SetShareInfo(GAMEOVER_LOSE, "", 4);
    label = dynamic_cast<engine::ui::Text*>(d->getNodeByName("label_levelname"));
    // Free play names a playing strength for level 4 instead of a chapter and level number.
    EXPECT_EQ(label->getString(), "高级棋手");
    result = dynamic_cast<engine::ui::ImageView*>(d->getNodeByName("image_result"));
    EXPECT_EQ(result->getTextureFile(), "chess_piecesgameover_new/result_text_rj.png");
}

}  // namespace
