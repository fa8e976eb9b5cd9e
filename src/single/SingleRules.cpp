/*
 * Judges a finished move from the player's side and puts the end reason and engine strength into
 * words for the result panels. The functions keep no state: the position comes in from the caller,
 * and the reason inside the returned GameEnd can go straight to drawReasonText.
 */
#include "single/SingleRules.h"

#include "xqengine/PositionStruct.h"

namespace {
constexpr int kMoveListFull = 256;
constexpr int kWinValue = 9800;
}  // namespace

GameEnd judgeGameEnd(PositionStruct& pos, bool playerMoved) {
    const GAMEOVERSTATE moverWins = playerMoved ? GAMEOVER_WIN : GAMEOVER_LOSE;
    const GAMEOVERSTATE moverLoses = playerMoved ? GAMEOVER_LOSE : GAMEOVER_WIN;
    int v = pos.RepStatus(3);
    // Mate is tested before the repetition status, so a mating move wins even when it also repeats
    // the position.
    if (pos.IsMate()) return {true, moverWins, GameEndReason::Mate};
    if (v > 0) {
        // Valued for the side to move, the one that did not just move.
        int r = pos.RepValue(v);
        // The score belongs to the opponent of the mover: with the player having moved, -9900 is
        // below -9800 and gives GAMEOVER_WIN.
        if (r > kWinValue) return {true, moverLoses, GameEndReason::Repetition};
        if (r < -kWinValue) return {true, moverWins, GameEndReason::Repetition};
        return {true, GAMEOVER_DRAW, GameEndReason::Repetition};
    }
    if (pos.m_moveCount >= kMoveListFull) return {true, GAMEOVER_DRAW, GameEndReason::MoveLimit};
    return {};
}

std::string drawReasonText(GameEndReason reason) {
    switch (reason) {
        case GameEndReason::Repetition:
            return "局面三次重复，判为和棋";
        case GameEndReason::MoveLimit:
            return "步数已满，判为和棋";
        default:
            return "";
    }
}

std::string engineTitle(int difficulty) {
    switch (difficulty) {
        case 1:
            return "初级棋手";
        case 2:
            return "中级棋手";
        case 4:
            return "高级棋手";
        case 7:
            return "特级大师";
        case 8:
            return "无敌大师";
        default:
            return "";
    }
}

std::string resultPanelTitle(int difficulty) {
    return difficulty == 1 || difficulty == 2 || difficulty == 4 ? engineTitle(difficulty)
                                                                 : engineTitle(7);
}
