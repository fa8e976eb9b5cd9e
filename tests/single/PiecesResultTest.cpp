// The puzzle result panel: passed and failed views, the title by chapter, the buttons' events
// and the remote's keys.
#include "SingleTestSupport.h"
#include "engine/AudioService.h"
#include "models/PVEInfoModel.h"
#include "single/PiecesGameOverScene.h"

namespace {

// Shows the puzzle result panel inside a recording scene and checks what it draws, plays and
// notifies. panel() makes that scene current, creates the panel with the scene as its notify
// target, hands it the result and lets 0.1 s of frames pass. The tests then press remote keys on
// the panel and read the events back from screen->notified. The puzzle configuration sits in a
// shared model, so SetUp clears it before a test starts.
class PiecesResultTest : public SingleFixture {
  protected:
    void SetUp() override {
        SingleFixture::SetUp();
        PVEInfoModel::Get()->clearPVEConfig();
    }
    PiecesGameOverScene* panel(GAMEOVERSTATE state, int levelId) {
        screen = RecordingScene::make("screen", &log);
        // The looping test calls this once per case, so from the second call on a scene is already
        // running and has to be replaced instead of started.
        if (director()->getRunningScene())
            director()->replaceScene(screen);
        else
            director()->runWithScene(screen);
        PiecesGameOverScene* p = PiecesGameOverScene::create();
        if (!p) return nullptr;
        p->m_notifyTarget = screen;
        p->setGameOverResult(state, "", "/tmp/piece.jpg", levelId, 9);
        screen->addChild(p, 10, 409);
        run(0.1f);
        return p;
    }
    RecordingScene* screen = nullptr;
};

TEST_F(PiecesResultTest, PassedAndFailedViewsTheirKeysAndEvents) {
    struct Case {
        GAMEOVERSTATE state;
        const char* picture;
        bool light, rechallenge;
        const char* frame;
        int closeEvent;
        const char* sound;
    } cases[] = {
        {GAMEOVER_WIN, "chess_piecesgameover_new/result_text_Bvictory.png", true, false,
         "btn_close3_select", 503, "gamewin.wav"},
        {GAMEOVER_LOSE, "chess_piecesgameover_new/result_text_Blose.png", false, true,
         "close_select", 504, "gamelose.wav"},
        {GAMEOVER_DRAW, "chess_piecesgameover_new/result_text_Blose.png", false, true,
         "close_select", 504, "gamelose.wav"},
    };
    for (const Case& c : cases) {
        // Without this, a sound played for the previous case would satisfy the search through the
        // played effects below.
        engine::AudioService::getInstance()->clearHistory();
        PiecesGameOverScene* p = panel(c.state, 4);
        ASSERT_NE(p, nullptr);
        auto* result = dynamic_cast<engine::ui::ImageView*>(p->getNodeByName("image_result"));
        EXPECT_EQ(result->getTextureFile(), c.picture);
        EXPECT_EQ(p->getNodeByName("image_light")->isVisible(), c.light);
        EXPECT_EQ(p->getNodeByName("btn_rechallenge")->isVisible(), c.rechallenge);
        EXPECT_TRUE(p->getNodeByName(c.frame)->isVisible());
        EXPECT_EQ(p->picturePath(), "/tmp/piece.jpg");
        bool sound = false;
        for (const auto& e : engine::AudioService::getInstance()->getPlayedEffects())
            sound |= e.file == c.sound;
        EXPECT_TRUE(sound) << c.sound;
        // Right reaches play-again only where it is shown.
        p->receiveKeyCode(22);
        EXPECT_EQ(p->focus(), c.rechallenge ? 2 : 1);
        if (c.rechallenge) {
            EXPECT_TRUE(p->getNodeByName("save_select")->isVisible());
            EXPECT_FALSE(p->getNodeByName("close_select")->isVisible());
            // With the focus on play-again, confirm sends 505. Left then brings the focus back to
            // 1, so that the confirm after this block hits the close button in all three cases.
            p->receiveKeyCode(23);
            ASSERT_EQ(screen->notified.size(), 1u);
            EXPECT_EQ(screen->notified[0].eventId, 505);
            p->receiveKeyCode(21);
            EXPECT_EQ(p->focus(), 1);
            screen->notified.clear();
        }
        p->receiveKeyCode(23);
        ASSERT_EQ(screen->notified.size(), 1u);
        EXPECT_EQ(screen->notified[0].eventId, c.closeEvent);
        screen->notified.clear();
        p->receiveKeyCode(4);
        ASSERT_EQ(screen->notified.size(), 1u);
        EXPECT_EQ(screen->notified[0].eventId, 503) << "back leaves whatever the result";
    }
}

TEST_F(PiecesResultTest, TheTitleNamesTheChapterOrCountsIt) {
    PVEInfoModel* m = PVEInfoModel::Get();
    m->setLastChooseLevel(0);
    ZorOdariClientConfig::TPVEChapter first;
    ASSERT_TRUE(m->getChapterByIndex(0, first));
    // Level id 3 is the fourth of the configuration (ids count from 0).
    EXPECT_EQ(PiecesGameOverScene::levelTitle(3), first.sChapterName + "-第4关");
    // This is a local copy: blanking the chapter name takes effect only once the configuration is
    // handed back with setPVEConfig.
    ZorOdariClientConfig::TPVEConfig config = m->getPVEConfig();
    config.vecPVEChapter[0].sChapterName.clear();
    m->setPVEConfig(config);
    // With no name the title counts the chapter from its index: index 0 becomes 第1章, as level id 3
    // becomes 第4关.
    EXPECT_EQ(PiecesGameOverScene::levelTitle(3), "残局第1章第4关");
    PiecesGameOverScene* p = panel(GAMEOVER_WIN, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(p->getNodeByName("label_levelname"))->getString(),
              "残局第1章第4关");
    m->clearPVEConfig();
}

}  // namespace
