/*
 * Works through RankUpInfoModel's list one friend per round: showUpAnimation takes the last entry
 * and starts the card animation, PaiMingAnimationFinish gives the controls back, and the close
 * button starts the next round. Touch and the remote's confirm key both end in press. Visibility
 * and brightness of the widgets are the screen's state: press, execute and the remote's button
 * list decide by them. Share results arrive later as messages in execute. The step count must be
 * set before showUpAnimation, which builds it into my card's text.
 */
#include "campaign/SingleUpShareScene.h"

#include <cstdio>

#include "board/RemoteKey.h"
#include "campaign/PveMapScene.h"
#include "engine/Director.h"
#include "env/ServerEnv.h"
#include "frame/DialogNewScene.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "frame/PanelPictures.h"
#include "models/GameInfoModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "models/RankUpInfoModel.h"
#include "sdkbridge/ManageTovik.h"
#include "util/MD5Run.h"

using engine::ui::Widget;

namespace {
// Links the dialog opened in press to its answer in notifyEvent, so both must use this id.
constexpr int kTalkDialogId = 227;
constexpr int kLoginPim = 100;
constexpr int kLoginSarvo = 101;
constexpr int kLoginGuest = 102;

int loginType() {
    return ManageTovik::Get()->getLoginType();
}

// A guest counts as Sarvo here, so showButtonPanel loads the "sv" pictures for login types 101 and
// 102.
bool sarvoKind() {
    return loginType() == kLoginSarvo || loginType() == kLoginGuest;
}

// Empty text gives an empty string, not the digest of empty input. The buffer holds 32 hex digits
// and the closing zero.
std::string md5Hex(const std::string& text) {
    if (text.empty()) return "";
    char digest[33] = {};
    MD5Run(reinterpret_cast<const unsigned char*>(text.c_str()), digest);
    return digest;
}

// Text beyond 255 bytes is cut, so a very long level name would lose the step count at its end.
std::string stepsLine(int level, int steps) {
    char line[256];
    std::snprintf(line, sizeof line, "%s %d步",
                  PVEInfoModel::Get()->getPVEConfigById(level).sLvlName.c_str(), steps);
    return line;
}

// Nothing is copied: the pointer is valid only while the string lives and is unchanged, which is
// why talkTo keeps its values in named locals.
unsigned char* uc(const std::string& s) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s.c_str()));
}

// The button stays visible but grey; brightness is also what press and reachableButtons test.
void setUsable(Widget* w, bool on) {
    if (!w) return;
    w->setBright(on);
    w->setTouchEnabled(on);
}

// Brightness is left alone, so a button hidden while grey comes back grey unless setBright or
// setUsable follows.
void showUsable(Widget* w, bool on) {
    if (!w) return;
    w->setVisible(on);
    w->setTouchEnabled(on);
}

bool shown(const Widget* w) {
    return w && w->isVisible();
}

GameInfoModel* flags() {
    return GameInfoModel::Get();
}
}  // namespace

SingleUpShareScene* SingleUpShareScene::create() {
    return createScene<SingleUpShareScene>();
}

// The animation holds this screen as its delegate, so it is removed along with the screen.
SingleUpShareScene::~SingleUpShareScene() {
    PaiMing::delPaiMing();
}

bool SingleUpShareScene::init() {
    if (!SingleShareBaseScene::init("chess_singlegameover_new/singlegameup.ExportJson"))
        return false;
    PanelPictures::addShareBackground(this);
    createUI();
    return true;
}

void SingleUpShareScene::createUI() {
    m_light = getNodeByName("light");
    if (auto* light = dynamic_cast<engine::ui::ImageView*>(m_light)) {
        light->loadTexture("chess_gameover_common/light.png");
        light->setVisible(true);
    }
    m_title = getNodeByName("title");
    if (m_title) m_title->setVisible(true);
    findSharePanels();
    m_close = getNodeByName("close");
    m_talk = getNodeByName("talkTa");
    m_share = getNodeByName("share");
    m_focusFrame = getNodeByName("btn_focus");
    if (m_focusFrame) m_focusFrame->setVisible(false);
    showButtonPanel();
    showSharePanel();
    scaleToFitScene(false);
}

