#pragma once
// What every single-player table judges the same way: the end of a game after a move, and the
// engine's title by difficulty.
#include <string>

#include "single/SingleBaseGame.h"

struct PositionStruct;

// Why a game ended (a draw tells its reason).
enum class GameEndReason { None, Mate, Repetition, MoveLimit };

struct GameEnd {
    bool over = false;
    GAMEOVERSTATE state = GAMEOVER_LOSE;
    GameEndReason reason = GameEndReason::None;
};

// The judgement after a move just made, seen from the player: mate, a third repetition (the
// side that checked throughout loses, otherwise a draw) or the full move list (a draw).
GameEnd judgeGameEnd(PositionStruct& pos, bool playerMoved);

// The line a result panel shows under a drawn game; empty for any other end.
std::string drawReasonText(GameEndReason reason);

// The engine's title by free-play difficulty (1, 2, 4, 7, 8); empty for any other.
std::string engineTitle(int difficulty);
// The title a result panel shows: 7, 8 and any other difficulty read as the strongest named.
std::string resultPanelTitle(int difficulty);
