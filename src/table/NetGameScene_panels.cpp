// The online table's widgets around the board: the player panels and heads, the seat buttons,
// the top-left column, the game menu, the lookers list with its mute buttons, the profile
// panels and the remote-control focus over all of it.
#include "board/RemoteKey.h"
#include "engine/MaskedSprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/Msg.h"
#include "frame/TimeNumCountDown.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ManageTovik.h"
#include "session/MsgSDK.h"
#include "table/ChatScene.h"
#include "table/NetGameScene.h"
#include "table/PlayerInfoScene.h"
#include "table/TableServices.h"
#include "table/XqPiece.h"
#include "util/NetDataLoader.h"
#include "util/StringHelper.h"
#include "util/Utils.h"

using engine::Vec2;
using engine::ui::Text;
using engine::ui::Widget;
using ZorOdariCommProto::TPlayerInfo;

namespace {

const char* const kMenuLayout = "chess_gameui_common/gamemenu/gamemenu.ExportJson";
bool gameTimeZone(int zone) {
    return zone == 1 || zone == 4 || zone == 6 || zone == 7;
}

Widget* child(Widget* root, const char* name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

bool usable(Widget* w) {
    return w && w->isVisible() && w->isTouchEnabled();
}

void scaleToFrame(engine::Sprite* s) {
    engine::Size size = s->getContentSize();
    if (size.width > 0 && size.height > 0) {
        s->setScaleX(100.0f / size.width);
        s->setScaleY(100.0f / size.height);
    }
}

}  // namespace

// --- buttons

void NetGameScene::showButton(Widget* b) {
    if (!b) return;
    b->setVisible(true);
    b->setTouchEnabled(true);
    b->setBright(true);
}

void NetGameScene::hideButton(Widget* b) {
    if (!b) return;
    b->setVisible(false);
    b->setBright(false);
    b->setTouchEnabled(false);
}

void NetGameScene::disableButtons() {
    for (Widget* w : {m_menuBtn, m_headMe, m_headOther, m_chatBtn})
        if (w) w->setTouchEnabled(false);
}

void NetGameScene::enableButtons() {
    for (Widget* w : {m_menuBtn, m_headMe, m_headOther, m_chatBtn})
        if (w) w->setTouchEnabled(true);
}

// --- heads

void NetGameScene::loadDefalutHead(const char* nodeName, engine::Sprite*& sprite,
                                   bool gameDefault) {
    Widget* node = getNodeByName(nodeName);
    if (!node) return;
    if (sprite) {
        sprite->removeFromParent();
        sprite = nullptr;
    }
    engine::Sprite* plain =
        engine::Sprite::create(gameDefault ? "game_Default_head.png" : "defaultHead.png");
    if (!plain) return;
    engine::Sprite* head = engine::MaskedSprite::create(plain, "head_mask.png");
    if (!head) head = plain;
    scaleToFrame(head);
    head->setPosition(node->getWorldPosition());
    addChild(head, 5);
    sprite = head;
}

void NetGameScene::onNetDataLoader(const char* path, unsigned int tag) {
    const bool other = tag != 0 && tag == GameInfoModel::Get()->getOtherUin();
    const bool mine = tag != 0 && tag == LoginModel::Get()->getUin();
    if (!other && !mine) return;
    engine::Sprite*& sprite = other ? m_otherHead : m_myHead;
    const char* node = other ? "head_other" : "head_me";
    engine::Sprite* picture = path ? engine::Sprite::create(path) : nullptr;
    if (!picture) {
        loadDefalutHead(node, sprite, false);
        return;
    }
    Widget* anchor = getNodeByName(node);
    if (!anchor) return;
    if (sprite) sprite->removeFromParent();
    sprite = Utils::getHeadSprite(picture);
    if (!sprite) return;
    scaleToFrame(sprite);
    sprite->setPosition(anchor->getWorldPosition());
    addChild(sprite, 5);
}

void NetGameScene::upUserHeader(unsigned int uin, const std::string& url) {
    if (!m_otherHeadLoader) m_otherHeadLoader = NetDataLoader::create();
    if (m_otherHeadLoader) {
        m_otherHeadLoader->retain();
        m_otherHeadLoader->load(
            Utils::formatHeaderUrl(url, ManageTovik::Get()->getLoginType() == 100), this, uin);
    }
}

// --- player panels

namespace {

void fillName(engine::ui::Text* label, const std::string& name) {
    if (!label) return;
    label->setString(StringHelper::clipStringByHanziNumber(name, label, 5));
    label->setVisible(true);
}

void fillLevel(engine::ui::Text* label, int rankPoint) {
    if (!label) return;
    std::string title;
    label->setString(std::to_string(Utils::getLvIndex(rankPoint, title)));
    label->setVisible(true);
}

}  // namespace

void NetGameScene::initPlayersInfo() {
    const TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    loadDefalutHead("head_me", m_myHead, false);
    if (me && !me->sHeadUrl.empty() && ManageTovik::Get()->getLoginType() != 102) {
        if (!m_myHeadLoader) {
            m_myHeadLoader = NetDataLoader::create();
            if (m_myHeadLoader) m_myHeadLoader->retain();
        }
        if (m_myHeadLoader) m_myHeadLoader->load(me->sHeadUrl, this, LoginModel::Get()->getUin());
    }
    setWidgetVisible("me_head_bg", true);
    if (me) {
        fillName(dynamic_cast<Text*>(getNodeByName("userInfo_me_name")), me->sName);
        fillLevel(dynamic_cast<Text*>(getNodeByName("userInfo_me_lv")), me->iRankPoint);
    }
    loadDefalutHead("head_other", m_otherHead, true);
    Widget* otherName = getNodeByName("userInfo_other_name");
    Widget* searching = getNodeByName("searchingLabel");
    if (otherName && searching) {
        otherName->setVisible(false);
        searching->setVisible(true);
    }
    if (auto* lv = dynamic_cast<Text*>(getNodeByName("userInfo_other_lv"))) {
        lv->setString("");
        lv->setVisible(true);
    }
}

void NetGameScene::updateMyPlayerInfo() {
    const TPlayerInfo* me = GameInfoModel::Get()->getMyPlayerInfo();
    if (!me) return;
    fillName(dynamic_cast<Text*>(getNodeByName("userInfo_me_name")), me->sName);
    fillLevel(dynamic_cast<Text*>(getNodeByName("userInfo_me_lv")), me->iRankPoint);
}

void NetGameScene::updateOtherPlayerInfo() {
    const TPlayerInfo* other = GameInfoModel::Get()->getOtherPlayerInfo();
    if (!other) return;
    loadDefalutHead("head_other", m_otherHead, false);
    if (!other->sHeadUrl.empty()) {
        if (!m_otherHeadLoader) {
            m_otherHeadLoader = NetDataLoader::create();
            if (m_otherHeadLoader) m_otherHeadLoader->retain();
        }
        if (m_otherHeadLoader) m_otherHeadLoader->load(other->sHeadUrl, this, other->tUserID.uUin);
    }
    fillName(dynamic_cast<Text*>(getNodeByName("userInfo_other_name")), other->sName);
    setWidgetVisible("searchingLabel", false);
    fillLevel(dynamic_cast<Text*>(getNodeByName("userInfo_other_lv")), other->iRankPoint);
}

void NetGameScene::hideBoardLabel() {
    updateOtherPlayerInfo();
    for (const char* n : {"game_other_Time", "step_other_Time", "game_other_TimeMid"})
        setWidgetVisible(n, false);
    setWidgetVisible("searchingLabel", GameInfoModel::Get()->getOtherPlayerInfo() == nullptr);
}

void NetGameScene::showClockLabels(bool mine) {
    const char* game = mine ? "game_me_Time" : "game_other_Time";
    const char* step = mine ? "step_me_Time" : "step_other_Time";
    const char* mid = mine ? "game_me_TimeMid" : "game_other_TimeMid";
    bool split = false;
    if (!gameTimeZone(zoneID))
        split = (mine ? myUsedTime() : otherUsedTime()) < gameTimeAllowance();
    setWidgetVisible(game, split);
    setWidgetVisible(step, split);
    setWidgetVisible(mid, !split);
}

// --- the opponent's seat

void NetGameScene::resetOtherPlayerControlView() {
    GameInfoModel* table = GameInfoModel::Get();
    const TPlayerInfo* other = table->getOtherPlayerInfo();
    if (other || zoneID == 4 || zoneID == 5) {
        updateOtherPlayerInfo();
        if (m_otherHead) m_otherHead->setVisible(false);
        for (const char* n : {"other_head_bg", "userInfo_other_name", "userInfo_other_lv"})
            setWidgetVisible(n, false);
    } else {
        loadDefalutHead("head_other", m_otherHead, true);
        Widget* name = getNodeByName("userInfo_other_name");
        Widget* searching = getNodeByName("searchingLabel");
        if (name && searching) {
            name->setVisible(false);
            searching->setVisible(true);
            setWidgetVisible("game_other_Time", false);
            setWidgetVisible("step_other_Time", false);
        }
        if (auto* lv = dynamic_cast<Text*>(getNodeByName("userInfo_other_lv"))) {
            lv->setString("");
            lv->setVisible(true);
        }
        setWidgetVisible("other_head_bg", true);
    }
    for (const char* n : {"game_other_Time", "step_other_Time", "game_other_TimeMid"})
        setWidgetVisible(n, false);
    if (m_readyOther) m_readyOther->setVisible(false);
    setWidgetVisible("offlineOther", false);
}

void NetGameScene::updateOtherControlView(bool resetClocks) {
    resetOtherPlayerControlView();
    const TPlayerInfo* other = GameInfoModel::Get()->getOtherPlayerInfo();
    if (!other) return;
    auto showPanel = [&] {
        if (m_otherHead) m_otherHead->setVisible(true);
        for (const char* n : {"other_head_bg", "userInfo_other_name", "userInfo_other_lv"})
            setWidgetVisible(n, true);
    };
    switch (other->ePlayerStatus) {
        case 0:
            showPanel();
            break;
        case 1:
            if (m_readyOther) m_readyOther->setVisible(true);
            showPanel();
            break;
        case 2:
            showPanel();
            if (m_readyOther) m_readyOther->setVisible(false);
            if (resetClocks) initElapseTime();
            showClockLabels(false);
            break;
        case 4:
            if (m_otherHead) m_otherHead->setVisible(true);
            for (const char* n : {"userInfo_other_name", "userInfo_other_lv"})
                setWidgetVisible(n, true);
            showClockLabels(false);
            setWidgetVisible("offlineOther", true);
            setWidgetVisible("other_head_bg", false);
            removeGameDlg();
            if (isAICountTime()) {
                if (getMoveNumber() > 1)
                    showGameDlg(427, 429, 60, "对方断线，60秒后将判他负，请等待...");
                else
                    showGameDlg(427, 428, 60, "对方断线，60秒后自动解散，请等待...");
            }
            break;
        default:
            break;
    }
}

// --- my seat

void NetGameScene::resetMyControlView() {
    hideButton(m_beginBtn);
    hideButton(m_changeTableBtn);
    hideButton(m_continueBtn);
    if (m_readyMe) m_readyMe->setVisible(false);
    for (const char* n :
         {"game_me_Time", "step_me_Time", "game_me_TimeMid", "userInfo_me_name", "userInfo_me_lv"})
        setWidgetVisible(n, false);
}

void NetGameScene::moveFocusToItem4IfMiddle() {
    if (m_focusArea != AREA_MIDDLE) return;
    setTVFocus(m_focusArea, m_focusItem, false);
    m_focusItem = 4;
    setTVFocus(AREA_MIDDLE, 4, true);
}

void NetGameScene::updateMyControlView(bool resetClocks) {
    const TPlayerInfo* me = GameInfoModel::Get()->getMyPlayerInfo();
    if (!me) return;
    auto seatedButtons = [&](bool exFriendBegin) {
        resetMyControlView();
        if (zoneID == 4 || zoneID == 5) {
            if (exFriendBegin) {
                showButton(m_beginBtn);
                hideButton(m_continueBtn);
            } else {
                showButton(m_continueBtn);
                hideButton(m_beginBtn);
            }
            hideButton(m_changeTableBtn);
            setWidgetVisible("searchingLabel", false);
        } else if (zoneID == 3) {
            showButton(m_continueBtn);
            hideButton(m_beginBtn);
            hideButton(m_changeTableBtn);
            moveFocusToItem4IfMiddle();
        } else if (m_enteredSeated) {
            showButton(m_beginBtn);
            hideButton(m_changeTableBtn);
            hideButton(m_continueBtn);
        } else {
            if (m_beginBtn) m_beginBtn->setPosition(m_beginHome);
            showButton(m_beginBtn);
            showButton(m_changeTableBtn);
            hideButton(m_continueBtn);
            moveFocusToItem4IfMiddle();
        }
        updateMyPlayerInfo();
        setWidgetVisible("timeoutLabel", false);
    };
    switch (me->ePlayerStatus) {
        case 0:
            seatedButtons(m_friendFirstBegin);
            break;
        case 1:
            updateMyPlayerInfo();
            resetMyControlView();
            if (zoneID == 4 || zoneID == 5) {
                hideButton(m_beginBtn);
                hideButton(m_changeTableBtn);
            } else {
                if (m_beginBtn) {
                    m_beginBtn->setVisible(true);
                    m_beginBtn->setBright(false);
                    m_beginBtn->setTouchEnabled(false);
                }
                if (m_enteredSeated) {
                    hideButton(m_changeTableBtn);
                } else {
                    showButton(m_changeTableBtn);
                    moveFocusToItem4IfMiddle();
                }
            }
            hideButton(m_continueBtn);
            if (m_readyMe) m_readyMe->setVisible(!isBeginGame);
            setWidgetVisible("userInfo_me_name", true);
            setWidgetVisible("userInfo_me_lv", true);
            if (!gameTimeZone(zoneID)) setWidgetVisible("game_other_TimeMid", false);
            setWidgetVisible("timeoutLabel", false);
            break;
        case 2:
            updateMyPlayerInfo();
            resetMyControlView();
            setWidgetVisible("userInfo_me_name", true);
            setWidgetVisible("userInfo_me_lv", true);
            if (!isBeginGame) seatedButtons(false);
            if (resetClocks) initElapseTime();
            showClockLabels(true);
            break;
        default:
            break;
    }
}

void NetGameScene::updateMyControlViewEx(bool resetClocks) {
    m_friendFirstBegin = true;
    updateMyControlView(resetClocks);
    m_friendFirstBegin = false;
}

// --- button actions

void NetGameScene::boardReset() {
    setShadow(-1);
    delSpotV();
    XqPiece::reSet();
}

void NetGameScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    auto* w = dynamic_cast<Widget*>(sender);
    if (!w) return;
    GameInfoModel* table = GameInfoModel::Get();
    if (w == m_changeTableBtn) {
        if (!w->isVisible()) return;
        boardReset();
        hideButton(m_beginBtn);
        hideButton(m_changeTableBtn);
        if (m_readyMe) m_readyMe->setVisible(false);
        removeGameDlg();
        showGameDlg(103, 206, 30, "正在换桌，请稍后...");
        MsgSDK::Get()->requestChangeTable(static_cast<short>(zoneID));
    } else if (w == m_continueBtn) {
        if (!w->isVisible()) return;
        boardReset();
        hideButton(m_beginBtn);
        hideButton(m_continueBtn);
        if (m_readyMe) m_readyMe->setVisible(false);
        if (zoneID == 4 || zoneID == 5) {
            MsgSDK::Get()->requestStartGame();
        } else if (zoneID == 3) {
            MsgSDK::Get()->requestSitTable(3);
            showGameDlg(107, 209, 0, "正在寻找棋力相当的对手...");
        }
    } else if (w == m_beginBtn) {
        if (!w->isVisible() || !w->isBright()) return;
        boardReset();
        hideButton(m_beginBtn);
        hideButton(m_changeTableBtn);
        if (m_readyMe) m_readyMe->setVisible(false);
        resetUI();
        MsgSDK::Get()->requestStartGame();
        removeGameDlg();
        showGameDlg(103, 225, 30, "正在准备,请稍候！");
    } else if (w == m_headOther) {
        const TPlayerInfo* other = table->getOtherPlayerInfo();
        if (!other) return;
        ChatScene::hideChatPanel(this);
        if (m_relationFlag)
            showPlayerInfoPanel(other);
        else
            showOtherPlayerInfoPanel(other);
    } else if (w == m_headMe) {
        if (const TPlayerInfo* me = table->getMyPlayerInfo()) showPlayerInfoPanel(me);
    } else if (w == m_lookon) {
        ChatScene::hideChatPanel(this);
        showViews();
    } else if (w == m_invite) {
        ChatScene::hideChatPanel(this);
        removeGameDlg();
        const int type = ManageTovik::Get()->getLoginType();
        if (type == 102 && (zoneID == 1 || zoneID == 2 || zoneID == 6))
            showGameDlg(100, 407, 0, "该功能为邀请Sarvo或手Pim好友,游客身份暂不支持该功能");
        else if (type == 101)
            showGameDlg(101, 221, 0, "去邀请好友一起玩吧!");
        else if (type == 100)
            showGameDlg(101, 413, 0, "去邀请好友一起玩吧!");
    } else if (w == m_chatBtn) {
        hideGameMenuUI();
        ChatScene::showChatPanel(this, "");
    } else if (w == m_menuBtn) {
        if (m_menu)
            hideGameMenuUI();
        else
            showGameMenuUI();
    } else if (m_menu && w == m_menu) {
        hideGameMenuUI();
    } else if (m_menu && (w == m_menuItems[1][1] || w == m_menuItems[1][2] ||
                          w == m_menuItems[2][1] || w == m_menuItems[2][2])) {
        const bool leave = w == m_menuItems[2][2], draw = w == m_menuItems[2][1],
                   lose = w == m_menuItems[1][2];
        hideGameMenuUI();
        if (leave)
            onMenuLeave();
        else if (draw)
            onMenuPeace();
        else if (lose)
            onMenuLose();
        else
            onMenuRegret();
    } else {
        // A touch beside the list closes it.
        m_lookers.hide();
    }
}

