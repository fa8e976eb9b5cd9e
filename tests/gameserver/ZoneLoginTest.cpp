// Logins against the stored accounts, and the commands off the table.
#include <filesystem>
#include <fstream>

#include "ZoneFixture.h"
#include "ZoneHelpers.h"
#include "util/MD5Run.h"

namespace gstest {
namespace {

using ZoneLogin = ZoneFixture;

// An open id seen for the first time gets the next account number, counted from 10001, and a later
// login with it finds that same account. So open-a is 10001 both times although open-b logged in
// between.
TEST_F(ZoneLogin, TheFirstLoginMakesTheAccountAndEveryLoginGetsAFreshKey) {
    auto a = LoggedIn("open-a");
    EXPECT_EQ(a->uin, 10001u);
    ASSERT_EQ(a->key.size(), 16u);
    auto b = LoggedIn("open-b");
    EXPECT_EQ(b->uin, 10002u);
    auto again = LoggedIn("open-a");
    EXPECT_EQ(again->uin, 10001u);
    // The account is the same but the key is not, as a key belongs to one login. Two live
    // connections can therefore hold different keys for 10001.
    EXPECT_NE(again->key, a->key);
    EXPECT_NE(again->key, b->key);
    // The older connection of the same account is told and dropped.
    ASSERT_TRUE(Pump([&] { return a->Has(85004); }));
    // The notice and the close are separate events: closed need not be set yet when 85004 has
    // arrived, so each is waited for.
    EXPECT_TRUE(Pump([&] { return a->closed; }));
    // Replies travel enciphered with the key of their own connection.
    again->SendWith(85006, [](nuv::KroOutput& out) { out.write(0, 0); });
    auto areas = Await(*again, 85006);
    ASSERT_TRUE(areas);
    EXPECT_TRUE(areas->enciphered);
    auto list = Decode<ZorOdariZoneProto::TResponseAreaList>(areas->body);
    ASSERT_EQ(list.vecAreaInfo.size(), 8u);
    EXPECT_EQ(list.vecAreaInfo[0].iZoneID, 1);
    EXPECT_EQ(list.vecAreaInfo[0].sZoneName, "10分钟场");
    EXPECT_EQ(list.vecAreaInfo[7].iZoneID, 100);
    Forget(a.get());
}

// All three refusals go over one connection, which also shows that a refused login leaves the
// connection open for another try.
TEST_F(ZoneLogin, RefusalsCarryTheirCodeAndTheBanEnd) {
    struct Case {
        const char* name;
        std::function<void(WireClient&)> send;
        int result;
    };
    auto c = NewClient();
    clients.push_back(c.get());
    const Case cases[] = {
        {"wrong token",
         [](WireClient& w) { w.SendLogin("open-x", "0123456789abcdef0123456789abcdef"); }, 2},
        {"token of another open id",
         [](WireClient& w) { w.SendLogin("open-x", gameserver::SdkToken("open-y", kSecret)); }, 2},
        {"body without a token",
         [](WireClient& w) {
             // SendLogin, which takes the open id as an argument, is passed by here, so the id is
             // set by hand. The body carries tag 0 alone, and the result is 1, which tells an
             // incomplete request from a token that does not match, result 2.
             w.openId = "open-x";
             w.SendWith(85001, [](nuv::KroOutput& out) { out.write(27, 0); });
         },
         1},
    };
    for (const Case& k : cases) {
        // The client is reused, so its last result must be cleared first. Otherwise Pump would be
        // satisfied at once by the previous case's code and the new reply would never be looked
        // at.
        c->loginResult = -1;
        k.send(*c);
        ASSERT_TRUE(Pump([&] { return c->loginResult >= 0; })) << k.name;
        EXPECT_EQ(c->loginResult, k.result) << k.name;
        EXPECT_TRUE(c->key.empty()) << k.name;
    }
    // No account came of the refusals.
    EXPECT_FALSE(storage->GetAccount(10001).has_value());

    auto a = LoggedIn("open-a");
    // This is above 2147483647, so the cast in the check below narrows it to -192522496. The
    // comparison therefore holds for the low 32 bits of the ban's end.
    const int64_t until = 4102444800;  // 2100-01-01
    ASSERT_TRUE(storage->SetBan(a->uin, until, 0));
    auto banned = NewClient();
    clients.push_back(banned.get());
    // The token is right, so the ban alone can be the cause of the refusal.
    banned->SendLogin("open-a", gameserver::SdkToken("open-a", kSecret));
    ASSERT_TRUE(Pump([&] { return banned->loginResult >= 0; }));
    EXPECT_EQ(banned->loginResult, 13);
    EXPECT_EQ(banned->unbanTime, static_cast<int>(until));
    // Without an end time, a nonzero code is handed to the client as the login result itself.
    // Above, an end time with code 0 gave 13 instead.
    ASSERT_TRUE(storage->SetBan(a->uin, 0, 7));
    banned->loginResult = -1;
    banned->SendLogin("open-a", gameserver::SdkToken("open-a", kSecret));
    ASSERT_TRUE(Pump([&] { return banned->loginResult >= 0; }));
    EXPECT_EQ(banned->loginResult, 7);
}

// The same commands are sent before a login, during one and after a logout, so that a change in
// the answer can only come from the login state.
TEST_F(ZoneLogin, LogoutIsAnsweredAndAfterItCommandsAskForALogin) {
    auto c = NewClient();
    clients.push_back(c.get());
    c->SendWith(85006, [](nuv::KroOutput& out) { out.write(0, 0); });
    auto early = Await(*c, 85006);
    ASSERT_TRUE(early);
    // The refusal travels in the packet's head, not in its body, so no body is decoded here.
    EXPECT_EQ(early->headResult, 3001);
    // A hello too: nothing is answered before a login but the login itself.
    c->SendWith(85000, [](nuv::KroOutput& out) {
        out.write(1, 0);
        out.write(2, 1);
    });
    auto hello = Await(*c, 85000);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->headResult, 3001);

