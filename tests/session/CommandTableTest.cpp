// The command table against the local game server over TCP: which builder sends which body,
// and which reply or push fills which model and posts which message.
#include <fstream>
#include <functional>
#include <string>

#include "SessionFixture.h"
#include "frame/ManageMsg.h"
#include "models/AreaInfoModel.h"
#include "models/FriendsInfoModel.h"
#include "models/GameInfoModel.h"
#include "models/PVEInfoModel.h"
#include "models/RankInfoModel.h"
#include "models/RankRangeModel.h"
#include "models/RankUpInfoModel.h"
#include "session/StoredPveResults.h"
#include "util/CUpdateGameHelper.h"
#include "util/MD5Run.h"
#include "wire/ZorOdariPlayProto.h"
#include "wire/ZorOdariZoneProto.h"

namespace sessiontest {
namespace {

using gameserver::Bytes;
using gameserver::ProtoRequest;
using ZorOdariCommProto::TPlayerInfo;
using ZorOdariCommProto::TUserID;

// Returns the message with this id at the lowest queue index, or nullptr when there is none. The
// reply checks use the result without testing it, which holds because the test body has by then
// asserted that exactly one such message is queued.
const Msg* queued(int id) {
    for (int i = 0; i < ManageMsg::Get()->getMsgsCount(); ++i)
        if (ManageMsg::Get()->getMsg(i)->id == id) return ManageMsg::Get()->getMsg(i);
    return nullptr;
}

// Starts each test logged in, with an empty request log and an empty message queue. Logging in
// sends requests of its own, so without the clearing a test could take one of those for the
// request it is waiting for.
class CommandFixture : public SessionFixture {
  protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // The models are reached through static Get() calls and outlive a fixture, so they are
        // emptied before the login whose replies may fill them.
        GameSvrManager::clearAccountModels();
        login(1);
        // Lets the traffic that follows a login run out first. A late login request or message
        // would otherwise land in the log or queue after they were cleared.
        settle();
        proto->ClearRequests();
        ManageMsg::Get()->removeMsgAll();
    }
    // Drops the connection and logs in again on a new one.
    void relogin() {
        session->requestDisconnSvr(true);
        // The log is cleared before the new login and not after it, so that a request the session
        // resends while logging in is still there when relogin() returns. The campaign result test
        // depends on this.
        proto->ClearRequests();
        // Both baselines are taken before connecting. The wait below needs the client's connect
        // callback and also a new peer on the server, because push() writes to LastPeer() and must
        // not reach the dropped connection.
        size_t peers = server.Peers().size();
        int connected = sink.connected;
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
        ASSERT_GE(session->requestConnSvr(), 0);
        ASSERT_TRUE(
            pump([&] { return sink.connected > connected && server.Peers().size() > peers; }));
        session->requestLogin(27);
        // Command 89005, the energy value request, serves as the sign that the login went through.
        // Other requests of the same login may still be on their way, so a caller that checks for
        // the absence of one must settle() first.
        ASSERT_TRUE(pump([&] { return sawCommand(89005); }));
    }
    // Clears the shared models before the base fixture goes down, so that no table, friend list or
    // rank list is carried into the next test.
    void TearDown() override {
        GameSvrManager::clearAccountModels();
        SessionFixture::TearDown();
    }

