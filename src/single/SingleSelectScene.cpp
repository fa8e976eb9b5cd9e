/*
 * Lets the player pick an engine strength by touch or remote control, hands it to the engine and
 * replaces the running scene with the free-play table. Touches and the remote's OK key end in the
 * same button handler, so both start a game the same way. The remote's focus is a column plus a
 * remembered difficulty item, which survives a visit to the back button.
 */
#include "single/SingleSelectScene.h"

#include <string>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "frame/FrameServices.h"
#include "single/DanjiGameScene.h"
#include "util/Utils.h"
#include "xqengine/CXQAI.h"

using engine::ui::Widget;

namespace {
// Index 0 is a filler in these tables, so an item number from 1 to 6 indexes them directly.
const char* const kButtons[7] = {"",          "level1Btn", "level2Btn", "level3Btn",
                                 "level4Btn", "level5Btn", "backbtn"};
const char* const kFrames[7] = {"",
                                "level1BtnSelect",
                                "level2BtnSelect",
                                "level3BtnSelect",
                                "level4BtnSelect",
                                "level5BtnSelect",
                                "backbtnSelect"};
constexpr int kDifficulty[6] = {0, 1, 2, 4, 7, 8};
}  // namespace

SingleSelectScene* SingleSelectScene::create() {
    return createScene<SingleSelectScene>();
}

// An item outside 1 to 5, the back button included, gives 0, which is none of the offered
// difficulties.
int SingleSelectScene::difficultyOf(int item) {
    return item >= 1 && item <= 5 ? kDifficulty[item] : 0;
}

SingleSelectScene::~SingleSelectScene() = default;

bool SingleSelectScene::init() {
    if (!BaseScene::init("chess_singleSelectScene_new/chess_singleSelectScene_new.ExportJson"))
        return false;
    addFullScreenBackground("common_bg_new2.jpg");
    // All focus frames are hidden first, so that the setTVFocus call below leaves a single one
    // lit.
    for (int i = 1; i <= 6; ++i) {
        m_buttons[i] = getNodeByName(kButtons[i]);
        addBtnEventListener(m_buttons[i]);
        if (Widget* f = getNodeByName(kFrames[i])) f->setVisible(false);
    }
    scaleToFitScene(true);
    m_item = 1;
    m_column = 1;
    setTVFocus(1, true);
    return true;
}

void SingleSelectScene::layoutAfterVisit(engine::EventCustom*) {}

void SingleSelectScene::relayoutControls() {
    if (m_rootWidget && Utils::isiPadAdaptation()) m_rootWidget->setPosition(0, 0);
}

void SingleSelectScene::setTVFocus(int item, bool on) {
    if (item < 1 || item > 6) return;
    if (Widget* f = getNodeByName(kFrames[item])) f->setVisible(on);
    // Item 6 is lit but not remembered; m_item therefore stays within 1 to 5 and tells Right where
    // to return.
    if (on && item <= 5) m_item = item;
}

// The engine is set before the table is created, so the table starts with the chosen strength.
// Think time is at least 1: difficulty 4 gives 4, and 0 would give 1.
void SingleSelectScene::enterDanji(int difficulty) {
    CXQAI::SetDifficulty(static_cast<AIDIFFICULTY>(difficulty));
    CXQAI::SetThinkOverTime(difficulty < 1 ? 1 : difficulty);
    if (DanjiGameScene* table = DanjiGameScene::create())
        engine::Director::getInstance()->replaceScene(table);
}

int SingleSelectScene::onKeyBackReleased() {
    if (BaseScene* login = FrameServices::get()->createLoginScene())
        engine::Director::getInstance()->replaceScene(login);
    return 1;
}

void SingleSelectScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    for (int i = 1; i <= 5; ++i)
        if (sender == m_buttons[i]) {
            enterDanji(kDifficulty[i]);
            return;
        }
    if (sender == m_buttons[6]) onKeyBackReleased();
}

// Up and Down work in the difficulty column and stop at its ends without wrapping. For example,
// Down twice from item 1 reaches 3, Left lights the back button, Right returns to 3, and OK then
// starts difficulty 4.
void SingleSelectScene::receiveKeyCode(int keyCode) {
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Up:
            if (m_column == 1 && m_item > 1) {
                setTVFocus(m_item, false);
                setTVFocus(m_item - 1, true);
            }
            break;
        case RemoteKey::Down:
            if (m_column == 1 && m_item < 5) {
                setTVFocus(m_item, false);
                setTVFocus(m_item + 1, true);
            }
            break;
        case RemoteKey::Left:
            if (m_column == 1) {
                setTVFocus(m_item, false);
                m_column = 2;
                setTVFocus(6, true);
            }
            break;
        case RemoteKey::Right:
            if (m_column == 2) {
                setTVFocus(6, false);
                m_column = 1;
                setTVFocus(m_item, true);
            }
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter: {
            Widget* b = m_column == 2 ? m_buttons[6] : m_buttons[m_item];
            // The null check matters: a null sender would compare equal to the first button that
            // was not found and start its difficulty.
            if (b) onBtnEventCallBack(b, Widget::TouchEventType::ENDED);
            break;
        }
        default:
            break;
    }
}
