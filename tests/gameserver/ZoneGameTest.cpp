// Two players at one table play a short game to mate while a third watches; the moves are
// checked by the rules, the result is stored, and it is still there after a restart.
#include <filesystem>
#include <tuple>

#include "ZoneFixture.h"
#include "ZoneHelpers.h"
#include "wire/InTableRecord.h"

namespace gstest {
namespace {

struct Ply {
    tagPOINT from, to;
};
// Red (seat 0 in the first game) mates in three with the cannon.
const Ply kMate[] = {
    {{2, 3}, {2, 6}}, {{4, 10}, {5, 9}}, {{2, 6}, {7, 6}}, {{3, 10}, {1, 8}}, {{7, 6}, {7, 10}}};

class ZoneGame : public ZoneFixture {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zoro_zone_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        Start(dir + "/game.db");
    }
    void TearDown() override {
        ZoneFixture::TearDown();
        std::filesystem::remove_all(dir);
    }

    std::string dir;
};

TEST_F(ZoneGame, TwoPlayersPlayToMateWhileAThirdWatchesAndTheResultOutlivesARestart) {
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    auto c = LoggedIn("open-c");
    SitDown(*a, 1, 1);
    auto sa = SitReply(*a);
    ASSERT_EQ(sa.iResult, 0);
    EXPECT_EQ(sa.shSeatID, 0);
    SitDown(*b, 1, 1);
    auto sb = SitReply(*b);
    ASSERT_EQ(sb.iResult, 0);
    EXPECT_EQ(sb.shTableID, sa.shTableID);
    EXPECT_EQ(sb.shSeatID, 1);
    ASSERT_EQ(sb.vecPlayers.size(), 2u);
    // A hears of B's arrival.
    auto arrive = Await(*a, 86006);
    ASSERT_TRUE(arrive);
    auto ev = Decode<ZorOdariPlayProto::TRoomEvent>(arrive->body);
    EXPECT_EQ(ev.shType, 0);
    EXPECT_EQ(ev.shSeatID, 1);

    // The full table takes the third as an onlooker.
    SitDown(*c, 4, 1, sa.shTableID);
    auto sc = SitReply(*c);
    ASSERT_EQ(sc.iResult, 0);
    EXPECT_GE(sc.shSeatID, 100);

    Ready(*a);
    Ready(*b);
    for (WireClient* w : {a.get(), b.get(), c.get()}) {
        Bytes begin = NextRecord(*w, 63);
        ASSERT_EQ(begin.size(), 16u);
        EXPECT_EQ(Le32(begin, 12), 0);  // seat 0 opens
    }
    const int table = sa.shTableID;

    // Out of turn, and a cannon that jumps without capturing: both refused, nobody hears.
    SendMove(*b, table, 1, {2, 8}, {2, 7});
    auto refused = Await(*b, 86004);
    ASSERT_TRUE(refused);
    EXPECT_NE(Decode<ZorOdariPlayProto::TResponsePlay>(refused->body).iResult, 0);
    SendMove(*a, table, 0, {2, 3}, {2, 9});
    refused = Await(*a, 86004);
    ASSERT_TRUE(refused);
    EXPECT_EQ(Decode<ZorOdariPlayProto::TResponsePlay>(refused->body).iResult, 2);
    Settle();
    EXPECT_TRUE(NextRecord(*c, 49).empty());

    for (size_t i = 0; i < std::size(kMate); ++i) {
        const int seat = static_cast<int>(i % 2);
        SendMove(seat == 0 ? *a : *b, table, seat, kMate[i].from, kMate[i].to);
        // Everyone sees the move, with the server's move number.
        for (int viewer = 0; viewer < 3; ++viewer) {
            WireClient& w = viewer == 0 ? *a : viewer == 1 ? *b : *c;
            Bytes mv = NextRecord(w, 49);
            ASSERT_EQ(mv.size(), 20u) << "ply " << i << " viewer " << viewer;
            // The players each in its own view, the onlooker turned (seat 0 opened).
            const tagPOINT f =
                viewer < 2 ? SeatView(kMate[i].from, viewer) : OnlookerView(kMate[i].from, 0);
            const tagPOINT t =
                viewer < 2 ? SeatView(kMate[i].to, viewer) : OnlookerView(kMate[i].to, 0);
            EXPECT_EQ(mv[1], seat);
            EXPECT_EQ((tagPOINT{mv[10], mv[11]}), f);
            EXPECT_EQ((tagPOINT{mv[12], mv[13]}), t);
            EXPECT_EQ(Le32(mv, 16), static_cast<int>(i + 1));
        }
    }
    for (WireClient* w : {a.get(), b.get(), c.get()}) {
        Bytes over = NextRecord(*w, 65);
        ASSERT_EQ(over.size(), 88u);
        EXPECT_EQ(Le32(over, 12), 4);  // won and lost,
        EXPECT_EQ(Le32(over, 40), 8);  // by checkmate, for both seats
        EXPECT_EQ(Le32(over, 44), 8);
        EXPECT_EQ(over[64], 0);  // seat 0 won
        EXPECT_EQ(Le32(over, 24), 30);
        EXPECT_EQ(Le32(over, 32), -30);
    }

    const unsigned int ua = a->uin, ub = b->uin;
    a.reset();
    b.reset();
    c.reset();
    clients.clear();
    Stop();
    Start(dir + "/game.db");
    auto wa = storage->GetAccount(ua), wb = storage->GetAccount(ub);
    ASSERT_TRUE(wa && wb);
    EXPECT_EQ(wa->win, 1);
    EXPECT_EQ(wa->points, 1030);
    EXPECT_EQ(wb->lose, 1);
    EXPECT_EQ(wb->points, 970);
    ASSERT_EQ(storage->GameCount(), 1);
    auto games = storage->Games(ua, 5);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].winner, 0);
    EXPECT_EQ(games[0].reason, 9);
    EXPECT_EQ(games[0].moves, 5);
    // The world rank reads the stored points.
    EXPECT_EQ(storage->RankOf(ua), 1);
}

