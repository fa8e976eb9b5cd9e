#pragma once
// The host application's Java classes, one static call each. Every method is looked up by
// class, name and descriptor on each call; a missing VM, class or method (or a Java
// exception) makes the call do nothing and answer 0, false or "" (getButtonPosition: 1).
#include <optional>
#include <string>

class HostApp {
  public:
    static constexpr const char* ACTIVITY_CLASS = "com/corvane/zidovaz/xq/tv/ActivityMain";
    static constexpr const char* GAMEJNI_CLASS = "com/corvane/zidovaz/util/GameJNI";
    static constexpr const char* TIMER_CLASS = "com/corvane/zidovaz/util/MTTimer";

    // --- the game activity
    static void TVInitGameHall();
    static void TVLogin(int kind);
    // token: the login's token, a secret that no host may log; extra: the player's open id.
    static void TVLoginReport(int kind, const std::string& token, const std::string& extra);
    static void TVLogoutReport(int kind);
    static void TVLogReport(int what);
    static int getAppVersion(const std::string& packageName);
    static void getUpdate();
    static int getButtonPosition();
    static void showExitDialog();
    static void setWebViewFocus();
    static std::string GetHostByName(const std::string& host);
    static void registerConnChangeBroadcast();
    static void unregisterConnChangeBroadcast();

    // --- the utility class
    static void showWebView(const std::string& url, int x, int y, int width, int height);
    static void cleanWebView();
    // No value when the host method is missing (callers that keep their own default).
    static std::optional<int> GetDeviceWidth();
    static std::optional<int> GetDeviceHeight();
    static std::string getDeviceName();
    static int GetAPNType();
    static bool isInstallApp(const std::string& packageName);
    static void startApp(const std::string& packageName, const std::string& url);
    static void downloadPkgByUrl(const std::string& url, bool mandatory);
    static void delLoading();

    // --- the timer class: nativeOnTimer(id) every interval ms until killed
    static void SetTimer(int id, int interval);
    static void KillTimer(int id);

    // --- the platform SDK's channel id text ("" without the SDK)
    static std::string XoGetChannelId();
};
