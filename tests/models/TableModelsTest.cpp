// The current-table model's room events and invitation texts, and the invitation parser.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "models/GameInfoModel.h"
#include "models/InviteModel.h"
#include "models/LoginModel.h"
#include "wire/KroStream.h"

namespace {

using ZorOdariCommProto::TPlayerInfo;

TPlayerInfo player(unsigned int uin, const char* name) {
    TPlayerInfo p;
    p.tUserID.uUin = uin;
    p.sName = name;
    return p;
}

class TableModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ManageMsg::Get()->removeMsgAll();
        // The uin is set before the sit-down reply, so that player 100 is known as the own player
        // when room events arrive.
        LoginModel::Get()->setUin(100);
        GameInfoModel::Get()->clearAccountData();
        GameInfoModel::setLoginTypeSource(nullptr);
        ZorOdariZoneProto::TResponseSitDown r;
        r.shZoneID = 4;
        r.shTableID = 12;
        r.shTablePos = 3;
        r.shSeatID = 0;
        r.vecPlayers = {player(100, "me")};
        GameInfoModel::Get()->onResponseSitDown(r);
        // Drops what the setup itself posted, so that last() shows only messages caused by the
        // test's events.
        ManageMsg::Get()->removeMsgAll();
    }
    void TearDown() override {
        ManageMsg::Get()->removeMsgAll();
        GameInfoModel::Get()->clearAccountData();
        LoginModel::Get()->setUin(0);
    }

    // Takes the path of a real event: fill writes the tagged fields of the body, the bytes are
    // copied into vecData, and the model decodes them again. Tags and integer widths in fill
    // therefore have to match what onRoomEvent reads for that type.
    static void room(short type, short seat, const std::function<void(nuv::KroOutput&)>& fill) {
        nuv::KroOutput inner;
        fill(inner);
        ZorOdariPlayProto::TRoomEvent e;
        e.shType = type;
        e.shSeatID = seat;
        const char* p = static_cast<const char*>(inner.getBuffer());
        e.vecData.assign(p, p + inner.getLength());
        GameInfoModel::Get()->onRoomEvent(e);
    }
    // An arrival is type 0, with the player under tag 0 and the position flag under tag 1: 0 puts
    // the player at the front, 1 at the end.
    static void arrive(short seat, const TPlayerInfo& p, short atEnd) {
        room(0, seat, [&](nuv::KroOutput& o) {
            o.write(p, 0);
            o.write(atEnd, 1);
        });
    }
    static const Msg* last() { return ManageMsg::Get()->getLastMsg(); }
    // Uses the stored length, since message data need not end with a zero byte. A missing message
    // or missing data gives an empty string.
    static std::string dataOf(const Msg* m) {
        return m && m->data ? std::string(reinterpret_cast<char*>(m->data), m->len) : "";
    }
    static std::vector<unsigned int> seated() {
        std::vector<unsigned int> out;
        for (auto& p : *GameInfoModel::Get()->getPlayerInfos()) out.push_back(p.tUserID.uUin);
        return out;
    }
};

TEST_F(TableModelTest, ArrivalsGoFirstOrLastAndReplaceTheSameUin) {
    arrive(1, player(200, "甲"), 0);
    EXPECT_EQ(seated(), (std::vector<unsigned int>{200, 100}));
    ASSERT_EQ(last()->id, MSG_PLAYER_ENTER);
    EXPECT_EQ(last()->param, 200u);
    EXPECT_EQ(dataOf(last()), "甲");
    arrive(1, player(300, "乙"), 1);
    EXPECT_EQ(seated(), (std::vector<unsigned int>{200, 100, 300}));
    // Uin 200 is already seated, so the entry is overwritten in place: the flag asking for the end
    // has no effect, and only the name changes.
    arrive(1, player(200, "丙"), 1);
    EXPECT_EQ(seated(), (std::vector<unsigned int>{200, 100, 300}));
    EXPECT_EQ(GameInfoModel::Get()->getPlayerInfo(200)->sName, "丙");

    // Seat 100 marks a viewer here. Viewers go into a list of their own and are announced with
    // another message.
    arrive(100, player(400, "看客"), 0);
    ASSERT_EQ(last()->id, MSG_VIEWER_ENTER);
    EXPECT_EQ(GameInfoModel::Get()->getViewerInfos()->size(), 1u);
}

