#pragma once
// The campaign's chapter list: each chapter's picture, its state for me (passed, in progress,
// locked, not yet online) and its number of players. An open chapter opens its map; back
// returns to the lobby. The remote walks the whole list, which scrolls along.
#include <map>

#include "frame/BaseScene.h"

class Msg;

class SelectPVEChapterScene : public BaseScene {
  public:
    static constexpr int kNoticeTag = 20151209;
    enum { AREA_LIST = 1, AREA_BACK = 2 };

    static SelectPVEChapterScene* create();
    ~SelectPVEChapterScene() override;
    using BaseScene::init;
    bool init() override;
    void onEnterTransitionDidFinish() override {}
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int result) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int key) override;
    void relayoutControls() override;

    void refreshOnlineNumber();
    void scrollPosition();
    void setFocus(int chapter, bool on);

    int focusArea() const { return m_area; }
    int focusedChapter() const { return m_chapter; }
    int levelTotal() const { return m_levelTotal; }
    bool isOpening() const { return m_opening; }

  private:
    bool createUI();
    // The player-count text of chapter c.
    std::string countText(int c) const;
    void pressChapter(int index);
    void leave(BaseScene* next);
    // The list follows the focused chapter.
    void scrollToFocus();

    engine::ui::Widget* m_scroll = nullptr;
    engine::ui::Widget* m_back = nullptr;
    engine::ui::Widget* m_backFrame = nullptr;
    std::map<engine::ui::Widget*, int> m_buttons;
    std::map<int, engine::ui::Widget*> m_labels;
    std::map<int, engine::ui::Widget*> m_states;
    int m_area = AREA_LIST;
    int m_chapter = 1;
    int m_touched = -1;
    int m_levelTotal = 0;
    float m_entryHeight = 0;
    bool m_opening = false;
    bool m_leaving = false;
};
