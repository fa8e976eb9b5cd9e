/*
 * Turns the SDK's callbacks into game actions and sends the game's shares out through the
 * messenger of the current login type. A login result sets that type, picks the matching token,
 * lets connectStep open the server connection or send the login, and then queues a message with
 * the result. A wake-up that comes before the game login waits in m_storedWakeup until
 * processWakeupAfterLoginResponse replays it. Dialogs and the lobby change go through
 * runOnEngineThread. The observer must be set, by autoTovikLogin or clickPimAuth, before the SDK
 * can answer here.
 */
#include "sdkbridge/ManageTovik.h"

#include <android/log.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "env/ServerEnv.h"
#include "frame/BaseScene.h"
#include "frame/DialogNewScene.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "models/GameInfoModel.h"
#include "models/InviteModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/SdkJni.h"
#include "sdkbridge/ShareManager.h"
#include "sdkbridge/XoPlatform.h"
#include "session/MsgSDK.h"
#include "util/HostApp.h"
#include "util/LogReport.h"

#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, sdkjni::kLogTag, __VA_ARGS__)

namespace {

const char* const kInviteTitle = "游戏邀请";
const char* const kInviteText = "中国最专业的象棋，来和我一起切磋下吧！";
const char* const kEnergyTitle = "索要体力";
const char* const kEnergyText = "请求您赠送体力!";
// The media tags travel only with Sarvo messages; sendToFriend gives Pim a link and a picture
// address instead.
const char* const kMediaTagInvite = "MSG_INVITE";
const char* const kMediaTagEnergy = "MSG_heart_send";
const char* const kThumbnail = "icon.png";
const char* const kOfflineText = "您已断线，请检查网络设置！";
const char* const kSwitchAccountText = "此帐号与当前游戏登录帐号不一致，是否切换该帐号登录？";
const char* const kSwitchTableText = "您正在对局中，是否切换到好友桌？";

// SDK values.
const int kPlatformSarvo = 1;
const int kPlatformPim = 2;
const int kFlagSuccess = 0;
// Handled in OnLoginNotify even while the user is logged in; other login results are dropped then.
const int kFlagTokenRenewed = 2005;
const int kFlagStoredNeedsRefresh = 2007;
const int kWakeupOtherAccount = 3003;
// Compared with TokenRet::type to pick one entry of a login result, and passed on to initConnSvr
// as the token type.
const int kTokenSarvoAccess = 3;
const int kTokenPimAccess = 1;

// Reached through a function: the lobby installs its screens while static objects are still
// being made, before this file's own statics might be.
ManageTovik::Screens& screensOf() {
    static ManageTovik::Screens screens;
    return screens;
}
// These defaults hold until the setters are called. They are read each time a link is built, so a
// change affects later shares only.
std::string g_pimAppId = "1000001";
// A path that begins with a slash is appended, so the address should end without one.
std::string g_pictureServer = "http://127.0.0.1";

// The pointer leads into the buffer of s, so it is good only while s lives and stays unchanged.
// Callers keep the string in a variable until the SDK call has returned.
unsigned char* uc(const std::string& s) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s.c_str()));
}

// Literals pass through here too, so nothing may write through the result.
unsigned char* uc(const char* s) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s));
}

std::vector<uint8_t> readThumbnail() {
    return engine::FileUtils::getInstance()->getDataFromFile(kThumbnail);
}

bool sarvoInstalled() {
    _ePlatform p = ePlatform_Sarvo;
    return XoPlatform::GetInstance()->XoIsPlatformInstalled(p);
}

// The dialog over the running scene: the screens' own when they gave one, else the frame's.
void showDialog(const ManageTovik::DialogRequest& r) {
    // With no running scene there is nothing to put a dialog on, and the request is dropped before
    // the screens' own showDialog is asked.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    if (screensOf().showDialog) return screensOf().showDialog(r);
    DialogNewScene* dialog = DialogNewScene::create(r.style, r.dialogId, r.seconds, r.text);
    if (!dialog) return;
    // The cast gives null when the running scene is not a BaseScene; the dialog then has no notify
    // target.
    if (r.notifyScene) dialog->m_notifyTarget = dynamic_cast<BaseScene*>(running);
    if (r.tag)
        running->addChild(dialog, 10, r.tag);
    else
        running->addChild(dialog, 10);
}

