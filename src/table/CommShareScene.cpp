/*
 * Fills the result cards that players send after a game. Each card's init picks its own layout and
 * hands it to initCard, while ShareCardScene routes messages, the back key, buttons and the share
 * look to shared card handlers. SetShareInfo then looks up nodes by name in the loaded layout, so
 * it has to run after create. Titles, heads and ratings come from the static helpers of
 * GameOverScene, and the two local helpers fill the remaining labels and pictures.
 */
#include "table/CommShareScene.h"

#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "engine/ui/Widget.h"
#include "table/GameOverRecord.h"
#include "table/GameOverScene.h"
#include "util/StringHelper.h"

using engine::ui::Widget;

namespace {

// A missing node and a node of another type both end as null in the cast, so a layout without the
// label is simply skipped. With hanzi at 0 the text goes in whole; a positive value clips it to
// that many Chinese characters, measured against the label.
void setText(BaseScene* scene, const char* name, const std::string& text, int hanzi = 0) {
    auto* label = dynamic_cast<engine::ui::Text*>(scene->getNodeByName(name));
    if (!label) return;
    label->setString(hanzi ? StringHelper::clipStringByHanziNumber(text, label, hanzi) : text);
    label->setVisible(true);
}

void setPicture(BaseScene* scene, const char* name, const char* picture) {
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(scene->getNodeByName(name))) {
        image->loadTexture(picture);
        image->setVisible(true);
    }
}

}  // namespace

ShareCardScene::~ShareCardScene() = default;

int ShareCardScene::execute(Msg* msg) {
    return cardMessage(msg);
}

int ShareCardScene::onKeyBackReleased() {
    closeCard();
    return 1;
}

void ShareCardScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    onCardButton(sender, type);
}

void ShareCardScene::updateScreen(bool hide) {
    cardLook(hide);
}

CommShareScene* CommShareScene::create() {
    return createScene<CommShareScene>();
}
CommShareScene::~CommShareScene() = default;
bool CommShareScene::init() {
    return initCard("chess_gameover_new/commshare.ExportJson");
}

FriShareScene* FriShareScene::create() {
    return createScene<FriShareScene>();
}
FriShareScene::~FriShareScene() = default;
bool FriShareScene::init() {
    return initCard("chess_gameover_new/frishare.ExportJson");
}

QiLiShareScene* QiLiShareScene::create() {
    return createScene<QiLiShareScene>();
}
QiLiShareScene::~QiLiShareScene() = default;
bool QiLiShareScene::init() {
    return initCard("chess_gameover_new/qilishare.ExportJson");
}

void CommShareScene::SetShareInfo(const std::string& picture, int score, int streak, int result,
                                  const std::string& text) {
    if (auto* board = dynamic_cast<engine::ui::ImageView*>(getNodeByName("image_chessboard"))) {
        // An empty path leaves the board image that the layout came with.
        if (!picture.empty()) {
            // The reload comes before loadTexture because the texture cache goes by path: a newer
            // picture under the same file name could otherwise show up as the older one.
            engine::Director::getInstance()->getTextureCache()->reloadTexture(picture);
            board->loadTexture(picture);
        }
    }
    setText(this, "label_result", text);
    setText(this, "label_score", scoreText(score, result));
    GameOverScene::showStreakTitle(this, streak, result, true);
}

void FriShareScene::SetShareInfo(int result, const std::string& myNick,
                                 const std::string& otherNick, const std::string& myHead,
                                 const std::string& otherHead) {
    if (result == GAME_RESULT_WIN || result == GAME_RESULT_LOSE) {
        // The two sides mirror each other: for GAME_RESULT_LOSE the own side gets fri_lose.png and
        // the other side fri_win.png.
        const bool won = result == GAME_RESULT_WIN;
        setPicture(
            this, "image_my_result",
            won ? "chess_gameover_common/fri_win.png" : "chess_gameover_common/fri_lose.png");
        setPicture(
            this, "image_other_result",
            won ? "chess_gameover_common/fri_lose.png" : "chess_gameover_common/fri_win.png");
    } else if (result == GAME_RESULT_DRAW) {
        setPicture(this, "image_vs", "chess_gameover_common/fri_peace.png");
    } else {
        // Whatever is not a win, a loss or a draw is shown as a dissolved game. Heads and names
        // are hidden, and the early return keeps the code below from filling them.
        setPicture(this, "image_vs", "chess_gameover_common/result_text_dissolve.png");
        for (const char* n :
             {"image_vs_bg", "image_my_head", "image_other_head", "la_my_nick", "la_other_nick"})
            if (Widget* w = getNodeByName(n)) w->setVisible(false);
        return;
    }
    GameOverScene::showHead(getNodeByName("image_my_head"), myHead, result == GAME_RESULT_WIN);
    GameOverScene::showHead(getNodeByName("image_other_head"), otherHead,
                            result == GAME_RESULT_LOSE);
    setText(this, "la_my_nick", myNick, 8);
    setText(this, "la_other_nick", otherNick, 8);
}

void QiLiShareScene::SetShareInfo(int64_t points, int result, int rankResult, int streak) {
    // The rating is drawn first because showRankLevel needs the level it returns. A rank change
    // takes the place of the streak title, so the card shows one or the other.
    const int level = GameOverScene::showRating(this, points);
    if (rankResult == GAME_RANK_UP || rankResult == GAME_RANK_DOWN)
        GameOverScene::showRankLevel(this, level);
    else
        GameOverScene::showStreakTitle(this, streak, result, false);
}
