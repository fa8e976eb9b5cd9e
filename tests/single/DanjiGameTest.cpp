// The free-play table: the turn loop on real positions, take-backs, the end of a game, the
// score file, titles, focus groups, the menu and the dialogs.
#include <algorithm>
#include <fstream>

#include "SingleTestSupport.h"
#include "engine/AudioService.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "single/DanjiGameOverScene.h"
#include "single/SingleSelectScene.h"
#include "single/SingleServices.h"
#include "util/NetDataLoader.h"
#include "xqengine/QiPuData.h"

namespace {

// Plays the free-play scene through keys and presses and compares what it shows with the state
// behind it. A test takes a table or a game already begun, moves with press, lets time pass with
// run and hands in the engine's reply with engineAnswers, so the engine's moves are chosen by the
// test. The position in CXQAI::pos, the record in QiPuData::qiPuVec and the flag
// SingleBaseGame::isBeginGame are static and shared by all scenes, which is why a special position
// is set after the game has begun. The two file helpers prepare and read back the score file.
class DanjiGameTest : public SingleFixture {
  protected:
    // A file that cannot be opened reads as an empty string, so a missing score file shows up as a
    // failed comparison.
    static std::string fileText(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a table reads it. Old contents are replaced, and the folder has to exist already.
    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
    }
};

TEST_F(DanjiGameTest, SelectReselectAndPressesThatDoNothing) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(SingleBaseGame::isBeginGame);
    press(t, sq(7, 7));  // empty, nothing selected
    // Zero and negative values both count as no selection.
    EXPECT_LE(t->selectedSquare(), 0);
    press(t, sq(7, 3));  // the enemy king, nothing selected
    EXPECT_LE(t->selectedSquare(), 0);
    // The twelve moves counted below are five along the row towards file 5, one to file 11, four
    // forward to row 6, one back to row 11, and the capture of the knight on row 3 by jumping the
    // enemy cannon on row 5.
    press(t, sq(10, 10));
    EXPECT_EQ(t->selectedSquare(), sq(10, 10));
    // A cannon on the start square has 12 pseudo-legal moves; each is a hint spot.
    EXPECT_EQ(t->spots().size(), 12u);
    press(t, sq(4, 12));  // another own piece takes the selection
    EXPECT_EQ(t->selectedSquare(), sq(4, 12));
    // The knight's neighbours on the back row block its sideways jumps, which leaves the two
    // forward ones.
    EXPECT_EQ(t->spots().size(), 2u);
    SettingValues::goTips = false;
    // A new selection is made with the setting off: it must show no spots of its own and also
    // clear the knight's two.
    press(t, sq(10, 10));
    EXPECT_TRUE(t->spots().empty()) << "no hints with the setting off";
}

TEST_F(DanjiGameTest, AnIllegalTargetSlidesBackAndKeepsTheSelection) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    press(t, sq(10, 10));
    press(t, sq(9, 8));  // diagonal: not a cannon's move
    EXPECT_EQ(t->selectedSquare(), sq(10, 10));
    SingleXqPiece* view = SingleXqPiece::findXqPieceSq(sq(10, 10));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(t->inputEnabled()) << "no input while the piece slides";
    // 0.2 seconds are enough for the slide back, after which input has to be open again.
    run(0.2f);
    EXPECT_TRUE(t->inputEnabled());
    EXPECT_EQ(view->getX(), SingleXqPiece::getXqPieceX(10));
    EXPECT_EQ(view->getY(), SingleXqPiece::getXqPieceY(10));
    // The refusal leaves no trace in the engine: the cannon is still on its square there and no
    // search was asked for, because the turn did not pass.
    EXPECT_EQ(CXQAI::pos.m_squares[sq(10, 10)], 13);
    EXPECT_EQ(g_searchRequests, 0);
}

TEST_F(DanjiGameTest, AMoveIntoCheckShowsTheTipForTwoTicks) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    // The player's rook on row 11 stands between its own king on row 12 and the enemy rook on row
    // 5, all on file 7. Sideways is a proper rook move, so it is refused for the check alone.
    setPosition(t, {{sq(7, 12), 8}, {sq(7, 11), 12}, {sq(7, 5), 20}, {sq(6, 3), 16}});
    press(t, sq(7, 11));
    press(t, sq(8, 11));  // the pinned rook steps aside
    EXPECT_TRUE(t->checkTip()->isVisible());
    EXPECT_EQ(CXQAI::pos.m_squares[sq(7, 11)], 12) << "the move was taken back";
    EXPECT_EQ(t->selectedSquare(), sq(7, 11));
    // Each run goes just past one tick of a second: the tip has to outlast the first and be gone
    // after the second.
    run(1.05f);
    EXPECT_TRUE(t->checkTip()->isVisible());
    run(1.05f);
    EXPECT_FALSE(t->checkTip()->isVisible());
}

