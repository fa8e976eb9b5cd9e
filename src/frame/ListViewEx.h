#pragma once
#include <functional>

#include "engine/ui/ScrollView.h"

// A list view that reports dragging past its ends: type 1 when the bottom of the content rises
// above the bottom edge, type 0 when its top falls below the top edge, with the distance.
class ListViewEx : public engine::ui::ListView {
  public:
    enum { SCROLLVIEW_EX_FROM_TOP = 0, SCROLLVIEW_EX_FROM_BOTTOM = 1 };
    using ScrollViewExHandler =
        std::function<void(engine::Ref* sender, int eventType, float distance)>;

    static ListViewEx* create();
    void addEventListenerScrollViewEx(engine::Ref* target, const ScrollViewExHandler& handler);
    engine::ui::Widget* getFirstItem() const;
    engine::ui::Widget* getLastItem() const;
    bool isDraggingEx() const { return m_draggingEx; }

  protected:
    void handleMoveLogic(const engine::Vec2& delta) override;
    void handleReleaseLogic() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

  private:
    engine::Ref* m_target = nullptr;
    ScrollViewExHandler m_handler;
    bool m_draggingEx = false;
};
