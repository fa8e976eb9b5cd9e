// The campaign level table: set-up from the level, puzzles, the end-of-game bookkeeping and
// report, the result screens and their events, level entries and their answers, the back key,
// the remote's focus groups and the ways out.
#include <filesystem>
#include <fstream>

#include "SingleTestSupport.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "single/CampaignRules.h"
#include "single/PiecesGameOverScene.h"
#include "single/SingleGameOverScene.h"
#include "single/SingleGameScene.h"
#include "single/SingleServices.h"
#include "xqengine/QiPuData.h"

namespace {

// One id for the login, the player record, the preference key and the expected report, which must
// all agree.
constexpr unsigned kUin = 777;
// Level ids count from 0: the first puzzle, the first whole game (the fifth level) and the
// puzzle after it.
constexpr int kPuzzle = 0;
constexpr int kGame = 4;
constexpr int kNext = 5;

// Runs the real table against replaced service hooks that only note what was asked. No server
// answers by itself: a test sends the reply with answer() when it wants one.
class SingleGameTest : public SingleFixture {
  protected:
    void SetUp() override {
        SingleFixture::SetUp();
        // Copied before any hook is replaced, so TearDown can put the whole set back.
        m_saved = SingleServices::get();
        PVEInfoModel::Get()->clearPVEConfig();
        // The login comes before setMe(), which stores a record under this id and then reads it
        // back as my own.
        LoginModel::Get()->setUin(kUin);
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
        setMe(kGame, {});
        SingleServices& s = SingleServices::get();
        // Notes the level and sends nothing back, so the table stays pending until answer() or its
        // time-out.
        s.requestEnterPVE = [this](unsigned level) { entries.push_back(static_cast<int>(level)); };
        s.requestLeavePVE = [this] { ++leaves; };
        // Appends, so a game reported twice shows up as a second entry.
        s.reportPVEGameResult = [this](unsigned uin, int, const auto& results) {
            reportUin = uin;
            reports.insert(reports.end(), results.begin(), results.end());
        };
        // Gives the table a real scene to change to when it leaves; the counter shows how often
        // that happened.
        s.createCampaignMap = [this](int) -> BaseScene* {
            ++maps;
            return RecordingScene::make("map", &log);
        };
        s.campaignStartPosition = nullptr;
        // The folder is not created here, so a table finds no legacy score unless the test writes
        // one.
        s.legacyScoreFolder = m_root + "/legacy/";
    }
    void TearDown() override {
        // The hooks capture this fixture, so they must be gone before it is destroyed. The base
        // TearDown comes last because it removes the folder and the engine singletons.
        SingleServices::get() = m_saved;
        PlayerInfoModel::Get()->clearPlayerInfoData();
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        LoginModel::Get()->setUin(0);
        PVEInfoModel::Get()->clearPVEConfig();
        SingleFixture::TearDown();
    }
    // My record: my current level and my passed levels with their steps.
    static void setMe(int current, std::vector<std::pair<int, int>> passed) {
        ZorOdariCommProto::TPlayerInfo me;
        me.tUserID.uUin = kUin;
        me.sName = "me";
        me.stPVEInfo.iCurrentPVELevel = current;
        for (auto [level, steps] : passed) {
            ZorOdariCommProto::TPlayerPVELevelInfo e;
            e.iLevelID = level;
            e.iStepNum = steps;
            me.stPVEInfo.vecLevelInfo.push_back(e);
        }
        PlayerInfoModel::Get()->setPlayerInfoData(&me);
        // The box keeps the highest level it saw; each case starts from its own.
        PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.iCurrentPVELevel = current;
    }
    // Returns -1 when the level has no entry, which differs from a stored 0.
    static int storedSteps(int level) {
        for (const auto& e : PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.vecLevelInfo)
            if (e.iLevelID == level) return e.iStepNum;
        return -1;
    }
    // prepareLevel() must succeed before the table is created, since create() takes no level. The
    // 18 frames that follow let the game begin. Null means the level was refused or the table
    // could not be made.
    SingleGameScene* level(int id) {
        if (!SingleGameScene::prepareLevel(id)) return nullptr;
        return show(SingleGameScene::create(), 0.3f);
    }
    // Red mates with the rook's move from (3, 6) to (3, 3).
    static void mateInOne(SingleGameScene* t) {
        // Codes: 8 red king, 12 red rook, 16 black king. The rook on rank 4 already bars (7, 4).
        // The other rook's arrival on rank 3 checks the king on (7, 3) and also covers (6, 3) and
        // (8, 3), so no square is left.
        setPosition(t, {{sq(6, 12), 8}, {sq(11, 4), 12}, {sq(3, 6), 12}, {sq(7, 3), 16}});
    }
    static void playMate(SingleGameScene* t) {
        mateInOne(t);
        // The first press picks the rook up and the second moves it. The game is over when this
        // returns, with one player move counted.
        press(t, sq(3, 6));
        press(t, sq(3, 3));
    }
    static void answer(SingleGameScene* t, int id, unsigned param) {
        Msg m;
        m.id = id;
        m.param = param;
        EXPECT_EQ(t->execute(&m), 0) << "the table consumes no message";
    }
    // Null for a missing child and for one of another type, so a non-null result proves both the
    // tag and the class.
    template <typename T>
    static T* child(engine::Node* t, int tag) {
        return dynamic_cast<T*>(t->getChildByTag(tag));
    }
    static size_t filesIn(const std::string& dir) {
        // directory_iterator throws on a folder that does not exist, and no folder simply means no
        // record yet.
        if (!std::filesystem::exists(dir)) return 0;
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().string().find("rurivOR.che") != std::string::npos) ++n;
        return n;
    }
    std::vector<int> entries;
    int leaves = 0;
    int maps = 0;
    unsigned reportUin = 0;
    std::vector<ZorOdariZoneProto::TPVEGameResult> reports;
    std::vector<Seen> log;

