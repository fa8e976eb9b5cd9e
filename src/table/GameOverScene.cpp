/*
 * Common behaviour of the end-of-game panels: it takes in the result and the screenshot, arranges
 * the close and save buttons, fills in title, heads and rating, and reports the player's choice
 * through notifyEvent. findButtons has to run before the button, board picture and focus code,
 * which works on the pointers it stores. Touches and the Ok key both end in onBtnEventCallBack,
 * while Back goes through onKeyBackReleased. As long as m_shareOpen is set, button presses are
 * ignored and Back closes the share panel instead of this one.
 */
#include "table/GameOverScene.h"

#include <algorithm>

#include "board/RemoteKey.h"
#include "board/TwoButtonFocus.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "frame/PanelPictures.h"
#include "models/GameInfoModel.h"
#include "models/RankRangeModel.h"
#include "table/ShareBaseScene.h"
#include "util/Utils.h"
#include "xqengine/QiPuData.h"

using engine::ui::Widget;

namespace {

const char* const kSaved = "收藏成功!";
const char* const kNotSaved = "收藏失败，棋谱没有保存";

}  // namespace

GameOverScene::~GameOverScene() = default;

int GameOverScene::checkGameOverState(int, const void*, int) {
    return GAME_RESULT_NONE;
}

void GameOverScene::updateScreenShot() {}

// Record and picture are independent: a null record keeps the earlier result and an empty path
// keeps the earlier picture, so they may arrive in separate calls. The path is stored first
// because updateScreenShot takes no argument and has to find it in the member.
void GameOverScene::setGameOverResult(const void* record, int length, const std::string& path) {
    if (record) m_result = checkGameOverState(GameInfoModel::Get()->getMySeatID(), record, length);
    if (!path.empty()) {
        m_screenShotPath = path;
        updateScreenShot();
    }
}

void GameOverScene::showButton(Widget* button) {
    if (!button) return;
    button->setVisible(true);
    button->setTouchEnabled(true);
    addBtnEventListener(button);
}

// Undoes all three steps of showButton, so a hidden button neither takes touches nor keeps its
// listener. Null is passed over, which lets callers name buttons that a layout lacks.
void GameOverScene::hideButton(Widget* button) {
    if (!button) return;
    button->setVisible(false);
    button->setTouchEnabled(false);
    removeBtnEventListener(button);
}

// Leaves every button hidden until showShare picks the ones that apply. The close highlight and
// m_focus = 1 are set together, because setFocus does nothing when the focus is unchanged and
// would not repair a mismatch.
void GameOverScene::findButtons() {
    m_btnClose = getNodeByName("btn_close");
    m_btnClose2 = getNodeByName("btn_close2");
    m_btnClose3 = getNodeByName("btn_close3");
    m_btnSave = getNodeByName("btn_save");
    m_btnSave2 = getNodeByName("btn_save2");
    for (Widget* b : {m_btnClose, m_btnClose2, m_btnClose3, m_btnSave, m_btnSave2}) hideButton(b);
    m_saveSelect = getNodeByName("save_select");
    m_closeSelect = getNodeByName("close_select");
    m_close3Select = getNodeByName("btn_close3_select");
    for (Widget* f : {m_saveSelect, m_close3Select})
        if (f) f->setVisible(false);
    if (m_closeSelect) m_closeSelect->setVisible(true);
    m_chessboard = getNodeByName("image_chessboard");
    m_focus = 1;
}

// With at least one move in qiPuVec, close and save are shown. Without moves, save goes away;
// withClose3 then decides whether btn_close stays or btn_close3 and its highlight take its place.
void GameOverScene::showShare(bool withClose3) {
    showButton(m_btnClose);
    showButton(m_btnSave);
    if (!QiPuData::qiPuVec.empty()) return;
    // A game without a move has no record to keep.
    if (!withClose3) {
        hideButton(m_btnSave);
        return;
    }
    hideButton(m_btnClose);
    hideButton(m_btnSave);
    showButton(m_btnClose3);
    if (m_close3Select) m_close3Select->setVisible(true);
    if (m_closeSelect) m_closeSelect->setVisible(false);
}

