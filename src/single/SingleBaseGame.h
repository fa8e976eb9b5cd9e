#pragma once
// Base of every single-player table: the scene the built-in search reports to.
#include <atomic>

#include "frame/BaseScene.h"
#include "xqengine/CXQAI.h"

class SingleBaseGame : public BaseScene, public SearchResponder {
  public:
    SingleBaseGame() = default;
    ~SingleBaseGame() override;
    // Leaving the stage ends the table's interest in a running search, before any subclass
    // begins to come apart.
    void onExit() override;

    // Called by the search worker once the engine's move is in CXQAI::Search.
    void setResponseMove(bool response) override;
    bool getResponseMove() const { return m_responseMove.load(); }

  protected:
    // Written on the worker thread, read and cleared on the scene's one-second tick.
    std::atomic<bool> m_responseMove{false};
};
