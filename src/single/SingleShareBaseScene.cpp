#include "single/SingleShareBaseScene.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/TextureCache.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/ManageMsg.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "frame/PanelPictures.h"
#include "models/GameInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ShareManager.h"
#include "session/IPlatformBridge.h"
#include "single/SingleShareTexts.h"
#include "util/StringHelper.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {

const char* const kDefaultShot = "share.jpg";

bool isFriendTarget(int target) {
    return target == SingleShareBaseScene::TARGET_PIM_FRIEND ||
           target == SingleShareBaseScene::TARGET_SARVO_FRIEND;
}

void setButtonPictures(Widget* w, const std::string& stem) {
    if (auto* b = dynamic_cast<engine::ui::Button*>(w))
        b->loadTextures(stem + "F.png", stem + "P.png", stem + "G.png");
}

}  // namespace

SingleShareBaseScene::~SingleShareBaseScene() = default;

void SingleShareBaseScene::updateScreen(bool) {}

void SingleShareBaseScene::screenShot(std::string name) {
    capture(engine::Rect(), std::move(name));
}

void SingleShareBaseScene::screenShot(const engine::Rect& rect, std::string name) {
    capture(rect, std::move(name));
}

void SingleShareBaseScene::capture(const engine::Rect& rect, std::string name) {
    if (name.empty()) name = kDefaultShot;
    // The scene stays alive until its answer came; a scene taken off the screen by then
    // shares nothing.
    retain();
    m_capturePending = true;
    updateScreen(true);
    engine::Director::getInstance()->captureScreenNow(
        rect,
        [this](const std::string& path) {
            m_capturePending = false;
            if (getParent())
                screenShotCallBack(this, path);
            else
                m_busy = 0;
            release();
        },
        name);
    updateScreen(false);
}

void SingleShareBaseScene::screenShotCallBack(SingleBaseGame* scene, const std::string& path) {
    if (scene == this) ShareGameInfo(path);
}

void SingleShareBaseScene::ShareGameInfo(const std::string& path) {
    if (m_shareTarget >= TARGET_PIM_FRIEND && m_shareTarget <= TARGET_SARVO_TIMELINE) {
        if (!ShareManager::Get()->sharePicture(m_shareTarget - 1, path))
            notice(SingleShareTexts::kNoPicture);
    }
    m_busy = 0;
}

void SingleShareBaseScene::findSharePanels() {
    m_btnFriend = getNodeByName("btn_friend");
    m_btnCircle = getNodeByName("btn_circle");
    m_btnClose = getNodeByName("btn_close");
    m_panelBottom = getNodeByName("Panel_bottom");
    m_panelBottom2 = getNodeByName("Panel_bottom2");
}

void SingleShareBaseScene::showButtonPanel() {
    if (m_panelBottom) m_panelBottom->setVisible(true);
    if (m_btnClose) {
        m_btnClose->setBright(true);
        addBtnEventListener(m_btnClose);
    }
    const int type = ShareManager::Get()->getLoginType();
    const bool second = ShareManager::usesSecondMessenger(type);
    setButtonPictures(m_btnFriend, second ? "chess_gameover_common/button_sv_fri_"
                                          : "chess_gameover_common/button_pim_fri_");
    setButtonPictures(m_btnCircle, second ? "chess_gameover_common/button_sv_circle_"
                                          : "chess_gameover_common/button_pim_circle_");
    for (Widget* b : {m_btnFriend, m_btnCircle}) {
        if (!b) continue;
        if (type == IPlatformBridge::LOGIN_TYPE_GUEST) {
            b->setVisible(false);
            continue;
        }
        b->setVisible(true);
        addBtnEventListener(b);
    }
    updateBtn();
}

void SingleShareBaseScene::updateBtn() {
    GameInfoModel* model = GameInfoModel::Get();
    if (m_btnFriend && model->friendShared) {
        m_btnFriend->setBright(false);
        m_btnFriend->setTouchEnabled(false);
    }
    if (m_btnCircle && model->circleShared) {
        m_btnCircle->setBright(false);
        m_btnCircle->setTouchEnabled(false);
    }
}

