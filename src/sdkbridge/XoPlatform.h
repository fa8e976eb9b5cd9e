/*
 * Joins a process's native code to a Java SDK through one shared object that holds the VM, the
 * class references and the registered observers. Control runs two ways: the Xo calls go out
 * towards Java, while finished records come back through the deliver methods. A login or wake-up
 * that finds no observer waits in a one-record slot with its own flag, so startup order between
 * the SDK and the game does not lose it. The VM and classes have to be in place through init
 * before a call can reach Java.
 */
#pragma once
// The native half of the platform SDK: the game's calls into the SDK's static Java methods,
// and the results the SDK's observer exports deliver (on the engine thread) to the one
// registered observer, or keep until one registers (logins and wake-ups only).
#include <jni.h>

#include <atomic>
#include <string>
#include <vector>

#include "sdkbridge/XoPlatformTypes.h"

// Forward declarations are enough here because the two types appear only as pointers, in
// XoSendMessageToSarvoGameCenter. Code that builds such an object needs the full definition.
class SVMessageTypeInfo;
class SVMessageButton;

class XoPlatform {
  public:
    // Slashes, not dots, are the form JNI class lookup expects. The names are plain text to the
    // C++ compiler, so a Java class renamed or moved without a matching change here fails only at
    // run time.
    static constexpr const char* kPlatformClass = "com/corvane/tovik/api/XoPlatform";
    static constexpr const char* kLoginRetClass = "com/corvane/tovik/api/LoginRet";

    static XoPlatform* GetInstance();

    // Keeps the VM, attaches the calling thread and keeps the two classes.
    void init(JavaVM* vm);
    // Null until init has stored the VM.
    JavaVM* getVm() const { return m_vm; }
    // Ignores its argument and leaves m_vm as it was, so calling this does not replace init.
    void setVM(JavaVM*) {}

    void XoSetObserver(XoPlatformObserver* observer);
    // Each call loads the atomic afresh, and registration may happen between two calls. Take the
    // pointer once, test that copy for null, then use the same copy.
    XoPlatformObserver* GetObserver() const { return m_observer.load(); }
    void XoSetADObserver(XoADObserver* observer);
    XoADObserver* GetADObserver() const { return m_adObserver; }
    void XoSetGroupObserver(XoGroupObserver* observer);
    XoGroupObserver* GetGroupObserver() const { return m_groupObserver; }
    void XoSetSaveUpdateObserver(XoSaveUpdateObserver* observer);
    XoSaveUpdateObserver* GetSaveUpdateObserver() const { return m_saveUpdateObserver; }

    // The pending records (their contents stay after delivery; the flags decide).
    loginRet_& getLoginRet() { return m_loginRet; }
    // Hands out the slot itself, not a copy: a later wake-up written there shows through a
    // reference kept from an earlier call.
    WakeupRet& getWakeup() { return m_wakeup; }
    // The parameter is a non-const reference, so a temporary will not compile; pass a named
    // record.
    void setLoginRet(loginRet_& ret);
    void setWakeup(WakeupRet& ret);
    // Ask this before trusting getLoginRet. After a held login has been delivered the flag is 0
    // and this returns false, yet the slot still contains that old login. Any nonzero flag counts
    // as pending.
    bool isLoginPending() const { return m_needDelayLoginNotify != 0; }
    bool isWakeupPending() const { return m_needDelayWakeupNotify != 0; }

    // Delivery of a finished record, on the engine thread: to the observer, or (login and
    // wake-up from the SDK's observer) into the pending slot. fromSdk false: the host
    // activity's own login, dropped without an observer.
    void deliverLogin(loginRet_& ret, bool fromSdk);
    // Has no counterpart to fromSdk: a wake-up without an observer is kept. There is one slot, so
    // it can hold only one wake-up at a time.
    void deliverWakeup(WakeupRet& ret);
    // From here down the records have no slot member in this class, so a missing observer means
    // there is nowhere to hold them.
    void deliverShare(ShareRet& ret);
    void deliverRelation(RelationRet& ret);
    // Takes the same record type as deliverRelation, so the compiler cannot catch a mix-up between
    // the two; the caller must pick the right one.
    void deliverLocation(RelationRet& ret);
    void deliverLocationGot(LocationRet& ret);
    void deliverFeedback(int flag, const std::string& desc);
    void deliverCard(CardRet& ret);

