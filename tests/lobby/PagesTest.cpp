// The help, about, feedback and promotion panels over the lobby, with the host's Java classes
// behind them: the web view's rectangle and the order of the host calls, the page keys and the
// host's focus, the two tabs, the feedback post against the local game server's HTTP side, the
// promotion's counters and the host's refusal of a package it cannot verify.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LobbyTestSupport.h"
#include "engine/ui/TextField.h"
#include "env/ServerEnv.h"
#include "gameserver/HttpSide.h"
#include "lobby/ADScene.h"
#include "lobby/FeedBackScene.h"
#include "lobby/StartScene.h"
#include "lobby/WebPageScenes.h"
#include "support/JvmEnvironment.h"

using engine::ui::Widget;
using zorotest::HostStub;
using zorotest::JvmEnvironment;

// The pages are laid out and drawn by Java's HTML component, whose font natives keep memory
// that only Java objects hold, under stacks the leak checker cannot unwind (the JDK's libraries
// keep no frame pointers): no suppression can name them. The leak check of the panels
// themselves is lobby_pages_screens, which makes and removes every panel without a VM.
extern "C" const char* __lsan_default_options() {
    // The sanitizer runtime looks this function up by name at start and reads its options from the
    // string. It covers the whole process, so leaks in any test of this program go unreported
    // while the sanitizer's other checks keep running.
    return "detect_leaks=0";
}

namespace {

// Key codes the host passed on to the game, in order of arrival. They are global because a
// registered native is a plain function with no way to reach the fixture object.
std::vector<int> g_gameKeys;
int g_engineBackKeys = 0;

// Takes the place of the game's key receiver and only records the code. Nothing is forwarded to a
// panel, so a test that wants the game to react must call receiveKeyCode itself.
void JNICALL gameKey(JNIEnv*, jclass, jint code) {
    g_gameKeys.push_back(code);
}
void JNICALL engineKey(JNIEnv*, jclass, jint, jboolean pressed) {
    // A key event comes with a pressed flag. Counting presses alone keeps a press and its release
    // from adding two. The key code is not looked at, so a test must send just the key it means to
    // count.
    if (pressed) ++g_engineBackKeys;
}

// The host's Java side, called as the device calls it.
struct Host {
    // ASSERT_FALSE works here because the function returns void. On a Java exception it leaves
    // this helper but not the calling test, which goes on with a recorded failure.
    static void onKeyDown(int code) {
        JNIEnv* env = JvmEnvironment::env();
        jclass c = env->FindClass("com/corvane/zidovaz/xq/tv/ActivityMain");
        jmethodID m = env->GetStaticMethodID(c, "onKeyDown", "(I)V");
        env->CallStaticVoidMethod(c, m, code);
        ASSERT_FALSE(env->ExceptionCheck());
        // Local references are freed when a native method returns to Java. This code is called
        // from C++, so the reference is dropped by hand.
        env->DeleteLocalRef(c);
    }
    // Reads a static int getter of the host's web view by name. EXPECT is used because ASSERT's
    // bare return does not compile in a function that returns a value.
    static int webInt(const char* method) {
        JNIEnv* env = JvmEnvironment::env();
        jclass c = env->FindClass("zoro/host/WebView");
        jmethodID m = env->GetStaticMethodID(c, method, "()I");
        jint v = env->CallStaticIntMethod(c, m);
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(c);
        return v;
    }
    // The same for boolean getters. The signature "()Z" has to match the Java method exactly, or
    // the lookup fails with a pending exception.
    static bool webBool(const char* method) {
        JNIEnv* env = JvmEnvironment::env();
        jclass c = env->FindClass("zoro/host/WebView");
        jmethodID m = env->GetStaticMethodID(c, method, "()Z");
        jboolean v = env->CallStaticBooleanMethod(c, m);
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(c);
        return v == JNI_TRUE;
    }
};

// Fixture for panels opened over a recording scene that acts as their opener. Two records show the
// host's side: HostStub::calls() lists what the panels asked for, and notes() lists what the host
// made of it.
class PagesTest : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        HostStub::reset();
        // The web view's scale is the device width divided by 1400, so at this width design points
        // and device pixels are the same. The values follow the reset so that it cannot undo them.
        HostStub::set("GetDeviceWidth", "1400");
        HostStub::set("webViewAssetRoots", std::string(ZORO_SOURCE_DIR) + "/resources");
        // Static, since gtest builds a new fixture object for each test while natives stay bound
        // to their Java classes once registered.
        static bool registered = false;
        if (!registered) {
            // JNINativeMethod declares its name and signature as char pointers to non-const data,
            // hence the casts on the literals. The C++ parameters after the class must agree with
            // the signature: one int here, an int and a boolean below.
            zorotest::registerNatives(
                "com/corvane/zidovaz/xq/tv/ActivityMain",
                {{const_cast<char*>("nativeTVReceiveKeyCode"), const_cast<char*>("(I)V"),
                  reinterpret_cast<void*>(&gameKey)}});
            zorotest::registerNatives(
                "zoro/engine/EngineBridge",
                {{const_cast<char*>("nativeKeyEvent"), const_cast<char*>("(IZ)V"),
                  reinterpret_cast<void*>(&engineKey)}});
            registered = true;
        }
        // These globals outlive the fixture, so keys left by an earlier test are dropped here.
        g_gameKeys.clear();
        g_engineBackKeys = 0;
        screen = RecordingScene::make("lobby", nullptr);
        show(screen);
    }
    void TearDown() override {
        HostStub::reset();
        LobbyFixture::TearDown();
    }
    // The panel over the screen, its first frame drawn; the host's calls from then on.
    template <typename T>
    T* open(T* panel, int z = 10, int tag = -1) {
        // A failed create is handed back as null, so that the caller's own ASSERT_NE reports it in
        // the right test.
        if (!panel) return nullptr;
        // With the target set before the panel joins the tree, outcomes from its first moment on
        // land in screen->notified.
        panel->m_notifyTarget = screen;
        screen->addChild(panel, z, tag);
        // Cleared before the first frame, because that is when the page is shown; clearing after
        // run would lose the calls the tests look for.
        HostStub::clearCalls();
        run(0.1f);
        return panel;
    }
    // The web view's part of the host calls.
    static std::vector<std::string> webCalls() {
        std::vector<std::string> out;
        // rfind with position 0 matches at the start of the string alone, so this is a prefix
        // test. The calls keep their order, and GetDeviceWidth belongs to the set because it is
        // asked for between cleaning and showing.
        for (const std::string& c : HostStub::calls())
            if (c.rfind("cleanWebView", 0) == 0 || c.rfind("showWebView", 0) == 0 ||
                c.rfind("setWebViewFocus", 0) == 0 || c.rfind("GetDeviceWidth", 0) == 0)
                out.push_back(c);
        return out;
    }
    static std::vector<std::string> notes() { return HostStub::notes(); }
    // A name the panel does not have reads as not visible, just like a hidden widget.
    static bool visible(WebPageScene* p, const char* name) {
        Widget* w = p->widget(name);
        return w && w->isVisible();
    }
    // Parent of the opened panels and receiver of their outcomes. It records the events without
    // acting on them, so a panel that leaves its removal to the opener stays attached.
    RecordingScene* screen = nullptr;
};

