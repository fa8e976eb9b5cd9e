/*
 * Takes calls from the Android host and passes them to the game. The start hook makes the one
 * application object, stores the Java VM and starts the platform services with it. Remote keys and
 * the end request are handed to the engine thread, where the application is looked up again before
 * use; the channel query is answered directly on the caller's thread.
 */
#include "frame/AppMain.h"

#include <android/JniHelper.h>
#include <android/log.h>

#include "engine/Director.h"
#include "frame/FrameServices.h"
#include "frame/GameApplication.h"
#include "util/Utils.h"

JavaVM* gJavaVM = nullptr;

namespace {
// Lives as long as the process: the engine's application instance.
GameApplication* g_application = nullptr;
}  // namespace

extern "C" {

void engine_android_app_init(JNIEnv*, jobject) {
    // The hook may run again in the same process; the test then keeps the first application.
    if (!g_application) g_application = new GameApplication();
    gJavaVM = androidjni::JniHelper::getJavaVM();
    FrameServices::get()->initPlatformSdk(gJavaVM);
}

JNIEXPORT void JNICALL
Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeTVReceiveKeyCode(JNIEnv*, jobject, jint keyCode) {
    if (!GameApplication::getInstance()) return;
    // Copied by value into the lambda, which may run after this call has returned.
    int code = keyCode;
    engine::Director::getInstance()->runOnEngineThread([code] {
        GameApplication* app = GameApplication::getInstance();
        // The application may have gone since the check on the caller's thread.
        if (!app) return;
        __android_log_print(ANDROID_LOG_DEBUG, "main", "nativeTVReceiveKeyCode %d at frame %u",
                            code, engine::Director::getInstance()->getTotalFrames());
        app->nativeTVReceiveKeyCode(code);
    });
}

JNIEXPORT jint JNICALL Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeGetChannel(JNIEnv*,
                                                                                    jobject) {
    return Utils::getChannel();
}

JNIEXPORT void JNICALL Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeEnd(JNIEnv*, jobject) {
    if (!GameApplication::getInstance()) return;
    __android_log_print(ANDROID_LOG_DEBUG, "main",
                        "Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeEnd");
    engine::Director::getInstance()->runOnEngineThread([] {
        if (GameApplication* app = GameApplication::getInstance()) app->End();
    });
}

// Empty but needed: Java calling a native method that has no matching symbol throws
// UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnVideoFinish(JNIEnv*,
                                                                                       jobject) {}

JNIEXPORT void JNICALL
Java_com_corvane_zidovaz_update_UpdateManager_nativeExitGameIfForceUpdate(JNIEnv*, jobject) {}

}  // extern "C"
