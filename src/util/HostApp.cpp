#include "util/HostApp.h"

#include <android/JniHelper.h>

using androidjni::JniHelper;

namespace {
constexpr const char* kSdkClass = "com/corvane/tovik/api/XoPlatform";
}

void HostApp::TVInitGameHall() {
    JniHelper::callStaticVoidMethod(ACTIVITY_CLASS, "TVInitGameHall", "()V");
}

void HostApp::TVLogin(int kind) {
    JniHelper::callStaticVoidMethod(ACTIVITY_CLASS, "TVLogin", "(I)V", kind);
}

void HostApp::TVLoginReport(int kind, const std::string& token, const std::string& extra) {
    JniHelper::callStaticVoidMethod(ACTIVITY_CLASS, "TVLoginReport",
                                    "(ILjava/lang/String;Ljava/lang/String;)V", kind, token, extra);
}

void HostApp::TVLogoutReport(int kind) {
    JniHelper::callStaticVoidMethod(ACTIVITY_CLASS, "TVLogoutReport", "(I)V", kind);
}

void HostApp::TVLogReport(int what) {
    JniHelper::callStaticVoidMethod(ACTIVITY_CLASS, "TVLogReport", "(I)V", what);
}

int HostApp::getAppVersion(const std::string& packageName) {
    return JniHelper::callStaticIntMethod(ACTIVITY_CLASS, "getAppVersion", "(Ljava/lang/String;)I",
                                          packageName)
        .value_or(0);
}

void HostApp::getUpdate() {
    JniHelper::callStaticVoidMethod(ACTIVITY_CLASS, "getUpdate", "()V");
}

int HostApp::getButtonPosition() {
    return JniHelper::callStaticIntMethod(ACTIVITY_CLASS, "getButtonPosition", "()I").value_or(1);
}

void HostApp::showExitDialog() {
    JniHelper::callStaticVoidMethod(ACTIVITY_CLASS, "showExitDialog", "()V");
}

void HostApp::setWebViewFocus() {
    JniHelper::callStaticVoidMethod(ACTIVITY_CLASS, "setWebViewFocus", "()V");
}

std::string HostApp::GetHostByName(const std::string& host) {
    return JniHelper::callStaticStringMethod(ACTIVITY_CLASS, "GetHostByName",
                                             "(Ljava/lang/String;)Ljava/lang/String;", host)
        .value_or("");
}

void HostApp::registerConnChangeBroadcast() {
    JniHelper::callStaticVoidMethod(ACTIVITY_CLASS, "registerConnChangeBroadcast", "()V");
}

void HostApp::unregisterConnChangeBroadcast() {
    JniHelper::callStaticVoidMethod(ACTIVITY_CLASS, "unregisterConnChangeBroadcast", "()V");
}

void HostApp::showWebView(const std::string& url, int x, int y, int width, int height) {
    JniHelper::callStaticVoidMethod(GAMEJNI_CLASS, "showWebView", "(Ljava/lang/String;IIII)V", url,
                                    x, y, width, height);
}

void HostApp::cleanWebView() {
    JniHelper::callStaticVoidMethod(GAMEJNI_CLASS, "cleanWebView", "()V");
}

std::optional<int> HostApp::GetDeviceWidth() {
    return JniHelper::callStaticIntMethod(GAMEJNI_CLASS, "GetDeviceWidth", "()I");
}

std::optional<int> HostApp::GetDeviceHeight() {
    return JniHelper::callStaticIntMethod(GAMEJNI_CLASS, "GetDeviceHeight", "()I");
}

std::string HostApp::getDeviceName() {
    return JniHelper::callStaticStringMethod(GAMEJNI_CLASS, "getDeviceName", "()Ljava/lang/String;")
        .value_or("");
}

int HostApp::GetAPNType() {
    return JniHelper::callStaticIntMethod(GAMEJNI_CLASS, "GetAPNType", "()I").value_or(0);
}

bool HostApp::isInstallApp(const std::string& packageName) {
    return JniHelper::callStaticBooleanMethod(GAMEJNI_CLASS, "isInstallApp",
                                              "(Ljava/lang/String;)Z", packageName)
        .value_or(false);
}

void HostApp::startApp(const std::string& packageName, const std::string& url) {
    JniHelper::callStaticVoidMethod(GAMEJNI_CLASS, "startApp",
                                    "(Ljava/lang/String;Ljava/lang/String;)V", packageName, url);
}

void HostApp::downloadPkgByUrl(const std::string& url, bool mandatory) {
    JniHelper::callStaticVoidMethod(GAMEJNI_CLASS, "downloadPkgByUrl", "(Ljava/lang/String;Z)V",
                                    url, mandatory);
}

void HostApp::delLoading() {
    JniHelper::callStaticVoidMethod(GAMEJNI_CLASS, "delLoading", "()V");
}

void HostApp::SetTimer(int id, int interval) {
    JniHelper::callStaticVoidMethod(TIMER_CLASS, "SetTimer", "(II)V", id, interval);
}

void HostApp::KillTimer(int id) {
    JniHelper::callStaticVoidMethod(TIMER_CLASS, "KillTimer", "(I)V", id);
}

std::string HostApp::XoGetChannelId() {
    return JniHelper::callStaticStringMethod(kSdkClass, "XoGetChannelId", "()Ljava/lang/String;")
        .value_or("");
}