void GameOverScene::showStreakTitle(BaseScene* scene, int streak, int result,
                                    bool dissolvedPicture) {
    auto* title = dynamic_cast<engine::ui::ImageView*>(scene->getNodeByName("image_result"));
    auto* num = dynamic_cast<engine::ui::TextAtlas*>(scene->getNodeByName("image_num"));
    // Only a win carries the streak number. A loss, an undecided game, and a dissolved one without
    // dissolvedPicture all keep the lose picture.
    const bool number = result == GAME_RESULT_WIN;
    const char* picture = "chess_gameover_common/result_text_lose.png";
    if (number)
        picture = "chess_gameover_common/result_text_streak.png";
    else if (result == GAME_RESULT_DRAW)
        picture = "chess_gameover_common/result_text_peace.png";
    else if (result == GAME_RESULT_DISSOLVED && dissolvedPicture)
        picture = "chess_gameover_common/result_text_dissolve.png";
    if (title) {
        title->loadTexture(picture);
        title->setVisible(true);
    }
    if (num) {
        // Set before the widths are read below, since the width of the numeral depends on its
        // string.
        if (number) num->setString(streakNumeral(streak));
        num->setVisible(number);
    }
    Widget* panel = scene->getNodeByName("Panel_title");
    if (!panel || !title) return;
    // Number and title are centred as one block, with x taken as the left edge. For a panel 600
    // wide, a title of 200 and a number of 100, the number starts at (600 - 200 - 100) / 2 = 150
    // and the title at 250.
    const float w = panel->getContentSize().width;
    const float titleWidth = title->getContentSize().width;
    if (number && num) {
        const float numWidth = num->getContentSize().width;
        num->setPositionX((w - titleWidth - numWidth) / 2);
        title->setPositionX(num->getPositionX() + numWidth);
    } else {
        title->setPositionX((w - titleWidth) / 2);
    }
}

void GameOverScene::showHead(Widget* slot, const std::string& url, bool winner) {
    if (!slot) return;
    // Clears what an earlier call added, so repeated calls do not pile up heads and frames.
    slot->removeAllChildren();
    if (engine::Sprite* head = PanelPictures::roundHead(url)) {
        head->setPosition(40, 40);
        slot->addChild(head);
    }
    const char* frame =
        winner ? "chess_gameover_new/head_win.png" : "chess_gameover_new/head_lost.png";
    if (engine::Sprite* f = engine::Sprite::create(frame)) {
        f->setPosition(40, 40);
        // Order 1 draws the frame over the head; without a head picture the frame still appears
        // alone.
        slot->addChild(f, 1);
    }
}

int GameOverScene::showRating(BaseScene* scene, int64_t points) {
    auto text = [scene](const char* name, const std::string& value) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(scene->getNodeByName(name)))
            label->setString(value);
    };
    std::string name;
    // getLvIndex also fills name, so it has to run before the label is set. The level it returns
    // selects the next level's name and is handed back to the caller.
    const int level = Utils::getLvIndex(points, name);
    text("label_min", name);
    text("label_max", nextLevelName(level));
    // The bar's fill spans the share of the level that is reached.
    if (Widget* bar = scene->getNodeByName("slider_level"))
        if (Widget* fill = engine::ui::seekWidgetByName(bar, "bar"))
            fill->setScaleX(static_cast<float>(std::clamp(Utils::getLvPercent(points), 0, 100)) /
                            100.0f);
    text("label_percent", RankRangeModel::Get()->getRankRange(points));
    return level;
}

void GameOverScene::showRankLevel(BaseScene* scene, int level) {
    Widget* yeyu = scene->getNodeByName("image_yeyu");
    auto* num = dynamic_cast<engine::ui::TextAtlas*>(scene->getNodeByName("image_num"));
    Widget* ji = scene->getNodeByName("image_ji");
    // All three parts or nothing, as the row is laid out from their summed widths.
    if (!yeyu || !num || !ji) return;
    num->setString(std::to_string(std::max(level, 1)));
    float widths = 0;
    for (Widget* w : {yeyu, static_cast<Widget*>(num), ji}) {
        w->setVisible(true);
        widths += w->getContentSize().width;
    }
    // Centres the row on the visible width, not on a parent's. With 1280 visible and parts of 200,
    // 60 and 100, x starts at (1280 - 360) / 2 = 460 and goes on to 660 and 720.
    float x = (engine::Director::getInstance()->getVisibleSize().width - widths) / 2;
    for (Widget* w : {yeyu, static_cast<Widget*>(num), ji}) {
        w->setPositionX(x);
        x += w->getContentSize().width;
    }
}

