/*
 * Gives the bridge tests their Java side: natives are registered once, SdkStub drives static
 * methods of one Java class, and JavaObject builds the results that are fed to the exports.
 * Strings and objects travel as JNI local references, which LocalString and JavaObject release on
 * the thread that made them. Java exceptions are turned into test failures and cleared, so that
 * later JNI calls stay legal. Results take two steps to reach an observer: deliver() first waits
 * for the SDK's thread and then runs one engine frame, and the order matters because the frame can
 * only run what has already been posted.
 */
#pragma once
// The platform SDK stand-in (zoro.sdk.SdkState) driven from a test, the observer natives
// bound to the library's exports, and Java result objects built field by field.
#include <android/JniHelper.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "sdkbridge/XoPlatform.h"
#include "sdkbridge/XoPlatformExports.h"
#include "support/JvmEnvironment.h"

namespace sdktest {

using androidjni::JniHelper;

constexpr const char* kState = "zoro/sdk/SdkState";

// Bound to nativeOnTimer so that a Java timer tick finds an implementation; an unbound native
// method throws UnsatisfiedLinkError when called. The tick itself is ignored.
inline void JNICALL noTimer(JNIEnv*, jclass, jint) {}

// The VM finds natives only in libraries it loaded: bind them to this executable's exports.
inline void bindNatives() {
    // Registration happens once per process, however many tests call this. The flag is a plain
    // bool without locking, so calls belong on the test thread.
    static bool done = false;
    if (done) return;
    done = true;
    // Names and signatures must match the Java native declarations exactly, or RegisterNatives
    // rejects them. OnLocationNotify takes a RelationRet, like OnRelationNotify, while
    // OnLocationGotNotify takes a LocationRet. The casts drop const because some JNI headers
    // declare these members as plain char*.
    std::vector<JNINativeMethod> observer = {
        {const_cast<char*>("OnLoginNotify"),
         const_cast<char*>("(Lcom/corvane/tovik/api/LoginRet;)V"),
         reinterpret_cast<void*>(
             &Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLoginNotify)},
        {const_cast<char*>("OnShareNotify"),
         const_cast<char*>("(Lcom/corvane/tovik/api/ShareRet;)V"),
         reinterpret_cast<void*>(
             &Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnShareNotify)},
        {const_cast<char*>("OnWakeupNotify"),
         const_cast<char*>("(Lcom/corvane/tovik/api/WakeupRet;)V"),
         reinterpret_cast<void*>(
             &Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnWakeupNotify)},
        {const_cast<char*>("OnRelationNotify"),
         const_cast<char*>("(Lcom/corvane/tovik/api/RelationRet;)V"),
         reinterpret_cast<void*>(
             &Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnRelationNotify)},
        {const_cast<char*>("OnLocationNotify"),
         const_cast<char*>("(Lcom/corvane/tovik/api/RelationRet;)V"),
         reinterpret_cast<void*>(
             &Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLocationNotify)},
        {const_cast<char*>("OnLocationGotNotify"),
         const_cast<char*>("(Lcom/corvane/tovik/api/LocationRet;)V"),
         reinterpret_cast<void*>(
             &Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLocationGotNotify)},
        {const_cast<char*>("OnFeedbackNotify"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(
             &Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnFeedbackNotify)},
        {const_cast<char*>("OnCrashExtMessageNotify"), const_cast<char*>("()Ljava/lang/String;"),
         reinterpret_cast<void*>(
             &Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnCrashExtMessageNotify)},
        {const_cast<char*>("OnAddSVCardNotify"),
         const_cast<char*>("(Lcom/corvane/tovik/api/CardRet;)V"),
         reinterpret_cast<void*>(
             &Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnAddSVCardNotify)},
    };
    zorotest::registerNatives("com/corvane/tovik/api/XoPlatformObserverForSO", observer);
    zorotest::registerNatives("com/corvane/zidovaz/util/MTTimer",
                              {{const_cast<char*>("nativeOnTimer"), const_cast<char*>("(I)V"),
                                reinterpret_cast<void*>(&noTimer)}});
}

inline JNIEnv* env() {
    return zorotest::JvmEnvironment::env();
}

// Most JNI functions must not be called while an exception is pending, so it is printed and
// cleared before the failure is recorded. ADD_FAILURE does not stop the test.
inline void check(JNIEnv* e, const char* what) {
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "Java exception in " << what;
    }
}

// Static methods of SdkState; arguments already converted to JNI values.
inline jmethodID stateMethod(const char* name, const char* sig) {
    // The class comes from JniHelper rather than from FindClass here. A wrong name or signature
    // makes GetStaticMethodID throw and return null; check() clears that exception, and the second
    // failure message then names the signature that was asked for.
    JNIEnv* e = env();
    jclass c = JniHelper::getClass(kState);
    jmethodID m = c ? e->GetStaticMethodID(c, name, sig) : nullptr;
    check(e, name);
    if (!m) ADD_FAILURE() << "no SdkState." << name << sig;
    return m;
}

// Owns one local reference for the length of a scope. The test thread does not return to Java
// after each call, so references would otherwise pile up until the thread detaches.
struct LocalString {
    explicit LocalString(const std::string& s) : ref(JniHelper::newString(env(), s)) {}
    ~LocalString() {
        if (ref) env()->DeleteLocalRef(ref);
    }
    jstring ref;
};

// Thin wrappers over SdkState's static methods. They follow one pattern: look the method up by
// signature, call it, then run check() so that a Java exception fails the test at the call that
// raised it.
struct SdkStub {
    static void set(const std::string& key, const std::string& value) {
        jmethodID m = stateMethod("set", "(Ljava/lang/String;Ljava/lang/String;)V");
        LocalString k(key), v(value);
        env()->CallStaticVoidMethod(JniHelper::getClass(kState), m, k.ref, v.ref);
        check(env(), "set");
    }
    static void call(const char* name) {
        jmethodID m = stateMethod(name, "()V");
        env()->CallStaticVoidMethod(JniHelper::getClass(kState), m);
        check(env(), name);
    }
    static void reset() { call("reset"); }
    static void clearCalls() { call("clearCalls"); }
    static void clearStoredLogin() { call("clearStoredLogin"); }
    static void crash() { call("crash"); }
    // Serves the methods that take nothing and return a String. The text is copied into a
    // std::string before the local reference is deleted.
    static std::string text(const char* name) {
        jmethodID m = stateMethod(name, "()Ljava/lang/String;");
        auto s =
            static_cast<jstring>(env()->CallStaticObjectMethod(JniHelper::getClass(kState), m));
        check(env(), name);
        std::string out = JniHelper::jstring2string(env(), s);
        if (s) env()->DeleteLocalRef(s);
        return out;
    }
    // Java hands over the recorded calls as one text with a line per call, so "a\nb" gives two
    // entries and an empty text gives none.
    static std::vector<std::string> calls() {
        std::vector<std::string> lines;
        std::istringstream in(text("calls"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::string lastCrashMessage() { return text("lastCrashMessage"); }
    static bool awaitSdkThread(long long ms = 5000) {
        // The signature asks for a Java long, and a variadic call does no conversion of its own,
        // hence the cast to jlong. A false answer is returned without failing the test.
        jmethodID m = stateMethod("awaitSdkThread", "(J)Z");
        bool ok = env()->CallStaticBooleanMethod(JniHelper::getClass(kState), m,
                                                 static_cast<jlong>(ms)) == JNI_TRUE;
        check(env(), "awaitSdkThread");
        return ok;
    }
    static void storeLogin(int platform, int flag) {
        jmethodID m = stateMethod("storeLogin", "(II)V");
        env()->CallStaticVoidMethod(JniHelper::getClass(kState), m, platform, flag);
        check(env(), "storeLogin");
    }
    static void addFriend(const std::string& openId, const std::string& nick, float distance) {
        jmethodID m = stateMethod("addFriend", "(Ljava/lang/String;Ljava/lang/String;F)V");
        LocalString o(openId), n(nick);
        // Passed through a variadic call, the jfloat is promoted to double, which is how JNI
        // expects an F argument to arrive.
        env()->CallStaticVoidMethod(JniHelper::getClass(kState), m, o.ref, n.ref,
                                    static_cast<jfloat>(distance));
        check(env(), "addFriend");
    }
    static void wakeup(int flag, int platform, const std::string& openId,
                       const std::string& messageExt, const std::string& pairs) {
        jmethodID m =
            stateMethod("wakeup", "(IILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
        LocalString o(openId), x(messageExt), p(pairs);
        env()->CallStaticVoidMethod(JniHelper::getClass(kState), m, flag, platform, o.ref, x.ref,
                                    p.ref);
        check(env(), "wakeup");
    }
    static std::string tokenFor(const std::string& openId, const std::string& secret) {
        jmethodID m =
            stateMethod("tokenFor", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
        LocalString o(openId), s(secret);
        auto r = static_cast<jstring>(
            env()->CallStaticObjectMethod(JniHelper::getClass(kState), m, o.ref, s.ref));
        check(env(), "tokenFor");
        std::string out = JniHelper::jstring2string(env(), r);
        if (r) env()->DeleteLocalRef(r);
        return out;
    }
};

// A Java object of cls made with its no-argument constructor, fields set one by one. The
// reference is a local one of the calling thread (the test's).
class JavaObject {
  public:
    // Class, constructor and object are looked up in turn, with a null at one step skipping the
    // next. The setters use m_obj unchecked, so a failure here makes the rest of that object's use
    // meaningless.
    explicit JavaObject(const char* cls) {
        JNIEnv* e = env();
        m_cls = JniHelper::getClass(cls);
        jmethodID ctor = m_cls ? e->GetMethodID(m_cls, "<init>", "()V") : nullptr;
        m_obj = ctor ? e->NewObject(m_cls, ctor) : nullptr;
        check(e, cls);
        if (!m_obj) ADD_FAILURE() << "cannot make " << cls;
    }
    ~JavaObject() {
        if (m_obj) env()->DeleteLocalRef(m_obj);
    }
    // A copy would delete the same local reference a second time.
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    jobject get() const { return m_obj; }
    // The JNI signature must be the field's declared type. A mismatch throws NoSuchFieldError,
    // which check() clears, and null is returned.
    jfieldID field(const char* name, const char* sig) {
        jfieldID f = env()->GetFieldID(m_cls, name, sig);
        check(env(), name);
        if (!f) ADD_FAILURE() << "no field " << name;
        return f;
    }
    // The primitive setters are named after the JNI type letter in lower case, and they return the
    // object so that calls can be chained.
    JavaObject& i(const char* name, int v) {
        env()->SetIntField(m_obj, field(name, "I"), v);
        return *this;
    }
    JavaObject& j(const char* name, long long v) {
        env()->SetLongField(m_obj, field(name, "J"), static_cast<jlong>(v));
        return *this;
    }
    JavaObject& f(const char* name, float v) {
        env()->SetFloatField(m_obj, field(name, "F"), v);
        return *this;
    }
    JavaObject& d(const char* name, double v) {
        env()->SetDoubleField(m_obj, field(name, "D"), v);
        return *this;
    }
    JavaObject& z(const char* name, bool v) {
        env()->SetBooleanField(m_obj, field(name, "Z"), v ? JNI_TRUE : JNI_FALSE);
        return *this;
    }
    // A null pointer sets a null Java string.
    JavaObject& s(const char* name, const char* v) {
        jstring str = v ? JniHelper::newString(env(), v) : nullptr;
        env()->SetObjectField(m_obj, field(name, "Ljava/lang/String;"), str);
        // The Java field now refers to the string itself, so the local reference is no longer
        // needed.
        if (str) env()->DeleteLocalRef(str);
        return *this;
    }
    // The field must already hold a Vector, since GetObjectClass may not be given null; add()
    // therefore cannot follow nullVector() on the same field. The Vector keeps its own reference
    // to the element, so the element's wrapper may go out of scope first.
    JavaObject& add(const char* vectorField, const JavaObject& element) {
        JNIEnv* e = env();
        jobject vec = e->GetObjectField(m_obj, field(vectorField, "Ljava/util/Vector;"));
        jclass vc = e->GetObjectClass(vec);
        jmethodID addM = e->GetMethodID(vc, "add", "(Ljava/lang/Object;)Z");
        e->CallBooleanMethod(vec, addM, element.get());
        check(e, "Vector.add");
        e->DeleteLocalRef(vc);
        e->DeleteLocalRef(vec);
        return *this;
    }
    // Replaces the Vector with null, a different case from a Vector without elements.
    JavaObject& nullVector(const char* vectorField) {
        env()->SetObjectField(m_obj, field(vectorField, "Ljava/util/Vector;"), nullptr);
        return *this;
    }

  private:
    jclass m_cls = nullptr;
    jobject m_obj = nullptr;
};

// Runs the functions handed to the engine thread.
inline void frame() {
    // One pass of the main loop with a time step of a sixtieth of a second.
    engine::Director::getInstance()->mainLoop(1.0f / 60);
}

// Lets what the SDK's thread posted arrive, then runs it on the engine thread.
inline void deliver() {
    // The wait comes first: a result posted after the frame would stay queued until the next one.
    SdkStub::awaitSdkThread();
    frame();
}

}  // namespace sdktest
