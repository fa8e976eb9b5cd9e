#pragma once
// The lobby: the user line, the three mode buttons with settings and help below, the player
// counts of the modes, the three friend tabs, the remote's focus grid of five areas, the
// connection handlers with the resumption of a game, invitations and energy requests brought
// by a platform wake-up, and the child panels and notices it hosts.
#include <memory>
#include <string>

#include "frame/BaseScene.h"
#include "lobby/LoginStateHandlers.h"
#include "util/DownloadManger.h"

class DialogNewScene;
class Loading;
class NetDataLoader;

namespace engine::ui {
class ListView;
class Text;
}  // namespace engine::ui

class StartScene : public BaseScene, public DownloadRespHandler {
  public:
    // Focus areas of the remote.
    enum Area { AREA_MODES = 1, AREA_TABS = 2, AREA_LIST = 3, AREA_HEAD = 4, AREA_BOTTOM = 5 };
    // Dialog and panel ids this screen answers.
    static constexpr int kSettingsTag = 555;
    static constexpr int kHelpTag = 556;
    static constexpr int kAboutTag = 557;
    static constexpr int kHelpAndAboutTag = 558;
    // The question before a wake-up invitation seats the player.
    static constexpr int kInviteQuestionId = 450;

    static StartScene* create();
    StartScene();
    ~StartScene() override;

    void onEnterTransitionDidFinish() override;
    using BaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int result) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void onNetDataLoader(const char* path, unsigned int size) override;
    void receiveKeyCode(int keyCode) override;
    void relayoutControls() override;
    void onDownloadFinish(unsigned int id, char* path) override;

    // Actions of the buttons.
    void onClickSingle();
    void onClickNet();
    void onClickFupan();
    void onClickSetting();
    void onClickAbout();
    void onClickADBtn();
    void onClickFace();

    // The user line.
    void setUserUserInfo();
    void setUserNick(unsigned int uin, const std::string& nick);
    void setUserLevel(std::string unused);
    void setUserNickVisible(bool visible);
    void setUserLevelVisible(bool visible);
    void loadDefalutHead();

    void updateZonePlayerNum();
    bool updateGameCheck();
    void requestRanksInfo(bool unused);
    void checkSitdownState(int result);

    // The login-state handlers.
    void checkTovikAuth(unsigned int code) { m_login.checkTovikAuth(code); }
    void checkNetworkError() { m_login.checkNetworkError(); }
    void checkLogining() { m_login.checkLogining(); }
    void checkLogined(unsigned int code) { m_login.checkLogined(code); }

    // Focus grid.
    void setFocus(int index);
    void cancelFocus(int index);
    void ListViewSetFocus(int row, int column);
    void ListViewCancelFocus(int row, int column);
    void handleTopModuleKeyCode(int key);
    void handleLeftModuleKeyCode(int key);
    void handleMiddleModuleKeyCode(int key);
    void handleRightModuleKeyCode(int key);
    void handleBottomModuleKeyCode(int key);

    // What tests and the host look at.
    int focusArea() const { return m_area; }
    int focusIndex() const { return m_index; }
    int currentTab() const { return m_tab; }
    bool busy() const { return m_busy; }
    DialogNewScene* noticeDialog() const { return m_login.connectionDialog(); }
    const LoginStateHandlers& loginHandlers() const { return m_login; }
    engine::ui::Widget* widget(const char* name) { return getNodeByName(name); }

  private:
    void createUI();
    void delayUpdateList();
    void delayRequestListRank(float dt);
    void selectTab(int tab);
    void enterList(int tab, int row, int column);
    int listItemCount(int tab) const;
    engine::ui::ListView* listOf(int tab) const;
    engine::ui::Widget* listFrame(int tab, int row, int column) const;
    void moveListRow(int from, int to);
    void pressFocusedButton();
    void showNotice(DialogNewScene* dialog);
    void closeNotice();
    void addPanel(BaseScene* panel, int zOrder, int tag);
    void removePanel(BaseScene*& panel);
    bool closeTagged(int tag);
    void askBeforeSeating();
    void takeInvitation();
    void askEnergyQuestion();
    void showRunningDialog(int style, int id, const std::string& text);
    static void pressWidget(BaseScene* scene, engine::ui::Widget* w);

    LoginStateHandlers m_login;
    engine::ui::Widget* m_tabButtons[4] = {};
    engine::ui::Widget* m_tabPanels[4] = {};
    engine::ui::Widget* m_modeButtons[6] = {};
    engine::ui::Widget* m_head = nullptr;
    engine::ui::Widget* m_adButton = nullptr;
    engine::ui::Text* m_name = nullptr;
    engine::ui::Text* m_level = nullptr;
    engine::ui::Widget* m_offline = nullptr;
    int m_tab = 1;
    int m_area = AREA_MODES;
    int m_index = 1;
    int m_listRow[4] = {0, 1, 1, 1};
    int m_listColumn = 1;
    bool m_tab3RowFromScroll = true;
    bool m_busy = false;
    bool m_reopenSettings = true;
    bool m_gaveEnergy = false;
    bool m_invitationAsked = false;
    BaseScene* m_friendPanel = nullptr;
    BaseScene* m_myProfile = nullptr;
    BaseScene* m_otherProfile = nullptr;
    BaseScene* m_adPanel = nullptr;
    Loading* m_loading[4] = {};
    NetDataLoader* m_headLoader = nullptr;
    float m_visibleHeight = 800;
};
