// The packet layer observes the process-wide network-type service and passes its changes to
// its owner, over the host's Java stand-ins.
#include <gtest/gtest.h>

#include "NetNatives.h"
#include "NetTestSupport.h"
#include "engine/Director.h"
#include "net/ApnService.h"
#include "util/Utils.h"

using zorotest::HostStub;

namespace {

class PacketLayerApnTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { bindNetNatives(); }
    void SetUp() override {
        HostStub::reset();
        engine::Director::getInstance();
        HostStub::set("GetAPNType", "8");  // wifi
        Utils::registerConnChangeBroadcast();
    }
    void TearDown() override {
        GetApnServiceInstance()->Shutdown();
        HostStub::reset();
        engine::Director::destroyInstance();
    }
    static void changeTo(int hostValue) {
        HostStub::setApnType(hostValue);
        ASSERT_TRUE(HostStub::awaitHostThread());
        engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
};

TEST_F(PacketLayerApnTest, NetworkChangesReachTheOwnerUntilUnitialize) {
    nettest::RecordingSink sink;
    CBaseProtocolHandlerImp layer;
    layer.Initialize(&sink);
    changeTo(2);   // wifi to 2G
    changeTo(-1);  // 2G to none
    layer.Unitialize();
    changeTo(8);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"net 1 2", "net 2 0"}));
}

}  // namespace
