// The lobby's friend traffic against the zone: friend pages with gift flags, energy gifts and
// their daily limits, the two weekly rankings in pages, and the relation flags of a profile.
#include <ctime>

#include "ZoneFixture.h"
#include "ZoneHelpers.h"

namespace gstest {
namespace {

// Each helper sends one request and waits for the reply carrying the same command number, so a
// test reads as a plain sequence of questions and answers. Accounts, relations and energy are
// written straight into the fixture's storage, and the effect is then checked through what the
// server sends back. Clients come from LoggedIn, and the storage set up at the start of a test is
// the one its later requests are answered from.
class ZoneFriends : public ZoneFixture {
  protected:
    // A missing reply is recorded as a failure and yields a default page. EXPECT is used because
    // gtest's ASSERT macros return void and cannot stand in a function with a result. Check the
    // size of vecFriends before indexing it.
    ZorOdariZoneProto::TResponseFriends FriendPage(WireClient& c, int count, int cursor) {
        c.SendWith(85008, [&](nuv::KroOutput& out) {
            out.write(0, 0);
            out.write(count, 1);
            out.write(cursor, 2);
        });
        auto p = Await(c, 85008);
        EXPECT_TRUE(p);
        return p ? Decode<ZorOdariZoneProto::TResponseFriends>(p->body)
                 : ZorOdariZoneProto::TResponseFriends();
    }

