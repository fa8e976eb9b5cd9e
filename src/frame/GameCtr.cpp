/*
 * Connects the engine's scheduler and keyboard events to the frame. Construction registers the key
 * listener, starts the session and then schedules the pump, which drains the message queue through
 * MsgDispatcher; the first scene starts separately in begGame().
 */
#include "frame/GameCtr.h"

#include <algorithm>
#include <vector>

#include "engine/Director.h"
#include "frame/BaseScene.h"
#include "frame/FrameServices.h"
#include "frame/MsgDispatcher.h"

using engine::Director;

namespace {
constexpr const char* kPumpKey = "GameCtr::scheduleSelectorUpdate";
}

GameCtr::GameCtr(Director* director) : m_director(director) {
    init();
    m_keyListener = engine::EventListenerKeyboard::create();
    m_keyListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        onKeyReleased(code, e);
    };
    // Holds a reference of its own, so the pointer is still valid when the destructor removes the
    // listener.
    m_keyListener->retain();
    m_director->getEventDispatcher()->addEventListenerWithFixedPriority(m_keyListener, -1);
    // The real services must be installed before this constructor runs, or the default does
    // nothing and no session starts.
    FrameServices::get()->initSession();
    m_director->getScheduler()->schedule([this](float dt) { scheduleSelectorUpdate(dt); }, this,
                                         0.0f, false, kPumpKey);
}

GameCtr::~GameCtr() {
    // The director may already be gone at process end.
    if (Director::peekInstance() == m_director) {
        // Both callbacks capture this, so they must be gone before the object is.
        m_director->getScheduler()->unschedule(kPumpKey, this);
        m_director->getEventDispatcher()->removeEventListener(m_keyListener);
    }
    m_keyListener->release();
}

bool GameCtr::init() {
    return engine::Node::init();
}

void GameCtr::scheduleSelectorUpdate(float dt) {
    MsgDispatcher::getInstance()->dispatchMsg(dt);
}

void GameCtr::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event*) {
    if (keyCode != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    if (auto* running = dynamic_cast<BaseScene*>(m_director->getRunningScene()))
        running->routeBackKey();
}

void GameCtr::begGame() {
    BaseScene* first = FrameServices::get()->createLogoScene();
    if (first) m_director->runWithScene(first);
}
