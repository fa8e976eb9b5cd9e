// The single-player share screens in their main states, drawn off screen. With
// ZORO_SCREENS_DIR set (scripts/screens.sh) each state is saved there as a PNG to look at.
#include <cstdlib>

#include "SingleTestSupport.h"
#include "models/GameInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "single/DanjiShareScene.h"
#include "single/PiecesShareScene.h"
#include "single/SingleShareScene.h"
#include "support/RecordingShareManager.h"

namespace {

// Brings the three share screens into their main states and draws them through shot(), which
// always runs the frames but captures only when the output folder is set. Without it the test
// still shows that the screens can be created and filled. open() empties the base scene first, so
// a picture holds one screen alone. The player's name and points are set beforehand to give the
// head panel something to show.
class ShareShots : public SingleFixture {
  protected:
    void SetUp() override {
        SingleFixture::SetUp();
        GameInfoModel::Get()->friendShared = 0;
        GameInfoModel::Get()->circleShared = 0;
        PlayerInfoModel::Get()->clearPlayerInfoData();
        PlayerInfoModel::Get()->getMyInfo()->sName = "楚河棋手";
        PlayerInfoModel::Get()->getMyInfo()->lPoints = 1280;
        m_under = engine::Scene::create();
        director()->runWithScene(m_under);
        run(0.05f);
    }
    void TearDown() override {
        GameInfoModel::Get()->friendShared = 0;
        PlayerInfoModel::Get()->clearPlayerInfoData();
        SingleFixture::TearDown();
    }
    void shot(const std::string& name) {
        run(0.05f);
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        if (!dir || !*dir) return;
        std::string saved;
        // The callback writes to a local variable, so the capture has to answer within the two
        // frames below, before shot() returns.
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/share_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
    template <typename T>
    T* open() {
        m_under->removeAllChildren();
        T* s = T::create();
        if (s) m_under->addChild(s, 10);
        return s;
    }
    RecordingShareManager shares;
    engine::Scene* m_under = nullptr;
};

TEST_F(ShareShots, CampaignPuzzleAndFreePlayShares) {
    SingleShareScene* s = open<SingleShareScene>();
    ASSERT_NE(s, nullptr);
    s->SetShareInfo(GAMEOVER_WIN, 2, 33);
    shot("campaign_won");
    // Holds the screen in the look that is otherwise shown only for the moment of a capture; it is
    // switched back after the picture.
    s->updateScreen(true);
    shot("campaign_share_look");
    s->updateScreen(false);
    // Both values are set before the screen is opened, so that it starts with the friend share
    // already used.
    GameInfoModel::Get()->friendShared = 1;
    shares.loginType = 101;
    s = open<SingleShareScene>();
    s->SetShareInfo(GAMEOVER_LOSE, 5, 80);
    shot("campaign_lost_friend_shared");

    PiecesShareScene* p = open<PiecesShareScene>();
    ASSERT_NE(p, nullptr);
    p->SetNewShareInfo(GAMEOVER_DRAW, "", 0, 3, 4, 0, true);
    shot("puzzle_help");
    DanjiShareScene* d = open<DanjiShareScene>();
    ASSERT_NE(d, nullptr);
    d->SetShareInfo(GAMEOVER_WIN, "", 2);
    shot("freeplay");
}

}  // namespace