TEST_F(ZoneGame, OffersResignTakeBackAndTheClock) {
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    SitDown(*a, 1, 6);
    auto sa = SitReply(*a);
    SitDown(*b, 1, 6);
    SitReply(*b);
    Ready(*a);
    Ready(*b);
    ASSERT_FALSE(NextRecord(*b, 63).empty());
    const int table = sa.shTableID;

    SendMove(*a, table, 0, {2, 3}, {5, 3});
    ASSERT_FALSE(NextRecord(*b, 49).empty());
    // A asks to take its move back; B agrees: both hear of it and get the board again.
    SendGameMsg(*a, table, 0, GameMessage(23, 0, {}));
    ASSERT_FALSE(NextRecord(*b, 54).empty());
    SendGameMsg(*b, table, 1, GameMessage(24, 0, {1, 0, 0, 0}));
    Bytes back = NextRecord(*a, 81);
    ASSERT_EQ(back.size(), 12u);
    EXPECT_EQ(back[1], 0);
    EXPECT_EQ(back[8], 1);
    Bytes board = NextRecord(*a, 72);
    ASSERT_EQ(board.size(), 816u);
    EXPECT_EQ(board[8], 0);          // seat 0 to move again
    EXPECT_EQ(Le32(board, 812), 0);  // no move left
    tagPOINT men[32];
    PlayerMen(board, 0, men);
    EXPECT_EQ(men[25], (tagPOINT{2, 3}));  // red cannon 25 back on (2,3), seen by seat 0

    // A draw offer declined, then B's clock runs out.
    SendMove(*a, table, 0, {2, 3}, {5, 3});
    ASSERT_FALSE(NextRecord(*b, 49).empty());
    SendGameMsg(*b, table, 1, GameMessage(19, 0, {}));
    ASSERT_FALSE(NextRecord(*a, 53).empty());
    SendGameMsg(*a, table, 0, GameMessage(20, 0, {0, 0, 0, 0}));
    ASSERT_FALSE(NextRecord(*b, 52).empty());
    Advance(181000, {a.get(), b.get()});  // past the step time
    Bytes over = NextRecord(*a, 65);
    ASSERT_EQ(over.size(), 88u);
    EXPECT_EQ(Le32(over, 12), 4);
    EXPECT_EQ(Le32(over, 44), 3);  // on time
    EXPECT_EQ(over[64], 0);

    // Next game: seat 1 opens; resign ends it at once.
    a->packets.clear();
    b->packets.clear();
    Ready(*a);
    Ready(*b);
    Bytes begin = NextRecord(*a, 63);
    ASSERT_EQ(begin.size(), 16u);
    EXPECT_EQ(Le32(begin, 12), 1);
    SendGameMsg(*a, table, 0, GameMessage(18, 0, {}));
    over = NextRecord(*b, 65);
    ASSERT_EQ(over.size(), 88u);
    EXPECT_EQ(Le32(over, 12), 4);
    EXPECT_EQ(Le32(over, 40), 4);  // by resignation
    EXPECT_EQ(over[64], 1);
    EXPECT_EQ(storage->GameCount(), 2);
}

