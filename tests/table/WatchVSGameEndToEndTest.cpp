// Two desktop hosts play at one table of the local game server program and a third host, a
// friend of both, watches them from its lobby's friends list. A common phrase sent through one
// player's chat panel shows as a bubble on the other player's table and in the spectator's chat
// list, with its voice clip, and so does a line typed into the panel's text field (taps and
// typed text, as a finger and the box's keyboard give them); the spectator's board follows
// every ply of the mate (decoded screenshots at known squares) and shows the end of the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TablePlayer.h"
#include "TableShots.h"
#include "TwoHostsTest.h"
#include "board/RemoteKey.h"

namespace {

using zorotest::at;
using zorotest::kHostBound;
using zorotest::kWatchBoard;
using zorotest::manOn;
using zorotest::Player;
using zorotest::Point;
using zorotest::Rgb;
using zorotest::woodOn;

const auto& kMate = zorotest::kCannonMate;

struct Rect {
    int x, y, w, h;
};

// Pixels of r that differ clearly between two shots, as a share of r's area.
double changedShare(const engine::PixelData& before, const engine::PixelData& after, Rect r) {
    int changed = 0, all = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            if (x < 0 || y < 0 || x >= after.width || y >= after.height) continue;
            const Rgb p = at(before, x, y), q = at(after, x, y);
            ++all;
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++changed;
        }
    return all ? static_cast<double>(changed) / all : 0;
}

class WatchVSGameEndToEnd : public zorotest::TwoHostsTest {
  protected:
    // The line of `text` that p's host logs from line `from` on (empty when none came in time).
    std::string lineOf(Player& p, const std::string& text, size_t from) {
        const int i = p.host().waitFor(text, kHostBound, from);
        return i < 0 ? std::string() : p.host().line(static_cast<size_t>(i));
    }

    // A chat line sent by `from` through its chat panel (send() true once it went): a bubble on
    // `to`'s table where the log says, the sender's own bubble, a line in the spectator's list,
    // and when clip is not empty (a phrase's voice file) the clip played on `to` and on the
    // spectator.
    template <typename Send>
    void chatReaches(Player& from, Player& to, const std::string& label, Send send,
                     const std::string& clip) {
        Player& s = *c;
        const engine::PixelData quiet = to.shot("quiet-" + label);
        const engine::PixelData listBefore = s.shot("list-before-" + label);
        ASSERT_FALSE(quiet.empty());
        ASSERT_FALSE(listBefore.empty());
        const size_t toFrom = to.host().lineCount(), sFrom = s.host().lineCount(),
                     fromFrom = from.host().lineCount();
        ASSERT_TRUE(send()) << from.host().log();

        const std::string bubble = lineOf(to, "chat bubble shown: side 1", toFrom);
        ASSERT_FALSE(bubble.empty()) << to.host().log();
        // Taken at once: a one-line bubble stays two seconds.
        const engine::PixelData shown = to.shot("bubble-" + label);
        Rect r{};
        ASSERT_EQ(std::sscanf(bubble.c_str() + bubble.find("at ("), "at (%d, %d), %d x %d", &r.x,
                              &r.y, &r.w, &r.h),
                  4)
            << bubble;
        EXPECT_NE(bubble.find("1 lines"), std::string::npos) << bubble;
        ASSERT_FALSE(shown.empty());
        EXPECT_GT(changedShare(quiet, shown, {r.x + 10, r.y + 10, r.w - 20, r.h - 20}), 0.5)
            << "the bubble is drawn where " << bubble;
        EXPECT_FALSE(lineOf(from, "chat bubble shown: side 0", fromFrom).empty())
            << "the sender's own bubble\n"
            << from.host().log();

        for (Player* p : {&to, c.get()}) {
            if (clip.empty()) break;
            const std::string played = lineOf(*p, "clip played: ", p == &to ? toFrom : sFrom);
            EXPECT_NE(played.find(clip), std::string::npos) << p->name() << ": " << played;
            EXPECT_TRUE(played.find("Male_00") != std::string::npos ||
                        played.find("Female_00") != std::string::npos)
                << played;
        }
        ASSERT_FALSE(lineOf(s, "chat line listed", sFrom).empty()) << s.host().log();
        const engine::PixelData listed = s.shot("list-" + label);
        ASSERT_FALSE(listed.empty());
        EXPECT_GT(changedShare(listBefore, listed, {395, 15, 450, 245}), 0.01)
            << "the line is drawn in the chat list";
    }

