#pragma once
// The step count-down digits of the tables: 9 down to 1, one second each.
#include "engine/Node.h"

class TimeNumCountDown : public engine::Node {
  public:
    static TimeNumCountDown* create();
    // Starts the digits at n (1 to 9).
    void startCountDown(int n);
    // Removes every child.
    void stopCountDown();
    bool isCountDowning() const { return getChildrenCount() > 0; }

  public:
    TimeNumCountDown() = default;
};