TEST_F(ZoneGame, APrivateTableTakesOnlyItsPasswordAndALeaverLosesTheGame) {
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    auto c = LoggedIn("open-c");
    SitDown(*a, 1, 4, 0, "secret-pass");
    auto sa = SitReply(*a);
    ASSERT_EQ(sa.iResult, 0);
    // Quick seating never lands at a private table.
    SitDown(*c, 1, 4);
    auto sc = SitReply(*c);
    ASSERT_EQ(sc.iResult, 0);
    EXPECT_NE(sc.shTableID, sa.shTableID);
    SitDown(*b, 4, 4, sa.shTableID, "wrong");
    EXPECT_EQ(SitReply(*b).iResult, 3);
    SitDown(*b, 4, 4, sa.shTableID, "secret-pass");
    auto sb = SitReply(*b);
    EXPECT_EQ(sb.iResult, 0);
    EXPECT_EQ(sb.shSeatID, 1);
    SitDown(*b, 4, 4, 29999);
    EXPECT_EQ(SitReply(*b).iResult, 2001);

    Ready(*a);
    Ready(*b);
    ASSERT_FALSE(NextRecord(*a, 63).empty());
    // Standing up in a running game gives it to the other side.
    b->SendWith(86002, [](nuv::KroOutput& out) {
        out.write(static_cast<short>(0), 0);
        out.write(static_cast<short>(0), 1);
    });
    Bytes over = NextRecord(*a, 65);
    ASSERT_EQ(over.size(), 88u);
    EXPECT_EQ(Le32(over, 12), 6);  // a player fled
    EXPECT_EQ(over[64], 0);
    EXPECT_TRUE(NextRoomEvent(*a, 1));
}

TEST_F(ZoneGame, ADroppedPlayerComesBackToItsRunningGame) {
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    SitDown(*a, 1, 1);
    auto sa = SitReply(*a);
    SitDown(*b, 1, 1);
    SitReply(*b);
    Ready(*a);
    Ready(*b);
    ASSERT_FALSE(NextRecord(*a, 63).empty());
    SendMove(*a, sa.shTableID, 0, {2, 3}, {5, 3});
    ASSERT_FALSE(NextRecord(*b, 49).empty());
    Forget(b.get());
    b.reset();
    EXPECT_TRUE(NextRoomEvent(*a, 3));
    a->packets.clear();

    auto back = NewClient();
    clients.push_back(back.get());
    back->SendLogin("open-b", gameserver::SdkToken("open-b", kSecret));
    auto login = Await(*back, 85001);
    ASSERT_TRUE(login);
    auto reply = Decode<ZorOdariZoneProto::TResponseLogin>(login->body);
    EXPECT_EQ(reply.iGameState, 2);
    EXPECT_EQ(reply.iReplayZoneID, 1);
    EXPECT_EQ(reply.iReplayTag8, sa.shTableID);
    SitDown(*back, 2, 1);
    auto again = SitReply(*back);
    EXPECT_EQ(again.iResult, 0);
    EXPECT_EQ(again.shSeatID, 1);
    EXPECT_TRUE(NextRoomEvent(*a, 0));  // the opponent sees it back
    Bytes resent = NextRecord(*back, 68);
    ASSERT_EQ(resent.size(), 828u);
    EXPECT_EQ(resent[8], 1);    // black to move
    EXPECT_EQ(resent[820], 0);  // seat 0 opened
    EXPECT_EQ(resent[824], 1);  // one move played
    Bytes list = NextRecord(*back, 80);
    ASSERT_EQ(Le32(list, 8), 1);
    // Seat 1 gets the board as the rules keep it.
    EXPECT_EQ((tagPOINT{list[12 + 2], list[12 + 3]}), (tagPOINT{2, 3}));
    EXPECT_EQ((tagPOINT{list[12 + 4], list[12 + 5]}), (tagPOINT{5, 3}));
    tagPOINT men[32];
    PlayerMen(resent, 1, men);
    EXPECT_EQ(men[25], (tagPOINT{5, 3}));  // red cannon 25
    EXPECT_EQ(men[0], (tagPOINT{5, 10}));  // black king
    Forget(back.get());
}

