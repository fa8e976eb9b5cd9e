#pragma once
// Base of the single-player share screens: the share target (1 to 4), the busy flag, the
// screenshot with the share look around it and the hand-over to the platform share manager;
// and what the three share screens have alike: the button panel, my head panel, the share
// buttons, the result notices and the way out.
#include <string>

#include "engine/Types.h"
#include "single/SingleBaseGame.h"

class SingleShareBaseScene : public SingleBaseGame {
  public:
    // Share targets of these screens.
    enum {
        TARGET_PIM_FRIEND = 1,
        TARGET_PIM_ZONE = 2,
        TARGET_SARVO_FRIEND = 3,
        TARGET_SARVO_TIMELINE = 4,
    };

    ~SingleShareBaseScene() override;
    // The share look (true: my head, name and rank in place of the buttons) around a capture.
    virtual void updateScreen(bool shareLook);

    // A whole-screen screenshot ("share.jpg" for an empty name) shared to the target when the
    // engine has written it.
    void screenShot(std::string name);
    void screenShot(const engine::Rect& rect, std::string name);
    void screenShotCallBack(SingleBaseGame* scene, const std::string& path);
    // The platform call of the target; the busy flag is cleared. A missing or empty picture is
    // sent to no target: the player is told instead.
    void ShareGameInfo(const std::string& path);

    int shareTarget() const { return m_shareTarget; }
    void setShareTarget(int target) { m_shareTarget = target; }
    bool isBusy() const { return m_busy != 0; }
    // A screenshot asked for and not answered yet.
    bool capturePending() const { return m_capturePending; }

  protected:
    // Finds the two panels and the three buttons.
    void findSharePanels();
    // "Panel_bottom" shown, close routed, the two share buttons in the pictures of the login
    // type's messenger (shown and routed unless the login type is 102), then updateBtn.
    void showButtonPanel();
    // The share buttons dim once their kind was shared.
    void updateBtn();
    // "Panel_bottom2" hidden, filled with my head, name (five Chinese characters) and title.
    void showSharePanel();
    // Shows one look: the buttons or my head panel.
    void switchLook(bool shareLook);
    // The target of a share button for these screens (1 to 4), or 0 after telling the player
    // that the messenger cannot be opened.
    int chooseTarget(bool circle);
    // A share result (1305): the notice on the running scene and, on success, the flag of the
    // target's kind; busyEnds clears the busy flag too.
    void onShareResult(int param, bool anyNonZeroFails, bool busyEnds);
    // Posts MSG_SHARE_CLOSED and leaves the parent.
    void closeShare();
    // Messages of a share screen: 1305 as onShareResult, 1340 clears the busy flag; then
    // updateBtn. Every message is taken, so no older scene sees one while the screen shows.
    int takeMessage(Msg* msg, bool anyNonZeroFails, bool resultEndsBusy);
    // The puzzle and free-play cards: the board picture and the result title shown, the title
    // label found, the two panels, the scene fitted.
    void createBoardCardUI();
    // The picture reloaded (its name is reused) and shown in "image_chessboard".
    void showBoardPicture(const std::string& path);
    // The share buttons of the screenshot screens: the target by the login type, busy, and
    // the screenshot "share.jpg"; close leaves.
    void onScreenshotButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // A notice (103, 214, 2 s) on this screen at z-order 10.
    void notice(const std::string& text);

    int m_shareTarget = 0;
    unsigned char m_busy = 0;
    bool m_capturePending = false;
    engine::ui::Widget* m_btnFriend = nullptr;
    engine::ui::Widget* m_btnCircle = nullptr;
    engine::ui::Widget* m_btnClose = nullptr;
    engine::ui::Widget* m_panelBottom = nullptr;
    engine::ui::Widget* m_panelBottom2 = nullptr;
    engine::ui::Widget* m_chessboard = nullptr;
    engine::ui::Widget* m_imageResult = nullptr;
    engine::ui::Widget* m_levelName = nullptr;

  private:
    void capture(const engine::Rect& rect, std::string name);
};
