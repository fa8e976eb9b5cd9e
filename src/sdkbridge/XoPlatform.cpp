/*
 * Forwards the game's platform calls to static methods of a Java class and hands the SDK's answers
 * to registered observers. On the way out, env() supplies the thread's JNI environment, and a
 * StaticCall looks the method up, takes the arguments in signature order and runs it, with a
 * default answer when a step fails. Answers come in through the deliver* methods; a login or
 * wakeup that finds no observer can wait in a single slot until XoSetObserver hands it over. Calls
 * get through only once init() has found the platform class.
 */
#include "sdkbridge/XoPlatform.h"

#include <android/JniHelper.h>
#include <android/log.h>

#include "sdkbridge/SVMessage.h"
#include "sdkbridge/SdkJni.h"
#include "sdkbridge/XoPlatformRecords.h"

using sdkjni::StaticCall;

#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, sdkjni::kLogTag, __VA_ARGS__)
#define LOGI(...) __android_log_print(ANDROID_LOG_INFO, sdkjni::kLogTag, __VA_ARGS__)

namespace {

// Each pair holds a class path in slash form, used to find the class, and the signature of its
// static getEnum(int), which returns that same class; enumValue needs both and they must agree.
constexpr const char* kEPlatform = "com/corvane/tovik/consts/EPlatform";
constexpr const char* kEPlatformSig = "(I)Lcom/corvane/tovik/consts/EPlatform;";
constexpr const char* kESarvoScene = "com/corvane/tovik/api/eSarvoScene";
constexpr const char* kESarvoSceneSig = "(I)Lcom/corvane/tovik/api/eSarvoScene;";
constexpr const char* kEPimScene = "com/corvane/tovik/api/ePimScene";
constexpr const char* kEPimSceneSig = "(I)Lcom/corvane/tovik/api/ePimScene;";
constexpr const char* kEADType = "com/corvane/tovik/api/eADType";
constexpr const char* kEADTypeSig = "(I)Lcom/corvane/tovik/api/eADType;";
constexpr const char* kApiName = "com/corvane/tovik/pim/ApiName";
constexpr const char* kApiNameSig = "(I)Lcom/corvane/tovik/pim/ApiName;";

// FindClass returns a local reference, tied to this thread and native call; the global one stays
// valid across threads and calls, which the class members need. A missing class yields null, and
// StaticCall then answers defaults.
jclass globalClass(JNIEnv* env, const char* path) {
    jclass local = env->FindClass(path);
    if (sdkjni::clearException(env) || !local) {
        LOGI("class %s not found", path);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    sdkjni::clearException(env);
    env->DeleteLocalRef(local);
    return global;
}

}  // namespace

XoPlatform* XoPlatform::GetInstance() {
    // Never destroyed: SDK threads may still deliver while the process ends.
    static XoPlatform* instance = new XoPlatform();
    return instance;
}

void XoPlatform::init(JavaVM* vm) {
    // Set before env() is called: env() runs init again while m_vm is null, so this assignment is
    // what ends the recursion.
    m_vm = vm;
    JNIEnv* e = env();
    if (!e) return;
    // A class already held is kept, so a second init does not leak its global reference, while one
    // that was not found is looked up again. On Android, FindClass on a thread attached from
    // native code does not see the app's own classes, so a successful lookup needs a thread that
    // came from Java.
    if (!m_platformClass) m_platformClass = globalClass(e, kPlatformClass);
    if (!m_loginRetClass) m_loginRetClass = globalClass(e, kLoginRetClass);
}

JNIEnv* XoPlatform::env() {
    // Before the start hook's init, the VM that loaded the library serves as well.
    if (!m_vm && androidjni::JniHelper::getJavaVM()) init(androidjni::JniHelper::getJavaVM());
    // Null without a VM or when the thread cannot be attached; StaticCall accepts that and answers
    // its default.
    return sdkjni::attach(m_vm);
}

// --- observers and pending results

void XoPlatform::XoSetObserver(XoPlatformObserver* observer) {
    LOGD("XoPlatform::XoSetObserver needDelayWakeupNotify %d", m_needDelayWakeupNotify);
    LOGD("XoPlatform::XoSetObserver needDelayLoginNotify %d", m_needDelayLoginNotify);
    // Null is refused, so a registration can be replaced but not taken back here; resetState is
    // what drops it. The observer is held as a bare pointer and must outlive its registration.
    if (!observer) {
        LOGI("pNotify is NULL");
        return;
    }
    m_observer = observer;
    // At most one waiting result goes out per registration, the wakeup first: with both waiting,
    // the first XoSetObserver delivers the wakeup and the second the login. Each flag is cleared
    // before its callback, so an observer that registers again from inside it does not get the
    // same result twice.
    if (m_needDelayWakeupNotify) {
        // The login waits for the next registration.
        m_needDelayWakeupNotify = 0;
        observer->OnWakeupNotify(m_wakeup);
    } else if (m_needDelayLoginNotify) {
        m_needDelayLoginNotify = 0;
        observer->OnLoginNotify(m_loginRet);
    }
}

// Unlike XoSetObserver, this hands nothing over on registration, since no such result is kept
// waiting; the group and save-update observers below work the same way.
void XoPlatform::XoSetADObserver(XoADObserver* observer) {
    if (!observer) {
        LOGI("pADNotify is NULL");
        return;
    }
    m_adObserver = observer;
}

void XoPlatform::XoSetGroupObserver(XoGroupObserver* observer) {
    if (!observer) {
        LOGI("pGroupNotify is NULL");
        return;
    }
    m_groupObserver = observer;
}

void XoPlatform::XoSetSaveUpdateObserver(XoSaveUpdateObserver* observer) {
    if (!observer) {
        LOGI("pNotify is NULL");
        return;
    }
    m_saveUpdateObserver = observer;
}

// Forgets observers and waiting results but keeps m_vm and the class references, so calls into
// Java go on working without another init.
void XoPlatform::resetState() {
    m_observer = nullptr;
    m_adObserver = nullptr;
    m_groupObserver = nullptr;
    m_saveUpdateObserver = nullptr;
    m_wakeup = WakeupRet();
    m_loginRet = loginRet_();
    m_needDelayWakeupNotify = 0;
    m_needDelayLoginNotify = 0;
}

// There is one slot: a second login stored before the first is handed over replaces it, and the
// game sees only the later one.
void XoPlatform::setLoginRet(loginRet_& ret) {
    m_loginRet = ret;
    m_needDelayLoginNotify = 1;
}

void XoPlatform::setWakeup(WakeupRet& ret) {
    m_wakeup = ret;
    m_needDelayWakeupNotify = 1;
}

// Without an observer, a login from the SDK waits for XoSetObserver, while one with fromSdk false
// is dropped. The pointer is loaded once, so the null test and the call use the same observer even
// if another thread registers a new one in between.
void XoPlatform::deliverLogin(loginRet_& ret, bool fromSdk) {
    if (XoPlatformObserver* o = m_observer.load())
        o->OnLoginNotify(ret);
    else if (fromSdk)
        setLoginRet(ret);
}

void XoPlatform::deliverWakeup(WakeupRet& ret) {
    if (XoPlatformObserver* o = m_observer.load())
        o->OnWakeupNotify(ret);
    else
        setWakeup(ret);
}

// Share results, like the relation, location, feedback and card answers below, are not stored;
// without an observer at that moment they are dropped.
void XoPlatform::deliverShare(ShareRet& ret) {
    if (XoPlatformObserver* o = m_observer.load()) o->OnShareNotify(ret);
}

void XoPlatform::deliverRelation(RelationRet& ret) {
    if (XoPlatformObserver* o = m_observer.load()) o->OnRelationNotify(ret);
}

void XoPlatform::deliverLocation(RelationRet& ret) {
    if (XoPlatformObserver* o = m_observer.load()) o->OnLocationNotify(ret);
}

void XoPlatform::deliverLocationGot(LocationRet& ret) {
    if (XoPlatformObserver* o = m_observer.load()) o->OnLocationGotNotify(ret);
}

void XoPlatform::deliverFeedback(int flag, const std::string& desc) {
    if (XoPlatformObserver* o = m_observer.load()) o->OnFeedbackNotify(flag, desc);
}

void XoPlatform::deliverCard(CardRet& ret) {
    if (XoPlatformObserver* o = m_observer.load()) o->OnAddSVCardNotify(ret);
}

// --- the game's calls

void XoPlatform::XoLogin(const _ePlatform& platform) {
    // The temporary StaticCall lives to the end of the statement, so its local frame is popped,
    // and the references in it released, right after the Java method returns. The forwarders
    // written as one chain all rely on this.
    StaticCall(env(), m_platformClass, "XoLogin", "(Lcom/corvane/tovik/consts/EPlatform;)V")
        .enumValue(kEPlatform, kEPlatformSig, platform)
        .callVoid();
}

bool XoPlatform::XoLogout() {
    return StaticCall(env(), m_platformClass, "XoLogout", "()Z").callBool();
}

void XoPlatform::XoSetPermission(int permissions) {
    StaticCall(env(), m_platformClass, "XoSetPermission", "(I)V").i(permissions).callVoid();
}

// Has Java fill a new LoginRet object and copies it into ret. The integer that Java returns is
// ignored; the answer is ret.platform, or 0 with ret.flag at -1 when a JNI step fails.
int XoPlatform::XoGetLoginRecord(loginRet_& ret) {
    // Without an SDK to ask, nothing is stored.
    auto none = [&ret] {
        ret = loginRet_();
        ret.flag = -1;
        return 0;
    };
    // Fetched first because env() may run init, which sets both class references used below.
    JNIEnv* e = env();
    if (!e || !m_loginRetClass) return none();
    // Named rather than temporary, since its frame owns record and must stay open until
    // readLoginRet has copied the fields.
    StaticCall call(e, m_platformClass, "XoGetLoginRecord", "(Lcom/corvane/tovik/api/LoginRet;)I");
    if (!call.ok()) return none();
    jmethodID ctor = e->GetMethodID(m_loginRetClass, "<init>", "()V");
    if (sdkjni::clearException(e) || !ctor) return none();
    jobject record = call.track(e->NewObject(m_loginRetClass, ctor));
    if (!record) return none();
    call.object(record);
    if (!call.ok()) return none();
    call.callInt();
    // Checked again because callInt also answers 0 after an exception, and a half-filled record
    // must not be read.
    if (!call.ok()) return none();
    sdkrecords::readLoginRet(e, record, ret, true);
    return ret.platform;
}

void XoPlatform::XoRefreshSVToken() {
    StaticCall(env(), m_platformClass, "XoRefreshSVToken", "()V").callVoid();
}

bool XoPlatform::XoIsPlatformInstalled(const _ePlatform& platform) {
    return StaticCall(env(), m_platformClass, "XoIsPlatformInstalled",
                      "(Lcom/corvane/tovik/consts/EPlatform;)Z")
        .enumValue(kEPlatform, kEPlatformSig, platform)
        .callBool();
}

std::string XoPlatform::XoGetChannelId() {
    return StaticCall(env(), m_platformClass, "XoGetChannelId", "()Ljava/lang/String;")
        .callString();
}

void XoPlatform::XoSendToSarvo(unsigned char* title, unsigned char* desc,
                               unsigned char* mediaTagName, unsigned char* thumbImgData,
                               const int& thumbImgDataLen, unsigned char* messageExt) {
    // In the signature, [BILjava/lang/String; reads as byte[], int, String: the array, its length,
    // then the extension text. A null pointer for one of the texts becomes a null String.
    StaticCall(env(), m_platformClass, "XoSendToSarvo",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;[BILjava/lang/String;)V")
        .text(title)
        .text(desc)
        .text(mediaTagName)
        .bytes(thumbImgData, thumbImgDataLen)
        .i(thumbImgDataLen)
        .text(messageExt)
        .callVoid();
}

void XoPlatform::XoSendToSarvoWithUrl(const _eSarvoScene& scene, unsigned char* title,
                                      unsigned char* desc, unsigned char* url,
                                      unsigned char* mediaTagName, unsigned char* thumbImgData,
                                      const int& thumbImgDataLen, unsigned char* messageExt) {
    StaticCall(env(), m_platformClass, "XoSendToSarvoWithUrl",
               "(Lcom/corvane/tovik/api/eSarvoScene;Ljava/lang/String;Ljava/lang/String;"
               "Ljava/lang/String;Ljava/lang/String;[BILjava/lang/String;)V")
        .enumValue(kESarvoScene, kESarvoSceneSig, scene)
        .text(title)
        .text(desc)
        .text(url)
        .text(mediaTagName)
        .bytes(thumbImgData, thumbImgDataLen)
        .i(thumbImgDataLen)
        .text(messageExt)
        .callVoid();
}

void XoPlatform::XoSendToSarvoWithPhoto(const _eSarvoScene& scene, unsigned char* mediaTagName,
                                        unsigned char* imgData, const int& imgDataLen,
                                        unsigned char* messageExt, unsigned char* messageAction) {
    // This function and its shorter overload further down call Java methods of the same name; the
    // signature string alone picks which, here the one with two texts after the length.
    StaticCall(env(), m_platformClass, "XoSendToSarvoWithPhoto",
               "(Lcom/corvane/tovik/api/eSarvoScene;Ljava/lang/String;[BILjava/lang/String;"
               "Ljava/lang/String;)V")
        .enumValue(kESarvoScene, kESarvoSceneSig, scene)
        .text(mediaTagName)
        .bytes(imgData, imgDataLen)
        .i(imgDataLen)
        .text(messageExt)
        .text(messageAction)
        .callVoid();
}

void XoPlatform::XoSendToPim(const _ePimScene& scene, unsigned char* title, unsigned char* desc,
                             unsigned char* url, unsigned char* imgUrl, const int& imgUrlLen) {
    // imgUrlLen is passed on as a number only; the text itself is read up to its terminating zero,
    // whatever the length says.
    StaticCall(env(), m_platformClass, "XoSendToPim",
               "(Lcom/corvane/tovik/api/ePimScene;Ljava/lang/String;Ljava/lang/String;"
               "Ljava/lang/String;Ljava/lang/String;I)V")
        .enumValue(kEPimScene, kEPimSceneSig, scene)
        .text(title)
        .text(desc)
        .text(url)
        .text(imgUrl)
        .i(imgUrlLen)
        .callVoid();
}

void XoPlatform::XoSendToPimWithPhoto(const _ePimScene& scene, unsigned char* imgFilePath) {
    StaticCall(env(), m_platformClass, "XoSendToPimWithPhoto",
               "(Lcom/corvane/tovik/api/ePimScene;Ljava/lang/String;)V")
        .enumValue(kEPimScene, kEPimSceneSig, scene)
        .text(imgFilePath)
        .callVoid();
}

bool XoPlatform::XoSendToZidOvazFriend(int act, unsigned char* fopenid, unsigned char* title,
                                       unsigned char* summary, unsigned char* targetUrl,
                                       unsigned char* imgUrl, unsigned char* previewText,
                                       unsigned char* gameTag, unsigned char* extSdkInfo) {
    // Nine arguments: the int act, then eight Strings. The adjacent literals join into one
    // signature even where a class name is split between them, as after Ljava/lang/ here.
    return StaticCall(env(), m_platformClass, "XoSendToZidOvazFriend",
                      "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                      "String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                      "String;)Z")
        .i(act)
        .text(fopenid)
        .text(title)
        .text(summary)
        .text(targetUrl)
        .text(imgUrl)
        .text(previewText)
        .text(gameTag)
        .text(extSdkInfo)
        .callBool();
}

bool XoPlatform::XoSendToZidOvazFriend(int act, unsigned char* fopenid, unsigned char* title,
                                       unsigned char* summary, unsigned char* targetUrl,
                                       unsigned char* imgUrl, unsigned char* previewText,
                                       unsigned char* gameTag) {
    // A local array because the parameter is a non-const unsigned char*, which a string literal
    // does not convert to; it lives until the call has returned.
    unsigned char empty[] = "";
    return XoSendToZidOvazFriend(act, fopenid, title, summary, targetUrl, imgUrl, previewText,
                                 gameTag, empty);
}

// All seven arguments are Strings, so neither JNI nor the compiler would notice a swap. Our fourth
// parameter, mediaId, goes out sixth, while messageExt and mediaTagName move up to fourth and
// fifth.
bool XoPlatform::XoSendToSVGameFriend(unsigned char* fopenid, unsigned char* title,
                                      unsigned char* desc, unsigned char* mediaId,
                                      unsigned char* messageExt, unsigned char* mediaTagName,
                                      unsigned char* extSdkInfo) {
    // The Java order differs from ours: extension and tag come before the media id.
    return StaticCall(env(), m_platformClass, "XoSendToSVGameFriend",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                      "String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z")
        .text(fopenid)
        .text(title)
        .text(desc)
        .text(messageExt)
        .text(mediaTagName)
        .text(mediaId)
        .text(extSdkInfo)
        .callBool();
}

bool XoPlatform::XoSendToSVGameFriend(unsigned char* fopenid, unsigned char* title,
                                      unsigned char* desc, unsigned char* mediaId,
                                      unsigned char* messageExt, unsigned char* mediaTagName) {
    unsigned char empty[] = "";
    return XoSendToSVGameFriend(fopenid, title, desc, mediaId, messageExt, mediaTagName, empty);
}

// --- further forwarders

bool XoPlatform::XoSwitchUser(bool flag) {
    // In the signature (Z)Z the first Z is the flag passed with z(), the second the boolean that
    // callBool reads; the call* member must always fit the return type, as JNI leaves a mismatch
    // undefined.
    return StaticCall(env(), m_platformClass, "XoSwitchUser", "(Z)Z").z(flag).callBool();
}

void XoPlatform::XoShowAD(const _eADType& type) {
    // For a value that getEnum answers with null, Java still gets the call, with a null enum; an
    // exception or a missing class or method stops it.
    StaticCall(env(), m_platformClass, "XoShowAD", "(Lcom/corvane/tovik/api/eADType;)V")
        .enumValue(kEADType, kEADTypeSig, type)
        .callVoid();
}

void XoPlatform::XoCloseAD(const _eADType& type) {
    StaticCall(env(), m_platformClass, "XoCloseAD", "(Lcom/corvane/tovik/api/eADType;)V")
        .enumValue(kEADType, kEADTypeSig, type)
        .callVoid();
}

void XoPlatform::XoSendToSarvoWithPhoto(const _eSarvoScene& scene, unsigned char* mediaTagName,
                                        unsigned char* imgData, const int& imgDataLen) {
    StaticCall(env(), m_platformClass, "XoSendToSarvoWithPhoto",
               "(Lcom/corvane/tovik/api/eSarvoScene;Ljava/lang/String;[BI)V")
        .enumValue(kESarvoScene, kESarvoSceneSig, scene)
        .text(mediaTagName)
        .bytes(imgData, imgDataLen)
        .i(imgDataLen)
        .callVoid();
}

void XoPlatform::XoSendToSarvoWithPhotoPath(const _eSarvoScene& scene, unsigned char* mediaTagName,
                                            unsigned char* imgPath, unsigned char* messageExt,
                                            unsigned char* messageAction) {
    StaticCall(env(), m_platformClass, "XoSendToSarvoWithPhotoPath",
               "(Lcom/corvane/tovik/api/eSarvoScene;Ljava/lang/String;Ljava/lang/String;"
               "Ljava/lang/String;Ljava/lang/String;)V")
        .enumValue(kESarvoScene, kESarvoSceneSig, scene)
        .text(mediaTagName)
        .text(imgPath)
        .text(messageExt)
        .text(messageAction)
        .callVoid();
}

void XoPlatform::XoSendToSarvoWithMusic(const _eSarvoScene& scene, unsigned char* title,
                                        unsigned char* desc, unsigned char* musicUrl,
                                        unsigned char* musicDataUrl, unsigned char* mediaTagName,
                                        unsigned char* imgData, const int& imgDataLen,
                                        unsigned char* messageExt, unsigned char* messageAction) {
    // Two urls, then the tag, then the picture as bytes with its length; the Pim counterpart below
    // takes a picture url as text instead, and no extension or action.
    StaticCall(env(), m_platformClass, "XoSendToSarvoWithMusic",
               "(Lcom/corvane/tovik/api/eSarvoScene;Ljava/lang/String;Ljava/lang/String;"
               "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;[BILjava/lang/String;"
               "Ljava/lang/String;)V")
        .enumValue(kESarvoScene, kESarvoSceneSig, scene)
        .text(title)
        .text(desc)
        .text(musicUrl)
        .text(musicDataUrl)
        .text(mediaTagName)
        .bytes(imgData, imgDataLen)
        .i(imgDataLen)
        .text(messageExt)
        .text(messageAction)
        .callVoid();
}

void XoPlatform::XoSendToPimWithMusic(const _ePimScene& scene, unsigned char* title,
                                      unsigned char* desc, unsigned char* musicUrl,
                                      unsigned char* musicDataUrl, unsigned char* imgUrl) {
    StaticCall(env(), m_platformClass, "XoSendToPimWithMusic",
               "(Lcom/corvane/tovik/api/ePimScene;Ljava/lang/String;Ljava/lang/String;"
               "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")
        .enumValue(kEPimScene, kEPimSceneSig, scene)
        .text(title)
        .text(desc)
        .text(musicUrl)
        .text(musicDataUrl)
        .text(imgUrl)
        .callVoid();
}

void XoPlatform::XoBindPimGroup(unsigned char* unionid, unsigned char* zoneid,
                                unsigned char* signature, unsigned char* extra) {
    StaticCall(env(), m_platformClass, "XoBindPimGroup",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")
        .text(unionid)
        .text(zoneid)
        .text(signature)
        .text(extra)
        .callVoid();
}

void XoPlatform::XoAddGameFriendToPim(unsigned char* fopenid, unsigned char* desc,
                                      unsigned char* message) {
    StaticCall(env(), m_platformClass, "XoAddGameFriendToPim",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")
        .text(fopenid)
        .text(desc)
        .text(message)
        .callVoid();
}

void XoPlatform::XoAddCardToSVCardPackage(unsigned char* cardId, unsigned char* timestamp,
                                          unsigned char* sign) {
    StaticCall(env(), m_platformClass, "XoAddCardToSVCardPackage",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")
        .text(cardId)
        .text(timestamp)
        .text(sign)
        .callVoid();
}

void XoPlatform::XoJoinPimGroup(unsigned char* groupKey) {
    StaticCall(env(), m_platformClass, "XoJoinPimGroup", "(Ljava/lang/String;)V")
        .text(groupKey)
        .callVoid();
}

void XoPlatform::XoQueryPimGroupKey(unsigned char* groupOpenid) {
    StaticCall(env(), m_platformClass, "XoQueryPimGroupKey", "(Ljava/lang/String;)V")
        .text(groupOpenid)
        .callVoid();
}

void XoPlatform::XoQueryPimGroupInfo(unsigned char* unionid, unsigned char* zoneid) {
    StaticCall(env(), m_platformClass, "XoQueryPimGroupInfo",
               "(Ljava/lang/String;Ljava/lang/String;)V")
        .text(unionid)
        .text(zoneid)
        .callVoid();
}

void XoPlatform::XoUnbindPimGroup(unsigned char* groupOpenid, unsigned char* unionid) {
    StaticCall(env(), m_platformClass, "XoUnbindPimGroup",
               "(Ljava/lang/String;Ljava/lang/String;)V")
        .text(groupOpenid)
        .text(unionid)
        .callVoid();
}

bool XoPlatform::XoFeedback(unsigned char* game, unsigned char* txt) {
    // This overload answers with the Java method's boolean; the single-body one below binds to a
    // void method of the same name, so its caller cannot see a failure.
    return StaticCall(env(), m_platformClass, "XoFeedback",
                      "(Ljava/lang/String;Ljava/lang/String;)Z")
        .text(game)
        .text(txt)
        .callBool();
}

void XoPlatform::XoFeedback(unsigned char* body) {
    StaticCall(env(), m_platformClass, "XoFeedback", "(Ljava/lang/String;)V").text(body).callVoid();
}

std::string XoPlatform::XoGetVersion() {
    // An empty string means either an empty answer or a failed call; the two cannot be told apart
    // here. The other string getters around it behave alike.
    return StaticCall(env(), m_platformClass, "XoGetVersion", "()Ljava/lang/String;").callString();
}

std::string XoPlatform::XoGetRegisterChannelId() {
    return StaticCall(env(), m_platformClass, "XoGetRegisterChannelId", "()Ljava/lang/String;")
        .callString();
}

std::string XoPlatform::XoGetPfKey() {
    return StaticCall(env(), m_platformClass, "XoGetPfKey", "()Ljava/lang/String;").callString();
}

std::string XoPlatform::XoGetPf(unsigned char* gameCustomInfo) {
    return StaticCall(env(), m_platformClass, "XoGetPf", "(Ljava/lang/String;)Ljava/lang/String;")
        .text(gameCustomInfo)
        .callString();
}

std::string XoPlatform::XoGetPlatformAPPVersion(const _ePlatform& platform) {
    return StaticCall(env(), m_platformClass, "XoGetPlatformAPPVersion",
                      "(Lcom/corvane/tovik/consts/EPlatform;)Ljava/lang/String;")
        .enumValue(kEPlatform, kEPlatformSig, platform)
        .callString();
}

bool XoPlatform::XoIsPlatformSupportApi(const _ePlatform& platform) {
    return StaticCall(env(), m_platformClass, "XoIsPlatformSupportApi",
                      "(Lcom/corvane/tovik/consts/EPlatform;)Z")
        .enumValue(kEPlatform, kEPlatformSig, platform)
        .callBool();
}

bool XoPlatform::XoCheckApiSupport(const _ApiName& api) {
    return StaticCall(env(), m_platformClass, "XoCheckApiSupport",
                      "(Lcom/corvane/tovik/pim/ApiName;)Z")
        .enumValue(kApiName, kApiNameSig, api)
        .callBool();
}

void XoPlatform::XoEnableCrashReport(bool rdmEnable, bool mtaEnable) {
    StaticCall(env(), m_platformClass, "XoEnableCrashReport", "(ZZ)V")
        .z(rdmEnable)
        .z(mtaEnable)
        .callVoid();
}

// Builds a java.util.ArrayList by hand inside the call's frame and passes it as the one argument.
// If an address cannot be added, the whole test is skipped rather than run on a partial list; an
// empty addrList still calls Java, with an empty list.
void XoPlatform::XoTestSpeed(const std::vector<std::string>& addrList) {
    JNIEnv* e = env();
    StaticCall call(e, m_platformClass, "XoTestSpeed", "(Ljava/util/ArrayList;)V");
    // Also the guard for e: a null environment makes the call not ok, so the direct JNI calls
    // below run only with a real one.
    if (!call.ok()) return;
    jclass listClass = static_cast<jclass>(call.track(e->FindClass("java/util/ArrayList")));
    if (!listClass) return;
    jmethodID ctor = e->GetMethodID(listClass, "<init>", "()V");
    // The null test on ctor avoids a lookup with NoSuchMethodError pending, and it leaves add null
    // in that case, so the next line covers both.
    jmethodID add = ctor ? e->GetMethodID(listClass, "add", "(Ljava/lang/Object;)Z") : nullptr;
    if (sdkjni::clearException(e) || !add) return;
    jobject list = call.track(e->NewObject(listClass, ctor));
    if (!list) return;
    for (const std::string& addr : addrList) {
        jstring s = sdkjni::newString(e, addr);
        if (!s) return;
        e->CallBooleanMethod(list, add, s);
        // Released on each turn: the list holds its own reference to the string, and a long
        // addrList would otherwise outgrow the frame's capacity of 32.
        e->DeleteLocalRef(s);
        if (sdkjni::clearException(e)) return;
    }
    call.object(list).callVoid();
}

void XoPlatform::XoReportEvent(unsigned char* name, unsigned char* body, bool isRealTime) {
    StaticCall(env(), m_platformClass, "XoReportEvent", "(Ljava/lang/String;Ljava/lang/String;Z)V")
        .text(name)
        .text(body)
        .z(isRealTime)
        .callVoid();
}

// Turns the pairs into a java.util.HashMap, so the order of eventList is lost and a repeated key
// keeps its last value: (a,1) then (a,2) arrives as a=2. As with XoTestSpeed, one failed pair
// drops the whole event.
void XoPlatform::XoReportEvent(unsigned char* name, const std::vector<KVPair>& eventList,
                               bool isRealTime) {
    JNIEnv* e = env();
    StaticCall call(e, m_platformClass, "XoReportEvent",
                    "(Ljava/lang/String;Ljava/util/HashMap;Z)V");
    if (!call.ok()) return;
    jclass mapClass = static_cast<jclass>(call.track(e->FindClass("java/util/HashMap")));
    if (!mapClass) return;
    jmethodID ctor = e->GetMethodID(mapClass, "<init>", "()V");
    jmethodID put = ctor
                        ? e->GetMethodID(mapClass, "put",
                                         "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;")
                        : nullptr;
    if (sdkjni::clearException(e) || !put) return;
    jobject map = call.track(e->NewObject(mapClass, ctor));
    if (!map) return;
    for (const KVPair& pair : eventList) {
        jstring k = sdkjni::newString(e, pair.key);
        jstring v = sdkjni::newString(e, pair.value);
        if (!k || !v) {
            if (k) e->DeleteLocalRef(k);
            if (v) e->DeleteLocalRef(v);
            return;
        }
        // put returns the value it replaces, or null for a new key; that reference is released
        // too, along with key and value. The exception is noted and cleared first so that the
        // cleanup runs on both outcomes.
        jobject old = e->CallObjectMethod(map, put, k, v);
        bool thrown = sdkjni::clearException(e);
        if (old) e->DeleteLocalRef(old);
        e->DeleteLocalRef(k);
        e->DeleteLocalRef(v);
        if (thrown) return;
    }
    // The arguments are added only now, with the map finished, because name has to come first in
    // the chain to match the signature.
    call.text(name).object(map).z(isRealTime).callVoid();
}

bool XoPlatform::XoQueryPimMyInfo() {
    // Returns no data, only the boolean of the Java method; the same goes for the three queries
    // after it and the two location calls.
    return StaticCall(env(), m_platformClass, "XoQueryPimMyInfo", "()Z").callBool();
}

bool XoPlatform::XoQuerySVMyInfo() {
    return StaticCall(env(), m_platformClass, "XoQuerySVMyInfo", "()Z").callBool();
}

bool XoPlatform::XoQueryZidOvazFriendsInfo() {
    return StaticCall(env(), m_platformClass, "XoQueryZidOvazFriendsInfo", "()Z").callBool();
}

bool XoPlatform::XoQuerySVGameFriendsInfo() {
    return StaticCall(env(), m_platformClass, "XoQuerySVGameFriendsInfo", "()Z").callBool();
}

bool XoPlatform::XoCleanLocation() {
    return StaticCall(env(), m_platformClass, "XoCleanLocation", "()Z").callBool();
}

bool XoPlatform::XoGetLocationInfo() {
    return StaticCall(env(), m_platformClass, "XoGetLocationInfo", "()Z").callBool();
}

int XoPlatform::XoCheckQELInstalled() {
    // 0 is also the answer when the call fails, so by itself it is not a definite result.
    return StaticCall(env(), m_platformClass, "XoCheckQELInstalled", "()I").callInt();
}

void XoPlatform::XoHideScrollNotice() {
    StaticCall(env(), m_platformClass, "XoHideScrollNotice", "()V").callVoid();
}

void XoPlatform::XoLoginWithLocalInfo() {
    StaticCall(env(), m_platformClass, "XoLoginWithLocalInfo", "()V").callVoid();
}

void XoPlatform::XoGetNearbyPersonInfo() {
    StaticCall(env(), m_platformClass, "XoGetNearbyPersonInfo", "()V").callVoid();
}

void XoPlatform::XoCheckNeedUpdate() {
    StaticCall(env(), m_platformClass, "XoCheckNeedUpdate", "()V").callVoid();
}

void XoPlatform::XoLogPlatformSDKVersion() {
    StaticCall(env(), m_platformClass, "XoLogPlatformSDKVersion", "()V").callVoid();
}

void XoPlatform::XoShowNotice(unsigned char* scene) {
    StaticCall(env(), m_platformClass, "XoShowNotice", "(Ljava/lang/String;)V")
        .text(scene)
        .callVoid();
}

void XoPlatform::XoOpenUrl(unsigned char* url) {
    StaticCall(env(), m_platformClass, "XoOpenUrl", "(Ljava/lang/String;)V").text(url).callVoid();
}

void XoPlatform::XoOpenSarvoDeeplink(unsigned char* link) {
    StaticCall(env(), m_platformClass, "XoOpenSarvoDeeplink", "(Ljava/lang/String;)V")
        .text(link)
        .callVoid();
}

bool XoPlatform::XoOpenActivityCenter(unsigned char* title) {
    return StaticCall(env(), m_platformClass, "XoOpenActivityCenter", "(Ljava/lang/String;)Z")
        .text(title)
        .callBool();
}

void XoPlatform::XoStartSaveUpdate(bool isUseYYB) {
    StaticCall(env(), m_platformClass, "XoStartSaveUpdate", "(Z)V").z(isUseYYB).callVoid();
}

bool XoPlatform::XoSendMessageToSarvoGameCenter(unsigned char* fOpenid, unsigned char* title,
                                                unsigned char* content, SVMessageTypeInfo* pInfo,
                                                SVMessageButton* pButton,
                                                unsigned char* extSdkInfo) {
    JNIEnv* e = env();
    StaticCall call(e, m_platformClass, "XoSendMessageToSarvoGameCenter",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                    "Lcom/corvane/tovik/sarvo/MsgBase;Lcom/corvane/tovik/sarvo/BtnBase;"
                    "Ljava/lang/String;)Z");
    // Needed before getJavaObject, which is handed e: a null environment ends here. Passing it
    // also means the frame is open, so local references those methods make are released with the
    // call.
    if (!call.ok()) return false;
    // A null pInfo or pButton is allowed and passed on as null; a given one whose Java object
    // cannot be made marks the call failed through track, and the check after both returns false
    // before Java is reached.
    jobject info = pInfo ? call.track(pInfo->getJavaObject(e)) : nullptr;
    jobject button = pButton ? call.track(pButton->getJavaObject(e)) : nullptr;
    if (!call.ok()) return false;
    return call.text(fOpenid)
        .text(title)
        .text(content)
        .object(info)
        .object(button)
        .text(extSdkInfo)
        .callBool();
}

std::vector<NoticeInfo> XoPlatform::XoGetNoticeData(unsigned char* scene) {
    std::vector<NoticeInfo> notices;
    JNIEnv* e = env();
    StaticCall call(e, m_platformClass, "XoGetNoticeData",
                    "(Ljava/lang/String;)Ljava/util/Vector;");
    // A failed lookup or conversion needs no test of its own: callObject then gives null and the
    // list stays empty, as it does when there are no notices.
    jobject vector = call.text(scene).callObject();
    if (!vector) return notices;
    // call must stay in scope to the end of the loop, since its frame owns vector. What is kept is
    // the native NoticeInfo filled from each element, not the element, whose reference is released
    // after the lambda returns.
    sdkjni::forEachInVector(e, vector, [&](jobject element) {
        NoticeInfo n;
        sdkrecords::readNotice(e, element, n);
        notices.push_back(std::move(n));
    });
    return notices;
}
