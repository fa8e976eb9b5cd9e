#pragma once
// The profile cards the table opens from a head: mine (PlayerInfoScene, event 309 when it
// closes) and the opponent's or a looker's (otherPlayerInfoScene, event 310), each with the
// name, level and record of the player. Plain cards of the table's own until the lobby's
// profile panels take their place.
#include "frame/BaseScene.h"

namespace ZorOdariCommProto {
struct TPlayerInfo;
}

class PlayerInfoScene : public BaseScene {
  public:
    static constexpr int EVENT_CLOSED = 309;
    static PlayerInfoScene* create();

    using BaseScene::init;
    bool init() override;
    // False without a layout or a record.
    bool showPlayerInfo(const ZorOdariCommProto::TPlayerInfo* record);
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    int onKeyBackReleased() override;
    void receiveKeyCode(int key) override;

    unsigned int uin() const { return m_uin; }

  protected:
    virtual int closedEvent() const { return EVENT_CLOSED; }
    virtual void askAbout(const ZorOdariCommProto::TPlayerInfo& record);
    void close();

    unsigned int m_uin = 0;
    engine::ui::Widget* m_close = nullptr;
};

class otherPlayerInfoScene : public PlayerInfoScene {
  public:
    static constexpr int EVENT_CLOSED = 310;
    static otherPlayerInfoScene* create();

  protected:
    int closedEvent() const override { return EVENT_CLOSED; }
    void askAbout(const ZorOdariCommProto::TPlayerInfo& record) override;
};
