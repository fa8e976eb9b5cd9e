#pragma once
// Shared pieces of the transport tests: a recording owner of the packet layer and bounded
// poll loops that step the client and the local server in turn.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "gameserver/GameServer.h"
#include "net/CBaseProtocolHandlerImp.h"

namespace nettest {

using gameserver::Bytes;

struct RecordingSink : IProtocolEvent {
    std::vector<std::string> events;  // "connected", "disconnect", "release", "net 1 2"
    std::vector<Bytes> bodies;
    int connected = 0, disconnects = 0, releases = 0;
    std::function<void()> onRelease;

    void OnConnConnected(bool ok, int code) override {
        ++connected;
        events.push_back(ok && code == 0 ? "connected" : "connect failed");
    }
    void OnConnDisConnect() override {
        ++disconnects;
        events.push_back("disconnect");
    }
    void OnReleaseConn() override {
        ++releases;
        events.push_back("release");
        if (onRelease) onRelease();
    }
    void OnRecvData(void* body, int len) override {
        auto* b = static_cast<unsigned char*>(body);
        bodies.emplace_back(b, b + len);
    }
    void OnNetworkChanged(int oldType, int newType) override {
        events.push_back("net " + std::to_string(oldType) + " " + std::to_string(newType));
    }
};

// Steps `step` until `done` holds or a generous deadline passes (then false).
inline bool PollUntil(const std::function<bool()>& done, const std::function<void()>& step,
                      int timeoutMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
    }
    return true;
}

}  // namespace nettest
