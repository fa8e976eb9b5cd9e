/*
 * Shows a chat message as a bubble that takes itself away after a while. showPanel() drops the
 * side's previous display, makes a new one and hands it to innershowPanel(), which loads the
 * side's layout and calls setString() to size, place and fill the bubble and start its timer. The
 * display node itself is hidden: it owns the bubble and the timer, while the bubble is its sibling
 * under the same parent. Removing one therefore leaves the other, and reset() and timeOut() take
 * out both.
 */
#include "table/ChatDisplay.h"

#include <android/log.h>

#include <algorithm>

#include "engine/ui/LayoutReader.h"
#include "engine/ui/RichText.h"
#include "table/ChatScene.h"
#include "util/ChatStringAnalyze.h"

using engine::ui::Widget;

// The two slots hold plain pointers without a reference; the destructor clears the slot that still
// points to the dying display.
ChatDisplay* ChatDisplay::_instance0 = nullptr;
ChatDisplay* ChatDisplay::_instance1 = nullptr;

namespace {
constexpr const char* kTimeOutKey = "chat_bubble_timeout";
const engine::Color3B kTextColour{255, 218, 147};

const char* layoutOf(int side) {
    if (side == 0) return "chess_chatscene_new/chatdisplayself.ExportJson";
    if (side == 1) return "chess_chatscene_new/chatdisplayother.ExportJson";
    return nullptr;
}
}  // namespace