void SingleShareBaseScene::showSharePanel() {
    if (!m_panelBottom2) return;
    m_panelBottom2->setVisible(false);
    const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    if (Widget* slot = getNodeByName("image_head")) {
        slot->removeAllChildren();
        if (engine::Sprite* head = PanelPictures::roundHead(me->sHeadUrl)) {
            head->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
            slot->addChild(head);
        }
        slot->setVisible(true);
    }
    if (auto* nick = dynamic_cast<engine::ui::Text*>(getNodeByName("nick"))) {
        nick->setString(StringHelper::clipStringByHanziNumber(me->sName, nick, 5));
        Utils::setTextMediumFont(nick);
    }
    if (auto* rank = dynamic_cast<engine::ui::Text*>(getNodeByName("rank"))) {
        std::string title;
        Utils::loadLevel(static_cast<int>(me->lPoints), title);
        rank->setString(title + "(" + std::to_string(me->lPoints) + ")");
    }
}

void SingleShareBaseScene::switchLook(bool shareLook) {
    if (m_panelBottom2) m_panelBottom2->setVisible(shareLook);
    if (m_panelBottom) m_panelBottom->setVisible(!shareLook);
}

int SingleShareBaseScene::chooseTarget(bool circle) {
    ShareManager::Choice c = ShareManager::Get()->choose(circle);
    if (c.target < 0) {
        notice(c.notice);
        return 0;
    }
    return c.target + 1;
}

void SingleShareBaseScene::onShareResult(int param, bool anyNonZeroFails, bool busyEnds) {
    const std::string text = SingleShareTexts::shareResultNotice(param, anyNonZeroFails);
    if (!text.empty()) {
        engine::Director::getInstance()->runOnEngineThread([text] {
            engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            if (!running) return;
            if (DialogNewScene* d = DialogNewScene::create(103, 214, 2, text))
                running->addChild(d, 10);
        });
    }
    if (param == 0) {
        GameInfoModel* model = GameInfoModel::Get();
        if (isFriendTarget(m_shareTarget))
            model->friendShared = 1;
        else if (m_shareTarget >= TARGET_PIM_FRIEND && m_shareTarget <= TARGET_SARVO_TIMELINE)
            model->circleShared = 1;
    }
    if (busyEnds) m_busy = 0;
}

void SingleShareBaseScene::closeShare() {
    ManageMsg::Get()->appendMsg(MSG_SHARE_CLOSED, 0, nullptr, 0);
    removeFromParent();
}

void SingleShareBaseScene::notice(const std::string& text) {
    if (DialogNewScene* d = DialogNewScene::create(103, 214, 2, text)) addChild(d, 10);
}

int SingleShareBaseScene::takeMessage(Msg* msg, bool anyNonZeroFails, bool resultEndsBusy) {
    if (msg) {
        if (msg->id == MSG_SHARE_RESULT)
            onShareResult(static_cast<int>(msg->param), anyNonZeroFails, resultEndsBusy);
        else if (msg->id == MSG_ENTER_FOREGROUND)
            m_busy = 0;
    }
    updateBtn();
    return 1;
}

void SingleShareBaseScene::createBoardCardUI() {
    m_chessboard = getNodeByName("image_chessboard");
    m_imageResult = getNodeByName("image_result");
    for (Widget* w : {m_chessboard, m_imageResult})
        if (w) w->setVisible(true);
    m_levelName = getNodeByName("label_levelname");
    findSharePanels();
    showButtonPanel();
    showSharePanel();
    scaleToFitScene(false);
}

void SingleShareBaseScene::showBoardPicture(const std::string& path) {
    auto* board = dynamic_cast<engine::ui::ImageView*>(m_chessboard);
    if (!board || path.empty()) return;
    engine::Director::getInstance()->getTextureCache()->reloadTexture(path);
    board->loadTexture(path);
}

void SingleShareBaseScene::onScreenshotButton(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || m_busy) return;
    Widget* w = dynamic_cast<Widget*>(sender);
    if (!w) return;
    if (w == m_btnClose) {
        closeShare();
    } else if (w == m_btnFriend || w == m_btnCircle) {
        const int target = chooseTarget(w == m_btnCircle);
        if (!target) return;
        m_shareTarget = target;
        m_busy = 1;
        screenShot(kDefaultShot);
    }
}
