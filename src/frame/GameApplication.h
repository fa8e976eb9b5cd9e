#pragma once
// The application object: the engine's launch, background and foreground hooks.
#include "engine/Application.h"

class GameCtr;

class GameApplication : public engine::Application {
  public:
    GameApplication();
    ~GameApplication() override;

    // The instance, or null before the start hook made it.
    static GameApplication* getInstance();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // A remote-control key for the running scene, when it is shown.
    void nativeTVReceiveKeyCode(int keyCode);
    // Ends the director.
    void End();

    GameCtr* getGameCtr() const { return m_gameCtr; }

  private:
    GameCtr* m_gameCtr = nullptr;
};
