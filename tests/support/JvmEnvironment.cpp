/*
 * Starts one Java VM for the process and turns each HostStub method into a static JNI call on a
 * Java class. SetUp has to run first, because it gives JniHelper the VM from which later calls get
 * their JNIEnv. Those calls pass through callState, which looks up the class and method, runs a
 * small lambda and turns a Java exception into a test failure. Meanwhile the VM's own messages
 * collect in g_output, which TearDown filters for JNI complaints.
 */
#include "support/JvmEnvironment.h"

#include <android/JniHelper.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>

#include "support/JniWarnings.h"

using androidjni::JniHelper;

namespace zorotest {

namespace {

// Set once and never cleared, so a non-null value tells a repeated SetUp that the VM already
// exists.
JavaVM* g_vm = nullptr;
// Guards g_output, since the VM may print from its own threads while a test reads the text.
std::mutex g_outputMutex;
std::string g_output;

constexpr const char* kState = "zoro/host/HostState";
constexpr const char* kTimer = "com/corvane/zidovaz/util/MTTimer";

jint JNICALL captureVmOutput(FILE*, const char* format, va_list args) {
    char buf[2048];
    // A message longer than 2047 characters is stored cut, yet n is its full length, as vfprintf
    // would return: 3000 characters add 2047 and return 3000.
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    std::lock_guard<std::mutex> lock(g_outputMutex);
    g_output += buf;
    return n;
}

JNIEnv* requireEnv() {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) ADD_FAILURE() << "no Java VM";
    return env;
}

// Static calls on the stand-ins; a failure here is a fault of the test set-up.
template <typename Fn>
auto callState(const char* cls, const char* name, const char* sig, Fn&& fn) {
    // A failed step leaves the later ones null, and fn still runs, so every fn must test m before
    // it uses env. It must also return a value, even for a void Java method, because r is
    // initialised from it.
    JNIEnv* env = requireEnv();
    jclass c = env ? JniHelper::getClass(cls) : nullptr;
    jmethodID m = c ? env->GetStaticMethodID(c, name, sig) : nullptr;
    // A failed method lookup leaves a Java exception pending, and most JNI calls are not allowed
    // until it is cleared.
    if (env && env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    if (!m) ADD_FAILURE() << "no method " << cls << "." << name << sig;
    auto r = fn(env, c, m);
    if (env && env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "exception in " << cls << "." << name;
    }
    return r;
}

}  // namespace

void JvmEnvironment::SetUp() {
    if (g_vm) {
        JniHelper::setJavaVM(g_vm);
        return;
    }
    // The options keep only a pointer into this string, so it must live until JNI_CreateJavaVM
    // returns.
    std::string classPath = std::string("-Djava.class.path=") + ZORO_HOST_JAR;
    JavaVMOption options[4] = {};
    options[0].optionString = const_cast<char*>(classPath.c_str());
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[2].optionString =
        const_cast<char*>("-Xrs");  // leaves SIGINT, SIGTERM and friends alone
    options[3].optionString = const_cast<char*>("vfprintf");
    options[3].extraInfo = reinterpret_cast<void*>(&captureVmOutput);
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 4;
    args.options = options;
    // An option the VM does not know makes the start fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    jint r = JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args);
    ASSERT_EQ(r, JNI_OK) << "cannot start the Java VM";
    JniHelper::setJavaVM(g_vm);
}

void JvmEnvironment::TearDown() {
    if (!g_vm) return;
    HostStub::reset();  // no host timer may tick into a process that is ending
    // Read after the reset, so that complaints raised by that call are checked too.
    std::string out = vmOutput();
    EXPECT_EQ(ourJniWarnings(out), "") << out;  // -Xcheck:jni complaints
    // The VM stays: it cannot be started a second time in one process.
}

JNIEnv* JvmEnvironment::env() {
    return JniHelper::getEnv();
}

std::string JvmEnvironment::vmOutput() {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    return g_output;
}

void registerNatives(const char* classPath, const std::vector<JNINativeMethod>& methods) {
    JNIEnv* env = requireEnv();
    if (!env) return;
    jclass c = JniHelper::getClass(classPath);
    ASSERT_NE(c, nullptr) << classPath;
    jint r = env->RegisterNatives(c, methods.data(), static_cast<jint>(methods.size()));
    // A name or signature that the class does not declare raises a Java exception; it is cleared
    // before the assertion leaves the function.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    ASSERT_EQ(r, JNI_OK) << classPath;
}

void HostStub::set(const std::string& key, const std::string& value) {
    callState(kState, "set", "(Ljava/lang/String;Ljava/lang/String;)V",
              [&](JNIEnv* env, jclass c, jmethodID m) {
                  if (!m) return 0;
                  jstring k = JniHelper::newString(env, key);
                  jstring v = JniHelper::newString(env, value);
                  env->CallStaticVoidMethod(c, m, k, v);
                  // This native thread does not return to Java after the call, so local references
                  // would pile up unless deleted here.
                  env->DeleteLocalRef(k);
                  if (v) env->DeleteLocalRef(v);
                  return 0;
              });
}

namespace {
// The lines of a text answer of HostState's (calls, notes).
std::vector<std::string> stateLines(const char* method) {
    std::string text =
        callState(kState, method, "()Ljava/lang/String;", [](JNIEnv* env, jclass c, jmethodID m) {
            if (!m) return std::string();
            auto s = static_cast<jstring>(env->CallStaticObjectMethod(c, m));
            // The exception stays pending for callState to report; converting the string first
            // would be a JNI call made with it pending.
            if (env->ExceptionCheck()) return std::string();
            std::string out = JniHelper::jstring2string(env, s);
            if (s) env->DeleteLocalRef(s);
            return out;
        });
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty entry: "a\nb\n" gives two lines, and an empty text gives none.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

std::vector<std::string> HostStub::calls() {
    return stateLines("calls");
}

std::vector<std::string> HostStub::notes() {
    return stateLines("notes");
}

void HostStub::clearCalls() {
    callState(kState, "clearCalls", "()V", [](JNIEnv* env, jclass c, jmethodID m) {
        if (m) env->CallStaticVoidMethod(c, m);
        return 0;
    });
}

void HostStub::reset() {
    callState(kState, "reset", "()V", [](JNIEnv* env, jclass c, jmethodID m) {
        if (m) env->CallStaticVoidMethod(c, m);
        return 0;
    });
}

void HostStub::setApnType(int hostValue) {
    callState(kState, "setApnType", "(I)V", [&](JNIEnv* env, jclass c, jmethodID m) {
        if (m) env->CallStaticVoidMethod(c, m, static_cast<jint>(hostValue));
        return 0;
    });
}

bool HostStub::awaitHostThread(int timeoutMs) {
    return callState(kState, "awaitHostThread", "(J)Z", [&](JNIEnv* env, jclass c, jmethodID m) {
        // The call is variadic and converts nothing, so the argument must already have the 64-bit
        // width that J in the signature promises.
        return m && env->CallStaticBooleanMethod(c, m, static_cast<jlong>(timeoutMs)) == JNI_TRUE;
    });
}

bool HostStub::isTimerRunning(int id) {
    return callState(kTimer, "isRunning", "(I)Z", [&](JNIEnv* env, jclass c, jmethodID m) {
        return m && env->CallStaticBooleanMethod(c, m, static_cast<jint>(id)) == JNI_TRUE;
    });
}

long long HostStub::timerTicks(int id) {
    return callState(kTimer, "tickCount", "(I)J", [&](JNIEnv* env, jclass c, jmethodID m) {
        return m ? static_cast<long long>(env->CallStaticLongMethod(c, m, static_cast<jint>(id)))
                 : 0LL;
    });
}

bool HostStub::awaitTimerTicks(int id, long long count, int timeoutMs) {
    return callState(kTimer, "awaitTicks", "(IJJ)Z", [&](JNIEnv* env, jclass c, jmethodID m) {
        return m &&
               env->CallStaticBooleanMethod(c, m, static_cast<jint>(id), static_cast<jlong>(count),
                                            static_cast<jlong>(timeoutMs)) == JNI_TRUE;
    });
}

}  // namespace zorotest

// Native memory that Java objects hold (the class loader's open jar inflaters) is referenced
// only from the Java heap, which the leak checker does not scan.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker's runtime looks this function up by name, hence the C linkage; each line
    // names a library whose leaks are not reported.
    return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libz.so\n";
}
