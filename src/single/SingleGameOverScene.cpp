/*
 * Shows the result of a finished level and turns the buttons on it into numbered notifications to
 * the scene's target. init() builds the layout with the buttons, stars and failure art hidden;
 * setGameOverResult() must follow it, as it picks the win or loss set, starts the star timer on a
 * win, draws the figure and places the focus. Touches and the remote's Ok key meet in
 * onBtnEventCallBack(). The share flag steers input: while it is set, buttons are ignored and keys
 * go to the share panel. The remote's focus is an index into the list of visible buttons, rebuilt
 * on each use.
 */
#include "single/SingleGameOverScene.h"

#include <android/log.h>

#include "board/RemoteKey.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/JieSuanSF.h"
#include "frame/JieSuanStar.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "models/PVEInfoModel.h"
#include "sdkbridge/ManageTovik.h"
#include "single/CampaignRules.h"
#include "single/SingleShareBaseScene.h"
#include "single/SingleShareScene.h"
#include "util/SoundManager.h"

using engine::Vec2;
using engine::ui::Widget;

namespace {
// Key of the star timer; the schedule call and both unschedule calls must use the same one.
constexpr const char* kStarTimer = "SingleGameOverScene::star";

// Registers the files of one animation, then builds it. For "JieSuan_pass" these are
// JieSuan_pass0.png, JieSuan_pass0.plist and JieSuan_pass.ExportJson in
// chess_animation_new/JieSuan_pass/. Callers check the result for null.
engine::Armature* loadArmature(const std::string& name) {
    const std::string dir = "chess_animation_new/" + name + "/";
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        dir + name + "0.png", dir + name + "0.plist", dir + name + ".ExportJson");
    return engine::Armature::create(name);
}
}  // namespace

SingleGameOverScene* SingleGameOverScene::create() {
    return createScene<SingleGameOverScene>();
}

// Both limits are inclusive: 30 moves give 3 stars, 31 and 60 give 2, 61 gives 1.
int SingleGameOverScene::starsFor(int moves) {
    return moves <= 30 ? 3 : (moves <= 60 ? 2 : 1);
}

std::string SingleGameOverScene::titleFor(int levelId, const std::string& levelName) {
    const int number = campaign::levelNumber(PVEInfoModel::Get()->getPVEConfig(), levelId);
    // Only the first blank cuts, so "a b c" leaves "b c"; an empty name leaves just the numbered
    // prefix.
    const size_t blank = levelName.find(' ');
    const std::string rest = blank == std::string::npos ? levelName : levelName.substr(blank + 1);
    return "第" + std::to_string(number) + "关：" + rest;
}

// The timer's lambda holds a bare pointer to this scene, so the timer is ended here in case the
// stars are still running.
SingleGameOverScene::~SingleGameOverScene() {
    unschedule(kStarTimer);
    JieSuanStar::delJieSuanStar();
    JieSuanSF::delJieSuanSF();
}

bool SingleGameOverScene::init() {
    if (!SingleBaseGame::init("chess_singlegameover_new/singlegameover.ExportJson")) return false;
    if (auto* root = dynamic_cast<engine::ui::Layout*>(m_rootWidget))
        root->setBackGroundImage("chess_gameover_common/resultBg.jpg");
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    if (engine::Sprite* bg = engine::Sprite::create("common_bg_new2.jpg")) {
        bg->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        engine::Size s = bg->getContentSize();
        // An image of zero width or height would make the scale a division by zero. The two axes
        // scale separately, so the picture fills the visible area even if its proportions change.
        if (s.width > 0 && s.height > 0) {
            bg->setScaleX(visible.width / s.width);
            bg->setScaleY(visible.height / s.height);
        }
        addChild(bg, 0);
    }
    m_share = getNodeByName("share");
    const char* saves[] = {"save", "save2", "save3"};
    for (int i = 0; i < 3; ++i) m_save[i] = getNodeByName(saves[i]);
    m_close[0] = getNodeByName("close");
    m_close[1] = getNodeByName("close2");
    m_rechallenge = getNodeByName("rechallenge");
    // Every button starts hidden and without a listener; setGameOverResult() then shows only those
    // that suit the result.
    for (Widget* b :
         {m_share, m_save[0], m_save[1], m_save[2], m_close[0], m_close[1], m_rechallenge})
        hideButton(b);
    if (auto* light = dynamic_cast<engine::ui::ImageView*>(getNodeByName("light"))) {
        light->loadTexture("chess_gameover_common/light.png");
        light->setVisible(true);
        // Six one-second turns to 60, 120 and so on up to 360 degrees make a full circle in six
        // seconds, repeated for ever.
        std::vector<engine::FiniteTimeAction*> turns;
        for (int angle = 60; angle <= 360; angle += 60)
            turns.push_back(engine::RotateTo::create(1.0f, static_cast<float>(angle)));
        light->runAction(engine::RepeatForever::create(engine::Sequence::create(turns)));
    }
    const char* stars[] = {"star1", "star2", "star3"};
    for (int i = 0; i < 3; ++i) {
        m_star[i] = getNodeByName(stars[i]);
        if (m_star[i]) m_star[i]->setVisible(false);
    }
    for (const char* name : {"failedBg", "failed"})
        if (Widget* w = getNodeByName(name)) w->setVisible(false);
    if (Widget* title = getNodeByName("title")) title->setVisible(true);
    m_focusFrame = getNodeByName("focus_frame");
    if (m_focusFrame) m_focusFrame->setVisible(false);
    scaleToFitScene(false);
    m_shareOpen = false;
    // Until a result is set the scene counts as lost: 0 stands for a win, 1 for anything else.
    m_result = 1;
    return true;
}

