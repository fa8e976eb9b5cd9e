/*
 * Turns the server's end record into the ladder's game-over panel and the data the next screen
 * needs. checkGameOverState decodes the record through LadderRules, stores my new level and both
 * players' changes in the models, then sets the title, the streak and the buttons. showShare
 * chooses the button mode, which limits where the focus keys can go. Key presses are sent on as
 * button events, where play again is reported here and the rest is left to GameOverScene.
 */
#include "ladder/MatchGameOverScene.h"

#include <vector>

#include "board/RemoteKey.h"
#include "engine/Action.h"
#include "engine/ui/Widget.h"
#include "ladder/LadderRules.h"
#include "models/GameInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "util/SoundManager.h"
#include "wire/ZorOdariCommProto.h"
#include "xqengine/QiPuData.h"

using engine::ui::Widget;

MatchGameOverScene* MatchGameOverScene::create() {
    return createScene<MatchGameOverScene>();
}

MatchGameOverScene::~MatchGameOverScene() = default;

bool MatchGameOverScene::init() {
    if (!GameOverScene::init("chess_gameover_new/matchgameover.ExportJson")) return false;
    m_light = getNodeByName("image_light");
    if (auto* light = dynamic_cast<engine::ui::ImageView*>(m_light)) {
        light->loadTexture("chess_gameover_common/light.png");
        std::vector<engine::FiniteTimeAction*> turns;
        // Six turns of one second each, to 60, 120 and so on up to 360 degrees, make one full
        // circle every six seconds.
        for (int k = 1; k <= 6; ++k) turns.push_back(engine::RotateTo::create(1.0f, 60.0f * k));
        light->runAction(engine::RepeatForever::create(engine::Sequence::create(turns)));
    }
    m_labelResult = getNodeByName("label_result");
    m_chessboard = getNodeByName("image_chessboard");
    m_btnClose = getNodeByName("btn_close");
    m_btnClose2 = getNodeByName("btn_close2");
    m_btnSave = getNodeByName("btn_save");
    m_btnSave2 = getNodeByName("btn_save2");
    m_btnReplay = getNodeByName("btn_replay");
    m_close3 = getNodeByName("btn_close3");
    for (Widget* b : {m_btnClose, m_btnClose2, m_btnSave, m_btnSave2, m_btnReplay}) hideButton(b);
    m_closeSelect = getNodeByName("close_select");
    m_close2Select = getNodeByName("close2_select");
    m_close3Select = getNodeByName("close3_select");
    m_saveSelect = getNodeByName("save_select");
    m_save2Select = getNodeByName("save2_select");
    m_replaySelect = getNodeByName("replay_select");
    for (Widget* w : {m_close3, m_closeSelect, m_close2Select, m_close3Select, m_saveSelect,
                      m_save2Select, m_replaySelect})
        if (w) w->setVisible(false);
    // With no mode set, focusFrame answers null, so the first TvSetFocus in showShare has no frame
    // to put out.
    m_buttonMode = kModeNone;
    m_focusIndex = 1;
    scaleToFitScene(false);
    return true;
}

int MatchGameOverScene::checkGameOverState(int seat, const void* record, int length) {
    // A null record changes nothing here, while an unreadable one still gets a close button below.
    if (!record) return GAME_RESULT_NONE;
    LadderRules::LadderRecord r;
    if (!LadderRules::readLadder(record, length, seat, r)) {
        // A record too short for its fields (or a seat that is neither) is not read at all;
        // the panel can still be closed.
        showShare(GAME_RESULT_NONE, false);
        return GAME_RESULT_NONE;
    }
    m_winStreak = r.streak;
    const GameOverOutcome o = LadderRules::ladderOutcome(r, seat);
    // Without an end code of its own the record leaves m_endCode as it was.
    if (o.endCode != END_CODE_NONE) m_endCode = o.endCode;
    m_reasonText = o.text;
    // Any result but a win, a draw included, takes the lose sound.
    if (o.result == GAME_RESULT_WIN)
        SoundManager::getInstance()->playGameWin();
    else
        SoundManager::getInstance()->playGameLose();

    // readLadder refuses seats other than 0 and 1, so this is the opposite seat and a valid index.
    const int other = 1 - seat;
    // Stored level 19 with a change of 1 becomes 20. The table reads this value when the panel
    // closes and opens the top-of-ladder share above 19, so it has to be written before the
    // buttons appear.
    PlayerInfoModel::Get()->getMyInfo()->stBarrierInfo.iCurrentLevel =
        r.level[seat] + r.change[seat];
    // The level before the game and its change are kept apart: the table needs the old level to
    // tell a loss on the first level, where it goes straight to the map, from one that shows the
    // level-change screen.
    MatchGameOverInfo info;
    info.myLevel = r.level[seat];
    info.myLevelChange = r.change[seat];
    info.otherLevel = r.level[other];
    info.otherLevelChange = r.change[other];
    info.winStreak = r.streak;
    info.result = o.result;
    GameInfoModel::Get()->setMatchGameOverInfo(info);

    showResult();
    showStreakTitle(this, m_winStreak, o.result, true);
    showShare(o.result, true);
    return o.result;
}