TEST_F(TableModelTest, LeavesRemoveTheListedAndMyOwnResetsTheTableCopy) {
    arrive(1, player(200, "甲"), 1);
    // A departure is type 1 with the user under tag 1; the model finds the player by that uin.
    auto leave = [](short seat, unsigned int uin) {
        room(1, seat, [uin](nuv::KroOutput& o) {
            ZorOdariCommProto::TUserID who;
            who.uUin = uin;
            o.write(static_cast<short>(0), 0);
            o.write(who, 1);
        });
    };
    leave(1, 200);
    EXPECT_EQ(last()->id, MSG_PLAYER_LEAVE);
    EXPECT_EQ(last()->param, 200u);
    // The departed player is kept as a copy, so the name and data can still be shown after the
    // removal from the list.
    EXPECT_EQ(GameInfoModel::Get()->getKickedPlayerInfo()->tUserID.uUin, 200u);
    leave(1, 999);  // not listed: posted without data
    EXPECT_EQ(last()->param, 0u);
    EXPECT_EQ(last()->len, 0);
    arrive(1, player(200, "甲"), 1);
    // My own departure resets table and zone to 0 but removes only my entry; the opponent stays in
    // the list.
    leave(0, 100);
    EXPECT_EQ(seated(), (std::vector<unsigned int>{200}));
    EXPECT_EQ(GameInfoModel::Get()->getTableID(), 0);
    EXPECT_EQ(GameInfoModel::Get()->getZoneID(), 0);
}

TEST_F(TableModelTest, RemovalOfMyOwnSeatTakesTheOpponentAndPostsZero) {
    arrive(1, player(200, "甲"), 1);
    // Type 2 carries the seat under tag 0 and an int reason under tag 2. Tag 1 is left out, which
    // the reader accepts.
    room(2, 0, [](nuv::KroOutput& o) {
        o.write(static_cast<short>(0), 0);
        o.write(7, 2);
    });
    ASSERT_EQ(last()->id, MSG_PLAYER_KICKED);
    EXPECT_EQ(last()->param, 0u);
    ASSERT_EQ(last()->len, 4);
    int reason = 0;
    // The data is a plain byte buffer, so the int is copied out instead of being read through a
    // cast pointer.
    std::memcpy(&reason, last()->data, 4);
    EXPECT_EQ(reason, 7);
    EXPECT_EQ(seated(), (std::vector<unsigned int>{100}));
    EXPECT_EQ(GameInfoModel::Get()->getKickedPlayerInfo()->tUserID.uUin, 200u);
}

TEST_F(TableModelTest, OfflineAndReadyEventsMarkTheRightPlayer) {
    arrive(1, player(200, "甲"), 1);
    // The body and the event both name seat 1. Going offline sets status 4, and the seat is posted
    // as the parameter.
    room(3, 1, [](nuv::KroOutput& o) { o.write(static_cast<short>(1), 0); });
    EXPECT_EQ(last()->param, 1u);
    EXPECT_EQ(GameInfoModel::Get()->getOtherPlayerInfo()->ePlayerStatus, 4);
    // A ready event needs no body: the seat in the event is enough, and status 1 replaces the
    // offline 4.
    room(4, 1, [](nuv::KroOutput&) {});
    EXPECT_EQ(last()->id, MSG_PLAYER_READY);
    EXPECT_EQ(GameInfoModel::Get()->getOtherPlayerInfo()->ePlayerStatus, 1);
    room(3, 0, [](nuv::KroOutput& o) { o.write(static_cast<short>(0), 0); });
    EXPECT_EQ(last()->param, 0u);
    EXPECT_EQ(GameInfoModel::Get()->getMyPlayerInfo()->ePlayerStatus, 4);
}

TEST_F(TableModelTest, TruncatedRoomEventThrowsForTheSessionToDrop) {
    ZorOdariPlayProto::TRoomEvent e;
    e.shType = 0;
    e.vecData = {0x0a};
    // One byte cannot hold a player, so decoding fails before the list is touched. The exception
    // leaves onRoomEvent, and whoever calls it has to catch it.
    EXPECT_ANY_THROW(GameInfoModel::Get()->onRoomEvent(e));
    EXPECT_EQ(seated(), (std::vector<unsigned int>{100}));
}

