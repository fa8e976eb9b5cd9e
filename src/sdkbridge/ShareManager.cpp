/*
 * Decides which messenger a share button leads to and hands the picture over. choose() turns the
 * login type and the button into a target, and sharePicture() takes such a target with the path of
 * a written file. Both go through the virtual members, so a manager set with install() can answer
 * in place of ManageTovik.
 */
#include "sdkbridge/ShareManager.h"

#include "engine/FileUtils.h"
#include "sdkbridge/ManageTovik.h"
#include "session/IPlatformBridge.h"

namespace {

ShareManager g_forwarding;
ShareManager* g_installed = nullptr;

// The pointer is into s itself, so it is good only while s lives unchanged; the cast drops const
// to fit ManageTovik's parameters.
unsigned char* uc(const std::string& s) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s.c_str()));
}

}  // namespace

ShareManager* ShareManager::Get() {
    return g_installed ? g_installed : &g_forwarding;
}

void ShareManager::install(ShareManager* manager) {
    // Only the pointer is kept, so the caller must keep the manager alive until another one or
    // null is installed.
    g_installed = manager;
}

int ShareManager::getLoginType() {
    return ManageTovik::Get()->getLoginType();
}

int ShareManager::isCanOpenSV() {
    return ManageTovik::Get()->isCanOpenSV();
}

int ShareManager::isCanOpenPim() {
    return ManageTovik::Get()->isCanOpenPim();
}

void ShareManager::shareInfoSendToPim(int scene, const std::string& path) {
    ManageTovik::Get()->shareInfoSendToPim(scene, uc(path));
}

void ShareManager::shareInfoSendToSarvo(int scene, const std::string& mediaTag,
                                        const std::vector<uint8_t>& bytes,
                                        const std::string& action) {
    std::vector<uint8_t> copy = bytes;
    const int length = static_cast<int>(copy.size());
    ManageTovik::Get()->shareInfoSendToSarvo(scene, uc(mediaTag), copy.data(), length, nullptr,
                                             action.empty() ? nullptr : uc(action));
}

void ShareManager::shareHelpInfoWithH5Url(int scene, const std::string& url,
                                          const std::string& title, const std::string& desc,
                                          const std::string& ext) {
    ManageTovik::Get()->shareHelpInfoWithH5Url(scene, url, title, desc, ext);
}

bool ShareManager::usesSecondMessenger(int loginType) {
    return loginType == IPlatformBridge::LOGIN_TYPE_SARVO ||
           loginType == IPlatformBridge::LOGIN_TYPE_GUEST;
}

// Only the messenger of the login type is asked. With the first messenger openable, choose(true)
// gives target 1 (TARGET_PIM_ZONE); when it is not, target stays -1 and notice holds kNoPim.
ShareManager::Choice ShareManager::choose(bool circle) {
    Choice c;
    if (usesSecondMessenger(getLoginType())) {
        if (isCanOpenSV())
            c.target = circle ? TARGET_SARVO_TIMELINE : TARGET_SARVO_SESSION;
        else
            c.notice = kNoSarvo;
    } else {
        if (isCanOpenPim())
            c.target = circle ? TARGET_PIM_ZONE : TARGET_PIM_FRIEND;
        else
            c.notice = kNoPim;
    }
    return c;
}

bool ShareManager::sharePicture(int target, const std::string& path) {
    if (target < TARGET_PIM_FRIEND || target > TARGET_SARVO_TIMELINE || path.empty()) return false;
    // The file is read even for the Pim targets, which pass on only the path, so that a missing or
    // empty file is refused for all four.
    std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) return false;
    switch (target) {
        case TARGET_PIM_FRIEND:
        case TARGET_PIM_ZONE:
            shareInfoSendToPim(target == TARGET_PIM_ZONE ? 1 : 0, path);
            break;
        default:
            shareInfoSendToSarvo(target == TARGET_SARVO_TIMELINE ? 1 : 0, kMediaTag, bytes,
                                 target == TARGET_SARVO_TIMELINE ? kTimelineAction : "");
            break;
    }
    return true;
}

std::string ShareManager::percentEncode(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned char so that bytes from 0x80 up do not index hex with a negative number:
    // byte 0xC3 gives hex[12] and hex[3], written as %C3.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
