#pragma once
// Lets tests read what was logged.
#include <functional>
#include <string>
#include <vector>

namespace androidlog {

struct Line {
    int priority;
    std::string tag;
    std::string text;
};

using Hook = std::function<void(const Line&)>;

// Replaces the hook (an empty function removes it). Thread-safe.
void setCaptureHook(Hook hook);

// Collects every line logged while it lives.
class ScopedCapture {
  public:
    ScopedCapture();
    ~ScopedCapture();
    std::vector<Line> lines() const;
    // Every captured line joined with newlines, "tag: text".
    std::string text() const;
    bool contains(const std::string& needle) const;

  private:
    struct State;
    State* m_state;
};

}  // namespace androidlog
