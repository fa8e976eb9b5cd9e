// Each test runs in a process of its own, so "before the first ManageTovik::Get()" holds.
#include <gtest/gtest.h>

#include "sdkbridge/ManageTovik.h"
#include "session/IPlatformBridge.h"

// Checks what callers of IPlatformBridge::Get() receive with and without a registered bridge.
// Without one they still get a usable object whose login type is NONE; creating ManageTovik
// replaces it, and Set(nullptr) brings the neutral one back.
TEST(PlatformBridge, WithoutABridgeTheSessionGetsNeutralAnswers) {
    IPlatformBridge* bridge = IPlatformBridge::Get();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->getLoginType(), IPlatformBridge::LOGIN_TYPE_NONE);
    EXPECT_EQ(bridge->getChannelId(), "");
    bridge->processWakeupAfterLoginResponse();
    bridge->TVLogoutReport(1);
}

TEST(PlatformBridge, TheSdkBridgeRegistersItselfWhenCreated) {
    // This first Get() creates the object, so it must precede the lookup below.
    ManageTovik* tovik = ManageTovik::Get();
    EXPECT_EQ(IPlatformBridge::Get(), tovik);
    tovik->setLoginType(ManageTovik::LOGIN_TYPE_GUEST);
    EXPECT_EQ(IPlatformBridge::Get()->getLoginType(), IPlatformBridge::LOGIN_TYPE_GUEST);

    IPlatformBridge::Set(nullptr);
    EXPECT_EQ(IPlatformBridge::Get()->getLoginType(), IPlatformBridge::LOGIN_TYPE_NONE);
    IPlatformBridge::Set(tovik);
}
