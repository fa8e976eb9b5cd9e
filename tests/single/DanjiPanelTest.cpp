// The result panel, the saved record and the difficulty screen.
#include <filesystem>
#include <fstream>

#include "SingleTestSupport.h"
#include "engine/AudioService.h"
#include "engine/FileUtils.h"
#include "frame/DialogNewScene.h"
#include "frame/FrameServices.h"
#include "single/DanjiGameOverScene.h"
#include "single/SingleSelectScene.h"
#include "util/SoundManager.h"
#include "xqengine/QiPuData.h"

namespace {

// The fixture puts a result panel on a RecordingScene, so each event the panel reports lands in
// screen->notified and can be compared by id. Tests drive it with raw key codes and read its nodes
// by name. The same fixture also serves the tests of saved records and of the difficulty screen,
// which bring up their own scenes.
class DanjiPanelTest : public SingleFixture {
  protected:
    // A panel on a plain screen, reporting to it.
    DanjiGameOverScene* panel(GAMEOVERSTATE state, int difficulty,
                              const std::string& drawReason = "") {
        screen = RecordingScene::make("screen", &log);
        // A test may call this once per table row. The first call finds no running scene and has
        // to start one; later calls replace the scene of the row before.
        if (director()->getRunningScene())
            director()->replaceScene(screen);
        else
            director()->runWithScene(screen);
        DanjiGameOverScene* p = DanjiGameOverScene::create();
        if (!p) return nullptr;
        // The target is set before any key is sent, because the tests read the panel's events from
        // this screen.
        p->m_notifyTarget = screen;
        p->setGameOverResult(state, "", "", difficulty, drawReason);
        screen->addChild(p, 10, DanjiGameScene::kPanelTag);
        run(0.1f);
        return p;
    }
    // The text of the notice the panel shows; empty when none.
    static std::string noticeText(DanjiGameOverScene* p) {
        // The notice is found by its type among the panel's direct children. A notice without a
        // label gives "?", so it can't be mistaken for the empty string that means no notice.
        for (auto* c : p->getChildren())
            if (auto* d = dynamic_cast<DialogNewScene*>(c))
                return d->m_label1 ? d->m_label1->getString() : "?";
        return "";
    }
    // Set anew by each panel() call, so a row starts with an empty list of notices and a pointer
    // kept from an earlier row is out of date.
    RecordingScene* screen = nullptr;
};

TEST_F(DanjiPanelTest, ResultPictureTitleAndTheEventOfClose) {
    // One row per result. The win expects 503 when closed and the light shown; the loss and the
    // draw both expect 504 and no light, and differ in the picture, the reason text and the losing
    // sound.
    struct Case {
        GAMEOVERSTATE state;
        int difficulty;
        const char* picture;
        const char* title;
        int closeEvent;
        bool light;
        const char* reason;
        bool loseSound;
    } cases[] = {
        {GAMEOVER_WIN, 8, "chess_gameover_common/result_text_win.png", "特级大师", 503, true, "",
         false},
        {GAMEOVER_LOSE, 2, "chess_gameover_common/result_text_lose.png", "中级棋手", 504, false, "",
         true},
        // A draw is shown as a draw with its reason, and without the losing sound.
        {GAMEOVER_DRAW, 4, "chess_gameover_common/result_text_draw.png", "高级棋手", 504, false,
         "步数已满，判为和棋", false},
    };
    for (const Case& c : cases) {
        // Without this, the sound of the lost row would still be in the history when the draw is
        // checked.
        engine::AudioService::getInstance()->clearHistory();
        DanjiGameOverScene* p = panel(c.state, c.difficulty, c.reason);
        ASSERT_NE(p, nullptr);
        auto* result = dynamic_cast<engine::ui::ImageView*>(p->getNodeByName("image_result"));
        EXPECT_EQ(result->getTextureFile(), c.picture);
        EXPECT_EQ(p->getNodeByName("image_light")->isVisible(), c.light);
        auto* title = dynamic_cast<engine::ui::Text*>(p->getNodeByName("label_levelname"));
        EXPECT_EQ(title->getString(), c.title);
        auto* reason = dynamic_cast<engine::ui::Text*>(p->getNodeByName("label_reason"));
        ASSERT_NE(reason, nullptr);
        // The label must be visible exactly when the reason has a first character, so the win and
        // the loss, with "", expect it hidden.
        EXPECT_EQ(reason->isVisible(), *c.reason != 0);
        EXPECT_EQ(reason->getString(), c.reason);
        // Other effects may be played too; the flag only gathers whether gamelose.wav was among
        // them.
        bool lost = false;
        for (const auto& e : engine::AudioService::getInstance()->getPlayedEffects())
            lost |= e.file == "gamelose.wav";
        EXPECT_EQ(lost, c.loseSound) << c.state;
        for (const char* hidden : {"btn_close2", "btn_close3", "btn_rechallenge", "btn_save2"})
            EXPECT_FALSE(p->getNodeByName(hidden)->isVisible()) << hidden;
        // Drops whatever was reported so far, so that the count of one belongs to the next key
        // alone.
        screen->notified.clear();
        // No arrow key has been sent yet, so this presses whatever has the focus when the panel
        // opens.
        p->receiveKeyCode(23);
        ASSERT_EQ(screen->notified.size(), 1u);
        EXPECT_EQ(screen->notified[0].eventId, c.closeEvent);
        screen->notified.clear();
        p->receiveKeyCode(4);
        ASSERT_EQ(screen->notified.size(), 1u);
        EXPECT_EQ(screen->notified[0].eventId, 503) << "back always reports 503";
    }
}

TEST_F(DanjiPanelTest, EverySaveOutcomeIsToldAndOnlyAFailedWriteMayBeTriedAgain) {
    using Outcome = DanjiGameOverScene::SaveOutcome;
    // brightAfter says whether the save button can still be used once the outcome is told: only
    // the failed write leaves it bright.
    struct Case {
        Outcome outcome;
        const char* notice;
        bool brightAfter;
    } cases[] = {
        {Outcome::Saved, "收藏成功!", false},
        {Outcome::NothingToSave, "还没有走棋，没有棋谱可收藏", false},
        {Outcome::WriteFailed, "收藏失败，棋谱没有保存", true},
    };
    for (const Case& c : cases) {
        DanjiGameOverScene* p = panel(GAMEOVER_LOSE, 1);
        ASSERT_NE(p, nullptr);
        // The answer is given from inside the notification, so the outcome is already set when
        // receiveKeyCode returns. The lambda holds a reference to the row and a pointer to this
        // row's panel, which is why it is cleared at the end of each pass.
        screen->onNotify = [p, &c](const RecordingScene::Notice& n) {
            if (n.eventId == 502) p->setSaveOutcome(c.outcome);
        };
        p->receiveKeyCode(22);
        EXPECT_EQ(p->focus(), 2);
        EXPECT_TRUE(p->getNodeByName("save_select")->isVisible());
        p->receiveKeyCode(23);
        ASSERT_EQ(screen->notified.size(), 1u);
        EXPECT_EQ(screen->notified[0].eventId, 502);
        EXPECT_EQ(noticeText(p), c.notice);
        EXPECT_EQ(p->getNodeByName("btn_save")->isBright(), c.brightAfter);
        // Moves the focus off the save button and back, to show that dimming it does not take it
        // out of the key order.
        p->receiveKeyCode(21);
        p->receiveKeyCode(22);
        EXPECT_EQ(p->focus(), 2) << "right reaches the save button, dim or not";
        p->receiveKeyCode(23);
        // After WriteFailed the second press sends 502 again, making two notices; after the other
        // outcomes the count stays at one.
        EXPECT_EQ(screen->notified.size(), c.brightAfter ? 2u : 1u) << "a dim button does nothing";
        screen->onNotify = nullptr;
    }
}

TEST_F(DanjiPanelTest, KeptRecordsGetTheirIndexEntryAndDistinctNamesInOneSecond) {
    DanjiGameScene* t = table();
    ASSERT_NE(t, nullptr);
    SingleBaseGame::initQiPuVec();
    // One move is recorded, which is where the "1" expected in STEPCONUT comes from.
    SingleBaseGame::addMoveCmdToQiPuVec(-1, true, opoint(10, 10), opoint(7, 10), 1);
    // Both passes give identical arguments, including the time 1425690330, so a name built from
    // these values alone would make the second record overwrite the first. Two index entries show
    // that the names differ.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(t->saveQiPuVecToFile(" 初级棋手", 100, "me", 5, 0, 0, 1, false, true,
                                         1425690330, "", "", "人机对战", 7, 2, 0));
    engine::ValueMap index = SingleBaseGame::getQiPuInfo(false);
    ASSERT_EQ(index.size(), 2u);
    std::string folder = Utils::getWritableDir("savefupan");
    for (const auto& [name, entry] : index) {
        EXPECT_TRUE(std::filesystem::exists(folder + name)) << name;
        // The suffix "rurivOR.che" is 11 characters long. The part before it is left open, since
        // it has to vary between the two records.
        EXPECT_EQ(name.substr(name.size() - 11), "rurivOR.che");
        const engine::ValueMap& e = entry.asValueMap();
        // The exact count means that adding or dropping a field of the index entry needs a change
        // here as well.
        EXPECT_EQ(e.size(), 14u);
        EXPECT_EQ(e.at("TIME").asString(), "1425690330");
        EXPECT_EQ(e.at("ISSINGLE").asString(), "1");
        EXPECT_EQ(e.at("TITLE").asString(), "人机对战");
        EXPECT_EQ(e.at("STEPCONUT").asString(), "1");
        EXPECT_EQ(e.at("MY_UIN").asString(), "7");
    }
    EXPECT_EQ(SingleBaseGame::getPiecesQiPuSaveFileName(10001, 1, 25), "10001_1_25_rurivOR.che");
    // An automatic record of a level has one name and replaces itself.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(t->saveQiPuVecToFile("x", 100, "me", 5, 0, 0, 1, true, true, 1, "", "", "",
                                         10001, 1, 25));
    // Kept and automatic records are listed separately: false above gave the two kept ones, true
    // gives the single automatic one left after two saves.
    EXPECT_EQ(SingleBaseGame::getQiPuInfo(true).size(), 1u);
    // A record folder that cannot be written is reported.
    std::filesystem::remove_all(folder);
    // A plain file now takes the folder's name, so no record can be created beneath it. The last
    // character is cut because the folder path ends in a separator, as folder + name above relies
    // on.
    std::ofstream(folder.substr(0, folder.size() - 1)) << "not a folder";
    EXPECT_FALSE(
        t->saveQiPuVecToFile("x", 100, "me", 5, 0, 0, 1, false, true, 99, "", "", "", 1, 1, 0));
}