    // The plain body of the first request with that command after the clear.
    bool requestBody(int cmd, Bytes& body) {
        // Steps client and server until the command shows up or the pump gives up. The log keeps
        // earlier requests, so a second request with the same command would not be returned, only
        // the first one.
        bool seen = pump([&] { return sawCommand(cmd); });
        if (!seen) return false;
        for (const ProtoRequest& r : proto->Requests())
            if (r.cmd == cmd) {
                body = r.body;
                // The body is filled in either case, but the result is true only if the request
                // came enciphered and the server could decipher it. A plain request therefore
                // fails the callers' assertion.
                return r.enciphered && r.deciphered;
            }
        return false;
    }
    // Pushes an enciphered package and steps until the session took it.
    void push(int cmd, const nuv::KroOutput& body, int msgType = 0) {
        // The count is read before pushing, so the wait ends only on a package received after this
        // point. Tests look at models and messages right after push() returns and rely on this
        // wait.
        int before = sink.received;
        proto->Push(server.LastPeer(), cmd, bytesOf(body), true, 0, msgType);
        ASSERT_TRUE(pump([&] { return sink.received > before; }));
    }
};

// The two platform numbers go in the order open platform, then mobile platform. The follow reply
// text keeps that order too: a=2, b=1 ends in "|2|1".
TUserID userId(unsigned int uin, const char* openId, int a, int b) {
    TUserID id;
    id.uUin = uin;
    id.sOpenID = openId;
    id.iOpenPlatType = a;
    id.iMobilePlatType = b;
    return id;
}

// Builds an expected 85009 request. A rule is {type, value} and a filter is {type, value1,
// value2}. Their order in the lists matters, because the comparison is made on the serialized
// bytes, and a rule type may occur twice, as type 1 does in the pve_rank row.
ZorOdariZoneProto::TRequestFriendsRank rank(int type, int count, int start,
                                            std::vector<std::pair<int, int>> rules,
                                            std::vector<std::array<int, 3>> filters) {
    ZorOdariZoneProto::TRequestFriendsRank r;
    r.iRankType = type;
    r.iCount = count;
    r.iStart = start;
    for (auto [t, v] : rules) {
        ZorOdariZoneProto::TRankRule rule;
        rule.eRuleType = t;
        rule.iValue = v;
        r.vecRules.push_back(rule);
    }
    for (auto f : filters) {
        ZorOdariZoneProto::TRankFilter filter;
        filter.eFilterType = f[0];
        filter.iValue1 = f[1];
        filter.iValue2 = f[2];
        r.vecFilters.push_back(filter);
    }
    return r;
}

// Builds an expected 86001 request. Mind the argument order at the end: value goes to the friend's
// iOpenPlatType and comes before uin. For example requestJoinTable(4, 7, 1, 2, 555) is matched by
// sitDown(4, 4, 7, 1, "", 2, 555), where the first 4 is the mode and the second the zone.
ZorOdariZoneProto::TRequestSitDown sitDown(short mode, short zone, short table, short seat,
                                           const std::string& password, int value,
                                           unsigned int uin) {
    ZorOdariZoneProto::TRequestSitDown r;
    r.shMode = mode;
    r.shZoneID = zone;
    r.shTableID = table;
    r.shSeatID = seat;
    r.sPassword = password;
    r.stFriendTable.uUin = uin;
    r.stFriendTable.iOpenPlatType = value;
    return r;
}

// Writes the record's fields straight into the body with writeTo(). That differs from
// write(record, 0), which puts the whole record under tag 0, so a row has to pick the form its
// command uses.
template <typename T>
Bytes recordBytes(const T& record) {
    nuv::KroOutput out;
    record.writeTo(out);
    return bytesOf(out);
}

// One row of the request table. Both send and expected are functions, so they run inside the test
// and not while the table is being initialized, when the session does not exist yet and a constant
// such as INVITE_PASSWORD from another source file might not be set up.
struct RequestCase {
    const char* name;
    int cmd;
    std::function<void(GameSvrManager*)> send;
    std::function<Bytes()> expected;
};

class Requests : public CommandFixture, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(Requests, BuilderSendsItsBodyEnciphered) {
    const RequestCase& c = GetParam();
    // SetUp() has emptied the log, so the first request found with this command is the one sent
    // here.
    c.send(session);
    Bytes body;
    ASSERT_TRUE(requestBody(c.cmd, body)) << c.name;
    EXPECT_EQ(body, c.expected()) << c.name;
}

// Makes a body from loose values for commands that are not sent as one record. The second argument
// of each write() is the tag, and the fill function must write the tags in the order the builder
// does, since the bytes are compared as a whole.
Bytes fields(const std::function<void(nuv::KroOutput&)>& fill) {
    nuv::KroOutput out;
    fill(out);
    return bytesOf(out);
}

// Several rows share a command and differ only in the body: the 85009 rows by rank type, rules and
// filters, the 86001 rows by mode. In the latter, mode 1 is used for sitting down and creating a
// table, 2 for a replay, 3 for changing tables and 4 for joining a given one.
const RequestCase kRequests[] = {
    {"relation", 85019, [](GameSvrManager* s) { s->requestGetRelation(7, 3, "oid"); },
     [] {
         // The call passes 7, 3, "oid", but the wire order is 7, "oid", 3: the string goes under
         // tag 1 and the second argument under tag 2.
         return fields([](nuv::KroOutput& o) {
             o.write(7LL, 0);
             o.write(std::string("oid"), 1);
             o.write(3, 2);
         });
     }},
    {"friends", 85008, [](GameSvrManager* s) { s->requestGetFriends(0, 20, 5); },
     [] {
         return fields([](nuv::KroOutput& o) {
             o.write(0, 0);
             o.write(20, 1);
             o.write(5, 2);
         });
     }},
    {"pve_rank", 85009, [](GameSvrManager* s) { s->requestGetFriendsPVERank(20, -1); },
     [] {
         // The start value -1 goes out as given and is not raised to 0.
         return recordBytes(rank(1, 20, -1, {{1, 0}, {2, 1}, {1, 3}}, {{1, 0, 0}}));
     }},
    {"chess_rank", 85009, [](GameSvrManager* s) { s->requestGetFriendsChessRank(20, 3); },
     [] {
         return recordBytes(rank(2, 20, 3, {{1, 0}, {3, 0}}, {{1, 0, 0}}));
     }},
    {"today_match", 85009, [](GameSvrManager* s) { s->requestGetTodayMatchRank(20, 0); },
     [] {
         return recordBytes(rank(10000, 20, 0, {{1, 0}}, {}));
     }},
    {"pve_levels", 85009, [](GameSvrManager* s) { s->requestGetFriendsPVELevelInfo(1000, 0); },
     [] {
         // The filter {3, 0, 2} is fixed and not taken from the arguments. A type 1 reply that
         // carries the same filter is the one filed as level data, see rank_levels in the reply
         // table.
         return recordBytes(rank(1, 1000, 0, {{1, 3}}, {{3, 0, 2}}));
     }},
    {"current_level", 85009, [](GameSvrManager* s) { s->requestGetCurrentLevelFriends(20, 9); },
     [] {
         // The level 9 travels as the second value of a type 2 filter, and the start is 0 because
         // this builder has no argument for it.
         return recordBytes(rank(1, 20, 0, {{1, 3}}, {{2, 0, 9}}));
     }},
    {"by_level", 85009, [](GameSvrManager* s) { s->requestGetPVEInfoByLevel(20, 4); },
     [] {
         return recordBytes(rank(1004, 20, 0, {{3, 0}}, {{4, 0, 0}}));
     }},
    {"match_friends", 85009, [](GameSvrManager* s) { s->requestGetMatchFriends(5, 6); },
     [] {
         // Neither 5 nor 6 appears in the body: the request has a count of 2000 and a start of 0.
         return recordBytes(rank(10001, 2000, 0, {{1, 0}}, {}));
     }},
    {"match_level", 85009, [](GameSvrManager* s) { s->requestGetMatchCurrentLevelFriends(5, 3); },
     [] {
         // Uses the same rank type 10001 as match_friends. The type 2 filter holding level 3 is
         // what sets the two apart, both here and when the reply is filed.
         return recordBytes(rank(10001, 2000, 0, {{3, 1}}, {{2, 0, 3}}));
     }},
    {"follow", 85011, [](GameSvrManager* s) { s->requesetAddFollow(9, "o9", 1, 2); },
     [] { return fields([](nuv::KroOutput& o) { o.write(userId(9, "o9", 1, 2), 0); }); }},
    {"unfollow", 85012, [](GameSvrManager* s) { s->requesetUnFollow(9, "o9", 1, 2); },
     [] { return fields([](nuv::KroOutput& o) { o.write(userId(9, "o9", 1, 2), 0); }); }},
    {"block", 85014, [](GameSvrManager* s) { s->requesetBlockFollow(9, "o9", 1, 2); },
     [] { return fields([](nuv::KroOutput& o) { o.write(userId(9, "o9", 1, 2), 0); }); }},
    {"unblock", 85015, [](GameSvrManager* s) { s->requesetUnBlockFollow(9, "o9", 1, 2); },
     [] { return fields([](nuv::KroOutput& o) { o.write(userId(9, "o9", 1, 2), 0); }); }},
    {"enter_pve", 85016, [](GameSvrManager* s) { s->requestEnterPVE(12); },
     [] {
         // Tag 0 is 1 and the level follows under tag 1. Leaving has its own command, whose body
         // is a single 0.
         return fields([](nuv::KroOutput& o) {
             o.write(1, 0);
             o.write(12, 1);
         });
     }},
    {"leave_pve", 85017, [](GameSvrManager* s) { s->requestLeavePVE(); },
     [] { return fields([](nuv::KroOutput& o) { o.write(0, 0); }); }},
    {"level_users", 85024, [](GameSvrManager* s) { s->requestGetLevelUserNum(1, 30); },
     [] {
         return fields([](nuv::KroOutput& o) {
             o.write(1, 0);
             o.write(30, 1);
         });
     }},
    {"report", 85025, [](GameSvrManager* s) { s->requestReport("clicks", 5); },
     [] {
         return fields([](nuv::KroOutput& o) {
             // A single click count still travels as a map with one entry, keyed by the name.
             std::map<std::string, int> m{{"clicks", 5}};
             o.write(m, 0);
         });
     }},
    {"sit", 86001, [](GameSvrManager* s) { s->requestSitDown(2); },
     [] { return recordBytes(sitDown(1, 2, 0, 0, "", 0, 0)); }},
    {"create", 86001, [](GameSvrManager* s) { s->requestCreateTable(4, "pw"); },
     [] { return recordBytes(sitDown(1, 4, 0, 0, "pw", 0, 0)); }},
    {"replay_friend_zone", 86001, [](GameSvrManager* s) { s->requestReplay(5); },
     [] { return recordBytes(sitDown(2, 5, 0, 0, GameInfoModel::INVITE_PASSWORD, 0, 0)); }},
    {"replay", 86001, [](GameSvrManager* s) { s->requestReplay(1); },
     [] { return recordBytes(sitDown(2, 1, 0, 0, "", 0, 0)); }},
    {"change", 86001, [](GameSvrManager* s) { s->requestChangeTable(3); },
     [] { return recordBytes(sitDown(3, 3, 0, 0, "", 0, 0)); }},
    {"join", 86001, [](GameSvrManager* s) { s->requestJoinTable(4, 7, 1, 2, 555); },
     [] { return recordBytes(sitDown(4, 4, 7, 1, "", 2, 555)); }},
    {"join_password", 86001,
     [](GameSvrManager* s) { s->requestSitDownWithPassword(5, 8, 0, "pw", 1, 777); },
     [] { return recordBytes(sitDown(4, 5, 8, 0, "pw", 1, 777)); }},
    {"ready", 86003, [](GameSvrManager* s) { s->requestReady(); },
     [] { return fields([](nuv::KroOutput& o) { o.write(0, 0); }); }},
    {"talk", 86007, [](GameSvrManager* s) { s->requestTalkOnTable("hi", "v"); },
     [] {
         return fields([](nuv::KroOutput& o) {
             o.write(std::string("hi"), 0);
             o.write(std::string("v"), 1);
         });
     }},
    {"switch_watch", 86008, [](GameSvrManager* s) { s->requestSwitchWatch(42, 1); },
     [] {
         // The watched user is a record nested under tag 0, hence write(w, 0) and not
         // recordBytes().
         return fields([](nuv::KroOutput& o) {
             ZorOdariZoneProto::TFriendTableInfo w;
             w.uUin = 42;
             w.iOpenPlatType = 1;
             o.write(w, 0);
         });
     }},
    {"move_seq", 86009, [](GameSvrManager* s) { s->requestGetMoveSeq(3, 4); },
     [] {
         return fields([](nuv::KroOutput& o) {
             o.write(3, 0);
             o.write(4, 1);
         });
     }},
    {"answer_ask", 89002,
     [](GameSvrManager* s) { s->requestAnswergyValueAsk(9, "o9", 1, 2, 1, 1700000000123LL); },
     [] {
         // The time 1700000000123 does not fit in 32 bits, so the row also shows that the builder
         // keeps the full 64-bit value.
         return fields([](nuv::KroOutput& o) {
             o.write(userId(9, "o9", 1, 2), 0);
             o.write(1, 1);
             o.write(1700000000123LL, 2);
         });
     }},
    {"give", 89003, [](GameSvrManager* s) { s->requestGiveEnergyValue(9, "o9", 1, 2); },
     [] { return fields([](nuv::KroOutput& o) { o.write(userId(9, "o9", 1, 2), 0); }); }},
    {"reward", 89004, [](GameSvrManager* s) { s->requestEnergyValueReward(3); },
     [] { return fields([](nuv::KroOutput& o) { o.write(3, 0); }); }},
    {"ask_status", 89006,
     [](GameSvrManager* s) { s->requestGetEnergyValueAskStatus(9, "o9", 1, 2, 77LL); },
     [] {
         return fields([](nuv::KroOutput& o) {
             o.write(userId(9, "o9", 1, 2), 0);
             o.write(77LL, 1);
         });
     }},
};

// The row name becomes the last part of the test name. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Table, Requests, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

// A sit-down reply with me at seat 1 of table (7, 3) in zone 4 against 20002.
ZorOdariZoneProto::TResponseSitDown seatedReply() {
    ZorOdariZoneProto::TResponseSitDown r;
    r.iResult = 0;
    r.shZoneID = 4;
    r.shTableID = 7;
    // Zone 4, table 7, position 3 and seat 1 are all different, so a mixed-up field shows in the
    // requests that send them back.
    r.shTablePos = 3;
    r.shSeatID = 1;
    TPlayerInfo me, other;
    me.tUserID.uUin = 10001;
    me.sName = "我";
    other.tUserID.uUin = 20002;
    other.sName = "对手";
    // The other player comes first, so the client has to find its own entry by uin and cannot go
    // by position.
    r.vecPlayers = {other, me};
    r.sTag11 = "规则";
    return r;
}

// Follows one table from sitting down to standing up. The 86001 reply fills GameInfoModel, the
// play and stand-up requests read their location from it, and standing up then empties it.
TEST_F(CommandFixture, TableRequestsCarryTheKeptLocationAndStandUpEmptiesTheModel) {
    nuv::KroOutput reply;
    seatedReply().writeTo(reply);
    push(86001, reply);
    const Msg* sat = findMsg(MSG_SIT_DOWN_RESULT);
    ASSERT_NE(sat, nullptr);
    EXPECT_EQ(sat->param, 0u);
    GameInfoModel* table = GameInfoModel::Get();
    EXPECT_EQ(table->getPlayerInfos()->size(), 2u);
    EXPECT_EQ(table->getOtherUin(), 20002u);
    EXPECT_EQ(table->getRuleText(), "规则");

    const unsigned char bytes[3] = {1, 2, 3};
    // The caller gives just the type 17 and the three bytes. Table 7, position 3 and seat 1 in the
    // expected body come from the model that the reply filled.
    session->requestSendGameMsg(17, 3, bytes);
    Bytes body;
    ASSERT_TRUE(requestBody(86004, body));
    EXPECT_EQ(body, fields([](nuv::KroOutput& o) {
                  o.write(static_cast<short>(17), 0);
                  o.write(static_cast<short>(7), 1);
                  o.write(static_cast<short>(3), 2);
                  o.write(static_cast<short>(1), 3);
                  o.write(std::vector<char>{1, 2, 3}, 4);
              }));

    // Empties the queue so that the leave message found below can only come from standing up.
    ManageMsg::Get()->removeMsgAll();
    EXPECT_TRUE(session->requestStandUp());
    ASSERT_TRUE(requestBody(86002, body));
    // The request carries 7 and 3 although the model's table number reads 0 afterwards, so the
    // location has to be read before the model is emptied.
    EXPECT_EQ(body, fields([](nuv::KroOutput& o) {
                  o.write(static_cast<short>(7), 0);
                  o.write(static_cast<short>(3), 1);
              }));
    const Msg* left = findMsg(MSG_PLAYER_LEAVE);
    ASSERT_NE(left, nullptr);
    // The leave message names the player who left, here the logged-in account itself.
    EXPECT_EQ(left->param, 10001u);
    EXPECT_TRUE(table->getPlayerInfos()->empty());
    EXPECT_EQ(table->getTableID(), 0);
}

// Standing up empties the model only after a successful send. With the connection gone
// requestStandUp() returns false, and both players and table 7 must stay.
TEST_F(CommandFixture, StandUpThatCouldNotBeSentLeavesTheTableModel) {
    nuv::KroOutput reply;
    seatedReply().writeTo(reply);
    push(86001, reply);
    session->requestDisconnSvr(false);
    EXPECT_FALSE(session->requestStandUp());
    EXPECT_EQ(GameInfoModel::Get()->getPlayerInfos()->size(), 2u);
    EXPECT_EQ(GameInfoModel::Get()->getTableID(), 7);
}

TEST_F(CommandFixture, RefusedSitDownKeepsThePreviousTable) {
    nuv::KroOutput ok;
    seatedReply().writeTo(ok);
    push(86001, ok);
    ZorOdariZoneProto::TResponseSitDown refused;
    refused.iResult = 2001;
    // Table 99 comes with a non-zero result, so it must not replace the 7 in the model.
    refused.shTableID = 99;
    nuv::KroOutput bad;
    refused.writeTo(bad);
    // The accepted reply has already queued a sit-down message with param 0. Without this,
    // findMsg() could return that one in place of the refusal.
    ManageMsg::Get()->removeMsgAll();
    push(86001, bad);
    ASSERT_NE(findMsg(MSG_SIT_DOWN_RESULT), nullptr);
    EXPECT_EQ(findMsg(MSG_SIT_DOWN_RESULT)->param, 2001u);
    EXPECT_EQ(GameInfoModel::Get()->getTableID(), 7);
}

// One row of the reply table: the package to push, the message it should post with its param, and
// an optional look at the model. A null check is allowed and is skipped.
struct ReplyCase {
    const char* name;
    int cmd;
    std::function<void(nuv::KroOutput&)> body;
    int msgId;  // 0: none posted
    unsigned int param;
    std::function<void()> check;
    // Comes last and has a default so that rows can leave it out. Only chat_notice sets it, to 2,
    // which marks a notice from the server as opposed to the reply to the client's own chat.
    int msgType = 0;
};

class Replies : public CommandFixture, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(Replies, ReplyFillsItsModelAndPostsItsMessage) {
    const ReplyCase& c = GetParam();
    nuv::KroOutput body;
    c.body(body);
    push(c.cmd, body, c.msgType);
    if (c.msgId == 0) {
        // Demands an empty queue, not just the absence of one id, so a reply that must stay silent
        // fails on a message of any kind.
        EXPECT_EQ(ManageMsg::Get()->getMsgsCount(), 0) << c.name;
    } else {
        // This has to be an ASSERT: it ends the test before the next line and the row's check
        // would use a message that is not there.
        ASSERT_EQ(countMsg(c.msgId), 1) << c.name;
        EXPECT_EQ(findMsg(c.msgId)->param, c.param) << c.name;
    }
    if (c.check) c.check();
}

// Builds a rank reply with two marks, the 77 in iTag8 and a single entry, which stored() looks for
// later. A non-zero result stands for a refusal, as in rank_refused.
ZorOdariZoneProto::TResponseFriendsRank rankReply(int type, std::vector<std::array<int, 3>> f,
                                                  int result = 0) {
    ZorOdariZoneProto::TResponseFriendsRank r;
    r.iResult = result;
    r.iRankType = type;
    r.iTag8 = 77;
    for (auto x : f) {
        ZorOdariZoneProto::TRankFilter filter;
        filter.eFilterType = x[0];
        filter.iValue1 = x[1];
        filter.iValue2 = x[2];
        r.vecFilters.push_back(filter);
    }
    ZorOdariZoneProto::TUserRankInfo e;
    e.tUserID.uUin = 3;
    r.vecRankInfo.push_back(e);
    return r;
}

std::function<void(nuv::KroOutput&)> rec(ZorOdariZoneProto::TResponseFriendsRank r) {
    // Keeps its own copy of the reply, because the argument is gone by the time the test runs the
    // function.
    return [r](nuv::KroOutput& o) { r.writeTo(o); };
}

// Takes the getter of the list that should have been filled. The getter is called when the check
// runs, not while the table is built, so it sees the model after the push.
auto stored(ZorOdariZoneProto::TResponseFriendsRank* (RankInfoModel::*get)()) {
    return [get] {
        EXPECT_EQ((RankInfoModel::Get()->*get)()->iTag8, 77);
        EXPECT_EQ((RankInfoModel::Get()->*get)()->vecRankInfo.size(), 1u);
    };
}

// Looks at the three lists that type 1 replies can fill and the by-level list. It works only
// because SetUp() cleared the models.
void noRankStored() {
    RankInfoModel* m = RankInfoModel::Get();
    for (auto* r : {m->getFriPVERankData(), m->getFriPVELevelData(),
                    m->getCurrentLevelFriendsInfo(), m->getFriPVEInfoByLevel()})
        EXPECT_TRUE(r->vecRankInfo.empty());
}

// The rank rows show how an 85009 reply is filed: first by rank type, then by filter. For type 1,
// filter 3 gives level data, 2 the current level and 1 the campaign rank, while no filter or
// filter 4 stores and posts nothing. Type 10001 goes to the level list with filter 2 and to the
// general match list without one.
const ReplyCase kReplies[] = {
    {"rank_levels", 85009, rec(rankReply(1, {{3, 0, 2}})), MSG_FRIEND_PVE_LEVELS, 0,
     stored(&RankInfoModel::getFriPVELevelData)},
    {"rank_current_level", 85009, rec(rankReply(1, {{2, 0, 5}})), MSG_CURRENT_LEVEL_FRIENDS, 0,
     stored(&RankInfoModel::getCurrentLevelFriendsInfo)},
    {"rank_pve", 85009, rec(rankReply(1, {{1, 0, 0}})), MSG_FRIEND_PVE_RANK, 0,
     stored(&RankInfoModel::getFriPVERankData)},
    {"rank_pve_no_filter", 85009, rec(rankReply(1, {})), 0, 0, noRankStored},
    {"rank_pve_other_filter", 85009, rec(rankReply(1, {{4, 0, 0}})), 0, 0, noRankStored},
    {"rank_chess", 85009, rec(rankReply(2, {})), MSG_FRIEND_CHESS_RANK, 0,
     stored(&RankInfoModel::getFriChessRankData)},
    {"rank_by_level", 85009, rec(rankReply(1004, {})), MSG_FRIEND_PVE_LEVEL_INFO, 4,
     stored(&RankInfoModel::getFriPVEInfoByLevel)},
    {"rank_today", 85009, rec(rankReply(10000, {})), MSG_TODAY_MATCH_RANK, 0,
     stored(&RankInfoModel::getTodayMatchRank)},
    {"rank_match_level", 85009, rec(rankReply(10001, {{2, 0, 3}})), MSG_LEVEL_FRIEND_MATCH_INFO, 0,
     stored(&RankInfoModel::getCurLevelFriMatchInfo)},
    {"rank_match", 85009, rec(rankReply(10001, {})), MSG_FRIEND_MATCH_INFO, 0,
     stored(&RankInfoModel::getFriMatchInfo)},
    {"rank_refused", 85009, rec(rankReply(2, {}, 9)), 0, 0,
     [] { EXPECT_TRUE(RankInfoModel::Get()->getFriChessRankData()->vecRankInfo.empty()); }},
    {"rank_other_type", 85009, rec(rankReply(7, {})), 0, 0, nullptr},
    {"user_info_other", 85005,
     [](nuv::KroOutput& o) {
         // The uin 30003 is not the logged-in 10001, so the record has to end up in the other
         // player's info.
         TPlayerInfo p;
         p.tUserID.uUin = 30003;
         p.sName = "路人";
         o.write(0, 0);
         o.write(p, 1);
     },
     MSG_PLAYER_INFO, 0, [] { EXPECT_EQ(PlayerInfoModel::Get()->getOtherInfo()->sName, "路人"); }},
    {"user_info_refused", 85005,
     [](nuv::KroOutput& o) {
         // The player record is present, but the 5 under tag 0 marks a failure, so no message is
         // posted.
         TPlayerInfo p;
         p.tUserID.uUin = 30003;
         o.write(5, 0);
         o.write(p, 1);
     },
     0, 0, nullptr},
    {"areas", 85006,
     [](nuv::KroOutput& o) {
         ZorOdariZoneProto::TResponseAreaList r;
         ZorOdariZoneProto::TAreaInfo a;
         a.iZoneID = 6;
         a.sZoneName = "快棋";
         r.vecAreaInfo = {a};
         r.writeTo(o);
     },
     MSG_AREA_LIST, 0,
     [] { EXPECT_EQ(AreaInfoModel::Get()->getAreaInfoData()->vecAreaInfo.at(0).iZoneID, 6); }},
    {"unused_85007", 85007, [](nuv::KroOutput& o) { o.write(1, 0); }, 0, 0, nullptr},
    {"enter_pve", 85016, [](nuv::KroOutput& o) { o.write(8, 0); }, MSG_ENTER_PVE_RESULT, 8,
     nullptr},
    {"relation", 85019,
     [](nuv::KroOutput& o) {
         ZorOdariZoneProto::TResponseGetRelation r;
         r.uUin = 30003;
         r.stRelation.bFollowing = false;
         r.writeTo(o);
     },
     MSG_RELATION_INFO, 0,
     [] { EXPECT_FALSE(PlayerInfoModel::Get()->getUserRelationInfo()->stRelation.bFollowing); }},
    {"level_users", 85024,
     [](nuv::KroOutput& o) {
         ZorOdariZoneProto::TResponseGetLevelUserNum r;
         ZorOdariZoneProto::TLevelUserNum a, b;
         a.iLevelID = 1;
         a.iUserNum = 10;
         b.iLevelID = 2;
         b.iUserNum = 5;
         r.vecLevelUserNum = {a, b};
         r.iOldVersionUserNum = 99;
         r.writeTo(o);
     },
     MSG_LEVEL_USER_COUNTS, 0,
     [] {
         // The count is summed over the levels 1 to 2: 10 + 5 = 15. The 99 users of the old
         // version are kept apart and not added.
         EXPECT_EQ(PVEInfoModel::Get()->getChapterNumByLevelID(1, 2), 15);
         EXPECT_EQ(PVEInfoModel::Get()->getOldVersionUserNum(), 99);
     }},
    {"ready", 86003, [](nuv::KroOutput& o) { o.write(0, 0); }, MSG_PLAYER_READY, 0, nullptr},
    {"play_reply_dropped", 86004,
     [](nuv::KroOutput& o) {
         // The reply to the client's own play request posts nothing; moves reach the screens as
         // 86005 events, as in the next row.
         ZorOdariPlayProto::TResponsePlay r;
         r.writeTo(o);
     },
     0, 0, nullptr},
    {"game_event", 86005,
     [](nuv::KroOutput& o) {
         ZorOdariPlayProto::TGameEvent e;
         e.shType = 5;
         // The zero bytes are deliberate data. The message must carry its length of 3, since a
         // length taken from the text would stop at 1.
         e.vecData = {49, 0, 0};
         e.writeTo(o);
     },
     MSG_GAME_EVENT, 5,
     [] {
         ASSERT_EQ(queued(MSG_GAME_EVENT)->len, 3);
         EXPECT_EQ(queued(MSG_GAME_EVENT)->data[0], 49);
     }},
    {"chat_notice", 86007, [](nuv::KroOutput& o) { o.write(std::string("你好"), 2); },
     MSG_TABLE_CHAT, 0, [] { EXPECT_GT(queued(MSG_TABLE_CHAT)->len, 0); }, 2},
    {"chat_own", 86007, [](nuv::KroOutput& o) { o.write(0, 0); }, MSG_TABLE_CHAT, 10001, nullptr},
    {"switch_watch", 86008,
     [](nuv::KroOutput& o) {
         ZorOdariZoneProto::TResponseSwitchWatch r;
         r.stWatched.uUin = 444;
         r.stWatched.iOpenPlatType = 2;
         r.writeTo(o);
     },
     MSG_SWITCH_WATCH_RESULT, 0,
     [] {
         EXPECT_EQ(GameInfoModel::Get()->getMyViewerUin(), 444u);
         EXPECT_EQ(GameInfoModel::Get()->getMyViewerOpenPlatType(), 2);
     }},
    {"move_seq_error", 86009,
     [](nuv::KroOutput& o) {
         // With the error 5 under tag 0 the param becomes -1, seen as 4294967295 in the unsigned
         // field, and the 42 under tag 3 is ignored. The next row has 0 there and delivers the 42.
         o.write(5, 0);
         o.write(0, 1);
         o.write(0, 2);
         o.write(42, 3);
     },
     MSG_MOVE_SEQ, static_cast<unsigned int>(-1), nullptr},
    {"move_seq", 86009,
     [](nuv::KroOutput& o) {
         o.write(0, 0);
         o.write(0, 1);
         o.write(0, 2);
         o.write(42, 3);
     },
     MSG_MOVE_SEQ, 42, nullptr},
    {"energy_changed", 89001,
     [](nuv::KroOutput& o) {
         ZorOdariZoneProto::TNotifyEnergyValueChange n;
         n.iEnergyValue = 3;
         n.iPassTimeSec = 100;
         n.writeTo(o);
     },
     MSG_ENERGY_CHANGED, 0, [] { EXPECT_EQ(PVEInfoModel::Get()->getCurEnergyValue(), 3); }},
    {"energy_answered", 89002, [](nuv::KroOutput& o) { o.write(4, 0); }, MSG_ENERGY_ASK_ANSWERED, 4,
     nullptr},
    {"energy_given", 89003, [](nuv::KroOutput& o) { o.write(4002, 0); }, MSG_ENERGY_GIVEN, 4002,
     nullptr},
    {"energy_reward", 89004,
     [](nuv::KroOutput& o) {
         // Tag 0 is the result and goes into the message, tag 1 is the new energy value and goes
         // into the model.
         o.write(0, 0);
         o.write(6, 1);
     },
     MSG_ENERGY_REWARD_RESULT, 0, [] { EXPECT_EQ(PVEInfoModel::Get()->getCurEnergyValue(), 6); }},
    {"energy_value", 89005,
     [](nuv::KroOutput& o) {
         ZorOdariZoneProto::TResponseGetEnergyValue r;
         r.iEnergyValue = 4;
         r.iMaxEnergyValue = 5;
         r.iIntervalSec = 300;
         r.iPassTimeSec = 100;
         r.writeTo(o);
     },
     MSG_ENERGY_VALUE, 0,
     [] {
         EXPECT_EQ(PVEInfoModel::Get()->getMaxEnergyValue(), 5);
         // The getter gives the time left and not the time passed: 300 seconds per interval minus
         // the 100 already gone makes 200.
         EXPECT_EQ(PVEInfoModel::Get()->getEnergyPassTimeSec(), 200);
     }},
    {"energy_ask_status", 89006,
     [](nuv::KroOutput& o) {
         o.write(0, 0);
         o.write(1, 1);
     },
     MSG_ENERGY_ASK_STATUS, 0,
     [] { EXPECT_EQ(PVEInfoModel::Get()->getEnergyValueAskStatus(), 1); }},
};

INSTANTIATE_TEST_SUITE_P(Table, Replies, ::testing::ValuesIn(kReplies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandFixture, FollowRepliesPostTheirTextWithItsZeroByte) {
    const std::pair<int, int> cases[] = {{85011, MSG_ADD_FOLLOW_RESULT},
                                         {85012, MSG_UNFOLLOW_RESULT},
                                         {85014, MSG_BLOCK_FOLLOW_RESULT},
                                         {85015, MSG_UNBLOCK_FOLLOW_RESULT}};
    for (auto [cmd, id] : cases) {
        ManageMsg::Get()->removeMsgAll();
        nuv::KroOutput body;
        body.write(3, 0);
        // 4000000000 is above the signed 32-bit limit of 2147483647, so it would turn negative in
        // the text if it were formatted as a signed number.
        body.write(userId(4000000000u, "x", 2, 1), 1);
        push(cmd, body);
        const Msg* m = findMsg(id);
        ASSERT_NE(m, nullptr) << cmd;
        EXPECT_EQ(m->param, 3u);
        // Ten digits, "|2" and "|1" make 14 characters, and the closing zero byte is counted as
        // the 15th.
        ASSERT_EQ(m->len, 15);
        // Both strings are built with an explicit length, because a plain C string comparison
        // would drop the zero byte at the end.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(m->data), 15),
                  std::string("4000000000|2|1\0", 15));
    }
}

// A page with cursor 0 starts the list afresh and a later cursor adds to it. Each page posts its
// own message, so the screen is told about every part.
TEST_F(CommandFixture, FriendPagesReplaceOnTheFirstAndAppendAfter) {
    auto page = [](int cursor, unsigned int uin) {
        ZorOdariZoneProto::TResponseFriends r;
        r.iCursor = cursor;
        // Gives each page its own header value, 100 for cursor 0 and 120 for cursor 20, to show
        // which header the model kept.
        r.iTag2 = cursor + 100;
        ZorOdariZoneProto::TGameFriendInfo f;
        f.uUin = uin;
        r.vecFriends = {f};
        nuv::KroOutput o;
        r.writeTo(o);
        return o;
    };
    push(85008, page(0, 1));
    push(85008, page(20, 2));
    auto* held = FriendsInfoModel::Get()->getFriendsInfo();
    ASSERT_EQ(held->vecFriends.size(), 2u);
    EXPECT_EQ(held->iTag2, 100);  // the first page's header stays
    EXPECT_EQ(countMsg(MSG_FRIEND_LIST), 2);
    push(85008, page(0, 3));
    // The pointer from before is used again, so the model must refill the same object and not swap
    // in a new one. The list shrinks from two friends to one.
    ASSERT_EQ(held->vecFriends.size(), 1u);
    EXPECT_EQ(held->vecFriends[0].uUin, 3u);
}

// Follows a campaign result through its life: it is written to local storage when reported, sent
// again at each login while unconfirmed, and dropped once the 85013 reply arrives.
TEST_F(CommandFixture, CampaignResultIsStoredResentOnLoginConfirmedAndCleared) {
    ZorOdariZoneProto::TPVEGameResult result;
    result.iTag0 = 3;
    result.iTag1 = 1;
    result.iTag2 = 2;
    result.lTag3 = 40;
    result.lTime = 1700000000;
    // Puts rank-up data in place first, so that the false result further down shows that reporting
    // a new game clears it.
    RankUpInfoModel::Get()->setRankUpInfo(1, 2, 3, {ZorOdariZoneProto::SingleUpInfo()});
    // The campaign screens pass the open-platform type, not the account kind.
    session->reportPVEGameResult(10001, 7, {result});
    ASSERT_TRUE(pump([&] { return sawCommand(85013); }));
    EXPECT_FALSE(RankUpInfoModel::Get()->isRankUp());
    // The key uses the session's own account kind. The 7 passed in the call must not get into it,
    // or the next login would look under another key and find nothing.
    const std::string key = pveResultKey(10001, session->getAccountKind());
    // Each result is stored as its five numbers separated by commas and closed by "|": 3, 1, 2, 40
    // and then the time.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(key.c_str()),
              "3,1,2,40,1700000000|");

