/*
 * Shows the end of a free-play game as a panel on the table and carries the player's choice back
 * to it. init hides the buttons, then setGameOverResult, called once by the table, picks picture,
 * light, sound and the buttons to show. Touch and remote control meet in onBtnEventCallBack, which
 * sends close or save as a numbered event through notifyEvent. On a save the table answers through
 * setSaveOutcome while that call is still running, and the panel then shows the matching notice.
 */
#include "single/DanjiGameOverScene.h"

#include "board/RemoteKey.h"
#include "board/TwoButtonFocus.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "single/SingleRules.h"
#include "util/SoundManager.h"
#include "util/Utils.h"

using engine::ui::Widget;

DanjiGameOverScene* DanjiGameOverScene::create() {
    return createScene<DanjiGameOverScene>();
}

DanjiGameOverScene::~DanjiGameOverScene() = default;

bool DanjiGameOverScene::init() {
    if (!SingleBaseGame::init("chess_piecesgameover_new/piecesgameover.ExportJson")) return false;
    m_shareBusy = false;
    // 0 stands for a win, 1 for a loss and 2 for a draw; until setGameOverResult runs the panel
    // counts as a loss.
    m_result = 1;
    createUI();
    return true;
}

void DanjiGameOverScene::createUI() {
    m_btnClose = getNodeByName("btn_close");
    m_btnClose2 = getNodeByName("btn_close2");
    m_btnClose3 = getNodeByName("btn_close3");
    m_btnRechallenge = getNodeByName("btn_rechallenge");
    m_btnSave = getNodeByName("btn_save");
    m_btnSave2 = getNodeByName("btn_save2");
    for (Widget* b :
         {m_btnClose, m_btnClose2, m_btnClose3, m_btnRechallenge, m_btnSave, m_btnSave2})
        hideButton(b);
    m_saveSelect = getNodeByName("save_select");
    m_closeSelect = getNodeByName("close_select");
    if (m_saveSelect) m_saveSelect->setVisible(false);
    // 1 is the close button and 2 the save button, here and in setFocus, cancelFocus and the Ok
    // key.
    m_focus = 1;
    m_imageResult = getNodeByName("image_result");
    if (m_imageResult) {
        m_imageResult->setVisible(true);
        m_imageResult->setContentSize(engine::Size(200, 90));
    }
    m_imageLight = getNodeByName("image_light");
    if (auto* light = dynamic_cast<engine::ui::ImageView*>(m_imageLight)) {
        light->loadTexture("chess_gameover_common/light.png");
        light->setVisible(true);
    }
    m_levelName = getNodeByName("label_levelname");
    m_reason = getNodeByName("label_reason");
    if (m_reason) m_reason->setVisible(false);
    scaleToFitScene(false);
}

// Visibility, touch and listener change together here and in hideButton, so a hidden button does
// not react. A button the layout lacks arrives as null and is passed over.
void DanjiGameOverScene::showButton(Widget* button) {
    if (!button) return;
    button->setVisible(true);
    button->setTouchEnabled(true);
    addBtnEventListener(button);
}

void DanjiGameOverScene::hideButton(Widget* button) {
    if (!button) return;
    button->setVisible(false);
    button->setTouchEnabled(false);
    removeBtnEventListener(button);
}

std::string DanjiGameOverScene::titleFor(int difficulty) {
    return resultPanelTitle(difficulty);
}

void DanjiGameOverScene::showGuan(int difficulty) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_levelName)) {
        label->setString(titleFor(difficulty));
        Utils::setTextMediumFont(label);
    }
}

