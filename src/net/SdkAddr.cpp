/*
 * Converts ports and IPv4 addresses between host and network byte order and turns names into
 * addresses. Lookups try the host application's resolver first and fall back on the system's.
 */
#include "net/SdkAddr.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "util/Utils.h"

bool CheckLocalMachineIsBigEndian() {
    const uint16_t probe = 0x0102;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 0x01;
}

unsigned short sdk_htons(unsigned short v) {
    if (CheckLocalMachineIsBigEndian()) return v;
    // Port 443 is 0x01BB and becomes 0xBB01.
    return static_cast<unsigned short>((v >> 8) | (v << 8));
}

// Swapping is its own inverse, so one function serves both directions.
unsigned short sdk_ntohs(unsigned short v) {
    return sdk_htons(v);
}

unsigned long sdk_htonl(unsigned long v) {
    if (CheckLocalMachineIsBigEndian()) return v;
    // Only the low 32 bits carry an address; a 64-bit long swaps those.
    const uint32_t x = static_cast<uint32_t>(v);
    // 0x01020304 becomes 0x04030201.
    return ((x & 0xFFu) << 24) | ((x & 0xFF00u) << 8) | ((x >> 8) & 0xFF00u) | (x >> 24);
}

unsigned long sdk_ntohl(unsigned long v) {
    return sdk_htonl(v);
}

unsigned long sdk_inet_addr(char* text) {
    if (!text) return 0;
    // The parser overwrites dots with terminators, so it works on a copy, cut at 63 characters.
    char copy[64];
    std::strncpy(copy, text, sizeof(copy) - 1);
    copy[sizeof(copy) - 1] = '\0';
    uint32_t addr = 0;  // an address has 32 bits, also where long has 64
    char* part = copy;
    for (int i = 0; i < 4 && part; ++i) {
        char* dot = std::strchr(part, '.');
        if (dot) *dot = '\0';
        addr += static_cast<uint32_t>(std::atoi(part)) << (8 * i);
        part = dot ? dot + 1 : nullptr;
    }
    return addr;
}

int sdk_dns(const char* name, unsigned long& addr) {
    if (!name) return 0;
    hostent* host = gethostbyname(name);
    if (!host || host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list[0])
        return 0;
    uint32_t a;
    // Copied at once because gethostbyname returns storage that a later call may overwrite.
    std::memcpy(&a, host->h_addr_list[0], 4);
    addr = a;
    return 1;
}

int sdk_tovik_dns(const char* name, unsigned long& addr) {
    if (!name) return sdk_dns(name, addr);
    static std::mutex hostResolver;
    {
        std::lock_guard<std::mutex> lock(hostResolver);
        std::string text = Utils::getHostByName(name);
        if (!text.empty()) addr = sdk_inet_addr(text.data());
    }
    // Text that parses to zero counts as no answer. The lock is already released, so a slow system
    // lookup does not hold up other callers.
    if (addr != 0) return 1;
    return sdk_dns(name, addr);
}
