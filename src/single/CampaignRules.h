#pragma once
// The campaign's own rules, apart from any screen: a puzzle's start position from its
// configuration (refused when it is no position one can play), the score of a finished game,
// the passed-level bookkeeping, the result report and the record's opponent title.
#include <string>
#include <vector>

#include "single/SingleBaseGame.h"
#include "wire/ZorOdariClientConfig.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariZoneProto.h"

namespace campaign {

// The number a player reads for a level: its place in the configuration, from 1 (the level's
// id + 1 when the configuration does not hold it).
int levelNumber(const ZorOdariClientConfig::TPVEConfig& config, int levelId);

// The mailbox square of a configured man: rank posy + 2, file 12 - posx; -1 when the man lies
// outside the drawn grid (posx 1..9, posy 1..10).
int puzzleSquare(int posx, int posy);

// Fills `board` (256 squares) with a puzzle's start position. False, with the reason in `why`,
// when the layout has no men, a man lies off the grid or has no piece code, two men share a
// square, or a side has no king (or two).
bool buildPuzzleBoard(const ZorOdariClientConfig::TPiecesInfo& layout, unsigned char (&board)[256],
                      std::string* why = nullptr);

// Points a finished level game is worth: +5 at difficulty 1, +10 at 2, +15 at 3, +20 above;
// -5 for a loss; nothing for a draw.
int scoreChange(GAMEOVERSTATE state, int difficulty);

// The record's opponent title and level code by the engine's think time.
std::string recordTitle(int thinkSeconds, int& level);

// The report of one finished game: 0 won, 1 lost or drawn; level, steps, the player's
// thinking seconds and the end time in seconds.
ZorOdariZoneProto::TPVEGameResult report(GAMEOVERSTATE state, int level, int steps,
                                         long long thinkSeconds, long long endTime);

// What a won game does to the player's progress. Winning the current level moves it on and
// stores the steps; replaying a passed level keeps the better (smaller) step count.
struct Progress {
    bool advanced = false;  // the current level was passed now
    bool stepsChanged = false;
};
Progress applyWin(ZorOdariCommProto::TPlayerPVEInfo& info, int level, int steps);

// Whether red, to move, mates within `moves` of its own moves against every defence: the
// check that a puzzle can be solved.
bool redMatesWithin(int moves);

}  // namespace campaign
