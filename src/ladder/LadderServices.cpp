/*
 * Fills the table of factories through which the ladder table opens its screens, and passes
 * results to and from a game-over panel whatever its class. One shared object holds the factories:
 * its first use fills it and reset fills it again. The panel calls try a cast to GameOverScene and
 * hand everything else, a null panel included, to TableServices.
 */
#include "ladder/LadderServices.h"

#include "ladder/MatchAnimationShareScene.h"
#include "ladder/MatchGameOverScene.h"
#include "ladder/MatchMapScene.h"
#include "ladder/MatchRankUpShareScene.h"
#include "table/GameOverScene.h"
#include "table/TableServices.h"

namespace {

// The ladder screens of this build.
void installLadderScreens(LadderServices& s) {
    s.createGameOverPanel = []() -> BaseScene* { return MatchGameOverScene::create(); };
    s.createLadderMap = []() -> BaseScene* { return MatchMapScene::create(); };
    s.createLevelChange = [](const MatchGameOverInfo& info) -> BaseScene* {
        MatchAnimationShareScene* screen = MatchAnimationShareScene::create();
        // The result goes in before the caller gets the screen, so the screen cannot run without
        // it.
        if (screen) screen->showUpAnimation(info);
        return screen;
    };
    s.createRankUpShare = []() -> BaseScene* { return MatchRankUpShareScene::create(); };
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

// Assigns in place, so references from get() stay valid; without the refill each entry would be
// empty.
void LadderServices::reset() {
    get() = LadderServices();
    installLadderScreens(get());
}

void LadderServices::setGameOverResult(BaseScene* panel, const void* record, int length,
                                       const std::string& path) {
    if (auto* over = dynamic_cast<GameOverScene*>(panel)) {
        over->setGameOverResult(record, length, path);
        return;
    }
    TableServices::get()->setGameOverResult(panel, static_cast<const unsigned char*>(record),
                                            length, path);
}

int LadderServices::gameOverEndCode(BaseScene* panel) {
    if (auto* over = dynamic_cast<GameOverScene*>(panel)) return over->m_endCode;
    return TableServices::get()->gameOverEndCode(panel);
}

int LadderServices::gameOverResult(BaseScene* panel) {
    if (auto* over = dynamic_cast<GameOverScene*>(panel)) return over->m_result;
    return TableServices::get()->gameOverResult(panel);
}
