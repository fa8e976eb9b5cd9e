#pragma once
// The three profile panels every screen with a player on it opens over itself: anyone's
// profile, read only (PlayerInfoScene, event 309 when it is to close), my own with a way to the
// saved games (mySelfInfoScene, 448 and 447), and another player's with follow, unfollow,
// block and unblock (otherPlayerInfoScene, 310). The opener adds the panel at z-order 10 with
// itself as notify target and removes it on the close event.
#include <functional>
#include <string>

#include "frame/BaseScene.h"
#include "wire/ZorOdariCommProto.h"

class Msg;
class NetDataLoader;

namespace engine::ui {
class Text;
class ImageView;
}  // namespace engine::ui

namespace ZorOdariZoneProto {
struct TGameFriendInfo;
struct TUserRankInfo;
}  // namespace ZorOdariZoneProto

// The game-server requests of the panels, forwarded to the session facade and told to the
// recorder when one is set (tests see what a panel asked for without a server).
namespace PlayerPanelRequests {
void setRecorder(std::function<void(const std::string&)> recorder);
void requestUserInfo(unsigned int uin, int platform, const std::string& openId);
void requestGetRelation(unsigned int uin, int platform, const std::string& openId);
// kind: 85011 follow, 85012 unfollow, 85014 block, 85015 unblock.
void requestRelationChange(int kind, const ZorOdariCommProto::TUserID& who);
}  // namespace PlayerPanelRequests

class PlayerInfoScene : public BaseScene {
  public:
    static constexpr int EVENT_CLOSED = 309;
    static PlayerInfoScene* create();
    ~PlayerInfoScene() override;

    using BaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    void layoutAfterVisit(engine::EventCustom*) override {}
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void onNetDataLoader(const char* path, unsigned int size) override;
    void receiveKeyCode(int key) override;
    void relayoutControls() override;

    // False (nothing asked) without a layout or a record.
    bool showPlayerInfo(const ZorOdariCommProto::TPlayerInfo* record);
    bool showPlayerInfoFriend(const ZorOdariZoneProto::TGameFriendInfo& entry);
    bool showPlayerInfoRank(const ZorOdariZoneProto::TUserRankInfo& entry);

    // The player the panel shows; openers read it to open a profile once.
    unsigned int uin() const { return m_uin; }
    int focus() const { return m_focus; }

  protected:
    // Which of the family: the layout, the close event, what the campaign label says at 0.
    virtual const char* layoutPath() const;
    virtual int closedEvent() const { return EVENT_CLOSED; }
    virtual bool zeroLevelAsNumber() const { return false; }
    // After a full record was shown: what the panel asks the server.
    virtual void askAfterRecord(const ZorOdariCommProto::TPlayerInfo& record);
    // After a friend or rank entry: the record (and, for another player, the relation).
    virtual void askAfterEntry(unsigned int uin, int platform, const std::string& openId);
    virtual void SetPlayerRelationInfo() {}
    // Presses the button at the focus (confirm keys).
    virtual void pressFocused();
    virtual void moveFocus(int key) { (void)key; }
    virtual bool isOwnButton(engine::Ref* sender) const { return sender == m_close; }
    virtual void onOwnButton(engine::Ref* sender);

    void fillFromRecord(const ZorOdariCommProto::TPlayerInfo& record);
    void fillNameAndHead(const std::string& nick, unsigned int uin, const std::string& headUrl);
    void loadHead(const std::string& url);
    void setHead(const char* picture);
    void closeAndForget();
    void press(engine::ui::Widget* button);
    void showFrame(const char* name, bool on);

    unsigned int m_uin = 0;
    int m_focus = 1;
    NetDataLoader* m_loader = nullptr;
    engine::ui::Widget* m_background = nullptr;
    engine::ui::Widget* m_panel = nullptr;
    engine::ui::Widget* m_close = nullptr;
    engine::ui::ImageView* m_headImage = nullptr;
};

class mySelfInfoScene : public PlayerInfoScene {
  public:
    static constexpr int EVENT_CLOSED = 448;
    static constexpr int EVENT_SAVED_GAMES = 447;
    static mySelfInfoScene* create();

    using BaseScene::init;
    bool init() override;

  protected:
    const char* layoutPath() const override;
    int closedEvent() const override { return EVENT_CLOSED; }
    void pressFocused() override;
    void moveFocus(int key) override;
    bool isOwnButton(engine::Ref* sender) const override;
    void onOwnButton(engine::Ref* sender) override;

    engine::ui::Widget* m_save = nullptr;
};

class otherPlayerInfoScene : public PlayerInfoScene {
  public:
    static constexpr int EVENT_CLOSED = 310;
    static otherPlayerInfoScene* create();

    using BaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    void relayoutControls() override {}

    const ZorOdariCommProto::TUserID& shownUser() const { return m_user; }

  protected:
    const char* layoutPath() const override;
    int closedEvent() const override { return EVENT_CLOSED; }
    bool zeroLevelAsNumber() const override { return true; }
    void askAfterRecord(const ZorOdariCommProto::TPlayerInfo& record) override;
    void askAfterEntry(unsigned int uin, int platform, const std::string& openId) override;
    void SetPlayerRelationInfo() override;
    void pressFocused() override;
    void moveFocus(int key) override;
    bool isOwnButton(engine::Ref* sender) const override;
    void onOwnButton(engine::Ref* sender) override;

  private:
    void setFocusTo(int focus);
    bool shown(engine::ui::Widget* w) const;

    ZorOdariCommProto::TUserID m_user;
    int m_platform = 0;
    std::string m_openId;
    engine::ui::Widget* m_like = nullptr;
    engine::ui::Widget* m_likeMid = nullptr;
    engine::ui::Widget* m_nolike = nullptr;
    engine::ui::Widget* m_block = nullptr;
    engine::ui::Widget* m_noblock = nullptr;
    engine::ui::Widget* m_nolikeText = nullptr;
};
