/*
 * Shows the update prompt in its mandatory or optional form and carries out the answer. init picks
 * the layout, wires the buttons and fills in the text from the update info, or from built-in
 * wording when there is none. Touches and remote keys meet in onBtnEventCallBack, which leads to
 * onUpdate, onOther or dismiss. m_isMust is fixed at construction and decides whether the prompt
 * can be dismissed at all.
 */
#include "frame/UpdateScene.h"

#include <algorithm>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "frame/GameApplication.h"
#include "util/CUpdateGameHelper.h"
#include "util/Utils.h"

using engine::ui::Text;
using engine::ui::Widget;

UpdateScene* UpdateScene::create(bool isMust) {
    auto* scene = new UpdateScene(isMust);
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    // A scene whose init failed has not been handed to the autorelease pool, so it is deleted
    // directly.
    delete scene;
    return nullptr;
}

bool UpdateScene::init() {
    const char* layout = m_isMust ? "chess_gameui_common/tanchukuang9/tanchukuang9.ExportJson"
                                  : "chess_gameui_common/tanchukuang8/tanchukuang8.ExportJson";
    if (!BaseScene::init(layout)) return false;
    // The same widget names are looked up in both layouts; those not found stay null and are
    // tested before use.
    m_updateBtn = getNodeByName("comm_btn2");
    m_otherBtn = getNodeByName("comm_btn1");
    m_close = getNodeByName("comm_close");
    m_select1 = getNodeByName("comm_select1");
    m_select2 = getNodeByName("comm_select2");
    m_label = dynamic_cast<Text*>(getNodeByName("comm_label1"));
    addBtnEventListener(m_updateBtn);
    addBtnEventListener(m_otherBtn);
    if (m_close) {
        // The mandatory prompt hides its close button and gives it no listener, which leaves
        // updating or ending the application.
        if (m_isMust)
            m_close->setVisible(false);
        else
            addBtnEventListener(m_close);
    }
    for (const char* name : {"comm_label2", "comm_label3"})
        if (Widget* w = getNodeByName(name)) w->setVisible(false);

    UpdateInfo* info = CUpdateGameHelper::Get()->getUpdateInfo();
    if (m_label) {
        if (info) {
            m_label->setString(m_isMust ? info->mustUpdateComment : info->normalUpdateComment);
        } else if (m_isMust) {
            m_label->setString("您的版本过久，请立即更新");
        } else {
            m_label->setString("发现游戏新版本，是否立即更新？");
            engine::Size size = m_label->getContentSize();
            size.width += 20;
            m_label->setContentSize(size);
            engine::Size area = m_label->getTextAreaSize();
            // A width of 0 means the text has no fixed wrapping width, so only a set width is
            // enlarged along with the label.
            if (area.width > 0) {
                area.width += 20;
                m_label->setTextAreaSize(area);
            }
        }
    }
    // Focus starts on the other button, so an early OK on the remote dismisses or exits rather
    // than starting an update.
    moveFocus(1);
    return true;
}

void UpdateScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !sender) return;
    if (sender == m_updateBtn) {
        onUpdate();
    } else if (sender == m_otherBtn) {
        onOther();
    } else if (sender == m_close && !m_isMust) {
        dismiss();
    }
}

void UpdateScene::onUpdate() {
    CUpdateGameHelper* helper = CUpdateGameHelper::Get();
    UpdateInfo* info = helper->getUpdateInfo();
    if (!info) return;
    const std::string version = Utils::getVersionName();
    // patchVersions and patchUrls are parallel lists: the address at the index of the running
    // version is its patch. A version that is not listed, or whose index lies beyond a shorter
    // address list (index 2 with two addresses), gets the full package address instead.
    auto it = std::find(info->patchVersions.begin(), info->patchVersions.end(), version);
    const size_t at = static_cast<size_t>(it - info->patchVersions.begin());
    std::string url = it != info->patchVersions.end() && at < info->patchUrls.size()
                          ? info->patchUrls[at]
                          : helper->getUpdateUrl();
    Utils::updateGameApp(url, m_isMust);
}

void UpdateScene::onOther() {
    if (!m_isMust) {
        dismiss();
        return;
    }
    if (GameApplication* app = GameApplication::getInstance())
        app->End();
    else
        engine::Director::getInstance()->end();
}

void UpdateScene::dismiss() {
    // Cleared on dismissal only; onUpdate leaves the flag as it is.
    CUpdateGameHelper::Get()->setisDecidingUpdate(false);
    // Alive until the end of the frame: the caller is still on the stack.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}

int UpdateScene::onKeyBackReleased() {
    if (!m_isMust) dismiss();
    return 1;
}

void UpdateScene::moveFocus(int focus) {
    // 2 is the update button; any other value means the other one.
    Widget* target = focus == 2 ? m_updateBtn : m_otherBtn;
    // Returning before m_focus changes keeps the focus and its marker on a button that can be
    // pressed.
    if (!target || !target->isVisible()) return;
    m_focus = focus;
    if (m_select1) m_select1->setVisible(focus == 1);
    if (m_select2) m_select2->setVisible(focus == 2);
}

void UpdateScene::receiveKeyCode(int keyCode) {
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Left:
            moveFocus(1);
            break;
        case RemoteKey::Right:
            moveFocus(2);
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            // Sent as a finished touch, so a key press takes the same path as a finger; a missing
            // button arrives as null and is dropped there.
            onBtnEventCallBack(m_focus == 2 ? m_updateBtn : m_otherBtn,
                               Widget::TouchEventType::ENDED);
            break;
        default:
            break;
    }
}
