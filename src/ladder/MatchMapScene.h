#pragma once
// The entry screen of the ladder: the mountain map in a vertical scroll view with the twenty
// level plates, the climbed pieces of the sky ladder, a flag on each passed level, the station
// (the animated marker on my level, which starts a ladder game), my friends' heads beside the
// levels they stand on, today's count of climbers with the way to today's ranking, and four
// pages of the map that the remote's up and down keys scroll through.
#include <array>
#include <functional>
#include <vector>

#include "campaign/PopPlayerInfoPanelHandle.h"
#include "frame/BaseScene.h"
#include "ladder/LadderRules.h"

namespace engine {
class SpriteBatchNode;
}
namespace engine::ui {
class ScrollView;
}
class LevelFriendsRankScene;
class PlayerInfoScene;

// One friend on the ladder.
class MatchFriendInfo : public engine::Ref {
  public:
    static MatchFriendInfo* create(const LadderRules::LadderFriend& f);
    unsigned int uin = 0;
    int openPlatType = 0;
    std::string headUrl;
};

class MatchMapScene : public BaseScene, public PopPlayerInfoPanelHandle {
  public:
    static constexpr int kRankTag = 4096;
    static constexpr int kPanelClosed = 309;
    static constexpr const char* kNobodyUp = "暂无人上山";
    // The ladder table (autoreleased) that the station opens: MatchGameScene, unless a test
    // puts another maker in its place.
    static std::function<BaseScene*()> s_createTable;

    static MatchMapScene* create();
    MatchMapScene();
    ~MatchMapScene() override;

    using BaseScene::init;
    bool init() override;
    void onEnterTransitionDidFinish() override {}
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int result) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int keyCode) override;
    void relayoutControls() override;
    void onPopPlayerInfoPanel(const ZorOdariZoneProto::TUserRankInfo& entry) override;
    // The station's own button (its tag is its level index + 1).
    void onScrollViewBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // --- what the tests read
    int level() const { return m_level; }
    int climbers() const { return m_climbers; }
    int page() const { return m_page; }
    bool busy() const { return m_busy; }
    engine::ui::ScrollView* map() const { return m_map; }
    const std::vector<engine::Node*>& pathSprites() const { return m_paths; }
    const std::vector<engine::Node*>& markers() const { return m_markers; }
    const std::vector<engine::Node*>& signs() const { return m_signs; }
    const std::vector<engine::ui::Widget*>& friendButtons() const { return m_friendButtons; }
    const std::vector<engine::Node*>& friendFrames() const { return m_friendFrames; }
    const std::vector<MatchFriendInfo*>& friendsOn(int index) const;
    engine::ui::Widget* stationButton() const { return m_stationButton; }
    engine::Node* stationFocus() const { return m_stationFocus; }
    LevelFriendsRankScene* popup() const { return m_popup; }
    PlayerInfoScene* playerPanel() const { return m_panel; }

  private:
    void scrollPosition();
    void initMapPath();
    void initMapLevel();
    void updateMapInfo();
    void initFriendsInfo();
    void clearFriends();
    void finishZhanMove();
    void openRanking();
    void onFriendButton(int index);
    void sitDown();
    void toLobby();
    void scrollToPage(int page);
    engine::Sprite* batchSprite(engine::SpriteBatchNode* batch) const;
    engine::ui::Widget* invisibleButton(const engine::Vec2& at, float w, float h, int tag);

    int m_level = 0;
    int m_climbers = 0;
    int m_page = 0;
    bool m_busy = false;
    float m_scale = 1;
    std::array<std::vector<MatchFriendInfo*>, LadderRules::kLevels> m_friends;

    engine::ui::ScrollView* m_map = nullptr;
    engine::ui::Widget* m_btnRank = nullptr;
    engine::ui::Widget* m_btnBack = nullptr;
    engine::ui::Widget* m_info = nullptr;
    engine::ui::Widget* m_matchNum = nullptr;
    engine::ui::Widget* m_upMaps = nullptr;
    engine::ui::Widget* m_downMaps = nullptr;
    engine::ui::Widget* m_infoFocus = nullptr;
    engine::ui::Widget* m_maps[4] = {};
    // The sign, plate, friend frames, default head and head mask pictures, held for the
    // scene's life.
    engine::SpriteBatchNode* m_signBatch = nullptr;
    engine::SpriteBatchNode* m_levelBatch = nullptr;
    engine::SpriteBatchNode* m_friendBatch = nullptr;
    engine::SpriteBatchNode* m_friendsBatch = nullptr;
    engine::SpriteBatchNode* m_headBatch = nullptr;
    engine::SpriteBatchNode* m_maskBatch = nullptr;

    std::vector<engine::Node*> m_paths;
    std::vector<engine::Node*> m_markers;
    std::vector<engine::Node*> m_signs;
    std::vector<engine::Node*> m_friendFrames;
    std::vector<engine::Node*> m_friendHeads;
    std::vector<engine::ui::Widget*> m_friendButtons;
    engine::ui::Widget* m_stationButton = nullptr;
    engine::Node* m_stationFocus = nullptr;
    LevelFriendsRankScene* m_popup = nullptr;
    PlayerInfoScene* m_panel = nullptr;
};
