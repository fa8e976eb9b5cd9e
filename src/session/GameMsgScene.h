#pragma once
// What the in-table codec drives: the game events of a board scene, its move number and
// last-move flag, and the zone of the table. The board scene base implements it (it sits
// above the session), so that GameMsg never reaches upward.
#include <string>

#include "xqengine/CXQGame.h"

namespace engine {
class Node;
}

class GameMsgScene {
  public:
    // Zone of the current or chosen table.
    static int zoneID;

    virtual ~GameMsgScene() = default;

    virtual void upDateTime(int, int, int, int, int, int, int, int, int, int, int, int) {}
    virtual void beginGame(int, int) {}
    // Maps a server point to the scene's orientation (and back: the mapping is its own inverse).
    virtual void changePoint(opoint* out, opoint* in) { *out = *in; }
    virtual void otherPlyPlayer(int, int) {}
    virtual void gameOver(int, const unsigned char*) {}
    virtual void otherPlyPeace() {}
    virtual void denyPeace() {}
    virtual void otherPlyRegret() {}
    virtual void regretOneMove(int, int) {}
    virtual void updateBoard(int, int[11][12], tagPOINT[32], tagPOINT, tagPOINT, int) {}
    virtual void moveStepRecord(int) {}
    virtual void gameReplay(int, int[11][12], tagPOINT[32], tagPOINT, tagPOINT, int, int) {}
    virtual void playerRegretTimes(int, int) {}
    // The node the codec's dialogs go on (the board scene itself); null: none are shown.
    virtual engine::Node* gameMsgNode() { return nullptr; }
    // The resynchronisation notice with its countdown: the generic dialog (style 103, dialog
    // 214) over the scene at z-order 10.
    virtual void showSyncDialog(int seconds, const std::string& text);

    int getMoveNumber() const { return m_moveNumber; }
    void setMoveNumber(int n) { m_moveNumber = n; }
    bool isLastMoveMine() const { return m_lastMoveMine; }
    void setLastMoveMine(bool mine) { m_lastMoveMine = mine; }

  protected:
    int m_moveNumber = 0;
    bool m_lastMoveMine = false;
};