  private:
    // The hooks as they were before SetUp.
    SingleServices m_saved;
};

TEST_F(SingleGameTest, AnOrdinaryLevelSetsUpFromItsRecordAndStartsAtOnce) {
    // Set before the table is built, so that its label can show it.
    PVEInfoModel::Get()->setCurEnergyValue(17);
    SingleGameScene* t = level(kGame);
    ASSERT_NE(t, nullptr);
    const auto& record = t->levelRecord();
    ASSERT_EQ(record.iID, kGame);
    EXPECT_FALSE(t->isPuzzle());
    EXPECT_TRUE(SingleBaseGame::isBeginGame) << "the game starts after the first frame";
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(t->getNodeByName("guannum"))->getString(),
              record.sLvlName);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(t->getNodeByName("guanname"))->getString(),
              record.sHeroName);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(t->getNodeByName("numberLabel"))->getString(), "17");
    EXPECT_EQ(t->getNodeByName("btn_pass"), nullptr) << "no record button on an ordinary level";
    EXPECT_EQ(t->getNodeByName("btn_help"), nullptr);
    EXPECT_FALSE(t->startCopy()->isVisible()) << "the campaign never shows the start copy";
    EXPECT_EQ(CXQAI::pos.m_squares[sq(7, 12)], 8) << "the standard start";
    EXPECT_EQ(CXQAI::GetDiffculty(), record.iAILevel);
    // The notice is still up after the 0.3 s in level(); another 1.2 s must be enough for it to
    // close.
    ASSERT_NE(t->energyNotice(), nullptr) << "my current level costs energy";
    run(1.2f);
    EXPECT_EQ(t->energyNotice(), nullptr) << "the notice closed itself and was let go";
    EXPECT_TRUE(entries.empty()) << "the table itself asks nothing at set-up";
    // The menu is the campaign's.
    t->onBtnEventCallBack(t->getNodeByName("meunBtn"), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(t->menuOpen());
    EXPECT_NE(t->menuWidget("againBtn"), nullptr);
}

