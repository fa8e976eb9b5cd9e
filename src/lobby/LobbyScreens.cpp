#include "lobby/LobbyScreens.h"

#include "engine/Director.h"
#include "frame/DialogNewScene.h"
#include "table/BaseGame.h"

namespace {
int g_zone = 0;

// The screens of this build.
void installLandedScreens(LobbyScreens& s) {
    s.setZoneID = [](int zone) { BaseGame::zoneID = zone; };
}
}  // namespace

LobbyScreens& LobbyScreens::get() {
    static LobbyScreens screens = [] {
        LobbyScreens s;
        installLandedScreens(s);
        return s;
    }();
    return screens;
}

void LobbyScreens::reset() {
    get() = LobbyScreens();
    installLandedScreens(get());
}

void showComingSoon(engine::Node* over) {
    if (!over) return;
    if (DialogNewScene* dialog = DialogNewScene::create(103, 214, 2, kComingSoonText))
        over->addChild(dialog, 10, kDialogTag);
}

bool replaceOrComingSoon(BaseScene* next, engine::Node* over) {
    if (!next) {
        showComingSoon(over);
        return false;
    }
    engine::Director::getInstance()->replaceScene(next);
    return true;
}

int currentTableZone() {
    return g_zone;
}

void setTableZone(int zone) {
    g_zone = zone;
    if (LobbyScreens::get().setZoneID) LobbyScreens::get().setZoneID(zone);
}