const std::string kHelp = "file:///android_asset/help.html";
const std::string kAbout = "file:///android_asset/about_android.html";

// At 1280 the scale is 1280 / 1400 = 0.914: 200 becomes 182.86 and is cut to 182, where rounding
// would give 183; 1000 becomes 914 and 500 becomes 457. The expected strings are exact, so a
// change from cutting to rounding fails here.
TEST_F(PagesTest, TheWebViewCoversTheMarkerScaledToTheDevice) {
    // The marker of the two-tab panel lies at (200, 100) in design points, 1000 x 500; the
    // web view's y is its top edge from the top of the screen.
    struct Case {
        const char* width;
        std::string shown;
    } cases[] = {
        {"1400", "showWebView(" + kHelp + ",200,200,1000,500)"},
        // s = 1920 / 1400: 200 s = 274.28, 1000 s = 1371.4, 500 s = 685.7, cut to integers.
        {"1920", "showWebView(" + kHelp + ",274,274,1371,685)"},
        {"1280", "showWebView(" + kHelp + ",182,182,914,457)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The width has to be set before the panel opens, since the panel asks for it while
        // showing the page on its first frame.
        HostStub::set("GetDeviceWidth", c.width);
        HelpAndAboutScene* p = open(HelpAndAboutScene::create());
        ASSERT_NE(p, nullptr);
        // The order matters as much as the rectangle: the old page goes first, then the width is
        // read, then the new page is shown with the scaled numbers.
        EXPECT_EQ(webCalls(),
                  (std::vector<std::string>{"cleanWebView()", "GetDeviceWidth()", c.shown}));
        // The call above is what the panel asked for; this note is the host's own record that the
        // page was shown, with the file name alone.
        EXPECT_EQ(notes(), std::vector<std::string>{"webViewShown(help.html)"});
        screen->removeChild(p, true);
        run(0.05f);
    }
}

TEST_F(PagesTest, PagesShowOnceAfterTheFirstFrameAndGoWithThePanel) {
    struct Case {
        const char* name;
        // The makers return different scene types; the function type converts them to the shared
        // base so that one loop can run all three.
        std::function<WebPageScene*()> make;
        std::string url;
        float markerScaleY;
    } cases[] = {
        {"about", [] { return AboutScene::create(); }, kAbout, 1.3f},
        {"help", [] { return HelpNewScene::create(); }, kHelp, 1.0f},
        {"help and about", [] { return HelpAndAboutScene::create(); }, kHelp, 1.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebPageScene* p = c.make();
        ASSERT_NE(p, nullptr);
        p->m_notifyTarget = screen;
        screen->addChild(p, 15);
        HostStub::clearCalls();
        EXPECT_TRUE(webCalls().empty()) << "nothing before the first frame";
        run(0.2f);
        std::vector<std::string> calls = webCalls();
        // Exactly three calls over the whole run: a page shown again on a later frame would add
        // more.
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0], "cleanWebView()");
        // Only the address is compared here. The rectangle follows from the marker, whose vertical
        // scale is checked below and differs between the panels.
        EXPECT_EQ(calls[2].rfind("showWebView(" + c.url + ",", 0), 0u) << calls[2];
        EXPECT_EQ(notes().size(), 1u);
        EXPECT_FLOAT_EQ(p->widget("wbPanel")->getScaleY(), c.markerScaleY);
        EXPECT_TRUE(Host::webBool("isShown"));
        HostStub::clearCalls();
        screen->removeChild(p, true);
        run(0.05f);
        // Removing the panel is enough to take the page down. Nobody else calls the host here, so
        // the single call comes from the panel's own leaving.
        EXPECT_EQ(webCalls(), std::vector<std::string>{"cleanWebView()"});
        EXPECT_FALSE(Host::webBool("isShown"));
    }
}