    auto a = LoggedIn("open-a");
    // The very hello that was refused on c. It passes here with head result 0, which shows that
    // its content was not the reason for the 3001.
    a->SendWith(85000, [](nuv::KroOutput& out) {
        out.write(1, 0);
        out.write(2, 1);
    });
    auto answered = Await(*a, 85000);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->headResult, 0);
    a->SendWith(85002, [](nuv::KroOutput& out) { out.write(0, 0); });
    auto out = Await(*a, 85002);
    ASSERT_TRUE(out);
    nuv::KroInput in(out->body.data(), static_cast<unsigned>(out->body.size()));
    // Starts at -1 so that the 0 expected below has to come from the reply.
    int result = -1;
    in.read(result, 0, true);
    EXPECT_EQ(result, 0);
    // The client gives up its key too, which puts it back where c was before any login: connected
    // and without a key.
    a->key.clear();
    a->SendWith(85006, [](nuv::KroOutput& o) { o.write(0, 0); });
    auto after = Await(*a, 85006);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->headResult, 3001);
}

// The changes are made through the commands and then read back through three different answers:
// the friends list, the relation and the ranking.
TEST_F(ZoneLogin, FollowBlockFriendsRelationAndRanks) {
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    // These commands share one shape: a user id in tag 0 of the request, the result in tag 0 and
    // the same id in tag 1 of the reply. The id comes back on refusals as well, even for an
    // account that does not exist.
    auto follow = [&](int cmd, unsigned int uin) {
        ZorOdariCommProto::TUserID id;
        id.uUin = uin;
        a->SendWith(cmd, [&](nuv::KroOutput& out) { out.write(id, 0); });
        auto r = Await(*a, cmd);
        // EXPECT and not ASSERT: the fatal form returns without a value, which a lambda returning
        // int cannot do.
        EXPECT_TRUE(r);
        nuv::KroInput in(r->body.data(), static_cast<unsigned>(r->body.size()));
        int result = -1;
        in.read(result, 0, true);
        ZorOdariCommProto::TUserID back;
        in.read(back, 1, true);
        EXPECT_EQ(back.uUin, uin);
        return result;
    };
    EXPECT_EQ(follow(85011, b->uin), 0);
    EXPECT_EQ(follow(85011, a->uin), 1);  // not oneself
    EXPECT_EQ(follow(85011, 99999), 1);   // nobody
    // This sets the block and leaves the following in place, as the relation read below has both
    // flags set.
    EXPECT_EQ(follow(85014, b->uin), 0);

    a->SendWith(85008, [](nuv::KroOutput& out) {
        out.write(0, 0);
        out.write(20, 1);
        out.write(0, 2);
    });
    auto friends = Await(*a, 85008);
    ASSERT_TRUE(friends);
    auto fl = Decode<ZorOdariZoneProto::TResponseFriends>(friends->body);
    // b is still listed although a has blocked him.
    ASSERT_EQ(fl.vecFriends.size(), 1u);
    EXPECT_EQ(fl.vecFriends[0].uUin, b->uin);
    EXPECT_EQ(fl.vecFriends[0].stState.stPlayerState.iTag0, 1);  // online

    a->SendWith(85019, [&](nuv::KroOutput& out) {
        out.write(static_cast<long long>(b->uin), 0);
        out.write(std::string("open-b"), 1);
        out.write(1, 2);
    });
    auto rel = Await(*a, 85019);
    ASSERT_TRUE(rel);
    auto r = Decode<ZorOdariZoneProto::TResponseGetRelation>(rel->body);
    EXPECT_EQ(r.iResult, 0);
    EXPECT_TRUE(r.stRelation.bFollowing);
    EXPECT_TRUE(r.stRelation.bBlocked);
    EXPECT_EQ(follow(85015, b->uin), 0);

    // Friends by points: both of us, the own entry found.
    storage->SetProfile(b->uin, "B", "");
    ZorOdariZoneProto::TRequestFriendsRank rq;
    rq.iRankType = 2;
    rq.iCount = 20;
    a->Send(85009, Encode(rq));
    auto rank = Await(*a, 85009);
    ASSERT_TRUE(rank);
    auto rr = Decode<ZorOdariZoneProto::TResponseFriendsRank>(rank->body);
    EXPECT_EQ(rr.iResult, 0);
    EXPECT_EQ(rr.iRankType, 2);
    // a follows one account, yet two rows come back, because the asker is ranked among the
    // friends.
    ASSERT_EQ(rr.vecRankInfo.size(), 2u);
    EXPECT_EQ(rr.stMyRankInfo.tUserID.uUin, a->uin);
    // The order of the two is left open. Only a valid place, counted from 1, is required.
    EXPECT_GE(rr.stMyRankInfo.iRankNo, 1);
}

