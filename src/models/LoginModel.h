#pragma once
// Login state of the account, the unfinished game announced at login and two login-reply flags.
#include <string>

#include "wire/ZorOdariZoneProto.h"

// 3 is a successful game-server login while the platform login type is 102 (a guest).
enum LoginStatus {
    LOGIN_STATUS_LOGOUT = 0,
    LOGIN_STATUS_CONNECTING = 1,
    LOGIN_STATUS_LOGINED = 2,
    LOGIN_STATUS_GUEST = 3,
};

class LoginModel {
  public:
    static LoginModel* Get();
    virtual ~LoginModel();

    void setLoginStatus(LoginStatus status) { m_loginStatus = status; }
    LoginStatus getLoginStatus() const { return m_loginStatus; }
    // Logged in to the game server, as a member or as a guest.
    bool isLogined() const {
        return m_loginStatus == LOGIN_STATUS_LOGINED || m_loginStatus == LOGIN_STATUS_GUEST;
    }

    unsigned int getUin() const { return m_uin; }
    void setUin(unsigned int uin) { m_uin = uin; }
    const std::string& getOpenId() const { return m_openId; }
    void setOpenId(const std::string& openId) { m_openId = openId; }

    bool getOnlineNumFlag() const { return m_onlineNumFlag; }
    void setOnlineNumFlag(bool flag) { m_onlineNumFlag = flag; }

    // The unfinished game: state (GameState::E_GAME_STATE, 0 none) and its zone and two numbers.
    bool hasGameReplay() const { return m_gameReplayState != 0; }
    void setGameReplay(const ZorOdariZoneProto::TNotifyGameReplay& notice, int state);
    void clearGameReplay();
    const ZorOdariZoneProto::TNotifyGameReplay& getGameReplay() const { return m_gameReplay; }
    int getGameReplayState() const { return m_gameReplayState; }

    // Owned by the lobby's start tips: the login-kind tips were shown (cleared by the
    // switch-account and forced-logout paths); the remote-control notice was shown.
    bool startTipsShown = false;
    bool remoteNoticeShown = false;

    // "logincount" in the stored settings.
    int getLoginCount();
    void setLoginCount();
    void reSetLoginCount();

    // End of an account ban (seconds since the epoch) from a refused login.
    int getUnbanTime() const { return m_unbanTime; }
    void setUnbanTime(int t) { m_unbanTime = t; }

    void setShowADBtnFlag(bool flag) { m_showAdBtnFlag = flag; }
    void setClickedADBtn(bool clicked);
    bool getShowADBtn() const { return m_showAdBtnFlag && !m_adBtnClicked; }

  private:
    LoginModel();
    LoginModel(const LoginModel&) = delete;
    LoginModel& operator=(const LoginModel&) = delete;

    unsigned int m_uin = 0;
    std::string m_openId;
    bool m_onlineNumFlag = false;
    LoginStatus m_loginStatus = LOGIN_STATUS_LOGOUT;
    ZorOdariZoneProto::TNotifyGameReplay m_gameReplay;
    bool m_spare = false;
    int m_gameReplayState = 0;
    int m_loginCount = 0;
    int m_unbanTime = 0;
    bool m_showAdBtnFlag = false;
    bool m_adBtnClicked = false;
};