// Queues a message in place of the share; the callers return straight after it, so the SDK is not
// called.
void notInstalled() {
    ManageMsg::Get()->appendMsg(MSG_MESSENGER_NOT_INSTALLED, 0, nullptr, 0);
}

}  // namespace

// Replaces both functions at once. An empty showDialog falls back to DialogNewScene, while an
// empty showLobby makes scheduleLobby do nothing.
void ManageTovik::setScreens(Screens screens) {
    screensOf() = std::move(screens);
}

void ManageTovik::setPimAppId(const std::string& id) {
    g_pimAppId = id;
}

// Refers to the setting itself, so a held reference shows later changes made by setPimAppId.
const std::string& ManageTovik::pimAppId() {
    return g_pimAppId;
}

void ManageTovik::setPictureServer(const std::string& address) {
    g_pictureServer = address;
}

ManageTovik* ManageTovik::Get() {
    static ManageTovik instance;
    return &instance;
}

// The first Get(), at start-up, makes the bridge the session's.
ManageTovik::ManageTovik() {
    // A flag of -1 marks the slot as empty; processWakeupAfterLoginResponse tests for it.
    m_storedWakeup.flag = -1;
    IPlatformBridge::Set(this);
}

ManageTovik::~ManageTovik() {
    // Another bridge may have been set since, and that one must stay.
    if (IPlatformBridge::Get() == this) IPlatformBridge::Set(nullptr);
}

void ManageTovik::resetState() {
    setLoginType(LOGIN_TYPE_NONE);
    m_wakeupPlatform = 0;
    m_storedWakeup = WakeupRet();
    m_storedWakeup.flag = -1;
}

// Change the type through this method: the crash log keeps its own copy, which would go stale if
// m_loginType were written directly.
void ManageTovik::setLoginType(int type) {
    m_loginType = type;
    LogReport::Get()->setLoginType(type);
}

std::string ManageTovik::getChannelId() {
    return XoPlatform::GetInstance()->XoGetChannelId();
}

// --- login and account

int ManageTovik::autoTovikLogin() {
    // Returns 0 when no login is stored, 1 when a refresh or silent login was started. The 1 says
    // nothing of its outcome, which reaches OnLoginNotify, so the observer is set first.
    XoPlatform* sdk = XoPlatform::GetInstance();
    sdk->XoSetObserver(this);
    sdk->XoSetPermission(0xffffff);
    loginRet_ stored;
    sdk->XoGetLoginRecord(stored);
    // Both values must say "nothing stored": flag -1 with platform 2 still goes on to the silent
    // login.
    if (stored.flag == -1 && stored.platform == 0) {
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        return 0;
    }
    // Platform 1 with flag 2007 refreshes the token; platform 2 with the same flag takes the
    // silent login below.
    if (stored.platform == kPlatformSarvo && stored.flag == kFlagStoredNeedsRefresh) {
        sdk->XoRefreshSVToken();
    } else {
        _ePlatform silent = ePlatform_None;
        sdk->XoLogin(silent);
    }
    return 1;
}

// True means only that a refresh was requested. False comes back without a network, without the
// messenger installed, or when the stored login is of another platform.
bool ManageTovik::autoRefreshSVToken() {
    if (!MsgSDK::Get()->checkCurNetworkState()) return false;
    if (!sarvoInstalled()) return false;
    loginRet_ stored;
    XoPlatform::GetInstance()->XoGetLoginRecord(stored);
    if (stored.platform != kPlatformSarvo) return false;
    XoPlatform::GetInstance()->XoRefreshSVToken();
    return true;
}

int ManageTovik::clickPimAuth() {
    if (!MsgSDK::Get()->checkCurNetworkState()) {
        scheduleOfflineNotice();
        return 0;
    }
    // Set again here because this path can run without autoTovikLogin having been called first.
    XoPlatform::GetInstance()->XoSetObserver(this);
    // The messenger follows the login type already set; with neither type no login is opened,
    // though the result is still 1.
    if (getLoginType() == LOGIN_TYPE_SARVO)
        TVLogin(1);
    else if (getLoginType() == LOGIN_TYPE_PIM)
        TVLogin(2);
    return 1;
}

