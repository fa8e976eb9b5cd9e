// The splash, login, difficulty, free-play table and result panel in their main states, drawn
// off screen. With ZORO_SCREENS_DIR set (see scripts/screens.sh) each state is saved there as a
// PNG to look at; without it the states are only drawn.
#include <cstdlib>

#include "SingleTestSupport.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "lobby/LoginScene.h"
#include "lobby/LoginServices.h"
#include "lobby/LogoScene.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "single/DanjiGameOverScene.h"
#include "single/PiecesGameOverScene.h"
#include "single/PiecesNoticeScene.h"
#include "single/PveEnergyScenes.h"
#include "single/SingleGameOverScene.h"
#include "single/SingleGameScene.h"
#include "single/SingleSelectScene.h"

namespace {

// Each test brings a screen into a state with keys, messages or a prepared position, lets some
// time run and calls shot(). The checks are few: that the scenes and panels could be created and,
// when pictures are asked for, that each was saved. The login status and services are shared by
// the whole program, so they are reset around every test.
class GameScreens : public SingleFixture {
  protected:
    void SetUp() override {
        SingleFixture::SetUp();
        LoginServices::get() = LoginServices();
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    }
    void TearDown() override {
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        SingleFixture::TearDown();
    }
    // Starts the first scene or replaces the running one, then runs 0.1 seconds so that the new
    // scene is the one drawn.
    void show(engine::Scene* s) {
        if (director()->getRunningScene())
            director()->replaceScene(s);
        else
            director()->runWithScene(s);
        run(0.1f);
    }
    void shot(const std::string& name) {
        // Drawn even when no picture is wanted, so a state that fails while drawing is still
        // noticed.
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        // An empty variable counts as unset.
        if (!dir || !*dir) return;
        std::string saved;
        // The callback writes into a local variable, so it has to run before this function
        // returns; the two frames below give the capture time to finish. For "splash" the file is
        // game_splash.png.
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/game_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
};

TEST_F(GameScreens, SplashAndLogin) {
    show(LogoScene::create());
    shot("splash");
    LoginScene* login = LoginScene::create();
    show(login);
    shot("login_idle");
    login->receiveKeyCode(20);
    shot("login_focus_second");
    Msg m;
    // The server's answers are played by handing messages straight to the scene: first a platform
    // result with 0, then, on the same Msg object, a login result with 7, which leads to the retry
    // state.
    m.id = MSG_PLATFORM_LOGIN_RESULT;
    m.param = 0;
    login->execute(&m);
    run(0.3f);
    shot("login_logging_in");
    m.id = MSG_LOGIN_RESULT;
    m.param = 7;
    login->execute(&m);
    run(0.1f);
    shot("login_busy_retry");
}

TEST_F(GameScreens, DifficultyAndTable) {
    SingleSelectScene* select = SingleSelectScene::create();
    show(select);
    shot("difficulty");
    select->receiveKeyCode(20);
    select->receiveKeyCode(20);
    shot("difficulty_third");
    select->receiveKeyCode(21);
    shot("difficulty_back");

    DanjiGameScene* t = table();
    ASSERT_NE(t, nullptr);
    shot("table_before_start");
    t->receiveKeyCode(23);
    // Stops 0.3 seconds into the opening; the further second below takes the table to the point
    // where moves are accepted.
    run(0.3f);
    shot("table_opening");
    run(1.0f);
    shot("table_playing");
    // A move takes two presses, the piece and then its target, so the picture between them shows
    // the selected piece with its hints.
    press(t, sq(4, 10));
    shot("table_selected_hints");
    press(t, sq(7, 10));
    run(0.3f);
    shot("table_after_move");
    // The reply is handed in as a fixed move, so the picture does not depend on what a search
    // would find.
    engineAnswers(t, constFunc::MOVE(sq(10, 3), sq(9, 5)));
    run(0.2f);
    shot("table_engine_answered");
    // Five steps left carry the focus to the menu button, which the 23 after them presses.
    t->receiveKeyCode(21);
    t->receiveKeyCode(21);
    t->receiveKeyCode(21);
    t->receiveKeyCode(21);
    t->receiveKeyCode(21);
    t->receiveKeyCode(23);
    run(0.1f);
    shot("table_menu");
    t->receiveKeyCode(22);
    t->receiveKeyCode(22);
    t->receiveKeyCode(23);
    run(0.1f);
    shot("table_leave_dialog");
    t->receiveKeyCode(4);
    run(0.1f);
}

TEST_F(GameScreens, CheckAndResult) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    // The board starts all zero and is indexed by sq(); only the four squares below are filled. It
    // is kept because the same position is loaded twice.
    unsigned char board[256] = {};
    board[sq(7, 3)] = 16;
    board[sq(6, 12)] = 8;
    board[sq(3, 4)] = 12;
    board[sq(11, 5)] = 12;
    CXQAI::AIStartByData(board, false);
    t->backUpUcPcSquares();
    t->related2XqPiece();
    SingleXqPiece::normalEq();
    press(t, sq(11, 5));
    press(t, sq(7, 5));  // check along the file
    run(0.3f);
    shot("table_check_banner");
    // The first move has changed the position, so the board is loaded again with the same steps to
    // play the winning line from the start.
    CXQAI::AIStartByData(board, false);
    t->backUpUcPcSquares();
    t->related2XqPiece();
    SingleXqPiece::normalEq();
    t->startPlayerCountTime();
    press(t, sq(11, 5));
    // One 12 stands on sq(3, 4) and the other now comes to sq(11, 3), in line with the 16 on sq(7,
    // 3). This ends the game, and 0.8 seconds are enough for the panel to be up.
    press(t, sq(11, 3));
    run(0.8f);
    shot("result_win");
    if (auto* panel =
            dynamic_cast<DanjiGameOverScene*>(t->getChildByTag(DanjiGameScene::kPanelTag))) {
        panel->receiveKeyCode(22);
        shot("result_focus_save");
        panel->receiveKeyCode(23);
        run(0.2f);
        shot("result_saved");
        panel->receiveKeyCode(21);
        panel->receiveKeyCode(23);
        run(0.2f);
    }
    shot("table_play_again");
}

TEST_F(GameScreens, ThinkingAndDraw) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    press(t, sq(10, 10));
    press(t, sq(7, 10));
    // No reply has been handed in yet, so the table is still waiting. The answer below ends that
    // wait before a new position is set.
    run(0.6f);
    shot("table_engine_thinking");
    engineAnswers(t, constFunc::MOVE(sq(10, 3), sq(9, 5)));
    setPosition(t, {{sq(7, 3), 16}, {sq(6, 12), 8}, {sq(3, 8), 12}});
    // The move list is full with this move.
    CXQAI::pos.m_moves[254].Set(0, 0, false, 0);
    // Index 254 is the last of 255 entries, so the count and the last filled slot agree.
    CXQAI::pos.m_moveCount = 255;
    press(t, sq(3, 8));
    press(t, sq(3, 9));
    run(0.8f);
    shot("result_draw");
}

