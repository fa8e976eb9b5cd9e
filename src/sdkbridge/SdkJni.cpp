/*
 * Carries calls into Java static methods and reads Java result objects back into native values. A
 * StaticCall opens a local frame, looks up its method, collects the arguments and runs the method
 * if nothing has failed so far; its destructor pops the frame with the local references made in
 * it. ObjectReader finds fields by name on an object's class and answers defaults for those it
 * lacks. A StaticCall must be built, used and destroyed on one thread, since its environment and
 * frame belong to that thread.
 */
#include "sdkbridge/SdkJni.h"

#include <android/JniHelper.h>
#include <android/log.h>

using androidjni::JniHelper;

namespace sdkjni {

namespace {
// Room for the arguments of the longest SDK call and what converting them makes.
constexpr jint kFrameCapacity = 32;
}  // namespace

// The result doubles as a failure test: callers put it first in a condition so that the exception
// is gone before the null check and any early return.
bool clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

JNIEnv* attach(JavaVM* vm) {
    if (!vm) return nullptr;
    // The helper's attachment detaches the thread when it ends.
    if (vm == JniHelper::getJavaVM()) return JniHelper::getEnv();
    JNIEnv* env = nullptr;
    // Only JNI_EDETACHED leads on to attaching; another error, such as an unsupported version,
    // would not be cured by it and ends in null.
    jint r = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (r == JNI_OK) return env;
    if (r != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    return env;
}

jstring newString(JNIEnv* env, const unsigned char* text) {
    if (!env || !text) return nullptr;
    return JniHelper::newString(env, reinterpret_cast<const char*>(text));
}

jstring newString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    return JniHelper::newString(env, text);
}

std::string toString(JNIEnv* env, jstring s) {
    if (!env || !s) return {};
    return JniHelper::jstring2string(env, s);
}

// --- StaticCall

StaticCall::StaticCall(JNIEnv* env, jclass cls, const char* name, const char* sig)
    : m_env(env), m_cls(cls) {
    // With a null environment or class the object stays not ok and pushes no frame, so the call*
    // members answer their defaults and the destructor does nothing.
    if (!m_env || !m_cls) return;
    if (m_env->PushLocalFrame(kFrameCapacity) != JNI_OK) {
        clearException(m_env);
        return;
    }
    // Recorded apart from m_ok: the frame has to be popped even when the method lookup below
    // fails.
    m_framePushed = true;
    m_method = m_env->GetStaticMethodID(m_cls, name, sig);
    if (clearException(m_env) || !m_method) {
        __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "no static method %s%s", name, sig);
        m_method = nullptr;
        return;
    }
    m_ok = true;
}

StaticCall::~StaticCall() {
    // A pending exception is cleared before the pop so that none outlives the helper. Passing
    // nullptr keeps no reference from the frame, so results of callObject and objects made through
    // track end here.
    if (m_framePushed) {
        clearException(m_env);
        m_env->PopLocalFrame(nullptr);
    }
}

jobject StaticCall::track(jobject o) {
    if (clearException(m_env) || !o) m_ok = false;
    return o;
}

StaticCall& StaticCall::text(const unsigned char* s) {
    if (!m_ok) return *this;
    jvalue v;
    v.l = nullptr;
    // A null pointer is a valid argument and travels as a null String; only a non-null text that
    // fails to convert spoils the call.
    if (s) {
        v.l = newString(m_env, s);
        if (!v.l) m_ok = false;
    }
    m_args.push_back(v);
    return *this;
}

StaticCall& StaticCall::text(const std::string& s) {
    // c_str() is never null, so an empty text is not taken for a missing one; the text ends at its
    // first zero byte.
    return text(reinterpret_cast<const unsigned char*>(s.c_str()));
}

StaticCall& StaticCall::i(int value) {
    jvalue v;
    v.i = static_cast<jint>(value);
    m_args.push_back(v);
    return *this;
}

StaticCall& StaticCall::z(bool value) {
    jvalue v;
    v.z = value ? JNI_TRUE : JNI_FALSE;
    m_args.push_back(v);
    return *this;
}

StaticCall& StaticCall::bytes(const unsigned char* data, int length) {
    if (!m_ok) return *this;
    jvalue v;
    v.l = nullptr;
    // A negative length counts as 0 and gives an empty array. With null data and a positive length
    // the array keeps Java's initial zeros: length 4 yields four zero bytes.
    const jsize n = length > 0 ? static_cast<jsize>(length) : 0;
    jbyteArray array = m_env->NewByteArray(n);
    if (clearException(m_env) || !array) {
        m_ok = false;
        return *this;
    }
    if (n > 0 && data) {
        m_env->SetByteArrayRegion(array, 0, n, reinterpret_cast<const jbyte*>(data));
        if (clearException(m_env)) m_ok = false;
    }
    v.l = array;
    m_args.push_back(v);
    return *this;
}