void NetGameScene::inviteResult(BaseScene* sender, int eventId, int button) {
    if (button == DIALOG_FIRST_BUTTON || button == DIALOG_FIRST_BACKGROUND ||
        button == DIALOG_CLOSED) {
        if (sender == m_gameDlg) removeGameDlg();
        return;
    }
    if (button != DIALOG_SECOND_BUTTON) return;
    if (sender == m_gameDlg) removeGameDlg();
    ManageTovik* sdk = ManageTovik::Get();
    if (eventId == 413 && !sdk->isCanOpenPim()) {
        showGameDlg(103, 214, 2, "未安装Pim");
    } else if (eventId == 221 && !sdk->isCanOpenSV()) {
        showGameDlg(103, 214, 2, "未安装Sarvo");
    } else {
        sdk->shareSarvoPimSceneSession(GameInfoModel::Get()->genInviteJoinString(), "", "");
    }
}

// --- game menu

void NetGameScene::showGameMenuUI() {
    if (m_menu) return;
    m_menu = engine::ui::LayoutReader::widgetFromJsonFile(kMenuLayout);
    if (!m_menu) return;
    m_menu->setVisible(true);
    m_menu->setTouchEnabled(true);
    addBtnEventListener(m_menu);
    const char* names[3][3] = {
        {}, {nullptr, "regretBtn", "loseBtn"}, {nullptr, "peaceBtn", "leaveBtn"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) {
            m_menuItems[r][c] = child(m_menu, names[r][c]);
            m_menuFrames[r][c] = child(m_menu, (std::string(names[r][c]) + "_select").c_str());
            if (m_menuFrames[r][c]) m_menuFrames[r][c]->setVisible(false);
        }
    m_menuRow = m_menuColumn = 1;
    auto enable = [&](Widget* w, bool on) {
        if (!w) return;
        w->setVisible(true);
        w->setBright(on);
        w->setTouchEnabled(on);
        if (on)
            addBtnEventListener(w);
        else
            removeBtnEventListener(w);
    };
    enable(m_menuItems[2][2], true);
    const bool mine = isPlayerCountTime();
    enable(m_menuItems[2][1], getMoveNumber() > 9 && mine && mayOfferDraw());
    enable(m_menuItems[1][2], getMoveNumber() > 9 && mayResign() && mine);
    enable(m_menuItems[1][1],
           mayTakeBack() && isAICountTime() && getMoveNumber() != 0 && m_regretLeft != 0);
    Widget* count = child(m_menu, "shuziinfo");
    Widget* countBg = child(m_menu, "shuzibg");
    if (auto* t = dynamic_cast<Text*>(count)) t->setString(std::to_string(m_regretLeft));
    for (Widget* w : {count, countBg})
        if (w) w->setVisible(m_regretLeft > 0);
    if (Widget* bg = getNodeByName("Panel_menu_bg")) bg->setTouchEnabled(true);
    addChild(m_menu, 100);
    // One frame on screen: the menu's, on its first bright item.
    setTVFocus(m_focusArea, m_focusItem, false);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            if (m_menuItems[r][c] && m_menuItems[r][c]->isBright() && m_menuRow == 1 &&
                m_menuColumn == 1 && !(m_menuItems[1][1] && m_menuItems[1][1]->isBright())) {
                m_menuRow = r;
                m_menuColumn = c;
            }
    menuSetFocus(m_menuRow, m_menuColumn);
}

void NetGameScene::hideGameMenuUI() {
    for (auto& row : m_menuItems)
        for (Widget*& w : row) w = nullptr;
    for (auto& row : m_menuFrames)
        for (Widget*& w : row) w = nullptr;
    const bool wasOpen = m_menu != nullptr;
    if (m_menu) m_menu->removeFromParent();
    m_menu = nullptr;
    if (Widget* bg = getNodeByName("Panel_menu_bg")) bg->setTouchEnabled(false);
    if (wasOpen) setTVFocus(m_focusArea, m_focusItem, true);
}

void NetGameScene::menuSetFocus(int row, int column) {
    if (row >= 1 && row <= 2 && column >= 1 && column <= 2 && m_menuFrames[row][column])
        m_menuFrames[row][column]->setVisible(true);
}

void NetGameScene::menuCancelFocus(int row, int column) {
    if (row >= 1 && row <= 2 && column >= 1 && column <= 2 && m_menuFrames[row][column])
        m_menuFrames[row][column]->setVisible(false);
}

void NetGameScene::menuReceiveKeyCode(int key) {
    int row = m_menuRow, column = m_menuColumn;
    switch (key) {
        case RemoteKey::Back:
            hideGameMenuUI();
            return;
        case RemoteKey::Up:
            if (row > 1) --row;
            break;
        case RemoteKey::Down:
            if (row <= 1) ++row;
            break;
        case RemoteKey::Left:
            if (column > 1) --column;
            break;
        case RemoteKey::Right:
            if (column <= 1) ++column;
            break;
        default:
            if (RemoteKey::isConfirm(key)) {
                Widget* item = m_menuItems[m_menuRow][m_menuColumn];
                if (item && item->isBright())
                    onBtnEventCallBack(item, Widget::TouchEventType::ENDED);
            }
            return;
    }
    if (row == m_menuRow && column == m_menuColumn) return;
    menuCancelFocus(m_menuRow, m_menuColumn);
    m_menuRow = row;
    m_menuColumn = column;
    menuSetFocus(row, column);
}

void NetGameScene::touchedEvent(engine::Ref*, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED) hideGameMenuUI();
}