ChatDisplay* ChatDisplay::create() {
    auto* node = new ChatDisplay();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ChatDisplay::~ChatDisplay() {
    if (_instance0 == this) _instance0 = nullptr;
    if (_instance1 == this) _instance1 = nullptr;
    if (m_bubble) m_bubble->release();
}

// Counts bytes, not characters. The check is needed because substr() throws when from lies past
// the end; a count that is too large is simply cut at the end.
std::string ChatDisplay::subString(const std::string& text, size_t from, size_t count) {
    return from < text.size() ? text.substr(from, count) : std::string();
}

ChatDisplay* ChatDisplay::showPanel(engine::Node* parent, float x, float y, int side,
                                    const std::string& text) {
    // A reference, so the assignment below updates the static itself. It comes after reset(),
    // which can destroy the old display and let its destructor null the slot.
    ChatDisplay*& slot = side == 0 ? _instance0 : _instance1;
    if (slot && slot->getParent()) slot->reset();
    ChatDisplay* display = create();
    if (!display) return nullptr;
    slot = display;
    display->innershowPanel(parent, x, y, side, text);
    return display;
}

void ChatDisplay::reset() {
    unschedule(kTimeOutKey);
    removeBubble();
    if (getParent()) removeFromParentAndCleanup(true);
}

void ChatDisplay::removeBubble() {
    if (!m_bubble) return;
    // The reference taken in innershowPanel() keeps the pointer valid after the parent has let go;
    // release() must therefore come last.
    if (m_bubble->getParent()) m_bubble->removeFromParentAndCleanup(true);
    m_bubble->release();
    m_bubble = nullptr;
}

void ChatDisplay::innershowPanel(engine::Node* parent, float x, float y, int side,
                                 const std::string& text) {
    unschedule(kTimeOutKey);
    removeBubble();
    m_side = side;
    const char* file = layoutOf(side);
    if (!file) return;
    Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(file);
    if (!layout) return;
    m_bubble = layout;
    m_bubble->retain();
    // Hides only this node; the bubble is not its child and stays visible.
    setVisible(false);
    if (!parent) return;
    if (!m_bubble->getParent()) {
        parent->addChild(this);
        parent->addChild(m_bubble, BUBBLE_ZORDER);
    }
    m_anchor = engine::Vec2(x, y);
    setString(text, side);
}

int ChatDisplay::bubbleWidth(const std::vector<std::string>& lines) {
    if (lines.size() != 1) return 470;
    // A line measuring 30 gives 80, which is raised to 90, or to 105 when it holds an emoticon.
    int width = ChatStringAnalyze::getUTF8StringWidth(lines[0], FONT_SIZE, "Microsoft YaHei") + 50;
    width = std::max(width, 90);
    if (ChatStringAnalyze::isFaceInString(lines[0])) width = std::max(width, 105);
    return width;
}

void ChatDisplay::setString(const std::string& text, int side) {
    const std::vector<std::string> lines =
        ChatStringAnalyze::ChatStringAnalyzeMsg(text, FONT_SIZE, LINE_WIDTH, false);
    if (lines.empty() || !m_bubble) return;
    auto* background = dynamic_cast<Widget*>(m_bubble->getChildByTag(BACKGROUND_TAG));
    if (!background) return;
    m_lines = static_cast<int>(lines.size());
    const float width = static_cast<float>(bubbleWidth(lines));
    // The base is the background's size as loaded, read before it is resized below, so call this
    // once per loaded bubble. Three lines add 2 * 45 = 90.
    const float height = background->getContentSize().height + LINE_HEIGHT * (m_lines - 1);
    // Both positions are the bubble's bottom left corner. With the head at x 500 and a width of
    // 200, side 0 starts at 250 and ends at 450, 50 short of the head; side 1 subtracts the height
    // so that its top edge lies 30 below the head.
    const engine::Vec2 at = side == 0 ? engine::Vec2(m_anchor.x - 50 - width, m_anchor.y + 30)
                                      : engine::Vec2(m_anchor.x + 50, m_anchor.y - 30 - height);
    m_bubble->setAnchorPoint(engine::Vec2(0, 0));
    m_bubble->setContentSize(engine::Size(width, height));
    m_bubble->setPosition(at);
    // The background fills the bubble, which stands where the bubble goes.
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setContentSize(engine::Size(width, height));
    background->setPosition(engine::Vec2(0, 0));

    ChatScene::loadFaceSheet();
    const float left = side == 1 ? 35 : 25;
    const float top = side == 1 ? 55 : 50;
    for (int i = 0; i < m_lines; ++i) {
        engine::ui::RichText* line = engine::ui::RichText::create();
        if (!line) continue;
        // The lines are already cut to width: the widget must not wrap them again where
        // its width is a few pixels short of a full line.
        const float laidOut = static_cast<float>(
            ChatStringAnalyze::getUTF8StringWidth(lines[i], FONT_SIZE, "Microsoft YaHei") + 1);
        // With several lines width - 56 is 414, less than the 420 a line may take, so the measured
        // width wins for a full line.
        line->setContentSize(engine::Size(std::max(width - 56, laidOut), LINE_HEIGHT));
        engine::ui::LayoutParameter* param = engine::ui::LayoutParameter::create();
        param->setAlign(1);
        engine::ui::Margin margin;
        margin.left = left;
        margin.top = top + LINE_HEIGHT * i;
        param->setMargin(margin);
        line->setLayoutParameter(param);
        line->setAnchorPoint(engine::Vec2(0, 0));
        // Top-left alignment in the bubble: the margins count from its top left corner.
        line->setPosition(engine::Vec2(left, height - margin.top - LINE_HEIGHT));
        line->setClippingEnabled(false);
        ChatStringAnalyze::showStringLine(line, lines[i], kTextColour);
        m_bubble->addChild(line);
    }
    // Scripted runs wait on this line and look for the bubble at its place.
    __android_log_print(ANDROID_LOG_INFO, "ChatDisplay",
                        "chat bubble shown: side %d, %d lines, at (%d, %d), %d x %d", side, m_lines,
                        static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(width),
                        static_cast<int>(height));
    scheduleOnce([this](float) { timeOut(); }, SECONDS_PER_LINE * m_lines, kTimeOutKey);
}

void ChatDisplay::timeOut() {
    removeBubble();
    if (getParent()) {
        // The scheduled callback runs on this object, so the extra reference keeps it alive until
        // the callback has returned; autorelease() gives it back later.
        retain();
        removeFromParentAndCleanup(true);
        autorelease();
    }
}