TEST_F(DanjiGameTest, PlayerMoveEngineAnswerCaptureAndRecord) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    // The cannon jumps its screen and takes the knight.
    press(t, sq(10, 10));
    press(t, sq(10, 3));
    // halfMoves counts both sides together, while playerMoves and engineMoves count one side each.
    EXPECT_EQ(t->halfMoves(), 1);
    EXPECT_EQ(t->playerMoves(), 1);
    EXPECT_EQ(g_searchRequests, 1);
    EXPECT_TRUE(t->isAICountTime());
    ASSERT_EQ(QiPuData::qiPuVec.size(), 1u);
    const QiPuMoveCmdStruct& m = QiPuData::qiPuVec.back();
    // The record keeps the code of the man that was taken, not of the one that moved.
    EXPECT_EQ(m.cid, 19) << "the captured knight";
    EXPECT_EQ(m.srcX, 10);
    EXPECT_EQ(m.srcY, 10);
    EXPECT_EQ(m.dstX, 10);
    EXPECT_EQ(m.dstY, 3);
    EXPECT_EQ(m.order, 1);
    // Presses are not taken while the engine thinks.
    run(0.3f);
    // Keys use Android's codes: 23 confirms, 21 is left, 22 is right and 4 is back. The 0.3
    // seconds before it let the piece arrive, so the press is ignored because of the engine's turn
    // and not because of the slide.
    t->receiveKeyCode(23);
    EXPECT_EQ(t->halfMoves(), 1);
    // The rook takes the cannon back.
    engineAnswers(t, constFunc::MOVE(sq(11, 3), sq(10, 3)));
    EXPECT_EQ(t->halfMoves(), 2);
    EXPECT_EQ(t->engineMoves(), 1);
    // The answer hands the clock back to the player, which mirrors the check after the player's
    // own move.
    EXPECT_TRUE(t->isPlayerCountTime());
    EXPECT_EQ(t->currentMove(), constFunc::MOVE(sq(11, 3), sq(10, 3)));
    ASSERT_EQ(QiPuData::qiPuVec.size(), 2u);
    // The engine's moves go into the same record; here 13 is the player's cannon, taken by the
    // rook.
    EXPECT_EQ(QiPuData::qiPuVec.back().cid, 13);
    EXPECT_EQ(CXQAI::pos.m_squares[sq(10, 3)], 20);
}

TEST_F(DanjiGameTest, TakeBackThroughTheMenuRestoresThePositionAndCountsDown) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    press(t, sq(10, 10));
    press(t, sq(7, 10));
    run(0.2f);
    engineAnswers(t, constFunc::MOVE(sq(10, 3), sq(9, 5)));
    // To the menu button (cursor on the leftmost file), open the menu, take back.
    t->receiveKeyCode(21);
    EXPECT_EQ(t->focusGroup(), 1);
    t->receiveKeyCode(23);
    ASSERT_TRUE(t->menuOpen());
    // Take-back can be pressed because the engine has answered, so there is a full pair of moves
    // to undo.
    EXPECT_TRUE(t->menuWidget("regretBtn")->isBright());
    EXPECT_TRUE(t->menuWidget("shuziinfo")->isVisible());
    t->receiveKeyCode(23);
    EXPECT_FALSE(t->menuOpen());
    // One take-back removes two half-moves, the player's and the engine's, yet uses up one of the
    // allowance.
    EXPECT_EQ(t->undoLeft(), 2);
    EXPECT_EQ(t->halfMoves(), 0);
    EXPECT_EQ(CXQAI::pos.m_squares[sq(10, 10)], 13);
    EXPECT_EQ(CXQAI::pos.m_squares[sq(10, 3)], 19);
    EXPECT_EQ(CXQAI::pos.m_squares[sq(7, 10)], 0);
    EXPECT_TRUE(QiPuData::qiPuVec.empty());
    // The piece on screen has to return as well as the one in the engine's position, since the two
    // are kept separately.
    EXPECT_EQ(SingleXqPiece::findXqPieceSq(sq(10, 10))->getCode(), 13);
    // No second take-back until the engine has answered again.
    t->receiveKeyCode(23);
    ASSERT_TRUE(t->menuOpen());
    EXPECT_FALSE(t->menuWidget("regretBtn")->isBright());
}

