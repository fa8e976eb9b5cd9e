#pragma once
// The start hook and the natives of the host's game activity.
#include <jni.h>

// The Java VM the library runs in, set by the start hook.
extern JavaVM* gJavaVM;

extern "C" {
void engine_android_app_init(JNIEnv* env, jobject activity);

JNIEXPORT void JNICALL Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeTVReceiveKeyCode(
    JNIEnv* env, jobject thiz, jint keyCode);
JNIEXPORT jint JNICALL Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeGetChannel(JNIEnv* env,
                                                                                    jobject thiz);
JNIEXPORT void JNICALL Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeEnd(JNIEnv* env,
                                                                             jobject thiz);
JNIEXPORT void JNICALL
Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnVideoFinish(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_com_corvane_zidovaz_update_UpdateManager_nativeExitGameIfForceUpdate(
    JNIEnv* env, jobject thiz);
}
