// Without a Java VM every host call finds nothing and answers its default.
#include <android/JniHelper.h>
#include <gtest/gtest.h>

#include <thread>

#include "util/HostApp.h"
#include "util/Utils.h"

using androidjni::JniHelper;

TEST(HostWithoutVm, EveryCallAnswersItsDefault) {
    // The rest depends on no VM existing in this process, so a failure here ends the test at once.
    ASSERT_EQ(JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    EXPECT_EQ(JniHelper::getClass(HostApp::GAMEJNI_CLASS), nullptr);
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(HostApp::ACTIVITY_CLASS, "TVInitGameHall", "()V"));

    // Calls without a result have nothing to compare; the test is that they return normally
    // without a JNIEnv.
    HostApp::TVInitGameHall();
    HostApp::TVLogin(100);
    HostApp::TVLoginReport(100, "a", "b");
    HostApp::TVLogoutReport(100);
    HostApp::TVLogReport(1);
    EXPECT_EQ(HostApp::getAppVersion("com.example"), 0);
    HostApp::getUpdate();
    // The default here is 1, unlike the other numeric calls, which fall back to 0.
    EXPECT_EQ(HostApp::getButtonPosition(), 1);
    HostApp::showExitDialog();
    HostApp::setWebViewFocus();
    EXPECT_EQ(HostApp::GetHostByName("localhost"), "");
    HostApp::registerConnChangeBroadcast();
    HostApp::unregisterConnChangeBroadcast();
    HostApp::showWebView("u", 1, 2, 3, 4);
    HostApp::cleanWebView();
    // An empty optional keeps a missing answer apart from a reported size of 0, which lets the
    // window size helper leave its arguments alone.
    EXPECT_FALSE(HostApp::GetDeviceWidth().has_value());
    EXPECT_FALSE(HostApp::GetDeviceHeight().has_value());
    EXPECT_EQ(HostApp::getDeviceName(), "");
    EXPECT_EQ(HostApp::GetAPNType(), 0);
    EXPECT_FALSE(HostApp::isInstallApp("com.example"));
    HostApp::startApp("p", "u");
    HostApp::downloadPkgByUrl("u", true);
    HostApp::delLoading();
    HostApp::SetTimer(1, 50);
    HostApp::KillTimer(1);
    EXPECT_EQ(HostApp::XoGetChannelId(), "");
}

TEST(HostWithoutVm, DeviceHelpersKeepTheirNeutralValues) {
    // Values other than zero show that the helper leaves the caller's size untouched instead of
    // clearing it.
    int w = 640, h = 480;
    Utils::getCurDeviceWindowSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(Utils::getCurDeviceDpi(), 0.0f);
    EXPECT_EQ(Utils::getDeviceName(), "");
    EXPECT_EQ(Utils::getHostByName("localhost"), "");
    EXPECT_FALSE(Utils::isInstallApp("com.example"));
    EXPECT_EQ(Utils::GetAPNType(), 0);
    EXPECT_EQ(Utils::getChannel(), 0);
    Utils::updateGameApp("http://dl.example/g.apk", true);
    Utils::startApp("p", "u");
    Utils::delLoadingJNI();
    Utils::registerConnChangeBroadcast();
    Utils::unregisterConnChangeBroadcast();
    // Repeats the call on a second thread, where there is no VM to attach to either.
    std::thread other([] { EXPECT_EQ(Utils::getDeviceName(), ""); });
    other.join();
}
