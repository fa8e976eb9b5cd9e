/*
 * Turns callbacks from the SDK's Java side into calls on the native observers. An export that gets
 * a result object checks its class with sdkrecords::isResultOf, copies it into a native record,
 * and passes that to onEngineThread, whose task gives it to XoPlatform or to an observer looked up
 * at that moment. Update events take the same route through onSaveUpdate, with plain values
 * instead of a record. No task captures a JNIEnv or a Java reference, because both are valid only
 * on the calling thread and the references only until the native returns. So every Java read has
 * to come before the hand-over.
 */
#include "sdkbridge/XoPlatformExports.h"

#include <android/log.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Director.h"
#include "sdkbridge/SdkJni.h"
#include "sdkbridge/XoPlatform.h"
#include "sdkbridge/XoPlatformRecords.h"

namespace {

// The finished record moves into a task of the engine thread (which may not run frames yet).
template <typename Record>
void onEngineThread(Record&& record, std::function<void(XoPlatform*, Record&)> deliver) {
    // The shared pointer lets the closure be copied without copying the record. It also gives
    // deliver a mutable Record&, which a record captured by value in this non-mutable lambda could
    // not.
    auto held = std::make_shared<Record>(std::move(record));
    // XoPlatform::GetInstance() runs inside the task, so the lookup and the delivery both happen
    // on the engine thread.
    engine::Director::getInstance()->runOnEngineThread(
        [held, deliver = std::move(deliver)] { deliver(XoPlatform::GetInstance(), *held); });
}

// Copies a Java string into native memory so that it can outlive the call. A pending exception is
// cleared because most JNI calls are not allowed while one is pending, and it would otherwise be
// thrown in the Java caller when the native returns.
std::string text(JNIEnv* env, jstring s) {
    std::string out = sdkjni::toString(env, s);
    sdkjni::clearException(env);
    return out;
}

// Shared by the SDK observer (fromSdk true) and the game activity (fromSdk false). Both send the
// same Java class, so the flag is the only thing that tells deliverLogin where the result came
// from.
void readLogin(JNIEnv* env, jobject obj, bool fromSdk) {
    if (!sdkrecords::isResultOf(env, obj, "LoginRet")) return;
    loginRet_ ret;
    sdkrecords::readLoginRet(env, obj, ret);
    // The record type is spelled out because the compiler cannot deduce it from a lambda passed
    // for a std::function parameter.
    onEngineThread<loginRet_>(
        std::move(ret), [fromSdk](XoPlatform* p, loginRet_& r) { p->deliverLogin(r, fromSdk); });
}

void readShare(JNIEnv* env, jobject obj) {
    if (!sdkrecords::isResultOf(env, obj, "ShareRet")) return;
    ShareRet ret;
    sdkrecords::readShare(env, obj, ret);
    onEngineThread<ShareRet>(std::move(ret),
                             [](XoPlatform* p, ShareRet& r) { p->deliverShare(r); });
}

// Both advertisement callbacks carry the same record; backPressed only selects the observer
// method. The observer is fetched in the task, so the one registered when the task runs gets the
// result, and with none registered the record is dropped.
void readAd(JNIEnv* env, jobject obj, bool backPressed) {
    if (!sdkrecords::isResultOf(env, obj, "ADRet")) return;
    ADRet ret;
    sdkrecords::readAD(env, obj, ret);
    onEngineThread<ADRet>(std::move(ret), [backPressed](XoPlatform* p, ADRet& r) {
        if (XoADObserver* o = p->GetADObserver()) {
            if (backPressed)
                o->OnADBackPressedNotify(r);
            else
                o->OnADNotify(r);
        }
    });
}

// kind: 0 info, 1 bind, 2 unbind, 3 group key (reported as an info result).
void readGroup(JNIEnv* env, jobject obj, int kind) {
    if (!sdkrecords::isResultOf(env, obj, "GroupRet")) return;
    GroupRet ret;
    // Kind 0 gives (true, false), the whole group information; kind 3 gives (true, true), only
    // open id and key; kinds 1 and 2 give (false, false), so mPimGroupInfo keeps its empty
    // defaults and only flag, errorCode and desc are filled.
    sdkrecords::readGroup(env, obj, ret, kind == 0 || kind == 3, kind == 3);
    onEngineThread<GroupRet>(std::move(ret), [kind](XoPlatform* p, GroupRet& r) {
        XoGroupObserver* o = p->GetGroupObserver();
        if (!o) return;
        // Kinds 0 and 3 both end in the last branch, so an observer gets a key result with the
        // descriptive group fields empty.
        if (kind == 1)
            o->OnBindGroupNotify(r);
        else if (kind == 2)
            o->OnUnbindGroupNotify(r);
        else
            o->OnQueryGroupInfoNotify(r);
    });
}

// fn runs after the Java call has returned, so it must own whatever it uses: callers convert each
// jstring to std::string first and capture by value. Without a registered observer the event is
// dropped.
void onSaveUpdate(std::function<void(XoSaveUpdateObserver*)> fn) {
    engine::Director::getInstance()->runOnEngineThread([fn = std::move(fn)] {
        if (XoSaveUpdateObserver* o = XoPlatform::GetInstance()->GetSaveUpdateObserver()) fn(o);
    });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLoginNotify(
    JNIEnv* env, jobject, jobject ret) {
    readLogin(env, ret, true);
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnWakeupNotify(
    JNIEnv* env, jobject, jobject obj) {
    if (!sdkrecords::isResultOf(env, obj, "WakeupRet")) return;
    WakeupRet ret;
    sdkrecords::readWakeup(env, obj, ret);
    onEngineThread<WakeupRet>(std::move(ret),
                              [](XoPlatform* p, WakeupRet& r) { p->deliverWakeup(r); });
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnShareNotify(
    JNIEnv* env, jobject, jobject ret) {
    readShare(env, ret);
}

// Java waits for the returned text, so this cannot be queued. The observer's method therefore runs
// on whichever thread Java calls from and must not count on being on the engine thread.
JNIEXPORT jstring JNICALL
Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnCrashExtMessageNotify(JNIEnv* env, jobject) {
    // Stays empty when no observer is set, and Java is then answered from an empty text.
    std::string message;
    if (XoPlatformObserver* o = XoPlatform::GetInstance()->GetObserver())
        message = o->OnCrashExtMessageNotify();
    jstring s = sdkjni::newString(env, message);
    sdkjni::clearException(env);
    // A local reference may be returned as it is: the VM passes it on to the Java caller, so it
    // must not be deleted here.
    return s;
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnRelationNotify(
    JNIEnv* env, jobject, jobject obj) {
    if (!sdkrecords::isResultOf(env, obj, "RelationRet")) return;
    RelationRet ret;
    // True also reads lang, country and gpsCity of each person.
    sdkrecords::readRelation(env, obj, ret, true);
    onEngineThread<RelationRet>(std::move(ret),
                                [](XoPlatform* p, RelationRet& r) { p->deliverRelation(r); });
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLocationNotify(
    JNIEnv* env, jobject, jobject obj) {
    // The class is RelationRet, not LocationRet: this result is a list of persons. Coordinates
    // arrive through OnLocationGotNotify.
    if (!sdkrecords::isResultOf(env, obj, "RelationRet")) return;
    RelationRet ret;
    // False leaves lang, country and gpsCity of each person empty.
    sdkrecords::readRelation(env, obj, ret, false);
    onEngineThread<RelationRet>(std::move(ret),
                                [](XoPlatform* p, RelationRet& r) { p->deliverLocation(r); });
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLocationGotNotify(
    JNIEnv* env, jobject, jobject obj) {
    if (!sdkrecords::isResultOf(env, obj, "LocationRet")) return;
    LocationRet ret;
    sdkrecords::readLocation(env, obj, ret);
    onEngineThread<LocationRet>(std::move(ret),
                                [](XoPlatform* p, LocationRet& r) { p->deliverLocationGot(r); });
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnFeedbackNotify(
    JNIEnv* env, jobject, jint flag, jstring desc) {
    // The pair bundles both arguments into the single record that onEngineThread carries. There is
    // no result object here, so no class check is needed.
    std::pair<int, std::string> ret(static_cast<int>(flag), text(env, desc));
    onEngineThread<std::pair<int, std::string>>(std::move(ret),
                                                [](XoPlatform* p, std::pair<int, std::string>& r) {
                                                    p->deliverFeedback(r.first, r.second);
                                                });
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnAddSVCardNotify(
    JNIEnv* env, jobject, jobject obj) {
    if (!sdkrecords::isResultOf(env, obj, "CardRet")) return;
    CardRet ret;
    sdkrecords::readCard(env, obj, ret);
    onEngineThread<CardRet>(std::move(ret), [](XoPlatform* p, CardRet& r) { p->deliverCard(r); });
}

// A static Java native, hence the jclass parameter where the observer natives have a jobject.
JNIEXPORT void JNICALL
Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnLoginNotify(JNIEnv* env, jclass, jobject ret) {
    readLogin(env, ret, false);
}

JNIEXPORT void JNICALL
Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnShareNotify(JNIEnv* env, jclass, jobject ret) {
    // Unlike a login, a share is delivered without a mark of its origin.
    readShare(env, ret);
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoADObserverForSO_OnADNotify(JNIEnv* env, jobject,
                                                                               jobject ret) {
    readAd(env, ret, false);
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoADObserverForSO_OnADBackPressedNotify(
    JNIEnv* env, jobject, jobject ret) {
    readAd(env, ret, true);
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoGroupObserverForSO_OnQueryGroupInfoNotify(
    JNIEnv* env, jobject, jobject ret) {
    readGroup(env, ret, 0);
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoGroupObserverForSO_OnBindGroupNotify(
    JNIEnv* env, jobject, jobject ret) {
    readGroup(env, ret, 1);
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoGroupObserverForSO_OnUnbindGroupNotify(
    JNIEnv* env, jobject, jobject ret) {
    readGroup(env, ret, 2);
}

JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoGroupObserverForSO_OnQueryPimGroupKeyNotify(
    JNIEnv* env, jobject, jobject ret) {
    readGroup(env, ret, 3);
}

JNIEXPORT void JNICALL
Java_com_corvane_tovik_plazo_autoupdate_XoSaveUpdateObserverNative_OnCheckNeedUpdateInfo(
    JNIEnv* env, jobject, jlong newApkSize, jstring newFeature, jlong patchSize, jint status,
    jstring updateDownloadUrl, jint updateMethod) {
    // Both strings are copied before the lambda is built, so its by-value capture holds
    // std::string objects and not the jstring parameters.
    std::string feature = text(env, newFeature);
    std::string url = text(env, updateDownloadUrl);
    onSaveUpdate([=](XoSaveUpdateObserver* o) {
        o->OnCheckNeedUpdateInfo(static_cast<long>(newApkSize), feature,
                                 static_cast<long>(patchSize), status, url, updateMethod);
    });
}

// Only numbers arrive, so no JNI call is made and env stays unnamed.
JNIEXPORT void JNICALL
Java_com_corvane_tovik_plazo_autoupdate_XoSaveUpdateObserverNative_OnDownloadAppProgressChanged(
    JNIEnv*, jobject, jlong receiveDataLen, jlong totalDataLen) {
    onSaveUpdate([=](XoSaveUpdateObserver* o) {
        o->OnDownloadAppProgressChanged(static_cast<long>(receiveDataLen),
                                        static_cast<long>(totalDataLen));
    });
}

JNIEXPORT void JNICALL
Java_com_corvane_tovik_plazo_autoupdate_XoSaveUpdateObserverNative_OnDownloadAppStateChanged(
    JNIEnv* env, jobject, jint state, jint errorCode, jstring errorMsg) {
    std::string msg = text(env, errorMsg);
    // The capture copies state, errorCode and msg into the task.
    onSaveUpdate(
        [=](XoSaveUpdateObserver* o) { o->OnDownloadAppStateChanged(state, errorCode, msg); });
}

JNIEXPORT void JNICALL
Java_com_corvane_tovik_plazo_autoupdate_XoSaveUpdateObserverNative_OnDownloadQELProgressChanged(
    JNIEnv*, jobject, jlong receiveDataLen, jlong totalDataLen) {
    onSaveUpdate([=](XoSaveUpdateObserver* o) {
        o->OnDownloadQELProgressChanged(static_cast<long>(receiveDataLen),
                                        static_cast<long>(totalDataLen));
    });
}

// Takes the same path as OnDownloadAppStateChanged but ends in a separate observer method, so the
// two kinds of download stay distinguishable.
JNIEXPORT void JNICALL
Java_com_corvane_tovik_plazo_autoupdate_XoSaveUpdateObserverNative_OnDownloadQELStateChanged(
    JNIEnv* env, jobject, jint state, jint errorCode, jstring errorMsg) {
    std::string msg = text(env, errorMsg);
    onSaveUpdate(
        [=](XoSaveUpdateObserver* o) { o->OnDownloadQELStateChanged(state, errorCode, msg); });
}

}  // extern "C"