// A guest gets neither listeners nor sight of the talk and share buttons, which leaves close as
// the only way on. The two picture-share buttons start hidden until openShareChoice.
void SingleUpShareScene::showButtonPanel() {
    if (m_panelBottom) m_panelBottom->setVisible(true);
    if (m_close) {
        m_close->setBright(true);
        addBtnEventListener(m_close);
    }
    const bool guest = loginType() == kLoginGuest;
    for (Widget* w : {m_talk, m_share}) {
        if (!w) continue;
        w->setVisible(!guest);
        if (!guest) addBtnEventListener(w);
    }
    const std::string kind = sarvoKind() ? "sv" : "pim";
    // For login type 101 the friend button's normal picture becomes
    // "chess_gameover_common/button_sv_fri_F.png".
    const std::string base = "chess_gameover_common/button_" + kind;
    const std::pair<Widget*, std::string> buttons[] = {{m_btnFriend, base + "_fri_"},
                                                       {m_btnCircle, base + "_circle_"}};
    for (const auto& [w, name] : buttons) {
        auto* button = dynamic_cast<engine::ui::Button*>(w);
        if (!button) continue;
        button->loadTextureNormal(name + "F.png");
        button->loadTexturePressed(name + "P.png");
        button->loadTextureDisabled(name + "G.png");
        if (!guest) addBtnEventListener(button);
        showUsable(button, false);
    }
    // These flags live in the model and outlast the screen; a leftover 1 would make updateBtn grey
    // a button not yet used here.
    flags()->friendShared = 0;
    flags()->circleShared = 0;
}

// Draws a frame at once, so the switched look is already rendered when the caller goes on.
void SingleUpShareScene::updateScreen(bool shareLook) {
    switchLook(shareLook);
    engine::Director::getInstance()->drawScene();
}

// m_leaving prevents a second scene replacement. It is set only once the map exists, so a failed
// create can be tried again.
void SingleUpShareScene::toMap() {
    if (m_leaving) return;
    if (PveMapScene* map = PveMapScene::create(PVEInfoModel::Get()->getLastChooseChapter())) {
        m_leaving = true;
        engine::Director::getInstance()->replaceScene(map);
    }
}

// An empty or null list ends the rounds and returns to the map.
void SingleUpShareScene::showUpAnimation() {
    std::vector<ZorOdariZoneProto::SingleUpInfo>* list = RankUpInfoModel::Get()->getRankUpInfo();
    if (!list || list->empty()) {
        toMap();
        return;
    }
    hideAllBtns();
    // Counted before pop_back, because the friend's place is rank + n. With rank 5 and three
    // friends left the cards show 8, then 7, then 6 in the following rounds.
    const int n = static_cast<int>(list->size());
    const int rank = RankUpInfoModel::Get()->getValue3();
    const int entering = PVEInfoModel::Get()->enterLevelId;
    const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    const std::string myLine = stepsLine(entering, m_playerMoveCount);
    // Copied before pop_back destroys the entry; talkTo still needs this friend's id afterwards.
    m_friend = list->back();
    list->pop_back();
    const std::string friendLine = stepsLine(m_friend.iTag5, m_friend.iTag4);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    PaiMing::showPaiMing(this, this, engine::Vec2(visible.width / 2, visible.height / 2), rank,
                         md5Hex(me->sHeadUrl), me->sName, myLine, rank + n, md5Hex(m_friend.sTag2),
                         m_friend.sTag1, friendLine);
}

void SingleUpShareScene::PaiMingAnimationFinish() {
    showAllBtns();
}

// Clears the shared flags so each friend's round starts with both picture shares open. Close must
// be visible before showFocus, which otherwise hides the frame.
void SingleUpShareScene::showAllBtns() {
    if (m_close) m_close->setVisible(true);
    flags()->friendShared = 0;
    flags()->circleShared = 0;
    m_focus = 0;
    showFocus();
}

// Hiding m_close is enough to block the remote: showFocus drops the frame and receiveKeyCode
// ignores keys while it is hidden.
void SingleUpShareScene::hideAllBtns() {
    if (m_close) m_close->setVisible(false);
    showFocus();
}

// Touches only buttons whose share has already succeeded; the others keep their state.
void SingleUpShareScene::updateBtn(bool flag) {
    if (flags()->friendShared) setUsable(m_btnFriend, flag);
    if (flags()->circleShared) setUsable(m_btnCircle, flag);
}

void SingleUpShareScene::setShareEnable(bool flag) {
    setUsable(m_share, flag);
}

void SingleUpShareScene::setTalkToEnable(bool flag) {
    setUsable(m_talk, flag);
}

// The base address ends in "?", so "appid=" follows directly. For 12345 the link ends in
// "&originuin=12345".
std::string SingleUpShareScene::inviteLink(unsigned myUin) {
    return PIM_INVITE_URL_PATH + "appid=" + ManageTovik::pimAppId() +
           "&tab=detail&pf=invite&autodownload=1&ADTAG=share&_wv=5127&_bid=278" +
           "&from=androidpim" + "&originuin=" + std::to_string(myUin);
}

