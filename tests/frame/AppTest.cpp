// Start-up, the game controller and the activity natives, over a real Java VM.
#include <android/JniHelper.h>

#include "DialogTestSupport.h"
#include "board/RemoteKey.h"
#include "engine/Application.h"
#include "engine/AudioService.h"
#include "frame/AppMain.h"
#include "frame/GameApplication.h"
#include "frame/GameCtr.h"
#include "frame/MsgId.h"
#include "support/JvmEnvironment.h"

using engine::EventKeyboard;
using zorotest::HostStub;

namespace {

constexpr const char* kActivity = "com/corvane/zidovaz/xq/tv/ActivityMain";

// Ties the Java native methods to the C++ functions by name and signature, so that a call made
// through the VM lands in the code under test. A signature that differs from the Java declaration
// makes the registration fail.
void bindActivityNatives() {
    // The casts drop const for JNI headers whose JNINativeMethod holds plain char pointers.
    auto entry = [](const char* name, const char* sig, void* fn) {
        return JNINativeMethod{const_cast<char*>(name), const_cast<char*>(sig), fn};
    };
    zorotest::registerNatives(
        kActivity,
        {entry("nativeTVReceiveKeyCode", "(I)V",
               reinterpret_cast<void*>(
                   &Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeTVReceiveKeyCode)),
         entry("nativeGetChannel", "()I",
               reinterpret_cast<void*>(
                   &Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeGetChannel)),
         entry("nativeEnd", "()V",
               reinterpret_cast<void*>(&Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeEnd)),
         entry("nativeOnVideoFinish", "()V",
               reinterpret_cast<void*>(
                   &Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnVideoFinish))});
    zorotest::registerNatives(
        "com/corvane/zidovaz/update/UpdateManager",
        {entry("nativeExitGameIfForceUpdate", "()V",
               reinterpret_cast<void*>(
                   &Java_com_corvane_zidovaz_update_UpdateManager_nativeExitGameIfForceUpdate))});
}

// Calls a static native of the activity through the VM, as the host does.
template <typename... A>
void callActivity(const char* name, const char* sig, A... args) {
    JNIEnv* env = zorotest::JvmEnvironment::env();
    jclass c = androidjni::JniHelper::getClass(kActivity);
    // A failed ASSERT returns from this helper only: the test is marked as failed but goes on
    // after the call.
    ASSERT_NE(c, nullptr);
    jmethodID m = env->GetStaticMethodID(c, name, sig);
    ASSERT_NE(m, nullptr) << name;
    // The arguments pass through C varargs, which convert nothing to the JNI signature, so callers
    // hand over exact JNI types such as jint.
    env->CallStaticVoidMethod(c, m, args...);
    // A pending Java exception would make most later JNI calls on this thread invalid, so it is
    // caught here, next to its cause.
    ASSERT_FALSE(env->ExceptionCheck());
}

// Runs each test with freshly bound natives and an empty host stub. The stub is shared by the
// whole process, so it is reset on both sides of a test.
class AppTest : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        HostStub::reset();
        bindActivityNatives();
    }
    void TearDown() override {
        HostStub::reset();
        DialogFixture::TearDown();
    }
    // Sends a full press and release. The tests below expect one back action from the pair, not
    // two.
    void backKey() {
        director()->getOpenGLView()->handleKey(EventKeyboard::KeyCode::KEY_BACK, true);
        director()->getOpenGLView()->handleKey(EventKeyboard::KeyCode::KEY_BACK, false);
    }
    // Compares the whole recorded text, parentheses and arguments included, so "delLoading" alone
    // would not match.
    bool called(const std::string& call) {
        for (const std::string& c : HostStub::calls())
            if (c == call) return true;
        return false;
    }
};

}  // namespace