TEST_F(ZoneGame, AnOnlookerSwitchesInAndTheServersPushesReachThePlayers) {
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    auto c = LoggedIn("open-c");
    SitDown(*a, 1, 2);
    auto sa = SitReply(*a);
    SitDown(*b, 1, 2);
    SitReply(*b);
    Ready(*a);
    Ready(*b);
    ASSERT_FALSE(NextRecord(*a, 63).empty());
    SendMove(*a, sa.shTableID, 0, {8, 3}, {5, 3});
    ASSERT_FALSE(NextRecord(*b, 49).empty());

    // Watching the player of seat 0: the whole game so far, then every move.
    ZorOdariZoneProto::TFriendTableInfo who;
    who.uUin = a->uin;
    c->SendWith(86008, [&](nuv::KroOutput& out) { out.write(who, 0); });
    auto sw = Await(*c, 86008);
    ASSERT_TRUE(sw);
    auto reply = Decode<ZorOdariZoneProto::TResponseSwitchWatch>(sw->body);
    EXPECT_EQ(reply.iResult, 0);
    EXPECT_EQ(reply.stWatched.uUin, a->uin);
    // The game comes resent, as to a player back at its seat: who opened it, the board and
    // the move count.
    Bytes board = NextRecord(*c, 68);
    ASSERT_EQ(board.size(), 828u);
    EXPECT_EQ(board[820], 0);  // seat 0 opened
    EXPECT_EQ(board[824] | board[825] << 8, 1);
    // The onlooker of a game seat 0 opened turns the board back and renumbers the men: every
    // man then stands where the rules put it.
    CXQGame expected;
    expected.OnGameBegin();
    int res = 0;
    ASSERT_EQ(expected.Go(26, {5, 3}, res), 0);
    tagPOINT men[32];
    OnlookerMen(board, 0, men);
    for (int m = 0; m < 32; ++m) EXPECT_EQ(men[m], expected.m_men[m]) << "man " << m;
    EXPECT_EQ(men[26], (tagPOINT{5, 3}));  // red cannon 26 now on (5,3)
    Bytes list = NextRecord(*c, 80);
    ASSERT_EQ(list.size(), 24u);
    EXPECT_EQ(OnlookerView(tagPOINT{list[12 + 4], list[12 + 5]}, 0), (tagPOINT{5, 3}));
    SendMove(*b, sa.shTableID, 1, {8, 8}, {5, 8});
    Bytes mv = NextRecord(*c, 49);
    ASSERT_EQ(mv.size(), 20u);
    EXPECT_EQ(OnlookerView(tagPOINT{mv[12], mv[13]}, 0), (tagPOINT{5, 8}));

    a->SendWith(86009, [](nuv::KroOutput& out) {
        out.write(0, 0);
        out.write(0, 1);
    });
    auto seq = Await(*a, 86009);
    ASSERT_TRUE(seq);
    nuv::KroInput in(seq->body.data(), static_cast<unsigned>(seq->body.size()));
    int r0 = -1, r1 = 0, r2 = 0, moves = -1;
    in.read(r0, 0, true);
    in.read(r1, 1, true);
    in.read(r2, 2, true);
    in.read(moves, 3, true);
    EXPECT_EQ(r0, 0);
    EXPECT_EQ(moves, 2);

    zone->Notice("服务器将于今晚维护");
    auto notice = Await(*c, 86007);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->msgType, 2);
    EXPECT_EQ(Decode<ZorOdariZoneProto::TNotifyTalkOnTable>(notice->body).sChatText,
              "服务器将于今晚维护");
    zone->AskRelogin(a->uin, 1);
    auto relogin = Await(*a, 85003);
    ASSERT_TRUE(relogin);
    zone->Kick(b->uin, 2, "下线");
    auto kick = Await(*b, 85004);
    ASSERT_TRUE(kick);
    nuv::KroInput kin(kick->body.data(), static_cast<unsigned>(kick->body.size()));
    int reason = 0;
    std::string text;
    kin.read(reason, 0, true);
    kin.read(text, 1, true);
    EXPECT_EQ(reason, 2);
    EXPECT_EQ(text, "下线");
    EXPECT_TRUE(Pump([&] { return b->closed; }));
    // Its seat waits offline for it.
    EXPECT_TRUE(NextRoomEvent(*a, 3));
    Forget(b.get());
}

