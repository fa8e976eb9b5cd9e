#pragma once
// An animated overlay; at most one on show, kept in the class's static pointer. An overlay
// that goes with its parent clears the pointer itself.
#include "engine/Node.h"
#include "engine/Types.h"

class QiZhi : public engine::Node {
  public:
    static void showQiZhi(engine::Node* parent, const engine::Vec2& point);
    static void delQiZhi();
    // The overlay on show, or null.
    static QiZhi* getShown() { return s_shown; }
    ~QiZhi() override;

  public:
    QiZhi() = default;

  private:
    static QiZhi* s_shown;
};
