#pragma once
#include <vector>

class BaseScene;
class MsgHandle;

// Offers the queued messages to the listening scenes once per frame. Engine thread only.
class MsgDispatcher {
  public:
    static MsgDispatcher* getInstance();
    virtual ~MsgDispatcher();

    void addSceneListener(BaseScene* scene);
    void insertSceneListener(BaseScene* scene, int index);
    void removeSceneListener(BaseScene* scene);
    int getScenesCount() const;
    BaseScene* getScene(int index) const;
    int getSceneIndexOf(BaseScene* scene) const;

    // The per-frame pump: each message queued when the pass begins goes to the visible scenes,
    // newest registration first, until one takes it, then always to the global handler.
    void dispatchMsg(float dt);

    // The handler that sees every message after the scenes; null restores MsgHandle::Get().
    void setGlobalHandler(MsgHandle* handler) { m_globalHandler = handler; }

    void removeRegisterMsg(int) {}
    void clearRegisterMsg() {}

  private:
    MsgDispatcher();
    std::vector<BaseScene*> m_listeners;
    MsgHandle* m_globalHandler = nullptr;
};
