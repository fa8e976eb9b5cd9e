/*
 * Plays the two players' cards past each other after a ladder game and then leads back to the
 * ladder map. init finds the widgets and fills in my own details; showUpAnimation must follow with
 * the result, which it stores before it writes the title and hides back. PaiMingAnimationFinish
 * shows back again, and toMap replaces the scene. The title and hint are always rebuilt from the
 * stored result, so they can be written again at a later layout visit.
 */
#include "ladder/MatchAnimationShareScene.h"

#include <android/log.h>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/PanelPictures.h"
#include "ladder/LadderRules.h"
#include "ladder/MatchMapScene.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ShareManager.h"
#include "util/MD5Run.h"
#include "util/StringHelper.h"
#include "wire/ZorOdariCommProto.h"

using engine::ui::Widget;

namespace {

constexpr int kGuestLogin = 102;

// A null widget or one that is not a text fails the cast and is skipped, so callers can pass the
// answer of getNodeByName unchecked.
void setText(Widget* w, const std::string& s) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(w)) t->setString(s);
}

// The cache key of a player's head (empty without a picture address).
std::string headKey(const ZorOdariCommProto::TPlayerInfo* p) {
    if (!p || p->sHeadUrl.empty()) return "";
    // Room for the 32 hex digits of an MD5 and a closing zero, which the string made on return
    // needs.
    char digest[33] = {};
    MD5Run(reinterpret_cast<const unsigned char*>(p->sHeadUrl.c_str()), digest);
    return digest;
}

}  // namespace

MatchAnimationShareScene* MatchAnimationShareScene::create() {
    return createScene<MatchAnimationShareScene>();
}

// showUpAnimation hands this screen to PaiMing as its delegate, so the animation is dropped
// together with the screen.
MatchAnimationShareScene::~MatchAnimationShareScene() {
    PaiMing::delPaiMing();
}

bool MatchAnimationShareScene::init() {
    if (!BaseGame::init("chess_matchmap_new/chess_matchmap_animation.ExportJson")) return false;
    addFullScreenBackground("chess_matchmap_new/match_animation_bk.jpg");
    m_title = getNodeByName("title_info");
    m_hint = getNodeByName("sub_info");
    m_panelBottom = getNodeByName("Panel_bottom");
    m_panelBottom2 = getNodeByName("Panel_bottom2");
    if (m_panelBottom) m_panelBottom->setVisible(true);
    m_back = getNodeByName("back");
    m_backFocus = getNodeByName("back_focus");
    if (m_back) {
        m_back->setBright(true);
        addBtnEventListener(m_back);
    }
    // The share buttons of this screen stay hidden: it starts no share.
    m_friends = getNodeByName("friends");
    m_circle = getNodeByName("circle");
    const bool second = ShareManager::usesSecondMessenger(ShareManager::Get()->getLoginType());
    const std::pair<Widget*, const char*> shares[] = {{m_friends, "fri"}, {m_circle, "circle"}};
    for (const auto& [button, kind] : shares) {
        auto* b = dynamic_cast<engine::ui::Button*>(button);
        if (!b) continue;
        // For the friends button this gives "button_sv_fri_F.png" with the second messenger and
        // "button_pim_fri_F.png" otherwise; P and G replace the F for the other two pictures.
        const std::string base =
            std::string("chess_gameover_common/button_") + (second ? "sv_" : "pim_") + kind + "_";
        b->loadTextures(base + "F.png", base + "P.png", base + "G.png");
        b->setVisible(false);
        b->setTouchEnabled(false);
    }
    // This login type starts with both share flags cleared; for the others they keep their values
    // until the cards have played.
    if (ShareManager::Get()->getLoginType() == kGuestLogin) {
        GameInfoModel::Get()->friendShared = 0;
        GameInfoModel::Get()->circleShared = 0;
    }
    showSharePanel();
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    for (const char* name : {"role_bg_top", "role_bg_bottom"})
        if (Widget* bar = getNodeByName(name)) bar->setContentSize(engine::Size(width, 90));
    scaleToFitScene(false);
    return true;
}

void MatchAnimationShareScene::showSharePanel() {
    if (m_panelBottom2) m_panelBottom2->setVisible(false);
    const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    if (Widget* slot = getNodeByName("image_head")) {
        // Emptied first, so that another call does not lay a second head over the first.
        slot->removeAllChildren();
        if (engine::Sprite* head = PanelPictures::roundHead(me->sHeadUrl)) {
            head->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
            slot->addChild(head);
        }
    }
    // The stored level is 0-based: 4 reads as "过关赛第5关".
    setText(getNodeByName("rank"),
            "过关赛第" + std::to_string(me->stBarrierInfo.iCurrentLevel + 1) + "关");
    if (auto* nick = dynamic_cast<engine::ui::Text*>(getNodeByName("nick")))
        nick->setString(StringHelper::clipStringByHanziNumber(me->sName, nick, 5));
}

