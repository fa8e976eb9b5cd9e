#pragma once
// Two ranking overlays of an older portrait design that no flow opens: the ladder ranking
// with a share mode (the share buttons shown over a background, without an action) and the
// ranking card with my head. Neither asks the server for rows: the list stays empty. Touch
// only; they have no keys of their own.
#include <vector>

#include "table/BaseGame.h"
#include "util/DownloadManger.h"

class MatchLadderRankBase : public BaseGame, public DownloadRespHandler {
  public:
    ~MatchLadderRankBase() override;
    void layoutAfterVisit(engine::EventCustom*) override {}
    void relayoutControls() override;
    void onDownloadFinish(unsigned int id, char* path) override;

    // Sends nothing: while logged in only the pending head downloads are dropped.
    void requestRanksInfo(bool refresh);
    // A row's head: the cached picture, or the placeholder and a pending download.
    void setTabHead(engine::ui::Widget* row, unsigned int uin, const std::string& url);
    // Starts the pending downloads.
    void delayUpdateList(float dt);
    void clearHeadRequestForStyle();
    void showShareButton(bool show);
    void updateBtn();

    size_t pendingDownloads() const { return m_pending.size(); }

  protected:
    bool initOverlay(const char* layout);

    std::vector<DownloadInfo*> m_pending;
    std::vector<DownloadInfo*> m_running;
    engine::ui::Widget* m_btnReturn = nullptr;
    engine::ui::Widget* m_btnShare = nullptr;
    engine::ui::Widget* m_btnFriend = nullptr;
    engine::ui::Widget* m_btnCircle = nullptr;
};

class MatchLadderRankScene : public MatchLadderRankBase {
  public:
    static MatchLadderRankScene* create();
    using BaseGame::init;
    bool init() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    bool shareMode() const { return m_shareMode; }
    engine::Node* background() const { return m_background; }

  private:
    bool m_shareMode = false;
    engine::Node* m_background = nullptr;
};

class MatchLadderRankInfoScene : public MatchLadderRankBase {
  public:
    static MatchLadderRankInfoScene* create();
    using BaseGame::init;
    bool init() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    bool closing() const { return m_closing; }

  private:
    bool m_closing = false;
};
