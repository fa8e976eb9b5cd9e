#pragma once
// The one-second countdown to the next energy point, on the engine scheduler.
#include <functional>

#include "engine/Ref.h"

class PveInfoManager : public engine::Ref {
  public:
    static PveInfoManager* getInstance();
    ~PveInfoManager() override;

    // What asks the server for the energy state once a point was earned (the session facade).
    static void setEnergyRequester(std::function<void()> requester);

    void Initialize() {}
    void Finalize() { stopEnergyTimer(); }
    void startEnergyTimer();
    void stopEnergyTimer();
    void updateEnergyTime(float dt);
    int getEnergyTime() const { return m_countdown < 0 ? 0 : m_countdown; }
    void setEnergyTime(int seconds) { m_countdown = seconds; }
    bool getIsTimer() const { return m_running; }

  private:
    PveInfoManager() = default;

    int m_countdown = 0;
    bool m_running = false;
};
