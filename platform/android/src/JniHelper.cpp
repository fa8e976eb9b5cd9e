/*
 * Keeps one mutex-guarded pair, the current VM and the classes cached for it, and builds every
 * static call on them. A call runs getStaticMethodInfo, which uses getClass and getEnv and so
 * attaches the thread if needed, then the arg overloads, whose new strings LocalRefs deletes
 * afterwards. JNI_OnLoad or setJavaVM has to supply the VM first; until then getEnv gives null and
 * lookups fail. A change of VM empties the cache.
 */
#include <android/JniHelper.h>
#include <android/log.h>
#include <utf8.h>

#include <mutex>
#include <unordered_map>

namespace androidjni {

namespace {

std::mutex g_mutex;
JavaVM* g_vm = nullptr;
std::unordered_map<std::string, jclass> g_classes;  // global references

// Detaches a thread that the helper attached, when the thread ends.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

void dropClasses(JavaVM* vm) {
    // Runs with g_mutex held. The references belong to the old VM.
    if (vm) {
        // GetEnv is asked directly because getEnv would lock g_mutex again through getJavaVM and
        // deadlock.
        JNIEnv* env = nullptr;
        if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK && env) {
            for (auto& entry : g_classes) env->DeleteGlobalRef(entry.second);
        }
    }
    g_classes.clear();
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Setting the same VM again keeps the cached classes, which are still valid for it.
    if (vm == g_vm) return;
    dropClasses(g_vm);
    g_vm = vm;
}

JavaVM* JniHelper::getJavaVM() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_vm;
}

// Must not be called with g_mutex held, since getJavaVM takes it.
JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = getJavaVM();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint r = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (r == JNI_OK) return env;
    if (r != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        __android_log_print(ANDROID_LOG_ERROR, "JniHelper", "cannot attach the thread");
        return nullptr;
    }
    // Set only after an attach made here, so threads that Java created or others attached are
    // never detached by this helper.
    t_attachment.vm = vm;
    return env;
}

bool JniHelper::clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jclass JniHelper::getClass(const char* classPath) {
    if (!classPath || !*classPath) return nullptr;
    JNIEnv* env = getEnv();
    if (!env) return nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_classes.find(classPath);
        if (it != g_classes.end()) return it->second;
    }
    // The lookup runs without the lock, so two threads can both miss the cache and look up the
    // same class.
    jclass local = env->FindClass(classPath);
    if (clearException(env) || !local) {
        if (local) env->DeleteLocalRef(local);
        return nullptr;
    }
    // A local reference is valid only in this thread and until its native call returns, so the
    // cache needs a global one.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) {
        clearException(env);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    // emplace keeps an entry that is already there, so callers share one reference. The cache owns
    // it; callers must not delete it.
    auto [it, added] = g_classes.emplace(classPath, global);
    if (!added) env->DeleteGlobalRef(global);  // another thread was first
    return it->second;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* name,
                                    const char* signature) {
    // Cleared first, so a failed lookup leaves only nulls and no stale ids from an earlier use.
    info = JniMethodInfo{};
    if (!name || !signature) return false;
    jclass cls = getClass(classPath);
    if (!cls) return false;
    JNIEnv* env = getEnv();
    jmethodID id = env->GetStaticMethodID(cls, name, signature);
    if (clearException(env) || !id) {
        __android_log_print(ANDROID_LOG_DEBUG, "JniHelper", "no static method %s.%s%s", classPath,
                            name, signature);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = id;
    return true;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring str) {
    if (!env || !str) return {};
    jsize len = env->GetStringLength(str);
    if (clearException(env) || len <= 0) return {};
    // Length and region count UTF-16 units, not characters; a character outside the basic plane
    // takes two.
    std::u16string units(static_cast<size_t>(len), u'\0');
    env->GetStringRegion(str, 0, len, reinterpret_cast<jchar*>(units.data()));
    if (clearException(env)) return {};
    std::string out;
    out.reserve(units.size());
    // Lone surrogates (legal in Java strings) become U+FFFD instead of ending the conversion.
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra step of i skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        utf8::append(static_cast<uint32_t>(c), std::back_inserter(out));
    }
    return out;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    // Repaired first because utf8to16 throws on invalid input.
    std::string valid = utf8::replace_invalid(text);
    std::u16string units;
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
    // The length is passed explicitly, so zero characters inside the text are kept.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                               static_cast<jsize>(units.size()));
    if (clearException(env)) return nullptr;
    return s;
}

JniHelper::LocalRefs::~LocalRefs() {
    for (jobject r : m_refs) m_env->DeleteLocalRef(r);
}

jstring JniHelper::arg(LocalRefs& refs, const std::string& v) {
    jstring s = refs.add(newString(refs.env(), v));
    // Tells call() to give up before the Java method runs with a string that could not be made.
    if (!s) refs.failed = true;
    return s;
}

jstring JniHelper::arg(LocalRefs& refs, const char* v) {
    // A null pointer is a legitimate argument, so failed stays false here.
    if (!v) return nullptr;
    return arg(refs, std::string(v));
}

std::optional<std::string> JniHelper::takeString(JNIEnv* env, jobject result) {
    // A Java null becomes an empty string, not a missing result; call() has already returned for a
    // thrown exception.
    if (!result) return std::string();
    std::string s = jstring2string(env, static_cast<jstring>(result));
    env->DeleteLocalRef(result);
    return s;
}

}  // namespace androidjni

// Java loads the library: keep its VM for every later call.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    androidjni::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
