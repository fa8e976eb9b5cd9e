#pragma once
// Static helpers shared by every screen.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Utils {
public:
    // --- device, time and rank helpers
    // Wall-clock milliseconds since 1970 (seconds * 1000 + microseconds / 1000).
    static uint64_t getCurrentTime();
    // Replaces the clock behind getCurrentTime (null restores the wall clock). Thread-safe.
    using TimeSource = uint64_t (*)();
    static void setTimeSource(TimeSource source);
    // How long ago t (seconds since 1970) was: "59秒前", "1分钟前", "24小时前", "7天前", "一周前".
    static std::string getTimeString(int64_t t);
    // Rank index 1-10 of experience e; appends its title to title.
    static int getLvIndex(int64_t e, std::string& title);
    // Progress within e's rank band in percent, 5 to 95.
    static int getLvPercent(int64_t e);
    // Appends the campaign title of score s.
    static void loadLevel(int s, std::string& title);
    // Appends "第N关", N capped at 20.
    static void loadBarrier(int n, int ignored, std::string& text);
    // The head-picture URL with its size suffix: "/100" when big, else "/132".
    static std::string formatHeaderUrl(const std::string& url, bool big);
    // A round head picture of sprite ("defaultHead.png" when null); null when nothing can be made.
    static engine::Sprite* getHeadSprite(engine::Sprite* sprite);
    static std::string getVersionName();
    static int getVersionNumber();
    static int getClientType();
    // The platform SDK's channel id as a number, 0 when it is none.
    static int getChannel();
    // The host's device name; the last non-empty answer is kept ("" until there is one).
    static std::string getDeviceName();
    // The host's device size; each value is left as it was when the host cannot tell.
    static void getCurDeviceWindowSize(int& width, int& height);
    // The device width / 1400; 0 when the host cannot tell.
    static float getCurDeviceDpi();
    // True when the long side of the frame divided by its short side is below 1.5.
    static bool isiPadAdaptation();
    // The address text of host from the host, "" when it has none.
    static std::string getHostByName(const std::string& host);
    static bool isInstallApp(const std::string& packageName);
    static void startApp(const std::string& packageName, const std::string& url);
    // Asks the host to download and install the package (nothing for an empty URL).
    static void updateGameApp(const std::string& url, bool mandatory);
    // Removes the host's start-up loading view.
    static void delLoadingJNI();
    // The host's network type value (a single bit, -1 without a network); 0 when unknown.
    static int GetAPNType();
    // Starts and stops the host's reports of connectivity changes.
    static void registerConnChangeBroadcast();
    static void unregisterConnChangeBroadcast();
    // Appends the non-empty pieces of text between any of the delimiter characters.
    static void splitString(std::vector<std::string>& tokens, const std::string& text, const char* delimiters);
    // text from the start of its 9th piece on; "" with fewer pieces.
    static std::string splitFindOpenidString(const std::string& text, const char* delimiters);
    // Replaces every occurrence of from, left to right, continuing after each replacement.
    static void stringReplaceAll(std::string& text, const std::string& from, const std::string& to);
    // Kept for the layouts that call it; the font is the label's own.
    static void setTextMediumFont(engine::Node* label);

    // --- files, paths and resource lookup
};
