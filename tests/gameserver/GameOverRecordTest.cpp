// The game-over record the server sends, for each way a game ends, read as the client reads
// it: the game-event push handed to the client's own in-table codec (GameMsg), which passes
// the record to its scene, then the fields the end-of-game panels read.
#include <functional>

#include "ZoneFixture.h"
#include "ZoneHelpers.h"
#include "models/GameInfoModel.h"
#include "session/GameMsg.h"
#include "wire/InTableRecord.h"

namespace gstest {
namespace {

namespace rec = intable;

// The scene side of the codec: keeps the game-over record it is handed.
class OverScene : public GameMsgScene {
  public:
    void gameOver(int length, const unsigned char* r) override { record.assign(r, r + length); }
    Bytes record;
};

// What the panels make of layout A for one seat: the end code and the result (0 win, 1 loss,
// 2 draw, 3 dissolved), by the panels' tables.
struct Verdict {
    int endCode = -1;
    int result = -1;
    bool operator==(const Verdict&) const = default;
};
Verdict ReadLayoutA(const Bytes& r, int seat) {
    const int reason = rec::get32(r.data(), rec::overa::kEndReason);
    const int winner = r[rec::overa::kWinner];
    const int sub = rec::get32(r.data(), rec::overa::subReason(seat));
    const int won = winner == seat ? 0 : winner == 1 - seat ? 1 : 2;
    switch (reason) {
        case rec::kEndMoveLimit:
            return {0, 2};
        case rec::kEndAgreed:
            return {3, 2};
        case rec::kEndDecided: {
            const int code = sub == rec::kSubKingTaken                           ? 6
                             : sub == rec::kSubStalemate || sub == rec::kSubMate ? 9
                             : sub == rec::kSubTime                              ? 7
                             : sub == rec::kSubResign                            ? 8
                                                                                 : -1;
            return {code, won};
        }
        case rec::kEndLeft:
            return {4, 3};
        case rec::kEndFled:
            return {5, winner == seat ? 0 : 1};
        case rec::kEndNoAttackers:
            return {2, 2};
        case rec::kEndQuiet:
            return {1, 2};
        default:
            return {};
    }
}

// Red (seat 0 in the first game) mates in three with the cannon.
const std::pair<tagPOINT, tagPOINT> kMate[] = {
    {{2, 3}, {2, 6}}, {{4, 10}, {5, 9}}, {{2, 6}, {7, 6}}, {{3, 10}, {1, 8}}, {{7, 6}, {7, 10}}};

class GameOverRecord : public ZoneFixture {
  protected:
    void SetUp() override {
        ZoneFixture::SetUp();
        codec = new GameMsg(&scene);
    }
    void TearDown() override {
        codec->release();
        GameInfoModel::Get()->clearAccountData();
        ZoneFixture::TearDown();
    }

    // Two players at a fresh table of a zone, their game begun; seat 0 opens.
    void Seat(int zone) {
        a = LoggedIn("open-a" + std::to_string(++m_round));
        b = LoggedIn("open-b" + std::to_string(m_round));
        SitDown(*a, 1, static_cast<short>(zone));
        sit[0] = SitReply(*a);
        table = sit[0].shTableID;
        SitDown(*b, 1, static_cast<short>(zone));
        sit[1] = SitReply(*b);
        Ready(*a);
        Ready(*b);
        ASSERT_FALSE(NextRecord(*a, rec::kGameBegins).empty());
        ASSERT_FALSE(NextRecord(*b, rec::kGameBegins).empty());
    }
    // The game-over record that client c (at seat) receives, through the client's codec.
    Bytes Decoded(WireClient& c, int seat, int type) {
        const Bytes over = NextRecord(c, type);
        EXPECT_FALSE(over.empty());
        // The client's table model knows its seat from its own sit-down reply.
        GameInfoModel::Get()->onResponseSitDown(sit[seat]);
        scene.record.clear();
        EXPECT_EQ(codec->executeGameMsg(0, static_cast<int>(over.size()), over.data()), 1);
        return scene.record;
    }
    void Done() {
        Forget(a.get());
        Forget(b.get());
        a.reset();
        b.reset();
    }