// A state that is neither draw nor win is shown as a loss. The function only adds buttons and
// hides none, so it counts on the hidden buttons that createUI leaves.
void DanjiGameOverScene::setGameOverResult(GAMEOVERSTATE state, const std::string& picturePath,
                                           const std::string&, int difficulty,
                                           const std::string& drawReason) {
    auto* result = dynamic_cast<engine::ui::ImageView*>(m_imageResult);
    if (m_reason) m_reason->setVisible(false);
    if (state == GAMEOVER_DRAW) {
        // Nobody lost: no losing sound, and the panel says why the game was drawn.
        if (result) result->loadTexture("chess_gameover_common/result_text_draw.png");
        if (m_imageLight) m_imageLight->setVisible(false);
        showButton(m_btnClose);
        showButton(m_btnSave);
        m_result = 2;
        if (auto* reason = dynamic_cast<engine::ui::Text*>(m_reason)) {
            reason->setString(drawReason);
            reason->setVisible(!drawReason.empty());
        }
    } else if (state == GAMEOVER_WIN) {
        if (result) result->loadTexture("chess_gameover_common/result_text_win.png");
        if (m_imageLight) m_imageLight->setVisible(true);
        showButton(m_btnClose);
        showButton(m_btnSave);
        m_result = 0;
        SoundManager::getInstance()->playGameWin();
    } else {
        if (result) result->loadTexture("chess_gameover_common/result_text_lose.png");
        if (m_imageLight) m_imageLight->setVisible(false);
        showButton(m_btnClose);
        showButton(m_btnSave);
        m_result = 1;
        SoundManager::getInstance()->playGameLose();
    }
    m_difficulty = difficulty;
    showGuan(difficulty);
    // The table writes each board picture under one fixed file name, so a texture cached under
    // this path may show the previous game and has to be read again. An empty path means that no
    // picture was made.
    if (!picturePath.empty())
        engine::Director::getInstance()->getTextureCache()->reloadTexture(picturePath);
    m_shotPath = picturePath;
}

int DanjiGameOverScene::execute(Msg* msg) {
    if (msg && msg->id == MSG_SHARE_CLOSED) {
        m_shareBusy = false;
        return 1;
    }
    return 0;
}

int DanjiGameOverScene::onKeyBackReleased() {
    notifyEvent(this, 503, 0);
    return 1;
}

void DanjiGameOverScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || m_shareBusy) return;
    Widget* w = dynamic_cast<Widget*>(sender);
    if (!w) return;
    if (w == m_btnClose || w == m_btnClose2 || w == m_btnClose3) {
        // Only a win closes with 503; a loss (1) or a draw (2) sends 504. The table treats both
        // alike, and the back key sends 503 whatever the result.
        notifyEvent(this, m_result == 0 ? 503 : 504, 0);
    } else if (w == m_btnSave || w == m_btnSave2) {
        // Set before the table is asked: if no answer comes, the player is told of a failure and
        // may press save again, instead of reading an earlier answer.
        m_saveOutcome = SaveOutcome::WriteFailed;
        retain();  // the table may drop panels while it answers
        notifyEvent(this, 502, 0);
        // A failed write may be tried again; a saved or empty record may not.
        if (m_saveOutcome != SaveOutcome::WriteFailed) {
            for (Widget* b : {m_btnSave, m_btnSave2}) {
                if (!b) continue;
                // receiveKeyCode tests brightness and touch as well as visibility, so dimming
                // closes the remote's way to a second save too.
                b->setBright(false);
                b->setTouchEnabled(false);
            }
        }
        if (DialogNewScene* notice = DialogNewScene::create(103, 214, 2, saveNotice(m_saveOutcome)))
            addChild(notice, 10);
        // Gives back the reference taken before notifyEvent; the panel may end here, so no member
        // is touched after this.
        release();
    }
}

const char* DanjiGameOverScene::saveNotice(SaveOutcome outcome) {
    switch (outcome) {
        case SaveOutcome::Saved:
            return "收藏成功!";
        case SaveOutcome::NothingToSave:
            return "还没有走棋，没有棋谱可收藏";
        default:
            return "收藏失败，棋谱没有保存";
    }
}

void DanjiGameOverScene::setFocus(int focus) {
    if (focus == 1 && m_closeSelect) m_closeSelect->setVisible(true);
    if (focus == 2 && m_saveSelect) m_saveSelect->setVisible(true);
}

void DanjiGameOverScene::cancelFocus(int focus) {
    if (focus == 1 && m_closeSelect) m_closeSelect->setVisible(false);
    if (focus == 2 && m_saveSelect) m_saveSelect->setVisible(false);
}

void DanjiGameOverScene::receiveKeyCode(int keyCode) {
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Left:
        case RemoteKey::Right:
            moveTwoButtonFocus(
                m_focus, keyCode,
                (m_btnSave && m_btnSave->isVisible()) || (m_btnSave2 && m_btnSave2->isVisible()),
                [this](int button, bool visible) {
                    visible ? setFocus(button) : cancelFocus(button);
                });
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            // The key plays the end of a touch, so that remote and finger run through the same
            // checks and events.
            if (m_focus == 1) {
                onBtnEventCallBack(m_btnClose, Widget::TouchEventType::ENDED);
            } else if (m_btnSave && m_btnSave->isVisible() && m_btnSave->isTouchEnabled() &&
                       m_btnSave->isBright()) {
                onBtnEventCallBack(m_btnSave, Widget::TouchEventType::ENDED);
            }
            break;
        default:
            break;
    }
}