TEST_F(AppTest, LaunchSetsTheViewAsksTheHostAndRunsTheFirstScene) {
    // Drops the fixture's director, so that the view found below can only come from the launch.
    engine::Director::destroyInstance();
    // Forgets earlier service calls, since the list is compared as a whole further down.
    services.calls.clear();
    {
        // The inner block ends the application's life early, so that the checks after it see what
        // its destructor undoes.
        GameApplication app;
        EXPECT_EQ(GameApplication::getInstance(), &app);
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        engine::GLView* view = director()->getOpenGLView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getViewName(), "ZorOdari");
        EXPECT_EQ(view->getDesignResolutionSize().width, 1400);
        EXPECT_EQ(view->getDesignResolutionSize().height, 800);
        EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::EXACT_FIT);
        EXPECT_FALSE(director()->isDisplayStats());
        EXPECT_TRUE(called("delLoading()"));
        EXPECT_TRUE(called("registerConnChangeBroadcast()"));
        // The order counts: the session is set up before the first scene is asked for.
        EXPECT_EQ(services.calls, (std::vector<std::string>{"initSession", "createLogoScene"}));
        ASSERT_NE(app.getGameCtr(), nullptr);
        // The controller hangs in no scene, so changing scenes does not take it away.
        EXPECT_EQ(app.getGameCtr()->getParent(), nullptr);
        frame();
        EXPECT_EQ(director()->getRunningScene(), services.logo);

        // The pump runs on every frame.
        ManageMsg::Get()->appendMsg(MSG_PLAYER_INFO, 0, nullptr, 5);
        // Entries logged during the launch would upset the count of two.
        log.clear();
        frame();
        // One message is delivered twice, first to the running scene and then to the global
        // handler.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].who, "logo");
        EXPECT_EQ(log[1].who, "global");
        EXPECT_EQ(ManageMsg::Get()->getMsgsCount(), 0);

        // A second launch keeps the one controller.
        GameCtr* ctr = app.getGameCtr();
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(app.getGameCtr(), ctr);
    }
    // The block's end has destroyed the application, which clears the instance pointer and signs
    // off from the host's broadcast.
    EXPECT_EQ(GameApplication::getInstance(), nullptr);
    EXPECT_TRUE(called("unregisterConnChangeBroadcast()"));
    log.clear();
    ManageMsg::Get()->appendMsg(MSG_PLAYER_INFO, 0, nullptr, 5);
    frame();
    EXPECT_TRUE(log.empty()) << "the pump outlived its controller";
    // With no pump left the message is still queued; it is removed so that it does not reach the
    // next test.
    ManageMsg::Get()->removeMsgAll();
}

TEST_F(AppTest, WithoutAFirstSceneTheLaunchStillSucceeds) {
    // Without services nobody can supply a logo scene. The launch must still return true, and the
    // director simply has nothing to run.
    FrameServices::install(nullptr);
    engine::Director::destroyInstance();
    GameApplication app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    frame();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

TEST_F(AppTest, BackKeyGoesToTheNewestPanelFirst) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frame();
    auto* running = services.logo;
    ASSERT_NE(running, nullptr);
    std::vector<std::string> order;
    // Scenes append their name to this shared list when they are asked about the back key, which
    // gives the order of the walk.
    running->backOrder = &order;
    auto* older = RecordingScene::make("older", &log);
    auto* plain = engine::Node::create();
    auto* newer = RecordingScene::make("newer", &log);
    auto* nested = RecordingScene::make("nested", &log);
    // The plain node is left out: it is no scene and has no back key slot, and the walk must pass
    // over it.
    for (auto* s : {older, newer, nested}) s->backOrder = &order;
    running->addChild(older, 10);
    running->addChild(plain, 20);
    // Added last but drawn below: the newest is asked first all the same.
    running->addChild(newer, 1);
    older->addChild(nested);
    // A panel inside a panel would take the key if it were asked, but its name appears in none of
    // the expected orders: only direct children of the running scene take part.
    nested->backAnswer = 1;

    // An answer of 1 takes the key and ends the walk, 0 passes it on. With {1, 0} the newer panel
    // declines and the older one takes it; with {0, 0} the key falls through to the running scene
    // itself.
    struct Case {
        int olderAnswer, newerAnswer;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {0, 1, {"newer"}},
        {1, 0, {"newer", "older"}},
        {0, 0, {"newer", "older", "logo"}},
    };
    for (const Case& c : cases) {
        order.clear();
        older->backAnswer = c.olderAnswer;
        newer->backAnswer = c.newerAnswer;
        backKey();
        EXPECT_EQ(order, c.order);
    }
    // Other keys are not the controller's.
    order.clear();
    director()->getOpenGLView()->handleKey(EventKeyboard::KeyCode::KEY_ENTER, false);
    EXPECT_TRUE(order.empty());

    // A dialog that closes itself on back takes the key.
    order.clear();
    DialogNewScene* notice = DialogNewScene::create(100, 200, 0, "x");
    running->addChild(notice, 10);
    backKey();
    // The notice has removed itself, and neither the panels nor the scene were asked.
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(notice->getParent(), nullptr);
}

TEST_F(AppTest, ARunningSceneThatIsNoBaseSceneGetsNoBackKey) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Scene* plain = engine::Scene::create();
    auto* child = RecordingScene::make("child", &log);
    // The child could handle the key and is a direct child, so only the kind of the running scene
    // keeps the key from it.
    plain->addChild(child);
    director()->replaceScene(plain);
    // The replacement takes effect with a frame; without it the key would still go to the logo
    // scene.
    frame();
    backKey();
    EXPECT_EQ(child->backKeys, 0);
}

