// The ladder table in its main states, drawn off screen. With ZORO_SCREENS_DIR set (see
// scripts/screens.sh) each state is saved there as a PNG file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MatchGameFixture.h"

namespace nettest {
namespace {

// Plays one short game against a scripted opponent and takes a picture at each stage; the checks
// between the pictures hold even when no pictures are wanted.
class MatchScreens : public MatchGameTest {
  protected:
    void shot(const std::string& name) {
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        // Unset and empty both mean no pictures; the frame above has still been drawn.
        if (!dir || !*dir) return;
        std::string saved;
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/ladder_" + name + ".png");
        // The capture reports through a callback that writes to a local string, so it gets two
        // frames to finish before the string is checked.
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
};

TEST_F(MatchScreens, MatchingPlayingAndTheEnd) {
    MatchGameScene* t = openLadder();
    ASSERT_NE(t, nullptr);
    shot("matching");
    gstest::SitDown(*opponent, 1, 7);
    ASSERT_TRUE(until([] { return BaseGame::isBeginGame; }));
    run(1.5f);
    // Either side may have the first move, so both openings are covered; each brings a cannon to
    // {5, 3}.
    if (t->isAICountTime()) {
        opponentMoves({2, 3}, {5, 3});
        ASSERT_TRUE(until([&] { return t->isPlayerCountTime(); }));
        click(t, {8, 8});
        click(t, {5, 8});
    } else {
        click(t, {2, 3});
        click(t, {5, 3});
    }
    run(1.0f);
    shot("playing");
    t->setMoveNumber(10);
    t->showGameMenuUI();
    shot("menu");
    t->hideGameMenuUI();
    ASSERT_TRUE(until([&] { return t->isPlayerCountTime() || t->isAICountTime(); }));
    if (t->isAICountTime()) {
        // The opponent opened with red: another red cannon move. Else he plays black.
        const bool redOpponent = manAt(t, {5, 3}) >= 0 && manAt(t, {5, 3}) < 32 &&
                                 manAt(t, {5, 8}) >= 0 && manAt(t, {5, 8}) < 32;
        // Men on both {5, 3} and {5, 8} mean the opponent opened and was answered. If only {5, 3}
        // is taken, the player opened and black has yet to reply.
        if (redOpponent)
            opponentMoves({8, 3}, {8, 5});
        else
            opponentMoves({2, 8}, {5, 8});
        ASSERT_TRUE(until([&] { return t->isPlayerCountTime(); }));
    }
    t->setMoveNumber(10);
    t->onMenuLose();
    ASSERT_NE(t->gameDialog(), nullptr);
    // Answers the resign dialog by sending its button event directly.
    t->notifyEvent(t->gameDialog(), 202, DIALOG_SECOND_BUTTON);
    ASSERT_TRUE(until([&] { return t->gameOverPanel() && t->gameOverPanel()->getParent() == t; }));
    run(0.5f);
    shot("gameover");
}

}  // namespace
}  // namespace nettest