TEST_F(PagesTest, AboutAndHelpPageKeys) {
    for (bool about : {true, false}) {
        SCOPED_TRACE(about ? "about" : "help");
        // The frame picture around the page has a different name in the two panels, though the key
        // handling is the same.
        const char* pageFrame = about ? "neirong_select" : "neirong_select1";
        // The two arms of the conditional have unrelated pointer types. Casting one to the base
        // lets the compiler convert the other.
        WebPageScene* p = about ? static_cast<WebPageScene*>(open(AboutScene::create(), 15, 557))
                                : open(HelpNewScene::create(), 15, 556);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->focus(), 1);
        EXPECT_TRUE(visible(p, "comm_return_select"));
        EXPECT_FALSE(visible(p, pageFrame));
        // Drops the calls made while opening, so that what follows is caused by the keys alone.
        HostStub::clearCalls();
        p->receiveKeyCode(RemoteKey::Down);
        p->receiveKeyCode(RemoteKey::Down);
        EXPECT_EQ(webCalls(), std::vector<std::string>{"setWebViewFocus()"})
            << "the focus goes to the web view once";
        EXPECT_EQ(notes(), std::vector<std::string>{"webViewFocus(true)"});
        // Focus 1 is the return row and 2 the page. The second Down finds the focus already at 2
        // and sends the host nothing.
        EXPECT_EQ(p->focus(), 2);
        EXPECT_FALSE(visible(p, "comm_return_select"));
        EXPECT_TRUE(visible(p, pageFrame));
        p->receiveKeyCode(RemoteKey::Ok);
        EXPECT_TRUE(screen->notified.empty()) << "OK on the page does nothing";
        p->receiveKeyCode(RemoteKey::Up);
        EXPECT_EQ(p->focus(), 1);
        EXPECT_TRUE(visible(p, "comm_return_select"));
        EXPECT_FALSE(visible(p, pageFrame));
        // On the return row the key reports 411 with result -1. Had the focus still been on the
        // page, nothing would have been reported, as the OK above shows.
        p->receiveKeyCode(RemoteKey::Enter);
        ASSERT_EQ(screen->notified.size(), 1u);
        EXPECT_EQ(screen->notified[0].eventId, 411);
        EXPECT_EQ(screen->notified[0].result, -1);
        EXPECT_EQ(p->getParent(), screen) << "411: the opener removes it";
        screen->notified.clear();
        // Back makes the panel remove itself, and its parent's reference may be the last one. The
        // extra reference keeps the object alive for the getParent check and is given back by
        // release below.
        p->retain();
        EXPECT_EQ(p->onKeyBackReleased(), 1);
        ASSERT_EQ(screen->notified.size(), 1u);
        EXPECT_EQ(screen->notified[0].eventId, 412);
        EXPECT_EQ(p->getParent(), nullptr) << "412: it removed itself";
        p->release();
        screen->notified.clear();
        run(0.05f);
    }
}

TEST_F(PagesTest, TabsReplaceThePageEachTime) {
    HelpAndAboutScene* p = open(HelpAndAboutScene::create(), 10, 558);
    ASSERT_NE(p, nullptr);
    // Checks the whole picture of the tab bar. The chosen tab shows its select image and
    // background and hides its plain label; the other tab does the opposite. The page frame stays
    // hidden as long as the focus is on the tabs.
    auto look = [p](int tab) {
        const bool help = tab == 1;
        EXPECT_EQ(visible(p, "help_label"), !help);
        EXPECT_EQ(visible(p, "help_select"), help);
        EXPECT_EQ(visible(p, "help_select_bg"), help);
        EXPECT_EQ(visible(p, "about_label"), help);
        EXPECT_EQ(visible(p, "about_select"), !help);
        EXPECT_EQ(visible(p, "about_select_bg"), !help);
        EXPECT_FALSE(visible(p, "neirong_select"));
    };
    look(1);
    struct Step {
        // The steps build on each other from tab 1. Left stays at 1, Right goes to 2, a second
        // Right stays at 2, and Left returns to 1, so the tabs do not wrap round. Up and OK change
        // nothing.
        int key, tab;
        const char* page;  // the page shown anew, or null
    } steps[] = {
        {RemoteKey::Left, 1, nullptr},  {RemoteKey::Right, 2, "about_android.html"},
        {RemoteKey::Right, 2, nullptr}, {RemoteKey::Left, 1, "help.html"},
        {RemoteKey::Up, 1, nullptr},    {RemoteKey::Ok, 1, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        HostStub::clearCalls();
        p->receiveKeyCode(s.key);
        EXPECT_EQ(p->tab(), s.tab);
        look(s.tab);
        std::vector<std::string> calls = webCalls();
        // A key that leaves the tab as it was must not touch the host, otherwise the page would be
        // loaded again and lose its place.
        if (!s.page) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        // No frame runs between the key and this check, so the page is replaced inside the key
        // call itself and not on the next frame.
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0], "cleanWebView()");
        EXPECT_EQ(notes(), std::vector<std::string>{std::string("webViewShown(") + s.page + ")"});
    }
    HostStub::clearCalls();
    p->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(webCalls(), std::vector<std::string>{"setWebViewFocus()"});
    EXPECT_EQ(notes(), std::vector<std::string>{"webViewFocus(true)"});
    // The record is not cleared anywhere in this test, so this covers the tab steps as well as the
    // Down.
    EXPECT_TRUE(screen->notified.empty()) << "the panel reports no outcome of its own";
}