TEST_F(GameScreens, EnergyNotices) {
    DanjiGameScene* t = table();
    ASSERT_NE(t, nullptr);
    PveEnergyInfoScene* cost = PveEnergyInfoScene::create(1);
    ASSERT_NE(cost, nullptr);
    t->addChild(cost, 10);
    run(0.1f);
    shot("energy_cost");
    // Removed before its second is over, and before the next notice is added, so that no picture
    // shows two of them.
    cost->removeFromParent();
    PveEnergyTipsScene* tips = PveEnergyTipsScene::create(1);
    ASSERT_NE(tips, nullptr);
    t->addChild(tips, 10);
    run(0.1f);
    shot("energy_confirm");
    tips->removeFromParent();
    PveEnergyDialogScene* message = PveEnergyDialogScene::create("好友送来1点体力");
    ASSERT_NE(message, nullptr);
    t->addChild(message, 10);
    run(0.1f);
    shot("energy_message");
    message->removeFromParent();
    PVEInfoModel::Get()->clearPVEConfig();
    PiecesNoticeScene* notice = PiecesNoticeScene::create();
    ASSERT_NE(notice, nullptr);
    t->addChild(notice, 10);
    // The wait has to be started before generateInfo; with no wait running, the notice would show
    // the hint itself and not the countdown.
    PVEInfoModel::Get()->setPassTipsStartTime(1);
    notice->generateInfo(1);
    run(0.1f);
    shot("hint_notice_waiting");
    notice->removeFromParent();
    for (GAMEOVERSTATE state : {GAMEOVER_WIN, GAMEOVER_LOSE}) {
        PiecesGameOverScene* result = PiecesGameOverScene::create();
        ASSERT_NE(result, nullptr);
        result->setGameOverResult(state, "", "", 3, 7);
        t->addChild(result, 10);
        run(0.1f);
        shot(state == GAMEOVER_WIN ? "puzzle_passed" : "puzzle_failed");
        result->removeFromParent();
    }
}

// The campaign table: an ordinary level and a puzzle under way, and the level's result screen
// won (its stars all shown) and lost.
TEST_F(GameScreens, CampaignTableAndItsResult) {
    PVEInfoModel::Get()->clearPVEConfig();
    PVEInfoModel::Get()->setCurEnergyValue(24);
    LoginModel::Get()->setUin(4242);
    ZorOdariCommProto::TPlayerInfo me;
    // The same number as the login's uin, so the player data belongs to the logged-in user. The
    // current level, 9, lies beyond both levels shown below.
    me.tUserID.uUin = 4242;
    me.sName = "me";
    me.stPVEInfo.iCurrentPVELevel = 9;
    PlayerInfoModel::Get()->setPlayerInfoData(&me);
    for (int level : {5, 1}) {
        // create() takes no level, so the level has to be prepared first.
        ASSERT_TRUE(SingleGameScene::prepareLevel(level));
        SingleGameScene* t = SingleGameScene::create();
        ASSERT_NE(t, nullptr);
        show(t);
        run(0.3f);
        shot(level == 5 ? "campaign_table" : "campaign_puzzle");
    }
    for (GAMEOVERSTATE state : {GAMEOVER_WIN, GAMEOVER_LOSE}) {
        SingleGameOverScene* result = SingleGameOverScene::create();
        ASSERT_NE(result, nullptr);
        // The result is laid over the scene shown last, the table of level 1, although its values
        // are for level 5.
        director()->getRunningScene()->addChild(result, 10, DanjiGameScene::kPanelTag);
        result->setGameOverResult(state, 5, 42, true);
        // Long enough for the stars to have appeared one and all before the picture is taken.
        run(3.5f);
        shot(state == GAMEOVER_WIN ? "campaign_won" : "campaign_lost");
        result->removeFromParent();
    }
    // These models outlive the test, so the player, the uin and the level data are put back for
    // the tests that follow.
    PlayerInfoModel::Get()->clearPlayerInfoData();
    LoginModel::Get()->setUin(0);
    PVEInfoModel::Get()->clearPVEConfig();
}

}  // namespace
