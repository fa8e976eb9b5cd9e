#pragma once
// Today's ladder ranking, an overlay the ladder map lays over itself: the players who reached
// the top today, in pages of 20 with my own row first, their heads (cached or downloaded), a
// player's panel for the chosen row, the page buttons, and the remote's frame on one row.
#include <vector>

#include "engine/ui/ScrollView.h"
#include "table/BaseGame.h"
#include "util/DownloadManger.h"
#include "wire/ZorOdariZoneProto.h"

class PlayerInfoScene;
namespace engine {
class SpriteBatchNode;
}

class MatchRankScene : public BaseGame, public DownloadRespHandler {
  public:
    static constexpr int kPanelTag = 1117;
    static constexpr int kPreTag = 1500;
    static constexpr int kNextTag = 2000;
    static constexpr int kPlaceholderTag = 100;
    static constexpr int kPageSize = 20;
    // How much of the list the next-page button takes.
    static constexpr float kNextRoom = 33;

    static MatchRankScene* create();
    MatchRankScene();
    ~MatchRankScene() override;

    using BaseGame::init;
    bool init() override;
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int result) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int keyCode) override;
    void relayoutControls() override;
    virtual void onListViewItemEvent(engine::Ref* sender, engine::ui::ListView::EventType type);
    void onDownloadFinish(unsigned int id, char* path) override;

    void updateTodayMatchRank();

    // --- what the tests read
    int pageStart() const { return m_pageStart; }
    int focusRow() const { return m_focusRow; }
    bool pageRequested() const { return m_pageRequested; }
    engine::ui::ListView* list() const { return m_list; }
    engine::ui::Widget* previousPage() const { return m_pre; }
    engine::ui::Widget* nextPage() const { return m_next; }
    PlayerInfoScene* infoPanel() const { return m_infoPanel; }
    const std::vector<DownloadInfo*>& downloads() const { return m_downloadList; }
    bool closing() const { return m_closing; }

    // The previous and next page buttons' touches.
    void onPageButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

  private:
    engine::ui::Widget* makeRow(engine::ui::Widget* model,
                                const ZorOdariZoneProto::TUserRankInfo& entry);
    void TvsetFocus(int row, bool show);
    void selectRow(int row);
    void clearDownloads();
    static engine::ui::Widget* loadPageWidget(const char* layout);

    int m_pageStart = 0;
    int m_focusRow = 1;
    bool m_listMoved = false;
    bool m_closing = false;
    bool m_pageRequested = false;
    bool m_roomTaken = false;
    ZorOdariZoneProto::TResponseFriendsRank m_shown;
    PlayerInfoScene* m_infoPanel = nullptr;
    std::vector<DownloadInfo*> m_downloadList;
    engine::SpriteBatchNode* m_maskBatch = nullptr;
    engine::SpriteBatchNode* m_headBatch = nullptr;
    engine::SpriteBatchNode* m_headMaskBatch = nullptr;
    engine::ui::Widget* m_selfModel = nullptr;
    engine::ui::Widget* m_itemModel = nullptr;
    engine::ui::Widget* m_pre = nullptr;
    engine::ui::Widget* m_next = nullptr;
    engine::ui::Widget* m_btnReturn = nullptr;
    engine::ui::Widget* m_rankTitle = nullptr;
    engine::ui::Widget* m_labelTitle = nullptr;
    engine::ui::ListView* m_list = nullptr;
    engine::ui::Widget* m_btnApply = nullptr;
    engine::ui::Widget* m_btnStart = nullptr;
};
