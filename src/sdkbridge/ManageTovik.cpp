#include "sdkbridge/ManageTovik.h"

#include "util/HostApp.h"

ManageTovik* ManageTovik::Get() {
    static ManageTovik instance;
    return &instance;
}

ManageTovik::ManageTovik() = default;
ManageTovik::~ManageTovik() = default;

std::string ManageTovik::getChannelId() {
    return HostApp::XoGetChannelId();
}

void ManageTovik::processWakeupAfterLoginResponse() {
    // No wake-up is stored before the SDK bridge delivers wake-ups.
}

void ManageTovik::TVLogoutReport(int type) {
    HostApp::TVLogoutReport(type);
}
