#pragma once
// The level marker of the ladder map: shown still, played on demand. One on show at a time.
#include "engine/Node.h"
#include "engine/Types.h"

class Zhan : public engine::Node {
  public:
    static constexpr int kArmatureTag = 100;

    // Shows the marker on its first frame and returns it (null parent: null).
    static Zhan* showZhan(engine::Node* parent, const engine::Vec2& point);
    static void delZhan();
    static Zhan* getShown() { return s_shown; }
    // Plays the armature (the child tagged 100) from its first movement.
    void playAnimation();
    ~Zhan() override;

  public:
    Zhan() = default;

  private:
    static Zhan* s_shown;
};