TEST_F(PagesTest, TheHostGivesTheKeysBackAndNeverKeepsThem) {
    HelpNewScene* p = open(HelpNewScene::create());
    ASSERT_NE(p, nullptr);
    // Without the focus, keys go to the game.
    Host::onKeyDown(RemoteKey::Down);
    // The host passed the key on, but the recorder does not deliver it. The panel gets it by hand
    // below.
    EXPECT_EQ(g_gameKeys, std::vector<int>{RemoteKey::Down});
    EXPECT_FALSE(Host::webBool("isFocused"));
    g_gameKeys.clear();
    p->receiveKeyCode(RemoteKey::Down);  // what the game does with it
    ASSERT_TRUE(Host::webBool("isFocused"));
    // A page no taller than the 500 point view would have nothing to scroll, and the scroll
    // positions below could not be reached.
    ASSERT_GT(Host::webInt("contentHeight"), 500) << "the help page is longer than its view";
    // Arrows scroll the page; the game hears nothing.
    Host::onKeyDown(RemoteKey::Down);
    Host::onKeyDown(RemoteKey::Down);
    // Two Downs give 96, so one arrow key moves the page by 48. The Up that follows brings it back
    // to 48, while OK and Left neither move it nor reach the game.
    EXPECT_EQ(Host::webInt("scroll"), 96);
    Host::onKeyDown(RemoteKey::Up);
    Host::onKeyDown(RemoteKey::Ok);
    Host::onKeyDown(RemoteKey::Left);
    EXPECT_EQ(Host::webInt("scroll"), 48);
    EXPECT_TRUE(g_gameKeys.empty());
    // Back hands the keys back and is not passed on.
    Host::onKeyDown(RemoteKey::Back);
    EXPECT_FALSE(Host::webBool("isFocused"));
    // Back was used up by giving the focus back. If it also reached the engine, one press would
    // leave the page and close the panel.
    EXPECT_EQ(g_engineBackKeys, 0);
    Host::onKeyDown(RemoteKey::Up);
    EXPECT_EQ(g_gameKeys, std::vector<int>{RemoteKey::Up});
    EXPECT_EQ(Host::webInt("scroll"), 48) << "the page stays where it was";
    p->receiveKeyCode(RemoteKey::Up);  // the game's close row
    // Up at the top of the page leaves the page upwards: the game gets the key.
    g_gameKeys.clear();
    // The page is still scrolled by 48. The first Up takes it to 0 and is kept by the host; the
    // second finds it at the top, so the host gives up the focus and passes the key on.
    p->receiveKeyCode(RemoteKey::Down);
    ASSERT_TRUE(Host::webBool("isFocused"));
    Host::onKeyDown(RemoteKey::Up);
    EXPECT_TRUE(g_gameKeys.empty());
    Host::onKeyDown(RemoteKey::Up);
    EXPECT_FALSE(Host::webBool("isFocused"));
    EXPECT_EQ(g_gameKeys, std::vector<int>{RemoteKey::Up});
    // The panel still believes its focus is on the page, because the key ended in the recorder.
    // Delivering it by hand moves the panel to its return row, and both sides agree again.
    EXPECT_EQ(p->focus(), 2);
    p->receiveKeyCode(RemoteKey::Up);
    EXPECT_EQ(p->focus(), 1);
    // Removing the page gives the keys back as well.
    p->receiveKeyCode(RemoteKey::Down);
    ASSERT_TRUE(Host::webBool("isFocused"));
    // The panel is removed while the web view holds the keys. Without the release on removal, the
    // remote would stay with a page that is gone.
    screen->removeChild(p, true);
    run(0.05f);
    EXPECT_FALSE(Host::webBool("isFocused"));
    g_gameKeys.clear();
    Host::onKeyDown(RemoteKey::Down);
    EXPECT_EQ(g_gameKeys, std::vector<int>{RemoteKey::Down});
    // With no page focused, Back takes the normal way to the engine, unlike the Back above that
    // left the count at 0.
    Host::onKeyDown(RemoteKey::Back);
    EXPECT_EQ(g_engineBackKeys, 1);
}

