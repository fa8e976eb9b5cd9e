// The session facade and the in-table codec against the local game server's own command
// handlers (accounts, zones, tables, a bot opponent, moves checked by its rules), over TCP.
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "gameserver/Storage.h"
#include "gameserver/ZoneServer.h"
#include "models/AreaInfoModel.h"
#include "models/GameInfoModel.h"
#include "session/GameMsg.h"

namespace sessiontest {
namespace {

// Keeps the game events it is given; shows the board as seat 0 sees it when asked to.
class TableScene : public GameMsgScene {
  public:
    // Turns the board by half: (1,4) becomes (9,7), and turning that again gives (1,4). Columns 1
    // to 9 and rows 1 to 10 stay within their ranges.
    void changePoint(opoint* out, opoint* in) override {
        if (turned)
            *out = opoint(10 - in->x, 11 - in->y);
        else
            *out = opoint(in->x, in->y);
    }
    void beginGame(int first, int) override {
        began = true;
        opponentFirst = first == 1;
    }
    void otherPlyPlayer(int move, int) override { opponentMoves.push_back(move); }
    bool turned = false;
    bool began = false;
    bool opponentFirst = false;
    std::vector<int> opponentMoves;
};

class RealServer : public FacadeFixture {
  protected:
    // The base comes first because it creates the server and protocol that the zone server is
    // built on. The secret set here must match the one the test derives its token from.
    void SetUp() override {
        FacadeFixture::SetUp();
        ASSERT_TRUE(storage.Open(":memory:"));
        gameserver::ZoneConfig config;
        config.sdkSecret = "real-server-secret";
        config.botWaitMs = 0;
        zone = std::make_unique<gameserver::ZoneServer>(server, *proto, storage, config);
        codec = new GameMsg(&scene);
    }
    // Undoes SetUp in reverse: the zone server works on the protocol object, which the base
    // destroys, so it has to go before that.
    void TearDown() override {
        codec->release();
        zone.reset();
        GameInfoModel::Get()->clearAccountData();
        FacadeFixture::TearDown();
    }
    // Steps both sides and hands every game event to the codec, as the table scene does.
    bool play(const std::function<bool()>& pred, int rounds = 5000) {
        for (int i = 0; i < rounds; ++i) {
            // The count is read anew on each pass, so messages posted while the codec handles an
            // event are taken in the same round. Ids are kept in seen because the queue is emptied
            // before the condition is tested; conditions must therefore use saw() and not
            // findMsg().
            for (int k = 0; k < ManageMsg::Get()->getMsgsCount(); ++k) {
                Msg* m = ManageMsg::Get()->getMsg(k);
                if (m->id == MSG_GAME_EVENT)
                    codec->executeGameMsg(static_cast<int>(m->param), m->len, m->data);
                seen.push_back(m->id);
            }
            ManageMsg::Get()->removeMsgAll();
            if (pred()) return true;
            server.Poll(1);
            tick();
        }
        return pred();
    }
    // The list is never emptied, so this is true for a message from any earlier play() of the test
    // as well.
    bool saw(int id) const { return std::find(seen.begin(), seen.end(), id) != seen.end(); }

    gameserver::Storage storage;
    std::unique_ptr<gameserver::ZoneServer> zone;
    TableScene scene;
    GameMsg* codec = nullptr;
    std::vector<int> seen;
};

// Login, seat, start and move build on each other, each waiting for the server's answer to the one
// before. Seat and first player are left to the server, so the test branches on both.
TEST_F(RealServer, LogsInSitsDownAgainstTheBotAndPlaysAMove) {
    sdk->initConnSvr(kOpenId, gameserver::SdkToken(kOpenId, "real-server-secret"), 1);
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
    ASSERT_GE(sdk->requestConnSvr(), 0);
    ASSERT_TRUE(play([&] { return saw(MSG_AREA_LIST) && saw(MSG_PLAYER_INFO); }));
    EXPECT_TRUE(LoginModel::Get()->isLogined());
    const unsigned int me = LoginModel::Get()->getUin();
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->tUserID.uUin, me);
    EXPECT_GE(AreaInfoModel::Get()->getAreaInfoData()->vecAreaInfo.size(),
              static_cast<size_t>(gameserver::ZoneServer::kZoneCount));

    GameMsgScene::zoneID = 1;
    sdk->requestSitTable(1);
    ASSERT_TRUE(play([&] { return saw(MSG_SIT_DOWN_RESULT); }));
    ASSERT_NE(GameInfoModel::Get()->getMyPlayerInfo(), nullptr);
    ASSERT_TRUE(play([&] { return GameInfoModel::Get()->getOtherPlayerInfo() != nullptr; }));
    sdk->requestStartGame();
    ASSERT_TRUE(play([&] { return scene.began; }));
    EXPECT_TRUE(GameInfoModel::Get()->isInGame());

    const int seat = GameInfoModel::Get()->getMySeatID();
    scene.turned = seat == 0;
    // If the opponent opens, its move has to arrive first, or ours would be sent out of turn.
    if (scene.opponentFirst) {
        ASSERT_TRUE(play([&] { return !scene.opponentMoves.empty(); }));
    }
    // Taken after any opening move, so a higher number together with isLastMoveMine() means that
    // our own move was accepted.
    const int moveNo = scene.getMoveNumber();
    // A pawn one step forward, in the rules' own orientation: red (1,4)->(1,5), black (1,7)->(1,6).
    if (seat == 0)
        codec->sendCSMsg_Move(27, 255, 1, 4, 1, 5);
    else
        codec->sendCSMsg_Move(11, 255, 1, 7, 1, 6);
    // The time-out is pending from the sending of the move until the server confirms it.
    EXPECT_TRUE(codec->isMoveTimeoutPending());
    ASSERT_TRUE(play([&] { return scene.getMoveNumber() > moveNo && scene.isLastMoveMine(); }));
    EXPECT_FALSE(codec->isMoveTimeoutPending());
    // The opponent may have opened the game, so its answer shows as growth of the list and not as
    // a list that is no longer empty.
    const size_t replies = scene.opponentMoves.size();
    ASSERT_TRUE(play([&] { return scene.opponentMoves.size() > replies; }, 20000));
    EXPECT_FALSE(scene.isLastMoveMine());
}

}  // namespace
}  // namespace sessiontest
