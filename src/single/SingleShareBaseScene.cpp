/*
 * Carries a share from the button press to the platform's answer for the screens built on it. A
 * press picks a target, sets the busy flag and starts a capture; the finished picture goes to the
 * share manager, and the result comes back later as a message. The busy flag blocks further button
 * presses in between, so each way a capture can end has to clear it. Panels and buttons are looked
 * up by name and may be null, which the methods here tolerate by skipping them.
 */
#include "single/SingleShareBaseScene.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/TextureCache.h"
#include "engine/ui/Widget.h"
#include "frame/ManageMsg.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ShareManager.h"
#include "sdkbridge/ShareScreenParts.h"
#include "single/SingleShareTexts.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {

const char* const kDefaultShot = "share.jpg";

bool isFriendTarget(int target) {
    return target == SingleShareBaseScene::TARGET_PIM_FRIEND ||
           target == SingleShareBaseScene::TARGET_SARVO_FRIEND;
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

// The pending flag is raised before the call, since the callbacks are what lower it. On success
// the busy flag stays set until ShareGameInfo has handed the picture over; on failure nothing else
// follows, so it is cleared here. The callbacks hold this scene's pointer and need it alive when
// they run.
void SingleShareBaseScene::capture(const engine::Rect& rect, std::string name) {
    m_capturePending = true;
    ShareScreenParts::captureShareLook(
        this, rect, std::move(name), [this](bool shareLook) { updateScreen(shareLook); },
        [this](const std::string& path) {
            m_capturePending = false;
            screenShotCallBack(this, path);
        },
        [this] {
            m_capturePending = false;
            m_busy = 0;
        });
}

// A picture reported for another scene is ignored, and the busy flag then stays as it was.
void SingleShareBaseScene::screenShotCallBack(SingleBaseGame* scene, const std::string& path) {
    if (scene == this) ShareGameInfo(path);
}

void SingleShareBaseScene::ShareGameInfo(const std::string& path) {
    if (m_shareTarget >= TARGET_PIM_FRIEND && m_shareTarget <= TARGET_SARVO_TIMELINE) {
        // Targets here count from 1 and the manager's from 0, so TARGET_SARVO_FRIEND, 3, is passed
        // as 2.
        if (!ShareManager::Get()->sharePicture(m_shareTarget - 1, path))
            notice(ShareScreenParts::kNoPicture);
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

// Needs findSharePanels to have run: it works on the pointers stored there.
void SingleShareBaseScene::showButtonPanel() {
    if (m_panelBottom) m_panelBottom->setVisible(true);
    if (m_btnClose) {
        m_btnClose->setBright(true);
        addBtnEventListener(m_btnClose);
    }
    ShareScreenParts::dressButtons(this, m_btnFriend, m_btnCircle);
    updateBtn();
}

void SingleShareBaseScene::updateBtn() {
    ShareScreenParts::dimShared(m_btnFriend, m_btnCircle);
}

void SingleShareBaseScene::showSharePanel() {
    if (!m_panelBottom2) return;
    m_panelBottom2->setVisible(false);
    const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    std::string title;
    Utils::loadLevel(static_cast<int>(me->lPoints), title);
    // The rank line joins title and points, so 1200 points read as the title followed by "(1200)".
    ShareScreenParts::fillMyPanel(this, 5, "rank", title + "(" + std::to_string(me->lPoints) + ")");
}

void SingleShareBaseScene::switchLook(bool shareLook) {
    if (m_panelBottom2) m_panelBottom2->setVisible(shareLook);
    if (m_panelBottom) m_panelBottom->setVisible(!shareLook);
}

// Shifting the manager's choice up by one frees 0 to mean that no target was found: choice 0
// becomes 1, while a negative choice shows its notice and returns 0.
int SingleShareBaseScene::chooseTarget(bool circle) {
    ShareManager::Choice c = ShareManager::Get()->choose(circle);
    if (c.target < 0) {
        notice(c.notice);
        return 0;
    }
    return c.target + 1;
}

void SingleShareBaseScene::onShareResult(int param, bool anyNonZeroFails, bool busyEnds) {
    ShareScreenParts::noticeOnRunningScene(ShareScreenParts::resultNotice(param, anyNonZeroFails));
    // A param of 0 is success. The target is still the one set at the press, and it decides
    // whether the friend or the circle kind is marked; with no target in range nothing is marked.
    if (param == 0 && m_shareTarget >= TARGET_PIM_FRIEND && m_shareTarget <= TARGET_SARVO_TIMELINE)
        ShareScreenParts::markShared(isFriendTarget(m_shareTarget));
    if (busyEnds) m_busy = 0;
}

// The message is queued before the scene leaves its parent, because the removal may free this
// object. Callers must not touch members afterwards.
void SingleShareBaseScene::closeShare() {
    ManageMsg::Get()->appendMsg(MSG_SHARE_CLOSED, 0, nullptr, 0);
    removeFromParent();
}

void SingleShareBaseScene::notice(const std::string& text) {
    ShareScreenParts::notice(this, text);
}

int SingleShareBaseScene::takeMessage(Msg* msg, bool anyNonZeroFails, bool resultEndsBusy) {
    if (msg) {
        if (msg->id == MSG_SHARE_RESULT)
            onShareResult(static_cast<int>(msg->param), anyNonZeroFails, resultEndsBusy);
        else if (msg->id == MSG_ENTER_FOREGROUND)
            m_busy = 0;
    }
    // Runs for a null message too, so the buttons dim soon after a share was marked.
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
    // The reload has to come before loadTexture, or the widget could show the older picture cached
    // under the same name.
    engine::Director::getInstance()->getTextureCache()->reloadTexture(path);
    board->loadTexture(path);
}

void SingleShareBaseScene::onScreenshotButton(engine::Ref* sender, Widget::TouchEventType type) {
    // While busy, the close button is ignored as well, so a press on it cannot remove the scene in
    // the middle of a capture.
    if (type != Widget::TouchEventType::ENDED || m_busy) return;
    Widget* w = dynamic_cast<Widget*>(sender);
    if (!w) return;
    if (w == m_btnClose) {
        closeShare();
    } else if (w == m_btnFriend || w == m_btnCircle) {
        const int target = chooseTarget(w == m_btnCircle);
        // Without a target the earlier target and the idle state stay, and the player can press
        // again.
        if (!target) return;
        m_shareTarget = target;
        m_busy = 1;
        screenShot(kDefaultShot);
    }
}
