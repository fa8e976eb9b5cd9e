/*
 * Gives table screens one access point for opening panels and passing results, with a built-in
 * object used until another is installed. Callers hold panels as BaseScene; the setters and
 * getters cast them to GameOverScene, so the three panel kinds are handled alike.
 */
#include "table/TableServices.h"

#include "table/CommGameOverScene.h"
#include "table/FriGameOverScene.h"
#include "table/QiLiGameOverScene.h"

namespace {

TableServices g_defaults;
TableServices* g_installed = nullptr;

}  // namespace

TableServices* TableServices::get() {
    return g_installed ? g_installed : &g_defaults;
}

void TableServices::install(TableServices* services) {
    g_installed = services;
}

BaseScene* TableServices::createGameOverPanel(int zone) {
    // Zone 3 and zones 4 and 5 have their own panels; any other number, even an unknown one, gets
    // the common panel, so zone 6 does.
    switch (zone) {
        case 3:
            return QiLiGameOverScene::create();
        case 4:
        case 5:
            return FriGameOverScene::create();
        default:
            return CommGameOverScene::create();
    }
}

void TableServices::setGameOverResult(BaseScene* panel, const unsigned char* record, int length,
                                      const std::string& path) {
    // A null panel or one of another type fails the cast and is silently ignored.
    if (auto* p = dynamic_cast<GameOverScene*>(panel)) p->setGameOverResult(record, length, path);
}

void TableServices::setSaveOutcome(BaseScene* panel, bool saved) {
    if (auto* p = dynamic_cast<GameOverScene*>(panel)) p->setSaveOutcome(saved);
}

int TableServices::gameOverEndCode(BaseScene* panel) {
    auto* p = dynamic_cast<GameOverScene*>(panel);
    // Without a game-over panel the getters answer with neutral values: no end code, no result,
    // and level 0 for both sides.
    return p ? p->m_endCode : END_CODE_NONE;
}

int TableServices::gameOverResult(BaseScene* panel) {
    auto* p = dynamic_cast<GameOverScene*>(panel);
    return p ? p->m_result : GAME_RESULT_NONE;
}

int TableServices::gameOverMyLevel(BaseScene* panel) {
    auto* p = dynamic_cast<GameOverScene*>(panel);
    return p ? p->m_myLevel : 0;
}

int TableServices::gameOverOtherLevel(BaseScene* panel) {
    auto* p = dynamic_cast<GameOverScene*>(panel);
    return p ? p->m_otherLevel : 0;
}
