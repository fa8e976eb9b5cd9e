#pragma once
// Calls into the host's Java classes: keeps the Java VM, attaches the calling thread, finds
// classes (kept as global references, so that lookups also work from native threads) and
// static methods, and turns every failure (no VM, no class, no method, a Java exception)
// into "no result", leaving no exception pending.
#include <jni.h>

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace androidjni {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // global reference owned by the helper's cache
    jmethodID methodID = nullptr;
};

class JniHelper {
  public:
    // The VM the library runs in (null forgets it and the cached classes).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread when needed (it is detached
    // when the thread ends); null without a VM.
    static JNIEnv* getEnv();

    // A class by its path ("com/corvane/zidovaz/util/GameJNI"); null when it is not found.
    static jclass getClass(const char* classPath);
    // A static method looked up anew; false (and nothing pending) when it is not found.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* name,
                                    const char* signature);
    // Clears a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env);

    // UTF-8 <-> Java strings (through UTF-16, so that characters outside the basic plane
    // survive); invalid UTF-8 bytes become U+FFFD. A null jstring gives "".
    static std::string jstring2string(JNIEnv* env, jstring str);
    static jstring newString(JNIEnv* env, const std::string& text);

    // Static calls by class, name and descriptor. Arguments: int, bool, or text (std::string,
    // const char*, null gives a null Java string). No result when the VM, class or method is
    // missing or the call threw.
    template <typename... Args>
    static bool callStaticVoidMethod(const char* cls, const char* name, const char* sig,
                                     const Args&... args) {
        return call<void>(cls, name, sig, args...).has_value();
    }
    template <typename... Args>
    static std::optional<int> callStaticIntMethod(const char* cls, const char* name,
                                                  const char* sig, const Args&... args) {
        return call<int>(cls, name, sig, args...);
    }
    template <typename... Args>
    static std::optional<bool> callStaticBooleanMethod(const char* cls, const char* name,
                                                       const char* sig, const Args&... args) {
        return call<bool>(cls, name, sig, args...);
    }
    template <typename... Args>
    static std::optional<std::string> callStaticStringMethod(const char* cls, const char* name,
                                                             const char* sig, const Args&... args) {
        return call<std::string>(cls, name, sig, args...);
    }

  private:
    struct Done {};
    // Local references made for the arguments of one call, deleted after it.
    class LocalRefs {
      public:
        explicit LocalRefs(JNIEnv* env) : m_env(env) {}
        ~LocalRefs();
        LocalRefs(const LocalRefs&) = delete;
        LocalRefs& operator=(const LocalRefs&) = delete;
        jstring add(jstring s) {
            if (s) m_refs.push_back(s);
            return s;
        }
        JNIEnv* env() const { return m_env; }
        bool failed = false;

      private:
        JNIEnv* m_env;
        std::vector<jobject> m_refs;
    };

    static jint arg(LocalRefs&, int v) { return static_cast<jint>(v); }
    static jint arg(LocalRefs&, unsigned v) { return static_cast<jint>(v); }
    static jboolean arg(LocalRefs&, bool v) { return v ? JNI_TRUE : JNI_FALSE; }
    static jstring arg(LocalRefs& refs, const std::string& v);
    static jstring arg(LocalRefs& refs, const char* v);

    static std::optional<std::string> takeString(JNIEnv* env, jobject result);

    template <typename R, typename... Args>
    static std::optional<std::conditional_t<std::is_void_v<R>, Done, R>> call(const char* cls,
                                                                              const char* name,
                                                                              const char* sig,
                                                                              const Args&... args) {
        JniMethodInfo m;
        if (!getStaticMethodInfo(m, cls, name, sig)) return std::nullopt;
        JNIEnv* env = m.env;
        LocalRefs refs(env);
        // Every argument is made before the call: a failed conversion leaves an exception
        // pending, and no call may be made while one is.
        auto converted = std::make_tuple(arg(refs, args)...);
        if (refs.failed) {
            clearException(env);
            return std::nullopt;
        }
        // fn is one of JNIEnv's static-call members, called with the converted arguments.
        auto invoke = [&](auto fn) {
            return std::apply([&](auto... a) { return (env->*fn)(m.classID, m.methodID, a...); },
                              converted);
        };
        if constexpr (std::is_void_v<R>) {
            invoke(&JNIEnv::CallStaticVoidMethod);
            if (clearException(env)) return std::nullopt;
            return Done{};
        } else if constexpr (std::is_same_v<R, int>) {
            jint r = invoke(&JNIEnv::CallStaticIntMethod);
            if (clearException(env)) return std::nullopt;
            return static_cast<int>(r);
        } else if constexpr (std::is_same_v<R, bool>) {
            jboolean r = invoke(&JNIEnv::CallStaticBooleanMethod);
            if (clearException(env)) return std::nullopt;
            return r == JNI_TRUE;
        } else {
            jobject r = invoke(&JNIEnv::CallStaticObjectMethod);
            if (clearException(env)) {
                if (r) env->DeleteLocalRef(r);
                return std::nullopt;
            }
            return takeString(env, r);
        }
    }
};

}  // namespace androidjni
