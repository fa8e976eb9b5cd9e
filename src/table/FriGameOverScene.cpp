/*
 * Shows the outcome of a friend-table game. init loads the layout, remembers the nodes and hides
 * the result pictures; checkGameOverState then reads the end record, stores names and heads by
 * seat, works out the outcome and passes it to showTitle and showShare. showTitle reads the stored
 * strings through m_seat, so they have to be filled in before it runs.
 */
#include "table/FriGameOverScene.h"

#include "engine/ui/Widget.h"
#include "util/SoundManager.h"
#include "util/StringHelper.h"
#include "wire/ZorOdariCommProto.h"

using engine::ui::Widget;

FriGameOverScene* FriGameOverScene::create() {
    return createScene<FriGameOverScene>();
}

FriGameOverScene::~FriGameOverScene() = default;

bool FriGameOverScene::init() {
    // The base init has to succeed first, since the lookups below search the layout it loads. A
    // node that is not found stays null, and the later code tests for that.
    if (!GameOverScene::init("chess_gameover_new/frigameover.ExportJson")) return false;
    m_light = getNodeByName("image_light");
    if (m_light) m_light->setVisible(false);
    m_vs = getNodeByName("image_vs");
    m_myResult = getNodeByName("image_my_result");
    m_otherResult = getNodeByName("image_other_result");
    // Both stay hidden until showTitle knows the result; a draw or a dissolved game uses the
    // middle picture instead.
    for (Widget* w : {m_myResult, m_otherResult})
        if (w) w->setVisible(false);
    m_myHead = getNodeByName("image_my_head");
    m_otherHead = getNodeByName("image_other_head");
    m_myNick = getNodeByName("la_my_nick");
    m_otherNick = getNodeByName("la_other_nick");
    findButtons();
    scaleToFitScene(false);
    return true;
}

// An unreadable record returns GAME_RESULT_NONE before a member is touched. The seat has to be 0
// or 1, because it indexes the two-entry arrays and 1 - seat names the opponent: seat 1 puts the
// opponent in entry 0.
int FriGameOverScene::checkGameOverState(int seat, const void* record, int length) {
    GameOverLayout::CommonRecord r;
    if (!GameOverLayout::readCommon(record, length, seat, r)) return GAME_RESULT_NONE;
    m_seat = seat;
    const bool red = BaseGame::myChessColor == 0;
    const std::string myTag = red ? "【红】" : "【黑】";
    const std::string otherTag = red ? "【黑】" : "【红】";
    // A player whose info is absent keeps the name, head and level held before.
    if (const ZorOdariCommProto::TPlayerInfo* me = myPlayer()) {
        m_myLevel = me->iRank;
        m_nick[seat] = myTag + me->sName;
        m_head[seat] = me->sHeadUrl;
    }
    if (const ZorOdariCommProto::TPlayerInfo* other = otherPlayer()) {
        m_otherLevel = other->iRank;
        m_nick[1 - seat] = otherTag + other->sName;
        m_head[1 - seat] = other->sHeadUrl;
    }
    GameOverOutcome o = commonOutcome(r, seat, true);
    // A record without an end code must not wipe out a reason that was set earlier.
    if (o.endCode != END_CODE_NONE) m_endCode = o.endCode;
    if (o.result == GAME_RESULT_WIN)
        SoundManager::getInstance()->playGameWin();
    else
        SoundManager::getInstance()->playGameLose();
    showTitle(o.result);
    showShare(o.result);
    return o.result;
}

void FriGameOverScene::showTitle(int result) {
    auto image = [](Widget* w, const char* picture) {
        if (auto* v = dynamic_cast<engine::ui::ImageView*>(w)) {
            v->loadTexture(picture);
            v->setVisible(true);
        }
    };
    // GAME_RESULT_NONE shares the dissolved look. The return comes before heads and names are
    // filled, as they have just been hidden.
    if (result == GAME_RESULT_DISSOLVED || result == GAME_RESULT_NONE) {
        image(m_vs, "chess_gameover_common/result_text_dissolve.png");
        for (Widget* w :
             {getNodeByName("image_vs_bg"), m_myHead, m_otherHead, m_myNick, m_otherNick})
            if (w) w->setVisible(false);
        return;
    }
    if (result == GAME_RESULT_WIN) {
        image(m_myResult, "chess_gameover_common/fri_win.png");
        image(m_otherResult, "chess_gameover_common/fri_lose.png");
    } else if (result == GAME_RESULT_LOSE) {
        image(m_myResult, "chess_gameover_common/fri_lose.png");
        image(m_otherResult, "chess_gameover_common/fri_win.png");
    } else {
        image(m_vs, "chess_gameover_common/fri_peace.png");
    }
    // The last argument marks the winner's head; in a draw both calls pass false.
    showHead(m_myHead, m_head[m_seat], result == GAME_RESULT_WIN);
    showHead(m_otherHead, m_head[1 - m_seat], result == GAME_RESULT_LOSE);
    auto nick = [](Widget* w, const std::string& text) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(w))
            label->setString(StringHelper::clipStringByHanziNumber(text, label, 8));
    };
    nick(m_myNick, m_nick[m_seat]);
    nick(m_otherNick, m_nick[1 - m_seat]);
}

void FriGameOverScene::showShare(int) {
    // The qualified name is needed: a plain showShare(false) would convert false to int and call
    // this same method without end.
    GameOverScene::showShare(false);
}

void FriGameOverScene::updateScreenShot() {
    showBoardPicture();
}
