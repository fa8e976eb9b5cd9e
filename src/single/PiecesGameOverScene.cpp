/*
 * Shows the end of a puzzle game and turns the player's choice into an event number for
 * notifyEvent. init hides the buttons and assumes a loss; setGameOverResult must follow to choose
 * the picture, sound and buttons of the real result. Touches and remote keys meet in the same
 * events, such as 505 for the rechallenge button. While m_shareOpen is set, touches and keys other
 * than Back are ignored, until Back or MSG_SHARE_CLOSED clears it.
 */
#include "single/PiecesGameOverScene.h"

#include "board/RemoteKey.h"
#include "board/TwoButtonFocus.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "engine/ui/Widget.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "models/PVEInfoModel.h"
#include "single/CampaignRules.h"
#include "util/SoundManager.h"

using engine::ui::Widget;

PiecesGameOverScene* PiecesGameOverScene::create() {
    return createScene<PiecesGameOverScene>();
}

PiecesGameOverScene::~PiecesGameOverScene() = default;

bool PiecesGameOverScene::init() {
    if (!SingleBaseGame::init("chess_piecesgameover_new/piecesgameover.ExportJson")) return false;
    m_close = getNodeByName("btn_close");
    m_close2 = getNodeByName("btn_close2");
    m_close3 = getNodeByName("btn_close3");
    m_rechallenge = getNodeByName("btn_rechallenge");
    // With these hidden first, setGameOverResult only has to show the buttons of one result.
    // hideButton accepts null, so a missing widget is skipped.
    for (const char* name :
         {"btn_close", "btn_close2", "btn_close3", "btn_share", "btn_help", "btn_rechallenge",
          "btn_save", "btn_save2", "btn_share1", "btn_share2"})
        hideButton(getNodeByName(name));
    m_closeSelect = getNodeByName("close_select");
    m_saveSelect = getNodeByName("save_select");
    m_close3Select = getNodeByName("btn_close3_select");
    if (m_closeSelect) m_closeSelect->setVisible(true);
    for (Widget* w : {m_saveSelect, m_close3Select})
        if (w) w->setVisible(false);
    // The panel's layout is shared with free play; the puzzle's title names no opponent.
    if (Widget* vs = getNodeByName("label_vs")) vs->setVisible(false);
    m_imageResult = getNodeByName("image_result");
    if (m_imageResult) m_imageResult->setVisible(true);
    m_imageLight = getNodeByName("image_light");
    if (auto* light = dynamic_cast<engine::ui::ImageView*>(m_imageLight)) {
        light->loadTexture("chess_gameover_common/light.png");
        light->setVisible(true);
    }
    scaleToFitScene(false);
    // Focus 1 is the close button and 2 the rechallenge button. m_result is 0 for a win and 1
    // otherwise.
    m_focus = 1;
    m_result = 1;
    return true;
}

// Visibility, touch and listener are switched together here and in hideButton, so a button out of
// sight does not react.
void PiecesGameOverScene::showButton(Widget* button) {
    if (!button) return;
    button->setVisible(true);
    button->setTouchEnabled(true);
    addBtnEventListener(button);
}

void PiecesGameOverScene::hideButton(Widget* button) {
    if (!button) return;
    button->setVisible(false);
    button->setTouchEnabled(false);
    removeBtnEventListener(button);
}

// The chapter is the one last chosen in the model; levelId supplies only the level number. Chapter
// indexes count from 0, so index 0 with level number 3 and no chapter name gives "残局第1章第3关"; a
// named chapter puts its name and a dash before "第3关".
std::string PiecesGameOverScene::levelTitle(int levelId) {
    PVEInfoModel* model = PVEInfoModel::Get();
    int chapter = model->getLastChooseChapter();
    ZorOdariClientConfig::TPVEChapter record;
    // The number a player reads, whatever the configuration's first id.
    const std::string level = std::to_string(campaign::levelNumber(model->getPVEConfig(), levelId));
    if (model->getChapterByIndex(chapter, record) && !record.sChapterName.empty())
        return record.sChapterName + "-第" + level + "关";
    return "残局第" + std::to_string(chapter + 1) + "章第" + level + "关";
}

