/*
 * Drives MsgSDK without a real timer: each round polls the server and then calls OnTimer by hand
 * until a condition holds. MsgSDK is shared between tests, so it is finalized before and after
 * each one.
 */
#pragma once
// The session facade over real TCP to the local game server, its tick stepped by the test.
#include <functional>

#include "SessionFixture.h"
#include "session/MsgSDK.h"

namespace sessiontest {

class FacadeFixture : public SessionFixture {
  protected:
    void SetUp() override {
        SessionFixture::SetUp();
        GameSvrManager::clearAccountModels();
        sdk = MsgSDK::Get();
        sdk->Finalize();
        sdk->Initialize();
    }
    void TearDown() override {
        sdk->Finalize();
        GameSvrManager::clearAccountModels();
        SessionFixture::TearDown();
    }
    void tick() { sdk->OnTimer(MsgSDK::kTimerId); }
    bool pumpFacade(const std::function<bool()>& pred, int rounds = 3000) {
        for (int i = 0; i < rounds; ++i) {
            if (pred()) return true;
            server.Poll(1);
            tick();
        }
        // The last round may have just met the condition, so it is checked once more.
        return pred();
    }
    void facadeLogin() {
        sdk->initConnSvr(kOpenId, kToken, 1);
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
        ASSERT_GE(sdk->requestConnSvr(), 0);
        // The login status is checked only after 89005 arrives, since connecting returns before
        // the login is done.
        ASSERT_TRUE(pumpFacade([&] { return sawCommand(89005); }));
        ASSERT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
    }
    MsgSDK* sdk = nullptr;
};

}  // namespace sessiontest
