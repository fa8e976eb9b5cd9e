#pragma once
// An animated overlay; at most one on show, kept in the class's static pointer. An overlay
// that goes with its parent clears the pointer itself.
#include "engine/Node.h"
#include "engine/Types.h"

class JieSuanSF : public engine::Node {
  public:
    static void showJieSuanSF(engine::Node* parent, const engine::Vec2& point);
    static void delJieSuanSF();
    // The overlay on show, or null.
    static JieSuanSF* getShown() { return s_shown; }
    ~JieSuanSF() override;

  public:
    JieSuanSF() = default;

  private:
    static JieSuanSF* s_shown;
};
