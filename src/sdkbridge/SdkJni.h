#pragma once
// JNI plumbing of the SDK bridge. Every JNI step checks for a missing class, field or method
// and for a pending Java exception (cleared at once, so that none reaches the next JNI call);
// a step that fails makes the whole call answer 0, false or "". Local references live in a
// local frame that is popped when the helper ends.
#include <jni.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sdkjni {

// Tag of every line the bridge logs.
constexpr const char* kLogTag = "Xoland  cpp";
// Most bytes of one field value that a log line shows.
constexpr size_t kMaxLoggedValue = 256;

// True (and the exception cleared) when one is pending.
bool clearException(JNIEnv* env);

// The calling thread's environment for vm, attaching the thread when needed; null without one.
JNIEnv* attach(JavaVM* vm);

// Text into Java: a null pointer becomes a null Java string.
jstring newString(JNIEnv* env, const unsigned char* text);
jstring newString(JNIEnv* env, const std::string& text);
std::string toString(JNIEnv* env, jstring s);

// One static call on a class: arguments are added in the order of the signature, then one
// of the call* members runs it. Any failure on the way leaves the default answer.
class StaticCall {
  public:
    StaticCall(JNIEnv* env, jclass cls, const char* name, const char* sig);
    ~StaticCall();
    StaticCall(const StaticCall&) = delete;
    StaticCall& operator=(const StaticCall&) = delete;

    bool ok() const { return m_ok; }
    JNIEnv* env() const { return m_env; }

    StaticCall& text(const unsigned char* s);
    StaticCall& text(const std::string& s);
    StaticCall& i(int v);
    StaticCall& z(bool v);
    StaticCall& bytes(const unsigned char* data, int length);
    // An SDK enum object: the class's static getEnum(int) with the value.
    StaticCall& enumValue(const char* cls, const char* getEnumSig, int value);
    // An object the caller made (its reference stays the caller's).
    StaticCall& object(jobject o);
    // Makes an object inside the call's local frame (null ends the call).
    jobject track(jobject o);

    void callVoid();
    bool callBool();
    int callInt();
    std::string callString();
    // The result object, valid until the call ends; null on failure.
    jobject callObject();

  private:
    bool begin();
    JNIEnv* m_env = nullptr;
    jclass m_cls = nullptr;
    jmethodID m_method = nullptr;
    bool m_ok = false;
    bool m_framePushed = false;
    std::vector<jvalue> m_args;
};

// Reads the fields of a Java result object into native values. A missing field reads as its
// default; text fields are logged as "c<field>FieldValue <value>", unless secret.
class ObjectReader {
  public:
    ObjectReader(JNIEnv* env, jobject obj);
    ~ObjectReader();
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;

    bool valid() const { return m_cls != nullptr; }
    JNIEnv* env() const { return m_env; }
    jobject object() const { return m_obj; }

    int getInt(const char* name);
    bool getBool(const char* name);
    // A float field, truncated toward zero.
    int getFloatAsInt(const char* name);
    double getDouble(const char* name);
    int64_t getLong(const char* name);
    std::string getString(const char* name, bool secret = false);
    // An enum field of the given type, read through its "val" "()I".
    int getEnumVal(const char* name, const char* type);
    // Every element of a Vector field, in order; each reference is released after fn.
    void forEachInVector(const char* name, const std::function<void(jobject)>& fn);
    // The result of an object method without arguments (a local reference, or null).
    jobject callObject(const char* name, const char* sig);

  private:
    jfieldID field(const char* name, const char* sig);
    JNIEnv* m_env;
    jobject m_obj;
    jclass m_cls = nullptr;
};

// Every element of a Java Vector object.
void forEachInVector(JNIEnv* env, jobject vector, const std::function<void(jobject)>& fn);

}  // namespace sdkjni
