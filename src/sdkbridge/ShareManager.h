#pragma once
// What the share screens ask of the platform login and share manager: the login type, whether
// a messenger can be opened, and the picture and link shares. One interface in front of
// ManageTovik, so that a test can put a recording manager in its place. Engine thread only.
#include <cstdint>
#include <string>
#include <vector>

class ShareManager {
  public:
    // The picture share targets, as the table-play share panels number them (the
    // single-player share screens count the same four from 1).
    enum Target {
        TARGET_PIM_FRIEND = 0,
        TARGET_PIM_ZONE = 1,
        TARGET_SARVO_SESSION = 2,
        TARGET_SARVO_TIMELINE = 3,
    };
    // A share button's choice: the target, or -1 with the notice that the messenger of the
    // login type cannot be opened.
    struct Choice {
        int target = -1;
        std::string notice;
    };

    // The installed manager, else the one that forwards to ManageTovik.
    static ShareManager* Get();
    // Null puts the forwarding manager back.
    static void install(ShareManager* manager);

    virtual ~ShareManager() = default;
    virtual int getLoginType();
    virtual int isCanOpenSV();
    virtual int isCanOpenPim();
    virtual void shareInfoSendToPim(int scene, const std::string& path);
    virtual void shareInfoSendToSarvo(int scene, const std::string& mediaTag,
                                      const std::vector<uint8_t>& bytes, const std::string& action);
    virtual void shareHelpInfoWithH5Url(int scene, const std::string& url, const std::string& title,
                                        const std::string& desc, const std::string& ext);

    // Login types 101 and 102 share through the second messenger, the others the first.
    static bool usesSecondMessenger(int loginType);
    // The friend button (circle false) or the zone/timeline button (circle true).
    Choice choose(bool circle);
    // Hands a written screenshot to a target. False, with nothing sent, when the file is
    // missing or empty (no messenger receives a path to nothing) or the target is unknown.
    bool sharePicture(int target, const std::string& path);

    // Query-component encoding: every byte but the unreserved characters as %XX.
    static std::string percentEncode(const std::string& text);

    static constexpr const char* kNoSarvo = "未安装Sarvo";
    static constexpr const char* kNoPim = "未安装Pim";
    static constexpr const char* kTimelineAction = "SARVO_SNS_JUMP_APP";
    static constexpr const char* kMediaTag = " ";
};