TEST_F(PagesTest, AnAddressOutsideThePackagedPagesShowsNothing) {
    HelpNewScene* p = open(HelpNewScene::create());
    ASSERT_NE(p, nullptr);
    // Four ways to be refused: a path that climbs out of the asset folder, a file address outside
    // it, a network address, and a well-formed asset address with no file behind it.
    for (const char* url : {"file:///android_asset/../CMakeLists.txt", "file:///etc/passwd",
                            "http://127.0.0.1/", "file:///android_asset/missing.html"}) {
        SCOPED_TRACE(url);
        HostStub::clearCalls();
        p->openWebViewUrl(url);
        // The help page was up after open, so a refused address also leaves no earlier page on
        // display.
        EXPECT_FALSE(Host::webBool("isShown"));
        EXPECT_EQ(notes(), std::vector<std::string>{std::string("webViewRefused(") + url + ")"});
    }
    // A rectangle larger than any screen draws nothing either.
    JNIEnv* env = JvmEnvironment::env();
    // The host method is called directly because the panel works out its rectangle from its marker
    // and would not send such a size.
    jclass c = env->FindClass("com/corvane/zidovaz/util/GameJNI");
    jmethodID m = env->GetStaticMethodID(c, "showWebView", "(Ljava/lang/String;IIII)V");
    jstring url = env->NewStringUTF(kHelp.c_str());
    HostStub::clearCalls();
    // 100000 x 100000 is 10,000,000,000 pixels, more than a Java int can hold. The address itself
    // is the valid help page, so the size alone causes the refusal, and it comes without an
    // exception.
    env->CallStaticVoidMethod(c, m, url, 0, 0, 100000, 100000);
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(url);
    env->DeleteLocalRef(c);
    EXPECT_FALSE(Host::webBool("isShown"));
    EXPECT_EQ(notes(), std::vector<std::string>{"webViewRefused(" + kHelp + ")"});
}

// --- the lobby's panels

class LobbyPanels : public PagesTest {
  protected:
    // Shows the real lobby in place of the recording scene, so a panel's outcome takes effect and
    // is not just noted down.
    StartScene* lobby() { return show(StartScene::create()); }
};

TEST_F(LobbyPanels, TheHelpButtonOpensTheTwoTabPanelAndBackClosesIt) {
    StartScene* s = lobby();
    ASSERT_NE(s, nullptr);
    // These keys walk the lobby's focus from its starting place to the help button. A change in
    // the lobby's focus order needs a new walk here.
    for (int k : {RemoteKey::Down, RemoteKey::Down, RemoteKey::Down, RemoteKey::Right})
        s->receiveKeyCode(k);
    HostStub::clearCalls();
    s->receiveKeyCode(RemoteKey::Ok);
    // The cast gives null both when the tag has no child and when the child is of another type, so
    // one check covers both.
    auto* panel = dynamic_cast<HelpAndAboutScene*>(s->getChildByTag(StartScene::kHelpAndAboutTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 10);
    run(0.2f);
    EXPECT_TRUE(Host::webBool("isShown"));
    // The lobby's keys reach the panel.
    s->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(panel->tab(), 2);
    // The host's back key walks the panels newest first: the panel hands it to the lobby,
    // which closes it.
    s->routeBackKey();
    run(0.05f);
    EXPECT_EQ(s->getChildByTag(StartScene::kHelpAndAboutTag), nullptr);
    EXPECT_FALSE(Host::webBool("isShown"));
    // The panel used up this Back. It must not also bring up the question about leaving the game.
    EXPECT_FALSE(called("showExitDialog"));
}

TEST_F(LobbyPanels, ThePromotionPanelTakesTheRemoteWhileItShows) {
    // The promotion button needs the offer flag set and the clicked flag clear. Both live in a
    // singleton, so they are set before the lobby is made and put back at the end for later tests.
    LoginModel::Get()->setShowADBtnFlag(true);
    LoginModel::Get()->setClickedADBtn(false);
    StartScene* s = lobby();
    ASSERT_NE(s, nullptr);
    s->onClickADBtn();
    EXPECT_TRUE(called("requestReport(App_ADSceneStartClick)"));
    ADScene* ad = nullptr;
    // The panel is found by its type among the lobby's children.
    for (engine::Node* c : s->getChildren())
        if (auto* a = dynamic_cast<ADScene*>(c)) ad = a;
    ASSERT_NE(ad, nullptr);
    // Taken after the panel opened, so the comparison below shows the effect of the keys alone.
    const int area = s->focusArea(), index = s->focusIndex();
    s->receiveKeyCode(RemoteKey::Down);
    s->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(s->focusArea(), area);
    EXPECT_EQ(s->focusIndex(), index) << "the lobby's focus stays";
    s->receiveKeyCode(RemoteKey::Up);
    EXPECT_EQ(ad->focus(), ADScene::FOCUS_CLOSE);
    EXPECT_TRUE(ad->widget("close_select")->isVisible());
    EXPECT_FALSE(ad->widget("likeMidButton_select")->isVisible());
    HostStub::clearCalls();
    s->receiveKeyCode(RemoteKey::Ok);
    run(0.05f);
    for (engine::Node* c : s->getChildren()) EXPECT_EQ(dynamic_cast<ADScene*>(c), nullptr);
    Widget* button = s->widget("btn_ad");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible()) << "311: the promotion button goes";
    // rfind at position 0 gives 0 or npos, so npos means the call does not start with startApp.
    // Closing the panel must not start or fetch the promoted app.
    for (const std::string& c : HostStub::calls())
        EXPECT_EQ(c.rfind("startApp", 0), std::string::npos);
    LoginModel::Get()->setShowADBtnFlag(false);
    LoginModel::Get()->setClickedADBtn(false);
}

