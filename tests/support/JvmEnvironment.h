#pragma once
// One Java VM per test process, with the host jar on its class path and -Xcheck:jni. A test
// source that includes this header registers the environment; tests then configure the
// host's Java classes and read back what they were called with through HostStub.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace zorotest {

class JvmEnvironment : public testing::Environment {
  public:
    void SetUp() override;
    void TearDown() override;

    static JNIEnv* env();
    // What the VM printed (warnings of -Xcheck:jni among them).
    static std::string vmOutput();
};

// Binds a class's natives to functions of the test executable (the VM only finds natives
// by name in libraries it loaded itself).
void registerNatives(const char* classPath, const std::vector<JNINativeMethod>& methods);

// The state of the host's Java stand-ins (zoro.host.HostState).
struct HostStub {
    // An answer by key: the method name ("GetDeviceWidth") or "method:argument"
    // ("isInstallApp:com.example"); reset() forgets them all.
    static void set(const std::string& key, const std::string& value);
    // Every host call since the last clear, "method(arg,arg)", oldest first.
    static std::vector<std::string> calls();
    // What the host decided by itself (HostState.note), "what(arg,arg)", oldest first; cleared
    // with the calls.
    static std::vector<std::string> notes();
    static void clearCalls();
    // Forgets answers and calls, the connectivity registration, and stops every host timer.
    static void reset();
    // The device's network changes; the host reports it from its own thread when registered.
    static void setApnType(int hostValue);
    // Waits until what the host thread was given has run; false on time-out.
    static bool awaitHostThread(int timeoutMs = 5000);
    // Host timers (MTTimer).
    static bool isTimerRunning(int id);
    static long long timerTicks(int id);
    // Waits until count ticks of id have reached the native side; false on time-out.
    static bool awaitTimerTicks(int id, long long count, int timeoutMs = 5000);
};

inline testing::Environment* const kJvmEnvironment =
    testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace zorotest