// The number of rows asked for is an upper wish only. The rows are cut, while the totals sent
// along still tell the full number.
TEST_F(ZoneLogin, LongListsAreCutToWhatOneFrameHolds) {
    auto a = LoggedIn("open-a");
    for (int i = 0; i < 400; ++i) {
        // The accounts are made straight in the storage, so 400 friends need no 400 connections.
        auto f =
            storage->LoginAccount("open-friend-with-a-long-open-id-" + std::to_string(i), 10001, 0);
        ASSERT_TRUE(f);
        // Long names and head addresses make each row big, so the size of the answer matters and
        // not just the number of rows.
        storage->SetProfile(f->uin, "一个很长的名字" + std::to_string(i),
                            "http://127.0.0.1:8081/head/0123456789abcdef0123456789abcdef.png");
        storage->SetRelation(a->uin, f->uin, 1, true);
    }
    ZorOdariZoneProto::TRequestFriendsRank rq;
    rq.iRankType = 2;
    rq.iCount = 1000;
    a->Send(85009, Encode(rq));
    auto rank = Await(*a, 85009);
    ASSERT_TRUE(rank);
    auto rr = Decode<ZorOdariZoneProto::TResponseFriendsRank>(rank->body);
    // 1000 rows are asked for and 401 exist. The exact cut depends on the rows' size, so only a
    // range is checked.
    EXPECT_GT(rr.vecRankInfo.size(), 100u);
    EXPECT_LE(rr.vecRankInfo.size(), 300u);
    EXPECT_EQ(rr.iTag8, 401);  // the whole ranking: the friends and me
    a->SendWith(85008, [](nuv::KroOutput& out) {
        out.write(0, 0);
        out.write(1000, 1);
        out.write(0, 2);
    });
    auto friends = Await(*a, 85008);
    ASSERT_TRUE(friends);
    auto fl = Decode<ZorOdariZoneProto::TResponseFriends>(friends->body);
    // Here the cut is a fixed number: of 400 friends, 100 are sent although 1000 were asked for.
    EXPECT_EQ(fl.vecFriends.size(), 100u);
    EXPECT_EQ(fl.iTag2, 400);
    EXPECT_EQ(fl.iTag4, 400);  // the whole list's length, which the lobby pages by
}