// Checks that each maker is filled in and yields the scene type its name stands for, so a swapped
// or missing registration is noticed.
TEST_F(LobbyPanels, EveryPageHasItsEntry) {
    LobbyScreens& screens = LobbyScreens::get();
    struct Entry {
        const char* name;
        // A reference to the function held by LobbyScreens, not a copy.
        const std::function<BaseScene*()>& make;
        bool (*is)(BaseScene*);
    } entries[] = {
        {"helpAndAbout", screens.helpAndAbout,
         [](BaseScene* b) { return dynamic_cast<HelpAndAboutScene*>(b) != nullptr; }},
        {"promotion", screens.promotion,
         [](BaseScene* b) { return dynamic_cast<ADScene*>(b) != nullptr; }},
        {"help", screens.help,
         [](BaseScene* b) { return dynamic_cast<HelpNewScene*>(b) != nullptr; }},
        {"about", screens.about,
         [](BaseScene* b) { return dynamic_cast<AboutScene*>(b) != nullptr; }},
        {"feedback", screens.feedback,
         [](BaseScene* b) { return dynamic_cast<FeedBackScene*>(b) != nullptr; }},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        // Calling an empty std::function throws, so the entry is tested first and the failure
        // names it through the trace.
        ASSERT_TRUE(e.make);
        BaseScene* b = e.make();
        // A maker that returns null fails here too, since dynamic_cast of null is null.
        EXPECT_TRUE(e.is(b));
    }
}

// --- the promotion panel

