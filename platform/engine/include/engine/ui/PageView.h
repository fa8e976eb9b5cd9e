#pragma once
// Pages side by side, one shown at a time: a horizontal scroll view whose pages take the view's
// size. A drag that ends turns to the nearest page (or on to the next one when dragged past a
// quarter); turning to a page scrolls there in the turning time.
#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class PageView : public ScrollView {
  public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref*, EventType)>;

    static PageView* create();
    bool init() override;
    std::string getDescription() const override { return "PageView"; }

    void addPage(Layout* page);
    void insertPage(Layout* page, ssize_t index);
    void removePage(Layout* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    const std::vector<Layout*>& getPages() const { return m_pages; }
    Layout* getPage(ssize_t index) const;
    ssize_t getCurrentPageIndex() const { return m_current; }
    // Shows the page at once.
    void setCurrentPageIndex(ssize_t index);
    // Turns to the page in the turning time.
    void scrollToPage(ssize_t index);
    void setTurningTime(float seconds) { m_turningTime = seconds; }
    float getTurningTime() const { return m_turningTime; }
    // Called once the page index has changed.
    void addEventListener(const PageCallback& cb) { m_pageCallback = cb; }
    using ScrollView::addEventListener;
    void setContentSize(const Size& size) override;

  public:
    PageView() = default;
    ~PageView() override;

  protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void handleReleaseLogic() override;
    void layoutPages();
    void turnTo(ssize_t index, float time);

    std::vector<Layout*> m_pages;  // retained
    ssize_t m_current = 0;
    float m_turningTime = 0.3f;
    PageCallback m_pageCallback;
};

}  // namespace engine::ui