    // Forgets the observers and the pending slots (tests start each case afresh; the game
    // never removes its observer).
    void resetState();

    // --- the game's calls
    void XoLogin(const _ePlatform& platform);
    bool XoLogout();
    void XoSetPermission(int permissions);
    // Gives its result in two parts, the returned int and the record filled through ret. It is
    // separate from getLoginRet, which only exposes the pending slot.
    int XoGetLoginRecord(loginRet_& ret);
    void XoRefreshSVToken();
    bool XoIsPlatformInstalled(const _ePlatform& platform);
    std::string XoGetChannelId();
    // The thumbnail travels as a pointer plus a byte count because image data may contain zero
    // bytes, so its end cannot be found as with text. The two must describe the same buffer.
    void XoSendToSarvo(unsigned char* title, unsigned char* desc, unsigned char* mediaTagName,
                       unsigned char* thumbImgData, const int& thumbImgDataLen,
                       unsigned char* messageExt);
    void XoSendToSarvoWithUrl(const _eSarvoScene& scene, unsigned char* title, unsigned char* desc,
                              unsigned char* url, unsigned char* mediaTagName,
                              unsigned char* thumbImgData, const int& thumbImgDataLen,
                              unsigned char* messageExt);
    void XoSendToSarvoWithPhoto(const _eSarvoScene& scene, unsigned char* mediaTagName,
                                unsigned char* imgData, const int& imgDataLen,
                                unsigned char* messageExt, unsigned char* messageAction);
    void XoSendToPim(const _ePimScene& scene, unsigned char* title, unsigned char* desc,
                     unsigned char* url, unsigned char* imgUrl, const int& imgUrlLen);
    void XoSendToPimWithPhoto(const _ePimScene& scene, unsigned char* imgFilePath);
    bool XoSendToZidOvazFriend(int act, unsigned char* fopenid, unsigned char* title,
                               unsigned char* summary, unsigned char* targetUrl,
                               unsigned char* imgUrl, unsigned char* previewText,
                               unsigned char* gameTag, unsigned char* extSdkInfo);
    // Chosen by argument count: eight arguments select this overload, nine the one with
    // extSdkInfo.
    bool XoSendToZidOvazFriend(int act, unsigned char* fopenid, unsigned char* title,
                               unsigned char* summary, unsigned char* targetUrl,
                               unsigned char* imgUrl, unsigned char* previewText,
                               unsigned char* gameTag);
    bool XoSendToSVGameFriend(unsigned char* fopenid, unsigned char* title, unsigned char* desc,
                              unsigned char* mediaId, unsigned char* messageExt,
                              unsigned char* mediaTagName, unsigned char* extSdkInfo);
    bool XoSendToSVGameFriend(unsigned char* fopenid, unsigned char* title, unsigned char* desc,
                              unsigned char* mediaId, unsigned char* messageExt,
                              unsigned char* mediaTagName);

