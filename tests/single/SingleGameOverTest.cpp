// The result screen of an ordinary campaign level: stars by the move count and their timing on
// a stepped clock, the buttons and events by result, the title, and the remote's focus.
#include "SingleTestSupport.h"
#include "engine/AudioService.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/JieSuanStar.h"
#include "models/PVEInfoModel.h"
#include "single/SingleGameOverScene.h"

namespace {

// Each test builds the result screen through panel() on a recording parent, so the events it sends
// can be read from screen->notified. Time moves forward when a test calls run(), which makes star
// timing exact to a frame.
class SingleGameOverTest : public SingleFixture {
  protected:
    // The level configuration lives in a singleton that outlasts a test, so it is dropped here
    // before any title or record is read.
    void SetUp() override {
        SingleFixture::SetUp();
        PVEInfoModel::Get()->clearPVEConfig();
    }
    // Makes a new parent scene on each call, so a test that loops must stop using the panel of the
    // round before. The notify target is set before the result, and the result before the panel
    // joins the scene. Null means the screen could not be created.
    SingleGameOverScene* panel(GAMEOVERSTATE state, int moves, int levelId = 5) {
        screen = RecordingScene::make("table", &log);
        if (director()->getRunningScene())
            director()->replaceScene(screen);
        else
            director()->runWithScene(screen);
        SingleGameOverScene* p = SingleGameOverScene::create();
        if (!p) return nullptr;
        p->m_notifyTarget = screen;
        p->setGameOverResult(state, levelId, moves, true);
        screen->addChild(p, 10, 409);
        return p;
    }
    // False means hidden or absent alike; a check that needs the node to exist must prove it
    // another way, as picture() does for the stars.
    static bool shown(SingleGameOverScene* p, const char* name) {
        engine::ui::Widget* w = p->getNodeByName(name);
        return w && w->isVisible();
    }
    static std::string picture(SingleGameOverScene* p, const char* name) {
        auto* image = dynamic_cast<engine::ui::ImageView*>(p->getNodeByName(name));
        return image ? image->getTextureFile() : "";
    }
    RecordingScene* screen = nullptr;
    std::vector<Seen> log;
};

TEST_F(SingleGameOverTest, StarsByMoves) {
    // The pairs sit on both sides of each limit: 30 moves still earn three stars and 31 earn two,
    // 60 earn two and 61 one.
    const int cases[][2] = {{1, 3}, {30, 3}, {31, 2}, {60, 2}, {61, 1}, {200, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(SingleGameOverScene::starsFor(c[0]), c[1]);
        SingleGameOverScene* p = panel(GAMEOVER_WIN, c[0]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->stars(), c[1]);
        const char* names[] = {"star1", "star2", "star3"};
        for (int i = 0; i < 3; ++i) {
            // With 31 moves c[1] is 2, so indices 0 and 1 are earned and still hidden, while star3
            // is empty and visible at once.
            const bool earned = i < c[1];
            EXPECT_EQ(picture(p, names[i]),
                      earned ? "gameover_stars/star_full.png" : "gameover_stars/star_empty.png");
            EXPECT_EQ(shown(p, names[i]), !earned) << "empty stars at once, earned ones later";
        }
    }
}

TEST_F(SingleGameOverTest, EarnedStarsComeOneAfterAnotherOnTheClock) {
    SingleGameOverScene* p = panel(GAMEOVER_WIN, 12);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(JieSuanStar::getShown(), nullptr) << "the overlay announces the first star";
    // 60 frames, 0.1 s short of the first star.
    run(1.0f);
    EXPECT_FALSE(shown(p, "star1"));
    run(0.15f);
    EXPECT_TRUE(shown(p, "star1")) << "1.1 s after the result";
    EXPECT_FALSE(shown(p, "star2"));
    // The total is now 2.25 s, just past the second star at 2.2 s; the next run reaches 3.35 s,
    // past the third at 3.3 s.
    run(1.1f);
    EXPECT_TRUE(shown(p, "star2"));
    EXPECT_FALSE(shown(p, "star3"));
    EXPECT_NE(JieSuanStar::getShown(), nullptr);
    run(1.1f);
    EXPECT_TRUE(shown(p, "star3"));
    EXPECT_EQ(JieSuanStar::getShown(), nullptr) << "the overlay goes after the last star";

    // 80 moves is above the limit of 60, so there is a single star and the step counter must stop
    // at 2.
    SingleGameOverScene* one = panel(GAMEOVER_WIN, 80);
    ASSERT_NE(one, nullptr);
    run(1.15f);
    EXPECT_TRUE(shown(one, "star1"));
    EXPECT_EQ(JieSuanStar::getShown(), nullptr) << "one star: gone after 1.1 s";
    EXPECT_EQ(one->starStep(), 2);
    run(3.0f);
    EXPECT_EQ(one->starStep(), 2) << "the timer has stopped";
}

TEST_F(SingleGameOverTest, ButtonsAndEventsByResult) {
    struct Case {
        GAMEOVERSTATE state;
        int result;
        // Listed in the order the remote walks them; the focus checks below use entries 1 and 2 by
        // position.
        std::vector<const char*> buttons;
        int closeEvent;
        const char* sound;
    } cases[] = {
        {GAMEOVER_WIN, 0, {"close", "save", "share"}, 503, "gamewin.wav"},
        {GAMEOVER_LOSE, 1, {"close", "rechallenge", "save3"}, 504, "gamelose.wav"},
        {GAMEOVER_DRAW, 1, {"close", "rechallenge", "save3"}, 504, "gamelose.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Loss and draw share a sound, so without this the draw would pass on the effect left by
        // the loss.
        engine::AudioService::getInstance()->clearHistory();
        SingleGameOverScene* p = panel(c.state, 20);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->result(), c.result);
        int visible = 0;
        for (const char* name :
             {"close", "close2", "rechallenge", "save", "save2", "save3", "share"})
            if (shown(p, name)) ++visible;
        // The count over all seven names catches an extra button, and the next loop catches a
        // wrong one.
        EXPECT_EQ(visible, static_cast<int>(c.buttons.size()));
        for (const char* name : c.buttons) EXPECT_TRUE(shown(p, name)) << name;
        EXPECT_EQ(shown(p, "failed"), c.result == 1);
        bool sound = false;
        for (const auto& e : engine::AudioService::getInstance()->getPlayedEffects())
            sound = sound || e.file == c.sound;
        EXPECT_TRUE(sound);
        // The remote walks the shown buttons in order: close, play again or keep, share.
        ASSERT_NE(p->focused(), nullptr);
        EXPECT_EQ(p->focused()->getName(), "close");
        EXPECT_TRUE(shown(p, "focus_frame"));
        // Android key codes: 21 is left, 22 right, 23 the centre key and 4 back.
        p->receiveKeyCode(21);
        EXPECT_EQ(p->focused()->getName(), "close") << "nothing left of close";
        p->receiveKeyCode(22);
        EXPECT_EQ(p->focused()->getName(), c.buttons[1]);
        EXPECT_EQ(p->getNodeByName("focus_frame")->getPosition(), p->focused()->getPosition());
        // The first press reaches the third button and the second has nowhere to go.
        p->receiveKeyCode(22);
        p->receiveKeyCode(22);
        EXPECT_EQ(p->focused()->getName(), c.buttons[2]) << "nothing right of the last";
        p->receiveKeyCode(21);
        p->receiveKeyCode(21);
        log.clear();
        screen->notified.clear();
        p->receiveKeyCode(23);
        ASSERT_EQ(screen->notified.size(), 1u);
        EXPECT_EQ(screen->notified[0].eventId, c.closeEvent);
        screen->notified.clear();
        // The recording parent does not close the panel, so the same one can be asked again. After
        // a loss close sent 504, yet back sends 503.
        p->receiveKeyCode(4);
        ASSERT_EQ(screen->notified.size(), 1u);
        EXPECT_EQ(screen->notified[0].eventId, 503) << "back leaves whatever the result";
    }
}

TEST_F(SingleGameOverTest, KeepingTheRecordAndPlayingAgain) {
    SingleGameOverScene* p = panel(GAMEOVER_LOSE, 20);
    ASSERT_NE(p, nullptr);
    // Answers the save request from inside the notification, so the outcome is already set when
    // the key call returns. It must be installed before the key is pressed.
    screen->onNotify = [p](const RecordingScene::Notice& n) {
        if (n.eventId == 502) p->setSaveOutcome(DanjiGameOverScene::SaveOutcome::Saved);
    };
    p->receiveKeyCode(22);
    p->receiveKeyCode(22);
    ASSERT_EQ(p->focused()->getName(), "save3");
    p->receiveKeyCode(23);
    ASSERT_EQ(screen->notified.size(), 1u);
    EXPECT_EQ(screen->notified[0].eventId, 502);
    EXPECT_FALSE(p->getNodeByName("save3")->isTouchEnabled()) << "kept once only";
    auto* notice = dynamic_cast<DialogNewScene*>(p->getChildByTag(kDialogTag));
    ASSERT_NE(notice, nullptr) << "the notice over the screen takes the keys";
    screen->notified.clear();
    // Called directly because the notice now takes the remote's keys.
    p->onBtnEventCallBack(p->getNodeByName("rechallenge"),
                          engine::ui::Widget::TouchEventType::ENDED);
    ASSERT_EQ(screen->notified.size(), 1u);
    EXPECT_EQ(screen->notified[0].eventId, 505);
}

TEST_F(SingleGameOverTest, TheTitleTakesTheNameAfterItsFirstBlank) {
    // Level id 4 is the fifth level.
    EXPECT_EQ(SingleGameOverScene::titleFor(4, "第五关 小试牛刀"), "第5关：小试牛刀");
    // Only the first blank splits the name: "一二" is dropped and "三 四" keeps its own blank. A name
    // with no blank is used whole, and the number is the id plus one, so 30 gives 31.
    EXPECT_EQ(SingleGameOverScene::titleFor(4, "一二 三 四"), "第5关：三 四");
    EXPECT_EQ(SingleGameOverScene::titleFor(30, "无空格"), "第31关：无空格");
    SingleGameOverScene* p = panel(GAMEOVER_WIN, 20, 4);
    ASSERT_NE(p, nullptr);
    const auto record = PVEInfoModel::Get()->getPVEConfigById(4);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(p->getNodeByName("label_title"))->getString(),
              SingleGameOverScene::titleFor(4, record.sLvlName));
    EXPECT_EQ(p->rolePicture(), "chess_gameover_common/RO_lv5.png") << "the level's hero";
    // The same level after a loss shows picture 0 instead of picture 5, the id plus one.
    SingleGameOverScene* lost = panel(GAMEOVER_LOSE, 20, 4);
    EXPECT_EQ(lost->rolePicture(), "chess_gameover_common/RO_lv0.png");
}

}  // namespace