// The steps build on each other: a level can be entered only once the win before it has been
// reported, so their order matters.
TEST_F(ZoneLogin, CampaignEnergyReportsAndChat) {
    auto a = LoggedIn("open-a");
    a->SendWith(89005, [](nuv::KroOutput& out) { out.write(0, 0); });
    auto e = Await(*a, 89005);
    ASSERT_TRUE(e);
    auto ev = Decode<ZorOdariZoneProto::TResponseGetEnergyValue>(e->body);
    EXPECT_EQ(ev.iEnergyValue, 30);
    EXPECT_EQ(ev.iMaxEnergyValue, 30);

    auto enter = [&](int level) {
        a->SendWith(85016, [&](nuv::KroOutput& out) {
            out.write(1, 0);
            out.write(level, 1);
        });
        auto r = Await(*a, 85016);
        EXPECT_TRUE(r);
        nuv::KroInput in(r->body.data(), static_cast<unsigned>(r->body.size()));
        int result = -1;
        in.read(result, 0, true);
        return result;
    };
    // Levels count from 0: a new account stands on the first.
    EXPECT_EQ(enter(1), 1);  // not reached yet
    // A negative level gets the same refusal as one that lies too far ahead.
    EXPECT_EQ(enter(-1), 1);
    EXPECT_EQ(enter(0), 0);
    // An entry that succeeds costs one unit, 30 down to 29. The new value is pushed under its own
    // command, apart from the reply.
    auto change = Await(*a, 89001);
    ASSERT_TRUE(change);
    EXPECT_EQ(Decode<ZorOdariZoneProto::TNotifyEnergyValueChange>(change->body).iEnergyValue, 29);

    // iTag1 is the level and iTag2 the steps, as the report lambda below fills them. This win of
    // level 0 in 23 steps lifts the account to level 1.
    ZorOdariZoneProto::TPVEGameResult won;
    won.iTag0 = 0;
    won.iTag1 = 0;
    won.iTag2 = 23;
    won.lTag3 = 60;
    std::vector<ZorOdariZoneProto::TPVEGameResult> results{won};
    a->SendWith(85013, [&](nuv::KroOutput& out) { out.write(results, 0); });
    auto rep = Await(*a, 85013);
    ASSERT_TRUE(rep);
    auto rr = Decode<ZorOdariZoneProto::TResponseReportPVEResult>(rep->body);
    EXPECT_EQ(rr.iResult, 0);
    EXPECT_EQ(rr.iTag2, 0);
    EXPECT_EQ(rr.iTag3, 1);
    EXPECT_EQ(storage->GetAccount(a->uin)->pveLevel, 1);
    // The same request was refused before the win was reported.
    EXPECT_EQ(enter(1), 0);
    // A win of a level not reached yet changes nothing; a replay keeps the smaller steps.
    auto report = [&](int level, int steps) {
        ZorOdariZoneProto::TPVEGameResult r;
        r.iTag1 = level;
        r.iTag2 = steps;
        std::vector<ZorOdariZoneProto::TPVEGameResult> list{r};
        a->SendWith(85013, [&](nuv::KroOutput& out) { out.write(list, 0); });
        EXPECT_TRUE(Await(*a, 85013));
    };
    // 9 lies beyond the account's level 1 and -1 below the first. Both reports are answered, but
    // neither the level nor the list of bests takes them in.
    report(9, 5);
    report(-1, 5);
    EXPECT_EQ(storage->GetAccount(a->uin)->pveLevel, 1);
    // The best for level 0 stands at 23 from the first win. 40 is worse and leaves it, then 17
    // replaces it, and one row remains for the level.
    report(0, 40);
    report(0, 17);
    auto bests = storage->PveBests(a->uin);
    ASSERT_EQ(bests.size(), 1u);
    EXPECT_EQ(bests[0].level, 0);
    EXPECT_EQ(bests[0].steps, 17);

    std::map<std::string, int> counters{{"open_lobby", 3}};
    a->SendWith(85025, [&](nuv::KroOutput& out) { out.write(counters, 0); });
    a->SendWith(85025, [&](nuv::KroOutput& out) { out.write(counters, 0); });
    // These reports are not answered here, so the test watches the storage instead. Values add up:
    // 3 and 3 make 6.
    ASSERT_TRUE(Pump([&] { return storage->ReportValue("open_lobby") == 6; }));

    // Chat at a table reaches the other player and comes back to the sender as the same
    // notice (its client shows its own line then), within its length.
    auto b = LoggedIn("open-b");
    // Both ask for zone 1 without naming a table and end up at the same one, which the chat relies
    // on.
    SitDown(*a, 1, 1);
    ASSERT_TRUE(Await(*a, 86001));
    SitDown(*b, 1, 1);
    ASSERT_TRUE(Await(*b, 86001));
    auto talk = [&](const std::string& text) {
        ZorOdariZoneProto::TRequestTalkOnTable t;
        t.sChatText = text;
        a->Send(86007, Encode(t));
        // The reply comes first, before any notice.
        auto r = Await(*a, 86007);
        EXPECT_TRUE(r);
        // Reply and notice share command 86007 and only message type 2 marks the notice. Were the
        // notice to come first, Await would hand it over and it would be decoded as a reply.
        EXPECT_NE(r->msgType, 2);
        return Decode<ZorOdariZoneProto::TResponseTalkOnTable>(r->body).iResult;
    };
    EXPECT_EQ(talk("你好"), 0);
    for (WireClient* c : {b.get(), a.get()}) {
        auto heard = Await(*c, 86007);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->msgType, 2);
        auto n = Decode<ZorOdariZoneProto::TNotifyTalkOnTable>(heard->body);
        EXPECT_EQ(n.lSenderUin, static_cast<long long>(a->uin));
        EXPECT_EQ(n.sChatText, "你好");
    }
    EXPECT_EQ(talk(std::string(241, 'x')), 1);
    // That nothing arrives can be checked only after traffic still under way has had time to come
    // in.
    Settle();
    EXPECT_FALSE(b->Has(86007));
    EXPECT_FALSE(a->Has(86007)) << "a refused line comes back to nobody";
}

