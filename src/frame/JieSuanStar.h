#pragma once
// An animated overlay; at most one on show, kept in the class's static pointer. An overlay
// that goes with its parent clears the pointer itself.
#include "engine/Node.h"
#include "engine/Types.h"

class JieSuanStar : public engine::Node {
  public:
    static void showJieSuanStar(engine::Node* parent, const engine::Vec2& point);
    static void delJieSuanStar();
    // The overlay on show, or null.
    static JieSuanStar* getShown() { return s_shown; }
    ~JieSuanStar() override;

  public:
    JieSuanStar() = default;

  private:
    static JieSuanStar* s_shown;
};