// --- lookers list

void NetGameScene::showViews() {
    if (m_lookers.isOpen()) return;
    setTVFocus(m_focusArea, m_focusItem, false);
    m_lookers.show();
}

void NetGameScene::hideViews() {
    if (m_lookers.hide()) setTVFocus(m_focusArea, m_focusItem, true);
}

void NetGameScene::onDownloadFinish(unsigned int id, char* path) {
    m_lookers.onDownloadFinish(id, path);
}

void NetGameScene::lookerViewsReceiveKeyCode(int key) {
    if (key == RemoteKey::Back) {
        hideGameMenuUI();
        hideViews();
        return;
    }
    m_lookers.receiveKeyCode(key);
}

// --- profile panels

void NetGameScene::removeProfilePanels() {
    for (BaseScene** panel : {&m_myInfoPanel, &m_otherInfoPanel})
        if (*panel) {
            (*panel)->m_notifyTarget = nullptr;
            (*panel)->removeFromParent();
            *panel = nullptr;
        }
}

void NetGameScene::showPlayerInfoPanel(const TPlayerInfo* record) {
    if (!record) return;
    if (m_myInfoPanel) {
        m_myInfoPanel->m_notifyTarget = nullptr;
        m_myInfoPanel->removeFromParent();
        m_myInfoPanel = nullptr;
    }
    PlayerInfoScene* panel = PlayerInfoScene::create();
    if (!panel) return;
    panel->showPlayerInfo(record);
    panel->m_notifyTarget = this;
    addChild(panel, 10);
    m_myInfoPanel = panel;
}

