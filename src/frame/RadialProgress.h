#pragma once
// The time ring round a player's head: stages of a radial progress picture, each sweeping
// from one percentage to another over its seconds, optionally blinking.
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {
class ProgressTimer;
}

struct TProgressInfo {
    int fromPercent = 0;
    int toPercent = 0;
    int seconds = 0;
    bool blink = false;
    std::string imageFile;
};

class RadialProgress : public engine::Node {
  public:
    // A new hidden ring.
    static RadialProgress* create();
    ~RadialProgress() override;
    bool init() override;

    // Adds a stage with its picture.
    void setData(const TProgressInfo& info);
    // From stage 0; shows the ring.
    void start();
    // Back to rest, hidden.
    void stop();
    void reset() { m_stageIndex = 0; }

    void initData(int fromPercent, int toPercent, float seconds, bool blink);
    void progressStep();

    int getStageIndex() const { return m_stageIndex; }
    engine::ProgressTimer* getCurrent() const { return m_current; }
    const std::vector<engine::ProgressTimer*>& getTimers() const { return m_timers; }

  public:
    RadialProgress() = default;

  private:
    engine::ProgressTimer* m_current = nullptr;
    std::vector<TProgressInfo> m_stages;
    std::vector<engine::ProgressTimer*> m_timers;
    int m_stageIndex = 0;
};