TEST_F(ZoneGame, TheLadderPairsTheNearestLevelsAndMovesTheWinnerUp) {
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    auto c = LoggedIn("open-c");
    storage->SetLadderLevel(a->uin, 1);
    storage->SetLadderLevel(b->uin, 6);
    storage->SetLadderLevel(c->uin, 5);
    // A and B never meet (A blocks B): each waits at a table of its own.
    ASSERT_TRUE(storage->SetRelation(a->uin, b->uin, 2, true));
    SitDown(*a, 1, 7);
    auto sa = SitReply(*a);
    SitDown(*b, 1, 7);
    auto sb = SitReply(*b);
    ASSERT_NE(sa.shTableID, sb.shTableID);
    SitDown(*c, 1, 7);
    auto sc = SitReply(*c);
    EXPECT_EQ(sc.shTableID, sb.shTableID);
    Ready(*b);
    Ready(*c);
    ASSERT_FALSE(NextRecord(*c, 63).empty());
    SendGameMsg(*c, sc.shTableID, sc.shSeatID, GameMessage(18, 0, {}));  // C resigns
    // The ladder's own end record: each seat's level before the game and its change.
    namespace ol = intable::overladder;
    const Bytes r = NextRecord(*b, intable::kGameOverOther);
    ASSERT_EQ(r.size(), ol::kSize);
    EXPECT_EQ(intable::get32(r.data(), ol::kEndReason), intable::kEndDecided);
    EXPECT_EQ(r[ol::kWinner], sb.shSeatID);
    for (const auto& [seat, level, change] :
         {std::tuple{sb.shSeatID, 6, 1}, std::tuple{sc.shSeatID, 5, -1}}) {
        EXPECT_EQ(intable::get32(r.data(), ol::level(seat)), level);
        EXPECT_EQ(intable::get32(r.data(), ol::change(seat)), change);
        EXPECT_EQ(intable::get32(r.data(), ol::subReason(seat)), intable::kSubResign);
    }
    EXPECT_EQ(storage->GetAccount(b->uin)->ladderLevel, 7);
    EXPECT_EQ(storage->GetAccount(c->uin)->ladderLevel, 4);
}

