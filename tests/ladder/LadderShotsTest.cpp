// The ladder screens in their main states, drawn off screen. With ZORO_SCREENS_DIR set
// (scripts/screens.sh) each state is saved there as a PNG.
#include <cstdlib>

#include "LadderTestSupport.h"
#include "board/RemoteKey.h"
#include "frame/MsgId.h"
#include "ladder/MatchAnimationShareScene.h"
#include "ladder/MatchGameOverScene.h"
#include "ladder/MatchMapScene.h"
#include "ladder/MatchRankUpShareScene.h"
#include "support/RecordingShareManager.h"

namespace {

using namespace laddertest;

class LadderShots : public Screens {
  protected:
    // The capture answers through the callback, so two frames run after the request before saved
    // is checked; an empty path fails the test under the picture's name. With the variable unset
    // or empty the method returns after its first frame, so an ordinary run still builds and steps
    // the screens without writing files.
    void shot(const std::string& name) {
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        if (!dir || !*dir) return;
        std::string saved;
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/ladder_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
    // Level and climbers go into the models before create, so the map finds them while it builds.
    // The level counts from 0: map(7, 2) gives the picture named level8.
    MatchMapScene* map(int level, int climbers) {
        PlayerInfoModel::Get()->getMyInfo()->stBarrierInfo.iCurrentLevel = level;
        RankInfoModel::Get()->getTodayMatchRank()->iTag8 = climbers;
        MatchMapScene* m = MatchMapScene::create();
        director()->replaceScene(m);
        step(0.5f);
        return m;
    }
    RecordingShareManager shares;
};

TEST_F(LadderShots, MapGameOverRankingAndShares) {
    map(0, 0);
    shot("map_foot");
    MatchMapScene* m = map(7, 2);
    auto* friends = RankInfoModel::Get()->getFriMatchInfo();
    // Two friends share the value 4 and one has 9, so the picture covers both a shared and a
    // single place.
    for (auto [uin, lv] : {std::pair{11u, 4ll}, {12u, 4ll}, {13u, 9ll}})
        friends->vecRankInfo.push_back(entry(uin, "棋友", {lv}));
    // The friends entered the model after this map was built, so the message has to be queued and
    // pumped before the picture is taken.
    ManageMsg::Get()->appendMsg(MSG_FRIEND_MATCH_INFO, 0, nullptr, 0);
    pump();
    shot("map_level8_friends");
    m->receiveKeyCode(RemoteKey::Up);
    m->receiveKeyCode(RemoteKey::Up);
    step(0.5f);
    shot("map_page2");
    map(19, 2);
    shot("map_last_station");

    auto* rank = RankInfoModel::Get()->getTodayMatchRank();
    rank->iTag8 = 25;
    rank->stMyRankInfo = entry(kMe, "我自己", {});
    for (int i = 0; i < 20; ++i)
        rank->vecRankInfo.push_back(entry(3000 + i, "登顶棋友" + std::to_string(i), {}));
    MatchMapScene* top = map(20, 25);
    top->receiveKeyCode(RemoteKey::Ok);
    step(0.2f);
    top->receiveKeyCode(RemoteKey::Down);
    shot("ranking");

    // The fixture's own scene gave way to the first map, so m_under needs a new running scene
    // before panels are added to it.
    m_under = RecordingScene::make("table", &log);
    director()->replaceScene(m_under);
    frame();
    Record win = ladder(4, 0, 8, 12, 5, 1, 6, -1);
    MatchGameOverScene* p = MatchGameOverScene::create();
    p->setGameOverResult(win.data(), win.size(), "");
    m_under->addChild(p, 20);
    shot("gameover_win");
    p->removeFromParent();
    Record draw = ladder(2, 2, 0, 0, 5, 0, 6, 0);
    p = MatchGameOverScene::create();
    p->setGameOverResult(draw.data(), draw.size(), "");
    m_under->addChild(p, 20);
    // Focus starts on the first button, so one Right puts it on save.
    p->receiveKeyCode(RemoteKey::Right);
    shot("gameover_draw_save_focus");

    MatchAnimationShareScene* a = MatchAnimationShareScene::create();
    a->showUpAnimation(GameInfoModel::Get()->getMatchGameOverInfo());
    // A win that takes me from 5 to 6 while the opponent drops from 6 to 5.
    MatchGameOverInfo up;
    up.myLevel = 5;
    up.myLevelChange = 1;
    up.otherLevel = 6;
    up.otherLevelChange = -1;
    up.winStreak = 3;
    up.result = 0;
    a->showUpAnimation(up);
    director()->replaceScene(a);
    step(2.0f);
    shot("level_up");

    PlayerInfoModel::Get()->getMyInfo()->sName = "楚河棋手";
    director()->replaceScene(MatchRankUpShareScene::create());
    step(0.2f);
    shot("top_share");
}

}  // namespace
