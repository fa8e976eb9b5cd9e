#pragma once
// The top-of-ladder screen after the game that finished the ladder: my head, name, the date
// and time over the summit, and the buttons to share a picture of it to a messenger friend or
// circle; close (or back) goes to the ladder map. The remote moves a focus frame over the
// buttons and presses the focused one.
#include <vector>

#include "table/ShareBaseScene.h"

class NetDataLoader;

class MatchRankUpShareScene : public ShareBaseScene {
  public:
    static MatchRankUpShareScene* create();
    ~MatchRankUpShareScene() override;

    using ShareBaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    void layoutAfterVisit(engine::EventCustom*) override {}
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void onNetDataLoader(const char* path, unsigned int size) override;
    void relayoutControls() override {}
    void updateScreen(bool capturing) override;
    void receiveKeyCode(int keyCode) override;

    bool shareBusy() const { return m_sharing; }
    engine::ui::Widget* focused() const;

  private:
    void showShareButton(bool show);
    void updateBtn();
    void toMap();
    // The buttons the remote can reach now, left to right.
    std::vector<engine::ui::Widget*> reachable() const;
    void placeFocus();

    NetDataLoader* m_loader = nullptr;
    engine::ui::Widget* m_head = nullptr;
    engine::ui::Widget* m_focusFrame = nullptr;
    int m_focus = 0;
    bool m_leaving = false;
};
