/*
 * Runs two modal lobby dialogs and converts old face ids. Each dialog loads its layout in init,
 * looks up widgets by node name and fails if a required one is absent, then funnels touches into
 * onBtnEventCallBack. In the tips dialog, remote control keys are turned into the same calls, so
 * touch and remote share one path for ticking the box, saving it and closing. The notice instead
 * ends the application.
 */
#include "lobby/StartTipsScene.h"

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "lobby/LobbyRequests.h"
#include "models/LoginModel.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {
constexpr int kLoginTypeGuest = 102;
}  // namespace

// --- StartTipsScene

StartTipsScene* StartTipsScene::create() {
    return createScene<StartTipsScene>();
}

bool StartTipsScene::init() {
    if (!BaseScene::init("chess_loginTips_new/loginTips.ExportJson")) return false;
    m_box = dynamic_cast<engine::ui::CheckBox*>(getNodeByName("nomoretips"));
    m_button = getNodeByName("Button_1598");
    m_label = getNodeByName("Label_1607");
    // These three are required: the touch handler later uses m_box without a null check. The nodes
    // looked up below are optional and are skipped when absent.
    if (!m_box || !m_button || !m_label) return false;
    m_box->setSelected(false);
    if (auto* tips = dynamic_cast<engine::ui::Text*>(getNodeByName("tips2"));
        tips && LobbyRequests::getLoginType() == kLoginTypeGuest)
        tips->setString(
            "      您正在使用游客模式进行游戏，游客模式下的游戏数据（包含付费数据）会在删除游戏、"
            "更换设备后清空。为了保障您的虚拟财产安全，以及让您获得更完善的游戏体验，我们建议您"
            "使用Pim/Sarvo登录进行游戏！");
    addBtnEventListener(m_button);
    // The label acts as a larger touch target for the check box, so it needs touch switched on
    // before its listener is of use.
    m_label->setTouchEnabled(true);
    addBtnEventListener(m_label);
    // Set only once the required nodes are found, so a failed load does not count as shown.
    LoginModel::Get()->startTipsShown = true;
    if (Widget* panel = getNodeByName("Panel_1500"); panel && !Utils::isiPadAdaptation()) {
        engine::Director* director = engine::Director::getInstance();
        engine::Size visible = director->getVisibleSize();
        engine::Vec2 origin = director->getVisibleOrigin();
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The visible origin is added because the visible area may not start at 0,0. With origin
        // (0, 60) and size 1280 x 600 the centre is (640, 360).
        panel->setPosition(
            engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    }
    setTVFocus(2, false);
    setTVFocus(1, true);
    scaleToFitScene(true);
    return true;
}

void StartTipsScene::relayoutControls() {
    if (Widget* bg = getNodeByName("background"))
        bg->setContentSize(engine::Director::getInstance()->getVisibleSize());
}

bool StartTipsScene::checked() const {
    return m_box && m_box->isSelected();
}

void StartTipsScene::setTVFocus(int focus, bool on) {
    if (focus != 1 && focus != 2) return;
    if (Widget* frame = getNodeByName(focus == 1 ? "ButtonFocus" : "nomoretipsFocus"))
        frame->setVisible(on);
    // Switching a frame off leaves m_focus alone, so moving focus takes two calls: old one off,
    // new one on.
    if (on) m_focus = focus;
}

void StartTipsScene::close() {
    // Detaching can drop the last reference while a callback of this object is still running. The
    // extra reference, released later by the autorelease pool, keeps it alive until then.
    retain();
    autorelease();
    removeFromParent();
}

void StartTipsScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    if (sender == m_label) {
        m_box->setSelected(!m_box->isSelected());
    } else if (sender == m_button) {
        const char* key = nullptr;
        switch (LobbyRequests::getLoginType()) {
            case 100:
                key = "pimLoginNeedTips";
                break;
            case 101:
                key = "svLoginNeedTips";
                break;
            case kLoginTypeGuest:
                key = "guestLoginNeedTips";
                break;
            default:
                // A login kind without a key stores nothing, but the dialog still closes.
                break;
        }
        if (key) {
            engine::UserDefault* store = engine::UserDefault::getInstance();
            store->setBoolForKey(key, m_box->isSelected());
            store->flush();
        }
        close();
    }
}

int StartTipsScene::onKeyBackReleased() {
    // Leaving by the back key skips the save, so the tick is dropped.
    close();
    return 1;
}

void StartTipsScene::receiveKeyCode(int key) {
    if (key == RemoteKey::Back) {
        onKeyBackReleased();
    } else if (key == RemoteKey::Up || key == RemoteKey::Down) {
        const int next = m_focus == 1 ? 2 : 1;
        setTVFocus(m_focus, false);
        setTVFocus(next, true);
    } else if (RemoteKey::isConfirm(key)) {
        onBtnEventCallBack(m_focus == 1 ? m_button : m_label, Widget::TouchEventType::ENDED);
    }
}

// --- PauseServiceNoticeBoardScene

PauseServiceNoticeBoardScene* PauseServiceNoticeBoardScene::create(std::string title,
                                                                   std::string text) {
    auto* scene = new PauseServiceNoticeBoardScene();
    if (scene->init(std::move(title), std::move(text))) {
        scene->autorelease();
        return scene;
    }
    // A scene that failed init was never given to the autorelease pool, so it is deleted directly.
    delete scene;
    return nullptr;
}

bool PauseServiceNoticeBoardScene::init(std::string, std::string text) {
    if (!BaseScene::init("chess_gameui_common/tanchukuang/tanchukuang.ExportJson")) return false;
    Widget* bg = getNodeByName("comm_bg2");
    auto* label = dynamic_cast<engine::ui::Text*>(getNodeByName("comm_label1"));
    if (!bg || !label) return false;
    label->setString(text);
    bg->setTouchEnabled(true);
    addBtnEventListener(bg);
    addBtnEventListener(getNodeByName("comm_btn1"));
    scaleToFitScene(true);
    return true;
}

void PauseServiceNoticeBoardScene::onBtnEventCallBack(engine::Ref* sender,
                                                      Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED && sender) engine::Director::getInstance()->end();
}

int PauseServiceNoticeBoardScene::onKeyBackReleased() {
    engine::Director::getInstance()->end();
    return 1;
}

// --- face ids

int OriginalFaceID2AmendedFaceID(int id) {
    if (id > 3000) return id;
    int v = id / 3;
    if (id % 3 == 2) v += 86;
    if (id % 3 == 1) v += 171;
    // Results above 249 have no counterpart: 238 gives 79 + 171 = 250, hence 0.
    return v <= 249 ? v : 0;
}