// Stands in for the services that open the login screen: it returns a plain recording scene and
// counts the calls, so the test can tell that the back key asked for exactly one.
class SelectServices : public FrameServices {
  public:
    BaseScene* createLoginScene() override {
        ++logins;
        return RecordingScene::make("login", nullptr);
    }
    int logins = 0;
};

TEST_F(DanjiPanelTest, DifficultyScreenKeysAndButtons) {
    // The number of down presses and the difficulty that must follow. The values are not
    // consecutive: two presses give 4 and three give 7. Nine presses go past the end and must stay
    // on the last item, 8.
    struct Case {
        int downs;
        int difficulty;
    } cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 7}, {4, 8}, {9, 8}};
    for (const Case& c : cases) {
        SingleSelectScene* s = SingleSelectScene::create();
        ASSERT_NE(s, nullptr);
        director()->runWithScene(s);
        run(0.1f);
        for (int i = 0; i < c.downs; ++i) s->receiveKeyCode(20);
        // The highlight's name is built from the focused item, counted from 1, so with no presses
        // it is level1BtnSelect.
        EXPECT_TRUE(
            s->getNodeByName(("level" + std::to_string(s->focusedItem()) + "BtnSelect").c_str())
                ->isVisible());
        s->receiveKeyCode(23);
        // The chosen number is used twice, as the difficulty and as the thinking time.
        EXPECT_EQ(CXQAI::GetDiffculty(), c.difficulty);
        EXPECT_EQ(CXQAI::GetThinkOverTime(), c.difficulty);
        run(0.1f);
        EXPECT_NE(dynamic_cast<DanjiGameScene*>(director()->getRunningScene()), nullptr);
        // Each row ends in a running table, so the director and the pieces are thrown away and the
        // fixture is set up again. This also runs after the last row and gives the key checks
        // below a fresh director.
        engine::Director::destroyInstance();
        SingleXqPiece::delXqPiece();
        SetUp();
    }
    SelectServices services;
    // The services object lives on this function's stack, so it has to be uninstalled before the
    // test returns.
    FrameServices::install(&services);
    SingleSelectScene* s = SingleSelectScene::create();
    director()->runWithScene(s);
    run(0.1f);
    s->receiveKeyCode(19);
    EXPECT_EQ(s->focusedItem(), 1) << "up stops at the first";
    // Left moves to the back button's column: its highlight appears and the difficulty's is
    // hidden, while the focused item is kept for the return.
    s->receiveKeyCode(21);
    EXPECT_EQ(s->focusColumn(), 2);
    EXPECT_TRUE(s->getNodeByName("backbtnSelect")->isVisible());
    EXPECT_FALSE(s->getNodeByName("level1BtnSelect")->isVisible());
    s->receiveKeyCode(20);
    EXPECT_EQ(s->focusedItem(), 1) << "up and down only in the difficulty column";
    s->receiveKeyCode(22);
    EXPECT_TRUE(s->getNodeByName("level1BtnSelect")->isVisible());
    s->receiveKeyCode(4);
    EXPECT_EQ(services.logins, 1) << "back opens the login screen";
    run(0.1f);
    FrameServices::install(nullptr);
}

}  // namespace
