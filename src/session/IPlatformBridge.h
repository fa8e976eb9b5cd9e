#pragma once
// What the session asks of the platform SDK bridge. The bridge sits above the session (it
// starts the platform logins and then calls the session), so the session owns this interface
// and the bridge registers its implementation when it is created at start-up, before any
// game-server login. Until one is registered the session gets neutral answers (no login type,
// no channel id, nothing reported). A synchronous interface rather than a message through the
// queue: the channel id and the login type are asked for while a package is being built.
#include <string>

class IPlatformBridge {
  public:
    // Login types: which messenger the player logged in with.
    enum {
        LOGIN_TYPE_NONE = 0,
        LOGIN_TYPE_PIM = 100,
        LOGIN_TYPE_SARVO = 101,
        LOGIN_TYPE_GUEST = 102
    };

    virtual ~IPlatformBridge() = default;

    virtual int getLoginType() const = 0;
    // The installation's channel id, put into every request envelope.
    virtual std::string getChannelId() = 0;
    // Called after a successful game-server login.
    virtual void processWakeupAfterLoginResponse() = 0;
    virtual void TVLogoutReport(int type) = 0;
    // The platform logout, when the player logs out of the game server; 1 when it was made.
    virtual int Logout() { return 0; }

    // The registered bridge, or the neutral one; never null.
    static IPlatformBridge* Get();
    // Registers the bridge; null goes back to the neutral one.
    static void Set(IPlatformBridge* bridge);
};
