#pragma once
// The game's side of the platform SDK: the current login type, the channel id and the reports
// to the game activity that the session needs (through the session's IPlatformBridge, which
// this object registers when it is created).
#include <string>

#include "session/IPlatformBridge.h"

class ManageTovik : public IPlatformBridge {
  public:
    static ManageTovik* Get();
    ~ManageTovik() override;

    int getLoginType() const override { return m_loginType; }
    void setLoginType(int type) { m_loginType = type; }

    std::string getChannelId() override;
    void processWakeupAfterLoginResponse() override;

    void TVLogoutReport(int type) override;

  private:
    ManageTovik();
    ManageTovik(const ManageTovik&) = delete;
    ManageTovik& operator=(const ManageTovik&) = delete;

    int m_loginType = LOGIN_TYPE_NONE;
};