TEST_F(SingleGameTest, EndOfGameBookkeeping) {
    struct Case {
        const char* name;
        int current;
        std::vector<std::pair<int, int>> passed;
        GAMEOVERSTATE state;
        // The reported result is 0 for a win and 1 for both loss and draw, while the score tells
        // those two apart. stepsAfter is -1 where no entry may be made.
        int scoreChange, reportResult, currentAfter, stepsAfter;
        // Expected only for the win that passes the level for the first time.
        bool flag;
    } cases[] = {
        {"win at my current level", kGame, {}, GAMEOVER_WIN, 5, 0, kNext, 1, true},
        {"win on a passed level, fewer steps",
         kNext,
         {{kGame, 3}},
         GAMEOVER_WIN,
         5,
         0,
         kNext,
         1,
         false},
        {"win on a passed level, more steps",
         kNext,
         {{kGame, 0}},
         GAMEOVER_WIN,
         5,
         0,
         kNext,
         0,
         false},
        {"loss", kGame, {}, GAMEOVER_LOSE, -5, 1, kGame, -1, false},
        {"draw", kGame, {}, GAMEOVER_DRAW, 0, 1, kGame, -1, false},
    };
    // For this player the key reads "777|0|PVE_SHOW_FLAG_ANIMATION".
    const std::string flagKey = std::to_string(kUin) + "|0|PVE_SHOW_FLAG_ANIMATION";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preference outlasts the table, so the flag from the first win would otherwise still
        // be set in the later cases.
        engine::UserDefault::getInstance()->setIntegerForKey(flagKey.c_str(), 0);
        setMe(c.current, c.passed);
        reports.clear();
        SingleGameScene* t = level(kGame);
        ASSERT_NE(t, nullptr);
        // Read from the table first, so each case checks the change and not a total that earlier
        // cases may have moved.
        const int score = t->score(), games = t->games(), wins = t->wins();
        // A win is played out so that its step count is real: one move replaces a stored 3 but not
        // a stored 0. Loss and draw need no moves and are declared directly.
        if (c.state == GAMEOVER_WIN)
            playMate(t);
        else
            t->gameOver(c.state);
        EXPECT_EQ(t->score(), score + c.scoreChange);
        EXPECT_EQ(t->games(), games + 1);
        EXPECT_EQ(t->wins(), wins + (c.state == GAMEOVER_WIN ? 1 : 0));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reportUin, kUin);
        EXPECT_EQ(reports[0].iTag0, c.reportResult);
        EXPECT_EQ(reports[0].iTag1, kGame);
        EXPECT_EQ(reports[0].iTag2, c.state == GAMEOVER_WIN ? 1 : 0);
        EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.iCurrentPVELevel, c.currentAfter);
        EXPECT_EQ(storedSteps(kGame), c.stepsAfter);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(flagKey.c_str(), 0),
                  c.flag ? 1 : 0);
        EXPECT_FALSE(SingleBaseGame::isBeginGame);
        EXPECT_FALSE(t->keysEnabled());
        // A return of 0 means the key was not taken; compare the refused puzzle, where it returns
        // 1.
        EXPECT_EQ(t->onKeyBackReleased(), 0) << "back is not taken until the result closes";
    }
}

TEST_F(SingleGameTest, AWonLevelShowsItsStarsAndKeepsItsRecord) {
    SingleGameScene* t = level(kGame);
    ASSERT_NE(t, nullptr);
    playMate(t);
    // The end of the game does not open the screen at once; it takes the 0.6 s below.
    EXPECT_EQ(child<SingleGameOverScene>(t, DanjiGameScene::kPanelTag), nullptr);
    run(0.6f);
    auto* panel = child<SingleGameOverScene>(t, DanjiGameScene::kPanelTag);
    ASSERT_NE(panel, nullptr) << "the result screen, half a second after the end";
    EXPECT_EQ(panel->result(), 0);
    // The mate took one move, well inside the 30 that earn three stars.
    EXPECT_EQ(panel->stars(), 3);
    EXPECT_EQ(filesIn(Utils::getWritableDir("savefupan")), 1u) << "a won game keeps its record";
    // The result screen takes the remote: its focus starts on close, which leaves the level.
    ASSERT_NE(panel->focused(), nullptr);
    EXPECT_EQ(panel->focused()->getName(), "close");
    // The key is given to the table, which hands it to the open result screen.
    t->receiveKeyCode(23);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(maps, 1) << "back to the chapter map";
}

