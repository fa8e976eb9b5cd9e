/*
 * Names and head addresses are kept per seat, so the panel and outside callers can read both
 * players by seat number.
 */
#pragma once
// The end-of-game panel of the friend tables: both players' heads and names with their
// results, the board picture.
#include <string>

#include "table/GameOverScene.h"

class FriGameOverScene : public GameOverScene {
  public:
    static FriGameOverScene* create();

    ~FriGameOverScene() override;
    using GameOverScene::init;
    bool init() override;
    int checkGameOverState(int seat, const void* record, int length) override;
    void updateScreenShot() override;

    void showTitle(int result);
    void showShare(int result);

    // Masking with 1 keeps the index inside the two entries: seats 2 and 3 read entries 0 and 1.
    const std::string& nickname(int seat) const { return m_nick[seat & 1]; }
    const std::string& headUrl(int seat) const { return m_head[seat & 1]; }

  private:
    engine::ui::Widget* m_vs = nullptr;
    engine::ui::Widget* m_myResult = nullptr;
    engine::ui::Widget* m_otherResult = nullptr;
    engine::ui::Widget* m_myHead = nullptr;
    engine::ui::Widget* m_otherHead = nullptr;
    engine::ui::Widget* m_myNick = nullptr;
    engine::ui::Widget* m_otherNick = nullptr;
    int m_seat = 0;
    // Indexed by table seat, not by own and other; m_seat tells which entry is the own one. Names
    // already carry the colour tag in front.
    std::string m_nick[2];
    std::string m_head[2];
};
