#pragma once
// What the frame asks of the layers above it (the session facade, the models, the platform
// login manager and the start-up screens). Those layers install their own implementation at
// start-up; until then every call answers its default: nothing happens and 0, false or null
// comes back, so the frame runs (and is tested) on its own.
#include <jni.h>

#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine
class BaseScene;

class FrameServices {
  public:
    virtual ~FrameServices() = default;

    // The installed services, or the defaults.
    static FrameServices* get();
    // Not owned; null restores the defaults.
    static void install(FrameServices* services);

    // The platform SDK bridge takes the Java VM (start hook).
    virtual void initPlatformSdk(JavaVM* /*vm*/) {}

    // Session facade.
    virtual void initSession() {}
    virtual void requestLogout() {}
    // 0 when already connected.
    virtual int requestConnSvr() { return -1; }
    virtual void requestLogin(int /*version*/) {}
    virtual void requestLeaveTable() {}

    // Login and player models.
    virtual void setLoginStatus(int /*status*/) {}
    virtual unsigned int loginUin() { return 0; }
    // End of an account ban, seconds since the epoch.
    virtual long long unbanTime() { return 0; }
    virtual unsigned int myPlayerUin() { return 0; }
    virtual void clearPlayerInfoData() {}
    virtual void clearWakeupInvite() {}

    // Platform login manager.
    virtual int getLoginType() { return 0; }
    // Non-zero when a platform login was started.
    virtual int autoTovikLogin() { return 0; }
    virtual void autoRefreshSVToken() {}

    // Screens of the start-up flow (autoreleased, or null when they cannot be built).
    virtual BaseScene* createLogoScene() { return nullptr; }
    virtual BaseScene* createLoginScene() { return nullptr; }
    virtual void loginShowErrorTips(BaseScene* /*login*/, const std::string& /*text*/) {}
    virtual void loginTryLogin(BaseScene* /*login*/) {}
    virtual void loginAutoLoginFromWakeupPlatform(BaseScene* /*login*/) {}
    // The splash or the lobby.
    virtual bool isLogoOrStartScene(engine::Scene* /*scene*/) { return false; }

    // Update prompt.
    virtual bool isForceUpdate() { return false; }
    virtual engine::Node* createUpdateScene(bool /*force*/) { return nullptr; }
};