TEST_F(SingleGameTest, AfterALossTheRemotePlaysAgainAndTheServerIsAsked) {
    SingleGameScene* t = level(kGame);
    ASSERT_NE(t, nullptr);
    t->gameOver(GAMEOVER_LOSE);
    run(0.6f);
    auto* panel = child<SingleGameOverScene>(t, DanjiGameScene::kPanelTag);
    ASSERT_NE(panel, nullptr);
    t->receiveKeyCode(23);  // close: back to the table
    // A few frames for the closed screen to be removed from the table.
    run(0.1f);
    EXPECT_EQ(child<SingleGameOverScene>(t, DanjiGameScene::kPanelTag), nullptr);
    EXPECT_TRUE(t->keysEnabled());
    EXPECT_TRUE(t->againCopy()->isVisible());
    EXPECT_FALSE(t->newCopy()->isVisible());
    EXPECT_TRUE(t->startFocus()->isVisible()) << "the frame on the play-again copy";
    t->receiveKeyCode(23);
    // Comparing the whole list also proves that nothing was asked earlier, at set-up or on the
    // loss.
    ASSERT_EQ(entries, std::vector<int>{kGame}) << "a level that costs energy is asked for again";
    EXPECT_TRUE(t->entryPending());
    EXPECT_FALSE(SingleBaseGame::isBeginGame) << "the game waits for the answer";
    // Zero accepts the entry, and the game begins inside this call, with no frame needed.
    answer(t, MSG_ENTER_PVE_RESULT, 0);
    EXPECT_TRUE(SingleBaseGame::isBeginGame);
    EXPECT_FALSE(t->entryPending());
    // An answer nobody asked for starts nothing.
    press(t, sq(10, 10));
    press(t, sq(7, 10));
    ASSERT_EQ(t->playerMoves(), 1);
    // A restart would put the move count back to 0. It stays at 1, from the cannon's move to the
    // middle file, so the running game was left alone.
    answer(t, MSG_ENTER_PVE_RESULT, 0);
    EXPECT_EQ(t->playerMoves(), 1);
}

TEST_F(SingleGameTest, ARefusedOrSilentEntry) {
    SingleGameScene* t = level(kGame);
    ASSERT_NE(t, nullptr);
    t->gameOver(GAMEOVER_LOSE);
    run(0.6f);
    // Event 505 is the result screen's play-again, and it leads to the same entry request as the
    // copy on the table.
    t->notifyEvent(child<SingleGameOverScene>(t, DanjiGameScene::kPanelTag), 505, 0);
    ASSERT_TRUE(t->entryPending());
    // A value other than zero is a refusal: a dialog opens and no game starts.
    answer(t, MSG_ENTER_PVE_RESULT, 2);
    ASSERT_NE(t->dialog(), nullptr);
    EXPECT_EQ(t->dialog()->getTag(), kDialogTag);
    EXPECT_FALSE(SingleBaseGame::isBeginGame);
    t->notifyEvent(t->dialog(), 443, DIALOG_FIRST_BUTTON);
    EXPECT_EQ(t->dialog(), nullptr);

    // No answer: after three seconds the login is checked, then the table gives up.
    t->onBtnEventCallBack(t->againCopy(), engine::ui::Widget::TouchEventType::ENDED);
    ASSERT_TRUE(t->entryPending());
    run(3.1f);
    EXPECT_EQ(t->getChildByTag(kDialogTag), nullptr) << "still logged in: no offline dialog";
    // Together with the 3.1 s before, this ends 0.1 s past the time-out.
    run(SingleGameScene::kEntryTimeout - 3.0f);
    EXPECT_FALSE(t->entryPending());
    EXPECT_NE(t->getChildByTag(SingleGameScene::kNoticeTag), nullptr) << "the time-out notice";
    EXPECT_TRUE(t->againCopy()->isVisible()) << "and the player can try again";

    // Logged out meanwhile: the offline dialog after three seconds.
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    // The earlier time-out cleared the pending entry, so this press makes a new request with its
    // own three-second check.
    t->onBtnEventCallBack(t->againCopy(), engine::ui::Widget::TouchEventType::ENDED);
    run(3.1f);
    EXPECT_NE(t->getChildByTag(kDialogTag), nullptr);
}

