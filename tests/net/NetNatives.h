/*
 * Declares two native entry points with C linkage and registers their addresses for their Java
 * classes, so that host calls from Java reach them. Binding has to come before the first such
 * call.
 */
#pragma once
// Binds the natives of the timer and connectivity notices to this test executable.
#include <jni.h>

#include "support/JvmEnvironment.h"

extern "C" {
JNIEXPORT void JNICALL Java_com_corvane_zidovaz_util_MTTimer_nativeOnTimer(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeChangeNetworkInfo(JNIEnv*,
                                                                                           jobject,
                                                                                           jint);
}

// Each signature "(I)V" must match its declaration above: one int in, nothing returned. The casts
// give JNI's method table the non-const strings it may ask for.
inline void bindNetNatives() {
    zorotest::registerNatives(
        "com/corvane/zidovaz/util/MTTimer",
        {{const_cast<char*>("nativeOnTimer"), const_cast<char*>("(I)V"),
          reinterpret_cast<void*>(&Java_com_corvane_zidovaz_util_MTTimer_nativeOnTimer)}});
    zorotest::registerNatives(
        "com/corvane/zidovaz/xq/tv/ActivityMain",
        {{const_cast<char*>("nativeChangeNetworkInfo"), const_cast<char*>("(I)V"),
          reinterpret_cast<void*>(
              &Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeChangeNetworkInfo)}});
}