// Turns a number into an enum argument by running the class's static getEnum; getEnumSig must name
// that class as its return type, because the lookup matches the whole signature.
StaticCall& StaticCall::enumValue(const char* cls, const char* getEnumSig, int value) {
    if (!m_ok) return *this;
    jvalue v;
    v.l = nullptr;
    jclass enumClass = JniHelper::getClass(cls);
    if (!enumClass) {
        __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "no enum class %s", cls);
        m_ok = false;
        return *this;
    }
    jmethodID getEnum = m_env->GetStaticMethodID(enumClass, "getEnum", getEnumSig);
    if (clearException(m_env) || !getEnum) {
        m_ok = false;
        return *this;
    }
    jobject e = m_env->CallStaticObjectMethod(enumClass, getEnum, static_cast<jint>(value));
    if (clearException(m_env)) {
        m_ok = false;
        return *this;
    }
    // A value the SDK does not know passes as a null enum, as it would on a device.
    v.l = e;
    m_args.push_back(v);
    return *this;
}

StaticCall& StaticCall::object(jobject o) {
    jvalue v;
    v.l = o;
    m_args.push_back(v);
    return *this;
}

// Each call* member passes through this test, so a failed lookup or argument means the Java method
// is not entered at all.
bool StaticCall::begin() {
    return m_ok && m_env && m_method;
}

void StaticCall::callVoid() {
    if (!begin()) return;
    // The signature alone decides how JNI reads m_args, so the chained arguments must match it one
    // for one in order and type.
    m_env->CallStaticVoidMethodA(m_cls, m_method, m_args.data());
    if (clearException(m_env)) m_ok = false;
}

bool StaticCall::callBool() {
    if (!begin()) return false;
    jboolean r = m_env->CallStaticBooleanMethodA(m_cls, m_method, m_args.data());
    if (clearException(m_env)) return m_ok = false;
    return r == JNI_TRUE;
}

int StaticCall::callInt() {
    if (!begin()) return 0;
    jint r = m_env->CallStaticIntMethodA(m_cls, m_method, m_args.data());
    if (clearException(m_env)) {
        m_ok = false;
        return 0;
    }
    return static_cast<int>(r);
}

std::string StaticCall::callString() {
    jobject r = callObject();
    if (!r) return {};
    return toString(m_env, static_cast<jstring>(r));
}

jobject StaticCall::callObject() {
    if (!begin()) return nullptr;
    jobject r = m_env->CallStaticObjectMethodA(m_cls, m_method, m_args.data());
    if (clearException(m_env)) {
        m_ok = false;
        return nullptr;
    }
    return r;
}

// --- ObjectReader

ObjectReader::ObjectReader(JNIEnv* env, jobject obj) : m_env(env), m_obj(obj) {
    if (!m_env || !m_obj) return;
    // For a null object m_cls stays null, which field() and callObject() test, so the getters
    // answer their defaults without touching JNI.
    m_cls = m_env->GetObjectClass(m_obj);
    if (clearException(m_env)) m_cls = nullptr;
}

ObjectReader::~ObjectReader() {
    if (m_cls) m_env->DeleteLocalRef(m_cls);
}

jfieldID ObjectReader::field(const char* name, const char* sig) {
    if (!m_cls) return nullptr;
    jfieldID id = m_env->GetFieldID(m_cls, name, sig);
    if (clearException(m_env) || !id) {
        __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "no field %s %s", name, sig);
        return nullptr;
    }
    return id;
}

int ObjectReader::getInt(const char* name) {
    jfieldID id = field(name, "I");
    return id ? static_cast<int>(m_env->GetIntField(m_obj, id)) : 0;
}

bool ObjectReader::getBool(const char* name) {
    jfieldID id = field(name, "Z");
    return id && m_env->GetBooleanField(m_obj, id) == JNI_TRUE;
}