TEST_F(SingleGameTest, ThePuzzleLevelPlacesItsMenAndEndsOnThePuzzleResult) {
    SingleGameScene* t = level(kPuzzle);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->isPuzzle());
    ASSERT_TRUE(SingleBaseGame::isBeginGame);
    // The first puzzle: red king (5, 10), black king (4, 3), red knight (1, 8), red rook (3, 1).
    EXPECT_EQ(CXQAI::pos.m_squares[campaign::puzzleSquare(5, 10)], 8);
    EXPECT_EQ(CXQAI::pos.m_squares[campaign::puzzleSquare(4, 3)], 16);
    EXPECT_EQ(CXQAI::pos.m_squares[campaign::puzzleSquare(1, 8)], 11);
    EXPECT_EQ(CXQAI::pos.m_squares[campaign::puzzleSquare(3, 1)], 12);
    EXPECT_EQ(QiPuData::qipuChessman.size(), 256u) << "the set-up goes into the record";
    // With 16 squares to a row, 59 is 3 x 16 + 11, file 11 on rank 3, and 195 is 12 x 16 + 3, file
    // 3 on rank 12. Puzzle columns therefore run against the engine's files, while rows run the
    // same way, two higher.
    EXPECT_EQ(campaign::puzzleSquare(1, 1), 59);
    EXPECT_EQ(campaign::puzzleSquare(9, 10), 195);
    // The picture needs some frames to be drawn and written before its file can be looked for.
    run(0.2f);
    EXPECT_TRUE(std::filesystem::exists(SingleGameScene::startPicturePath()))
        << "the start picture of the result screen";
    press(t, campaign::puzzleSquare(3, 1));
    // The rook checks down column 4, which also covers (4, 2). On (5, 3) the black king would face
    // the red king along the open column 5, so this is mate.
    press(t, campaign::puzzleSquare(4, 1));
    EXPECT_FALSE(SingleBaseGame::isBeginGame);
    run(0.8f);
    auto* panel = child<PiecesGameOverScene>(t, DanjiGameScene::kPanelTag);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->result(), 0);
    EXPECT_EQ(panel->picturePath(), SingleGameScene::startPicturePath());
    // A puzzle's record goes to another folder than the savefupan one of an ordinary won game.
    EXPECT_EQ(filesIn(Utils::getWritableDir("autofupan")), 1u) << "the automatic record";

    // Played again, the record button shows; up from my head reaches it, left leaves it for
    // the board group.
    setMe(kGame, {{kPuzzle, 1}});
    SingleGameScene* again = level(kPuzzle);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->recordButton(), nullptr);
    EXPECT_TRUE(again->recordButton()->isVisible());
    again->gameOver(GAMEOVER_LOSE);
    run(0.8f);
    // Event 504 closes the result and gives the keys back to the table, which the focus steps
    // below need.
    again->notifyEvent(child<BaseScene>(again, DanjiGameScene::kPanelTag), 504, 0);
    // Moves the focus by hand from group 2 to group 3, the one from which up (19) leads to the
    // record button.
    again->setTVFocus(2, false);
    again->setTVFocus(3, true);
    again->receiveKeyCode(19);
    EXPECT_EQ(again->focusGroup(), SingleGameScene::kRecordFocusGroup);
    EXPECT_TRUE(again->getNodeByName("btn_passFocus")->isVisible());
    again->receiveKeyCode(21);
    EXPECT_EQ(again->focusGroup(), 2);
}

TEST_F(SingleGameTest, AFailedBoardPictureStillOpensThePuzzleResult) {
    SingleGameScene* t = level(kPuzzle);
    ASSERT_NE(t, nullptr);
    t->gameOver(GAMEOVER_LOSE);
    run(0.5f);
    // The picture's answer is lost: the screen comes after the wait anyway.
    t->screenShotCallBack(t, SingleGameScene::startPicturePath());
    // By now 3.7 s have passed since the end of the game, enough for the table to stop waiting and
    // open the screen.
    run(3.2f);
    auto* panel = child<PiecesGameOverScene>(t, DanjiGameScene::kPanelTag);
    ASSERT_NE(panel, nullptr);
    t->receiveKeyCode(23);  // close after a loss: back to the table
    run(0.1f);
    EXPECT_TRUE(t->keysEnabled());
    EXPECT_TRUE(t->againCopy()->isVisible());
}