TEST_F(DanjiGameTest, MateEndsTheGameScoresItAndShowsThePanel) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    // The rook on file 3 holds row 4 and the one on file 11 is a move away from checking along row
    // 3, so the enemy king has nowhere to step.
    setPosition(t, {{sq(7, 3), 16}, {sq(6, 12), 8}, {sq(3, 4), 12}, {sq(11, 5), 12}});
    press(t, sq(11, 5));
    press(t, sq(11, 3));
    EXPECT_FALSE(SingleBaseGame::isBeginGame);
    EXPECT_EQ(t->gameOverState(), GAMEOVER_WIN);
    EXPECT_FALSE(t->isPlayerCountTime());
    // The mate is found before the turn passes, so the engine is not asked to move in a finished
    // game.
    EXPECT_EQ(g_searchRequests, 0);
    EXPECT_EQ(t->score(), 5);
    EXPECT_EQ(t->wins(), 1);
    EXPECT_EQ(t->games(), 1);
    // The file holds score, wins and games, one to a line in that order, and is already written
    // when the move returns.
    EXPECT_EQ(fileText(DanjiGameScene::scoreFilePath()), "5\n1\n1\n");
    t->receiveKeyCode(23);  // no further presses
    EXPECT_EQ(t->halfMoves(), 1);
    // The panel comes after a pause; until then the table ignores the confirm key, as the press
    // above shows.
    run(0.7f);
    auto* panel = dynamic_cast<DanjiGameOverScene*>(t->getChildByTag(DanjiGameScene::kPanelTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->keptResult(), 0);
    EXPECT_FALSE(panel->shotPath().empty());
    // Keys go to the panel; closing it brings the play-again button.
    panel->receiveKeyCode(23);
    // The panel goes away in a later frame and not within the key call, so time must pass before
    // looking for it.
    run(0.1f);
    EXPECT_EQ(t->getChildByTag(DanjiGameScene::kPanelTag), nullptr);
    EXPECT_TRUE(t->againCopy()->isVisible());
    EXPECT_TRUE(t->keysEnabled());
    EXPECT_EQ(t->focusGroup(), 2);
    // The focus is already on play again, so a single confirm starts the game; the 1.2 seconds
    // after it cover the opening.
    t->receiveKeyCode(23);
    run(1.2f);
    EXPECT_TRUE(SingleBaseGame::isBeginGame) << "play again starts a new game";
}

TEST_F(DanjiGameTest, AFailedBoardPictureStillBringsThePanel) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    setPosition(t, {{sq(7, 3), 16}, {sq(6, 12), 8}, {sq(3, 4), 12}, {sq(11, 5), 12}});
    // The folder does not exist, so writes there fail. It is set after the game has begun and
    // therefore affects just the end of the game.
    engine::FileUtils::getInstance()->setWritablePath(m_root + "/missing/");
    press(t, sq(11, 5));
    press(t, sq(11, 3));
    run(0.7f);
    auto* panel = dynamic_cast<DanjiGameOverScene*>(t->getChildByTag(DanjiGameScene::kPanelTag));
    ASSERT_NE(panel, nullptr);
    // An empty path is how the panel learns that there is no picture; it still has to open and
    // close as usual.
    EXPECT_TRUE(panel->shotPath().empty());
    panel->receiveKeyCode(23);
    run(0.1f);
    EXPECT_TRUE(t->keysEnabled());
    EXPECT_TRUE(t->getNodeByName("meunBtn")->isTouchEnabled()) << "the menu works again";
}

TEST_F(DanjiGameTest, EngineMateLosesAndARefusedAnswerEndsTheGame) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    // The enemy rook on row 11 cuts off the player's king on row 12, so the other rook mates by
    // reaching row 12. The player's move on file 3 does not interfere and merely passes the turn.
    setPosition(t,
                {{sq(7, 12), 8}, {sq(6, 3), 16}, {sq(3, 11), 20}, {sq(11, 5), 20}, {sq(3, 8), 14}});
    press(t, sq(3, 8));
    press(t, sq(3, 7));
    ASSERT_EQ(g_searchRequests, 1);
    engineAnswers(t, constFunc::MOVE(sq(11, 5), sq(11, 12)));
    EXPECT_EQ(t->gameOverState(), GAMEOVER_LOSE);
    // The score has no floor at zero: a loss from 0 gives -5.
    EXPECT_EQ(t->score(), -5);

    DanjiGameScene* u = playing();
    ASSERT_NE(u, nullptr);
    press(u, sq(10, 10));
    press(u, sq(7, 10));
    engineAnswers(u, constFunc::MOVE(sq(3, 3), sq(4, 4)));  // not a rook's move
    // An illegal answer is not played and not asked for again; the game stops and the rook stays
    // where it was.
    EXPECT_FALSE(SingleBaseGame::isBeginGame) << "a refused answer ends the engine's turn";
    EXPECT_EQ(CXQAI::pos.m_squares[sq(3, 3)], 20);
}

TEST_F(DanjiGameTest, PerpetualCheckByThePlayerLoses) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    setPosition(t, {{sq(7, 3), 16}, {sq(6, 12), 8}, {sq(11, 4), 12}});
    // The rook checks on rank 3, then on rank 4; the king steps up and back.
    int cycles = 0;
    // One round is four half-moves and brings the first position back. The cap of 12 keeps the
    // test from running for ever if the repetition is not noticed.
    for (; cycles < 12 && SingleBaseGame::isBeginGame; ++cycles) {
        press(t, sq(11, 4));
        press(t, sq(11, 3));
        // The repetition may be called after either side's move, so the flag is checked before the
        // next move is made.
        if (!SingleBaseGame::isBeginGame) break;
        run(0.2f);
        engineAnswers(t, constFunc::MOVE(sq(7, 3), sq(7, 4)));
        if (!SingleBaseGame::isBeginGame) break;
        press(t, sq(11, 3));
        press(t, sq(11, 4));
        if (!SingleBaseGame::isBeginGame) break;
        run(0.2f);
        engineAnswers(t, constFunc::MOVE(sq(7, 4), sq(7, 3)));
    }
    ASSERT_FALSE(SingleBaseGame::isBeginGame) << "the repetition ends the game";
    // Each rook move here gives check, which makes the repetition a loss for the player; the quiet
    // shuffle in the draw test ends level.
    EXPECT_EQ(t->gameOverState(), GAMEOVER_LOSE);
    EXPECT_LT(cycles, 12);
}

