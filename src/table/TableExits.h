#pragma once
// The screens of the folders above that the table's screens leave to (the lobby, the campaign
// level table). The lobby installs its implementation at start-up; until then there is none
// and the screen stays where it is.
class BaseScene;

class TableExits {
  public:
    virtual ~TableExits() = default;

    static TableExits* get();
    // Not owned; null restores the defaults.
    static void install(TableExits* exits);

    // Autoreleased scenes, or null.
    virtual BaseScene* createLobby() { return nullptr; }
    virtual BaseScene* createCampaignLevel() { return nullptr; }
};