TEST_F(TableModelTest, InvitationTextsCarryTableAndPassword) {
    GameInfoModel::setLoginTypeSource([] { return 100; });
    // The leading 100 is the uin, which happens to equal the login type; that type becomes the 1
    // after it. Then come zone 4, table 12, the password and the table position 3, not the seat 0.
    EXPECT_EQ(GameInfoModel::Get()->genInviteJoinString(),
              "100-1-4-12-" + GameInfoModel::INVITE_PASSWORD + "-3");
    GameInfoModel::setLoginTypeSource([] { return 101; });
    EXPECT_EQ(GameInfoModel::platformCode(), 0);
    GameInfoModel::setLoginTypeSource([] { return 102; });
    // Login types 100 and 101 map to 1 and 0; the unknown 102 gives -1.
    EXPECT_EQ(GameInfoModel::platformCode(), -1);
    EXPECT_FALSE(GameInfoModel::INVITE_PASSWORD.empty());
}

struct KV {
    std::string key, value;
};
// Offers the members that parseInviteInfo works on. The record is changed by the call, which
// empties the texts it has used, so it must not be const.
struct Wakeup {
    int platform = 0;
    std::string open_id, messageExt;
    std::vector<KV> extInfo;
};

TEST(InviteModelTest, TableInvitationFromTheSecondPlatformIsTakenOutOfTheRecord) {
    InviteModel* m = InviteModel::Get();
    m->clearWakeupInviteInfo();
    Wakeup w;
    w.platform = 2;
    w.open_id = "wake";
    // The key occurs twice: the later value is the one parsed, yet both are emptied. The uin
    // 4000000000 is above the signed 32-bit limit of 2147483647 and so checks that it is read as
    // unsigned.
    w.extInfo = {{"platformdata", "old"}, {"x", "y"}, {"platformdata", "4000000000-1-4-12-pw-3"}};
    m->parseInviteInfo(w);
    EXPECT_EQ(m->getWakeupOpenId(), "wake");
    EXPECT_EQ(m->getUin(), 4000000000u);
    EXPECT_EQ(m->getZone(), 4);
    EXPECT_EQ(m->getTable(), 12);
    EXPECT_EQ(m->getPassword(), "pw");
    EXPECT_EQ(m->getSeat(), 3);
    // The text ends after its sixth field, so the kind keeps its reset value of -1, and the record
    // counts as a table invitation.
    EXPECT_EQ(m->getKind(), -1);
    EXPECT_TRUE(m->hasInviteToGame());
    EXPECT_TRUE(w.extInfo[0].value.empty());
    EXPECT_TRUE(w.extInfo[2].value.empty());
    EXPECT_EQ(w.extInfo[1].value, "y");
}

TEST(InviteModelTest, EnergyRequestKeepsAnOpenIdWithDashes) {
    InviteModel* m = InviteModel::Get();
    Wakeup w;
    w.platform = 1;
    // Platform 1 delivers its text in messageExt. The seventh field is the kind and the eighth the
    // time, too large for 32 bits; everything after that is the open id, whose dashes must not
    // split it further.
    w.messageExt = "77-1-0-0-0-0-0-1700000000123-ab-cd-ef";
    m->parseInviteInfo(w);
    EXPECT_TRUE(w.messageExt.empty());
    EXPECT_EQ(m->getKind(), 0);
    EXPECT_EQ(m->getTime(), 1700000000123LL);
    EXPECT_EQ(m->getOpenId(), "ab-cd-ef");
    EXPECT_FALSE(m->hasInviteToGame());
}

TEST(InviteModelTest, EmptyWakeupTextLeavesTheModelAndShortTextsKeepResetValues) {
    InviteModel* m = InviteModel::Get();
    // Gives the shared model a known uin first, so that the empty wakeup below can be seen to
    // leave it at 5.
    m->fromString("5-1-2-3-p-4");
    Wakeup w;
    w.platform = 1;
    m->parseInviteInfo(w);
    EXPECT_EQ(m->getUin(), 5u);
    // Too short for an invitation: the earlier 5 does not survive, and the fields go back to their
    // reset values, which for the unsigned uin is 0xFFFFFFFF.
    m->fromString("x-1");
    EXPECT_EQ(m->getUin(), 0xFFFFFFFFu);
    EXPECT_EQ(m->getZone(), -1);
    m->clearWakeupInviteInfo();
    EXPECT_FALSE(m->hasInviteInfo());
}

}  // namespace