int ManageTovik::Logout() {
    // Offline, the SDK is not asked to log out; the notice sets the game's login status to logged
    // out instead.
    if (!MsgSDK::Get()->checkCurNetworkState()) {
        scheduleOfflineNotice();
        return 0;
    }
    XoPlatform::GetInstance()->XoLogout();
    return 1;
}

void ManageTovik::processWakeupAfterLoginResponse() {
    LoginModel* login = LoginModel::Get();
    // The crash log names the user who is logged in now.
    LogReport::Get()->setUin(login->getUin());
    // After a failed login the wake-up stays stored, so a later successful one can still replay
    // it.
    if (!login->isLogined() || m_storedWakeup.flag == -1) return;
    // The slot is emptied before the replay, so one wake-up is handled once. The copy keeps the
    // handler's argument apart from m_storedWakeup, which the handler itself may write.
    WakeupRet stored = m_storedWakeup;
    m_storedWakeup.flag = -1;
    OnWakeupNotify(stored);
}

void ManageTovik::TVLogin(int type) {
    HostApp::TVLogin(type);
}

void ManageTovik::TVLoginReport(int type, const std::string& token, const std::string& openId) {
    HostApp::TVLoginReport(type, token, openId);
}

void ManageTovik::TVLogoutReport(int type) {
    HostApp::TVLogoutReport(type);
}

// --- observer operations

void ManageTovik::OnLoginNotify(loginRet_& ret) {
    LOGD("ManageTovik::OnLoginNotify flag %d platform %d", ret.flag, ret.platform);
    int type = LOGIN_TYPE_NONE;
    if (ret.platform == kPlatformSarvo)
        type = LOGIN_TYPE_SARVO;
    else if (ret.platform == kPlatformPim)
        type = LOGIN_TYPE_PIM;
    // Done before the flag is looked at, so failures set the type too, and a result from neither
    // platform puts it back to LOGIN_TYPE_NONE.
    setLoginType(type);

    // Must come before the isLogined test below, since a token is also renewed in the middle of a
    // session and the server needs the new one.
    if (ret.flag == kFlagTokenRenewed) {
        const int wanted = type == LOGIN_TYPE_SARVO ? kTokenSarvoAccess : 0;
        for (const TokenRet& token : ret.token)
            if (token.type == wanted) connectStep(token.value, wanted, ret.open_id, true);
        ManageMsg::Get()->appendMsg(MSG_PLATFORM_LOGIN_RESULT, 0, nullptr, 0);
        return;
    }
    // A running session needs no second login, so neither a connection nor a message follows.
    if (LoginModel::Get()->isLogined()) return;
    if (ret.flag != kFlagSuccess) {
        // The message carries the flag as an unsigned number: -1 becomes 4294967295. A value of 0
        // stands for success.
        ManageMsg::Get()->appendMsg(MSG_PLATFORM_LOGIN_RESULT, 0, nullptr,
                                    static_cast<unsigned int>(ret.flag));
        return;
    }
    int wanted = 0;
    if (type == LOGIN_TYPE_SARVO)
        wanted = kTokenSarvoAccess;
    else if (type == LOGIN_TYPE_PIM)
        wanted = kTokenPimAccess;
    // The list can hold tokens of several types. Platform 1 uses those of type 3, platform 2 those
    // of type 1, and the rest are skipped.
    for (const TokenRet& token : ret.token) {
        if (token.type != wanted) continue;
        TVLoginReport(wanted, token.value, ret.open_id);
        connectStep(token.value, wanted, ret.open_id, false);
    }
    // The 0 reports the platform's login only; the game server's answer comes separately.
    ManageMsg::Get()->appendMsg(MSG_PLATFORM_LOGIN_RESULT, 0, nullptr, 0);
}