void NetGameScene::showOtherPlayerInfoPanel(const TPlayerInfo* record) {
    if (!record) return;
    if (m_otherInfoPanel) {
        m_otherInfoPanel->m_notifyTarget = nullptr;
        m_otherInfoPanel->removeFromParent();
        m_otherInfoPanel = nullptr;
    }
    otherPlayerInfoScene* panel = otherPlayerInfoScene::create();
    if (!panel) return;
    panel->showPlayerInfo(record);
    panel->m_notifyTarget = this;
    addChild(panel, 10);
    m_otherInfoPanel = panel;
}

// --- focus

bool NetGameScene::changeTableUsable() const {
    return usable(m_changeTableBtn);
}

bool NetGameScene::chatUsable() {
    return m_chatBtn && m_chatBtn->isVisible() && m_chatBtn->isBright();
}

void NetGameScene::setTVFocus(int area, int item, bool show) {
    if (area == AREA_MIDDLE) {
        if (isBeginGame) {
            BaseGame::setTVFocus(cursorFile(), cursorRank(), show);
        } else if (m_focusFrame) {
            Widget* target = nullptr;
            if (item == 4)
                target = usable(m_changeTableBtn) ? m_changeTableBtn : m_continueBtn;
            else if (item == 5)
                target = m_beginBtn;
            if (target) m_focusFrame->setPosition(target->getPosition());
            m_focusFrame->setVisible(show && target != nullptr);
        }
    } else if (area == AREA_MY_HEAD) {
        setWidgetVisible("head_meFocus", show);
    } else if (area == AREA_TOP_LEFT) {
        static const char* const frames[] = {"head_otherFocus", "lookonFocus", "menuBtnFocus",
                                             "chatBtnFocus"};
        if (item >= 0 && item <= 3) setWidgetVisible(frames[item], show);
    }
    if (show) {
        m_focusArea = area;
        m_focusItem = item;
    }
}

