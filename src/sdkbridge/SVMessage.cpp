/*
 * Builds the Java side of each message body and button with one chained builder, which makes the
 * object with its no-argument constructor and then calls a setter for each field. The first
 * failure clears the Java exception, releases the object and turns the rest of the chain into
 * no-ops. The caller therefore gets either a completely filled object or null, and owns the local
 * reference.
 */
#include "sdkbridge/SVMessage.h"

#include <android/JniHelper.h>

#include "sdkbridge/SdkJni.h"

namespace {

// A new object of cls with its setters applied; null (and nothing pending) on any failure.
class JavaBuilder {
  public:
    JavaBuilder(JNIEnv* env, const char* cls) : m_env(env) {
        if (!env) return;
        m_cls = androidjni::JniHelper::getClass(cls);
        if (!m_cls) return;
        jmethodID ctor = env->GetMethodID(m_cls, "<init>", "()V");
        // The exception is tested first, so that one left by a failed lookup is cleared before the
        // next JNI call, which may not run with it pending.
        if (sdkjni::clearException(env) || !ctor) return;
        m_obj = env->NewObject(m_cls, ctor);
        if (sdkjni::clearException(env)) m_obj = nullptr;
    }
    JavaBuilder& text(const char* setter, const std::string& value) {
        // After an earlier failure the chain simply runs through to get().
        if (!m_obj) return *this;
        jmethodID m = m_env->GetMethodID(m_cls, setter, "(Ljava/lang/String;)V");
        if (sdkjni::clearException(m_env) || !m) return fail();
        jstring s = sdkjni::newString(m_env, value);
        if (!s) return fail();
        m_env->CallVoidMethod(m_obj, m, s);
        // Remembered so that the string is released on both outcomes; long chains then do not pile
        // up local references.
        bool thrown = sdkjni::clearException(m_env);
        m_env->DeleteLocalRef(s);
        return thrown ? fail() : *this;
    }
    JavaBuilder& number(const char* setter, int value) {
        if (!m_obj) return *this;
        // The setter must take a Java int; one with another parameter type is not found, and the
        // whole object is given up.
        jmethodID m = m_env->GetMethodID(m_cls, setter, "(I)V");
        if (sdkjni::clearException(m_env) || !m) return fail();
        m_env->CallVoidMethod(m_obj, m, static_cast<jint>(value));
        return sdkjni::clearException(m_env) ? fail() : *this;
    }
    // The builder has no destructor that releases the object, so the reference passes to the
    // caller.
    jobject get() const { return m_obj; }

  private:
    JavaBuilder& fail() {
        // A half-filled object is never handed out.
        if (m_obj) m_env->DeleteLocalRef(m_obj);
        m_obj = nullptr;
        return *this;
    }
    JNIEnv* m_env;
    jclass m_cls = nullptr;  // the helper's global reference
    jobject m_obj = nullptr;
};

}  // namespace

jobject TypeInfoText::getJavaObject(JNIEnv* env) {
    // Has no setters: the class alone tells the Java side what kind of message it is.
    return JavaBuilder(env, "com/corvane/tovik/sarvo/MsgText").get();
}

jobject TypeInfoLink::getJavaObject(JNIEnv* env) {
    // The base class's string holds the icon address here, hence the setter's different name.
    return JavaBuilder(env, "com/corvane/tovik/sarvo/MsgLink")
        .text("setmIconUrl", m_mediaTagName)
        .text("setmUrl", m_url)
        .get();
}

jobject TypeInfoImage::getJavaObject(JNIEnv* env) {
    return JavaBuilder(env, "com/corvane/tovik/sarvo/MsgImage")
        .text("setmPicUrl", m_mediaTagName)
        .number("setmHeight", m_height)
        .number("setmWidth", m_width)
        .get();
}

jobject TypeInfoVideo::getJavaObject(JNIEnv* env) {
    return JavaBuilder(env, "com/corvane/tovik/sarvo/MsgVideo")
        .text("setmPicUrl", m_mediaTagName)
        .text("setmMediaUrl", m_mediaUrl)
        .number("setmHeight", m_height)
        .number("setmWidth", m_width)
        .get();
}

jobject ButtonApp::getJavaObject(JNIEnv* env) {
    return JavaBuilder(env, "com/corvane/tovik/sarvo/BtnApp")
        .text("setmName", m_name)
        .text("setmMessageExt", m_messageExt)
        .get();
}

jobject ButtonWebview::getJavaObject(JNIEnv* env) {
    return JavaBuilder(env, "com/corvane/tovik/sarvo/BtnWeb")
        .text("setmName", m_name)
        .text("setmUrl", m_url)
        .get();
}

jobject ButtonRankView::getJavaObject(JNIEnv* env) {
    return JavaBuilder(env, "com/corvane/tovik/sarvo/BtnRank")
        .text("setmName", m_name)
        .text("setmTitle", m_title)
        .text("setmRankViewButtonName", m_rankViewButtonName)
        .text("setmMessageExt", m_messageExt)
        .get();
}