// Meant for a freshly built panel: it shows the buttons of this result but does not hide those of
// the other.
void PiecesGameOverScene::setGameOverResult(GAMEOVERSTATE state, const std::string& screenshot,
                                            const std::string& picture, int levelId, int moves) {
    m_moves = moves;
    auto* result = dynamic_cast<engine::ui::ImageView*>(m_imageResult);
    if (state == GAMEOVER_WIN) {
        m_result = 0;
        if (result) result->loadTexture("chess_piecesgameover_new/result_text_Bvictory.png");
        if (m_imageLight) m_imageLight->setVisible(true);
        showButton(m_close2);
        // The win layout has its own focus frame, so the default one is swapped out. m_focus stays
        // 1 and Ok still closes.
        if (m_closeSelect) m_closeSelect->setVisible(false);
        if (m_close3Select) m_close3Select->setVisible(true);
        SoundManager::getInstance()->playGameWin();
    } else {
        // A draw is shown and kept as a loss.
        m_result = 1;
        if (result) result->loadTexture("chess_piecesgameover_new/result_text_Blose.png");
        if (m_imageLight) m_imageLight->setVisible(false);
        showButton(m_close);
        showButton(m_rechallenge);
        SoundManager::getInstance()->playGameLose();
    }
    m_levelId = levelId;
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("label_levelname")))
        title->setString(levelTitle(levelId));
    // A screenshot written again under the same name would otherwise keep showing the cached
    // image.
    if (!screenshot.empty())
        engine::Director::getInstance()->getTextureCache()->reloadTexture(screenshot);
    m_picture = picture;
}

int PiecesGameOverScene::execute(Msg* msg) {
    if (msg && msg->id == MSG_SHARE_CLOSED) {
        m_shareOpen = false;
        return 1;
    }
    return 0;
}

void PiecesGameOverScene::close() {
    // A draw has m_result 1, so it leaves with 504 like a loss.
    notifyEvent(this, m_result == 0 ? 503 : 504, 0);
}

int PiecesGameOverScene::onKeyBackReleased() {
    // With the share card open, Back removes just the card and the panel stays. The flag is
    // cleared even if no child has the tag, so input cannot stay blocked.
    if (m_shareOpen) {
        if (engine::Node* share = getChildByTag(kShareTag)) share->removeFromParent();
        m_shareOpen = false;
        return 1;
    }
    notifyEvent(this, 503, 0);
    return 1;
}

void PiecesGameOverScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    // Acting on ENDED alone makes one press count once, not again for its begin and move events.
    if (type != Widget::TouchEventType::ENDED || m_shareOpen) return;
    if (sender == m_close || sender == m_close2 || sender == m_close3)
        close();
    else if (sender == m_rechallenge)
        notifyEvent(this, 505, 0);
}

// A focus other than 1 or 2 has no frame and changes nothing.
void PiecesGameOverScene::TvSetFocus(int focus, bool show) {
    Widget* frame = focus == 1 ? m_closeSelect : (focus == 2 ? m_saveSelect : nullptr);
    if (frame) frame->setVisible(show);
}

void PiecesGameOverScene::receiveKeyCode(int keyCode) {
    // Back must pass so the remote can close the card; other keys would act on the panel beneath
    // it.
    if (m_shareOpen && keyCode != RemoteKey::Back) return;
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Left:
        case RemoteKey::Right:
            // The second button counts only while rechallenge is visible, which is after a loss or
            // draw.
            moveTwoButtonFocus(m_focus, keyCode, m_rechallenge && m_rechallenge->isVisible(),
                               [this](int button, bool visible) { TvSetFocus(button, visible); });
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            // Visibility is not checked here, so m_focus has to be 1 whenever rechallenge is
            // hidden.
            if (m_focus == 1)
                close();
            else
                notifyEvent(this, 505, 0);
            break;
        default:
            break;
    }
}
