// The host interface over real JNI: the Java side receives what was sent and answers what the
// test configured.
#include <android/JniHelper.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "support/JvmEnvironment.h"
#include "util/HostApp.h"
#include "util/SoundManager.h"
#include "util/Utils.h"

using androidjni::JniHelper;
using zorotest::HostStub;

namespace {

// HostStub holds answers and recorded calls outside the fixture object. Resetting it before and
// after keeps one test's settings from reaching another.
class HostAppTest : public testing::Test {
  protected:
    void SetUp() override { HostStub::reset(); }
    void TearDown() override { HostStub::reset(); }
};

// One row of the call table. Turning each answer into text lets calls with different return types
// share one checking loop.
struct HostCall {
    const char* name;
    std::function<std::string()> run;  // the call's answer as text ("" for none)
    const char* expectedCall;          // as the Java side recorded it
    const char* expectedAnswer;
};

TEST_F(HostAppTest, EveryHostMethodIsFoundAndReceivesItsArguments) {
    // A key is the method name, followed for some methods by a colon and the argument the answer
    // belongs to. Answers are set as text whatever the Java return type is.
    HostStub::set("getAppVersion:com.example.chess", "37");
    HostStub::set("getButtonPosition", "3");
    HostStub::set("GetHostByName:game.example", "10.1.2.3");
    HostStub::set("GetDeviceWidth", "1280");
    HostStub::set("GetDeviceHeight", "720");
    HostStub::set("getDeviceName", "客厅盒子");
    HostStub::set("GetAPNType", "4096");
    HostStub::set("isInstallApp:com.example.chat", "true");
    // Adapts a call without a result to the table by returning an empty string after it.
    auto none = [](std::function<void()> f) {
        return [f] {
            f();
            return std::string();
        };
    };
    // Turns a number into decimal text. A bool passes through int and reads as 1, and a missing
    // device size reads as -1, which matches no expected answer.
    auto num = [](std::function<int()> f) { return [f] { return std::to_string(f()); }; };
    const HostCall table[] = {
        {"TVInitGameHall", none([] { HostApp::TVInitGameHall(); }), "TVInitGameHall()", ""},
        {"TVLogin", none([] { HostApp::TVLogin(101); }), "TVLogin(101)", ""},
        // Text crosses in both directions through UTF-16, characters outside the basic plane too.
        {"TVLoginReport",
         none([] { HostApp::TVLoginReport(100, "token-1", "象棋 \xF0\x9F\x80\x84"); }),
         "TVLoginReport(100,token-1,象棋 \xF0\x9F\x80\x84)", ""},
        {"TVLogoutReport", none([] { HostApp::TVLogoutReport(101); }), "TVLogoutReport(101)", ""},
        {"TVLogReport", none([] { HostApp::TVLogReport(7); }), "TVLogReport(7)", ""},
        {"getAppVersion", num([] { return HostApp::getAppVersion("com.example.chess"); }),
         "getAppVersion(com.example.chess)", "37"},
        {"getUpdate", none([] { HostApp::getUpdate(); }), "getUpdate()", ""},
        {"getButtonPosition", num([] { return HostApp::getButtonPosition(); }),
         "getButtonPosition()", "3"},
        {"showExitDialog", none([] { HostApp::showExitDialog(); }), "showExitDialog()", ""},
        {"setWebViewFocus", none([] { HostApp::setWebViewFocus(); }), "setWebViewFocus()", ""},
        {"GetHostByName", [] { return HostApp::GetHostByName("game.example"); },
         "GetHostByName(game.example)", "10.1.2.3"},
        {"registerConnChangeBroadcast", none([] { HostApp::registerConnChangeBroadcast(); }),
         "registerConnChangeBroadcast()", ""},
        {"unregisterConnChangeBroadcast", none([] { HostApp::unregisterConnChangeBroadcast(); }),
         "unregisterConnChangeBroadcast()", ""},
        {"showWebView",
         none([] { HostApp::showWebView("http://help.example/a?b=1", 10, 20, 300, 400); }),
         "showWebView(http://help.example/a?b=1,10,20,300,400)", ""},
        {"cleanWebView", none([] { HostApp::cleanWebView(); }), "cleanWebView()", ""},
        {"GetDeviceWidth", num([] { return HostApp::GetDeviceWidth().value_or(-1); }),
         "GetDeviceWidth()", "1280"},
        {"GetDeviceHeight", num([] { return HostApp::GetDeviceHeight().value_or(-1); }),
         "GetDeviceHeight()", "720"},
        {"getDeviceName", [] { return HostApp::getDeviceName(); }, "getDeviceName()", "客厅盒子"},
        {"GetAPNType", num([] { return HostApp::GetAPNType(); }), "GetAPNType()", "4096"},
        {"isInstallApp", num([] { return int(HostApp::isInstallApp("com.example.chat")); }),
         "isInstallApp(com.example.chat)", "1"},
        {"startApp", none([] { HostApp::startApp("com.example.chat", "chat://open?x=1"); }),
         "startApp(com.example.chat,chat://open?x=1)", ""},
        {"downloadPkgByUrl",
         none([] { HostApp::downloadPkgByUrl("http://dl.example/game.apk", true); }),
         "downloadPkgByUrl(http://dl.example/game.apk,true)", ""},
        {"delLoading", none([] { HostApp::delLoading(); }), "delLoading()", ""},
        {"SetTimer", none([] { HostApp::SetTimer(77, 60000); }), "SetTimer(77,60000)", ""},
        {"KillTimer", none([] { HostApp::KillTimer(77); }), "KillTimer(77)", ""},
    };
    for (const HostCall& c : table) {
        SCOPED_TRACE(c.name);
        // Drops the previous row's record but must leave the answers set above in place, since
        // later rows still need them.
        HostStub::clearCalls();
        EXPECT_EQ(c.run(), c.expectedAnswer);
        // Comparing the whole list also catches a wrapper that calls Java twice or calls a second
        // method on the way.
        EXPECT_EQ(HostStub::calls(), std::vector<std::string>{c.expectedCall});
        // An exception left pending would disturb the JNI calls of the following rows.
        EXPECT_FALSE(JniHelper::getEnv()->ExceptionCheck());
    }
}

TEST_F(HostAppTest, MissingClassesMethodsAndJavaExceptionsGiveNoResult) {
    EXPECT_FALSE(JniHelper::callStaticIntMethod("no/such/Class", "f", "()I").has_value());
    // JNI looks methods up by name and signature together. Asking for a long result therefore
    // finds nothing, although GetDeviceWidth exists with an int result.
    EXPECT_FALSE(JniHelper::callStaticIntMethod(HostApp::GAMEJNI_CLASS, "GetDeviceWidth", "()J")
                     .has_value());
    // A void call has no value to return, so it reports success or failure as a bool.
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(HostApp::GAMEJNI_CLASS, "noSuchMethod", "()V"));
    // A call that throws: the exception is cleared and there is no result.
    EXPECT_FALSE(JniHelper::callStaticIntMethod("java/lang/Integer", "parseInt",
                                                "(Ljava/lang/String;)I", std::string("x"))
                     .has_value());
    // The same method must work right after it threw, which shows that the failure left nothing
    // behind.
    EXPECT_EQ(JniHelper::callStaticIntMethod("java/lang/Integer", "parseInt",
                                             "(Ljava/lang/String;)I", std::string("-42")),
              -42);
    // A null text argument arrives as a null Java string.
    EXPECT_EQ(JniHelper::callStaticStringMethod("java/lang/String", "valueOf",
                                                "(Ljava/lang/Object;)Ljava/lang/String;",
                                                static_cast<const char*>(nullptr)),
              "null");
    // Covers the calls above as a whole: neither failed lookups nor the thrown exception may
    // remain pending.
    EXPECT_FALSE(JniHelper::getEnv()->ExceptionCheck());
}

