#pragma once
// What the table screens open that other screens provide: the zone list and the lobby they
// leave to, the campaign level table, and the game-over panel of a zone. The screens' owners
// install their own implementation; until then there is no zone list, lobby or level table
// (the screen stays). The game-over panel is the zone's own: the timed rooms' (zones 1, 2, 6, 7
// and any other), the rating room's (3) or the friend tables' (4, 5).
#include <string>

class BaseScene;
class Msg;
class NetGameScene;

class TableServices {
  public:
    virtual ~TableServices() = default;

    // The installed services, or the defaults.
    static TableServices* get();
    // Not owned; null restores the defaults.
    static void install(TableServices* services);

    // The zone list (autoreleased), or null.
    virtual BaseScene* createZoneListScene() { return nullptr; }
    // The lobby, and the campaign's level table that automatic records go back to
    // (autoreleased), or null.
    virtual BaseScene* createLobbyScene() { return nullptr; }
    virtual BaseScene* createCampaignLevelScene() { return nullptr; }

    // The game-over panel of a zone (autoreleased), and what the table hands it and reads of
    // it: the record with its length, the board picture, the end code (7 time, 9 mate), the
    // result (0 win, 1 loss, 2 draw, 3 dissolved, -1 none) and the two levels kept with a
    // saved record.
    virtual BaseScene* createGameOverPanel(int zone);
    virtual void setGameOverResult(BaseScene* panel, const unsigned char* record, int length,
                                   const std::string& path);
    // Whether the record was kept, told while the panel's save event is handled.
    virtual void setSaveOutcome(BaseScene* panel, bool saved);
    virtual int gameOverEndCode(BaseScene* panel);
    virtual int gameOverResult(BaseScene* panel);
    virtual int gameOverMyLevel(BaseScene* panel);
    virtual int gameOverOtherLevel(BaseScene* panel);
};