int ObjectReader::getFloatAsInt(const char* name) {
    jfieldID id = field(name, "F");
    if (!id) return 0;
    float f = m_env->GetFloatField(m_obj, id);
    // Truncation toward zero; values an int cannot hold (and NaN) saturate or read as 0.
    if (!(f == f)) return 0;
    // 2147483647.0f rounds up to 2147483648, so this catches exactly the floats past the top of
    // int; the largest float below, 2147483520, still casts. In range, 3.9 gives 3 and -3.9 gives
    // -3.
    if (f >= 2147483647.0f) return 2147483647;
    if (f <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(f);
}

double ObjectReader::getDouble(const char* name) {
    jfieldID id = field(name, "D");
    return id ? static_cast<double>(m_env->GetDoubleField(m_obj, id)) : 0.0;
}

int64_t ObjectReader::getLong(const char* name) {
    jfieldID id = field(name, "J");
    return id ? static_cast<int64_t>(m_env->GetLongField(m_obj, id)) : 0;
}

std::string ObjectReader::getString(const char* name, bool secret) {
    jfieldID id = field(name, "Ljava/lang/String;");
    if (!id) return {};
    auto s = static_cast<jstring>(m_env->GetObjectField(m_obj, id));
    if (clearException(m_env) || !s) return {};
    std::string value = toString(m_env, s);
    if (!secret) {
        // A value is logged up to a bound (whole characters), whatever length it has.
        size_t shown = value.size();
        // The cut steps back over UTF-8 continuation bytes: if a three-byte character fills bytes
        // 255 to 257, value[256] is a continuation byte, so shown drops to 255 and the character
        // is left out whole. The returned value is not cut.
        if (shown > kMaxLoggedValue) {
            shown = kMaxLoggedValue;
            while (shown > 0 && (static_cast<unsigned char>(value[shown]) & 0xC0) == 0x80) --shown;
        }
        __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "c%sFieldValue %.*s%s", name,
                            static_cast<int>(shown), value.c_str(),
                            shown < value.size() ? "..." : "");
    }
    m_env->DeleteLocalRef(s);
    return value;
}

jobject ObjectReader::callObject(const char* name, const char* sig) {
    if (!m_cls) return nullptr;
    jmethodID m = m_env->GetMethodID(m_cls, name, sig);
    if (clearException(m_env) || !m) return nullptr;
    jobject r = m_env->CallObjectMethod(m_obj, m);
    if (clearException(m_env)) return nullptr;
    return r;
}

int ObjectReader::getEnumVal(const char* name, const char* type) {
    jfieldID id = field(name, type);
    if (!id) return 0;
    jobject e = m_env->GetObjectField(m_obj, id);
    if (clearException(m_env) || !e) return 0;
    int value = 0;
    {
        ObjectReader r(m_env, e);
        if (r.m_cls) {
            jmethodID val = m_env->GetMethodID(r.m_cls, "val", "()I");
            if (!clearException(m_env) && val) {
                jint v = m_env->CallIntMethod(e, val);
                if (!clearException(m_env)) value = static_cast<int>(v);
            }
        }
    }
    m_env->DeleteLocalRef(e);
    return value;
}

void ObjectReader::forEachInVector(const char* name, const std::function<void(jobject)>& fn) {
    jfieldID id = field(name, "Ljava/util/Vector;");
    if (!id) return;
    jobject vector = m_env->GetObjectField(m_obj, id);
    if (clearException(m_env) || !vector) return;
    // The qualifier is needed because this member hides the free function of the same name.
    sdkjni::forEachInVector(m_env, vector, fn);
    m_env->DeleteLocalRef(vector);
}

void forEachInVector(JNIEnv* env, jobject vector, const std::function<void(jobject)>& fn) {
    if (!env || !vector) return;
    jclass cls = env->GetObjectClass(vector);
    if (clearException(env) || !cls) return;
    jmethodID size = env->GetMethodID(cls, "size", "()I");
    // The second lookup is skipped when the first failed, as GetMethodID must not run with an
    // exception pending.
    jmethodID get = size ? env->GetMethodID(cls, "get", "(I)Ljava/lang/Object;") : nullptr;
    if (clearException(env) || !size || !get) {
        env->DeleteLocalRef(cls);
        return;
    }
    // The size is read once, so elements added meanwhile are not visited. fn gets a reference that
    // is deleted right after it returns, which keeps a long vector from piling up local
    // references; to keep an element, fn needs a global reference of its own.
    jint n = env->CallIntMethod(vector, size);
    if (clearException(env)) n = 0;
    for (jint k = 0; k < n; ++k) {
        jobject element = env->CallObjectMethod(vector, get, k);
        // A Vector that shrank under us ends the list.
        if (clearException(env)) break;
        if (!element) continue;
        fn(element);
        env->DeleteLocalRef(element);
    }
    env->DeleteLocalRef(cls);
}

}  // namespace sdkjni