void ManageTovik::connectStep(const std::string& token, int tokenType, const std::string& openId,
                              bool refreshForm) {
    LogReport::Get()->setOpenId(openId);
    LoginModel::Get()->setOpenId(openId);
    MsgSDK* sdk = MsgSDK::Get();
    // The connection needs the open id, token and type before requestConnSvr is called.
    sdk->initConnSvr(openId, token, tokenType);
    // On 0 the request below can be sent at once. Otherwise the old connection is dropped and a
    // new one asked for, and sending now would be too early.
    if (sdk->requestConnSvr() != 0) {
        // The game login follows from the connection event.
        sdk->requestDisconnSvr(false);
        sdk->requestConnSvr();
        return;
    }
    // Both conditions count: a token renewed before the game login has succeeded goes out as an
    // ordinary login.
    if (refreshForm && LoginModel::Get()->isLogined())
        sdk->requestRefreshToken(token);
    else
        sdk->requestLogin(MsgSDK::kLoginVersion);
}

void ManageTovik::OnShareNotify(ShareRet& ret) {
    // Success and failure both go out as the same message, told apart by the flag.
    ManageMsg::Get()->appendMsg(MSG_SHARE_RESULT, 0, nullptr, static_cast<unsigned int>(ret.flag));
}

void ManageTovik::OnWakeupNotify(WakeupRet& w) {
    LOGD("ManageTovik::OnWakeupNotify flag %d platform %d", w.flag, w.platform);
    loginRet_ stored;
    XoPlatform::GetInstance()->XoGetLoginRecord(stored);
    InviteModel* invite = InviteModel::Get();
    // Parsed before the login test, so the invitation is in InviteModel even when the wake-up
    // itself has to wait. The replay parses it again.
    invite->parseInviteInfo(w);

    LoginModel* login = LoginModel::Get();
    if (!login->isLogined()) {
        // Data of an earlier user must not show for the one who is waking the game. It is loaded
        // again only when the stored login succeeded and has the same open id as the wake-up.
        PlayerInfoModel::Get()->clearPlayerInfoData();
        if (stored.flag == kFlagSuccess && stored.open_id == w.open_id)
            PlayerInfoModel::Get()->loadPlayerInfoData();
        // There is one slot, so a later wake-up replaces an earlier one.
        m_storedWakeup = w;
        return;
    }
    if (w.flag == kWakeupOtherAccount) {
        // Kept before the question is scheduled, so the platform is known by the time the dialog
        // can be answered.
        m_wakeupPlatform = w.platform;
        scheduleQuestion(kSwitchAccountDialogId, kSwitchAccountText);
        return;
    }
    // Flag 3003 was dealt with above; apart from 0, 3002 and 3004, other flags end here with the
    // invitation parsed but not acted on.
    if (w.flag != 0 && w.flag != 3002 && w.flag != 3004) return;

    // Needs a kind of 0 or more, an open id and a non-zero uin. It does not end the method: the
    // same wake-up may also carry an invitation to a game.
    if (invite->getKind() >= 0 && !invite->getOpenId().empty() && invite->getUin() != 0) {
        MsgSDK::Get()->requestGetEnergyValueAskStatus(invite->getUin(), invite->getOpenId(),
                                                      invite->getPlatform(), invite->getKind(),
                                                      invite->getTime());
    }
    if (!invite->hasInviteInfo() || !invite->hasInviteToGame()) return;
    GameInfoModel* game = GameInfoModel::Get();
    // An empty player list means there is no table to leave, so the lobby can come at once.
    if (game->getPlayerInfos()->empty()) {
        scheduleLobby();
    } else if (invite->getUin() == login->getUin()) {
        // My own invitation.
    } else if (invite->getUin() == game->getOtherUin()) {
        // The inviter already sits at this table, so the invitation is cleared and cannot be acted
        // on again.
        invite->clearWakeupInviteInfo();
    } else if (game->isInGame()) {
        // A game in progress is left only after the player has been asked.
        scheduleQuestion(kSwitchTableDialogId, kSwitchTableText);
    } else {
        // The lobby leaves this table only once the player has said yes to the invitation.
        scheduleLobby();
    }
}

std::string ManageTovik::OnCrashExtMessageNotify() {
    // On the SDK's thread: only the crash-log service, which guards what it reads.
    return LogReport::Get()->saveLogFile();
}

// --- scheduled screens

void ManageTovik::scheduleOfflineNotice() {
    engine::Director::getInstance()->runOnEngineThread([] {
        // Takes effect even when no scene is running and showDialog drops the notice.
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        DialogRequest r;
        r.style = 103;
        r.dialogId = kOfflineDialogId;
        r.seconds = 2;
        r.text = kOfflineText;
        r.tag = kDialogTag;
        r.notifyScene = true;
        showDialog(r);
    });
}

