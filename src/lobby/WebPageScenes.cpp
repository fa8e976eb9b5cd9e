/*
 * Pairs a scene-graph layout with a web view that the host draws outside that graph. Each init
 * loads its layout and sets the starting focus without opening a page; layoutAfterVisit then
 * measures the marker widget and passes its pixel rectangle to the host. Remote keys move m_focus
 * and the highlight widgets together, so the two have to change in the same step. Closing runs
 * through a notice to the scene's listener or, for the two-tab panel, through its opener.
 */
#include "lobby/WebPageScenes.h"

#include <cmath>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "util/HostApp.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {
constexpr const char* kAboutLayout = "chess_settingSceneUI_new/about.ExportJson";
constexpr const char* kHelpLayout = "chess_settingSceneUI_new/help.ExportJson";
constexpr const char* kBothLayout = "chess_settingSceneUI_new/aboutAndhelp.ExportJson";
constexpr const char* kMarker = "wbPanel";
constexpr float kMarkerStretch = 1.3f;

void showWidget(Widget* w, bool on) {
    if (w) w->setVisible(on);
}

// Truncates toward zero, so 10.9 becomes 10.
int cut(float v) {
    return static_cast<int>(v);
}
}  // namespace

// With a window 720 high, a 400x300 marker at world (100, 120) and s = 1.5, screenY is 600 and the
// result is x 150, y 900 - 450 = 450, 600x450. Cutting happens after all the arithmetic, so
// fractions are not lost twice. A null marker gives an all-zero rectangle.
WebViewRect webViewRectOf(Widget* marker, float s) {
    WebViewRect r;
    if (!marker) return r;
    const engine::Size size = marker->getContentSize();
    const engine::Vec2 world = marker->convertToWorldSpace(engine::Vec2::ZERO);
    const float screenY = engine::Director::getInstance()->getWinSize().height - world.y;
    const float w = size.width * s, h = size.height * s;
    r.x = cut(world.x * s);
    r.y = cut(screenY * s - h);
    r.width = cut(w);
    r.height = cut(h);
    return r;
}

// Destroying the nodes does not remove the host's view, so it is taken down here, whichever way
// the scene ends.
WebPageScene::~WebPageScene() {
    HostApp::cleanWebView();
}

bool WebPageScene::initPage(const char* layout) {
    if (!BaseScene::init(layout)) return false;
    // Either name may be absent from a layout; those found take touches themselves and report to
    // this scene's button callback.
    for (const char* bg : {"image_bg", "background"}) {
        if (Widget* w = getNodeByName(bg)) {
            w->setTouchEnabled(true);
            addBtnEventListener(w);
        }
    }
    // The visible origin counts too: origin (0, 40) with a visible size of 1280x720 puts the
    // centre at (640, 400). With iPad adaptation the panel stays where the layout placed it.
    if (Widget* panel = getNodeByName("panel"); panel && !Utils::isiPadAdaptation()) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        panel->setPosition(
            engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    }
    scaleToFitScene(true);
    return true;
}

// The old page goes first, so a layout without the marker ends with no web view at all.
void WebPageScene::openWebViewUrl(const std::string& url) {
    HostApp::cleanWebView();
    Widget* marker = getNodeByName(kMarker);
    if (!marker) return;
    const WebViewRect r = webViewRectOf(marker, Utils::getCurDeviceDpi());
    // The stretch comes after the measure: the web view keeps the marker's laid-out size.
    if (m_markerScaleY != 1.0f) marker->setScaleY(m_markerScaleY);
    HostApp::showWebView(url, r.x, r.y, r.width, r.height);
}

// --- the about page and the help page

bool ClosablePageScene::initClosable(const char* layout, const char* pageFrame, const char* url) {
    if (!initPage(layout)) return false;
    // Only the pointer is kept, so the name must outlive the scene; the callers pass string
    // literals.
    m_pageFrame = pageFrame;
    m_url = url;
    m_focus = 1;
    m_close = getNodeByName("common_close");
    if (m_close) {
        m_close->setTouchEnabled(true);
        addBtnEventListener(m_close);
    }
    // The highlights must match m_focus = 1: close row lit, page frame dark.
    showWidget(getNodeByName("comm_return_select"), true);
    showWidget(getNodeByName(m_pageFrame), false);
    return true;
}

void ClosablePageScene::layoutAfterVisit(engine::EventCustom*) {
    openWebViewUrl(m_url);
}

