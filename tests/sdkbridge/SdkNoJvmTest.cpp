// Without a Java VM every SDK call answers its default and nothing is left half done.
#include <gtest/gtest.h>

#include "models/LoginModel.h"
#include "sdkbridge/ManageTovik.h"
#include "sdkbridge/SVMessage.h"
#include "sdkbridge/XoPlatform.h"

namespace {

// The SDK calls take mutable unsigned char pointers, so the literal loses its const here. Nothing
// may write through the result, because writing to a string literal is undefined.
unsigned char* u(const char* s) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s));
}

TEST(SdkWithoutJvm, EveryCallAnswersItsDefault) {
    XoPlatform* p = XoPlatform::GetInstance();
    // A null VM puts the shared instance in the state that the remaining calls in this test depend
    // on.
    p->init(nullptr);
    EXPECT_EQ(p->getVm(), nullptr);
    EXPECT_FALSE(p->XoLogout());
    EXPECT_FALSE(p->XoIsPlatformInstalled(ePlatform_Sarvo));
    EXPECT_EQ(p->XoGetChannelId(), "");
    EXPECT_EQ(p->XoCheckQELInstalled(), 0);
    EXPECT_EQ(p->XoGetPf(u("x")), "");
    EXPECT_FALSE(p->XoSendToSVGameFriend(u("a"), u("b"), u("c"), u("d"), u("e"), u("f")));
    TypeInfoText text;
    ButtonApp button("n", "e");
    EXPECT_FALSE(
        p->XoSendMessageToSarvoGameCenter(u("f"), u("t"), u("c"), &text, &button, nullptr));
    EXPECT_TRUE(p->XoGetNoticeData(u("s")).empty());
    loginRet_ r;
    // Both fields start at values other than the expected -1 and 0, so the checks prove that the
    // call overwrote them.
    r.flag = 3;
    r.platform = 2;
    EXPECT_EQ(p->XoGetLoginRecord(r), 0);
    EXPECT_EQ(r.flag, -1);  // nothing stored
    EXPECT_EQ(r.platform, 0);
    // These three return nothing, so the check is only that they come back without a VM.
    p->XoLogin(ePlatform_Pim);
    p->XoTestSpeed({"a"});
    p->XoReportEvent(u("n"), {{"k", "v"}}, true);
}

TEST(SdkWithoutJvm, TheSilentLoginFindsNothingStored) {
    // Starting from CONNECTING shows that autoTovikLogin itself moves the status to LOGOUT.
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
    EXPECT_EQ(ManageTovik::Get()->autoTovikLogin(), 0);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    EXPECT_EQ(ManageTovik::Get()->getChannelId(), "");
}

}  // namespace
