#pragma once
// The lookers list of a table: a panel over the table (tag 1025) with a header that mutes
// every looker at once and one row per looker with its head, name, level and mute button;
// the heads that are not cached yet are downloaded while the list is open. The mute state
// lives in the table model's viewer records (bMask). The tables differ only in their layouts
// and pictures (Style).
#include <functional>
#include <vector>

#include "engine/ui/Widget.h"

namespace ZorOdariCommProto {
struct TPlayerInfo;
}
class BaseScene;
class DownloadRespHandler;

class LookersList {
  public:
    static constexpr int kTag = 1025;
    // The child of a row that stands for a head still being downloaded.
    static constexpr int kPendingHeadTag = 100;

    struct Style {
        const char* layout;
        const char* header;
        const char* item;
        const char* background;  // the full-screen panel: a touch on it closes the list
        const char* panel;       // the list's panel, placed at (515, 52)
        const char* panelPicture;
        const char* buttonFolder;  // where the mute pictures are
        bool levelTitle;           // the level as its title, else as its number
    };

    // The list goes on owner; downloads report to handler; a touch or confirm on a looker's
    // head opens its profile through openProfile.
    LookersList(BaseScene& owner, DownloadRespHandler* handler, Style style,
                std::function<void(const ZorOdariCommProto::TPlayerInfo*)> openProfile);
    ~LookersList();
    LookersList(const LookersList&) = delete;
    LookersList& operator=(const LookersList&) = delete;

    bool isOpen() const;
    // Opens the list at row 0 on the mute column; nothing when it is open already.
    void show();
    // Closes it and drops its downloads; true when it was open.
    bool hide();
    // Built again when open (the lookers changed).
    void rebuild();
    // Arrows, confirm keys: the row and column of the highlight, mute and profile. The back
    // key is the owner's.
    void receiveKeyCode(int key);
    // A head of a row arrived; false when the id is not one of the list's.
    bool onDownloadFinish(unsigned int id, const char* path);

    bool muteAll() const { return m_muteAll; }
    // Mute all on or off: every looker follows.
    void setMuteAll(bool on);
    // A newly joined looker is muted when mute all is on.
    void applyMuteAll();
    int row() const { return m_row; }
    bool onMuteColumn() const { return m_onMute; }
    size_t pendingHeads() const { return m_pending.size(); }

  private:
    struct PendingHead {
        engine::ui::Widget* item;
        unsigned int id;
    };
    engine::ui::Widget* root() const;
    void buildRow(int index, engine::ui::Widget* item, ZorOdariCommProto::TPlayerInfo& info);
    void refreshButtons();
    void highlight(bool show);
    void onMuteButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onHeadButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void toggleOne(int index);
    void setPictures(engine::ui::Widget* button, const char* normal, const char* pressed) const;

    BaseScene& m_owner;
    DownloadRespHandler* m_handler;
    Style m_style;
    std::function<void(const ZorOdariCommProto::TPlayerInfo*)> m_openProfile;
    std::vector<PendingHead> m_pending;
    bool m_muteAll = false;
    int m_row = 0;
    bool m_onMute = true;
};
