#pragma once
#include <string>

class Msg;
class BaseScene;

// The global handler: sees every message after the scenes and acts on the account-wide ones
// (login result, kick, re-login, lost network, server error and notice, logout, token renewal).
class MsgHandle {
  public:
    static MsgHandle* Get();
    virtual ~MsgHandle() = default;
    // The result is not used by the dispatcher. A null message is ignored.
    virtual int execute(Msg* msg);

    // "您因非法游戏行为已被封号。账号将于M月D日H时M分解封" for a ban end (seconds since the
    // epoch) in local time.
    static std::string banText(long long unbanTime);

  protected:
    MsgHandle() = default;

  private:
    void onLoginResult(unsigned int param);
    void onAccountKicked(const Msg* msg);
    void logout();
    // A new login screen replaces the running scene; null when none can be built.
    BaseScene* replaceWithLogin();
    void backToLoginWithTips(const std::string& text);
    // A style-437 notice reporting to the login screen, on it at z-order 10.
    void showNoticeOn(BaseScene* login, const std::string& text);
    void showNoticeOnRunning(const std::string& text);
};
