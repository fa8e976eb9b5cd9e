/*
 * Forwards share requests from the game to static methods of the Java activity class. Each send
 * logs its arguments, attaches the current thread to the VM, and builds a StaticCall whose chained
 * arguments must follow the Java signature in number, order and type. The class also keeps one
 * process-wide instance and the registered observer.
 */
#include "sdkbridge/XoPlatformWrapper.h"

#include <android/JniHelper.h>
#include <android/log.h>

#include <cstring>

#include "sdkbridge/SdkJni.h"

#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, sdkjni::kLogTag, __VA_ARGS__)

namespace {

// Replaces null with an empty string, since printing a null pointer with %s is undefined.
const char* text(const unsigned char* s) {
    return s ? reinterpret_cast<const char*>(s) : "";
}

// Addresses may carry platform data (an invitation): only their length is logged.
size_t length(const unsigned char* s) {
    return s ? std::strlen(reinterpret_cast<const char*>(s)) : 0;
}

}  // namespace

// The static is initialised once, even if several threads arrive together, and the object is not
// destroyed at exit.
XoPlatformWrapper* XoPlatformWrapper::GetInstance() {
    static XoPlatformWrapper* instance = new XoPlatformWrapper();
    return instance;
}

void XoPlatformWrapper::XoSetObserver(XoPlatformWrapperObserver* observer) {
    // Null does not unregister: the previous observer stays in place.
    if (!observer) {
        __android_log_print(ANDROID_LOG_INFO, sdkjni::kLogTag, "pNotify is NULL %d", 0);
        return;
    }
    m_observer = observer;
}

void XoPlatformWrapper::XoSendToPimWithMusic(const int& scene, unsigned char* title,
                                             unsigned char* desc, unsigned char* musicUrl,
                                             unsigned char* musicDataUrl, unsigned char* imgUrl) {
    LOGD(
        "XoPlatformWrapper::XoSendToPimWithMusic scene %d title %s desc %s music %zu data %zu "
        "picture %zu",
        scene, text(title), text(desc), length(musicUrl), length(musicDataUrl), length(imgUrl));
    JNIEnv* env = sdkjni::attach(m_vm);
    // Without an env the class lookup is skipped and StaticCall gets a null class. The signature
    // lists one enum and five strings, matched by enumValue and five text calls.
    sdkjni::StaticCall(env, env ? androidjni::JniHelper::getClass(kActivityClass) : nullptr,
                       "XoShareToPimWithMusic",
                       "(Lcom/corvane/tovik/api/ePimScene;Ljava/lang/String;Ljava/lang/String;"
                       "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")
        .enumValue("com/corvane/tovik/api/ePimScene", "(I)Lcom/corvane/tovik/api/ePimScene;", scene)
        .text(title)
        .text(desc)
        .text(musicUrl)
        .text(musicDataUrl)
        .text(imgUrl)
        .callVoid();
}

void XoPlatformWrapper::XoSendToPim(const int& scene, unsigned char* title, unsigned char* desc,
                                    unsigned char* url, unsigned char* imgUrl,
                                    const int& imgUrlLen) {
    LOGD("XoPlatformWrapper::XoSendToPim scene %d title %s desc %s url %zu picture %zu (%d)", scene,
         text(title), text(desc), length(url), length(imgUrl), imgUrlLen);
    JNIEnv* env = sdkjni::attach(m_vm);
    // Here the signature is an enum, four strings and an int, so i(imgUrlLen) has to come last.
    sdkjni::StaticCall(env, env ? androidjni::JniHelper::getClass(kActivityClass) : nullptr,
                       "XoShareToPim",
                       "(Lcom/corvane/tovik/api/ePimScene;Ljava/lang/String;Ljava/lang/String;"
                       "Ljava/lang/String;Ljava/lang/String;I)V")
        .enumValue("com/corvane/tovik/api/ePimScene", "(I)Lcom/corvane/tovik/api/ePimScene;", scene)
        .text(title)
        .text(desc)
        .text(url)
        .text(imgUrl)
        .i(imgUrlLen)
        .callVoid();
}

// Only logs; both arguments are ignored and nothing is sent to Java.
void XoPlatformWrapper::XoSendToPimWithPhoto(const int&, unsigned char*) {
    LOGD("XoPlatform::XoSendToPimWithPhoto is not available! %d", 1);
}
