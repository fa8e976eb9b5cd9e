/*
 * Puts the singletons the login manager works with back to a known state around each test and
 * moves the program on by hand. A test acts on the manager, then waits with run or steps a frame,
 * and reads the outcome from the recorded screens, the filtered host and SDK calls or the message
 * queue. SetUp empties the call lists last, so they hold only what the test itself caused.
 */
#pragma once
// The login manager with the SDK's Java stand-in, the session facade talking to the local
// game server over 127.0.0.1, and the engine thread stepped by the test. The screens it asks
// for (dialogs, the lobby) are recorded.
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "engine/Node.h"
#include "models/GameInfoModel.h"
#include "models/InviteModel.h"
#include "sdkbridge/ManageTovik.h"
#include "session/FacadeFixture.h"
#include "util/LogReport.h"

namespace sdktest {

class ManageTovikFixture : public sessiontest::FacadeFixture {
  protected:
    void SetUp() override {
        bindNatives();
        engine::Director::destroyInstance();
        zorotest::HostStub::reset();
        SdkStub::reset();
        // Set before the base SetUp, so the session starts with a network.
        zorotest::HostStub::set("GetAPNType", "8");  // a network
        sessiontest::FacadeFixture::SetUp();
        XoPlatform::GetInstance()->init(JniHelper::getJavaVM());
        XoPlatform::GetInstance()->resetState();
        manager()->resetState();
        LoginModel::Get()->setOpenId("");
        LogReport::Get()->setOpenId("");
        InviteModel::Get()->clearWakeupInviteInfo();
        InviteModel::Get()->setWakeupOpenId("");
        GameInfoModel::Get()->clearAccountData();
        dialogs.clear();
        lobbies = 0;
        ManageTovik::Screens screens;
        screens.showDialog = [this](const ManageTovik::DialogRequest& r) { dialogs.push_back(r); };
        screens.showLobby = [this] { ++lobbies; };
        ManageTovik::setScreens(screens);
        // Gives the engine a running scene; the frame also runs what is queued so far, before the
        // lists are cleared.
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        frame();
        ManageMsg::Get()->removeMsgAll();
        zorotest::HostStub::clearCalls();
        SdkStub::clearCalls();
    }
    void TearDown() override {
        // Work still on the SDK's thread or queued for the engine may call the screens, which
        // capture this fixture, so it is run out before they are taken away.
        SdkStub::awaitSdkThread();
        frame();
        ManageTovik::setScreens({});
        XoPlatform::GetInstance()->resetState();
        manager()->resetState();
        InviteModel::Get()->clearWakeupInviteInfo();
        GameInfoModel::Get()->clearAccountData();
        sessiontest::FacadeFixture::TearDown();
        SdkStub::reset();
        zorotest::HostStub::reset();
        engine::Director::destroyInstance();
    }
    static ManageTovik* manager() { return ManageTovik::Get(); }

    // Steps the server, the session's tick and the engine thread until pred holds.
    bool run(const std::function<bool()>& pred, int rounds = 3000) {
        // The condition is tested before each round and once after the last, so nothing moves if
        // it holds already.
        for (int i = 0; i < rounds; ++i) {
            if (pred()) return true;
            SdkStub::awaitSdkThread();
            frame();
            server.Poll(1);
            tick();
        }
        return pred();
    }
    std::vector<std::string> hostCalls(const std::string& prefix) {
        std::vector<std::string> out;
        // rfind with position 0 matches only at the start; an empty prefix takes every call.
        for (const std::string& c : zorotest::HostStub::calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    std::vector<std::string> sdkCalls(const std::string& prefix = "") {
        std::vector<std::string> out;
        for (const std::string& c : SdkStub::calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    static std::vector<unsigned int> params(int id) {
        // The parameters are unsigned: a result of -1 shows up here as 4294967295.
        std::vector<unsigned int> out;
        for (const Msg& m : messages())
            if (m.id == id) out.push_back(m.param);
        return out;
    }

    std::vector<ManageTovik::DialogRequest> dialogs;
    int lobbies = 0;
};

}  // namespace sdktest