void ManageTovik::scheduleQuestion(int dialogId, const char* text) {
    // The task runs with its own copy, so the caller's text need not outlive this call.
    std::string t = text;
    engine::Director::getInstance()->runOnEngineThread([dialogId, t] {
        // The other fields keep their defaults: 0 seconds, no tag and no notify target.
        DialogRequest r;
        r.style = 101;
        r.dialogId = dialogId;
        r.text = t;
        showDialog(r);
    });
}

void ManageTovik::scheduleLobby() {
    engine::Director::getInstance()->runOnEngineThread([] {
        // Looked up when the task runs, so screens installed after the scheduling still count.
        if (screensOf().showLobby) screensOf().showLobby();
    });
}

// --- shares and invitations

void ManageTovik::shareInfoSendToPim(int scene, unsigned char* path) {
    // Scene 1 is the zone, and other values mean a friend.
    _ePimScene s = scene == 1 ? PimScene_Zone : PimScene_Friend;
    XoPlatform::GetInstance()->XoSendToPimWithPhoto(s, path);
}

void ManageTovik::shareInfoSendToPim(int scene, unsigned char* title, unsigned char* desc,
                                     unsigned char* url, unsigned char* imgUrl,
                                     const int& imgUrlLen) {
    // The default is the other way round here: 2 is a friend and the rest the zone. Scene 0
    // therefore goes to the zone, but to a friend in the overload with a path.
    _ePimScene s = scene == 2 ? PimScene_Friend : PimScene_Zone;
    XoPlatform::GetInstance()->XoSendToPim(s, title, desc, url, imgUrl, imgUrlLen);
}

void ManageTovik::shareInfoSendToPimWithPhoto(int scene, unsigned char* title, unsigned char* desc,
                                              unsigned char* url, unsigned char* imgUrl,
                                              const int& imgUrlLen) {
    // Uses the same SDK call as the overload with a title, and differs from it only in reading
    // scene: 1 is the zone, the rest a friend.
    _ePimScene s = scene == 1 ? PimScene_Zone : PimScene_Friend;
    XoPlatform::GetInstance()->XoSendToPim(s, title, desc, url, imgUrl, imgUrlLen);
}

void ManageTovik::shareInfoSendToSarvo(int scene, unsigned char* mediaTag, unsigned char* bytes,
                                       const int& length, unsigned char* messageExt,
                                       unsigned char* messageAction) {
    // Scene 1 posts to the timeline; other values go to a session.
    _eSarvoScene s = scene == 1 ? SarvoScene_Timeline : SarvoScene_Session;
    XoPlatform::GetInstance()->XoSendToSarvoWithPhoto(s, mediaTag, bytes, length, messageExt,
                                                      messageAction);
}

void ManageTovik::shareInfoSendToSVFriend(unsigned char* openId, unsigned char* title,
                                          unsigned char* desc, unsigned char* mediaId,
                                          unsigned char* messageExt, unsigned char* mediaTag) {
    XoPlatform::GetInstance()->XoSendToSVGameFriend(openId, title, desc, mediaId, messageExt,
                                                    mediaTag);
}

void ManageTovik::shareInfoSendToPimFriend(int act, unsigned char* openId, unsigned char* title,
                                           unsigned char* desc, unsigned char* link,
                                           unsigned char* pictureAddress,
                                           unsigned char* previewText, unsigned char* mediaTag) {
    XoPlatform::GetInstance()->XoSendToZidOvazFriend(act, openId, title, desc, link, pictureAddress,
                                                     previewText, mediaTag);
}

std::string ManageTovik::pimPictureUrl() const {
    return g_pictureServer + "/icon100X100.png";
}

std::string ManageTovik::buildPimInviteUrl(const std::string& platformData) const {
    // The first parameter is appended with no separator, so the path constant has to end ready for
    // one.
    std::string url = PIM_INVITE_URL_PATH;
    url += "appid=" + g_pimAppId;
    url += "&pf=invite&plat=pim&ADTAG=gameobj.msg_invite";
    url += "&from=androidpim";
    // Despite its name, the parameter carries the open id. Like the application id it goes in
    // unencoded, so neither may hold characters with a meaning in a query.
    url += "&originuin=" + LoginModel::Get()->getOpenId();
    // The invitation text may hold any character: the page reads it back decoded.
    if (!platformData.empty()) url += "&platformdata=" + ShareManager::percentEncode(platformData);
    return url;
}

