/*
 * Shows a splash image while a one-second timer drives start-up in two steps. The first tick loads
 * the settings and resets the login count; the second tries the silent login and then picks the
 * next scene. That choice reads the shared login status at that moment and does not wait for a
 * platform answer. A platform result arriving while this scene still receives messages only
 * updates that status.
 */
#include "lobby/LogoScene.h"

#include <android/JniHelper.h>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "lobby/LoginScene.h"
#include "lobby/LoginServices.h"
#include "lobby/LoginStateHandlers.h"
#include "lobby/SettingScene.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "util/SoundManager.h"

namespace {
constexpr const char* kActivity = "com/corvane/zidovaz/xq/tv/ActivityMain";
constexpr const char* kSplash = "shanping1.png";
constexpr const char* kTickKey = "LogoScene::update";
}  // namespace

LogoScene* LogoScene::create() {
    return createScene<LogoScene>();
}

LogoScene::~LogoScene() {
    // The scheduled lambda captures this, so the timer must not outlive the scene.
    unschedule(kTickKey);
    if (auto* director = engine::Director::peekInstance())
        director->getTextureCache()->removeTextureForKey(kSplash);
}

bool LogoScene::init() {
    if (!BaseScene::init(nullptr)) return false;
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    m_splash = engine::Sprite::create(kSplash);
    if (m_splash) {
        m_splash->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        addChild(m_splash);
    }
    m_ticks = 0;
    // Ticks come once a second, so settings load after about one second and the scene is left
    // after about two.
    schedule([this](float dt) { update(dt); }, 1.0f, kTickKey);
    androidjni::JniHelper::callStaticVoidMethod(kActivity, "TVInitGameHall", "()V");
    return true;
}

void LogoScene::update(float) {
    ++m_ticks;
    if (m_ticks == 1) {
        SettingScene::loadSettingData();
        // The busy-server ladder counts the failures of one run: a new run starts at the bottom.
        LoginModel::Get()->reSetLoginCount();
    } else if (m_ticks == 2) {
        // The pointer is nulled because removal may destroy the sprite.
        if (m_splash) {
            m_splash->removeFromParent();
            m_splash = nullptr;
        }
        // Must come before stopShowLogoAndGo(), which decides from the status the login attempt
        // leaves behind.
        autoLogin();
        stopShowLogoAndGo();
    }
}

// Returns 1 without contacting the platform when already logged in. The status is set to
// connecting before the call and taken back only if nothing started; an unset service counts as 0,
// so it ends logged out with the player data cleared.
int LogoScene::autoLogin() {
    LoginModel* login = LoginModel::Get();
    if (login->isLogined()) return 1;
    login->setLoginStatus(LOGIN_STATUS_CONNECTING);
    auto& services = LoginServices::get();
    int started = services.autoTovikLogin ? services.autoTovikLogin() : 0;
    if (started == 0) {
        PlayerInfoModel::Get()->clearPlayerInfoData();
        login->setLoginStatus(LOGIN_STATUS_LOGOUT);
    }
    return started;
}

// A login that was merely started does not by itself open the lobby; unless the model reports
// logged in, the login screen takes over. Music and the energy timer start on either path.
void LogoScene::stopShowLogoAndGo() {
    LoginModel* login = LoginModel::Get();
    if (login->isLogined()) {
        enterAfterLogin();
        login->reSetLoginCount();
    } else if (LoginScene* next = LoginScene::create()) {
        engine::Director::getInstance()->replaceScene(next);
    }
    SoundManager::getInstance()->playBackgroundMusic();
    if (LoginServices::get().startEnergyTimer) LoginServices::get().startEnergyTimer();
}

int LogoScene::execute(Msg* msg) {
    if (msg && msg->id == MSG_PLATFORM_LOGIN_RESULT) {
        // Codes 0 and 2005 both count as a platform login that may continue to the game server.
        // Any other code wipes the player data and marks the user logged out.
        if (msg->param == 0 || msg->param == 2005) {
            LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
        } else {
            PlayerInfoModel::Get()->clearPlayerInfoData();
            LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        }
    }
    return 1;
}