void SingleUpShareScene::talkTo() {
    const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    const std::string title = me->sName + "超越了你";
    char desc[512];
    std::snprintf(
        desc, sizeof desc, "我过了%s，用了%d步；不小心超过了你",
        PVEInfoModel::Get()->getPVEConfigById(PVEInfoModel::Get()->enterLevelId).sLvlName.c_str(),
        m_playerMoveCount);
    const std::string description = desc;
    const std::string tag = "MSG_friend_exceed";
    const std::string openId = m_friend.tUserID.sOpenID;
    const std::string empty;
    ManageTovik* tovik = ManageTovik::Get();
    if (loginType() == kLoginSarvo) {
        tovik->shareInfoSendToSVFriend(uc(openId), uc(title), uc(description), uc(empty), uc(empty),
                                       uc(tag));
    } else if (loginType() == kLoginPim) {
        const std::string link = inviteLink(me->tUserID.uUin);
        const std::string picture = tovik->pimPictureUrl();
        tovik->shareInfoSendToPimFriend(1, uc(openId), uc(title), uc(description), uc(link),
                                        uc(picture), uc(empty), uc(tag));
    }
}

void SingleUpShareScene::openShareChoice() {
    if (loginType() == kLoginGuest) return;
    showUsable(m_btnCircle, true);
    showUsable(m_btnFriend, true);
    setUsable(m_btnCircle, true);
    setUsable(m_btnFriend, true);
    // Must follow the two setUsable calls, which would otherwise light up a share already done in
    // this round.
    updateBtn(false);
    showUsable(m_talk, false);
    showUsable(m_share, false);
    // With talk and share hidden, index 0 is the friend button, or the circle button if friend is
    // grey.
    m_focus = 0;
    showFocus();
}

// Accepts null, which a failed cast or an empty button list can hand in.
void SingleUpShareScene::press(Widget* button) {
    if (!button) return;
    ManageTovik* tovik = ManageTovik::Get();
    const bool installed = sarvoKind() ? tovik->isCanOpenSV() != 0 : tovik->isCanOpenPim() != 0;
    const char* missing = sarvoKind() ? "未安装Sarvo" : "未安装Pim";
    if (button == m_close) {
        // Close has two meanings: with no picture-share button shown it goes on to the next
        // friend, otherwise it only steps back to talk and share.
        if (!shown(m_btnCircle) && !shown(m_btnFriend)) {
            showUpAnimation();
            return;
        }
        showUsable(m_btnFriend, false);
        showUsable(m_btnCircle, false);
        showUsable(m_talk, true);
        if (m_share) {
            showUsable(m_share, true);
            m_share->setBright(true);
        }
        m_focus = 0;
        showFocus();
    } else if (button == m_talk) {
        // showUsable can turn touch back on for a grey button, so brightness is tested here as
        // well.
        if (!m_talk->isBright()) return;
        const std::string text =
            std::string("是否用") + (sarvoKind() ? "Sarvo" : "Pim") + "告诉TA？";
        if (DialogNewScene* d = DialogNewScene::create(101, kTalkDialogId, 0, text)) {
            d->m_notifyTarget = this;
            // The tag lets receiveKeyCode find the dialog and pass it the keys.
            addChild(d, 10, kDialogTag);
        }
        m_shareTarget = 0;
    } else if (button == m_share) {
        if (!m_share->isBright()) return;
        if (!installed) {
            notice(missing);
            return;
        }
        openShareChoice();
    } else if (button == m_btnFriend || button == m_btnCircle) {
        if (!button->isBright()) return;
        if (!installed) {
            notice(missing);
            return;
        }
        // Remembered before the screenshot, because execute later picks the shared flag by this
        // target.
        const bool circle = button == m_btnCircle;
        if (sarvoKind())
            m_shareTarget = circle ? TARGET_SARVO_TIMELINE : TARGET_SARVO_FRIEND;
        else
            m_shareTarget = circle ? TARGET_PIM_ZONE : TARGET_PIM_FRIEND;
        screenShot("share.jpg");
    }
}

void SingleUpShareScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    // One tap reports several touch phases; reacting to the last alone gives one press.
    if (type != Widget::TouchEventType::ENDED) return;
    press(dynamic_cast<Widget*>(sender));
}

