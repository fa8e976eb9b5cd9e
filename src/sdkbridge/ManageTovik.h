#pragma once
// The game's side of the platform SDK: the current login type, the channel id and the reports
// to the game activity that the session needs.
#include <string>

class ManageTovik {
  public:
    // Login types: which messenger the player logged in with.
    enum {
        LOGIN_TYPE_NONE = 0,
        LOGIN_TYPE_PIM = 100,
        LOGIN_TYPE_SARVO = 101,
        LOGIN_TYPE_GUEST = 102
    };

    static ManageTovik* Get();
    virtual ~ManageTovik();

    int getLoginType() const { return m_loginType; }
    void setLoginType(int type) { m_loginType = type; }

    // The installation's channel id, put into every request envelope.
    std::string getChannelId();
    // Called by the session after a successful game-server login.
    void processWakeupAfterLoginResponse();

    void TVLogoutReport(int type);

  private:
    ManageTovik();
    ManageTovik(const ManageTovik&) = delete;
    ManageTovik& operator=(const ManageTovik&) = delete;

    int m_loginType = LOGIN_TYPE_NONE;
};