    // Common phrase `index`, with its voice clip.
    void phraseReaches(Player& from, Player& to, int index) {
        chatReaches(
            from, to, "phrase" + std::to_string(index), [&] { return from.sendPhrase(index); },
            "_00" + std::to_string(index + 1) + ".mp3");
    }

    // A line typed on the sender's keyboard: no clip.
    void textReaches(Player& from, Player& to, const std::string& text) {
        chatReaches(
            from, to, "text", [&] { return from.sendText(text); }, "");
    }
};

TEST_F(WatchVSGameEndToEnd, ChatReachesPlayerAndSpectatorWhoFollowsEveryPlyToTheEnd) {
    bothPlaying();
    if (HasFatalFailure()) return;
    Player& red = redPlayer();
    Player& black = blackPlayer();

    // Watching red, seat 0, who opened: the server's onlooker board of such a game comes
    // turned, and the spectator turns it back for the watched player.
    const int row = befriendPlayersAndStartSpectator(0);
    ASSERT_GT(row, 0) << "red is not a playing friend of the spectator";
    Player& s = *c;
    ASSERT_TRUE(s.watchFriend(row)) << s.host().log();
    ASSERT_TRUE(s.waitFor("watching seat 0")) << s.host().log();
    ASSERT_TRUE(s.waitFor("the watched game resent: 0 moves, board turned 1")) << s.host().log();
    // The watched player's men at the bottom: red's, the game's own frame.
    auto view = [](Point p) { return p; };
    const engine::PixelData start = s.shotUntil("start", [&](const auto& p) {
        return manOn(p, view({5, 1}), kWatchBoard) && manOn(p, view({5, 10}), kWatchBoard);
    });
    ASSERT_FALSE(start.empty());
    for (int f = 1; f <= 9; ++f) {
        EXPECT_TRUE(manOn(start, view({f, 1}), kWatchBoard)) << f;
        EXPECT_TRUE(manOn(start, view({f, 10}), kWatchBoard)) << f;
        // (The palace's diagonals cross the probes of file 5.)
        if (f == 5) continue;
        EXPECT_TRUE(woodOn(start, view({f, 2}), kWatchBoard)) << f;
        EXPECT_TRUE(woodOn(start, view({f, 9}), kWatchBoard)) << f;
    }

    phraseReaches(red, black, 2);
    if (HasFatalFailure()) return;

    const size_t redFrom = red.host().lineCount(), blackFrom = black.host().lineCount();
    for (size_t i = 0; i < std::size(kMate); ++i) {
        const size_t from = s.host().lineCount();
        play(i);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(s.waitFor("the watched move shown", from)) << "ply " << i << "\n"
                                                               << s.host().log();
        if (i + 1 == std::size(kMate)) {
            // The mate: the end dialog shades the board; its OK closes it.
            ASSERT_TRUE(s.waitFor("the watched game is over: winning seat 0", from))
                << s.host().log();
            ASSERT_FALSE(s.shot("over").empty());
            s.keys({RemoteKey::Ok});
        }
        const Point moved = view(kMate[i].to), left = view(kMate[i].from);
        const engine::PixelData p =
            s.shotUntil("ply" + std::to_string(i), [&](const engine::PixelData& shot) {
                return manOn(shot, moved, kWatchBoard) && woodOn(shot, left, kWatchBoard);
            });
        ASSERT_FALSE(p.empty());
        EXPECT_TRUE(manOn(p, moved, kWatchBoard)) << "ply " << i << ": the man on its square";
        EXPECT_TRUE(woodOn(p, left, kWatchBoard)) << "ply " << i << ": its old square empty";
        if (i == 1) {
            // Black answers while red thinks.
            phraseReaches(black, red, 0);
            if (HasFatalFailure()) return;
            // Red, thinking, types a line (touches on the panel, text from the keyboard).
            textReaches(red, black, "你好，再来一局");
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_TRUE(red.waitFor("game-over panel shown: result 0, end code 9", redFrom))
        << red.host().log();
    EXPECT_TRUE(black.waitFor("game-over panel shown: result 1, end code 9", blackFrom))
        << black.host().log();
    for (Player* p : {a.get(), b.get(), c.get()}) EXPECT_EQ(p->host().finish(), 0) << p->name();
    if (HasFailure()) ADD_FAILURE() << "the spectator's log:\n" << s.host().log();
}

}  // namespace