TEST_F(HostAppTest, TextSurvivesTheRoundTripAndBadBytesAreReplaced) {
    JNIEnv* env = JniHelper::getEnv();
    // The tile character takes a surrogate pair in UTF-16, and the last text holds a NUL, hence
    // its explicit length of 10. JNI's modified UTF-8 encodes both differently from standard
    // UTF-8, so they are the cases that would break if the two were mixed up.
    const std::string texts[] = {"", "plain", "业余大师", "\xF0\x9F\x80\x84 tile",
                                 std::string("nul\0inside", 10)};
    for (const std::string& t : texts) {
        jstring s = JniHelper::newString(env, t);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(JniHelper::jstring2string(env, s), t);
        // No Java method returns here to release local references, so each one is deleted by hand.
        env->DeleteLocalRef(s);
    }
    // 0xFF cannot occur in UTF-8. It comes back as U+FFFD, bytes EF BF BD, and the letters on both
    // sides survive.
    jstring bad = JniHelper::newString(env,
                                       "a\xFF"
                                       "b");
    EXPECT_EQ(JniHelper::jstring2string(env, bad),
              "a\xEF\xBF\xBD"
              "b");
    env->DeleteLocalRef(bad);
    // A null reference reads as empty text, so callers cannot tell it from an empty Java string.
    EXPECT_EQ(JniHelper::jstring2string(env, nullptr), "");
}

