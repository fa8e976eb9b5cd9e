/*
 * Shows a panel with one action button and one close button, driven by touch or by a remote.
 * init() finds the widgets, checks once whether the advertised app is installed and picks the
 * button art from that. Touches and confirm keys both end in onAction() or close(), and onAction()
 * itself finishes with close(). The panel does not remove itself: close() notifies with kClosed
 * and leaves the rest to the receiver.
 */
#include "lobby/ADScene.h"

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "env/ServerEnv.h"
#include "lobby/LobbyRequests.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {
constexpr const char* kLayout = "chess_ADScene/ADScene.ExportJson";
// Indexed by the Focus values, so slot 0 is a filler: FOCUS_ACTION (1) gives the action button's
// frame, FOCUS_CLOSE (2) the close button's.
constexpr const char* kFrames[3] = {"", "likeMidButton_select", "close_select"};

void showWidget(Widget* w, bool on) {
    if (w) w->setVisible(on);
}
}  // namespace

ADScene* ADScene::create() {
    return createScene<ADScene>();
}

bool ADScene::init() {
    if (!BaseScene::init(kLayout)) return false;
    m_background = getNodeByName("background");
    if (m_background) {
        m_background->setTouchEnabled(true);
        addBtnEventListener(m_background);
    }
    m_close = getNodeByName("close");
    addBtnEventListener(m_close);
    m_action = getNodeByName("likeMidButton");
    // Read once: the button art here and the counter chosen in onAction() both follow this value,
    // so they agree even if the app is installed while the panel is open.
    m_installed = Utils::isInstallApp(AD_APP_PACKAGE);
    if (auto* button = dynamic_cast<engine::ui::Button*>(m_action)) {
        if (m_installed)
            button->loadTextures("chess_ADScene/adStartGame.png", "chess_ADScene/adStartGameP.png",
                                 "");
        else
            button->loadTextures("chess_ADScene/adDownload.png", "chess_ADScene/adDownloadP.png",
                                 "");
    }
    addBtnEventListener(m_action);
    if (Widget* panel = getNodeByName("panel"); panel && !Utils::isiPadAdaptation()) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The visible area need not start at zero: origin (0, 60) with a visible size of 1280 x
        // 600 puts the centre at (640, 360).
        panel->setPosition(
            engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    }
    setFocus(FOCUS_ACTION);
    scaleToFitScene(true);
    return true;
}

// Stretches the background over the whole visible area, so that a tap beside the panel lands on it
// and closes.
void ADScene::relayoutControls() {
    if (!m_background) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    m_background->setContentSize(visible);
    m_background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_background->setPosition(
        engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
}

int ADScene::execute(Msg*) {
    return 0;
}

void ADScene::layoutAfterVisit(engine::EventCustom*) {}

void ADScene::close() {
    // The receiver may drop the last reference while it handles the event; the extra one keeps
    // this object alive until notifyEvent has returned.
    retain();
    BaseScene::notifyEvent(this, kClosed, 0);
    release();
}

int ADScene::onKeyBackReleased() {
    close();
    return 1;
}

void ADScene::setFocus(int focus) {
    // Walks both frames and shows the one that matches, so the old frame goes out in the same
    // pass.
    for (int f = FOCUS_ACTION; f <= FOCUS_CLOSE; ++f)
        showWidget(getNodeByName(kFrames[f]), f == focus);
    m_focus = focus;
}

void ADScene::receiveKeyCode(int key) {
    if (key == RemoteKey::Back) {
        onKeyBackReleased();
    } else if (key == RemoteKey::Up || key == RemoteKey::Right) {
        setFocus(FOCUS_CLOSE);
    } else if (key == RemoteKey::Down || key == RemoteKey::Left) {
        setFocus(FOCUS_ACTION);
    } else if (RemoteKey::isConfirm(key)) {
        if (m_focus == FOCUS_ACTION)
            onAction();
        else
            close();
    }
}

void ADScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !sender) return;
    if (sender == m_action)
        onAction();
    else if (sender == m_close || sender == m_background)
        close();
}

void ADScene::onAction() {
    if (m_installed)
        LobbyRequests::requestReport("App_ADScene" + AD_APP_SHORT_NAME + "StartClick", 1);
    else
        LobbyRequests::requestReport("App_ADSceneUrlDownloadClick", 1);
    Utils::startApp(AD_APP_PACKAGE, AD_APP_DOWNLOAD_URL);
    // Last on purpose: the panel may be gone once close() returns, so no member may be used after
    // it.
    close();
}
