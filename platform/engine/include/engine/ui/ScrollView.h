#pragma once
// A vertical or horizontal scroll view with an inner container moved by dragging, and a list
// view that stacks its items in that container.
#include <functional>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

class ScrollView : public Layout {
  public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING
    };
    using ScrollCallback = std::function<void(Ref*, EventType)>;

    static ScrollView* create();
    bool init() override;
    std::string getDescription() const override { return "ScrollView"; }

    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    Layout* getInnerContainer() const { return m_inner; }
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& pos);
    Vec2 getInnerContainerPosition() const;
    void setContentSize(const Size& size) override;
    void addEventListener(const ScrollCallback& cb) { m_scrollCallback = cb; }

    void jumpToTop();
    void jumpToBottom();
    bool isDragging() const { return m_dragging; }

    // The view's children live in the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  public:
    ScrollView();

  protected:
    // Drags the container by delta (over-scroll allowed while dragging).
    virtual void handleMoveLogic(const Vec2& delta);
    // Puts the container back within its bounds.
    virtual void handleReleaseLogic();
    void clampInner();

    Layout* m_inner = nullptr;
    Direction m_direction = Direction::VERTICAL;
    bool m_dragging = false;
    ScrollCallback m_scrollCallback;
};

class ListView : public ScrollView {
  public:
    static ListView* create();
    std::string getDescription() const override { return "ListView"; }

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    const std::vector<Widget*>& getItems() const { return m_items; }
    ssize_t getIndex(Widget* item) const;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_margin; }
    // Stacks the items from the top (vertical) or the left (horizontal).
    void refreshView();
    void requestDoLayout() { refreshView(); }
    void removeAllChildren() override;

  public:
    ListView() = default;

  protected:
    std::vector<Widget*> m_items;
    float m_margin = 0;
};

}  // namespace engine::ui