void GameOverScene::showBoardPicture() {
    auto* board = dynamic_cast<engine::ui::ImageView*>(m_chessboard);
    if (m_screenShotPath.empty() || !board) return;
    // Reloaded before use, so that a new screenshot saved under the same path replaces the cached
    // picture.
    engine::Director::getInstance()->getTextureCache()->reloadTexture(m_screenShotPath);
    board->loadTexture(m_screenShotPath);
}

const ZorOdariCommProto::TPlayerInfo* GameOverScene::myPlayer() {
    return GameInfoModel::Get()->getMyPlayerInfo();
}

const ZorOdariCommProto::TPlayerInfo* GameOverScene::otherPlayer() {
    GameInfoModel* model = GameInfoModel::Get();
    // When the model no longer has the other player, the kicked player's data stands in, so the
    // panel can still show the opponent.
    if (const ZorOdariCommProto::TPlayerInfo* other = model->getOtherPlayerInfo()) return other;
    return model->getKickedPlayerInfo();
}

int GameOverScene::execute(Msg* msg) {
    if (msg && msg->id == MSG_SHARE_CLOSED) {
        m_shareOpen = false;
        return 1;
    }
    return 0;
}

// Closes one layer per press: with the share panel open, the first Back removes it and the second
// reports the close. The key counts as handled either way.
int GameOverScene::onKeyBackReleased() {
    if (m_shareOpen) {
        if (auto* share = dynamic_cast<ShareBaseScene*>(getChildByTag(kShareTag)))
            share->removeFromParent();
        m_shareOpen = false;
    } else {
        notifyEvent(this, kEventClose, 0);
    }
    return 1;
}

void GameOverScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || m_shareOpen) return;
    Widget* w = dynamic_cast<Widget*>(sender);
    if (!w) return;
    if (w == m_btnClose || w == m_btnClose2 || w == m_btnClose3) {
        notifyEvent(this, kEventClose, 0);
    } else if (w == m_btnSave || w == m_btnSave2) {
        // Assumed saved before the table is told; the code handling the event can clear the flag
        // during the call. The outcome must therefore be settled before notifyEvent returns, as
        // the flag is read right after it.
        m_saved = true;
        retain();  // the table may drop the panel while it answers
        notifyEvent(this, kEventSave, 0);
        if (m_saved) {
            // Dimmed only after a successful save, so after a failure the player can press again.
            for (Widget* b : {m_btnSave, m_btnSave2}) {
                if (!b) continue;
                b->setBright(false);
                b->setTouchEnabled(false);
            }
        }
        if (DialogNewScene* d = DialogNewScene::create(103, 214, 2, m_saved ? kSaved : kNotSaved))
            addChild(d, 10);
        // Has to stay last: this may free the panel, so no member may be used after it.
        release();
    }
}

void GameOverScene::setFocus(int focus) {
    if (focus == m_focus) return;
    // Focus 1 is the close button and any other value the save button.
    Widget* old = m_focus == 1 ? m_closeSelect : m_saveSelect;
    Widget* now = focus == 1 ? m_closeSelect : m_saveSelect;
    if (old) old->setVisible(false);
    if (now) now->setVisible(true);
    m_focus = focus;
}

void GameOverScene::receiveKeyCode(int keyCode) {
    auto visible = [](Widget* w) { return w && w->isVisible(); };
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Left:
        case RemoteKey::Right: {
            // Works on a copy, because setFocus compares the new value with m_focus and would skip
            // the highlights if the member had already changed.
            int next = m_focus;
            if (moveTwoButtonFocus(next, keyCode, visible(m_btnSave) || visible(m_btnSave2),
                                   nullptr))
                setFocus(next);
            break;
        }
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            if (m_focus == 1)
                onBtnEventCallBack(m_btnClose, Widget::TouchEventType::ENDED);
            else if (visible(m_btnSave) && m_btnSave->isTouchEnabled() && m_btnSave->isBright())
                onBtnEventCallBack(m_btnSave, Widget::TouchEventType::ENDED);
            break;
        default:
            break;
    }
}
