#pragma once
// A vertical or horizontal scroll view with an inner container moved by dragging, and a list
// view that stacks its items in that container.
//
// Percentages follow the content: 0 shows the top (left) end, 100 the bottom (right) end.
// Animated scrolls end exactly after their time; an attenuated one slows down to its end.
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
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        AUTOSCROLL_ENDED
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
    void addEventListenerScrollView(Ref*, const ScrollCallback& cb) { m_scrollCallback = cb; }

    // After a drag the content glides on and slows down (off unless set).
    void setInertiaScrollEnabled(bool e) { m_inertia = e; }
    bool isInertiaScrollEnabled() const { return m_inertia; }
    // Dragging may pull the content past its ends; it comes back on release (on by default).
    void setBounceEnabled(bool e) { m_bounce = e; }
    bool isBounceEnabled() const { return m_bounce; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void stopAutoScroll() { m_autoScrolling = false; }
    bool isAutoScrolling() const { return m_autoScrolling; }
    // Where the content stands now, as the percentages above.
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    bool isDragging() const { return m_dragging; }
    // Scrolls the least distance that shows the whole of child (any node inside the view), in
    // time seconds (attenuated; 0 jumps). A widget inside the view that gains the focus does
    // this by itself, in the focus scroll time.
    void scrollToChild(Node* child, float time);
    void setFocusScrollTime(float seconds) { m_focusScrollTime = seconds; }
    float getFocusScrollTime() const { return m_focusScrollTime; }
    // Children of the container outside the view are not drawn: how many were drawn last.
    unsigned getDrawnChildCount() const { return m_inner ? m_inner->getLastDrawnChildCount() : 0; }

    // The view's children live in the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;
    const std::vector<Node*>& getItemsParentChildren() const { return m_inner->getChildren(); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

  public:
    ScrollView();

  protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    virtual void handlePressLogic(Touch* touch);
    // Drags the container by delta (past the ends only with bounce).
    virtual void handleMoveLogic(const Vec2& delta);
    // Puts the container back within its bounds, or lets it glide with inertia.
    virtual void handleReleaseLogic();
    void clampInner();
    void startAutoScroll(const Vec2& destination, float time, bool attenuated);
    void reportEdges(const Vec2& before);
    void emitScroll(EventType type);
    float minInnerX() const { return m_contentSize.width - m_inner->getContentSize().width; }
    float minInnerY() const { return m_contentSize.height - m_inner->getContentSize().height; }

    Layout* m_inner = nullptr;
    Direction m_direction = Direction::VERTICAL;
    bool m_dragging = false;
    bool m_inertia = false;
    bool m_bounce = true;
    ScrollCallback m_scrollCallback;
    // drag tracking
    Vec2 m_dragDistance;
    Vec2 m_dragVelocity;
    float m_dragTime = 0;
    // auto-scroll
    bool m_autoScrolling = false;
    bool m_autoAttenuated = false;
    Vec2 m_autoStart, m_autoDelta;
    float m_autoTime = 0, m_autoElapsed = 0;
    float m_focusScrollTime = 0.2f;
};

class ListView : public ScrollView {
  public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using ListCallback = std::function<void(Ref*, EventType)>;

    static ListView* create();
    std::string getDescription() const override { return "ListView"; }

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    // Copies of the default item.
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return m_model; }
    void pushBackDefaultItem();
    void insertDefaultItem(ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    // Brings the item wholly into view (see scrollToChild).
    void scrollToItem(ssize_t index, float time);
    const std::vector<Widget*>& getItems() const { return m_items; }
    ssize_t getIndex(Widget* item) const;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_margin; }
    // Where the items sit across the list: left/right/centre of a vertical list, top/bottom/
    // centre of a horizontal one.
    void setGravity(Gravity g);
    Gravity getGravity() const { return m_gravity; }
    // The item the last touch in the list began or ended on; -1 before any.
    ssize_t getCurSelectedIndex() const { return m_curSelectedIndex; }
    void setCurSelectedIndex(ssize_t index);
    void addEventListener(const ListCallback& cb) { m_listCallback = cb; }
    void addEventListenerListView(Ref*, const ListCallback& cb) { m_listCallback = cb; }
    using ScrollView::addEventListener;
    // Stacks the items from the top (vertical) or the left (horizontal).
    void refreshView();
    void requestDoLayout() { refreshView(); }
    void doLayout() { refreshView(); }
    void removeAllChildren() override;
    void removeChild(Node* child, bool cleanup = true) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    ~ListView() override;

  public:
    ListView() = default;

  protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void selectAt(TouchEventType event, Node* picked, bool highlighted);
    Widget* itemAt(const Vec2& worldPoint) const;

    std::vector<Widget*> m_items;
    Widget* m_model = nullptr;
    float m_margin = 0;
    Gravity m_gravity = Gravity::CENTER_VERTICAL;
    bool m_gravitySet = false;
    ssize_t m_curSelectedIndex = -1;
    ListCallback m_listCallback;
};

}  // namespace engine::ui