void MatchGameOverScene::showResult() {
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_labelResult)) {
        label->setString(m_reasonText);
        label->setVisible(true);
    }
}

void MatchGameOverScene::showShare(int result, bool recordRead) {
    // The old frame goes out while the old mode still holds, because focusFrame looks a frame up
    // by mode.
    TvSetFocus(m_focusIndex, false);
    m_focusIndex = 1;
    if (result == GAME_RESULT_DRAW) {
        for (Widget* b : {m_btnClose, m_btnSave, m_btnReplay}) showButton(b);
        m_buttonMode = kModeAll;
    } else {
        for (Widget* b : {m_btnClose2, m_btnSave2}) showButton(b);
        m_buttonMode = kModeCloseSave;
    }
    TvSetFocus(1, true);
    if (!QiPuData::qiPuVec.empty() && recordRead) return;
    // Nothing to keep (no move, or no record read): close is all that is left.
    TvSetFocus(1, false);
    for (Widget* b : {m_btnClose, m_btnSave, m_btnReplay, m_btnSave2, m_btnClose2}) hideButton(b);
    if (m_close3) m_close3->setVisible(true);
    if (m_close3Select) m_close3Select->setVisible(true);
    // Set last: focusFrame has no frame for this mode, so the earlier frame had to be put out
    // first and the one for m_close3 is switched on directly.
    m_buttonMode = kModeClose;
}

Widget* MatchGameOverScene::focusFrame(int index) const {
    if (m_buttonMode == kModeAll) {
        if (index == 1) return m_closeSelect;
        if (index == 2) return m_saveSelect;
        if (index == 3) return m_replaySelect;
    } else if (m_buttonMode == kModeCloseSave) {
        if (index == 1) return m_close2Select;
        if (index == 2) return m_save2Select;
    }
    // Also the answer for an index outside the mode, such as 3 with only close and save;
    // TvSetFocus then does nothing.
    return nullptr;
}

void MatchGameOverScene::TvSetFocus(int index, bool show) {
    if (Widget* f = focusFrame(index)) f->setVisible(show);
}

// Acts as a finished touch, so keys and touches run through the same handler.
void MatchGameOverScene::press(Widget* button) {
    onBtnEventCallBack(button, Widget::TouchEventType::ENDED);
}

void MatchGameOverScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    // Play again is not reported while m_shareOpen is set; the event then goes to GameOverScene
    // like the others.
    if (type == Widget::TouchEventType::ENDED && !m_shareOpen && sender && sender == m_btnReplay) {
        notifyEvent(this, kEventReplay, 0);
        return;
    }
    GameOverScene::onBtnEventCallBack(sender, type);
}

void MatchGameOverScene::receiveKeyCode(int keyCode) {
    auto usable = [](Widget* w) {
        return w && w->isVisible() && w->isTouchEnabled() && w->isBright();
    };
    // The last focus index of the mode: 3 with play again, 1 with close alone, otherwise 2.
    const int last = m_buttonMode == kModeAll ? 3 : m_buttonMode == kModeClose ? 1 : 2;
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Left:
        case RemoteKey::Right: {
            const int next = m_focusIndex + (keyCode == RemoteKey::Left ? -1 : 1);
            // The focus stops at the ends and does not wrap: with close and save, Right on index 2
            // gives 3, which is above 2, and nothing moves.
            if (next < 1 || next > last) break;
            TvSetFocus(m_focusIndex, false);
            m_focusIndex = next;
            TvSetFocus(m_focusIndex, true);
            break;
        }
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            // Index 1 sends m_btnClose in each mode, even when m_btnClose2 or m_close3 is the one
            // on screen. For index 2 the usable test picks the save button that the mode shows,
            // and after a game with nothing to keep it finds neither.
            if (m_focusIndex == 1)
                press(m_btnClose);
            else if (m_focusIndex == 2 && usable(m_btnSave))
                press(m_btnSave);
            else if (m_focusIndex == 2 && usable(m_btnSave2))
                press(m_btnSave2);
            else if (m_focusIndex == 3)
                press(m_btnReplay);
            break;
        default:
            break;
    }
}

void MatchGameOverScene::updateScreenShot() {
    showBoardPicture();
}