TEST_F(PagesTest, PromotionCountersAndTheHostsPackageRule) {
    struct Case {
        bool installed;
        std::string counter, normal, hostDecision;
    } cases[] = {
        {true, "requestReport(App_ADScene" + AD_APP_SHORT_NAME + "StartClick)",
         "chess_ADScene/adStartGame.png", "appStarted(" + AD_APP_PACKAGE + ")"},
        {false, "requestReport(App_ADSceneUrlDownloadClick)", "chess_ADScene/adDownload.png",
         "packageRefused(" + AD_APP_DOWNLOAD_URL + ",no digest to verify)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed);
        // The stub's answer is tied to this one package name. It must be in place before the panel
        // is created, because the panel picks its button picture by it.
        HostStub::set("isInstallApp:" + AD_APP_PACKAGE, c.installed ? "true" : "false");
        // This is the fixture's own list of reports, separate from HostStub::calls(). Clearing it
        // lets the exact comparison below prove that one click counts once.
        calls.clear();
        ADScene* ad = open(ADScene::create());
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->appInstalled(), c.installed);
        auto* button = dynamic_cast<engine::ui::Button*>(ad->widget("likeMidButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getNormalTexture(), c.normal);
        EXPECT_EQ(ad->focus(), ADScene::FOCUS_ACTION);
        HostStub::clearCalls();
        ad->receiveKeyCode(RemoteKey::Ok);
        EXPECT_EQ(calls, std::vector<std::string>{c.counter});
        std::vector<std::string> host = HostStub::calls();
        // The panel asks for the same thing whether or not the app is installed. The difference
        // lies with the host: it starts an installed app and refuses a download that has no digest
        // to check.
        EXPECT_NE(std::find(host.begin(), host.end(),
                            "startApp(" + AD_APP_PACKAGE + "," + AD_APP_DOWNLOAD_URL + ")"),
                  host.end());
        EXPECT_EQ(notes(), std::vector<std::string>{c.hostDecision});
        ASSERT_EQ(screen->notified.size(), 1u);
        EXPECT_EQ(screen->notified[0].eventId, 311);
        EXPECT_EQ(screen->notified[0].result, 0);
        // The recording scene serves both rows, so the first row's event must go before the second
        // is counted.
        screen->notified.clear();
        screen->removeChild(ad, true);
    }
}

TEST_F(PagesTest, PromotionClosesByTouchAndBackAndLeavesMessagesToTheLobby) {
    ADScene* ad = open(ADScene::create());
    ASSERT_NE(ad, nullptr);
    Msg m;
    m.id = 1300;
    EXPECT_EQ(ad->execute(&m), 0);
    // The background, the close button and Back each report 311. The recording scene does not
    // remove the panel on 311, so one panel can go through all three and leave three events.
    ad->onBtnEventCallBack(ad->widget("background"), Widget::TouchEventType::ENDED);
    ad->onBtnEventCallBack(ad->widget("close"), Widget::TouchEventType::ENDED);
    EXPECT_EQ(ad->onKeyBackReleased(), 1);
    ASSERT_EQ(screen->notified.size(), 3u);
    for (const auto& e : screen->notified) EXPECT_EQ(e.eventId, 311);
    EXPECT_TRUE(calls.empty()) << "closing counts nothing";
    const engine::Size visible = director()->getVisibleSize();
    EXPECT_EQ(ad->widget("background")->getContentSize().width, visible.width);
}

// --- feedback

TEST(FeedbackForm, CompositionTable) {
    FeedbackSender who;
    who.channel = 7;
    who.version = "1.0.3";
    who.device = "desk top";
    // The part of the text that does not depend on the login. It is the same for each row, so the
    // rows differ in the account line alone.
    const std::string tail =
        "Content:\nhi\nChannel:7\nGameVersion:1.0.3\nPlatform:desk top\nGameID:27\n";
    struct Case {
        // Below status 2 the account line says there is no login, whatever the type. From 2 on the
        // type picks the prefix: 100 gives PIM, 101 SV and 102 GUEST. Type 5 is unknown and leaves
        // the line out.
        int status, type;
        std::string account;
    } cases[] = {
        {0, 100, "NO Login\n\n"}, {1, 101, "NO Login\n\n"},   {2, 101, "SV:4242\n\n"},
        {2, 100, "PIM:4242\n\n"}, {3, 102, "GUEST:4242\n\n"}, {2, 5, ""},
        {3, 100, "PIM:4242\n\n"},
    };
    for (const Case& c : cases) {
        // Joins the two numbers into one label: status 2 with type 101 traces as 2101.
        SCOPED_TRACE(c.status * 1000 + c.type);
        who.loginStatus = c.status;
        who.loginType = c.type;
        who.uin = 4242;
        EXPECT_EQ(Feedback::text(who, "hi"), c.account + tail);
    }
    EXPECT_EQ(Feedback::title(who), "27_1.0.3_desk top");
    EXPECT_EQ(Feedback::referer("http://h/c"), "referer: http://h/c/27/64/0");
}

TEST(FeedbackForm, EveryFieldIsPercentEncoded) {
    FeedbackSender who;
    who.loginStatus = 2;
    who.loginType = 101;
    who.uin = 9;
    who.version = "2.1";
    who.device = "box&tv=1";
    // The device name and the text both contain & and =. Unencoded, they would split the form into
    // extra fields. The body has eight fields, so exactly seven & may remain, which is counted
    // below.
    const std::string body = Feedback::body(who, "a&b=c 棋");
    EXPECT_EQ(body.rfind("json=1&fid=1039&moodtag=0&yk=1&title=27_2.1_box%26tv%3D1&text=", 0), 0u)
        << body;
    // A space becomes %20 and not a plus sign, a line feed becomes %0A, and the Chinese character
    // becomes its three UTF-8 bytes. Channel is 0 because the test leaves it unset.
    EXPECT_NE(body.find("&text=SV%3A9%0A%0AContent%3A%0Aa%26b%3Dc%20%E6%A3%8B%0AChannel%3A0%0A"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.substr(body.size() - std::string("&info=box%26tv%3D1&lock=0").size()),
              "&info=box%26tv%3D1&lock=0");
    // Exactly the form's own separators remain.
    EXPECT_EQ(std::count(body.begin(), body.end(), '&'), 7);
    EXPECT_EQ(Feedback::percentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(Feedback::percentEncode("+/%?#\n"), "%2B%2F%25%3F%23%0A");
    // A long device name: the title stops at 255 bytes, on a character boundary.
    who.device = std::string(300, 'x');
    // The prefix "27_2.1_" takes 7 bytes, so 307 bytes are cut to 255.
    EXPECT_EQ(Feedback::title(who).size(), 255u);
    who.device = "";
    for (int i = 0; i < 100; ++i) who.device += "棋";
    const std::string t = Feedback::title(who);
    EXPECT_LE(t.size(), 255u);
    // Each character takes 3 bytes. After the 7 byte prefix 248 bytes are left, which hold 82
    // whole characters or 246 bytes, so the cut falls at 253. A remainder here would mean a
    // character was split.
    EXPECT_EQ((t.size() - std::string("27_2.1_").size()) % 3, 0u);
}

class FeedbackPost : public PagesTest {
  protected:
    void SetUp() override {
        PagesTest::SetUp();
        // The address is a global that the tests point at their own server. It is saved here and
        // put back in TearDown, so later tests do not post to a port that is gone.
        savedUrl = FEEDBACK_SVR_URL;
    }
    void TearDown() override {
        FEEDBACK_SVR_URL = savedUrl;
        PagesTest::TearDown();
    }
    // Frames until the post is answered (its answer arrives on a frame); bounded generously.
    void awaitAnswer(FeedBackScene* f) {
        // The steady clock is not moved by changes of the system time. The limit turns an answer
        // that does not come into a failed check instead of an endless loop.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (f->isSending() && std::chrono::steady_clock::now() < end) frame();
        ASSERT_FALSE(f->isSending());
    }
    // Text of the first dialog lying over the node, or an empty string when there is none, so
    // comparing with "" means no notice is up.
    static std::string noticeOf(engine::Node* over) {
        for (engine::Node* c : over->getChildren())
            if (auto* d = dynamic_cast<DialogNewScene*>(c)) return textOf(d);
        return "";
    }
    // Contents of the files in the folder, one string for each. A folder that does not exist
    // counts as empty. Directory order is unspecified, so tests should not rely on positions when
    // there are several.
    static std::vector<std::string> stored(const std::string& dir) {
        std::vector<std::string> out;
        if (!std::filesystem::exists(dir)) return out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            out.push_back(ss.str());
        }
        return out;
    }
    std::string savedUrl;
};

TEST_F(FeedbackPost, TheServerStoresThePostAndTheThanksFollowItsAnswer) {
    gameserver::HttpSide http(m_root + "/server");
    // Port 0 lets the system pick a free port. The real number is known only after Start, so the
    // address is built from Port() afterwards and before anything is sent.
    ASSERT_TRUE(http.Start(0));
    FEEDBACK_SVR_URL = "http://127.0.0.1:" + std::to_string(http.Port());
    // Type 101 gives the account line the SV prefix that the stored post is searched for below.
    loginType = 101;
    FeedBackScene* f = open(FeedBackScene::create());
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->textField(), nullptr);
    f->textField()->setString("悔棋按钮 & 提示=更清楚");
    f->onSend();
    // No frame has run since onSend, so the answer cannot have been delivered yet. Thanks shown
    // here would not depend on the server.
    EXPECT_EQ(noticeOf(f), "") << "no notice before the answer";
    awaitAnswer(f);
    EXPECT_EQ(noticeOf(f), Feedback::kThanks);
    // The field is emptied on success, so the same text is not sent twice by accident.
    EXPECT_EQ(f->textField()->getString(), "");
    std::vector<std::string> posts = stored(m_root + "/server/feedback");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].find("&text=SV%3A10001%0A%0AContent%3A%0A"), std::string::npos) << posts[0];
    EXPECT_NE(posts[0].find("%20%26%20"), std::string::npos) << "the & of the text stays inside it";
}