TEST_F(AppTest, HostKeysReachTheShownRunningSceneOnly) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frame();
    RecordingScene* s = services.logo;
    // Called directly on the application, the key is handled before the call returns. A hidden
    // scene gets nothing, so the count stays at 1 until the scene is shown again.
    app.nativeTVReceiveKeyCode(4);
    EXPECT_EQ(s->backKeys, 1);
    s->setVisible(false);
    app.nativeTVReceiveKeyCode(4);
    EXPECT_EQ(s->backKeys, 1);
    s->setVisible(true);

    // Through the activity's native: handed to the engine thread, run on the next frame.
    callActivity("nativeTVReceiveKeyCode", "(I)V", static_cast<jint>(4));
    // Still 1: the native has only queued the key.
    EXPECT_EQ(s->backKeys, 1);
    frame();
    EXPECT_EQ(s->backKeys, 2);
    s->setVisible(false);
    callActivity("nativeTVReceiveKeyCode", "(I)V", static_cast<jint>(4));
    frame();
    EXPECT_EQ(s->backKeys, 2);
}

// A screen that keeps the remote keys it is handed.
class KeyScreen : public BaseScene {
  public:
    // Creation in two steps: init may fail, and then the object is deleted at once. On success the
    // autorelease pool owns it, so the caller has to attach or retain it before the pool is next
    // drained.
    static KeyScreen* make() {
        auto* s = new KeyScreen();
        if (!s->init(nullptr)) {
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    // Keeps each code without passing it to the base class, so any key that no dialog takes shows
    // up here.
    void receiveKeyCode(int keyCode) override { keys.push_back(keyCode); }
    std::vector<int> keys;
};

TEST_F(AppTest, RemoteKeysReachTheFrontMostDialogOfAnyScreen) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frame();
    // How the dialog lies on the screen, and whether it gets the confirm key (else the screen).
    struct Case {
        const char* name;
        // Puts the dialog into the screen's tree; each case has to do so itself, because the loop
        // only creates it.
        std::function<void(KeyScreen*, DialogNewScene*)> lay;
        bool dialogGetsIt;
    };
    const Case cases[] = {
        {"untagged, on the screen", [](KeyScreen* s, DialogNewScene* d) { s->addChild(d, 10); },
         true},
        {"inside a panel",
         [&](KeyScreen* s, DialogNewScene* d) {
             auto* panel = RecordingScene::make("panel", &log);
             s->addChild(panel, 5);
             panel->addChild(d, 1);
         },
         true},
        {"under a buttonless tip",
         [](KeyScreen* s, DialogNewScene* d) {
             s->addChild(d, 10);
             // The tip is drawn above the dialog (20 over 10) but has no button to press, so it
             // must not hold back the key.
             s->addChild(DialogNewScene::create(103, 214, 2, "tip"), 20);
         },
         true},
        {"under a panel laid over it",
         [&](KeyScreen* s, DialogNewScene* d) {
             s->addChild(d, 10);
             // Unlike the tip, a panel on top covers the dialog, and the key goes to the screen
             // instead.
             s->addChild(RecordingScene::make("over", &log), 20);
         },
         false},
        {"hidden",
         [](KeyScreen* s, DialogNewScene* d) {
             s->addChild(d, 10);
             d->setVisible(false);
         },
         false},
    };
    for (const Case& k : cases) {
        KeyScreen* screen = KeyScreen::make();
        director()->replaceScene(screen);
        // Makes the screen the running scene before any key is sent.
        frame();
        auto* target = RecordingScene::make("target", &log);
        // The target is in no tree, so only this reference keeps it alive while the dialog points
        // to it.
        target->retain();
        DialogNewScene* dialog = DialogNewScene::create(101, 201, 0, "您确定要求和吗？");
        ASSERT_NE(dialog, nullptr);
        dialog->m_notifyTarget = target;
        k.lay(screen, dialog);
        app.nativeTVReceiveKeyCode(RemoteKey::Ok);
        // Exactly one side may get the key: either the target hears from the dialog or the screen
        // records the code, not both and not neither.
        EXPECT_EQ(!target->notified.empty(), k.dialogGetsIt) << k.name;
        EXPECT_EQ(screen->keys.empty(), k.dialogGetsIt) << k.name;
        if (k.dialogGetsIt) {
            EXPECT_EQ(target->notified[0].eventId, 201) << k.name;
            EXPECT_EQ(target->notified[0].result, DIALOG_FIRST_BUTTON) << k.name;
            // The keyboard's back key takes the same road.
            target->notified.clear();
            // Clearing the list first lets the size check prove that back gives one notice, with
            // the closed result in place of the first button's.
            backKey();
            ASSERT_EQ(target->notified.size(), 1u) << k.name;
            EXPECT_EQ(target->notified[0].result, DIALOG_CLOSED) << k.name;
        }
        // The dialog may still hang in the screen when the target goes, so its pointer is cleared
        // before the release.
        dialog->m_notifyTarget = nullptr;
        target->release();
    }
}

TEST_F(AppTest, BackgroundAndForeground) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frame();
    engine::AudioService* audio = engine::AudioService::getInstance();
    audio->playBackgroundMusic("bg.mp3", true);
    app.applicationDidEnterBackground();
    EXPECT_TRUE(director()->isPaused());
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_TRUE(audio->areAllEffectsPaused());
    // Going to the background queues no message; only the return does.
    EXPECT_EQ(ManageMsg::Get()->getMsgsCount(), 0);
    app.applicationWillEnterForeground();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_FALSE(audio->isBackgroundMusicPaused());
    EXPECT_FALSE(audio->areAllEffectsPaused());
    engine::AudioService::destroyInstance();
    // The message waits in the queue until a frame pumps it, so its fields can be looked at first.
    ASSERT_EQ(ManageMsg::Get()->getMsgsCount(), 1);
    Msg* m = ManageMsg::Get()->getMsg(0);
    EXPECT_EQ(m->id, MSG_ENTER_FOREGROUND);
    EXPECT_EQ(m->param, 0u);
    EXPECT_EQ(m->len, 0);
    log.clear();
    frame();
    // Two entries for one message: the running scene and the global handler.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].id, MSG_ENTER_FOREGROUND);
    // A further frame adds nothing, so the message was sent once and then removed.
    frame();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(AppTest, ChannelEndAndTheEmptyNatives) {
    // The host answers with text, and the native has to turn it into the integer 10086.
    HostStub::set("XoGetChannelId", "10086");
    JNIEnv* env = zorotest::JvmEnvironment::env();
    jclass c = androidjni::JniHelper::getClass(kActivity);
    jmethodID m = env->GetStaticMethodID(c, "nativeGetChannel", "()I");
    ASSERT_NE(m, nullptr);
    jint channel = env->CallStaticIntMethod(c, m);
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(channel, 10086);

    // Without an application the end does nothing.
    callActivity("nativeEnd", "()V");
    frame();
    EXPECT_FALSE(director()->isEnded());

    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    callActivity("nativeOnVideoFinish", "()V");
    JNIEnv* e = zorotest::JvmEnvironment::env();
    jclass u = androidjni::JniHelper::getClass("com/corvane/zidovaz/update/UpdateManager");
    e->CallStaticVoidMethod(u, e->GetStaticMethodID(u, "nativeExitGameIfForceUpdate", "()V"));
    ASSERT_FALSE(e->ExceptionCheck());
    frame();
    // Neither the video callback nor the update callback may end the game, even with an
    // application in place.
    EXPECT_FALSE(director()->isEnded());
    callActivity("nativeEnd", "()V");
    // The end is handed over to the engine like the keys: nothing has happened when the call
    // returns, and the result is checked after two frames.
    EXPECT_FALSE(director()->isEnded());
    frame();
    frame();
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(AppTest, StartHookMakesTheApplicationAndKeepsTheVm) {
    // Adds only a record of the VM to the usual fakes, to show that the start hook passes it on.
    struct SdkServices : FakeServices {
        void initPlatformSdk(JavaVM* vm) override { given = vm; }
        JavaVM* given = nullptr;
    } sdk;
    FrameServices::install(&sdk);
    // The hook must be what makes the application, so none may be left over from earlier.
    ASSERT_EQ(engine::Application::getInstance(), nullptr);
    engine_android_app_init(zorotest::JvmEnvironment::env(), nullptr);
    ASSERT_NE(GameApplication::getInstance(), nullptr);
    EXPECT_NE(gJavaVM, nullptr);
    EXPECT_EQ(gJavaVM, androidjni::JniHelper::getJavaVM());
    EXPECT_EQ(sdk.given, gJavaVM);
    GameApplication* first = GameApplication::getInstance();
    // A second start must find the existing application and leave it in place.
    engine_android_app_init(zorotest::JvmEnvironment::env(), nullptr);
    EXPECT_EQ(GameApplication::getInstance(), first);
    // The services object is a local of this test, so it is uninstalled before it goes out of
    // scope.
    FrameServices::install(nullptr);
}