TEST_F(ZoneGame, TheLadderListsTodaysPlayersAndFriendsByTheirLevels) {
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    auto c = LoggedIn("open-c");
    storage->SetLadderLevel(a->uin, 19);
    storage->SetLadderLevel(b->uin, 19);
    storage->SetLadderLevel(c->uin, 4);
    ASSERT_TRUE(storage->SetRelation(c->uin, a->uin, 1, true));
    ASSERT_TRUE(storage->SetRelation(c->uin, b->uin, 1, true));
    SitDown(*a, 1, 7);
    auto sa = SitReply(*a);
    SitDown(*b, 1, 7);
    auto sb = SitReply(*b);
    ASSERT_EQ(sa.shTableID, sb.shTableID);
    Ready(*a);
    Ready(*b);
    ASSERT_FALSE(NextRecord(*a, 63).empty());
    SendGameMsg(*b, sb.shTableID, sb.shSeatID, GameMessage(18, 0, {}));  // B resigns
    ASSERT_FALSE(NextRecord(*a, intable::kGameOverOther).empty());
    ASSERT_EQ(storage->GetAccount(a->uin)->ladderLevel, 20);

    auto rank = [&](WireClient& who, int type, int start, int onLevel) {
        ZorOdariZoneProto::TRequestFriendsRank rq;
        rq.iRankType = type;
        rq.iCount = 20;
        rq.iStart = start;
        if (onLevel >= 0) {
            ZorOdariZoneProto::TRankFilter f;
            f.eFilterType = 2;
            f.iValue2 = onLevel;
            rq.vecFilters.push_back(f);
        }
        who.Send(85009, Encode(rq));
        auto reply = Await(who, 85009);
        EXPECT_TRUE(reply);
        return reply ? Decode<ZorOdariZoneProto::TResponseFriendsRank>(reply->body)
                     : ZorOdariZoneProto::TResponseFriendsRank();
    };
    // Today's ladder: both players of the day, the higher level first, each with when it last
    // played; the own entry only for a player of today.
    auto today = rank(*b, 10000, 0, -1);
    ASSERT_EQ(today.vecRankInfo.size(), 2u);
    EXPECT_EQ(today.vecRankInfo[0].tUserID.uUin, a->uin);
    EXPECT_EQ(today.vecRankInfo[1].tUserID.uUin, b->uin);
    EXPECT_TRUE(today.vecRankInfo[0].bRated);
    ASSERT_EQ(today.vecRankInfo[0].vecValue.size(), 2u);
    EXPECT_GT(today.vecRankInfo[0].vecValue[0], 0);
    EXPECT_EQ(today.vecRankInfo[0].vecValue[1], 20);
    EXPECT_EQ(today.vecRankInfo[1].vecValue[1], 18);
    EXPECT_EQ(today.stMyRankInfo.tUserID.uUin, b->uin);
    EXPECT_EQ(today.stMyRankInfo.iRankNo, 2);
    EXPECT_EQ(today.iTag8, 2);
    auto other = rank(*c, 10000, 0, -1);
    EXPECT_EQ(other.stMyRankInfo.tUserID.uUin, 0u);
    EXPECT_EQ(other.iTag8, 2);
    // The second page of one player each.
    auto page = rank(*c, 10000, 1, -1);
    ASSERT_EQ(page.vecRankInfo.size(), 1u);
    EXPECT_EQ(page.vecRankInfo[0].tUserID.uUin, b->uin);
    EXPECT_EQ(page.vecRankInfo[0].iRankNo, 2);
    EXPECT_EQ(page.iTag3, 1);
    EXPECT_TRUE(rank(*c, 10000, 20, -1).vecRankInfo.empty());

    // C's friends on the ladder: 0-based levels, C itself left out; a level filter keeps those
    // standing on it.
    auto friends = rank(*c, 10001, 0, -1);
    ASSERT_EQ(friends.vecRankInfo.size(), 2u);
    for (const auto& e : friends.vecRankInfo) {
        EXPECT_NE(e.tUserID.uUin, c->uin);
        EXPECT_EQ(e.vecValue.at(0), e.tUserID.uUin == a->uin ? 20 : 18);
    }
    auto on18 = rank(*c, 10001, 0, 18);
    ASSERT_EQ(on18.vecRankInfo.size(), 1u);
    EXPECT_EQ(on18.vecRankInfo[0].tUserID.uUin, b->uin);
    EXPECT_TRUE(rank(*c, 10001, 0, 5).vecRankInfo.empty());
}

TEST_F(ZoneGame, TheEnginePlayerSitsDownAfterTheWaitAndAnswersMoves) {
    auto a = LoggedIn("open-a");
    SitDown(*a, 1, 1);
    auto sa = SitReply(*a);
    Ready(*a);
    Settle();
    EXPECT_FALSE(a->Has(86006));
    now += 10000;
    auto arrive = Await(*a, 86006);
    ASSERT_TRUE(arrive);
    Bytes begin = NextRecord(*a, 63);
    ASSERT_EQ(begin.size(), 16u);
    EXPECT_EQ(Le32(begin, 12), 0);
    SendMove(*a, sa.shTableID, 0, {2, 3}, {5, 3});
    ASSERT_FALSE(NextRecord(*a, 49).empty());
    now += 1000;
    Bytes reply = NextRecord(*a, 49);
    ASSERT_EQ(reply.size(), 20u);
    EXPECT_EQ(reply[1], 1);
    EXPECT_EQ(Le32(reply, 16), 2);
}