    OverScene scene;
    GameMsg* codec = nullptr;
    std::unique_ptr<WireClient> a, b;
    ZorOdariZoneProto::TResponseSitDown sit[2];
    int table = 0;
    int m_round = 0;
};

TEST_F(GameOverRecord, EveryEndReadsAsThePanelsExpectForBothSeats) {
    struct Case {
        const char* name;
        std::function<void()> play;
        Verdict seat0, seat1;
        int sub;  // both seats' sub-reason
    };
    const Case cases[] = {
        {"checkmate",
         [this] {
             for (size_t i = 0; i < std::size(kMate); ++i) {
                 const int seat = static_cast<int>(i % 2);
                 SendMove(seat == 0 ? *a : *b, table, seat, kMate[i].first, kMate[i].second);
                 // Both hear of it (the mover too) before the next ply goes out.
                 ASSERT_FALSE(NextRecord(*a, rec::kMoveResult).empty()) << i;
                 ASSERT_FALSE(NextRecord(*b, rec::kMoveResult).empty()) << i;
             }
         },
         {9, 0},
         {9, 1},
         rec::kSubMate},
        {"resignation",
         [this] { SendGameMsg(*a, table, 0, GameMessage(rec::kGiveUp, 0, {})); },
         {8, 1},
         {8, 0},
         rec::kSubResign},
        {"time",
         [this] {
             SendMove(*a, table, 0, {2, 3}, {5, 3});
             ASSERT_FALSE(NextRecord(*b, rec::kMoveResult).empty());
             Advance(181000, {a.get(), b.get()});  // past seat 1's step time
         },
         {7, 0},
         {7, 1},
         rec::kSubTime},
        {"agreed draw",
         [this] {
             SendGameMsg(*a, table, 0, GameMessage(rec::kReqPeace, 0, {}));
             ASSERT_FALSE(NextRecord(*b, rec::kPeaceOffered).empty());
             SendGameMsg(*b, table, 1, GameMessage(rec::kAnswerPeace, 0, {1, 0, 0, 0}));
         },
         {3, 2},
         {3, 2},
         0},
        {"a player fled",
         [this] { b->SendWith(86002, [](nuv::KroOutput& out) { out.write(0, 0); }); },
         {5, 0},
         {5, 1},
         0},
    };
    for (const Case& k : cases) {
        Seat(1);
        k.play();
        const Bytes forA = Decoded(*a, 0, rec::kGameOver);
        ASSERT_EQ(forA.size(), rec::overa::kSize) << k.name;
        EXPECT_EQ(ReadLayoutA(forA, 0), k.seat0) << k.name;
        EXPECT_EQ(ReadLayoutA(forA, 1), k.seat1) << k.name;
        for (int seat = 0; seat < 2; ++seat)
            EXPECT_EQ(rec::get32(forA.data(), rec::overa::subReason(seat)), k.sub) << k.name;
        const int winner = k.seat0.result == 0 ? 0 : k.seat1.result == 0 ? 1 : rec::kNoWinner;
        EXPECT_EQ(forA[rec::overa::kWinner], winner) << k.name;
        // The score change follows the result: +30 a win, -30 a loss (from 1000), 0 a draw.
        EXPECT_EQ(rec::get32(forA.data(), rec::overa::score(0)), winner == 0   ? 30
                                                                 : winner == 1 ? -30
                                                                               : 0)
            << k.name;
        Done();
    }
}

TEST_F(GameOverRecord, TheRatingRoomWritesLayoutB) {
    Seat(3);
    SendGameMsg(*b, table, 1, GameMessage(rec::kGiveUp, 0, {}));
    const Bytes r = Decoded(*a, 0, rec::kGameOverRating);
    ASSERT_EQ(r.size(), rec::overb::kSize);
    namespace ob = rec::overb;
    EXPECT_EQ(rec::get32(r.data(), ob::kEndReason), rec::kEndDecided);
    EXPECT_EQ(r[ob::kWinner], 0);
    for (int seat = 0; seat < 2; ++seat)
        EXPECT_EQ(rec::get32(r.data(), ob::subReason(seat)), rec::kSubResign);
    const auto winner = storage->GetAccount(a->uin), loser = storage->GetAccount(b->uin);
    ASSERT_TRUE(winner && loser);
    EXPECT_EQ(rec::get64(r.data(), ob::points(0)), winner->points);
    EXPECT_EQ(rec::get64(r.data(), ob::points(1)), loser->points);
    EXPECT_EQ(rec::get32(r.data(), ob::level(0)), winner->level);
    EXPECT_EQ(rec::get32(r.data(), ob::streak(0)), 1);
    EXPECT_EQ(rec::get32(r.data(), ob::streak(1)), 0);
    // Levels move only at their point bounds; a rank result says which way.
    for (int seat = 0; seat < 2; ++seat) {
        const int8_t rank = static_cast<int8_t>(r[ob::rankResult(seat)]);
        EXPECT_TRUE(rank == ob::kLevelKept || rank == ob::kLevelGained || rank == ob::kLevelLost);
    }
    EXPECT_NE(static_cast<int8_t>(r[ob::rankResult(1)]), ob::kLevelGained);
    Done();
}

}  // namespace
}  // namespace gstest