    // --- further forwarders
    bool XoSwitchUser(bool flag);
    void XoShowAD(const _eADType& type);
    void XoCloseAD(const _eADType& type);
    void XoSendToSarvoWithPhoto(const _eSarvoScene& scene, unsigned char* mediaTagName,
                                unsigned char* imgData, const int& imgDataLen);
    void XoSendToSarvoWithPhotoPath(const _eSarvoScene& scene, unsigned char* mediaTagName,
                                    unsigned char* imgPath, unsigned char* messageExt,
                                    unsigned char* messageAction);
    void XoSendToSarvoWithMusic(const _eSarvoScene& scene, unsigned char* title,
                                unsigned char* desc, unsigned char* musicUrl,
                                unsigned char* musicDataUrl, unsigned char* mediaTagName,
                                unsigned char* imgData, const int& imgDataLen,
                                unsigned char* messageExt, unsigned char* messageAction);
    void XoSendToPimWithMusic(const _ePimScene& scene, unsigned char* title, unsigned char* desc,
                              unsigned char* musicUrl, unsigned char* musicDataUrl,
                              unsigned char* imgUrl);
    void XoBindPimGroup(unsigned char* unionid, unsigned char* zoneid, unsigned char* signature,
                        unsigned char* extra);
    void XoAddGameFriendToPim(unsigned char* fopenid, unsigned char* desc, unsigned char* message);
    void XoAddCardToSVCardPackage(unsigned char* cardId, unsigned char* timestamp,
                                  unsigned char* sign);
    void XoJoinPimGroup(unsigned char* groupKey);
    void XoQueryPimGroupKey(unsigned char* groupOpenid);
    void XoQueryPimGroupInfo(unsigned char* unionid, unsigned char* zoneid);
    void XoUnbindPimGroup(unsigned char* groupOpenid, unsigned char* unionid);
    bool XoFeedback(unsigned char* game, unsigned char* txt);
    // Unlike the two-argument overload, this one returns nothing, so the caller gets no immediate
    // result.
    void XoFeedback(unsigned char* body);
    std::string XoGetVersion();
    std::string XoGetRegisterChannelId();
    std::string XoGetPfKey();
    std::string XoGetPf(unsigned char* gameCustomInfo);
    std::string XoGetPlatformAPPVersion(const _ePlatform& platform);
    bool XoIsPlatformSupportApi(const _ePlatform& platform);
    bool XoCheckApiSupport(const _ApiName& api);
    void XoEnableCrashReport(bool rdmEnable, bool mtaEnable);
    void XoTestSpeed(const std::vector<std::string>& addrList);
    void XoReportEvent(unsigned char* name, unsigned char* body, bool isRealTime);
    // An empty brace list does not select this overload: XoReportEvent(name, {}, true) prefers the
    // pointer version and passes a null body. Pass a named or explicitly typed vector for an empty
    // event list.
    void XoReportEvent(unsigned char* name, const std::vector<KVPair>& eventList, bool isRealTime);
    bool XoQueryPimMyInfo();
    bool XoQuerySVMyInfo();
    bool XoQueryZidOvazFriendsInfo();
    bool XoQuerySVGameFriendsInfo();
    bool XoCleanLocation();
    bool XoGetLocationInfo();
    int XoCheckQELInstalled();
    void XoHideScrollNotice();
    void XoLoginWithLocalInfo();
    void XoGetNearbyPersonInfo();
    void XoCheckNeedUpdate();
    void XoLogPlatformSDKVersion();
    void XoShowNotice(unsigned char* scene);
    void XoOpenUrl(unsigned char* url);
    void XoOpenSarvoDeeplink(unsigned char* link);
    bool XoOpenActivityCenter(unsigned char* title);
    void XoStartSaveUpdate(bool isUseYYB);
    bool XoSendMessageToSarvoGameCenter(unsigned char* fOpenid, unsigned char* title,
                                        unsigned char* content, SVMessageTypeInfo* pInfo,
                                        SVMessageButton* pButton, unsigned char* extSdkInfo);
    // Returned by value, so the caller owns the list and may keep or change it freely.
    std::vector<NoticeInfo> XoGetNoticeData(unsigned char* scene);

  private:
    // Private, with copying deleted, so that observers, slots and class references exist once and
    // are reached through GetInstance.
    XoPlatform() = default;
    XoPlatform(const XoPlatform&) = delete;
    XoPlatform& operator=(const XoPlatform&) = delete;

    // A JNIEnv is valid only on its own thread, so it is obtained when needed and never kept as a
    // member; the VM, which may be shared between threads, is what gets stored.
    JNIEnv* env();
    jclass platformClass() const { return m_platformClass; }

    // Read by the crash notice on an SDK thread too.
    std::atomic<XoPlatformObserver*> m_observer{nullptr};
    // Plain pointers, unlike m_observer, so setting one while another thread reads it is not
    // synchronised.
    XoADObserver* m_adObserver = nullptr;
    XoGroupObserver* m_groupObserver = nullptr;
    JavaVM* m_vm = nullptr;
    WakeupRet m_wakeup;
    // Tells whether m_wakeup awaits delivery; the record alone cannot, since its contents outlive
    // delivery.
    char m_needDelayWakeupNotify = 0;
    loginRet_ m_loginRet;
    char m_needDelayLoginNotify = 0;
    XoSaveUpdateObserver* m_saveUpdateObserver = nullptr;

    // Local references would end when the native call that made them returns to Java, and could
    // not be used from other threads. Global ones stay valid until deleted.
    jclass m_platformClass = nullptr;  // global references made by init
    jclass m_loginRetClass = nullptr;
};