    // Unconfirmed: the next login sends it again.
    relogin();
    Bytes body;
    // relogin() cleared the log before it connected, so this 85013 is the resend and not the first
    // report.
    ASSERT_TRUE(requestBody(85013, body));
    nuv::KroInput in(body.data(), static_cast<unsigned>(body.size()));
    std::vector<ZorOdariZoneProto::TPVEGameResult> sent;
    in.read(sent, 0, true);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].lTag3, 40);

    ZorOdariZoneProto::TResponseReportPVEResult confirm;
    confirm.iTag2 = 1;
    ZorOdariZoneProto::SingleUpInfo up;
    up.tUserID.uUin = 5;
    confirm.vecUpInfo = {up};
    nuv::KroOutput reply;
    confirm.writeTo(reply);
    push(85013, reply);
    // The default "x" would come back if the key had no entry at all, so the comparison also tells
    // a missing entry from a stored one.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(key.c_str(), "x"), "");
    EXPECT_TRUE(RankUpInfoModel::Get()->isRankUp());

    relogin();
    // relogin() returns as soon as 89005 is seen. Settling gives a resend the time to appear,
    // without which the check for its absence could pass too early.
    settle();
    EXPECT_FALSE(sawCommand(85013));
}

std::string md5Hex(const std::string& text) {
    MD5_CTX ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, reinterpret_cast<const unsigned char*>(text.data()),
              static_cast<unsigned int>(text.size()));
    unsigned char d[16];
    MD5Final(d, &ctx);
    return bytesToHexString(d, 16);
}