TEST_F(ZoneLogin, ChatAndUsageReportsHaveTheirQuotas) {
    Stop();
    // The limits are changed between Stop and Start so that the server comes up with them. The
    // fresh database also starts the counters from nothing.
    config.reportEntries = 5;
    config.maxReportKeys = 3;
    Start(":memory:");
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    SitDown(*a, 1, 1);
    ASSERT_TRUE(Await(*a, 86001));
    SitDown(*b, 1, 1);
    ASSERT_TRUE(Await(*b, 86001));
    ZorOdariZoneProto::TRequestTalkOnTable line;
    line.sChatText = "hi";
    // A burst of 200 lines: the first ten within the window are relayed, the rest refused.
    for (int i = 0; i < 200; ++i) a->Send(86007, Encode(line));
    // The sender's own notices (message type 2) are told from the replies.
    int refused = 0, answered = 0, echoed = 0;
    // The loop ends with the 200th reply, when some of the sender's notices may still be on their
    // way. Those are picked up after Settle and added to the same count.
    ASSERT_TRUE(Pump([&] {
        while (auto r = a->Pop(86007)) {
            if (r->msgType == 2) {
                ++echoed;
                continue;
            }
            ++answered;
            refused += Decode<ZorOdariZoneProto::TResponseTalkOnTable>(r->body).iResult != 0;
        }
        return answered == 200;
    }));
    EXPECT_EQ(refused, 190);
    Settle();
    int heard = 0;
    while (b->Pop(86007)) ++heard;
    while (a->Pop(86007)) ++echoed;
    EXPECT_EQ(heard, 10);
    EXPECT_EQ(echoed, 10);
    // The clock is moved by hand, so the test does not have to wait for the window to end.
    now += 10001;  // the window has passed
    a->Send(86007, Encode(line));
    auto again = Await(*a, 86007);
    ASSERT_TRUE(again);
    EXPECT_NE(again->msgType, 2);
    EXPECT_EQ(Decode<ZorOdariZoneProto::TResponseTalkOnTable>(again->body).iResult, 0);
    EXPECT_TRUE(Await(*b, 86007));

    // Usage reports: five entries an account per window, three counter names in all.
    auto report = [&](WireClient& c, const std::map<std::string, int>& m) {
        c.SendWith(85025, [&](nuv::KroOutput& out) { out.write(m, 0); });
        c.SendWith(85006, [](nuv::KroOutput& out) { out.write(0, 0); });
        ASSERT_TRUE(Await(c, 85006));  // the report before it has been handled
    };
    // A std::map is written in key order, so k1 to k3 take the three names and k4 comes too late.
    // It still uses up an entry: a has now spent four of five.
    report(*a, {{"k1", 1}, {"k2", 1}, {"k3", 1}, {"k4", 1}});
    EXPECT_EQ(storage->ReportValue("k3"), 1);
    EXPECT_EQ(storage->ReportValue("k4"), 0);  // a fourth name is not kept
    // k1 is the fifth entry and counts, giving 2. k2 would be the sixth and is dropped, so it
    // stays at 1.
    report(*a, {{"k1", 1}, {"k2", 1}});
    EXPECT_EQ(storage->ReportValue("k1"), 2);
    EXPECT_EQ(storage->ReportValue("k2"), 1);  // past a's quota of five
    // A report of 5 is a single entry, since the quota counts entries and not their values. k2 is
    // already a known name, so it needs no free place: 1 + 5 = 6.
    report(*b, {{"k2", 5}});
    EXPECT_EQ(storage->ReportValue("k2"), 6);  // b has its own quota
}

