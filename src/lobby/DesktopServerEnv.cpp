// The desktop host chooses the game server at start-up, before any scene runs.
#include <android/JniHelper.h>
#include <android/log.h>
#include <jni.h>

#include <climits>

#include "env/ServerEnv.h"

// Each argument can be left out on its own: a null or empty host, a port outside 1 to 65535 or a
// zone of INT_MIN keeps the present setting.
extern "C" JNIEXPORT void JNICALL Java_zoro_host_DesktopHost_nativeSetServerEnv(JNIEnv* env, jclass,
                                                                                jstring host,
                                                                                jint port,
                                                                                jint zone) {
    if (host) {
        std::string name = androidjni::JniHelper::jstring2string(env, host);
        if (!name.empty()) GAME_SVR_DOMAIN = name;
    }
    // Checked before the cast, because 65537 would otherwise wrap to port 1.
    if (port > 0 && port <= 65535) GAME_SVR_PORT = static_cast<unsigned short>(port);
    // Zero and other negative numbers are taken as zones.
    if (zone != INT_MIN) ZONEID = zone;
    __android_log_print(ANDROID_LOG_DEBUG, "main", "game server %s:%u zone %d",
                        GAME_SVR_DOMAIN.c_str(), static_cast<unsigned>(GAME_SVR_PORT), ZONEID);
}
