#pragma once
// The engine's side of the host: the Java classes zoro/engine/EngineBridge calls these natives
// (the engine's Java glue, as the device's activity drives it):
//   nativeInit(Object activity): the application's start hook when there is no application,
//       then its launch hook; false when the launch failed.
//   nativeStep(float dt): one frame (Director::mainLoop); true once the director has ended.
//   nativeOnPause(), nativeOnResume(): the background and foreground hooks.
//   nativeKeyEvent(int key, boolean pressed): an engine key (EventKeyboard::KeyCode) from the host.
//   nativeSetWritablePath(String): the writable folder of the file services.
//   nativeAddSearchPath(String): a folder of packaged files.
#include <jni.h>

// The application's start hook (defined by the application): makes the Application instance.
extern "C" void engine_android_app_init(JNIEnv* env, jobject activity) __attribute__((weak));
