/*
 * Turns a raw rating record into the finished panel of the rating room. init prepares the layout
 * once; checkGameOverState then decodes the record, passes the new points to the shared game and
 * player models, and goes one of two ways: a level change, or a plain result with streak title and
 * share button. Both ways return the result for the given seat.
 */
#include "table/QiLiGameOverScene.h"

#include "engine/ui/Widget.h"
#include "models/GameInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "util/SoundManager.h"

using engine::ui::Widget;

QiLiGameOverScene* QiLiGameOverScene::create() {
    return createScene<QiLiGameOverScene>();
}

QiLiGameOverScene::~QiLiGameOverScene() = default;

bool QiLiGameOverScene::init() {
    if (!GameOverScene::init("chess_gameover_new/qiligameover.ExportJson")) return false;
    m_light = getNodeByName("image_light");
    if (auto* light = dynamic_cast<engine::ui::ImageView*>(m_light))
        light->loadTexture("chess_gameover_common/light.png");
    for (const char* name : {"image_yeyu", "image_ji"})
        if (Widget* w = getNodeByName(name)) w->setVisible(false);
    if (Widget* slider = getNodeByName("slider_level"))
        if (Widget* cursor = engine::ui::seekWidgetByName(slider, "cursor"))
            cursor->setVisible(false);
    findButtons();
    scaleToFitScene(false);
    return true;
}

// A record that can't be read returns GAME_RESULT_NONE before a member, a model or the panel is
// touched.
int QiLiGameOverScene::checkGameOverState(int seat, const void* record, int length) {
    GameOverLayout::RatingRecord r;
    if (!GameOverLayout::readRating(record, length, seat, r)) return GAME_RESULT_NONE;
    m_otherLevel = r.otherLevel;
    const int level = showRating(this, r.points);
    m_myLevel = level;
    GameInfoModel::Get()->setMyRankPoint(static_cast<int>(r.points));
    PlayerInfoModel::Get()->updateMyRank(static_cast<int>(r.points));
    const int endCode = ratingEndCode(r);
    // END_CODE_NONE means the record names no end code, so the value already in m_endCode stays.
    if (endCode != END_CODE_NONE) m_endCode = endCode;
    const int result = ratingResult(r, seat);
    SoundManager* sound = SoundManager::getInstance();
    // A level gained or lost shows the level and no title or buttons.
    if (r.rankResult == GAME_RANK_UP || r.rankResult == GAME_RANK_DOWN) {
        // Light and sound follow the level here, not the game's result, which is still what the
        // caller gets back.
        const bool up = r.rankResult == GAME_RANK_UP;
        if (m_light) m_light->setVisible(up);
        // No button is shown here: no frame either (the keys still close the panel).
        if (m_closeSelect) m_closeSelect->setVisible(false);
        showRankLevel(this, level);
        if (up)
            sound->playGameWin();
        else
            sound->playGameLose();
        return result;
    }
    // Each result other than a loss plays the win sound, while the light needs GAME_RESULT_WIN
    // itself.
    if (result == GAME_RESULT_LOSE)
        sound->playGameLose();
    else
        sound->playGameWin();
    if (m_light) m_light->setVisible(result == GAME_RESULT_WIN);
    showStreakTitle(this, r.streak, result, false);
    showShare(true);
    return result;
}

void QiLiGameOverScene::updateScreenShot() {
    showBoardPicture();
}