// A back close detaches the scene before the notice goes out; a button close only sends the notice
// and leaves removal to its receiver.
void ClosablePageScene::close(int outcome) {
    // Removal from the parent may drop the last reference, and notifyEvent still needs this
    // object, so one is held until the end.
    retain();
    if (outcome == kBackClosed && getParent()) removeFromParentAndCleanup(true);
    BaseScene::notifyEvent(this, outcome, -1);
    release();
}

int ClosablePageScene::onKeyBackReleased() {
    close(kBackClosed);
    return 1;
}

void ClosablePageScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    // A layout without the button leaves m_close null; the sender test keeps a null sender from
    // matching it.
    if (type == Widget::TouchEventType::ENDED && sender && sender == m_close) close(kClosed);
}

// Back works from either focus. Down and up act just from the row they leave, so a repeated key
// changes nothing, and confirm closes from the close row alone.
void ClosablePageScene::receiveKeyCode(int key) {
    if (key == RemoteKey::Back) {
        onKeyBackReleased();
    } else if (key == RemoteKey::Down && m_focus == 1) {
        showWidget(getNodeByName("comm_return_select"), false);
        showWidget(getNodeByName(m_pageFrame), true);
        m_focus = 2;
        HostApp::setWebViewFocus();
    } else if (key == RemoteKey::Up && m_focus == 2) {
        showWidget(getNodeByName(m_pageFrame), false);
        showWidget(getNodeByName("comm_return_select"), true);
        m_focus = 1;
    } else if (RemoteKey::isConfirm(key) && m_focus == 1) {
        close(kClosed);
    }
}

AboutScene* AboutScene::create() {
    return createScene<AboutScene>();
}

bool AboutScene::init() {
    m_markerScaleY = kMarkerStretch;
    return initClosable(kAboutLayout, "neirong_select", kAboutPageUrl);
}

HelpNewScene* HelpNewScene::create() {
    return createScene<HelpNewScene>();
}

bool HelpNewScene::init() {
    return initClosable(kHelpLayout, "neirong_select1", kHelpPageUrl);
}

// --- the two-tab panel

HelpAndAboutScene* HelpAndAboutScene::create() {
    return createScene<HelpAndAboutScene>();
}

// Puts the widgets in the state selectTab(1) would, but opens no page yet.
bool HelpAndAboutScene::init() {
    m_markerScaleY = kMarkerStretch;
    if (!initPage(kBothLayout)) return false;
    showWidget(getNodeByName("neirong_select"), false);
    m_focus = 1;
    showWidget(getNodeByName("help_label"), false);
    showWidget(getNodeByName("help_select"), true);
    showWidget(getNodeByName("help_select_bg"), true);
    showWidget(getNodeByName("about_label"), true);
    showWidget(getNodeByName("about_select"), false);
    showWidget(getNodeByName("about_select_bg"), false);
    return true;
}

void HelpAndAboutScene::layoutAfterVisit(engine::EventCustom*) {
    openWebViewUrl(kHelpPageUrl);
}

// The chosen tab shows its two select widgets and hides its plain label; the other tab does the
// reverse. For tab 2, help is false, so help_label and about_select show and the about page opens.
void HelpAndAboutScene::selectTab(int tab) {
    const bool help = tab == 1;
    showWidget(getNodeByName("help_label"), !help);
    showWidget(getNodeByName("help_select"), help);
    showWidget(getNodeByName("help_select_bg"), help);
    showWidget(getNodeByName("about_label"), help);
    showWidget(getNodeByName("about_select"), !help);
    showWidget(getNodeByName("about_select_bg"), !help);
    m_focus = tab;
    openWebViewUrl(help ? kHelpPageUrl : kAboutPageUrl);
}

int HelpAndAboutScene::onKeyBackReleased() {
    // The opener decides when the panel goes; the back key reaches panels before their opener,
    // so it is handed on rather than taken here and lost.
    if (BaseScene* opener = m_notifyTarget) {
        // The opener may remove this panel during the call, so the panel keeps itself alive until
        // it returns.
        retain();
        opener->onKeyBackReleased();
        release();
    }
    return 1;
}

// Left and right act only when the tab would change, which avoids reloading the page already
// shown. Down leaves m_focus alone, because here it holds the tab number.
void HelpAndAboutScene::receiveKeyCode(int key) {
    if (key == RemoteKey::Back) {
        onKeyBackReleased();
    } else if (key == RemoteKey::Left && m_focus == 2) {
        selectTab(1);
    } else if (key == RemoteKey::Right && m_focus == 1) {
        selectTab(2);
    } else if (key == RemoteKey::Down) {
        HostApp::setWebViewFocus();
    }
}
