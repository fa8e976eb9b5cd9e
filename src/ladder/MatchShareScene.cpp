/*
 * Fills a card whose widgets come from a layout file. Once init() has loaded the layout,
 * SetShareInfo() looks the nodes up by name and writes the score, the reason, the streak title and
 * the board picture. A label or board image that is missing from the layout is passed over.
 */
#include "ladder/MatchShareScene.h"

#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "engine/ui/Widget.h"
#include "table/GameOverRecord.h"
#include "table/GameOverScene.h"

MatchShareScene* MatchShareScene::create() {
    return createScene<MatchShareScene>();
}

MatchShareScene::~MatchShareScene() = default;

bool MatchShareScene::init() {
    return initCard("chess_gameover_new/commshare.ExportJson");
}

std::string MatchShareScene::scoreLabel(int score) {
    // The sign by the score alone: no result decides it here.
    return scoreText(score, GAME_RESULT_NONE);
}

void MatchShareScene::SetShareInfo(const std::string& picture, int score, int streak, int result,
                                   const std::string& text) {
    auto setText = [this](const char* name, const std::string& s) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(getNodeByName(name))) {
            label->setString(s);
            label->setVisible(true);
        }
    };
    setText("label_score", scoreLabel(score));
    setText("label_result", text);
    GameOverScene::showStreakTitle(this, streak, result, true);
    auto* board = dynamic_cast<engine::ui::ImageView*>(getNodeByName("image_chessboard"));
    if (board && !picture.empty()) {
        // The cache is keyed by path, so a new picture saved under an old name would show stale
        // pixels unless it is read again first.
        engine::Director::getInstance()->getTextureCache()->reloadTexture(picture);
        board->loadTexture(picture);
    }
}