TEST_F(FeedbackPost, AnErrorAnswerShowsTheErrorNoticeAndKeepsTheText) {
    gameserver::HttpLimits none;
    // With no posts allowed per account, the very first one is turned down.
    none.postsPerAccount = 0;
    gameserver::HttpSide http(m_root + "/server", none);
    ASSERT_TRUE(http.Start(0));
    FEEDBACK_SVR_URL = "http://127.0.0.1:" + std::to_string(http.Port());
    FeedBackScene* f = open(FeedBackScene::create());
    ASSERT_NE(f, nullptr);
    f->textField()->setString("hello");
    f->onSend();
    awaitAnswer(f);
    EXPECT_EQ(noticeOf(f), Feedback::kFailed);
    // The text stays in the field after a failure, so the player can try again without typing it
    // anew.
    EXPECT_EQ(f->textField()->getString(), "hello");
    EXPECT_TRUE(stored(m_root + "/server/feedback").empty());
}

TEST_F(FeedbackPost, AnEmptyTextSendsNothing) {
    gameserver::HttpSide http(m_root + "/server");
    ASSERT_TRUE(http.Start(0));
    FEEDBACK_SVR_URL = "http://127.0.0.1:" + std::to_string(http.Port());
    FeedBackScene* f = open(FeedBackScene::create());
    ASSERT_NE(f, nullptr);
    // Goes through the send button's touch handler, not straight to onSend as the other tests do.
    f->onBtnEventCallBack(f->widget("sendButton"), Widget::TouchEventType::ENDED);
    EXPECT_FALSE(f->isSending());
    EXPECT_EQ(noticeOf(f), Feedback::kEmpty);
    // Leaves time for a post that was sent by mistake to reach the server before the folder is
    // checked.
    run(0.2f);
    EXPECT_TRUE(stored(m_root + "/server/feedback").empty());
}

TEST_F(FeedbackPost, CloseAndBack) {
    FeedBackScene* f = open(FeedBackScene::create());
    ASSERT_NE(f, nullptr);
    // With the keyboard up, the close button only closes the keyboard.
    f->textField()->attachWithIME();
    f->onBtnEventCallBack(f->widget("common_close"), Widget::TouchEventType::ENDED);
    EXPECT_FALSE(f->textField()->getAttachWithIME());
    EXPECT_TRUE(screen->notified.empty());
    f->textField()->attachWithIME();
    // A touch on the panel's background picture closes the keyboard as well. With the keyboard
    // down, the next touch on the close button reports 411.
    f->onBtnEventCallBack(f->widget("image_bg"), Widget::TouchEventType::ENDED);
    EXPECT_FALSE(f->textField()->getAttachWithIME());
    f->onBtnEventCallBack(f->widget("common_close"), Widget::TouchEventType::ENDED);
    ASSERT_EQ(screen->notified.size(), 1u);
    EXPECT_EQ(screen->notified[0].eventId, 411);
    // As with the web pages, Back takes the panel off its parent, so a reference is held until the
    // last check is done.
    f->retain();
    EXPECT_EQ(f->onKeyBackReleased(), 1);
    EXPECT_EQ(screen->notified.back().eventId, 412);
    EXPECT_EQ(f->getParent(), nullptr);
    f->release();
}

}  // namespace
