/*
 * Ties the application's life cycle to the director, the sound manager and the message queue.
 * Launch prepares the view first, then makes the game controller once and lets it run the first
 * scene. Going to the background stops drawing and sound; coming back restores both and queues a
 * message, so that scenes hear of it through the pump.
 */
#include "frame/GameApplication.h"

#include "engine/Director.h"
#include "frame/BaseScene.h"
#include "frame/GameCtr.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "util/SoundManager.h"
#include "util/Utils.h"

using engine::Director;

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() {
    // The controller never joins the scene graph, so the reference from new is still held here and
    // has to be given up by hand.
    if (m_gameCtr) m_gameCtr->release();
    m_gameCtr = nullptr;
    Utils::unregisterConnChangeBroadcast();
}

GameApplication* GameApplication::getInstance() {
    return dynamic_cast<GameApplication*>(engine::Application::getInstance());
}

bool GameApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("ZorOdari"));
    // EXACT_FIT stretches the 1400 by 800 design to the whole view, so a screen that is not 7:4
    // shows it distorted.
    director->getOpenGLView()->setDesignResolutionSize(1400, 800,
                                                       engine::ResolutionPolicy::EXACT_FIT);
    Utils::delLoadingJNI();
    Utils::registerConnChangeBroadcast();
    director->setDisplayStats(false);
    // A repeated launch keeps the existing controller; a second one would add another key listener
    // and another pump.
    if (!m_gameCtr) m_gameCtr = new GameCtr(director);
    m_gameCtr->begGame();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    Director* director = Director::getInstance();
    director->stopAnimation();
    director->pause();
    SoundManager::getInstance()->PauseBackgroundMusic();
    SoundManager::getInstance()->PauseAllSoundEffect();
}

void GameApplication::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    director->resume();
    SoundManager::getInstance()->ResumeBackgroundMusic();
    SoundManager::getInstance()->ResumeAllSoundEffect();
    ManageMsg::Get()->appendMsg(MSG_ENTER_FOREGROUND, 0, nullptr, 0);
}

void GameApplication::nativeTVReceiveKeyCode(int keyCode) {
    engine::Scene* running = Director::getInstance()->getRunningScene();
    if (!running || !running->isVisible()) return;
    if (auto* scene = dynamic_cast<BaseScene*>(running)) scene->routeKeyCode(keyCode);
}

void GameApplication::End() {
    Director::getInstance()->end();
}
