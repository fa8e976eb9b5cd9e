#pragma once
// The lobby: the user line, the three mode buttons with settings and help below, the player
// counts of the modes, the three friend tabs, the remote's focus grid of five areas, the
// connection handlers with the resumption of a game, invitations and energy requests brought
// by a platform wake-up, and the child panels and notices it hosts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/BaseScene.h"
#include "lobby/LoginStateHandlers.h"
#include "util/DownloadManger.h"

class DialogNewScene;
class DownloadInfo;
class Loading;
class NetDataLoader;

namespace ZorOdariZoneProto {
struct TResponseFriendsRank;
}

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
    // The three lists' head bookkeeping, one per tab.
    enum ETabStyle { TAB_FRIENDS = 1000, TAB_PVE_RANK = 2000, TAB_CHESS_RANK = 3000 };
    // Tags of the list rows and their buttons. Each kind has its own range, as wide as any
    // friend list, so that an index never reads as another kind (a thousandth friend's join
    // button is still a join button). Page rows' buttons: 0 / 1 friends, 2 / 3 campaign
    // ranking, 4 / 5 chess ranking (previous / next).
    static constexpr int kTagRange = 1 << 24;
    static constexpr int kFriendRowTag = 1 * kTagRange;
    static constexpr int kPveRowTag = 2 * kTagRange;
    static constexpr int kChessRowTag = 3 * kTagRange;
    static constexpr int kJoinBtnTag = 4 * kTagRange;
    static constexpr int kWatchBtnTag = 5 * kTagRange;
    static constexpr int kGiftBtnTag = 6 * kTagRange;
    static constexpr int kPageSize = 20;
    static constexpr float kEmptyCheckSeconds = 10.0f;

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

    // The friend lists.
    void updateFriendsListInfo(bool deferHeads);
    void updateFriendsListPveRank(bool deferHeads, bool unused);
    void updateFriendsListChessRank(bool deferHeads, bool relocate);
    void requestFriendRankInfo();
    void requestFriendPveRankInfo();
    void requestFriendChessRankInfo();
    void CheckFriendRankListIsEmpty(float dt);
    void CheckPVERankListIsEmpty(float dt);
    void CheckChessRankListIsEmpty(float dt);
    void clearHeadRequestForStyle(int style);
    // type: 0 a selection began, 1 it ended, 2 it was cancelled.
    void onListViewItemEvent(engine::Ref* sender, int type);
    void onListViewScrollEvent(engine::Ref*, int) {}
    void onListViewBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onLoadingFailTextClickCallBack(engine::Ref* sender,
                                        engine::ui::Widget::TouchEventType type);
    void talkFriendGiveEnergy(const std::string& openId);
    // Starts the heads deferred by the first fill: downloads queued, cached pictures put on.
    void startDeferredHeads();

    // What tests and the host look at.
    int friendPageStart() const { return m_friendStart; }
    int rankPosition(int tab) const { return tab == 2 || tab == 3 ? m_rankPos[tab] : 0; }
    int rankPageRequest() const { return m_rankPageRequest; }
    bool friendAnswerExpected() const { return m_friendAnswerExpected; }
    int giftIndex() const { return m_giftIndex; }
    size_t pendingHeads(int tab) const { return m_heads[tab].pending.size(); }
    size_t runningHeads(int tab) const { return m_heads[tab].running.size(); }
    size_t waitingHeads(int tab) const { return m_heads[tab].waiting.size(); }
    BaseScene* friendPanel() const { return m_friendPanel; }
    BaseScene* otherProfile() const { return m_otherProfile; }
    BaseScene* myProfile() const { return m_myProfile; }
    engine::ui::ListView* list(int tab) const { return listOf(tab); }
    int focusArea() const { return m_area; }
    int focusIndex() const { return m_index; }
    int currentTab() const { return m_tab; }
    bool busy() const { return m_busy; }
    DialogNewScene* noticeDialog() const { return m_login.connectionDialog(); }
    const LoginStateHandlers& loginHandlers() const { return m_login; }
    engine::ui::Widget* widget(const char* name) { return getNodeByName(name); }

  private:
    // One tab's head pictures: downloads not yet started, downloads running (each with its
    // row) and rows whose cached picture is still to be put on (path to row).
    struct HeadBook {
        std::vector<DownloadInfo*> pending;
        std::vector<DownloadInfo*> running;
        std::map<std::string, engine::ui::Widget*> waiting;
    };
    void prepareLists();
    void setTabHead(unsigned int uin, const std::string& url, bool deferHeads,
                    engine::ui::Widget* row, const engine::Vec2& point, HeadBook& book);
    void delayUpdateTabHead(HeadBook& book, const engine::Vec2& point);
    void releaseHeads(HeadBook& book);
    void showTabLoading(engine::ui::ListView* list, int slot, engine::ui::Widget* panel,
                        const engine::Vec2& point);
    void relocateRankListview(engine::ui::ListView* list,
                              const ZorOdariZoneProto::TResponseFriendsRank& rank, int firstRow);
    void addListViewBtnEventListener(engine::ui::Widget* button);
    void addLoadingFailTextClickListener(engine::ui::Widget* text);
    void setStartSceneTabText(engine::ui::Widget* text);
    void updateRankList(int tab, bool deferHeads, bool relocate);
    void requestRankList(int tab);
    void requestRankPage(int tab);
    void startEmptyCheck(int tab);
    void cancelEmptyCheck(int tab);
    void emptyCheckDue(int tab);
    void refocusList(int tab);
    void dimGiftButtons(unsigned int uin);
    void onEnergyGiven(int result);
    void giveEnergyConfirmed();
    void askFriendsForEnergy();
    void openProfileOf(int tab, int index);
    void confirmListRow(int row);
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
    // The grid's focus frame (or the list row's) shown or hidden in place.
    void showGridFocus(bool on);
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
    // Whose energy request was answered (the wake-up record is gone by then).
    std::string m_askerOpenId;
    bool m_invitationAsked = false;
    BaseScene* m_friendPanel = nullptr;
    BaseScene* m_myProfile = nullptr;
    BaseScene* m_otherProfile = nullptr;
    BaseScene* m_adPanel = nullptr;
    Loading* m_loading[4] = {};
    NetDataLoader* m_headLoader = nullptr;
    float m_visibleHeight = 800;
    // The friend lists.
    int m_friendStart = 0;
    int m_rankPos[4] = {};
    int m_rankPageRequest = 0;
    bool m_friendAnswerExpected = true;
    bool m_chessRelocate = false;
    bool m_itemCancel = false;
    int m_giftIndex = -1;
    unsigned int m_giftUin = 0;
    HeadBook m_heads[4];
};