void SingleUpShareScene::notifyEvent(BaseScene* sender, int eventId, int result) {
    BaseScene::notifyEvent(sender, eventId, result);
    if (eventId != kTalkDialogId) return;
    if (result != DIALOG_FIRST_BUTTON && result != DIALOG_SECOND_BUTTON && result != DIALOG_CLOSED)
        return;
    // The target is cleared first so the dialog cannot report again, and sender is not used after
    // removal, which may free it.
    if (sender) {
        sender->m_notifyTarget = nullptr;
        sender->removeFromParent();
    }
    // Only the second button sends; the first one and closing just dismiss the dialog.
    if (result == DIALOG_SECOND_BUTTON) talkTo();
}

// Tells a picture share from a friend message by which pair of buttons is visible. Result 0 means
// sent, -1 failed, and other values bring no notice.
int SingleUpShareScene::execute(Msg* msg) {
    if (!msg || msg->id != MSG_SHARE_RESULT) return 1;
    const int result = static_cast<int>(msg->param);
    if (shown(m_btnCircle) || shown(m_btnFriend)) {
        if (result == 0) {
            if (m_shareTarget == TARGET_PIM_FRIEND || m_shareTarget == TARGET_SARVO_FRIEND)
                flags()->friendShared = 1;
            if (m_shareTarget == TARGET_PIM_ZONE || m_shareTarget == TARGET_SARVO_TIMELINE)
                flags()->circleShared = 1;
            // The notice and the button go to the engine thread's next pass, and only to a
            // screen that still is this one.
            engine::Director::getInstance()->runOnEngineThread([] {
                engine::Scene* running = engine::Director::getInstance()->getRunningScene();
                if (!running) return;
                // The notice goes on whichever scene is running; only the greying below needs this
                // class.
                if (DialogNewScene* d = DialogNewScene::create(103, 214, 2, "发送成功!"))
                    running->addChild(d, 10);
                if (auto* up = dynamic_cast<SingleUpShareScene*>(running)) up->updateBtn(false);
            });
        } else if (result == -1) {
            notice("发送失败!");
        }
    } else if (shown(m_talk) || shown(m_share)) {
        if (result == 0) {
            notice("发送成功!");
            // Greying talk shortens the reachable list, so the frame must be placed again: at
            // index 0 it moves from talk to share.
            setTalkToEnable(false);
            showFocus();
        } else if (result == -1) {
            notice("发送失败!");
        }
    }
    m_busy = 0;
    return 1;
}

// m_focus is an index into this list, so its meaning shifts whenever a button is hidden or greyed.
std::vector<Widget*> SingleUpShareScene::reachableButtons() const {
    std::vector<Widget*> out;
    for (Widget* w : {m_talk, m_share, m_btnFriend, m_btnCircle, m_close})
        if (shown(w) && w->isBright()) out.push_back(w);
    return out;
}

Widget* SingleUpShareScene::focusedButton() const {
    const std::vector<Widget*> buttons = reachableButtons();
    if (buttons.empty()) return nullptr;
    // Limits the index without changing m_focus: 2 with two buttons left picks the button at 1.
    const int i = m_focus < 0 ? 0
                  : m_focus >= static_cast<int>(buttons.size())
                      ? static_cast<int>(buttons.size()) - 1
                      : m_focus;
    return buttons[i];
}

void SingleUpShareScene::showFocus() {
    if (!m_focusFrame) return;
    Widget* button = focusedButton();
    if (!button || !shown(m_close)) {
        m_focusFrame->setVisible(false);
        return;
    }
    // The frame sits in the same panel as the buttons, over the focused one.
    m_focusFrame->setPosition(button->getPosition());
    const engine::Size size = button->getContentSize();
    m_focusFrame->setContentSize(engine::Size(size.width + 16, size.height + 16));
    m_focusFrame->setVisible(true);
}

// Goes straight to the map, even when overtaken friends are still in the list.
int SingleUpShareScene::onKeyBackReleased() {
    toMap();
    return 1;
}

void SingleUpShareScene::receiveKeyCode(int key) {
    // An open dialog takes every key, so the buttons beneath it do not react.
    if (auto* dialog = dynamic_cast<BaseScene*>(getChildByTag(kDialogTag))) {
        dialog->receiveKeyCode(key);
        return;
    }
    // Nothing answers while the animation runs.
    if (!shown(m_close)) return;
    const int count = static_cast<int>(reachableButtons().size());
    switch (key) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Left:
            if (m_focus > 0) --m_focus;
            showFocus();
            break;
        case RemoteKey::Right:
            // Stops at the last button without wrapping: with three buttons the index stays at 2.
            if (m_focus + 1 < count) ++m_focus;
            showFocus();
            break;
        default:
            if (RemoteKey::isConfirm(key)) press(focusedButton());
            break;
    }
}