TEST_F(ZoneGame, AGameAgainstTheEnginePlayerRunsToItsEnd) {
    auto a = LoggedIn("open-a");
    SitDown(*a, 1, 6);
    auto sa = SitReply(*a);
    Ready(*a);
    now += 10000;
    ASSERT_FALSE(NextRecord(*a, 63).empty());
    // The human plays the first move its own copy of the game takes, each turn.
    CXQGame mine;
    mine.OnGameBegin();
    auto toPoint = [](int sq) { return tagPOINT{(sq & 15) - 2, 13 - (sq >> 4)}; };
    bool over = false;
    // The server ends every game by move 600 at the latest.
    for (int ply = 0; ply < 700 && !over; ++ply) {
        if (ply % 2 == 0) {
            // The first that the rules take here, perpetual rules included, as the
            // server's copy of the game has seen the same moves.
            int moves[128];
            const int n = xqpoint::LegalMailboxMoves(mine, moves);
            int pick = -1;
            for (int k = 0; k < n && pick < 0; ++k) {
                CXQGame trial = mine;
                const tagPOINT f = toPoint(moves[k] & 255);
                int res = 0;
                if (trial.Go(trial.m_manMap[f.x][f.y], toPoint(moves[k] >> 8), res) == 0) pick = k;
            }
            ASSERT_GE(pick, 0) << "ply " << ply;
            SendMove(*a, sa.shTableID, 0, toPoint(moves[pick] & 255), toPoint(moves[pick] >> 8));
        } else {
            now += 1000;
        }
        Bytes mv;
        ASSERT_TRUE(Pump([&] {
            for (auto it = a->packets.begin(); it != a->packets.end(); ++it) {
                if (it->cmd != 86005) continue;
                Bytes r = EventRecord(*it);
                if (r.empty() || (r[0] != 49 && r[0] != 65)) continue;
                a->packets.erase(it);
                if (r[0] == 65)
                    over = true;
                else
                    mv = r;
                return true;
            }
            return false;
        })) << "ply "
            << ply;
        if (over) break;
        const tagPOINT f = SeatView(tagPOINT{mv[10], mv[11]}, 0),
                       t = SeatView(tagPOINT{mv[12], mv[13]}, 0);
        int result = 0;
        ASSERT_EQ(mine.Go(mine.m_manMap[f.x][f.y], t, result), 0) << "ply " << ply;
        int replies[128];
        if (result != 0 || xqpoint::LegalMailboxMoves(mine, replies) == 0) {
            Bytes end = NextRecord(*a, 65);
            ASSERT_EQ(end.size(), 88u);
            over = true;
        }
    }
    EXPECT_TRUE(over);
    EXPECT_EQ(storage->GameCount(), 1);
}

