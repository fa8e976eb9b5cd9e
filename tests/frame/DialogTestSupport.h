/*
 * Puts dialogs on a recording screen under a clock that moves only as the test steps it. A test
 * calls show(), advances with run(), and reads screen->notified or services.calls. The clock and
 * the services are installed globally, so SetUp puts them in place before the first scene runs and
 * TearDown withdraws them. A plain frame() draws without moving the clock, so countdowns need
 * run().
 */
#pragma once
// Fixtures of the dialog, handler and start-up tests: the packaged layouts, a stepped clock and
// frame services that record what they were asked.
#include <cstdint>
#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "engine/FileUtils.h"
#include "frame/DialogNewScene.h"
#include "frame/FrameServices.h"
#include "util/Utils.h"

// Milliseconds. It lives outside the fixture because fakeNow is a free function with no object to
// read from, so its value outlasts a test and SetUp has to reset it.
inline uint64_t g_fakeNowMs = 1'000'000;
inline uint64_t fakeNow() {
    return g_fakeNowMs;
}

// Records the calls; scenes it builds are RecordingScenes.
class FakeServices : public FrameServices {
  public:
    void initSession() override { calls.push_back("initSession"); }
    void requestLogout() override { calls.push_back("requestLogout"); }
    int requestConnSvr() override {
        calls.push_back("requestConnSvr");
        return connAnswer;
    }
    void requestLogin(int version) override {
        calls.push_back("requestLogin(" + std::to_string(version) + ")");
    }
    void requestLeaveTable() override { calls.push_back("requestLeaveTable"); }
    void setLoginStatus(int status) override {
        calls.push_back("setLoginStatus(" + std::to_string(status) + ")");
        loginStatus = status;
    }
    // Plain questions like this one are answered from the fields and not recorded, so calls lists
    // only the actions and can be compared whole.
    unsigned int loginUin() override { return uin; }
    long long unbanTime() override { return unban; }
    unsigned int myPlayerUin() override { return myUin; }
    void clearPlayerInfoData() override { calls.push_back("clearPlayerInfoData"); }
    void clearWakeupInvite() override { calls.push_back("clearWakeupInvite"); }
    int getLoginType() override { return loginType; }
    int autoTovikLogin() override {
        calls.push_back("autoTovikLogin");
        return tovikAnswer;
    }
    void autoRefreshSVToken() override { calls.push_back("autoRefreshSVToken"); }
    // Keeps the newest scene in logo so that a test can compare it with the running one.
    BaseScene* createLogoScene() override {
        calls.push_back("createLogoScene");
        return logo = RecordingScene::make("logo", log);
    }
    BaseScene* createLoginScene() override {
        calls.push_back("createLoginScene");
        return login = RecordingScene::make("login", log);
    }
    // Records "login" when the scene is the one createLoginScene last built and "?" for a
    // different one, so the text shows whether the right scene was passed.
    void loginShowErrorTips(BaseScene* s, const std::string& text) override {
        calls.push_back(std::string("showErrorTips(") + (s == login ? "login" : "?") + "," + text +
                        ")");
    }
    void loginTryLogin(BaseScene* s) override {
        calls.push_back(std::string("tryLogin(") + (s == login ? "login" : "?") + ")");
    }
    void loginAutoLoginFromWakeupPlatform(BaseScene* s) override {
        calls.push_back(std::string("autoLoginFromWakeupPlatform(") + (s == login ? "login" : "?") +
                        ")");
    }
    // A null scene answers false even while startLike is null, when a bare comparison would say
    // true.
    bool isLogoOrStartScene(engine::Scene* s) override { return s && s == startLike; }
    bool isForceUpdate() override { return force; }
    engine::Node* createUpdateScene(bool f) override {
        calls.push_back(std::string("createUpdateScene(") + (f ? "true" : "false") + ")");
        return update = engine::Node::create();
    }

    std::vector<std::string> calls;
    std::vector<Seen>* log = nullptr;
    int connAnswer = 0;
    // Stays at -1 until setLoginStatus is called.
    int loginStatus = -1;
    unsigned int uin = 0;
    unsigned int myUin = 0;
    long long unban = 0;
    int loginType = 0;
    int tovikAnswer = 0;
    bool force = false;
    engine::Scene* startLike = nullptr;
    RecordingScene* logo = nullptr;
    RecordingScene* login = nullptr;
    engine::Node* update = nullptr;
};

class DialogFixture : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The packaged files as the build makes them, then their sources.
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(ZORO_BUILD_RESOURCES) + "/",
             std::string(ZORO_SOURCE_DIR) + "/resources/"});
        g_fakeNowMs = 1'000'000;
        Utils::setTimeSource(&fakeNow);
        services.log = &log;
        FrameServices::install(&services);
        screen = RecordingScene::make("screen", &log);
        director()->runWithScene(screen);
        frame();
    }
    void TearDown() override {
        // Gives back the references show() took. This must come before the base TearDown, which
        // checks that no scene is left.
        for (DialogNewScene* d : m_held) d->release();
        m_held.clear();
        // services is a member of the fixture, so the global pointer to it must go before the
        // fixture does.
        FrameServices::install(nullptr);
        Utils::setTimeSource(nullptr);
        FrameTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths({});
    }
    // A dialog shown on the screen, reporting to it.
    DialogNewScene* show(int style, int id, int seconds = 0, const std::string& text = "text") {
        // A style that create refuses gives null here too, with nothing held or added, so callers
        // can test for it.
        DialogNewScene* d = DialogNewScene::create(style, id, seconds, text);
        if (!d) return nullptr;
        // Held by the test, so that one that removed itself can still be asked.
        d->retain();
        m_held.push_back(d);
        // Set before the dialog joins the screen, so that a report made on entering would already
        // have a receiver.
        d->m_notifyTarget = screen;
        screen->addChild(d, 10, kDialogTag);
        return d;
    }
    // Frames of 1/60 s with the clock moving along.
    void run(float seconds) {
        // Rounds to the nearest frame: 1.9 s gives 114 and 0.05 s gives 3.
        int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // The sum is kept as a fraction and rounded only for the clock. Adding a rounded 17 ms
            // per frame would make 60 frames 1020 ms instead of 1000. The clock moves before the
            // frame, so the frame sees the new time.
            m_elapsedMs += 1000.0 / 60;
            g_fakeNowMs = 1'000'000 + static_cast<uint64_t>(m_elapsedMs + 0.5);
            frame();
        }
    }
    // Calls the callback directly, with no hit test. A null widget fails the check and leaves only
    // this function; the calling test goes on.
    static void touch(DialogNewScene* d, engine::ui::Widget* w) {
        ASSERT_NE(w, nullptr);
        d->onBtnEventCallBack(w, engine::ui::Widget::TouchEventType::ENDED);
    }
    bool shown(DialogNewScene* d) const { return d->getParent() == screen; }

    FakeServices services;
    RecordingScene* screen = nullptr;

  private:
    double m_elapsedMs = 0;
    std::vector<DialogNewScene*> m_held;
};