TEST_F(SingleGameTest, APuzzleThatIsNoPositionIsRefused) {
    struct Case {
        const char* name;
        // Each man is code, column, row. Column 10 is off a board of nine, the rook on (4, 3)
        // shares the black king's square, and the last list has no code 16.
        std::vector<ZorOdariClientConfig::TChessInfo> men;
    } cases[] = {
        {"no configuration", {}},
        {"off the grid", {{8, 5, 10}, {16, 4, 3}, {12, 10, 1}}},
        {"two men on a square", {{8, 5, 10}, {16, 4, 3}, {12, 4, 3}}},
        {"no black king", {{8, 5, 10}, {12, 3, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PVEInfoModel* m = PVEInfoModel::Get();
        // Drops the changes of the case before, so each one edits a fresh configuration.
        m->clearPVEConfig();
        ZorOdariClientConfig::TPVEConfig config = m->getPVEConfig();
        // Points the puzzle at layout 999, which exists only if it is added below.
        for (auto& l : config.vecPVELevel)
            if (l.iID == kPuzzle) l.iPiecesID = 999;
        m->setPVEConfig(config);
        ZorOdariClientConfig::TPiecesConfig pieces = m->getPiecesConfig();
        // An empty list adds no layout, which leaves the level pointing at an id with nothing
        // behind it.
        if (!c.men.empty()) {
            ZorOdariClientConfig::TPiecesInfo layout;
            layout.iID = 999;
            layout.vecChessInfo = c.men;
            pieces.vecPiecesInfo.push_back(layout);
        }
        m->setPiecesConfig(pieces);
        SingleGameScene* t = level(kPuzzle);
        // The refusal comes from the table itself: the level can be prepared and the table is
        // shown, but its game never begins.
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->refused());
        EXPECT_FALSE(SingleBaseGame::isBeginGame);
        EXPECT_NE(t->getChildByTag(SingleGameScene::kNoticeTag), nullptr);
        EXPECT_EQ(t->onKeyBackReleased(), 1) << "the player can still leave";
        ASSERT_NE(t->dialog(), nullptr);
    }
}

TEST_F(SingleGameTest, BackAndTheQuitDialog) {
    SingleGameScene* t = level(kGame);
    ASSERT_NE(t, nullptr);
    t->receiveKeyCode(4);
    ASSERT_NE(t->dialog(), nullptr);
    // Event 414 is the quit dialog's answer, and its first button is cancel.
    t->notifyEvent(t->dialog(), 414, DIALOG_FIRST_BUTTON);
    EXPECT_EQ(t->dialog(), nullptr);
    EXPECT_TRUE(SingleBaseGame::isBeginGame) << "cancel keeps the game going";
    t->receiveKeyCode(4);
    // Read before leaving, because a loss would take five points and leaving must not.
    const int score = t->score();
    t->notifyEvent(t->dialog(), 414, DIALOG_CLOSED);
    EXPECT_TRUE(t->leaving()) << "the dialog's close leaves the level too";
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(maps, 1);
    EXPECT_EQ(t->score(), score) << "leaving costs no points";
    // The table is already leaving, so a late answer, here even without a sender, must not open a
    // second map.
    t->notifyEvent(nullptr, 414, DIALOG_SECOND_BUTTON);
    EXPECT_EQ(maps, 1) << "a second answer does nothing";
}

TEST_F(SingleGameTest, AfterAWinTheRemoteReachesReplayAndNext) {
    // The level played is already passed and the next one is my current level, so moving on has to
    // be asked for.
    setMe(kNext, {{kGame, 9}});
    SingleGameScene* t = level(kGame);
    ASSERT_NE(t, nullptr);
    playMate(t);
    run(0.6f);
    // Closed without leaving (as when the screen cannot be made): the two copies of a win.
    t->notifyEvent(child<BaseScene>(t, DanjiGameScene::kPanelTag), 504, 0);
    ASSERT_TRUE(t->newCopy()->isVisible());
    ASSERT_TRUE(t->nextCopy()->isVisible());
    EXPECT_FALSE(t->againCopy()->isVisible());
    EXPECT_TRUE(t->startFocus()->isVisible());
    EXPECT_EQ(t->startFocus()->getPosition(), t->newCopy()->getPosition());
    // The focus starts on the replay copy, index 0, and right moves it to the next-level copy,
    // index 1.
    t->receiveKeyCode(22);
    EXPECT_EQ(t->resultFocus(), 1);
    EXPECT_EQ(t->startFocus()->getPosition(), t->nextCopy()->getPosition());
    t->receiveKeyCode(23);
    ASSERT_EQ(entries, std::vector<int>{kNext}) << "the next level is asked for";
    // The table switches its level, the model's entered level and the search difficulty when it
    // asks, before the answer arrives; the answer then starts the game.
    EXPECT_EQ(t->level(), kNext);
    EXPECT_EQ(PVEInfoModel::Get()->enterLevelId, kNext);
    EXPECT_EQ(CXQAI::GetDiffculty(), t->levelRecord().iAILevel);
    answer(t, MSG_ENTER_PVE_RESULT, 0);
    EXPECT_TRUE(SingleBaseGame::isBeginGame);
    EXPECT_TRUE(t->isPuzzle()) << "the level after the game is a puzzle";
}

TEST_F(SingleGameTest, TheLastLevelHasNoNext) {
    const auto& levels = PVEInfoModel::Get()->getPVEConfig().vecPVELevel;
    ASSERT_FALSE(levels.empty());
    const int last = levels.back().iID;
    // Marks the last level as passed, with my current level one past the end of the list.
    setMe(last + 1, {{last, 9}});
    SingleGameScene* t = level(last);
    ASSERT_NE(t, nullptr);
    // Shows the copies of a win without playing the level, which keeps the test independent of
    // what that level is.
    t->resetUI(GAMEOVER_WIN);
    t->onBtnEventCallBack(t->nextCopy(), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(t->level(), last);
    EXPECT_NE(t->getChildByTag(SingleGameScene::kNoticeTag), nullptr);
    // An id past the list is refused here, before any table is made.
    EXPECT_FALSE(SingleGameScene::prepareLevel(last + 1));
}

TEST_F(SingleGameTest, HeadPicturesFillTheFrameWhateverTheirSize) {
    SingleGameScene* t = level(kGame);
    ASSERT_NE(t, nullptr);
    for (const char* picture : {"chess_gameover_common/light.png", "defaultHead.png"}) {
        SCOPED_TRACE(picture);
        t->loadAIHeader("head_other", picture);
        engine::Node* head = t->headSprite(1);
        ASSERT_NE(head, nullptr);
        // Drawn size is content size times scale, and it must come to 100 on both axes within half
        // a unit.
        EXPECT_NEAR(head->getContentSize().width * head->getScaleX(), 100.0f, 0.5f);
        EXPECT_NEAR(head->getContentSize().height * head->getScaleY(), 100.0f, 0.5f);
    }
}

TEST_F(SingleGameTest, TheScoreFileAndItsLegacyFolder) {
    std::filesystem::create_directories(m_root + "/legacy");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // table reads it. The first line is the score and the third the games.
    std::ofstream(m_root + "/legacy/singleInfo.dat") << "40\n3\n7\n";
    SingleGameScene* t = level(kGame);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->score(), 40);
    EXPECT_EQ(t->games(), 7);
    EXPECT_TRUE(std::filesystem::exists(SingleGameScene::campaignScoreFilePath()))
        << "the legacy values are written at once";
    // A score of 10000001 is not accepted, and the two plausible values beside it are dropped with
    // it. The legacy file is still there, so a score of 0 and not 40 also shows that it is not
    // read again.
    std::ofstream(SingleGameScene::campaignScoreFilePath()) << "10000001\n1\n1\n";
    SingleGameScene* again = level(kGame);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->score(), 0);
    EXPECT_EQ(again->wins(), 0);
    EXPECT_EQ(again->games(), 0);
}

}  // namespace
