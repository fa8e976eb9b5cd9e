// The host updater's entry: rebuild the new package from the installed one and a patch.
#include <android/JniHelper.h>
#include <android/log.h>
#include <jni.h>

#include <string>

#include "util/BsPatch.h"

// Converts the three Java paths and runs bspatch in-process as if it were a command: argv is a
// name, the old package, the new package and the patch, in that order. A null argument is refused
// before any conversion, and JNI_TRUE stands for a bspatch result of 0.
extern "C" JNIEXPORT jboolean JNICALL Java_com_zidovaz_update_UpdateManager_restoreApk(
    JNIEnv* env, jclass, jstring oldPath, jstring newPath, jstring patchPath) {
    __android_log_print(ANDROID_LOG_INFO, "apkRestore", "%s", __func__);
    if (!env || !oldPath || !newPath || !patchPath) return JNI_FALSE;
    std::string oldApk = androidjni::JniHelper::jstring2string(env, oldPath);
    std::string newApk = androidjni::JniHelper::jstring2string(env, newPath);
    std::string diffApk = androidjni::JniHelper::jstring2string(env, patchPath);
    __android_log_print(ANDROID_LOG_INFO, "apkRestore", "oldapk:%s", oldApk.c_str());
    __android_log_print(ANDROID_LOG_INFO, "apkRestore", "newapk:%s", newApk.c_str());
    __android_log_print(ANDROID_LOG_INFO, "apkRestore", "diffapk:%s", diffApk.c_str());
    char name[] = "restoreApk";
    // The strings must outlive the call, since argv points into their buffers.
    char* argv[] = {name, oldApk.data(), newApk.data(), diffApk.data()};
    return bspatch(4, argv) == 0 ? JNI_TRUE : JNI_FALSE;
}