void NetGameScene::pressFocused() {
    if (m_focusArea == AREA_TOP_LEFT) {
        Widget* targets[] = {m_headOther, m_lookon, m_menuBtn, m_chatBtn};
        if (m_focusItem >= 0 && m_focusItem <= 3 && targets[m_focusItem])
            onBtnEventCallBack(targets[m_focusItem], Widget::TouchEventType::ENDED);
    } else if (m_focusArea == AREA_MIDDLE) {
        Widget* target = nullptr;
        if (m_focusItem == 4) {
            if (usable(m_changeTableBtn))
                target = m_changeTableBtn;
            else if (usable(m_continueBtn))
                target = m_continueBtn;
            else
                target = m_beginBtn;
        } else if (m_focusItem == 5) {
            target = m_beginBtn;
        }
        if (target) onBtnEventCallBack(target, Widget::TouchEventType::ENDED);
    } else if (m_focusArea == AREA_MY_HEAD) {
        onBtnEventCallBack(m_headMe, Widget::TouchEventType::ENDED);
    }
}

void NetGameScene::receiveKeyCode(int key) {
    if (getChildByTag(TAG_RESUME_DIALOG)) return;
    if (m_menu) {
        menuReceiveKeyCode(key);
        return;
    }
    BaseScene* front[] = {
        ruleCard(),
        m_myInfoPanel,
        m_otherInfoPanel,
        dynamic_cast<BaseScene*>(getChildByTag(TAG_CHAT_PANEL)),
        m_gameOverPanel && m_gameOverPanel->getParent() ? m_gameOverPanel : nullptr,
        dynamic_cast<BaseScene*>(getChildByTag(kDialogTag))};
    for (BaseScene* s : front)
        if (s) {
            s->receiveKeyCode(key);
            return;
        }
    if (getChildByTag(TAG_LOOKERS)) {
        lookerViewsReceiveKeyCode(key);
        return;
    }
    if (isBeginGame && m_focusArea == AREA_MIDDLE) {
        if (key == RemoteKey::Left && cursorFile() == FILE_LEFT) {
            setTVFocus(AREA_MIDDLE, m_focusItem, false);
            setTVFocus(AREA_TOP_LEFT, 3, true);
        } else if (key == RemoteKey::Right && cursorFile() == FILE_LEFT + 8) {
            setTVFocus(AREA_MIDDLE, m_focusItem, false);
            setTVFocus(AREA_MY_HEAD, 6, true);
        } else {
            BaseGame::receiveKeyCode(key);
        }
        return;
    }
    if (key == RemoteKey::Back) {
        onKeyBackReleased();
        return;
    }
    if (RemoteKey::isConfirm(key)) {
        pressFocused();
        return;
    }
    int area = m_focusArea, item = m_focusItem;
    const bool change = changeTableUsable();
    switch (m_focusArea) {
        case AREA_TOP_LEFT:
            if (key == RemoteKey::Up && item > 0)
                item = zoneID == 3 ? 0 : (item == 3 ? 1 : item - 1);
            else if (key == RemoteKey::Down && item <= 1)
                item = zoneID == 3 ? 2 : item + 1;
            else if (key == RemoteKey::Left && item == 3)
                item = 2;
            else if (key == RemoteKey::Right) {
                if (item == 2 && chatUsable()) {
                    item = 3;
                } else {
                    area = AREA_MIDDLE;
                    item = 4;
                }
            }
            break;
        case AREA_MIDDLE:
            if (key == RemoteKey::Left) {
                if (change && item == 5) {
                    item = 4;
                } else {
                    area = AREA_TOP_LEFT;
                    item = chatUsable() ? 3 : 2;
                }
            } else if (key == RemoteKey::Right) {
                if (change && item == 4) {
                    item = 5;
                } else {
                    area = AREA_MY_HEAD;
                    item = 6;
                }
            }
            break;
        case AREA_MY_HEAD:
            if (key == RemoteKey::Left) {
                area = AREA_MIDDLE;
                item = change ? 5 : 4;
            }
            break;
        default:
            break;
    }
    if (area == m_focusArea && item == m_focusItem) return;
    setTVFocus(m_focusArea, m_focusItem, false);
    setTVFocus(area, item, true);
}

