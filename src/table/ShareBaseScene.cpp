/*
 * Carries a share from the button press to the messenger. onCardButton picks a target and sets
 * m_sharing, capture takes the picture asynchronously, and screenShotCallBack passes the written
 * path to ShareGameInfo, which hands it over. m_sharing blocks further presses meanwhile and is
 * cleared by the hand-over, a failed capture or a return to the foreground. initCard must have
 * succeeded before the buttons mean anything, since it finds and dresses them.
 */
#include "table/ShareBaseScene.h"

#include "engine/Director.h"
#include "frame/ManageMsg.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "frame/PanelPictures.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ShareManager.h"
#include "sdkbridge/ShareScreenParts.h"
#include "util/Utils.h"
#include "wire/ZorOdariCommProto.h"

namespace {}  // namespace

ShareBaseScene::~ShareBaseScene() = default;

// Empty on purpose of the hook: a panel that wants its buttons swapped for the share look during a
// capture has to override this, for instance by calling cardLook(hide).
void ShareBaseScene::updateScreen(bool) {}

void ShareBaseScene::screenShot(std::string name) {
    capture(engine::Rect(), std::move(name));
}

void ShareBaseScene::screenShot(const engine::Rect& rect, std::string name) {
    capture(rect, std::move(name));
}

void ShareBaseScene::capture(const engine::Rect& rect, std::string name) {
    // Set before the capture starts and cleared in both outcomes below. The failure path also
    // clears m_sharing, because ShareGameInfo, which would otherwise do so, is not reached.
    m_capturePending = true;
    ShareScreenParts::captureShareLook(
        this, rect, std::move(name), [this](bool hide) { updateScreen(hide); },
        [this](const std::string& path) {
            m_capturePending = false;
            screenShotCallBack(this, path);
        },
        [this] {
            m_capturePending = false;
            m_sharing = false;
        });
}

void ShareBaseScene::screenShotCallBack(BaseGame* scene, const std::string& path) {
    // Only a capture made for this very panel is shared; a path reported for another scene is
    // ignored.
    if (scene == this) ShareGameInfo(path);
}

void ShareBaseScene::ShareGameInfo(const std::string& path) {
    if (m_shareTarget < ShareManager::TARGET_PIM_FRIEND ||
        m_shareTarget > ShareManager::TARGET_SARVO_TIMELINE)
        return;
    if (!ShareManager::Get()->sharePicture(m_shareTarget, path))
        ShareScreenParts::notice(this, ShareScreenParts::kNoPicture);
    // Cleared whether or not the picture was accepted, so the player can press again after the
    // notice.
    m_sharing = false;
}

bool ShareBaseScene::initCard(const char* layout) {
    // The base must build the layout first, because the name lookups below search its nodes. A
    // failed layout ends here with the pointers still null.
    if (!BaseGame::init(layout)) return false;
    PanelPictures::addShareBackground(this);
    m_btnFriend = getNodeByName("btn_friend");
    m_btnCircle = getNodeByName("btn_circle");
    m_btnClose = getNodeByName("btn_close");
    m_panelBottom = getNodeByName("Panel_bottom");
    m_panelBottom2 = getNodeByName("Panel_bottom2");
    if (m_btnClose) addBtnEventListener(m_btnClose);
    ShareScreenParts::dressButtons(this, m_btnFriend, m_btnCircle);
    ShareScreenParts::dimShared(m_btnFriend, m_btnCircle);
    std::string level;
    // The level name comes back through the second argument; the return value is not used.
    Utils::getLvIndex(PlayerInfoModel::Get()->getMyInfo()->iRankPoint, level);
    ShareScreenParts::fillMyPanel(this, 5, "level", level);
    cardLook(false);
    scaleToFitScene(false);
    return true;
}

void ShareBaseScene::onCardButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Presses act on release only, and while a share is under way even the close button is
    // ignored.
    if (type != engine::ui::Widget::TouchEventType::ENDED || m_sharing) return;
    auto* w = dynamic_cast<engine::ui::Widget*>(sender);
    if (!w) return;
    if (w == m_btnClose) {
        closeCard();
    } else if (w == m_btnFriend || w == m_btnCircle) {
        ShareManager::Choice c = ShareManager::Get()->choose(w == m_btnCircle);
        // A negative target means no messenger can be used, so the notice is shown and m_sharing
        // stays false.
        if (c.target < 0) {
            ShareScreenParts::notice(this, c.notice);
            return;
        }
        m_shareTarget = c.target;
        m_sharing = true;
        screenShot("share.jpg");
    }
}

int ShareBaseScene::cardMessage(Msg* msg) {
    if (msg && msg->id == MSG_SHARE_RESULT) {
        const int param = static_cast<int>(msg->param);
        ShareScreenParts::noticeOnRunningScene(ShareScreenParts::resultNotice(param, true));
        // Parameter 0 is success. Targets 0 and 2 pass true (a friend or chat session), targets 1
        // and 3 pass false, so each kind is marked separately.
        if (param == 0)
            ShareScreenParts::markShared(m_shareTarget == ShareManager::TARGET_PIM_FRIEND ||
                                         m_shareTarget == ShareManager::TARGET_SARVO_SESSION);
    } else if (msg && msg->id == MSG_ENTER_FOREGROUND) {
        m_sharing = false;
    }
    // Runs for every message, a null one included, so a kind marked just above dims at once.
    ShareScreenParts::dimShared(m_btnFriend, m_btnCircle);
    return 1;
}

void ShareBaseScene::cardLook(bool hide) {
    if (m_panelBottom2) m_panelBottom2->setVisible(hide);
    if (m_panelBottom) m_panelBottom->setVisible(!hide);
    // Draws a frame now instead of waiting for the next one, so a capture that follows the call
    // finds the new look.
    engine::Director::getInstance()->drawScene();
}

void ShareBaseScene::closeCard() {
    // The message is posted before the removal, which may drop the last reference to this panel;
    // nothing may touch its members afterwards.
    ManageMsg::Get()->appendMsg(MSG_SHARE_CLOSED, 0, nullptr, 0);
    removeFromParent();
}