TEST_F(HostAppTest, NativeThreadsAreAttachedAndFindTheClasses) {
    HostStub::set("getDeviceName", "box-7");
    std::string seen;
    // Starts as true so that the check below fails unless the worker really found itself detached.
    bool attachedBefore = true;
    std::thread worker([&] {
        JNIEnv* env = nullptr;
        // GetEnv() only asks and does not attach. It must run before getDeviceName(), since that
        // call attaches the thread.
        attachedBefore = JniHelper::getJavaVM()->GetEnv(reinterpret_cast<void**>(&env),
                                                        JNI_VERSION_1_6) == JNI_OK;
        seen = HostApp::getDeviceName();
    });
    // The join also makes the worker's writes visible, so the results may be read only after it.
    worker.join();
    EXPECT_FALSE(attachedBefore);
    EXPECT_EQ(seen, "box-7");
}

TEST_F(HostAppTest, DeviceHelpersAskTheHost) {
    HostStub::set("GetDeviceWidth", "2800");
    HostStub::set("GetDeviceHeight", "1600");
    int w = 0, h = 0;
    Utils::getCurDeviceWindowSize(w, h);
    EXPECT_EQ(w, 2800);
    EXPECT_EQ(h, 1600);
    EXPECT_FLOAT_EQ(Utils::getCurDeviceDpi(), 2.0f);

    HostStub::set("GetHostByName:game.example", "192.0.2.5");
    // An empty answer from the host is passed on as it is, with no substitute address.
    HostStub::set("GetHostByName:nowhere.example", "");
    EXPECT_EQ(Utils::getHostByName("game.example"), "192.0.2.5");
    EXPECT_EQ(Utils::getHostByName("nowhere.example"), "");

    HostStub::set("isInstallApp:com.example.chat", "true");
    EXPECT_TRUE(Utils::isInstallApp("com.example.chat"));
    // No answer was configured for this package, and that counts as not installed.
    EXPECT_FALSE(Utils::isInstallApp("com.example.other"));
    HostStub::set("GetAPNType", "-1");
    EXPECT_EQ(Utils::GetAPNType(), -1);

    // The queries above were recorded too, so they are dropped before the list of commands is
    // compared.
    HostStub::clearCalls();
    // An empty address is filtered out before it reaches the host, so the expected list starts
    // with the second update call.
    Utils::updateGameApp("", true);
    Utils::updateGameApp("http://dl.example/g.apk", false);
    Utils::startApp("com.example.chat", "u");
    Utils::delLoadingJNI();
    Utils::registerConnChangeBroadcast();
    Utils::unregisterConnChangeBroadcast();
    EXPECT_EQ(
        HostStub::calls(),
        (std::vector<std::string>{
            "downloadPkgByUrl(http://dl.example/g.apk,false)", "startApp(com.example.chat,u)",
            "delLoading()", "registerConnChangeBroadcast()", "unregisterConnChangeBroadcast()"}));
}

TEST_F(HostAppTest, DeviceNameKeepsTheLastNonEmptyAnswer) {
    // Starts from a known name, because a name remembered from an earlier call could otherwise
    // supply the answer.
    HostStub::set("getDeviceName", "box-1");
    EXPECT_EQ(Utils::getDeviceName(), "box-1");
    // An empty answer does not overwrite the remembered name, while the new name further down does
    // replace it.
    HostStub::set("getDeviceName", "");
    EXPECT_EQ(Utils::getDeviceName(), "box-1");
    HostStub::set("getDeviceName", "box-2");
    EXPECT_EQ(Utils::getDeviceName(), "box-2");
}

// Text that is not a number gives 0, and so does 99999999999, which exceeds the 32-bit int limit
// of 2147483647. A negative number is accepted.
TEST_F(HostAppTest, ChannelIsTheSdkChannelIdAsANumber) {
    const std::pair<const char*, int> cases[] = {
        {"10086", 10086}, {"", 0}, {"channel", 0}, {"99999999999", 0}, {"-3", -3}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        HostStub::set("XoGetChannelId", text);
        EXPECT_EQ(Utils::getChannel(), expected);
    }
}

}  // namespace

// The argument must arrive in Java unchanged, and exactly one call may be recorded.
TEST_F(HostAppTest, VibrationGoesToTheEngineBridge) {
    SoundManager::getInstance()->vibrate(2);
    EXPECT_EQ(HostStub::calls(), std::vector<std::string>{"vibrate(2)"});
}