TEST_F(DanjiGameTest, ScoreRulesTitlesAndRanks) {
    struct Change {
        GAMEOVERSTATE state;
        // Difficulty 8 pays 5 for a win, the same as difficulty 1, so the pay does not simply rise
        // with the number.
        int difficulty, change;
    } changes[] = {{GAMEOVER_WIN, 1, 5},  {GAMEOVER_WIN, 2, 10}, {GAMEOVER_WIN, 4, 15},
                   {GAMEOVER_WIN, 7, 20}, {GAMEOVER_WIN, 8, 5},  {GAMEOVER_LOSE, 7, -5},
                   {GAMEOVER_DRAW, 7, 0}};
    for (const Change& c : changes)
        EXPECT_EQ(DanjiGameScene::scoreChange(c.state, c.difficulty), c.change) << c.difficulty;

    struct Title {
        int difficulty;
        // Table and panel part ways at 8, where the panel keeps the title of 7, and at the
        // unlisted 3, where the table shows nothing and the panel falls back to that same title.
        const char *table, *panel;
    } titles[] = {{1, "初级棋手", "初级棋手"}, {2, "中级棋手", "中级棋手"},
                  {4, "高级棋手", "高级棋手"}, {7, "特级大师", "特级大师"},
                  {8, "无敌大师", "特级大师"}, {3, "", "特级大师"}};
    for (const Title& c : titles) {
        EXPECT_EQ(DanjiGameScene::tableTitle(c.difficulty), c.table);
        EXPECT_EQ(DanjiGameOverScene::titleFor(c.difficulty), c.panel);
    }
    struct Record {
        int difficulty;
        const char* title;
        // Difficulties 7 and 8 share record level 103 though their titles differ.
        int level;
    } records[] = {{1, "初级棋手", 100},
                   {2, "中级棋手", 101},
                   {4, "高级棋手", 102},
                   {7, "特级大师", 103},
                   {8, "无敌大师", 103}};
    for (const Record& c : records) {
        int level = 0;
        EXPECT_EQ(DanjiGameScene::recordTitle(c.difficulty, level), c.title);
        EXPECT_EQ(level, c.level);
    }
    struct Rank {
        // A rank begins exactly at its threshold: 19 still has the lowest title and 20 the next,
        // just as 19999 and 20000 differ at the top. Scores below zero keep the lowest title.
        int score;
        const char* title;
    } ranks[] = {{-5, "草民"},     {19, "草民"},      {20, "县丞"}, {999, "常侍"},
                 {1999, "中郎将"}, {19999, "大将军"}, {20000, "王"}};
    for (const Rank& c : ranks) {
        std::string title;
        DanjiGameScene::GetLevel(title, c.score);
        EXPECT_EQ(title, c.title) << c.score;
    }
}

TEST_F(DanjiGameTest, ScoreFileMigrationRangeAndWinRate) {
    // The score lies in the old place, and opening the table has to take it over and write it to
    // the new path without a game being played.
    writeFile(m_root + "/old/singleInfo.dat", "120\n3\n9\n");
    DanjiGameScene* t = table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->score(), 120);
    EXPECT_EQ(t->wins(), 3);
    EXPECT_EQ(t->games(), 9);
    EXPECT_EQ(fileText(DanjiGameScene::scoreFilePath()), "120\n3\n9\n") << "written at once";
    auto* rate = dynamic_cast<engine::ui::Text*>(t->getNodeByName("userInfo_me_sl"));
    ASSERT_NE(rate, nullptr);
    // 3 wins in 9 games are 33.3 percent, shown without the fraction.
    EXPECT_EQ(rate->getString(), "胜率: 33%");

    // The wins are out of range while 5 and 7 are fine, yet all three values start again from 0.
    writeFile(DanjiGameScene::scoreFilePath(), "5\n10000001\n7\n");
    DanjiGameScene* u = table();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->score(), 0);
    EXPECT_EQ(u->wins(), 0);
    EXPECT_EQ(u->games(), 0);
    rate = dynamic_cast<engine::ui::Text*>(u->getNodeByName("userInfo_me_sl"));
    // With no games played the rate is shown as 0, so nothing is divided by zero.
    EXPECT_EQ(rate->getString(), "胜率: 0%");

    // A write that cannot happen is reported and leaves the old file.
    engine::FileUtils::getInstance()->setWritablePath(m_root + "/missing/");
    EXPECT_FALSE(u->saveUserInfo());
}

