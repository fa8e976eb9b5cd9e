#pragma once
// The map of one campaign chapter: a vertically scrolling picture of panels with one point per
// level, the lit path up to my current level, my stars, the flag on my level (raised by an
// animation after a level was newly passed), the boss before every tenth level, my energy with
// its refill countdown, the friends' heads on their levels, and the entry into a level (the
// server's answer, then the level table). The remote walks the points along the path.
#include <map>
#include <string>
#include <vector>

#include "campaign/CampaignMapRules.h"
#include "campaign/PopPlayerInfoPanelHandle.h"
#include "engine/Armature.h"
#include "frame/BaseScene.h"
#include "util/DownloadManger.h"

class DialogNewScene;
class LevelFriendsRankScene;
class Loading;
class Msg;
namespace engine::ui {
class ScrollView;
}

class PveMapScene : public BaseScene, public DownloadRespHandler, public PopPlayerInfoPanelHandle {
  public:
    static constexpr int kConnectionTag = 1025;
    static constexpr int kEnergyDialogId = 443;
    static constexpr int kHeadTag = 500;

    static PveMapScene* create(int chapter);
    ~PveMapScene() override;
    using BaseScene::init;
    bool init(int chapter);

    void onEnterTransitionDidFinish() override;
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int result) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int key) override;
    void onDownloadFinish(unsigned int id, char* path) override;
    void onPopPlayerInfoPanel(const ZorOdariZoneProto::TUserRankInfo& player) override;

    // Building and refreshing.
    void createUI();
    void loadMaps();
    void updatePoints();
    int setPointStatus(int level, int current);
    void updateFriendIcon();
    void updateStars();
    void initIndexMap();
    // Entering a level.
    void onClickPoint(int level);
    void playBossAnimation(int level);
    void enterLevel(int level);
    void updateEnterPve(float dt);
    void loadingTimeOut(float dt);
    void showLogining();
    void hideLogining();
    // Energy.
    void updateEnergyTime(float dt);
    static std::string timeToStr(unsigned long long seconds) {
        return campaignmap::timeToStr(seconds);
    }
    bool isShowFlagAnimation();
    // Connection.
    void checkTovikAuth(unsigned int code);
    void checkNetworkError();
    void checkLogining();
    void checkLogined();

    // What tests and the benchmark look at.
    int chapter() const { return m_chapter; }
    int firstLevel() const { return m_first; }
    int levelCount() const { return m_levelCount; }
    int focusPosition() const { return m_grid.position(m_row, m_column); }
    int page() const { return m_page; }
    int focusScrollOffset() const { return m_focusOffset; }
    bool isEntering() const { return m_entering; }
    bool isLeaving() const { return m_leaving; }
    bool buttonsEnabled() const { return m_buttonsEnabled; }
    engine::ui::ScrollView* mapView() const { return m_map; }
    engine::ui::Widget* mask() const { return m_mask; }
    engine::ui::Widget* pointIcon(int position) const;
    engine::ui::Widget* levelButton(int position) const;
    engine::ui::Widget* headButton(int position) const;
    BaseScene* playerPanel() const { return m_playerPanel; }
    LevelFriendsRankScene* friendsPopup() const { return m_friendsPopup; }
    DialogNewScene* energyDialog() const { return m_energyDialog; }
    engine::Armature* bossArmature() const { return m_boss; }
    engine::Armature* flagArmature() const { return m_flagWave; }
    engine::Armature* flagRaise() const { return m_flagRaise; }
    engine::Armature* flagStand() const { return m_flagStand; }
    // One step of the map's scroll (the benchmark's frame).
    void scrollToPage(int page);

  private:
    // The focus moves to a cell: the old marks hidden, the new one shown.
    void moveFocus(int row, int column);
    void clearFocus(int position);
    bool reachable(int row, int column) const;
    void showArrows();
    void onKeyLeft();
    void onKeyRight();
    void playAnimationInIconLayout(engine::Armature*& slot, const std::string& name, int level,
                                   int tag, bool loop);
    void playImageMoveTo(int level, int tag);
    void redFlagMoveToFinish();
    // The end of the flag's chain: the standing flag on my level, the buttons back.
    void flagRaised();
    void armatureActionCallBack(engine::Armature* armature, engine::MovementEventType type,
                                const std::string& movement);
    void cleanupArmatureNode(engine::Armature*& slot);
    void bossFinished();
    void abortBoss();
    void leave();
    void openEnergyDialog(const char* text);
    void getIconImg(const ZorOdariZoneProto::TUserRankInfo& friendEntry, engine::ui::Widget* icon);
    void placeHead(engine::ui::Widget* icon, engine::Node* head);
    void removeConnectionDialog();
    void showConnectionDialog(DialogNewScene* dialog, bool notify);
    void toLogin(const std::string& notice);
    void removePlayerPanel();
    void removeFriendsPopup();
    void removeEnergyDialog();
    int levelOf(const std::map<engine::ui::Widget*, int>& map, engine::Ref* sender) const;

    int m_chapter = 0;
    int m_chapterId = 0;
    int m_first = 0;
    int m_levelCount = 0;
    int m_panelCount = 0;
    int m_current = 0;
    campaignmap::FocusGrid m_grid;
    int m_row = 0;
    int m_column = 0;
    int m_page = 0;
    int m_focusOffset = 0;
    bool m_entering = false;
    bool m_leaving = false;
    bool m_buttonsEnabled = true;
    bool m_flagAnimation = false;
    bool m_reconnect = false;
    bool m_energyStopped = false;

    engine::ui::ScrollView* m_map = nullptr;
    engine::ui::Widget* m_mask = nullptr;
    engine::ui::Widget* m_back = nullptr;
    engine::ui::Widget* m_addBtn = nullptr;
    engine::ui::Widget* m_energyLabel = nullptr;
    engine::ui::Widget* m_timerLabel = nullptr;
    engine::ui::Widget* m_energyBg = nullptr;
    engine::ui::Widget* m_up = nullptr;
    engine::ui::Widget* m_down = nullptr;
    std::vector<engine::ui::Widget*> m_panels;
    std::vector<engine::ui::Widget*> m_points;
    std::vector<engine::ui::Widget*> m_paths;
    std::map<engine::ui::Widget*, int> m_levelButtons;
    std::map<engine::ui::Widget*, int> m_headButtons;
    // The uin of the friend whose head each point shows (0: none).
    std::vector<unsigned> m_headUins;
    engine::Armature* m_flagStand = nullptr;  // "qizhi_zhan", waving on my level
    engine::Armature* m_flagRaise = nullptr;  // "shaoqizhi"
    engine::Armature* m_flagWave = nullptr;   // "qizhi"
    engine::Armature* m_boss = nullptr;
    engine::ui::Widget* m_bossLayout = nullptr;
    engine::Node* m_redFlag = nullptr;
    Loading* m_loading = nullptr;
    BaseScene* m_playerPanel = nullptr;
    LevelFriendsRankScene* m_friendsPopup = nullptr;
    DialogNewScene* m_energyDialog = nullptr;
    DialogNewScene* m_connectionDialog = nullptr;
};
