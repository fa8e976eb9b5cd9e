// The network-type service: kinds from the host's values, and the host's connectivity
// notices reaching the observers on the engine thread.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "NetNatives.h"
#include "engine/Director.h"
#include "net/ApnService.h"
#include "net/CBaseProtocolHandlerImp.h"
#include "util/Utils.h"

using zorotest::HostStub;

namespace {

struct Changes : IApnObserver {
    std::vector<std::pair<int, int>> seen;
    void OnNetworkChanged(int oldKind, int newKind) override {
        seen.emplace_back(oldKind, newKind);
    }
};

class ApnServiceTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { bindNetNatives(); }
    void SetUp() override {
        HostStub::reset();
        engine::Director::getInstance();   // before any host thread hands work over
        HostStub::set("GetAPNType", "8");  // wifi
        Utils::registerConnChangeBroadcast();
    }
    void TearDown() override {
        GetApnServiceInstance()->Shutdown();
        HostStub::reset();
        engine::Director::destroyInstance();
    }
    // The device changes network; the host's notice is handled at the next frame.
    static void changeTo(int hostValue) {
        HostStub::setApnType(hostValue);
        ASSERT_TRUE(HostStub::awaitHostThread());
        engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
};

TEST(ApnKinds, HostValuesMapToKindsAndCarriers) {
    // host value, kind, carrier
    const std::tuple<int, int, int> cases[] = {
        {-1, 0, 0},   {0, 4, 0},     {8, 1, 0},   {1024, 1, 1}, {2048, 1, 2},
        {4096, 1, 3}, {32768, 1, 0}, {2, 2, 1},   {4, 2, 1},    {16, 2, 2},
        {32, 2, 2},   {64, 2, 0},    {128, 2, 0}, {256, 2, 3},  {512, 2, 3},
        {8192, 3, 2}, {16384, 3, 2}, {1, 4, 0},   {3, 4, 0},    {65536, 4, 0},
    };
    for (const auto& [value, kind, carrier] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(CApnAdapter::kindOfHostValue(value), kind);
        EXPECT_EQ(CApnAdapter::carrierOfHostValue(value), carrier);
    }
    EXPECT_STREQ(CApnService::ApnTypeText(3), "3G");
    EXPECT_STREQ(CApnService::CarrierText(4), "China Tietong");
}

TEST_F(ApnServiceTest, AnswersTheCurrentKindAndCarrierFromTheHost) {
    CApnService service;
    EXPECT_EQ(service.GetApnType(), 4);  // no adapter before Startup
    EXPECT_EQ(service.GetApnTypeStr(), "Unknown");
    EXPECT_EQ(service.GetCarrierTypeStr(), "Unknown");
    HostStub::set("GetAPNType", "4096");
    EXPECT_EQ(service.GetCurrentApnType(), 1);
    EXPECT_EQ(service.GetApnTypeStr(), "Wifi");
    EXPECT_EQ(service.GetCarrierType(), 3);
    EXPECT_EQ(service.GetCarrierTypeStr(), "China Telecom");
    EXPECT_TRUE(service.IsReachable());
    HostStub::set("GetAPNType", "0");
    EXPECT_EQ(service.GetApnType(), 4);
    EXPECT_EQ(service.GetCarrierType(), 0);
}

TEST_F(ApnServiceTest, StartupTellsObserversOfTheFirstKind) {
    CApnService service;
    Changes changes;
    service.AddObserver(&changes);
    service.AddObserver(&changes);  // no duplicates
    service.AddObserver(nullptr);
    service.Startup();
    service.Startup();  // once per instance
    EXPECT_EQ(changes.seen, (std::vector<std::pair<int, int>>{{4, 1}}));
}

TEST_F(ApnServiceTest, ChangesReachObserversOnTheEngineThread) {
    CApnService* service = GetApnServiceInstance();
    service->Startup();
    Changes changes;
    service->AddObserver(&changes);

    HostStub::setApnType(2);
    ASSERT_TRUE(HostStub::awaitHostThread());
    EXPECT_TRUE(changes.seen.empty());  // not before the engine thread runs it
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(changes.seen, (std::vector<std::pair<int, int>>{{1, 2}}));

    changeTo(8192);  // 2G to 3G
    changeTo(8192);  // no change
    changeTo(1024);  // back to wifi, after the (immediate) ping
    changeTo(-1);
    EXPECT_EQ(changes.seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 1}, {1, 0}}));

    service->RemoveObserver(&changes);
    changeTo(8);
    EXPECT_EQ(changes.seen.size(), 4u);
}

TEST_F(ApnServiceTest, NoNoticesWhileTheBroadcastIsNotRegistered) {
    CApnService* service = GetApnServiceInstance();
    service->Startup();
    Changes changes;
    service->AddObserver(&changes);
    Utils::unregisterConnChangeBroadcast();
    changeTo(2);
    EXPECT_TRUE(changes.seen.empty());
    EXPECT_EQ(service->GetApnType(), 2);  // read anew when asked
}

TEST_F(ApnServiceTest, AShortLivedServiceDoesNotTakeTheNoticesAway) {
    CApnService* service = GetApnServiceInstance();
    service->Startup();
    Changes changes;
    service->AddObserver(&changes);

    {
        // What the session's network check does before each login.
        CApnService check;
        EXPECT_EQ(check.GetCurrentApnType(), 1);
        changeTo(2);  // while it lives
    }
    EXPECT_EQ(changes.seen, (std::vector<std::pair<int, int>>{{1, 2}}));
    changeTo(8);  // after it went
    EXPECT_EQ(changes.seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}}));
}

TEST_F(ApnServiceTest, AServiceStartedAgainAfterShutdownHearsChangesAgain) {
    CApnService service;
    service.Startup();
    service.Shutdown();
    EXPECT_EQ(service.GetApnType(), 4);
    Changes changes;
    service.Startup();
    service.AddObserver(&changes);
    EXPECT_EQ(service.GetApnType(), 1);
    changeTo(16);
    EXPECT_EQ(changes.seen, (std::vector<std::pair<int, int>>{{1, 2}}));
}

// The packet layer observes the process-wide service and passes its changes to its owner.
TEST_F(ApnServiceTest, ThePacketLayerPassesChangesToItsOwnerUntilUnitialize) {
    struct Owner : IProtocolEvent {
        std::vector<std::pair<int, int>> seen;
        void OnConnConnected(bool, int) override {}
        void OnConnDisConnect() override {}
        void OnReleaseConn() override {}
        void OnRecvData(void*, int) override {}
        void OnNetworkChanged(int oldType, int newType) override {
            seen.emplace_back(oldType, newType);
        }
    } owner;
    CBaseProtocolHandlerImp layer;
    layer.Initialize(&owner);
    changeTo(2);   // wifi to 2G
    changeTo(-1);  // 2G to none
    layer.Unitialize();
    changeTo(8);
    EXPECT_EQ(owner.seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 0}}));
}

}  // namespace