TEST_F(DanjiGameTest, MyHeadPictureComesFromTheLoadersCache) {
    const std::string url = "http://127.0.0.1:9/head.png";
    // Both models are filled before the table is created, because the head is looked up while the
    // table is being built.
    PlayerInfoModel::Get()->getMyInfo()->sHeadUrl = url;
    LoginModel::Get()->setUin(7);
    // The cache path is worked out from the url, so a picture placed there beforehand serves as
    // the downloaded one.
    const std::string cached = NetDataLoader::getCachePath(url);
    // A small picture: its round head is made with the small mask, unlike the default head.
    std::filesystem::copy_file(
        std::string(ZORO_BUILD_RESOURCES) + "/chess_gamebg_new/qishidian.png", cached,
        std::filesystem::copy_options::overwrite_existing);
    DanjiGameScene* t = table();
    ASSERT_NE(t, nullptr);
    // The head sprite has no name to look up, so it is recognised by its place, its drawing order
    // 5 and a tag other than 100.
    engine::Vec2 mine = t->getNodeByName("head_me")->getWorldPosition();
    std::vector<float> widths;
    for (auto* c : t->getChildren())
        if (dynamic_cast<engine::Sprite*>(c) && c->getLocalZOrder() == 5 && c->getTag() != 100 &&
            c->getPosition() == mine)
            widths.push_back(c->getContentSize().width);
    // Exactly one match also rules out a default head left underneath.
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_LT(widths[0], 90) << "my head from the loader's cache";
    // The models outlive the scene, so the url and the number are put back for later tests.
    PlayerInfoModel::Get()->getMyInfo()->sHeadUrl.clear();
    LoginModel::Get()->setUin(0);
}

TEST_F(DanjiGameTest, FocusGroupsBetweenAndDuringGames) {
    DanjiGameScene* t = table();
    ASSERT_NE(t, nullptr);
    // Group 1 is the menu button, 2 the board or its start button, and 3 the player's own head.
    EXPECT_EQ(t->focusGroup(), 2);
    t->receiveKeyCode(21);
    EXPECT_EQ(t->focusGroup(), 1);
    EXPECT_TRUE(t->getNodeByName("menuFocus")->isVisible());
    t->receiveKeyCode(21);
    EXPECT_EQ(t->focusGroup(), 1) << "not below 1";
    t->receiveKeyCode(22);
    EXPECT_EQ(t->focusGroup(), 2);
    EXPECT_FALSE(t->getNodeByName("menuFocus")->isVisible());
    t->receiveKeyCode(23);  // the start button
    run(1.2f);
    ASSERT_TRUE(SingleBaseGame::isBeginGame);
    // Rightmost file: right leaves for the own head; left comes back to the board.
    for (int i = 0; i < 8; ++i) t->receiveKeyCode(22);
    // Files run from 11 on the left down to 3 on the right, so eight steps from the leftmost file
    // end at 11 - 8 = 3.
    EXPECT_EQ(t->cursorFile(), 3);
    t->receiveKeyCode(22);
    EXPECT_EQ(t->focusGroup(), 3);
    EXPECT_TRUE(t->getNodeByName("head_meFocus")->isVisible());
    t->receiveKeyCode(21);
    EXPECT_EQ(t->focusGroup(), 2);
    EXPECT_EQ(t->cursorFile(), 3) << "back at the same cursor place";
}

TEST_F(DanjiGameTest, LeaveAndPlayAgainDialogs) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    // Leaving replaces this scene with another, which would free it; the extra reference keeps its
    // score readable until the release at the end.
    t->retain();
    // Play again (the menu opens on it, take-back being dim): back closes the dialog;
    // confirming costs five points and restarts.
    t->receiveKeyCode(21);
    t->receiveKeyCode(23);
    ASSERT_EQ(t->menuFocus(), 2);
    t->receiveKeyCode(23);
    ASSERT_NE(t->dialog(), nullptr);
    EXPECT_EQ(dynamic_cast<DialogNewScene*>(t->dialog())->getDialogId(), 228);
    t->receiveKeyCode(4);
    run(0.1f);
    EXPECT_EQ(t->dialog(), nullptr);
    // The back key has closed the dialog without a charge, so its confirm button is reported to
    // the table directly.
    t->notifyEvent(nullptr, 228, DIALOG_SECOND_BUTTON);
    EXPECT_EQ(t->score(), -5);
    run(1.2f);
    EXPECT_TRUE(SingleBaseGame::isBeginGame);
    // Leaving during a game costs five points and goes to the difficulty screen.
    EXPECT_EQ(t->onKeyBackReleased(), 1);
    ASSERT_NE(t->dialog(), nullptr);
    EXPECT_EQ(dynamic_cast<DialogNewScene*>(t->dialog())->getDialogId(), 414);
    t->notifyEvent(nullptr, 414, DIALOG_SECOND_BUTTON);
    run(0.1f);
    // Two penalties of 5 have added up: the restart took the score to -5 and leaving takes it to
    // -10.
    EXPECT_EQ(t->score(), -10);
    EXPECT_NE(dynamic_cast<SingleSelectScene*>(director()->getRunningScene()), nullptr);
    t->release();
}