void SingleGameOverScene::showButton(Widget* button) {
    if (!button) return;
    button->setVisible(true);
    button->setTouchEnabled(true);
    addBtnEventListener(button);
}

// Undoes showButton() in full. Visibility also decides whether the remote can reach the button,
// since focusOrder() lists only visible ones.
void SingleGameOverScene::hideButton(Widget* button) {
    if (!button) return;
    button->setVisible(false);
    button->setTouchEnabled(false);
    removeBtnEventListener(button);
}

// Needs init() to have run, since it works on the widgets found there. m_result is set before the
// figure is drawn, because showJieSuanRolePassResult() reads it, and the buttons are shown before
// placeFocus(), which looks only at visible ones.
void SingleGameOverScene::setGameOverResult(GAMEOVERSTATE state, int levelId, int moves,
                                            bool showRole) {
    m_showRole = showRole;
    m_levelId = levelId;
    m_moves = moves;
    ZorOdariClientConfig::TPVELevel level = PVEInfoModel::Get()->getPVEConfigById(levelId);
    // A negative id in the level entry counts as no level, and the title then carries the number
    // without a name.
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("label_title")))
        title->setString(titleFor(levelId, level.iID >= 0 ? level.sLvlName : ""));
    if (state != GAMEOVER_WIN) {
        // A draw is shown and kept as a loss.
        for (const char* name : {"failedBg", "failed"})
            if (Widget* w = getNodeByName(name)) w->setVisible(true);
        for (Widget* s : m_star)
            if (s) s->setVisible(false);
        m_result = 1;
        showButton(m_close[0]);
        showButton(m_rechallenge);
        showButton(m_save[2]);
        SoundManager::getInstance()->playGameLose();
    } else {
        m_result = 0;
        m_stars = starsFor(moves);
        if (m_star[0]) JieSuanStar::showJieSuanStar(this, m_star[0]->getWorldPosition());
        for (int i = 0; i < 3; ++i) {
            auto* star = dynamic_cast<engine::ui::ImageView*>(m_star[i]);
            if (!star) continue;
            const bool earned = i < m_stars;
            star->loadTexture(earned ? "gameover_stars/star_full.png"
                                     : "gameover_stars/star_empty.png");
            // Empty stars appear at once; earned ones stay hidden until starAnimationFinish()
            // reveals them in turn.
            star->setVisible(!earned);
        }
        // The effect already plays on the first star, so step 1 means one effect started and no
        // star revealed yet.
        m_starStep = 1;
        schedule([this](float dt) { starAnimationFinish(dt); }, kStarStep, kStarTimer);
        for (const char* name : {"failedBg", "failed"})
            if (Widget* w = getNodeByName(name)) w->setVisible(false);
        showButton(m_close[0]);
        showButton(m_save[0]);
        showButton(m_share);
        SoundManager::getInstance()->playGameWin();
    }
    showJieSuanRolePassResult();
    m_focus = 0;
    placeFocus();
}