// --- step count-downs

void NetGameScene::initTimeCountDown() {
    for (bool mine : {false, true}) {
        Widget* host = getNodeByName(mine ? "step_me_countdown" : "step_other_countdown");
        if (!host) continue;
        if (TimeNumCountDown* c = TimeNumCountDown::create()) {
            c->setPosition(Vec2(0, 0));
            host->addChild(c);
            setStepCountDown(mine, c);
        }
    }
}

// --- chat: the table's side of the chat traffic

bool NetGameScene::showChatMsgHandled(Msg* msg) {
    return m_chat && m_chat->showChatMsg(msg) != 0;
}

unsigned int NetGameScene::chatMyUin() const {
    return LoginModel::Get()->getUin();
}

long long NetGameScene::chatOpponentUin() const {
    const TPlayerInfo* other = GameInfoModel::Get()->getOtherPlayerInfo();
    return other ? static_cast<long long>(other->tUserID.uUin) : 0;
}

bool NetGameScene::chatLookerMuted(long long uin) const {
    if (m_lookers.muteAll()) return true;
    const TPlayerInfo* viewer = GameInfoModel::Get()->getViewerInfo(static_cast<unsigned>(uin));
    return viewer && viewer->bMask;
}

std::string NetGameScene::chatLookerName(long long uin) const {
    const TPlayerInfo* viewer = GameInfoModel::Get()->getViewerInfo(static_cast<unsigned>(uin));
    return viewer ? viewer->sName : std::string();
}

engine::Vec2 NetGameScene::chatHeadPosition(int side) const {
    engine::Node* head =
        const_cast<NetGameScene*>(this)->getNodeByName(side == 0 ? "head_me" : "head_other");
    if (!head || !head->getParent()) return engine::Vec2(0, 0);
    return head->getParent()->convertToWorldSpace(head->getPosition());
}