TEST_F(ZoneLogin, ResourcesComeFromTheDataFolderByTheirTwoNamesOnly) {
    char tmpl[] = "/tmp/zoro_res_XXXXXX";
    // mkdtemp writes the folder's name over the X's, so it needs a writable array and not a string
    // literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server starts.
    std::ofstream(dir + "/UpdateGame.xml") << "<Update><Version>3</Version></Update>";
    Stop();
    config.resourceDir = dir;
    Start(":memory:");
    auto a = LoggedIn("open-a");
    auto ask = [&](const std::string& name, const std::string& md5) {
        ZorOdariZoneProto::TRequestResource rq;
        rq.sFileName = name;
        rq.sMD5 = md5;
        a->Send(85018, Encode(rq));
        auto r = Await(*a, 85018);
        EXPECT_TRUE(r);
        return Decode<ZorOdariZoneProto::TResponseResource>(r->body);
    };
    auto fresh = ask("UpdateGame.xml", "");
    EXPECT_EQ(fresh.iResult, 0);
    EXPECT_EQ(fresh.sContent, "<Update><Version>3</Version></Update>");
    // Room for 32 hex digits and the closing zero.
    char md5[33];
    MD5Run(reinterpret_cast<const unsigned char*>(fresh.sContent.c_str()), md5);
    EXPECT_EQ(fresh.sMD5, md5);
    // Sending the digest of the current file gets code 11 and no content: the client's copy is up
    // to date.
    auto same = ask("UpdateGame.xml", fresh.sMD5);
    EXPECT_EQ(same.iResult, 11);
    EXPECT_TRUE(same.sContent.empty());
    // A name with a path in it and a file that is absent both give result 1, so the reply does not
    // tell the two apart.
    EXPECT_EQ(ask("../UpdateGame.xml", "").iResult, 1);
    EXPECT_EQ(ask("RankRanged.ini", "").iResult, 1);  // not there
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gstest
