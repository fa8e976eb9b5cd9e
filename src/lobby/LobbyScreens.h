#pragma once
// The screens that the lobby and the start-up flow open but that live in other folders
// (tables, campaign, ladder, player panels, help pages, saved games). One entry per
// destination; an entry left empty is a screen this build does not have yet, and the player
// sees the coming-soon notice in its place. A screen that exists fills its entry in
// LobbyScreens.cpp (installLandedScreens), one line each.
#include <functional>
#include <string>

namespace engine {
class Node;
}
class BaseScene;

struct LobbyScreens {
    // Scenes that replace the running one; each returns the autoreleased scene or null.
    std::function<BaseScene*()> chapterList;
    std::function<BaseScene*()> ladderMap;
    std::function<BaseScene*()> savedGames;
    // The online table after a seat request of the zone chooser.
    std::function<BaseScene*()> onlineTable;
    // The online table after a sit-down made outside a table (the lobby's invitations).
    std::function<BaseScene*()> seatedOnlineTable;
    std::function<BaseScene*()> spectatorTable;
    // Tables re-entering a running game of the zone (setCurGameState).
    std::function<BaseScene*(int zone)> resumeOnlineTable;
    std::function<BaseScene*(int zone)> resumeLadderTable;
    // The tables' current zone (BaseGame::zoneID).
    std::function<void(int zone)> setZoneID;

    // Panels the lobby adds over itself (notify target set by the lobby).
    std::function<BaseScene*()> helpAndAbout;
    std::function<BaseScene*()> promotion;
    std::function<BaseScene*()> myProfile;
    std::function<BaseScene*()> help;
    std::function<BaseScene*()> about;
    std::function<BaseScene*()> feedback;

    static LobbyScreens& get();
    // Back to what this build has (tests start each case from here).
    static void reset();
};

// Scripted runs of the desktop host: ZORO_CAMPAIGN_LEVEL makes the campaign entry open that
// level's table directly (DesktopFreePlay.cpp).
void installScriptedCampaign(LobbyScreens& screens);

// The notice in place of a screen that is not built yet.
inline constexpr const char* kComingSoonText = "敬请期待";
// Shown over the node as a 2-second notice tagged as a dialog, so that keys reach it.
void showComingSoon(engine::Node* over);
// Makes next the running scene; without one, the coming-soon notice over `over`. True when
// the scene was replaced.
bool replaceOrComingSoon(BaseScene* next, engine::Node* over);
// The zone the tables use; the last one set when no table is built.
int currentTableZone();
void setTableZone(int zone);

// The entry's screen, or null when the entry is empty.
template <typename Entry, typename... Args>
BaseScene* makeScreen(const Entry& entry, Args... args) {
    return entry ? entry(args...) : nullptr;
}
