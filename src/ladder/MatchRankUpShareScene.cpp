/*
 * Fills a summit card with the player's head, name and the current time, then runs its share and
 * close buttons. Touches and the remote's Ok both go through onBtnEventCallBack, which ignores
 * presses while m_sharing is set. After a message, execute lets cardMessage act first, then
 * settles m_sharing and refreshes the buttons and the focus frame. Once toMap has set m_leaving,
 * messages can no longer make the buttons live again.
 */
#include "ladder/MatchRankUpShareScene.h"

#include <ctime>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "ladder/MatchMapScene.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ShareScreenParts.h"
#include "util/NetDataLoader.h"
#include "util/StringHelper.h"
#include "util/Utils.h"
#include "wire/ZorOdariCommProto.h"

using engine::ui::Widget;

MatchRankUpShareScene* MatchRankUpShareScene::create() {
    return createScene<MatchRankUpShareScene>();
}

MatchRankUpShareScene::~MatchRankUpShareScene() {
    // The loader exists only if init found a head address; this balances the retain made there.
    if (m_loader) m_loader->release();
}

bool MatchRankUpShareScene::init() {
    if (!BaseGame::init("chess_matchmap_new/chess_matchmap_share.ExportJson")) return false;
    m_sharing = false;
    addFullScreenBackground("chess_matchmap_new/map4.png");
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    m_btnClose = getNodeByName("btn_close");
    addBtnEventListener(m_btnClose);
    Widget* title = getNodeByName("ImageView_531");
    if (title) title->setPositionY(visibleHeight - 100);
    const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    m_head = getNodeByName("head_me");
    if (auto* head = dynamic_cast<engine::ui::ImageView*>(m_head)) {
        // The default head shows at once and stays unless onNetDataLoader brings a file.
        head->loadTexture("defaultHead.png");
        if (!me->sHeadUrl.empty()) {
            m_loader = NetDataLoader::create();
            // The load ends after init has returned, so the scene keeps its own reference to the
            // loader.
            m_loader->retain();
            m_loader->load(me->sHeadUrl, this, LoginModel::Get()->getUin());
        }
        // The parts are stacked from the title down, each placed from the one above, so this order
        // matters. With a visible height of 720 the title is at 620, the head at 470, the name at
        // 370, the time at 330 and the info line at 290. A part whose upper neighbour is missing
        // keeps its layout position.
        if (title) head->setPositionY(title->getPositionY() - 150);
    }
    Widget* name = getNodeByName("titlename");
    if (auto* label = dynamic_cast<engine::ui::Text*>(name)) {
        std::string nick = StringHelper::clipStringByHanziNumber(me->sName, label, 5);
        // A player without a name is shown by the number of the account.
        label->setString(nick.empty() ? std::to_string(me->tUserID.uUin) : nick);
        if (m_head) label->setPositionY(m_head->getPositionY() - 100);
    }
    Widget* time = getNodeByName("timeLabel");
    if (auto* label = dynamic_cast<engine::ui::Text*>(time)) {
        // The clock gives milliseconds and time_t takes seconds. In the tm fields below, years
        // count from 1900 and months from 0, hence the two additions.
        const std::time_t now = static_cast<std::time_t>(Utils::getCurrentTime() / 1000);
        std::tm local{};
        localtime_r(&now, &local);
        char text[64];
        std::snprintf(text, sizeof text, "%d年%02d月%02d日 %02d点%02d分", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
        label->setString(text);
        if (name) label->setPositionY(name->getPositionY() - 40);
    }
    if (Widget* info = getNodeByName("infoLabel"))
        if (time) info->setPositionY(time->getPositionY() - 40);
    addBtnEventListener(getNodeByName("btn_share"));
    m_focusFrame = getNodeByName("share_focus");
    showShareButton(true);
    scaleToFitScene(false);
    // The frame was first placed before the scaling, so it is placed again from the buttons'
    // present positions.
    placeFocus();
    return true;
}

// Called when the head's load ends. A null path or a file that is not there puts the default head
// back.
void MatchRankUpShareScene::onNetDataLoader(const char* path, unsigned int) {
    auto* head = dynamic_cast<engine::ui::ImageView*>(m_head);
    if (!head) return;
    head->loadTexture(path && Utils::isFileExist(path, true) ? path : "defaultHead.png");
}

void MatchRankUpShareScene::showShareButton(bool show) {
    m_btnFriend = getNodeByName("btn_friend");
    m_btnCircle = getNodeByName("btn_circle");
    ShareScreenParts::dressButtons(this, m_btnFriend, m_btnCircle);
    // Losing either visibility or touch is enough for reachable() to leave a button out, so the
    // remote cannot land on it.
    if (!show)
        for (Widget* b : {m_btnFriend, m_btnCircle})
            if (b) {
                b->setVisible(false);
                b->setTouchEnabled(false);
            }
    updateBtn();
}

void MatchRankUpShareScene::updateBtn() {
    ShareScreenParts::dimShared(m_btnFriend, m_btnCircle);
    placeFocus();
}

// m_focus is an index into this list, not a fixed button, so the same number can mean another
// button once one drops out.
std::vector<Widget*> MatchRankUpShareScene::reachable() const {
    std::vector<Widget*> out;
    for (Widget* b : {m_btnFriend, m_btnCircle, m_btnClose})
        if (b && b->isVisible() && b->isTouchEnabled() && b->isBright()) out.push_back(b);
    return out;
}

Widget* MatchRankUpShareScene::focused() const {
    const auto buttons = reachable();
    if (buttons.empty()) return nullptr;
    // The list may have shrunk since the last key: m_focus 2 with two buttons left gives index 1,
    // the last one.
    return buttons[static_cast<size_t>(
        std::clamp(m_focus, 0, static_cast<int>(buttons.size()) - 1))];
}

void MatchRankUpShareScene::placeFocus() {
    if (!m_focusFrame) return;
    Widget* b = focused();
    m_focusFrame->setVisible(b != nullptr);
    if (b)
        m_focusFrame->setPosition(b->getParent() == m_focusFrame->getParent()
                                      ? b->getPosition()
                                      : m_focusFrame->getPosition());
}

void MatchRankUpShareScene::toMap() {
    // Close, the remote's Back and the back key all lead here, and only the first call may replace
    // the scene.
    if (m_leaving) return;
    m_sharing = true;
    m_leaving = true;
    if (MatchMapScene* map = MatchMapScene::create())
        engine::Director::getInstance()->replaceScene(map);
}

void MatchRankUpShareScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || m_sharing || !sender) return;
    if (sender == m_btnClose)
        toMap();
    else if (sender == m_btnFriend || sender == m_btnCircle)
        onCardButton(sender, type);
}

