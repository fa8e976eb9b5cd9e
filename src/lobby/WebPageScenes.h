#pragma once
// The help and about pages over the lobby. Each shows a packaged HTML page in the host's web
// view, a view of the host laid over the game at the pixel rectangle of the layout's
// "wbPanel"; the scene graph only marks the place. The about page and the help page close
// with their button (411) or the back key (412); the two-tab panel switches pages with left
// and right and is removed by the lobby.
#include <string>

#include "frame/BaseScene.h"

// Pages the host packages with the game.
inline constexpr const char* kHelpPageUrl = "file:///android_asset/help.html";
inline constexpr const char* kAboutPageUrl = "file:///android_asset/about_android.html";

// The web view's rectangle in device pixels, as the host takes it: top-left corner, size.
struct WebViewRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WebViewRect&) const = default;
};

// The rectangle of a marker widget: its size and its lower-left corner in world (design)
// coordinates, turned to screen coordinates from the top left and scaled by the device's
// pixels per design point; y then moves up by the height to the marker's top edge.
WebViewRect webViewRectOf(engine::ui::Widget* marker, float devicePerDesign);

class WebPageScene : public BaseScene {
  public:
    static constexpr int kClosed = 411;
    static constexpr int kBackClosed = 412;

    ~WebPageScene() override;

    // Replaces the host's web view with the page at the marker's rectangle.
    void openWebViewUrl(const std::string& url);
    engine::ui::Widget* widget(const char* name) { return getNodeByName(name); }
    int focus() const { return m_focus; }

  protected:
    // The layout, the background that keeps touches off the lobby, the centred panel.
    bool initPage(const char* layout);
    // The marker's vertical scale once measured (1: left as it is).
    float m_markerScaleY = 1.0f;
    int m_focus = 1;
};

// The about page and the help page: a close row (focus 1) above the page (focus 2); down
// hands the remote to the web view.
class ClosablePageScene : public WebPageScene {
  public:
    using BaseScene::init;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void receiveKeyCode(int keyCode) override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

  protected:
    bool initClosable(const char* layout, const char* pageFrame, const char* url);
    void close(int outcome);

  private:
    const char* m_pageFrame = "";
    std::string m_url;
    engine::ui::Widget* m_close = nullptr;
};

class AboutScene : public ClosablePageScene {
  public:
    static AboutScene* create();
    using BaseScene::init;
    bool init() override;
};

class HelpNewScene : public ClosablePageScene {
  public:
    static HelpNewScene* create();
    using BaseScene::init;
    bool init() override;
};

// Tab 1 help, tab 2 about.
class HelpAndAboutScene : public WebPageScene {
  public:
    static HelpAndAboutScene* create();
    using BaseScene::init;
    bool init() override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void receiveKeyCode(int keyCode) override;
    int tab() const { return m_focus; }

  private:
    void selectTab(int tab);
};
