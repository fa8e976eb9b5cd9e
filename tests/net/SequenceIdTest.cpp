/*
 * Checks that two packet layers draw their ids from one shared counter: 1, 2, 3.
 */
#include <gtest/gtest.h>

#include "net/CBaseProtocolHandlerImp.h"

TEST(SequenceId, TwoPacketLayersDrawFromOneSequence) {
    CBaseProtocolHandlerImp a, b;
    EXPECT_EQ(a.GetNextSequenceID(), 1);
    EXPECT_EQ(b.GetNextSequenceID(), 2);
    EXPECT_EQ(a.GetNextSequenceID(), 3);
}
