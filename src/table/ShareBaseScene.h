#pragma once
// Base of the share panels of table play: the share target, the busy flag, the screenshot
// with the panel's share look around it and the hand-over to the platform share manager.
// Targets: 0 first messenger, friend; 1 first messenger, zone; 2 second messenger, chat
// session; 3 second messenger, timeline (ShareManager::Target).
#include <string>

#include "engine/Types.h"
#include "table/BaseGame.h"

class ShareBaseScene : public BaseGame {
  public:
    ~ShareBaseScene() override;

    // Hides (true) or shows (false) the panel's buttons around a capture; nothing here.
    virtual void updateScreen(bool hide);

    // A whole-screen screenshot ("share.jpg" for an empty name), or one of a rectangle,
    // shared to m_shareTarget once written. The panel stays alive until the answer came; a
    // panel taken off the screen by then shares nothing.
    void screenShot(std::string name);
    void screenShot(const engine::Rect& rect, std::string name);
    void screenShotCallBack(BaseGame* scene, const std::string& path) override;
    // Hands the picture to the messenger of m_shareTarget and clears m_sharing; a missing or
    // empty picture reaches no messenger and the player is told. Another target: nothing.
    void ShareGameInfo(const std::string& path);

    bool capturePending() const { return m_capturePending; }

    int m_shareTarget = 0;
    bool m_sharing = false;

  protected:
    // What the result share cards have alike. The card's layout over the stretched share
    // background, the share buttons dressed for the login type, my head, name and level name
    // in "Panel_bottom2" (shown only during a capture).
    bool initCard(const char* layout);
    // Close posts MSG_SHARE_CLOSED and leaves; the share buttons pick the target by the login
    // type (or tell that the messenger cannot be opened), turn busy and take the screenshot.
    void onCardButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // 1305: the notice on the running scene and, on success, the kind marked as shared;
    // 1340 ends the busy state; the buttons of a shared kind dim. Every message is taken.
    int cardMessage(Msg* msg);
    // The share look (my head panel in place of the buttons), drawn at once.
    void cardLook(bool hide);
    void closeCard();

    engine::ui::Widget* m_btnFriend = nullptr;
    engine::ui::Widget* m_btnCircle = nullptr;
    engine::ui::Widget* m_btnClose = nullptr;
    engine::ui::Widget* m_panelBottom = nullptr;
    engine::ui::Widget* m_panelBottom2 = nullptr;

  private:
    void capture(const engine::Rect& rect, std::string name);
    bool m_capturePending = false;
};
