/*
 * Keeps the registered bridge as a raw pointer it never deletes and falls back to a static neutral
 * object while that pointer is null, so callers need no null check.
 */
#include "session/IPlatformBridge.h"

namespace {

class NeutralPlatformBridge : public IPlatformBridge {
  public:
    int getLoginType() const override { return LOGIN_TYPE_NONE; }
    std::string getChannelId() override { return ""; }
    void processWakeupAfterLoginResponse() override {}
    void TVLogoutReport(int) override {}
};

NeutralPlatformBridge g_neutral;
IPlatformBridge* g_bridge = nullptr;

}  // namespace

IPlatformBridge* IPlatformBridge::Get() {
    return g_bridge ? g_bridge : &g_neutral;
}

void IPlatformBridge::Set(IPlatformBridge* bridge) {
    g_bridge = bridge;
}
