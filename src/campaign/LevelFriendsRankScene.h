#pragma once
// The popup of the friends on one level of a map: a strip of friend cards (head, name, time
// of the last record), filled by the opener with the answer to its friends-on-level request.
// A card's head asks the opener for the friend's profile; close or the back key report 418.
// The remote moves along the cards (left, right), opens the focused one (OK) and closes (back).
#include <vector>

#include "campaign/PopPlayerInfoPanelHandle.h"
#include "engine/ui/Widget.h"
#include "frame/BaseScene.h"
#include "util/DownloadManger.h"

class Loading;
namespace engine::ui {
class ScrollView;
class Text;
}  // namespace engine::ui

// One friend's card.
class PlayerInfoLayout : public engine::ui::Layout {
  public:
    static PlayerInfoLayout* create();
    bool init() override;
    void setListenScene(PopPlayerInfoPanelHandle* handle) { m_handle = handle; }
    void setPlayerInfo(const ZorOdariZoneProto::TUserRankInfo& entry);
    // The round head of the picture in place of the earlier one.
    void setPlayerHead(std::string path);
    void setFocused(bool on);
    // What a tap on the head does.
    void open();
    unsigned uin() const { return m_uin; }
    const ZorOdariZoneProto::TUserRankInfo& entry() const { return m_entry; }

  private:
    ZorOdariZoneProto::TUserRankInfo m_entry;
    unsigned m_uin = 0;
    PopPlayerInfoPanelHandle* m_handle = nullptr;
    engine::ui::Widget* m_head = nullptr;
    engine::ui::Widget* m_focus = nullptr;
    engine::Node* m_headPicture = nullptr;
    engine::ui::Text* m_name = nullptr;
    engine::ui::Text* m_time = nullptr;
};

class LevelFriendsRankScene : public BaseScene, public DownloadRespHandler {
  public:
    static constexpr int kClosedEvent = 418;
    // Seconds after which an unanswered popup stops its spinner.
    static constexpr float kAnswerTimeout = 10;

    static LevelFriendsRankScene* create(int level);
    ~LevelFriendsRankScene() override;
    using BaseScene::init;
    bool init(int level);

    void setPopPlayerInfoScene(PopPlayerInfoPanelHandle* handle) { m_handle = handle; }
    // Fills the strip when the answer is for this popup's level; any other answer is ignored.
    void setScrollViewContent(const ZorOdariZoneProto::TResponseFriendsRank& response);

    void relayoutControls() override;
    void onDownloadFinish(unsigned int id, char* path) override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    int onKeyBackReleased() override;
    void receiveKeyCode(int key) override;

    int level() const { return m_level; }
    const std::vector<PlayerInfoLayout*>& cards() const { return m_cards; }
    int focusedCard() const { return m_focus; }
    bool spinnerShown() const { return m_loading != nullptr; }

  private:
    void getIconImg(const ZorOdariZoneProto::TUserRankInfo& entry, PlayerInfoLayout* card);
    void hideSpinner();
    void updateArrows();
    void focusCard(int index);

    int m_level = 0;
    int m_focus = -1;
    PopPlayerInfoPanelHandle* m_handle = nullptr;
    engine::ui::Widget* m_close = nullptr;
    engine::ui::Widget* m_next = nullptr;
    engine::ui::Widget* m_prev = nullptr;
    engine::ui::Widget* m_bg = nullptr;
    engine::ui::ScrollView* m_scroll = nullptr;
    engine::ui::Widget* m_backLayout = nullptr;
    Loading* m_loading = nullptr;
    std::vector<PlayerInfoLayout*> m_cards;
    float m_contentWidth = 0;
};