void MatchRankUpShareScene::receiveKeyCode(int keyCode) {
    const int count = static_cast<int>(reachable().size());
    switch (keyCode) {
        case RemoteKey::Back:
            toMap();
            break;
        case RemoteKey::Left:
            // Steps from where the frame really is: with two buttons and m_focus still 2, it is
            // first cut to 1 and then moves to 0. With no buttons, the outer limit keeps it at 0.
            m_focus = std::max(0, std::min(m_focus, count - 1) - 1);
            placeFocus();
            break;
        case RemoteKey::Right:
            m_focus = std::min(std::max(count - 1, 0), m_focus + 1);
            placeFocus();
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            // Goes the same way as a touch, so a share in progress blocks the key as well.
            if (Widget* b = focused()) onBtnEventCallBack(b, Widget::TouchEventType::ENDED);
            break;
        default:
            break;
    }
}

int MatchRankUpShareScene::onKeyBackReleased() {
    toMap();
    return 1;
}

// Takes the buttons and the frame off the picture while capturing and brings them back afterwards.
// drawScene renders at once, so the change is drawn before this returns.
void MatchRankUpShareScene::updateScreen(bool capturing) {
    for (Widget* b : {m_btnClose, m_btnFriend, m_btnCircle})
        if (b) b->setVisible(!capturing);
    if (m_focusFrame) m_focusFrame->setVisible(!capturing && focused());
    engine::Director::getInstance()->drawScene();
}

int MatchRankUpShareScene::execute(Msg* msg) {
    // A share's answer ends the busy state as the return to the foreground does.
    if (msg && msg->id == MSG_SHARE_RESULT) {
        cardMessage(msg);
        // Frees the buttons for another share, unless the scene is already being replaced.
        m_sharing = m_leaving;
    } else {
        cardMessage(msg);
        // cardMessage may have changed the busy state, so leaving sets it again.
        if (m_leaving) m_sharing = true;
    }
    updateBtn();
    return 1;
}
