#pragma once
// The base of every screen, panel and dialog.
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"
#include "util/NetDataLoaderDelegate.h"

class Msg;
class TouchLayer;

class BaseScene : public engine::Scene, public NetDataLoaderDelegate {
  public:
    BaseScene();
    ~BaseScene() override;

    using engine::Scene::init;
    // Loads the layout (when the path is not null) into m_rootWidget; false when the engine
    // scene cannot initialise or the layout cannot be loaded.
    virtual bool init(const char* layoutPath);
    // Non-zero: the message was taken and older scenes do not see it.
    virtual int execute(Msg* msg);
    // Forwards to m_notifyTarget when it is set.
    virtual void notifyEvent(BaseScene* sender, int eventId, int result);
    // Called once, after the first frame in which the scene (or a panel directly on the
    // running scene) was drawn.
    virtual void layoutAfterVisit(engine::EventCustom* event);
    virtual int onKeyBackReleased();
    virtual void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual bool onTouchBegan(engine::Node* node);
    virtual void onTouchMoved(engine::Node* node);
    virtual void onTouchEnded(engine::Node* node);
    virtual void onTouchCancelled(engine::Node* node);
    void onNetDataLoader(const char* path, unsigned int size) override;
    virtual engine::Sprite* getSpriteByID(int id);
    // 4 (back) calls onKeyBackReleased; other codes are ignored.
    virtual void receiveKeyCode(int keyCode);
    // Where a remote key goes (the host's key path calls it on the running screen): to the
    // front-most dialog anywhere on the screen that answers keys, tagged or not, else to the
    // screen's own receiveKeyCode. So a notice laid over any screen takes the remote.
    void routeKeyCode(int keyCode);
    // The back key of the host's keyboard: the front-most dialog first, then the newest panel
    // that takes it, then the screen.
    void routeBackKey();
    // The dialog drawn in front of all others in this screen's tree that answers keys, or null.
    BaseScene* frontDialog();
    virtual void relayoutControls();

    void update(float dt) override;

    void addBtnEventListener(engine::ui::Widget* widget);
    void removeBtnEventListener(engine::ui::Widget* widget);
    engine::ui::Widget* getNodeByName(const char* name);
    void scaleToFitScene(bool center);
    // A picture stretched over the whole visible area, centred, behind everything (z 0);
    // null (and nothing added) when it cannot be loaded.
    engine::Sprite* addFullScreenBackground(const char* picture);
    void hideImage(engine::ui::Widget* image);
    void showImage(engine::ui::Widget* image);
    engine::Node* addTouchEvent(engine::Node* node);
    void remTouchEvent(engine::Node* node);
    void clearAllTouchEvents();
    void menuCloseCallback(engine::Ref* sender);

    BaseScene* m_notifyTarget = nullptr;
    TouchLayer* m_touchLayer = nullptr;
    engine::EventListenerCustom* m_afterVisitListener = nullptr;
    engine::ui::Widget* m_rootWidget = nullptr;

  private:
    void onAfterVisit(engine::EventCustom* event);
    void dropAfterVisitListener();
};

// create() of a screen: construct, init(), hand to reference counting; null when init fails.
template <typename T>
T* createScene() {
    T* scene = new T();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