// --- one focus frame, draws, the first frame, the thinking engine, prepared positions, saves

// Every focus frame of the table, its menu and its result panel that is lit.
int litFrames(DanjiGameScene* t) {
    int n = 0;
    for (const char* name : {"menuFocus", "head_meFocus"}) n += t->getNodeByName(name)->isVisible();
    n += t->startFocus()->isVisible();
    n += t->focusCursor()->isVisible() + t->selectCursor()->isVisible();
    for (const char* name : {"regretBtn_select", "againBtn_select", "leaveBtn_select"})
        if (engine::ui::Widget* w = t->menuWidget(name)) n += w->isVisible();
    if (auto* panel =
            dynamic_cast<DanjiGameOverScene*>(t->getChildByTag(DanjiGameScene::kPanelTag)))
        for (const char* name : {"close_select", "save_select"})
            n += panel->getNodeByName(name)->isVisible();
    return n;
}

TEST_F(DanjiGameTest, OneFocusFrameAtATimeThroughTheMenuAndTheResultPanel) {
    // The focus left the board for the menu button (group 1) or the own head (group 3) when
    // the player's mate ended the game.
    struct Case {
        // One left from the leftmost file leaves the board for the menu button. To the right,
        // eight steps cross the files and the ninth reaches the own head.
        int rights, lefts, group;
    } cases[] = {{0, 1, 1}, {9, 0, 3}};
    for (const Case& c : cases) {
        DanjiGameScene* t = playing();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(litFrames(t), 1) << "the board cursor";
        for (int i = 0; i < c.rights; ++i) t->receiveKeyCode(22);
        for (int i = 0; i < c.lefts; ++i) t->receiveKeyCode(21);
        ASSERT_EQ(t->focusGroup(), c.group);
        EXPECT_EQ(litFrames(t), 1) << c.group;
        if (c.group == 1) {
            // The open menu holds the frame, on its first entry that can be pressed.
            t->receiveKeyCode(23);
            ASSERT_TRUE(t->menuOpen());
            EXPECT_EQ(litFrames(t), 1);
            EXPECT_EQ(t->menuFocus(), 2) << "take-back is dim before the first move";
            EXPECT_TRUE(t->menuWidget("againBtn_select")->isVisible());
            t->receiveKeyCode(21);
            EXPECT_EQ(t->menuFocus(), 2) << "left does not land on the dim entry";
            t->receiveKeyCode(22);
            EXPECT_EQ(t->menuFocus(), 3);
            EXPECT_EQ(litFrames(t), 1);
            t->receiveKeyCode(4);
            EXPECT_FALSE(t->menuOpen());
            EXPECT_TRUE(t->getNodeByName("menuFocus")->isVisible()) << "back on the button";
            EXPECT_EQ(litFrames(t), 1);
        }
        // The mate comes while the focus is off the board, so the frame of group 1 or 3 has to go
        // out when the panel lights its own.
        setPosition(t, {{sq(7, 3), 16}, {sq(6, 12), 8}, {sq(3, 4), 12}, {sq(11, 5), 12}});
        press(t, sq(11, 5));
        press(t, sq(11, 3));
        ASSERT_EQ(t->gameOverState(), GAMEOVER_WIN);
        run(0.7f);
        auto* panel =
            dynamic_cast<DanjiGameOverScene*>(t->getChildByTag(DanjiGameScene::kPanelTag));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(litFrames(t), 1) << "the panel's close button only";
        panel->receiveKeyCode(23);
        run(0.1f);
        EXPECT_EQ(litFrames(t), 1) << "only the play-again button";
        EXPECT_TRUE(t->startFocus()->isVisible());
        EXPECT_EQ(t->focusGroup(), 2);
    }
}

TEST_F(DanjiGameTest, ATakeBackMakesTheMenuOpenOnItAndAnEmptyMenuIsNeverFramedTwice) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    press(t, sq(10, 10));
    press(t, sq(7, 10));
    // The answer is what makes take-back available, so the menu now opens on entry 1 instead of 2.
    engineAnswers(t, constFunc::MOVE(sq(10, 3), sq(9, 5)));
    t->receiveKeyCode(21);
    t->receiveKeyCode(23);
    ASSERT_TRUE(t->menuOpen());
    EXPECT_EQ(t->menuFocus(), 1) << "take-back can be pressed now";
    EXPECT_EQ(litFrames(t), 1);
    t->receiveKeyCode(23);
    EXPECT_FALSE(t->menuOpen());
    EXPECT_EQ(litFrames(t), 1) << "the frame is back on the menu button";
    EXPECT_TRUE(t->getNodeByName("menuFocus")->isVisible());
}

