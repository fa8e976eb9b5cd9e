/*
 * Keeps the scenes in registration order and passes queued messages to them from the back, so the
 * newest scene is asked first. Scenes are held as plain pointers and must unregister before they
 * die. A pass works on the messages present at its start and removes them at its end, which keeps
 * each record valid while handlers run.
 */
#include "frame/MsgDispatcher.h"

#include <algorithm>

#include "frame/BaseScene.h"
#include "frame/ManageMsg.h"
#include "frame/MsgHandle.h"

MsgDispatcher* MsgDispatcher::getInstance() {
    // Never destroyed: a scene that goes during the program's exit still unregisters safely.
    static MsgDispatcher* const instance = new MsgDispatcher();
    return instance;
}

MsgDispatcher::MsgDispatcher() = default;

MsgDispatcher::~MsgDispatcher() = default;

void MsgDispatcher::addSceneListener(BaseScene* scene) {
    insertSceneListener(scene, getScenesCount());
}

void MsgDispatcher::insertSceneListener(BaseScene* scene, int index) {
    if (!scene || getSceneIndexOf(scene) >= 0) return;
    if (index >= 0 && index < getScenesCount())
        m_listeners.insert(m_listeners.begin() + index, scene);
    else
        m_listeners.push_back(scene);
}

void MsgDispatcher::removeSceneListener(BaseScene* scene) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), scene);
    if (it != m_listeners.end()) m_listeners.erase(it);
}

int MsgDispatcher::getScenesCount() const {
    return static_cast<int>(m_listeners.size());
}

BaseScene* MsgDispatcher::getScene(int index) const {
    if (index < 0 || index >= getScenesCount()) return nullptr;
    return m_listeners[static_cast<size_t>(index)];
}

int MsgDispatcher::getSceneIndexOf(BaseScene* scene) const {
    for (int i = getScenesCount() - 1; i >= 0; --i)
        if (m_listeners[static_cast<size_t>(i)] == scene) return i;
    return -1;
}

void MsgDispatcher::dispatchMsg(float) {
    ManageMsg* queue = ManageMsg::Get();
    // Fixes the size of the pass: messages that handlers append wait for the next frame, so a
    // handler that queues a follow-up cannot keep this loop running.
    const int n = queue->getMsgsCount();
    if (n == 0) return;
    std::vector<BaseScene*> offered;
    for (int i = 0; i < n; ++i) {
        Msg* msg = queue->getMsg(i);
        if (!msg) continue;
        // A scene's execute may create or destroy scenes: walk the live list by index and
        // never offer one message twice to the same scene when the list shifts under us.
        offered.clear();
        for (int j = getScenesCount() - 1; j >= 0; --j) {
            // Handlers may have shortened the list. If five scenes shrink to two after j = 4, j
            // drops to 3 and is pulled back to 1; an emptied list gives -1 and ends the walk.
            if (j >= getScenesCount()) j = getScenesCount() - 1;
            if (j < 0) break;
            BaseScene* scene = getScene(j);
            if (!scene || !scene->isVisible()) continue;
            if (std::find(offered.begin(), offered.end(), scene) != offered.end()) continue;
            // Recorded before execute, since the scene may be destroyed by it; afterwards the
            // pointer is only compared, not followed.
            offered.push_back(scene);
            if (scene->execute(msg) != 0) break;
        }
        (m_globalHandler ? m_globalHandler : MsgHandle::Get())->execute(msg);
    }
    // With n = 3 and one message appended during the pass, the three in front go and the new one
    // stays.
    for (int i = 0; i < n; ++i) queue->removeMsg(0);
    if (queue->getMsgsCount() == 0) queue->removeMsgAll();
}
