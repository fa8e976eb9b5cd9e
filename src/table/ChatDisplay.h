#pragma once
// The speech bubble beside a player's head at the table: side 0 the local player (above and
// left of the head), side 1 the other player (below and right). One bubble a side: a new
// message replaces the old one; a bubble stays two seconds a line.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Widget.h"

class ChatDisplay : public engine::Node {
  public:
    static constexpr int BACKGROUND_TAG = 542;
    static constexpr int BUBBLE_ZORDER = 15;
    static constexpr int FONT_SIZE = 28;
    static constexpr int LINE_WIDTH = 420;
    static constexpr int LINE_HEIGHT = 45;
    static constexpr float SECONDS_PER_LINE = 2;

    static ChatDisplay* create();
    ~ChatDisplay() override;

    // The bubble of `side` at the head position (x, y); null when no bubble could be made.
    static ChatDisplay* showPanel(engine::Node* parent, float x, float y, int side,
                                  const std::string& text);
    static ChatDisplay* instance(int side) { return side == 0 ? _instance0 : _instance1; }

    // Bubble width for the laid-out lines (one line: its width + 50, at least 90, at least
    // 105 with an emoticon; several: 470).
    static int bubbleWidth(const std::vector<std::string>& lines);

    void innershowPanel(engine::Node* parent, float x, float y, int side, const std::string& text);
    void setString(const std::string& text, int side);
    // Takes the bubble off the table now.
    void reset();

    static std::string parasString(const std::string& text) { return text; }
    static std::string subString(const std::string& text, size_t from, size_t count);

    engine::ui::Widget* bubble() const { return m_bubble; }
    int lineCount() const { return m_lines; }
    int side() const { return m_side; }

  private:
    void removeBubble();
    void timeOut();

    engine::ui::Widget* m_bubble = nullptr;  // retained while shown
    int m_side = 0;
    int m_lines = 0;
    engine::Vec2 m_anchor;

    static ChatDisplay* _instance0;
    static ChatDisplay* _instance1;
};