TEST_F(DanjiGameTest, DrawsAreShownAsDrawsWithTheirReason) {
    struct Case {
        bool moveLimit;
        GameEndReason reason;
        const char* text;
    } cases[] = {{false, GameEndReason::Repetition, "局面三次重复，判为和棋"},
                 {true, GameEndReason::MoveLimit, "步数已满，判为和棋"}};
    for (const Case& c : cases) {
        DanjiGameScene* t = playing();
        ASSERT_NE(t, nullptr);
        // The list of sounds is shared between games; emptying it limits the check at the end to
        // this one.
        engine::AudioService::getInstance()->clearHistory();
        // The totals are read from the new table, because the game of the case before may already
        // have been added to them.
        const int score = t->score(), wins = t->wins(), games = t->games();
        // Kings and a rook that shuffle without a check.
        setPosition(t, {{sq(7, 3), 16}, {sq(6, 12), 8}, {sq(3, 8), 12}});
        if (c.moveLimit) {
            // The list is made to look nearly full: 255 moves, with the last one, index 254, set
            // to plain values so that it does not end in a stale entry. One more move by the
            // player then meets the limit.
            CXQAI::pos.m_moves[254].Set(0, 0, false, 0);
            CXQAI::pos.m_moveCount = 255;
            press(t, sq(3, 8));
            press(t, sq(3, 9));
        } else {
            for (int i = 0; i < 6 && SingleBaseGame::isBeginGame; ++i) {
                // Even rounds step out and odd rounds step back, so the first position returns
                // after rounds 2 and 4, which makes three occurrences within the six rounds
                // allowed.
                bool out = i % 2 == 0;
                press(t, sq(3, out ? 8 : 9));
                press(t, sq(3, out ? 9 : 8));
                if (!SingleBaseGame::isBeginGame) break;
                engineAnswers(t, constFunc::MOVE(sq(7, out ? 3 : 4), sq(7, out ? 4 : 3)));
            }
        }
        ASSERT_FALSE(SingleBaseGame::isBeginGame);
        EXPECT_EQ(t->gameOverState(), GAMEOVER_DRAW);
        EXPECT_EQ(t->gameEndReason(), c.reason);
        EXPECT_EQ(t->score(), score);
        EXPECT_EQ(t->wins(), wins);
        // A draw counts as a game played but leaves score and wins alone, so it lowers the win
        // rate.
        EXPECT_EQ(t->games(), games + 1);
        run(0.7f);
        auto* panel =
            dynamic_cast<DanjiGameOverScene*>(t->getChildByTag(DanjiGameScene::kPanelTag));
        ASSERT_NE(panel, nullptr);
        auto* result = dynamic_cast<engine::ui::ImageView*>(panel->getNodeByName("image_result"));
        EXPECT_EQ(result->getTextureFile(), "chess_gameover_common/result_text_draw.png");
        auto* reason = dynamic_cast<engine::ui::Text*>(panel->getNodeByName("label_reason"));
        EXPECT_TRUE(reason->isVisible());
        EXPECT_EQ(reason->getString(), c.text);
        for (const auto& e : engine::AudioService::getInstance()->getPlayedEffects())
            EXPECT_NE(e.file, "gamelose.wav") << "nobody lost";
    }
}

TEST_F(DanjiGameTest, NothingHalfBuiltOnTheFirstFrame) {
    // The scene is created and shown by hand with no time run, so the checks below see it before
    // any delayed step could tidy it up.
    DanjiGameScene* t = DanjiGameScene::create();
    ASSERT_NE(t, nullptr);
    director()->runWithScene(t);
    // What the first frame draws: the copies stand where they belong, the banners are hidden.
    engine::Vec2 start = t->startCopy()->getPosition();
    engine::Vec2 focus = t->startFocus()->getPosition();
    bool banner = false;
    for (int tag : {TAG_ACTION_KAIJU, TAG_ACTION_CHECK_ENGINE, TAG_ACTION_CHECK_PLAYER,
                    TAG_ACTION_CAPTURE, TAG_ACTION_SPARE})
        if (auto* a = engine::SceneReader::armatureOfChild(t->overlayRoot(), tag))
            banner |= a->isVisible();
    EXPECT_FALSE(banner) << "no banner on the first frame";
    EXPECT_TRUE(t->startCopy()->isVisible());
    EXPECT_TRUE(t->startFocus()->isVisible());
    auto* title = dynamic_cast<engine::ui::Text*>(t->getNodeByName("guannum"));
    EXPECT_EQ(title->getString(), "初级棋手") << "the engine's title from the first frame";
    run(0.2f);
    // Same place after 0.2 seconds: a button laid out late would have jumped in the meantime.
    EXPECT_EQ(t->startCopy()->getPosition(), start) << "placed before the first frame";
    EXPECT_EQ(t->startFocus()->getPosition(), focus);
    engine::ui::Widget* mid = t->getNodeByName("Panel_mid");
    engine::Vec2 corner = mid->getWorldPosition();
    // The panel's position is its corner, so half its size is added to reach the middle; one unit
    // is allowed for rounding.
    EXPECT_NEAR(start.x, corner.x + mid->getContentSize().width / 2, 1.0f) << "over the board";
    EXPECT_NEAR(start.y, corner.y + mid->getContentSize().height / 2, 1.0f);
}

