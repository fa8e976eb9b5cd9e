#pragma once
// The game controller: never joins the scene graph. It owns the global back key (a keyboard
// listener of fixed priority -1) and runs the message pump on every frame.
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace engine {
class Director;
}

class GameCtr : public engine::Node {
  public:
    explicit GameCtr(engine::Director* director);
    ~GameCtr() override;

    bool init() override;
    // The per-frame pump.
    void scheduleSelectorUpdate(float dt);
    // The engine's back key: offered to the running scene's BaseScene children, newest first,
    // until one answers non-zero, else to the running scene itself.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    // Runs the splash scene as the first scene.
    void begGame();

  private:
    engine::Director* m_director;
    engine::EventListenerKeyboard* m_keyListener = nullptr;
};
