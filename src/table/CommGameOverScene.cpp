/*
 * Shows the end of a game: init() loads the layout, sets a light turning and finds the labels;
 * checkGameOverState() later reads the result record, plays a sound and fills those labels. init()
 * must have run first, since showResult() skips labels it has not found.
 */
#include "table/CommGameOverScene.h"

#include "engine/Action.h"
#include "engine/ui/Widget.h"
#include "util/SoundManager.h"
#include "wire/ZorOdariCommProto.h"

using engine::ui::Widget;

CommGameOverScene* CommGameOverScene::create() {
    return createScene<CommGameOverScene>();
}

CommGameOverScene::~CommGameOverScene() = default;

bool CommGameOverScene::init() {
    if (!GameOverScene::init("chess_gameover_new/commgameover.ExportJson")) return false;
    m_light = getNodeByName("image_light");
    if (auto* light = dynamic_cast<engine::ui::ImageView*>(m_light)) {
        light->loadTexture("chess_gameover_common/light.png");
        std::vector<engine::FiniteTimeAction*> turns;
        // The angles are absolute, so the steps run 60, 120 and so on to 360: one full turn in six
        // seconds, repeated without end.
        for (int k = 1; k <= 6; ++k) turns.push_back(engine::RotateTo::create(1.0f, 60.0f * k));
        light->runAction(engine::RepeatForever::create(engine::Sequence::create(turns)));
    }
    m_labelResult = getNodeByName("label_result");
    m_labelScore = getNodeByName("label_score");
    findButtons();
    scaleToFitScene(false);
    return true;
}

int CommGameOverScene::checkGameOverState(int seat, const void* record, int length) {
    GameOverLayout::CommonRecord r;
    // A record that cannot be read leaves before the sound, the labels and the stored levels are
    // touched.
    if (!GameOverLayout::readCommon(record, length, seat, r)) return GAME_RESULT_NONE;
    if (const ZorOdariCommProto::TPlayerInfo* me = myPlayer()) m_myLevel = me->iRank;
    if (const ZorOdariCommProto::TPlayerInfo* other = otherPlayer()) m_otherLevel = other->iRank;
    GameOverOutcome o = commonOutcome(r, seat, false);
    // An outcome without an end code keeps the one already stored.
    if (o.endCode != END_CODE_NONE) m_endCode = o.endCode;
    // Any result other than a win gets the losing sound.
    if (o.result == GAME_RESULT_WIN)
        SoundManager::getInstance()->playGameWin();
    else
        SoundManager::getInstance()->playGameLose();
    showResult(r.score, o.result, o.text);
    showStreakTitle(this, r.streak, o.result, true);
    showShare(true);
    return o.result;
}

void CommGameOverScene::showResult(int score, int result, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_labelResult)) {
        label->setString(text);
        label->setVisible(true);
    }
    // The cast also gives null for a missing node, so a layout without this label still shows the
    // result text.
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_labelScore)) {
        label->setString(scoreText(score, result));
        label->setVisible(true);
    }
}

void CommGameOverScene::updateScreenShot() {
    showBoardPicture();
}
