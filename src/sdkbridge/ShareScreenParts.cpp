/*
 * Gives the share screens their common steps: dressing and dimming the two share buttons, filling
 * the player's panel, taking the screenshot and showing notices. The functions keep no state of
 * their own; the login type comes from ShareManager, and the shared flags live in GameInfoModel,
 * where markShared sets what dimShared later reads. Panel nodes are looked up by name and skipped
 * when absent.
 */
#include "sdkbridge/ShareScreenParts.h"

#include "engine/Director.h"
#include "frame/BaseScene.h"
#include "frame/DialogNewScene.h"
#include "frame/PanelPictures.h"
#include "models/GameInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ShareManager.h"
#include "session/IPlatformBridge.h"
#include "util/StringHelper.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace ShareScreenParts {
namespace {

void setPictures(Widget* w, const std::string& stem) {
    if (auto* b = dynamic_cast<engine::ui::Button*>(w))
        b->loadTextures(stem + "F.png", stem + "P.png", stem + "G.png");
}

}  // namespace

void dressButtons(BaseScene* scene, Widget* friendButton, Widget* circleButton) {
    const int type = ShareManager::Get()->getLoginType();
    const bool second = ShareManager::usesSecondMessenger(type);
    setPictures(friendButton, second ? "chess_gameover_common/button_sv_fri_"
                                     : "chess_gameover_common/button_pim_fri_");
    setPictures(circleButton, second ? "chess_gameover_common/button_sv_circle_"
                                     : "chess_gameover_common/button_pim_circle_");
    for (Widget* b : {friendButton, circleButton}) {
        if (!b) continue;
        // Guests get the second messenger's pictures too, but their buttons stay hidden and
        // receive no listener.
        const bool shown = type != IPlatformBridge::LOGIN_TYPE_GUEST;
        b->setVisible(shown);
        if (shown) scene->addBtnEventListener(b);
    }
}

void dimShared(Widget* friendButton, Widget* circleButton) {
    GameInfoModel* model = GameInfoModel::Get();
    // This only dims; a button is not made bright again when its flag is 0.
    if (friendButton && model->friendShared) {
        friendButton->setBright(false);
        friendButton->setTouchEnabled(false);
    }
    if (circleButton && model->circleShared) {
        circleButton->setBright(false);
        circleButton->setTouchEnabled(false);
    }
}

void fillMyPanel(BaseScene* scene, int nameChars, const char* rankLabel,
                 const std::string& rankText) {
    const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    if (Widget* slot = scene->getNodeByName("image_head")) {
        // Cleared first so that filling the panel again does not stack heads; the new head sits at
        // the middle of the slot's content size.
        slot->removeAllChildren();
        if (engine::Sprite* head = PanelPictures::roundHead(me->sHeadUrl)) {
            head->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
            slot->addChild(head);
        }
        slot->setVisible(true);
    }
    if (auto* nick = dynamic_cast<engine::ui::Text*>(scene->getNodeByName("nick"))) {
        nick->setString(StringHelper::clipStringByHanziNumber(me->sName, nick, nameChars));
        Utils::setTextMediumFont(nick);
    }
    if (!rankLabel) return;
    if (auto* rank = dynamic_cast<engine::ui::Text*>(scene->getNodeByName(rankLabel)))
        rank->setString(rankText);
}

std::string resultNotice(int param, bool anyNonZeroFails) {
    // With anyNonZeroFails false, -1 gives kNotSent while -2 gives an empty text, which
    // noticeOnRunningScene takes as nothing to show.
    if (param == 0) return kSent;
    if (anyNonZeroFails || param == -1) return kNotSent;
    return "";
}

void noticeOnRunningScene(const std::string& text) {
    if (text.empty()) return;
    // The text is captured by value because the caller's string may be gone when this runs. The
    // scene is looked up only then, so the notice lands on whichever is running at that time.
    engine::Director::getInstance()->runOnEngineThread([text] {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running) return;
        if (DialogNewScene* d = DialogNewScene::create(103, 214, 2, text)) running->addChild(d, 10);
    });
}

void captureShareLook(engine::Node* node, const engine::Rect& rect, std::string name,
                      const std::function<void(bool)>& look,
                      std::function<void(const std::string&)> written, std::function<void()> gone) {
    if (name.empty()) name = "share.jpg";
    // Matched by the release that ends the callback, after written or gone has run, so the capture
    // must answer exactly once for the count to balance. look is used only during this function,
    // so a reference is enough, while written and gone are moved into the callback.
    node->retain();
    look(true);
    engine::Director::getInstance()->captureScreenNow(
        rect,
        [node, written = std::move(written), gone = std::move(gone)](const std::string& path) {
            if (node->getParent())
                written(path);
            else
                gone();
            node->release();
        },
        name);
    look(false);
}

void notice(BaseScene* scene, const std::string& text) {
    if (DialogNewScene* d = DialogNewScene::create(103, 214, 2, text)) scene->addChild(d, 10);
}

void markShared(bool friendKind) {
    if (friendKind)
        GameInfoModel::Get()->friendShared = 1;
    else
        GameInfoModel::Get()->circleShared = 1;
}

}  // namespace ShareScreenParts
