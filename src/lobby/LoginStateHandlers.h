#pragma once
// The login-state handlers that every screen open while the connection may drop carries:
// the platform login result (1304), the network loss (1311), a login under way (1301) and the
// game-server login result (1300), with the one connection dialog they show (offline,
// connecting, reconnected, table dissolved) and the reconnect flag. The resume rule for a game
// the server announces lives here too, in its forms for the splash, the login screen, the
// zone chooser and the lobby.
#include <functional>
#include <string>

class BaseScene;
class DialogNewScene;

enum class ResumeOutcome { NoGame, Resumed, LeftTable };

// The announced game (kind, zone): the spectator table for kind 3; for kind 2 the table
// re-entering its game, the ladder table in zone 7 and the online table otherwise (every form
// alike: splash, login screen, lobby, zone chooser); any other kind, or a table this build
// cannot show, leaves the table. What follows (the lobby, a notice) is the caller's, and so is
// forgetting the announced game.
ResumeOutcome resumeAnnouncedGame();

// After a login at start-up (splash, login screen): the announced game resumed, else the
// lobby; the announced game is forgotten.
void enterAfterLogin();

// Back to the login screen with a text: logout, a fresh login screen showing it, made running.
void backToLoginWithText(const std::string& text);

// The texts of the family.
namespace LoginStateText {
inline constexpr const char* kRelogin = "登录失败，请重新登录!";
inline constexpr const char* kCancelled = "授权被取消，请重新登录！";
inline constexpr const char* kRefused = "您禁止了登陆授权，要授权才可以登录！";
inline constexpr const char* kLater = "登录失败，请稍后重试！";
inline constexpr const char* kOffline = "您已断线，请检查网络设置！";
inline constexpr const char* kConnecting = "正在拼命连接...";
inline constexpr const char* kReconnected = "重新连接成功！";
inline constexpr const char* kDissolved = "棋桌已解散";
}  // namespace LoginStateText

class LoginStateHandlers {
  public:
    static constexpr int kOfflineDialogId = 213;
    static constexpr int kDissolvedDialogId = 410;

    struct Options {
        // The tag that finds the connection dialog among the screen's children.
        int dialogTag = 1024;
        // A failed silent re-login and the connecting dialog's time-out post the network loss
        // (the lobby) instead of showing the offline dialog at once (the zone chooser).
        bool postNetworkLost = false;
    };

    LoginStateHandlers(BaseScene* screen, Options options);

    void checkTovikAuth(unsigned int code);
    void checkNetworkError();
    void checkLogining();
    // The game-server login result; the code says whether the connection came back.
    void checkLogined(unsigned int code);
    // Outcomes of the offline, connecting and table-dissolved dialogs; true when handled.
    bool onDialogEvent(int dialogId, int result);

    // The connection dialog still on the screen, or null.
    DialogNewScene* connectionDialog() const;
    // Removes it after clearing its notify target.
    void removeConnectionDialog();
    // Takes the dialog as the connection dialog (the previous one removed first).
    void showConnectionDialog(DialogNewScene* dialog, bool notifyScreen);
    bool reconnecting() const { return m_reconnect; }
    void setReconnecting(bool on) { m_reconnect = on; }

    // Hooks of the screen: the widget "offline" shown or hidden, logged in again without a
    // game to resume (the lobby refreshes its lists).
    std::function<void(bool)> showOffline;
    std::function<void()> reconnectedWithoutGame;

  private:
    void showDissolved();

    BaseScene* m_screen;
    Options m_options;
    DialogNewScene* m_dialog = nullptr;
    bool m_reconnect = false;
};