// Each tick reveals the star whose effect has just played and starts the effect on the next. With
// 2 stars: the first tick makes the step 2, shows star 1 and plays on star 2; the second makes it
// 3, shows star 2 and, as 3 exceeds 2, stops the timer and removes the effect.
void SingleGameOverScene::starAnimationFinish(float) {
    ++m_starStep;
    const int s = m_starStep;
    if (s - 2 >= 0 && s - 2 < 3 && m_star[s - 2]) {
        m_star[s - 2]->setVisible(true);
        __android_log_print(ANDROID_LOG_INFO, "SingleGameOverScene", "result star %d shown", s - 1);
    }
    if (s > m_stars) {
        unschedule(kStarTimer);
        JieSuanStar::delJieSuanStar();
    } else if (s - 1 < 3 && m_star[s - 1]) {
        JieSuanStar::showJieSuanStar(this, m_star[s - 1]->getWorldPosition());
    }
}

// Rebuilds the holder from nothing, so a repeated call does not pile up figures. Without the
// holder nothing is drawn and m_rolePicture keeps its old value.
void SingleGameOverScene::showJieSuanRolePassResult() {
    Widget* holder = getNodeByName("role_bg_mid");
    if (!holder) return;
    holder->removeAllChildren();
    const bool won = m_result == 0;
    m_rolePicture = "chess_gameover_common/RO_lv0.png";
    // File numbers run one ahead of the level id: id 4 looks for RO_lv5.png. The RO_lv0.png
    // picture stays on a loss, when m_showRole is off, or when the numbered file does not exist.
    const std::string numbered =
        "chess_gameover_common/RO_lv" + std::to_string(m_levelId + 1) + ".png";
    if (won && m_showRole && engine::FileUtils::getInstance()->isFileExist(numbered))
        m_rolePicture = numbered;
    engine::Sprite* picture = engine::Sprite::create(m_rolePicture);
    engine::Armature* role = loadArmature("JieSuan_SF");
    if (role) {
        role->setAnchorPoint(Vec2(0, 0));
        role->setPosition(holder->getContentSize().width / 2, 0);
        role->getAnimation()->playWithIndex(won ? 0 : 1);
        holder->addChild(role);
    }
    // The picture replaces display 0 of the animation's bone, so it moves with the animation.
    if (engine::Bone* figure = role ? role->getBone("人物") : nullptr; figure && picture) {
        figure->addDisplay(picture, 0);
        figure->changeDisplayWithIndex(0, true);
    } else if (picture) {
        // Without the figure's bone the hero stands in the middle of the holder.
        picture->setPosition(holder->getContentSize().width / 2,
                             holder->getContentSize().height / 2);
        holder->addChild(picture, -1);
    }
    if (won)
        if (engine::Armature* pass = loadArmature("JieSuan_pass")) {
            pass->setAnchorPoint(Vec2(1, 0));
            pass->setPosition(256.6f, 102.5f);
            pass->getAnimation()->playWithIndex(0);
            holder->addChild(pass);
        }
}

// Takes only the share panel's closing message, which makes the buttons and keys of this scene
// live again; 0 leaves other messages unhandled.
int SingleGameOverScene::execute(Msg* msg) {
    if (msg && msg->id == MSG_SHARE_CLOSED) {
        m_shareOpen = false;
        return 1;
    }
    return 0;
}

void SingleGameOverScene::close() {
    notifyEvent(this, m_result == 0 ? 503 : 504, 0);
}

// With the share panel open, Back removes just the panel and the result stays on screen.
int SingleGameOverScene::onKeyBackReleased() {
    if (m_shareOpen) {
        if (auto* share = dynamic_cast<SingleShareBaseScene*>(getChildByTag(kShareTag)))
            share->removeFromParent();
        m_shareOpen = false;
        return 1;
    }
    notifyEvent(this, 503, 0);
    return 1;
}

void SingleGameOverScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    // Acts on release only, and not at all under an open share panel.
    if (type != Widget::TouchEventType::ENDED || m_shareOpen) return;
    if (sender == m_close[0] || sender == m_close[1]) {
        close();
    } else if (sender == m_rechallenge) {
        notifyEvent(this, 505, 0);
    } else if (sender == m_save[0] || sender == m_save[1] || sender == m_save[2]) {
        // The notification may lead its receiver to drop this scene, so a reference is held until
        // the last use of its members below.
        retain();
        // Preset to failure, so a receiver that never calls setSaveOutcome() during the
        // notification leaves the buttons usable for another try.
        m_saveOutcome = DanjiGameOverScene::SaveOutcome::WriteFailed;
        notifyEvent(this, 502, 0);
        // A failed write may be tried again; a kept or empty record may not.
        if (m_saveOutcome != DanjiGameOverScene::SaveOutcome::WriteFailed)
            for (Widget* b : m_save)
                if (b) {
                    b->setBright(false);
                    b->setTouchEnabled(false);
                }
        // The tag lets receiveKeyCode() find this notice and pass the keys to it while it is up.
        if (DialogNewScene* notice =
                DialogNewScene::create(103, 214, 2, DanjiGameOverScene::saveNotice(m_saveOutcome)))
            addChild(notice, 10, kDialogTag);
        release();
    } else if (sender == m_share) {
        ManageTovik* tovik = ManageTovik::Get();
        const int type = tovik->getLoginType();
        // One flag picks both the availability check and the wording of the notice when that check
        // fails.
        const bool second = type == 101 || type == 102;
        if (second ? tovik->isCanOpenSV() : tovik->isCanOpenPim()) {
            if (SingleShareScene* share = SingleShareScene::create()) {
                m_shareOpen = true;
                share->m_notifyTarget = this;
                // Only win or not is kept in m_result, so a draw reaches the share panel as a
                // loss.
                share->SetShareInfo(m_result == 0 ? GAMEOVER_WIN : GAMEOVER_LOSE, m_levelId,
                                    m_moves);
                addChild(share, 10, kShareTag);
            }
        } else if (DialogNewScene* notice =
                       DialogNewScene::create(103, 214, 2, second ? "未安装Sarvo" : "未安装Pim")) {
            addChild(notice, 10);
        }
    }
}

// After a win this gives close, keep, share; after a loss or draw close, play again, keep.
std::vector<Widget*> SingleGameOverScene::focusOrder() const {
    std::vector<Widget*> order;
    for (Widget* b :
         {m_close[0], m_close[1], m_rechallenge, m_save[0], m_save[1], m_save[2], m_share})
        if (b && b->isVisible()) order.push_back(b);
    return order;
}

Widget* SingleGameOverScene::focused() const {
    std::vector<Widget*> order = focusOrder();
    if (order.empty()) return nullptr;
    // An index outside the present list falls back to the first button; a negative one becomes
    // huge in the cast and ends there too.
    return order[static_cast<size_t>(m_focus) < order.size() ? m_focus : 0];
}

void SingleGameOverScene::placeFocus() {
    if (!m_focusFrame) return;
    Widget* target = focused();
    m_focusFrame->setVisible(target != nullptr);
    // The button's position is taken as it is, so frame and button must share one parent's
    // coordinates.
    if (target) m_focusFrame->setPosition(target->getPosition());
}

// The focus stops at both ends and does not wrap: with three buttons, a step right from index 2
// does nothing.
void SingleGameOverScene::moveFocus(int step) {
    const int n = static_cast<int>(focusOrder().size());
    if (n == 0) return;
    const int next = m_focus + step;
    if (next < 0 || next >= n) return;
    m_focus = next;
    placeFocus();
}

void SingleGameOverScene::receiveKeyCode(int keyCode) {
    // A share panel on top takes only the back key here.
    if (m_shareOpen) {
        if (keyCode == RemoteKey::Back) onKeyBackReleased();
        if (auto* share = dynamic_cast<BaseScene*>(getChildByTag(kShareTag));
            share && keyCode != RemoteKey::Back)
            share->receiveKeyCode(keyCode);
        return;
    }
    // An open notice takes all keys, Back included, before the buttons below see them.
    if (auto* notice = dynamic_cast<BaseScene*>(getChildByTag(kDialogTag))) {
        notice->receiveKeyCode(keyCode);
        return;
    }
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Left:
            moveFocus(-1);
            break;
        case RemoteKey::Right:
            moveFocus(1);
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            // A keep button greyed after saving is still visible and can hold the focus, so Ok
            // must check that it is enabled.
            if (Widget* b = focused(); b && b->isTouchEnabled())
                onBtnEventCallBack(b, Widget::TouchEventType::ENDED);
            break;
        default:
            break;
    }
}
