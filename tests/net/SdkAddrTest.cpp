/*
 * Pins how address text, integers and host names turn into IPv4 addresses in network byte order.
 * Addresses are compared as bytes in memory, so the checks do not depend on how the integer reads,
 * while the swap test needs a little-endian host. The resolver tests use local names and a null
 * name, so they need no outside network.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "net/SdkAddr.h"

namespace {

std::array<unsigned char, 4> bytesOf(unsigned long addr) {
    // unsigned long can be 8 bytes wide; the address is in its low 32 bits.
    const uint32_t a = static_cast<uint32_t>(addr);
    std::array<unsigned char, 4> b{};
    std::memcpy(b.data(), &a, 4);
    return b;
}

}  // namespace

// The value of "1.256" is 1 + (256 << 8) = 65537, whose bytes in memory are 1, 0, 1, 0 on a
// little-endian host.
TEST(SdkAddr, DottedTextLandsInNetworkOrder) {
    struct Case {
        const char* text;
        std::array<unsigned char, 4> bytes;
    } cases[] = {
        {"10.1.2.3", {10, 1, 2, 3}}, {"127.0.0.1", {127, 0, 0, 1}},
        {"1.2.3.4.5", {1, 2, 3, 4}},  // parts after the fourth are ignored
        {"1.256", {1, 0, 1, 0}},      // a part above 255 spills into the next byte
        {"7", {7, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        char text[64];
        std::strcpy(text, c.text);
        EXPECT_EQ(bytesOf(sdk_inet_addr(text)), c.bytes) << c.text;
    }
}

TEST(SdkAddr, ByteOrderHelpersSwapOnThisHost) {
    ASSERT_FALSE(CheckLocalMachineIsBigEndian());
    EXPECT_EQ(sdk_htons(0x1234), 0x3412);
    EXPECT_EQ(sdk_ntohs(sdk_htons(0xBEEF)), 0xBEEF);
    EXPECT_EQ(sdk_htonl(0x01020304ul), 0x04030201ul);
    EXPECT_EQ(sdk_ntohl(sdk_htonl(0xA0B0C0D0ul)), 0xA0B0C0D0ul);
}

TEST(SdkAddr, DnsResolvesLocalNamesAndLeavesTheAddressOnFailure) {
    unsigned long addr = 0;
    ASSERT_EQ(sdk_dns("127.0.0.1", addr), 1);
    EXPECT_EQ(bytesOf(addr), (std::array<unsigned char, 4>{127, 0, 0, 1}));

    addr = 0;
    ASSERT_EQ(sdk_dns("localhost", addr), 1);
    EXPECT_EQ(bytesOf(addr)[0], 127);

    addr = 42;
    EXPECT_EQ(sdk_dns(nullptr, addr), 0);
    EXPECT_EQ(addr, 42u);
}

TEST(SdkAddr, HostResolverFallsBackToTheSystemOne) {
    // No host application here: its resolver has no answer, the system resolver takes over.
    unsigned long addr = 0;
    ASSERT_EQ(sdk_tovik_dns("127.0.0.1", addr), 1);
    EXPECT_EQ(bytesOf(addr), (std::array<unsigned char, 4>{127, 0, 0, 1}));
    addr = 42;
    EXPECT_EQ(sdk_tovik_dns(nullptr, addr), 0);
    EXPECT_EQ(addr, 42u);
}