// Opens the file in binary mode so that the bytes match what was written on every platform. A file
// that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST_F(CommandFixture, UpdateDocumentIsTrustedOnlyWhenItMatchesItsDigest) {
    const std::string dir = Utils::getWritableDir();
    // Pushes an 85018 reply for the update document. Result 0 comes with a new document and its
    // digest, and result 11 says that the stored copy is current.
    auto resource = [&](int result, const std::string& content, const std::string& md5) {
        ZorOdariZoneProto::TResponseResource r;
        r.iResult = result;
        r.sFileName = "UpdateGame.xml";
        r.sContent = content;
        r.sMD5 = md5;
        nuv::KroOutput o;
        r.writeTo(o);
        push(85018, o);
    };
    auto doc = [](const char* version) {
        return std::string("<MIC><xqUpdateInfoAndroid><CurrVersion>") + version +
               "</CurrVersion></xqUpdateInfoAndroid></MIC>";
    };
    // Gives an empty string when no update info has been loaded, so a missing document shows up as
    // a failed comparison and not as a crash.
    auto current = [] {
        UpdateInfo* info = CUpdateGameHelper::Get()->getUpdateInfo();
        return info ? info->currVersion : std::string();
    };
    const std::string first = doc("1.1");
    resource(0, first, md5Hex(first));
    EXPECT_EQ(readFile(dir + "UpdateGame.xml"), first);
    EXPECT_EQ(readFile(dir + "UpdateGame.md5"), md5Hex(first));
    EXPECT_EQ(current(), "1.1");

    // A document that does not match its digest leaves the old one and its digest.
    resource(0, doc("6.6"), md5Hex(first));
    EXPECT_EQ(readFile(dir + "UpdateGame.xml"), first);
    EXPECT_EQ(readFile(dir + "UpdateGame.md5"), md5Hex(first));
    EXPECT_EQ(current(), "1.1");

    // "Current": the stored document is read again.
    const std::string stored = doc("2.2");
    // Version 2.2 is written past the session, so it can be reported only if the file is read
    // again. Each temporary stream closes at the end of its statement, which puts the data on disk
    // before the reply is pushed.
    std::ofstream(dir + "UpdateGame.xml", std::ios::binary) << stored;
    std::ofstream(dir + "UpdateGame.md5", std::ios::binary) << md5Hex(stored);
    resource(11, "", "");
    EXPECT_EQ(current(), "2.2");
}

TEST_F(CommandFixture, ScoreDocumentReplyFillsTheDistribution) {
    ZorOdariZoneProto::TResponseResource r;
    r.sFileName = "RankRanged.ini";
    // RangeNum must match the number of Ranged sections, which are numbered from 0.
    r.sContent =
        "<Root><Main>RangeNum=2\n</Main><Ranged0>Low=0\nHigh=100\nNum=50\n</Ranged0>"
        "<Ranged1>Low=100\nHigh=200\nNum=50\n</Ranged1></Root>";
    nuv::KroOutput o;
    r.writeTo(o);
    push(85018, o);
    // The score 150 is above all 50 users of the first range and halfway through the second, which
    // adds 25 of its 50. That is 75 of 100 users, written with two decimals.
    EXPECT_EQ(RankRangeModel::Get()->getRankRange(150), "75.00%");
}

}  // namespace
}  // namespace sessiontest
