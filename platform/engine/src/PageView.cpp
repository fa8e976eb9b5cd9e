/*
 * Lays pages of equal size side by side in the inner container of a horizontal scroll view, so
 * that one fills the view at a time. The page list holds its own reference to each page and sets
 * the order; adding, removing or resizing ends in layoutPages, which places the pages and shifts
 * the container to m_current. A drag release, a direct jump and a timed scroll all go through
 * turnTo, which moves m_current and reports the turn.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// A drag further than this share of the page turns to the neighbour.
constexpr float kTurnShare = 0.25f;
}  // namespace

PageView* PageView::create() {
    return createWithInit<PageView>();
}

bool PageView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    setBounceEnabled(true);
    return true;
}

PageView::~PageView() {
    for (Layout* p : m_pages) p->release();
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    layoutPages();
}

void PageView::addPage(Layout* page) {
    insertPage(page, static_cast<ssize_t>(m_pages.size()));
}

void PageView::insertPage(Layout* page, ssize_t index) {
    // A page that still has a parent is refused, so it must be detached there before it can be
    // inserted here.
    if (!page || page->getParent()) return;
    index = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(m_pages.size()));
    page->retain();
    m_pages.insert(m_pages.begin() + index, page);
    ScrollView::addChild(page);
    layoutPages();
}

void PageView::removePage(Layout* page) {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it == m_pages.end()) return;
    m_pages.erase(it);
    ScrollView::removeChild(page, true);
    // The list's own reference goes last, which keeps the page alive while removeChild works on
    // it.
    page->release();
    // With three pages and m_current at 2, removing one leaves indices 0 to 1, so m_current
    // becomes 1. The max turns the -1 of an emptied list into 0, because clamp needs an upper
    // bound no lower than its lower one.
    m_current = std::clamp<ssize_t>(m_current, 0,
                                    std::max<ssize_t>(0, static_cast<ssize_t>(m_pages.size()) - 1));
    layoutPages();
}

void PageView::removePageAtIndex(ssize_t index) {
    removePage(getPage(index));
}

void PageView::removeAllPages() {
    while (!m_pages.empty()) removePage(m_pages.back());
    m_current = 0;
}

Layout* PageView::getPage(ssize_t index) const {
    if (index < 0 || index >= static_cast<ssize_t>(m_pages.size())) return nullptr;
    return m_pages[static_cast<size_t>(index)];
}

void PageView::layoutPages() {
    if (!m_inner) return;
    const float w = m_contentSize.width, h = m_contentSize.height;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        Layout* p = m_pages[i];
        p->setContentSize(Size(w, h));
        p->setAnchorPoint(Vec2());
        p->setPosition(Vec2(w * static_cast<float>(i), 0));
    }
    setInnerContainerSize(Size(w * static_cast<float>(m_pages.size()), h));
    // Pages stay put and the container moves left: at width 400 and m_current 1 it sits at -400,
    // which brings the page at 400 into view.
    m_inner->setPosition(Vec2(-w * static_cast<float>(m_current), 0));
}

void PageView::turnTo(ssize_t index, float time) {
    if (m_pages.empty()) return;
    index = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(m_pages.size()) - 1);
    const bool changed = index != m_current;
    m_current = index;
    startAutoScroll(Vec2(-m_contentSize.width * static_cast<float>(index), 0), time, true);
    if (changed && m_pageCallback) {
        // The callback may drop the last outside reference to this view or replace m_pageCallback,
        // so both the view and a copy of the function are held until it returns.
        retain();
        PageCallback cb = m_pageCallback;
        cb(this, EventType::TURNING);
        release();
    }
}

void PageView::setCurrentPageIndex(ssize_t index) {
    turnTo(index, 0);
}

void PageView::scrollToPage(ssize_t index) {
    turnTo(index, m_turningTime);
}

void PageView::handleReleaseLogic() {
    m_dragging = false;
    if (!m_inner || m_pages.empty() || m_contentSize.width <= 0) return;
    const float w = m_contentSize.width;
    const float shown = -m_inner->getPositionX() / w;  // page index under the view, fractional
    ssize_t target = m_current;
    if (shown > static_cast<float>(m_current) + kTurnShare) target = m_current + 1;
    if (shown < static_cast<float>(m_current) - kTurnShare) target = m_current - 1;
    // At width 400 on page 1, a container at -520 shows 1.3, past 1.25, and turns to page 2. At
    // -480 it shows 1.2, so the target stays 1 and the view slides back without a callback.
    turnTo(target, m_turningTime);
}

Widget* PageView::createCloneInstance() {
    return PageView::create();
}

void PageView::copySpecialProperties(Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* m = dynamic_cast<PageView*>(model);
    if (!m) return;
    m_turningTime = m->m_turningTime;
    m_pageCallback = m->m_pageCallback;
}

void PageView::copyClonedWidgetChildren(Widget* model) {
    auto* m = dynamic_cast<PageView*>(model);
    if (!m) return ScrollView::copyClonedWidgetChildren(model);
    for (Layout* page : m->m_pages)
        if (auto* copy = dynamic_cast<Layout*>(page->clone())) addPage(copy);
    // The index is set after the pages are added, since turnTo does nothing on an empty list and
    // clamps to the pages present.
    setCurrentPageIndex(m->m_current);
}

}  // namespace engine::ui