TEST_F(ZoneGame, AnOnlookerWhoSitsDownMidGameGetsTheGameResentAndWatchesTheFriendItNamed) {
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    auto c = LoggedIn("open-c");
    SitDown(*a, 1, 1);
    auto sa = SitReply(*a);
    SitDown(*b, 1, 1);
    SitReply(*b);
    Ready(*a);
    Ready(*b);
    ASSERT_FALSE(NextRecord(*b, 63).empty());
    SendMove(*a, sa.shTableID, 0, {8, 3}, {5, 3});
    ASSERT_FALSE(NextRecord(*b, 49).empty());

    struct Case {
        unsigned int asked;
        unsigned int watched;
    } cases[] = {{b->uin, b->uin}, {0, a->uin}, {999999, a->uin}};
    for (const Case& k : cases) {
        SitDown(*c, 4, 1, sa.shTableID, "", k.asked);
        auto sc = SitReply(*c);
        ASSERT_EQ(sc.iResult, 0);
        EXPECT_GE(sc.shSeatID, 100);
        EXPECT_EQ(sc.stWatched.uUin, k.watched) << "asked for " << k.asked;
        // No game-begin record and no bare board: the game resent, then its moves and clocks.
        Bytes resent = NextRecord(*c, 68);
        ASSERT_EQ(resent.size(), 828u);
        EXPECT_EQ(resent[820], 0);
        EXPECT_EQ(resent[824] | resent[825] << 8, 1);
        EXPECT_FALSE(NextRecord(*c, 80).empty());
        EXPECT_FALSE(NextRecord(*c, 114).empty());
        for (const auto& p : c->packets) {
            if (p.cmd != 86005) continue;
            Bytes r = EventRecord(p);
            EXPECT_TRUE(r.empty() || (r[0] != 63 && r[0] != 72)) << "record " << int(r[0]);
        }
        // Back out, so the next case joins afresh.
        c->SendWith(86002, [](nuv::KroOutput& out) { out.write(0, 0); });
        ASSERT_TRUE(Await(*c, 86002));
        c->packets.clear();
    }

    // Switching to the other player at the same table sends no game again; coming back to the
    // table (sit-down mode 2) keeps the player switched to.
    SitDown(*c, 4, 1, sa.shTableID, "", b->uin);
    ASSERT_EQ(SitReply(*c).stWatched.uUin, b->uin);
    ASSERT_FALSE(NextRecord(*c, 114).empty());
    c->packets.clear();
    ZorOdariZoneProto::TFriendTableInfo who;
    who.uUin = a->uin;
    c->SendWith(86008, [&](nuv::KroOutput& out) { out.write(who, 0); });
    auto sw = Await(*c, 86008);
    ASSERT_TRUE(sw);
    EXPECT_EQ(Decode<ZorOdariZoneProto::TResponseSwitchWatch>(sw->body).iResult, 0);
    SitDown(*c, 2, 1);
    EXPECT_EQ(SitReply(*c).stWatched.uUin, a->uin);
    Bytes again = NextRecord(*c, 68);
    ASSERT_EQ(again.size(), 828u);
    int resent = 0;
    for (const auto& p : c->packets)
        if (p.cmd == 86005 && !EventRecord(p).empty() && EventRecord(p)[0] == 68) ++resent;
    EXPECT_EQ(resent, 0) << "the switch sent the game as well";
}

TEST_F(ZoneGame, ALoginWhileWatchingAnnouncesTheWatchedGame) {
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    auto c = LoggedIn("open-c");
    SitDown(*a, 1, 1);
    auto sa = SitReply(*a);
    SitDown(*b, 1, 1);
    SitReply(*b);
    Ready(*a);
    Ready(*b);
    ASSERT_FALSE(NextRecord(*b, 63).empty());
    SitDown(*c, 4, 1, sa.shTableID, "", b->uin);
    ASSERT_GE(SitReply(*c).shSeatID, 100);
    // The same account logs in again (the old connection is still known): kind 3, watching.
    std::vector<std::unique_ptr<WireClient>> kept;
    auto loginAgain = [&](const std::string& id) {
        kept.push_back(NewClient());
        WireClient& w = *kept.back();
        clients.push_back(&w);
        w.SendLogin(id, gameserver::SdkToken(id, kSecret));
        auto p = Await(w, 85001);
        return p ? Decode<ZorOdariZoneProto::TResponseLogin>(p->body)
                 : ZorOdariZoneProto::TResponseLogin();
    };
    auto reply = loginAgain("open-c");
    EXPECT_EQ(reply.iGameState, 3);
    EXPECT_EQ(reply.iReplayZoneID, 1);
    EXPECT_EQ(reply.iReplayTag8, sa.shTableID);
    // A seated player's login still says playing.
    EXPECT_EQ(loginAgain("open-a").iGameState, 2);
    Forget(a.get());
    Forget(c.get());
}

// The promotion switch reaches the client in the login reply; off unless asked for.
TEST_F(ZoneGame, LoginsShowThePromotionButtonOnlyWhenTheServerSaysSo) {
    for (bool promotion : {false, true}) {
        SCOPED_TRACE(promotion);
        clients.clear();
        Stop();
        config.promotion = promotion;
        Start(dir + "/game.db");
        auto c = NewClient();
        clients.push_back(c.get());
        c->SendLogin("open-ad", gameserver::SdkToken("open-ad", kSecret));
        auto login = Await(*c, 85001);
        ASSERT_TRUE(login);
        auto reply = Decode<ZorOdariZoneProto::TResponseLogin>(login->body);
        EXPECT_EQ(reply.iResult, 0);
        EXPECT_EQ(reply.bShowAdBtn, promotion);
        Forget(c.get());
        c.reset();
    }
}

}  // namespace
}  // namespace gstest