TEST_F(DanjiGameTest, TheEngineThinkingShowsAfterHalfASecondAndStepsCountAtOnce) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    auto* steps = dynamic_cast<engine::ui::Text*>(t->getNodeByName("userInfo_me_lv"));
    ASSERT_NE(steps, nullptr);
    ASSERT_NE(t->thinkingLabel(), nullptr);
    EXPECT_FALSE(t->thinkingLabel()->isVisible());
    press(t, sq(10, 10));
    press(t, sq(7, 10));
    // The label changes before any time has run and before the engine has answered.
    EXPECT_EQ(steps->getString(), "步数: 1") << "counted with the move";
    run(0.4f);
    EXPECT_FALSE(t->thinkingLabel()->isVisible()) << "a quick answer shows nothing";
    // 0.4 and 0.2 seconds make 0.6, just past the half second after which the label appears.
    run(0.2f);
    EXPECT_TRUE(t->thinkingLabel()->isVisible());
    engineAnswers(t, constFunc::MOVE(sq(10, 3), sq(9, 5)));
    EXPECT_FALSE(t->thinkingLabel()->isVisible());
}

TEST_F(DanjiGameTest, APreparedFenIsReadAsTheNotationMeansIt) {
    // A text that is no position is refused with false instead of starting a game on a broken
    // board.
    EXPECT_FALSE(SingleServices::setStartFen("not a position"));
    // A rook on the a-file, the red king on the d-file: the player's left.
    ASSERT_TRUE(SingleServices::setStartFen("4k4/R8/9/9/9/9/9/9/9/3K5 w"));
    DanjiGameScene* t = playing();
    // The prepared position is shared, so it is dropped once the game has read it, and before the
    // assertion, so that a failure here cannot pass it on to later tests.
    SingleServices::get().startPosition = nullptr;
    ASSERT_NE(t, nullptr);
    // Sorting the screen positions gives the columns from left to right without relying on the
    // direction in which files are numbered.
    std::vector<int> columns;
    for (int file = 3; file <= 11; ++file) columns.push_back(SingleXqPiece::getXqPieceX(file));
    std::sort(columns.begin(), columns.end());
    // Returns the view of the first square that holds the code, or null if there is none; both
    // codes asked for occur once in this position.
    auto viewOf = [](int code) -> SingleXqPiece* {
        for (int square = 0; square < 256; ++square)
            if (CXQAI::pos.m_squares[square] == code) return SingleXqPiece::findXqPieceSq(square);
        return nullptr;
    };
    SingleXqPiece* rook = viewOf(12);
    SingleXqPiece* king = viewOf(8);
    ASSERT_NE(rook, nullptr);
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(rook->getX(), columns[0]) << "the a-file is the leftmost";
    EXPECT_EQ(king->getX(), columns[3]) << "the d-file is the fourth from the left";
    // A larger y is further up the screen, so black's side is the upper one.
    EXPECT_GT(rook->getY(), king->getY()) << "the rook stands on black's side";
}

TEST_F(DanjiGameTest, ASaveThatDoesNotHappenTellsThePlayer) {
    struct Case {
        bool emptyRecord;
        const char* notice;
    } cases[] = {{true, "还没有走棋，没有棋谱可收藏"}, {false, "收藏失败，棋谱没有保存"}};
    for (const Case& c : cases) {
        DanjiGameScene* t = playing();
        ASSERT_NE(t, nullptr);
        setPosition(t, {{sq(7, 3), 16}, {sq(6, 12), 8}, {sq(3, 4), 12}, {sq(11, 5), 12}});
        press(t, sq(11, 5));
        press(t, sq(11, 3));
        run(0.7f);
        auto* panel =
            dynamic_cast<DanjiGameOverScene*>(t->getChildByTag(DanjiGameScene::kPanelTag));
        ASSERT_NE(panel, nullptr);
        if (c.emptyRecord) {
            // The record is emptied after the game has ended, so the panel is open and its save
            // button finds no moves.
            QiPuData::qiPuVec.clear();
        } else {
            // The record folder's place is taken by a file.
            std::string folder = Utils::getWritableDir("savefupan");
            std::filesystem::remove_all(folder);
            // The folder's path ends in a separator, which is cut off so that a plain file can
            // take the folder's name; nothing can then be saved inside it.
            std::ofstream(folder.substr(0, folder.size() - 1)) << "not a folder";
        }
        // Right moves from the panel's close button to its save button, and the next key presses
        // it.
        panel->receiveKeyCode(22);
        panel->receiveKeyCode(23);
        std::string notice;
        // The notice is a dialog added to the panel as a child. Without one the text stays empty
        // and the comparison fails.
        for (auto* child : panel->getChildren())
            if (auto* d = dynamic_cast<DialogNewScene*>(child)) notice = d->m_label1->getString();
        EXPECT_EQ(notice, c.notice);
    }
}

}  // namespace