// Reads m_info, which must be set before the call. An empty hint hides its widget, and a later
// call with a hint shows it again.
void MatchAnimationShareScene::updateMatchInfo(int lastSkipLevel) {
    const std::string hint = LadderRules::skipHint(m_info, lastSkipLevel);
    if (m_hint) {
        setText(m_hint, hint);
        m_hint->setVisible(!hint.empty());
    }
    setText(m_title, LadderRules::levelTitle(m_info));
}

void MatchAnimationShareScene::showUpAnimation(const MatchGameOverInfo& info) {
    if (m_back) m_back->setVisible(false);
    if (m_backFocus) m_backFocus->setVisible(false);
    GameInfoModel* table = GameInfoModel::Get();
    const ZorOdariCommProto::TPlayerInfo* me = table->getMyPlayerInfo();
    if (!me) me = PlayerInfoModel::Get()->getMyInfo();
    const ZorOdariCommProto::TPlayerInfo* other = table->getOtherPlayerInfo();
    // The other player may have left the table model by now; the kicked player's record then
    // supplies the name and head. With neither record both stay empty and the cards still play.
    if (!other) other = table->getKickedPlayerInfo();
    m_info = info;
    updateMatchInfo(LadderRules::kFirstHintLastSkipLevel);
    // Levels after the game, counted from 1: a stored level 4 with a change of 1 gives 4 + 1 + 1 =
    // 6, and with a change of -1 it gives 4.
    const int mine = LadderRules::shownLevel(info.myLevel, info.myLevelChange);
    const int theirs = LadderRules::shownLevel(info.otherLevel, info.otherLevelChange);
    const std::string myName = me ? me->sName : "", otherName = other ? other->sName : "";
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 at(visible.width / 2, visible.height / 2 - 50);
    // The winner's card goes in first, and any result but a win counts as the other player's. An
    // opponent who wins on stored level 19 would come to 19 + 1 + 1 = 21, so that number is held
    // at 20, the last level that has a numeral.
    if (info.result == GAME_RESULT_WIN)
        PaiMing::showPaiMing(this, this, at, mine, headKey(me), myName, "", theirs, headKey(other),
                             otherName, "");
    else
        PaiMing::showPaiMing(this, this, at, std::min(theirs, LadderRules::kLevels), headKey(other),
                             otherName, "", mine, headKey(me), myName, "");
}

// Replaces the hint set by showUpAnimation, using the lower level limit. Further calls write the
// same texts again.
void MatchAnimationShareScene::layoutAfterVisit(engine::EventCustom*) {
    updateMatchInfo(LadderRules::kHintLastSkipLevel);
}

// Reached through the PaiMing delegate. Until back is visible here, receiveKeyCode ignores Back
// and OK, so those keys cannot cut the animation short.
void MatchAnimationShareScene::PaiMingAnimationFinish() {
    if (m_back) m_back->setVisible(true);
    if (m_backFocus) m_backFocus->setVisible(true);
    GameInfoModel::Get()->friendShared = 0;
    GameInfoModel::Get()->circleShared = 0;
    __android_log_print(ANDROID_LOG_INFO, "MatchAnimationShareScene",
                        "ladder level change played: back shown");
}

// If the map cannot be made, this screen stays and back can be tried again.
void MatchAnimationShareScene::toMap() {
    if (MatchMapScene* map = MatchMapScene::create())
        engine::Director::getInstance()->replaceScene(map);
}

// Answers 1 to each message without reading it, so none changes this screen.
int MatchAnimationShareScene::execute(Msg*) {
    return 1;
}

int MatchAnimationShareScene::onKeyBackReleased() {
    toMap();
    return 1;
}

void MatchAnimationShareScene::onBtnEventCallBack(engine::Ref* sender,
                                                  Widget::TouchEventType type) {
    // The sender test matters when the layout has no back button: a null sender would otherwise
    // equal the null m_back.
    if (type == Widget::TouchEventType::ENDED && sender && sender == m_back) toMap();
}

void MatchAnimationShareScene::receiveKeyCode(int keyCode) {
    // An open dialog takes the key alone, so a Back meant for it does not also leave for the map.
    if (auto* dialog = dynamic_cast<BaseScene*>(getChildByTag(kDialogTag))) {
        dialog->receiveKeyCode(keyCode);
        return;
    }
    if ((keyCode == RemoteKey::Back || RemoteKey::isConfirm(keyCode)) && m_back &&
        m_back->isVisible())
        toMap();
}

void MatchAnimationShareScene::updateScreen(bool capturing) {
    cardLook(capturing);
}
