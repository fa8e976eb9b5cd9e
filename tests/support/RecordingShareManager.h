#pragma once
// A share manager that records what the share screens hand it, with the login type and the
// installed messengers a test chooses. Installed for the life of the object.
#include <string>
#include <vector>

#include "sdkbridge/ShareManager.h"

class RecordingShareManager : public ShareManager {
  public:
    struct Call {
        std::string kind;  // "pim", "sarvo" or "link"
        int scene = 0;
        std::string path;  // the picture path (pim) or the address (link)
        size_t bytes = 0;  // the picture's length (sarvo)
        std::string mediaTag;
        std::string action;
        std::string title;
        std::string desc;
        std::string ext;
    };

    RecordingShareManager() { ShareManager::install(this); }
    ~RecordingShareManager() override { ShareManager::install(nullptr); }

    int getLoginType() override { return loginType; }
    int isCanOpenSV() override { return sarvoInstalled; }
    int isCanOpenPim() override { return pimInstalled; }
    void shareInfoSendToPim(int scene, const std::string& path) override {
        Call c;
        c.kind = "pim";
        c.scene = scene;
        c.path = path;
        calls.push_back(c);
    }
    void shareInfoSendToSarvo(int scene, const std::string& mediaTag,
                              const std::vector<uint8_t>& data,
                              const std::string& action) override {
        Call c;
        c.kind = "sarvo";
        c.scene = scene;
        c.bytes = data.size();
        c.mediaTag = mediaTag;
        c.action = action;
        calls.push_back(c);
    }
    void shareHelpInfoWithH5Url(int scene, const std::string& url, const std::string& title,
                                const std::string& desc, const std::string& ext) override {
        Call c;
        c.kind = "link";
        c.scene = scene;
        c.path = url;
        c.title = title;
        c.desc = desc;
        c.ext = ext;
        calls.push_back(c);
    }

    int loginType = 100;
    int sarvoInstalled = 1;
    int pimInstalled = 1;
    std::vector<Call> calls;
};
