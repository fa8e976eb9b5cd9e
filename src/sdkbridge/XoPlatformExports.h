/*
 * Declares the C entry points that the Java VM binds to native methods by name. A symbol is made
 * of Java_, the package, the class and the method, joined by underscores, and C linkage keeps C++
 * from changing it. Renaming or moving a Java class or method therefore needs the same change here
 * and in the definitions, or the lookup fails when Java first calls the method. Parameter lists
 * must also agree with the Java declarations, since the short symbol name does not encode them.
 */
#pragma once
// The natives of the SDK's Java observers and of the game activity's own messenger login.
// Each reads its Java object completely on the calling Java thread and hands the record to
// the engine thread, where XoPlatform delivers it. The crash notice alone answers on the
// calling thread.
#include <jni.h>

extern "C" {

// Pastes the method name onto the fixed prefix: OnLoginNotify gives
// Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLoginNotify, the name the definition writes
// out in full. The macro is undefined again after its group so that it does not leak into files
// that include this header.
#define ZORO_SDK_OBSERVER(name) Java_com_corvane_tovik_api_XoPlatformObserverForSO_##name
JNIEXPORT void JNICALL ZORO_SDK_OBSERVER(OnLoginNotify)(JNIEnv* env, jobject thiz, jobject ret);
JNIEXPORT void JNICALL ZORO_SDK_OBSERVER(OnWakeupNotify)(JNIEnv* env, jobject thiz, jobject ret);
JNIEXPORT void JNICALL ZORO_SDK_OBSERVER(OnShareNotify)(JNIEnv* env, jobject thiz, jobject ret);
// The one native here that returns a value, so Java waits for its answer.
JNIEXPORT jstring JNICALL ZORO_SDK_OBSERVER(OnCrashExtMessageNotify)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL ZORO_SDK_OBSERVER(OnRelationNotify)(JNIEnv* env, jobject thiz, jobject ret);
// ret is a RelationRet holding persons; the coordinates come as a LocationRet in
// OnLocationGotNotify.
JNIEXPORT void JNICALL ZORO_SDK_OBSERVER(OnLocationNotify)(JNIEnv* env, jobject thiz, jobject ret);
JNIEXPORT void JNICALL ZORO_SDK_OBSERVER(OnLocationGotNotify)(JNIEnv* env, jobject thiz,
                                                              jobject ret);
// Takes its two values directly instead of wrapped in a result object.
JNIEXPORT void JNICALL ZORO_SDK_OBSERVER(OnFeedbackNotify)(JNIEnv* env, jobject thiz, jint flag,
                                                           jstring desc);
JNIEXPORT void JNICALL ZORO_SDK_OBSERVER(OnAddSVCardNotify)(JNIEnv* env, jobject thiz, jobject ret);
#undef ZORO_SDK_OBSERVER

// The symbol stands for class com.corvane.zidovaz.xq.tv.ActivityMain. The jclass parameter marks a
// static Java method; ret is the same LoginRet class that the SDK observer sends.
JNIEXPORT void JNICALL Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnLoginNotify(JNIEnv* env,
                                                                                       jclass cls,
                                                                                       jobject ret);
JNIEXPORT void JNICALL Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnShareNotify(JNIEnv* env,
                                                                                       jclass cls,
                                                                                       jobject ret);

// Both advertisement natives take an ADRet and differ only in which XoADObserver method receives
// it.
JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoADObserverForSO_OnADNotify(JNIEnv* env,
                                                                               jobject thiz,
                                                                               jobject ret);
JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoADObserverForSO_OnADBackPressedNotify(
    JNIEnv* env, jobject thiz, jobject ret);

// The four group natives all take a GroupRet. How much of it is read depends on the callback: bind
// and unbind results are read without the group information.
JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoGroupObserverForSO_OnQueryGroupInfoNotify(
    JNIEnv* env, jobject thiz, jobject ret);
JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoGroupObserverForSO_OnBindGroupNotify(
    JNIEnv* env, jobject thiz, jobject ret);
JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoGroupObserverForSO_OnUnbindGroupNotify(
    JNIEnv* env, jobject thiz, jobject ret);
// Has no observer method of its own: the result reaches OnQueryGroupInfoNotify with only the
// group's open id and key filled in.
JNIEXPORT void JNICALL Java_com_corvane_tovik_api_XoGroupObserverForSO_OnQueryPimGroupKeyNotify(
    JNIEnv* env, jobject thiz, jobject ret);

// Works like the macro above for the update observer's longer package name; the backslash
// continues the definition onto the next line.
#define ZORO_SAVE_UPDATE(name) \
    Java_com_corvane_tovik_plazo_autoupdate_XoSaveUpdateObserverNative_##name
JNIEXPORT void JNICALL ZORO_SAVE_UPDATE(OnCheckNeedUpdateInfo)(JNIEnv* env, jobject thiz,
                                                               jlong newApkSize, jstring newFeature,
                                                               jlong patchSize, jint status,
                                                               jstring updateDownloadUrl,
                                                               jint updateMethod);
// Progress is sent as two counts, received and total, in that order.
JNIEXPORT void JNICALL ZORO_SAVE_UPDATE(OnDownloadAppProgressChanged)(JNIEnv* env, jobject thiz,
                                                                      jlong receiveDataLen,
                                                                      jlong totalDataLen);
JNIEXPORT void JNICALL ZORO_SAVE_UPDATE(OnDownloadAppStateChanged)(JNIEnv* env, jobject thiz,
                                                                   jint state, jint errorCode,
                                                                   jstring errorMsg);
JNIEXPORT void JNICALL ZORO_SAVE_UPDATE(OnDownloadQELProgressChanged)(JNIEnv* env, jobject thiz,
                                                                      jlong receiveDataLen,
                                                                      jlong totalDataLen);
JNIEXPORT void JNICALL ZORO_SAVE_UPDATE(OnDownloadQELStateChanged)(JNIEnv* env, jobject thiz,
                                                                   jint state, jint errorCode,
                                                                   jstring errorMsg);
#undef ZORO_SAVE_UPDATE
}