void ManageTovik::sendToFriend(const std::string& title, const std::string& text,
                               const char* mediaTag, const std::string& ext) {
    // With neither login type nothing is sent and no message is queued.
    const int type = getLoginType();
    if (type == LOGIN_TYPE_SARVO) {
        if (!sarvoInstalled()) return notInstalled();
        // The SDK gets a pointer into this buffer, so it must live until the call returns.
        std::vector<uint8_t> thumb = readThumbnail();
        int length = static_cast<int>(thumb.size());
        XoPlatform::GetInstance()->XoSendToSarvo(uc(title), uc(text), uc(mediaTag), thumb.data(),
                                                 length, uc(ext));
    } else if (type == LOGIN_TYPE_PIM) {
        std::string link = buildPimInviteUrl(ext);
        std::string picture = pimPictureUrl();
        // The length of the address text, not of the picture behind it.
        int pictureLength = static_cast<int>(picture.size());
        _ePimScene s = PimScene_Friend;
        XoPlatform::GetInstance()->XoSendToPim(s, uc(title), uc(text), uc(link), uc(picture),
                                               pictureLength);
    }
}

void ManageTovik::shareSarvoPimSceneSession(std::string ext, std::string title, std::string desc) {
    // One missing text replaces both: a title "A" with an empty description is sent as the default
    // title and default text, so the two always match.
    if (title.empty() || desc.empty()) {
        title = kInviteTitle;
        desc = kInviteText;
    }
    sendToFriend(title, desc, kMediaTagInvite, ext);
}

void ManageTovik::shareHelpInfoWithH5Url(int scene, std::string url, std::string title,
                                         std::string desc, std::string ext) {
    std::vector<uint8_t> thumb = readThumbnail();
    const int type = getLoginType();
    if (type == LOGIN_TYPE_SARVO) {
        if (!sarvoInstalled()) return notInstalled();
        // Unlike sendToFriend, this can reach the timeline or the zone, both chosen by scene 1.
        _eSarvoScene s = scene == 1 ? SarvoScene_Timeline : SarvoScene_Session;
        int length = static_cast<int>(thumb.size());
        XoPlatform::GetInstance()->XoSendToSarvoWithUrl(
            s, uc(title), uc(desc), uc(url), uc(kMediaTagInvite), thumb.data(), length, uc(ext));
    } else if (type == LOGIN_TYPE_PIM) {
        // The link is sent as given. Here ext goes only with the Sarvo message, while sendToFriend
        // puts it into the Pim link.
        _ePimScene s = scene == 1 ? PimScene_Zone : PimScene_Friend;
        std::string picture = pimPictureUrl();
        int pictureLength = static_cast<int>(picture.size());
        XoPlatform::GetInstance()->XoSendToPim(s, uc(title), uc(desc), uc(url), uc(picture),
                                               pictureLength);
    }
}

void ManageTovik::askToFriendEnergy() {
    std::string ext = GameInfoModel::Get()->genEnergyAskString();
    std::string text;
    // The request starts with the player's name, or with the uin in digits when the name is empty:
    // uin 12345 gives "12345请求您赠送体力!". Without player info only the fixed text is sent.
    if (const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo()) {
        text = me->sName.empty() ? std::to_string(me->tUserID.uUin) : me->sName;
    }
    text += kEnergyText;
    sendToFriend(kEnergyTitle, text, kMediaTagEnergy, ext);
}

void ManageTovik::queryGameFriendsInfo() {
    // Asks the messenger of the current login; with LOGIN_TYPE_NONE nothing is asked.
    if (getLoginType() == LOGIN_TYPE_SARVO)
        XoPlatform::GetInstance()->XoQuerySVGameFriendsInfo();
    else if (getLoginType() == LOGIN_TYPE_PIM)
        XoPlatform::GetInstance()->XoQueryZidOvazFriendsInfo();
}
