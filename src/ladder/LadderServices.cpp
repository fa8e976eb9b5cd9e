#include "ladder/LadderServices.h"

#include "ladder/MatchAnimationShareScene.h"
#include "ladder/MatchGameOverScene.h"
#include "ladder/MatchGameScene.h"
#include "ladder/MatchMapScene.h"
#include "ladder/MatchRankUpShareScene.h"

namespace {

// The ladder screens of this build.
void installLadderScreens(LadderServices& s) {
    s.createGameOverPanel = []() -> BaseScene* { return MatchGameOverScene::create(); };
    s.createLadderMap = []() -> BaseScene* { return MatchMapScene::create(); };
    s.createLevelChange = [](const MatchGameOverInfo& info) -> BaseScene* {
        MatchAnimationShareScene* screen = MatchAnimationShareScene::create();
        if (screen) screen->showUpAnimation(info);
        return screen;
    };
    s.createRankUpShare = []() -> BaseScene* { return MatchRankUpShareScene::create(); };
    MatchMapScene::s_createTable = []() -> BaseScene* { return MatchGameScene::create(); };
}

}  // namespace

LadderServices& LadderServices::get() {
    static LadderServices services = [] {
        LadderServices s;
        installLadderScreens(s);
        return s;
    }();
    return services;
}

void LadderServices::reset() {
    get() = LadderServices();
    installLadderScreens(get());
}
