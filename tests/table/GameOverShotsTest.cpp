// The game-over panels and the result share cards in their main states, drawn off screen.
// With ZORO_SCREENS_DIR set (scripts/screens.sh) each state is saved there as a PNG.
#include <cstdlib>

#include "GameOverTestSupport.h"
#include "board/RemoteKey.h"
#include "models/PlayerInfoModel.h"
#include "support/RecordingShareManager.h"
#include "table/CommGameOverScene.h"
#include "table/CommShareScene.h"
#include "table/FriGameOverScene.h"
#include "table/QiLiGameOverScene.h"

namespace {

using namespace gameovertest;
using namespace GameOverLayout;

class GameOverShots : public Panels {
  protected:
    // Without the directory variable the method returns after one frame, so an ordinary run still
    // builds and draws each state but writes no picture.
    void shot(const std::string& name) {
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        if (!dir || !*dir) return;
        std::string saved;
        // The saved path comes back through the callback and not as a return value; the two frames
        // below give it the chance to run before the check.
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/gameover_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
    template <typename T>
    T* panel(const Record* r) {
        // The former panel or card is taken away first, so that a picture holds one state and
        // nothing shows through from the one before.
        m_under->removeAllChildren();
        return open<T>(r);
    }
    template <typename T>
    T* card() {
        m_under->removeAllChildren();
        T* c = T::create();
        if (c) m_under->addChild(c, 30);
        return c;
    }
    RecordingShareManager shares;
};

TEST_F(GameOverShots, PanelsAndCards) {
    Record win = common(4, 0, 8, 12, 12);
    panel<CommGameOverScene>(&win);
    shot("timed_win_streak");
    Record lose = common(4, 1, 3, -8, 0);
    CommGameOverScene* c = panel<CommGameOverScene>(&lose);
    // The key moves the focus before the picture is taken, so this state differs from the plain
    // losing panel by its highlighted button too.
    c->receiveKeyCode(RemoteKey::Right);
    shot("timed_lose_save_focus");
    Record draw = common(8, 2, 0, 0, 0);
    panel<CommGameOverScene>(&draw);
    shot("timed_draw");
    // This panel is drawn for a game without moves. The list is filled again right after the shot,
    // since the later panels are to see a game that has some.
    QiPuData::qiPuVec.clear();
    Record left = common(5, 0, 0, 0, 0);
    panel<CommGameOverScene>(&left);
    shot("timed_dissolved_no_moves");
    QiPuData::qiPuVec.assign(3, QiPuMoveCmdStruct());

    panel<FriGameOverScene>(&win);
    shot("friend_win");
    panel<FriGameOverScene>(&draw);
    shot("friend_draw");

    Record up = rating(4, 0, GAME_RANK_UP, 2600, 3);
    panel<QiLiGameOverScene>(&up);
    shot("rating_level_up");
    // A streak of 35 needs three numeral signs, where the 12 of the first panel needs two.
    Record plain = rating(4, 0, 0, 1800, 35);
    panel<QiLiGameOverScene>(&plain);
    shot("rating_win_streak");

    PlayerInfoModel::Get()->getMyInfo()->sName = "楚河棋手";
    CommShareScene* cs = card<CommShareScene>();
    cs->SetShareInfo("", 12, 12, 0, "绝杀");
    shot("card_timed");
    cs->updateScreen(true);
    shot("card_timed_share_look");
    // The share look is switched off again after its picture, which exercises the way back as
    // well.
    cs->updateScreen(false);
    shares.loginType = 101;
    FriShareScene* fs = card<FriShareScene>();
    fs->SetShareInfo(0, "【红】我自己", "【黑】对面的棋友", "", "");
    shot("card_friend");
    QiLiShareScene* qs = card<QiLiShareScene>();
    qs->SetShareInfo(1800, 0, 0, 5);
    shot("card_rating");
    // The player model is shared by the whole process, so the name set for the cards is cleared
    // before another test can meet it.
    PlayerInfoModel::Get()->clearPlayerInfoData();
}

}  // namespace