    // Returns the server's result code, 0 for a gift that went through; -1 means that no reply
    // came.
    int Gift(WireClient& c, unsigned int to) {
        ZorOdariCommProto::TUserID who;
        who.uUin = to;
        c.SendWith(89003, [&](nuv::KroOutput& out) { out.write(who, 0); });
        auto p = Await(c, 89003);
        EXPECT_TRUE(p);
        if (!p) return -1;
        nuv::KroInput in(p->body.data(), static_cast<unsigned>(p->body.size()));
        int result = -1;
        in.read(result, 0, true);
        return result;
    }
};

TEST_F(ZoneFriends, AGiftIsOncePerFriendAndDayAndTheListSaysSo) {
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    // The relation is set in one direction only, from A to B, and that is enough for B to appear
    // on A's page.
    storage->SetRelation(a->uin, b->uin, 1, true);
    // A known start of 5 makes the push below checkable: after the gift B must hold at least 15.
    storage->SetEnergy(b->uin, 5, static_cast<int64_t>(std::time(nullptr)));
    auto before = FriendPage(*a, 20, 0);
    ASSERT_EQ(before.vecFriends.size(), 1u);
    EXPECT_TRUE(before.vecFriends[0].bCanGive);
    EXPECT_EQ(before.vecFriends[0].stState.stPlayerState.iTag2, 10);
    EXPECT_EQ(before.iTag4, 1);

    // The giver gets its result on 89003, while the receiver is told of its new energy on 89001,
    // so the two are awaited on different clients.
    EXPECT_EQ(Gift(*a, b->uin), 0);
    auto change = Await(*b, 89001);
    ASSERT_TRUE(change);
    auto n = Decode<ZorOdariZoneProto::TNotifyEnergyValueChange>(change->body);
    EXPECT_GE(n.iEnergyValue, 15);
    EXPECT_EQ(Gift(*a, b->uin), 1);  // once a day
    EXPECT_FALSE(FriendPage(*a, 20, 0).vecFriends[0].bCanGive);
    EXPECT_EQ(Gift(*a, a->uin), 1);  // not to oneself
}

TEST_F(ZoneFriends, TenGiftsADayGivenOrReceived) {
    auto a = LoggedIn("open-a");
    std::vector<unsigned int> friends;
    // One friend more than the limit. They exist in storage only, with no connection and no
    // relation to A, and can still be given to.
    for (int i = 0; i < 11; ++i) {
        auto f = storage->LoginAccount("open-f" + std::to_string(i), 10001, 0);
        ASSERT_TRUE(f);
        friends.push_back(f->uin);
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Gift(*a, friends[i]), 0) << i;
    // This friend has received nothing yet, so the refusal can only come from A's own count of
    // ten.
    EXPECT_EQ(Gift(*a, friends[10]), 4009);
    // Ten others give to one friend: the eleventh is refused for the friend's sake.
    auto c = LoggedIn("open-c");
    // Every giver is a new account with one gift to its name, which keeps the giver's limit out of
    // play.
    for (int i = 0; i < 10; ++i) {
        auto g = LoggedIn("open-g" + std::to_string(i));
        EXPECT_EQ(Gift(*g, c->uin), 0) << i;
        Forget(g.get());  // the fixture must not pump a client that is gone
    }
    auto last = LoggedIn("open-last");
    // The code differs from the giver's 4009, so a client can tell whose limit was reached.
    EXPECT_EQ(Gift(*last, c->uin), 4002);
}

TEST_F(ZoneFriends, WeeklyRankingsComeInPagesWithTheirLength) {
    auto a = LoggedIn("open-a");
    // With A itself the ranking holds 44 + 1 = 45 entries, which makes pages of 20, 20 and 5.
    for (int i = 0; i < 44; ++i) {
        auto f = storage->LoginAccount("open-r" + std::to_string(i), 10001, 0);
        ASSERT_TRUE(f);
        storage->SetRelation(a->uin, f->uin, 1, true);
    }
    for (int type : {2, 1}) {
        SCOPED_TRACE(type);
        auto page = [&](int start) {
            ZorOdariZoneProto::TRequestFriendsRank rq;
            rq.iRankType = type;
            rq.iCount = 20;
            rq.iStart = start;
            // Only type 1 is asked with a filter; type 2 goes out with an empty list.
            if (type == 1) {
                ZorOdariZoneProto::TRankFilter f;
                f.eFilterType = 1;
                rq.vecFilters.push_back(f);
            }
            a->Send(85009, Encode(rq));
            auto p = Await(*a, 85009);
            EXPECT_TRUE(p);
            return p ? Decode<ZorOdariZoneProto::TResponseFriendsRank>(p->body)
                     : ZorOdariZoneProto::TResponseFriendsRank();
        };
        // A start of -1 is answered from the top, with rank 1 first.
        auto first = page(-1);
        ASSERT_EQ(first.vecRankInfo.size(), 20u);
        EXPECT_EQ(first.vecRankInfo.front().iRankNo, 1);
        EXPECT_EQ(first.iTag8, 45);
        EXPECT_GE(first.stMyRankInfo.iRankNo, 1);
        // The start counts from 0 and the ranks from 1: skipping 40 entries gives ranks 41 to 45.
        // iTag8 stays at 45, the length of the whole ranking and not of the page.
        auto third = page(40);
        ASSERT_EQ(third.vecRankInfo.size(), 5u);
        EXPECT_EQ(third.vecRankInfo.front().iRankNo, 41);
        EXPECT_EQ(third.vecRankInfo.back().iRankNo, 45);
        EXPECT_EQ(third.iTag8, 45);
    }
}

TEST_F(ZoneFriends, TheRelationSaysWhatTheProfileMayOffer) {
    auto a = LoggedIn("open-a");
    auto b = LoggedIn("open-b");
    // Asks the server anew on each call, so the same lambda shows the flags before and after the
    // change.
    auto relation = [&] {
        a->SendWith(85019, [&](nuv::KroOutput& out) {
            out.write(static_cast<long long>(b->uin), 0);
            out.write(std::string("open-b"), 1);
            out.write(1, 2);
        });
        auto p = Await(*a, 85019);
        EXPECT_TRUE(p);
        return p ? Decode<ZorOdariZoneProto::TResponseGetRelation>(p->body).stRelation
                 : ZorOdariCommProto::UserRelationInfo();
    };
    auto r = relation();
    EXPECT_FALSE(r.bFollowing);
    EXPECT_FALSE(r.bBlocked);
    EXPECT_TRUE(r.bTag2);   // follow and block offered
    EXPECT_FALSE(r.bTag4);  // a follow here can be undone
    // Written to storage while A is logged in; the next reply must show it without a new login.
    storage->SetRelation(a->uin, b->uin, 1, true);
    r = relation();
    EXPECT_TRUE(r.bFollowing);
    EXPECT_FALSE(r.bTag4);
}

}  // namespace
}  // namespace gstest
