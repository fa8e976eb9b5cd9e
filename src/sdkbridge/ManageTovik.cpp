#include "sdkbridge/ManageTovik.h"

#include "util/HostApp.h"

ManageTovik* ManageTovik::Get() {
    static ManageTovik instance;
    return &instance;
}

// The first Get(), at start-up, makes the bridge the session's.
ManageTovik::ManageTovik() {
    IPlatformBridge::Set(this);
}

ManageTovik::~ManageTovik() {
    if (IPlatformBridge::Get() == this) IPlatformBridge::Set(nullptr);
}

std::string ManageTovik::getChannelId() {
    return HostApp::XoGetChannelId();
}

void ManageTovik::processWakeupAfterLoginResponse() {
    // No wake-up is stored before the SDK bridge delivers wake-ups.
}

void ManageTovik::TVLogoutReport(int type) {
    HostApp::TVLogoutReport(type);
}
