#include "sdkbridge/ManageTovik.h"

#include "android/JniHelper.h"

namespace {
const char* const kActivityClass = "com/corvane/zidovaz/xq/tv/ActivityMain";
}

ManageTovik* ManageTovik::Get() {
    static ManageTovik instance;
    return &instance;
}

ManageTovik::ManageTovik() = default;
ManageTovik::~ManageTovik() = default;

std::string ManageTovik::getChannelId() {
    // The platform SDK bridge supplies the channel id; without it the envelope carries "".
    return std::string();
}

void ManageTovik::processWakeupAfterLoginResponse() {
    // No wake-up is stored before the SDK bridge delivers wake-ups.
}

void ManageTovik::TVLogoutReport(int type) {
    androidjni::JniHelper::callStaticVoidMethod(kActivityClass, "TVLogoutReport", "(I)V", type);
}
