/*
 * Native side of the Java EngineBridge class: starts the application, steps the director once per
 * call, and passes on pauses, keys and file locations. Apart from key events, which are queued for
 * the engine thread, the calls act directly on the thread that makes them.
 */
#include "engine/HostGlue.h"

#include <android/JniHelper.h>
#include <android/log.h>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

using engine::Application;
using engine::Director;

extern "C" {

JNIEXPORT jboolean JNICALL Java_zoro_engine_EngineBridge_nativeInit(JNIEnv* env, jclass,
                                                                    jobject activity) {
    // The hook is optional, so its address is tested. It is expected to create the application,
    // which is why the instance is read again afterwards.
    if (!Application::getInstance() && engine_android_app_init)
        engine_android_app_init(env, activity);
    Application* app = Application::getInstance();
    if (!app) {
        __android_log_print(ANDROID_LOG_ERROR, "engine", "no application instance");
        return JNI_FALSE;
    }
    return app->applicationDidFinishLaunching() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_zoro_engine_EngineBridge_nativeStep(JNIEnv*, jclass, jfloat dt) {
    Director* d = Director::getInstance();
    if (!d->isEnded()) d->mainLoop(dt);
    // Asked again after the step, because that step may be the one that ends the director; true
    // tells Java so.
    return d->isEnded() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_zoro_engine_EngineBridge_nativeOnPause(JNIEnv*, jclass) {
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_zoro_engine_EngineBridge_nativeOnResume(JNIEnv*, jclass) {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_zoro_engine_EngineBridge_nativeKeyEvent(JNIEnv*, jclass, jint key,
                                                                    jboolean pressed) {
    auto code = static_cast<engine::EventKeyboard::KeyCode>(key);
    bool down = pressed == JNI_TRUE;
    // Only plain values are captured. The view is looked up when the task runs, as it may have
    // gone by then.
    Director::getInstance()->runOnEngineThread([code, down] {
        if (engine::GLView* view = Director::getInstance()->getOpenGLView())
            view->handleKey(code, down);
    });
}

JNIEXPORT void JNICALL Java_zoro_engine_EngineBridge_nativeSetWritablePath(JNIEnv* env, jclass,
                                                                           jstring path) {
    std::string dir = androidjni::JniHelper::jstring2string(env, path);
    // An empty path is stored as it is; adding a slash would turn it into the root directory.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    engine::FileUtils::getInstance()->setWritablePath(dir);
}

// A folder of packaged files (searched in the order added).
JNIEXPORT void JNICALL Java_zoro_engine_EngineBridge_nativeAddSearchPath(JNIEnv* env, jclass,
                                                                         jstring path) {
    std::string dir = androidjni::JniHelper::jstring2string(env, path);
    if (dir.empty()) return;
    // Joined after the empty check for the same reason.
    if (dir.back() != '/') dir += '/';
    engine::FileUtils::getInstance()->addSearchPath(dir);
}

}  // extern "C"
