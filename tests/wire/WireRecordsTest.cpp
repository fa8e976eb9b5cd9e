// Protocol records against hand-written bytes: what the client sends, what it must accept
// from the server, and what each reset keeps.
#include <gtest/gtest.h>

#include <sstream>

#include "WireTestUtil.h"
#include "wire/GameState.h"
#include "wire/ZorOdariClientConfig.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariPlayProto.h"
#include "wire/ZorOdariZoneProto.h"

using namespace wiretest;
using namespace ZorOdariCommProto;
using namespace ZorOdariZoneProto;
using namespace ZorOdariPlayProto;

namespace {

// A login-time request envelope: version 1, user 4,000,000,000, platform 10001, sequence 7,
// enciphered body 10 20 of command 86001.
const char* const kPackage =
    "00 01 1c 2c 33 00 00 00 00 ee 6b 28 00 46 02 61 62 50 01 61 27 11 70 07 80 01 "
    "9a 0a 0c 12 00 01 4f f1 2c 0b 1d 00 00 02 10 20 0b "
    "ac b6 00 c6 01 63 d6 00";

// The C++ side of kPackage. Fields not set here still appear in the bytes: 1c and 2c are tags 1
// and 2 holding zero, which needs no value byte, and b6 00 is tag 11 with an empty string.
TPackage samplePackage() {
    TPackage p;
    p.iVersion = 1;
    // Too large for a signed 32-bit integer, so it travels in the eight-byte form: 33 00 00 00 00
    // ee 6b 28 00, where ee6b2800 hex is 4,000,000,000.
    p.uUin = 4000000000u;
    p.sOpenID = "ab";
    p.iZoneID = 1;
    p.iPlatform = 10001;
    p.iSeq = 7;
    p.iFlag = 1;
    // In the bytes this is 12 00 01 4f f1, tag 1 in the four-byte form, inside the head record
    // that opens with 0a and closes with 0b.
    p.stMsg.stHead.iCmd = 86001;
    p.stMsg.vecBody = {0x10, 0x20};
    p.sChannelID = "c";
    return p;
}

TEST(WirePackage, EnvelopeBytesBothWays) {
    EXPECT_EQ(encodeRecord(samplePackage()), kPackage);
    TPackage back = decodeRecord<TPackage>(kPackage);
    EXPECT_EQ(back, samplePackage());
    EXPECT_EQ(back.uUin, 4000000000u);
}

TEST(WirePackage, ServerEnvelopeNeedsTags0To9Only) {
    // Cut after the message: tags 10-13 absent.
    std::string head(kPackage);
    // "ac" is tag 10, the first one after the 0b that closes the message. The blank left at the
    // end does no harm, as unhex ignores blanks.
    std::string cut = head.substr(0, head.find("ac b6"));
    TPackage p = decodeRecord<TPackage>(cut);
    EXPECT_EQ(p.stMsg.stHead.iCmd, 86001);
    EXPECT_EQ(p.sChannelID, "");

    std::string noFlag = cut;
    // Six characters are tag 8, its value and the blanks after them, so tag 9 now directly follows
    // tag 7.
    noFlag.erase(noFlag.find("80 01 "), 6);
    EXPECT_EQ(outcome([&] {
                  decodeRecord<TPackage>(noFlag);
                  return std::string();
              }),
              "KroDecodeRequireNotExist: require field not exist, tag: 8");
}

TEST(WirePackage, ResetLeavesTheMessage) {
    TPackage p = samplePackage();
    // Scalars and strings return to their defaults but the nested message stays, so a caller who
    // reuses a package has to clear stMsg separately.
    p.resetDefautlt();
    EXPECT_EQ(p.uUin, 0u);
    EXPECT_EQ(p.iFlag, 0);
    EXPECT_EQ(p.sChannelID, "");
    EXPECT_EQ(p.stMsg, samplePackage().stMsg);
}

TEST(WirePackage, UnknownFieldInsideTheHeadIsSkipped) {
    // 56 01 7a is a string at tag 5, which the head does not know. The reader has to step over it
    // to the closing 0b, or the empty body at tag 1 (1d 00 0c) would be read from the wrong place.
    TMsg m = decodeRecord<TMsg>("0a 0c 10 01 2c 56 01 7a 0b 1d 00 0c");
    EXPECT_EQ(m.stHead.iCmd, 1);
    EXPECT_TRUE(m.vecBody.empty());
}

// Required tags 0-14 of a player: uin 0, name "A", points 3,000,000,000, 5 wins, status 2.
const char* const kPlayerRequired =
    "0a 0c 16 00 2c 3c 0b 16 01 41 26 00 33 00 00 00 00 b2 d0 5e 00 "
    "40 05 5c 6c 7c 8c 9c ac bc cc dc e0 02";

// Nested records that are absent must compare equal to freshly built ones, and plain optional
// fields must hold their defaults. The last required field, e0 02, is tag 14 with status 2.
TEST(WirePlayer, OptionalTagsMissing) {
    TPlayerInfo p = decodeRecord<TPlayerInfo>(kPlayerRequired);
    EXPECT_EQ(p.sName, "A");
    EXPECT_EQ(p.lPoints, 3000000000LL);
    EXPECT_EQ(p.iWinCount, 5);
    EXPECT_EQ(p.ePlayerStatus, E_PLAYER_STATUS_PLAYING);
    EXPECT_EQ(p.iRankPoint, 0);
    EXPECT_FALSE(p.bMask);
    EXPECT_EQ(p.stPVEInfo, TPlayerPVEInfo());
    EXPECT_EQ(p.stItemList, TItemList());
}

TEST(WirePlayer, OptionalAfterTheEndOfANestedRecordStaysOutside) {
    // Campaign part with only its level (tag 1 missing inside), then bMask at tag 20.
    TPlayerInfo p =
        decodeRecord<TPlayerInfo>(std::string(kPlayerRequired) + " fa 13 00 05 0b f0 14 01");
    // Tags from 15 up do not fit in half a byte: the high half is then f and the tag follows in
    // its own byte. So fa 13 opens a record at tag 19, and f0 14 01 is tag 20 with value 1.
    // Looking for the missing tag 1 inside the record must stop at 0b; running past it would
    // swallow bMask.
    EXPECT_EQ(p.stPVEInfo.iCurrentPVELevel, 5);
    EXPECT_TRUE(p.stPVEInfo.vecLevelInfo.empty());
    EXPECT_TRUE(p.bMask);
}

// Every field gets a value other than its default first. Those repeated in expected survive the
// reset; name, points, draws, weekly wins, mask and winning run must go back to their defaults, or
// the final comparison fails.
TEST(WirePlayer, ResetKeepsIdentityStatusAndParts) {
    TPlayerInfo p;
    p.tUserID.uUin = 9;
    p.sName = "n";
    p.lPoints = 3;
    p.iTotalEqual = 4;
    p.ePlayerStatus = 1;
    p.iWeeklyWinCount = 6;
    p.bMask = true;
    p.iContinuousWin = 2;
    p.stPVEInfo.iCurrentPVELevel = 8;
    p.stBarrierInfo.iCurrentLevel = 3;
    p.stItemList.vecItems.resize(1);
    p.resetDefautlt();
    TPlayerInfo expected;
    expected.tUserID.uUin = 9;
    expected.ePlayerStatus = 1;
    expected.stPVEInfo.iCurrentPVELevel = 8;
    expected.stBarrierInfo.iCurrentLevel = 3;
    expected.stItemList.vecItems.resize(1);
    EXPECT_EQ(p, expected);
}

TEST(WirePlayer, Display) {
    std::ostringstream os;
    TPlayerInfo().display(os, 0);
    std::string text = os.str();
    // A nested record prints its name and an opening brace on one line, with its fields below.
    EXPECT_EQ(text.substr(0, text.find('\n')), "tUserID: {");
    EXPECT_NE(text.find("\nbMask: F\n"), std::string::npos);

    TBarrierInfo b;
    b.iCurrentLevel = 3;
    b.lUpdateTime = 10;
    TBarrierBuffInfo buff;
    buff.iBuffID = 1;
    buff.iNum = 2;
    buff.iLeftCount = 3;
    b.vecBarrierBuffInfo = {buff};
    std::ostringstream bs;
    // Level 1 means one leading tab. A list prints its size and a bracket, its elements' braces
    // stand one tab deeper than the list's name, and their fields one deeper again, so iBuffID has
    // three tabs.
    b.display(bs, 1);
    EXPECT_EQ(bs.str(),
              "\tiCurrentLevel: 3\n\tlUpdateTime: 10\n\tiLastMatchRank: 0\n\tiPrimaryNum: 0\n"
              "\tiTopFiveNum: 0\n\tvecBarrierBuffInfo: 1, [\n\t\t{\n\t\t\tiBuffID: 1\n"
              "\t\t\tiNum: 2\n\t\t\tiLeftCount: 3\n\t\t}\n\t]\n\tiContinuousWin: 0\n"
              "\tiTopPoint: 0\n");

    TPlayerInfo p;
    p.tUserID.uUin = 4000000000u;
    std::ostringstream ps;
    p.display(ps, 0);
    // Above the signed 32-bit range, so this also shows that uUin is printed as an unsigned
    // number.
    EXPECT_NE(ps.str().find("tUserID: {\n\tuUin: 4000000000\n\tsOpenID: \n"), std::string::npos);
    // An empty list stays on a single line. Its one tab comes from standing inside a nested record
    // of the player.
    EXPECT_NE(ps.str().find("\n\tvecLevelInfo: 0, []\n"), std::string::npos);
}

// Since the flags default to true, false has to be sent explicitly: 0c, 2c and 4c are tags 0, 2
// and 4 holding zero.
TEST(WireRelation, AllFiveFlagsRequiredAndTrueByDefault) {
    UserRelationInfo r = decodeRecord<UserRelationInfo>("0c 10 01 2c 30 01 4c");
    EXPECT_FALSE(r.bTag0);
    EXPECT_TRUE(r.bFollowing);
    EXPECT_FALSE(r.bTag2);
    EXPECT_TRUE(r.bBlocked);
    EXPECT_FALSE(r.bTag4);
    EXPECT_TRUE(UserRelationInfo().bTag2);
    // Without 4c the last flag is missing, and its default does not stand in for it. This message
    // ends in a full stop while the one for the envelope's tag 8 does not; both are compared
    // exactly.
    EXPECT_EQ(outcome([] {
                  decodeRecord<UserRelationInfo>("0c 10 01 2c 30 01");
                  return std::string();
              }),
              "KroDecodeRequireNotExist: require field not exist, tag: 4.");
}

// The shortest reply accepted: 0c is tag 0 with zero and 10 05 is tag 1, the uin. Fields after
// that fall back to zero, empty or false.
TEST(WireLobby, LoginReplyOfTags0And1) {
    TResponseLogin r = decodeRecord<TResponseLogin>("0c 10 05");
    EXPECT_EQ(r.uUin, 5u);
    EXPECT_EQ(r.iGameState, 0);
    EXPECT_EQ(r.sSessionKey, "");
    EXPECT_FALSE(r.bOnlineNumFlag);
    EXPECT_FALSE(r.bShowAdBtn);
}

TEST(WireLobby, FriendEntryWithoutTags7To11) {
    // The state at tag 5 holds two records: 0a 0c 1c 0b, then 1a 00 03 10 06 2c 3c 4c 0b, whose 3
    // is the game state and 6 the zone. The second 0b closes tag 5 itself, and 6c is tag 6.
    const char* bytes =
        "0c 16 00 2c 36 01 4e 46 00 5a 0a 0c 1c 0b 1a 00 03 10 06 2c 3c 4c 0b 0b 6c";
    TGameFriendInfo f;
    f.stBarrierInfo.iCurrentLevel = 7;
    // Set to the opposite of the defaults, so that the checks below prove readFrom resets the
    // record before it reads.
    f.bTag7 = f.bTag8 = f.bCanGive = false;
    f.iTag9 = 4;
    std::vector<char> b = unhex(bytes);
    nuv::KroInput is(b.data(), static_cast<unsigned>(b.size()));
    f.readFrom(is);
    EXPECT_EQ(f.sNick, "N");
    EXPECT_EQ(f.stState.stUserGameState.iGameState, GameState::E_GAME_STATE_WATCHING);
    EXPECT_EQ(f.stState.stUserGameState.iZoneID, 6);
    EXPECT_TRUE(f.bTag7);
    EXPECT_TRUE(f.bTag8);
    EXPECT_TRUE(f.bCanGive);
    EXPECT_EQ(f.iTag9, 0);
    // A nested record absent from the bytes keeps what it held before, unlike the plain fields.
    // Decoding into a used object can therefore leave old nested data behind.
    EXPECT_EQ(f.stBarrierInfo.iCurrentLevel, 7);
}

TEST(WireLobby, RankProfileFilterAndResourceDefaults) {
    // Only the nick and an empty string at tag 1 are sent, so the two missing flags take their
    // default of true.
    TPlayerRankPrifileInfo prof = decodeRecord<TPlayerRankPrifileInfo>("06 01 4e 16 00");
    EXPECT_EQ(prof.sNick, "N");
    EXPECT_TRUE(prof.bTag2);
    EXPECT_TRUE(prof.bTag3);

    TRankFilter filter = decodeRecord<TRankFilter>("00 03");
    EXPECT_EQ(filter.eFilterType, 3);
    EXPECT_EQ(filter.iValue1, 0);
    EXPECT_EQ(filter.iValue2, 0);

    TResponseResource res = decodeRecord<TResponseResource>("0c 16 01 61 26 01 62");
    EXPECT_EQ(res.sFileName, "a");
    EXPECT_EQ(res.sContent, "b");
    EXPECT_EQ(res.sMD5, "");
}

TEST(WireRequests, BytesOfWhatTheClientSends) {
    TRequestFriendsRank rank;
    rank.iRankType = 2;
    rank.iCount = 20;
    rank.iStart = -1;
    TRankRule r1, r2;
    r1.eRuleType = 1;
    r2.eRuleType = 3;
    r2.iValue = 1;
    rank.vecRules = {r1, r2};
    TRankFilter f;
    f.eFilterType = 2;
    f.iValue1 = 5;
    rank.vecFilters = {f};
    // Lists start with type 9 and their count: 39 00 02 is tag 3 with two elements, each wrapped
    // in 0a and 0b. Zero fields are written too, as 1c in the first rule shows, and -1 fits in one
    // byte as ff.
    EXPECT_EQ(encodeRecord(rank),
              "00 02 10 14 20 ff 39 00 02 0a 00 01 1c 0b 0a 00 03 10 01 0b 49 00 01 0a 00 02 "
              "10 05 2c 0b");

    TRequestSitDown sit;
    sit.shZoneID = 3;
    sit.shMode = 4;
    sit.sPassword = "pw";
    sit.stFriendTable.uUin = 4000000000u;
    sit.stFriendTable.iOpenPlatType = 1;
    // The mode 4 is 40 04 at tag 4, the password is tag 6, and the friend's table is a nested
    // record from 7a to 0b. Unset fields between them are sent as zeros or as the empty string 56
    // 00.
    EXPECT_EQ(encodeRecord(sit),
              "00 03 1c 2c 3c 40 04 56 00 66 02 70 77 7a 03 00 00 00 00 ee 6b 28 00 10 01 0b");

    TRequestResource resource;
    resource.sFileName = "RankRanged.ini";
    // A string carries its length before its text: 0e is the 14 characters of the file name. The
    // second string is empty but still sent, as 16 00.
    EXPECT_EQ(encodeRecord(resource), "06 0e 52 61 6e 6b 52 61 6e 67 65 64 2e 69 6e 69 16 00");

    TRequestTalkOnTable talk;
    talk.sVoiceFile = "Male_00";
    EXPECT_EQ(encodeRecord(talk), "06 00 16 07 4d 61 6c 65 5f 30 30");

    // A user identity inside a request: a record at tag 0.
    TUserID id;
    id.uUin = 4000000000u;
    id.sOpenID = "o";
    id.iOpenPlatType = 2;
    nuv::KroOutput os;
    os.write(id, 0);
    // Writing a record under a tag adds the enclosing 0a and 0b. writeTo and readFrom handle the
    // bare fields, so the decode below gets the same bytes without that pair.
    EXPECT_EQ(hex(os), "0a 03 00 00 00 00 ee 6b 28 00 16 01 6f 20 02 3c 0b");
    EXPECT_EQ(decodeRecord<TUserID>("03 00 00 00 00 ee 6b 28 00 16 01 6f 20 02 3c").uUin,
              4000000000u);
}

TEST(WireTable, SitDownReplyWithoutTags8To11) {
    // 79 00 01 announces one player at tag 7. In the second row the first 0a opens that player and
    // the next one its user identity, so the 0b in the middle closes the identity and the last one
    // the player.
    TResponseSitDown r = decodeRecord<TResponseSitDown>(
        "0c 10 01 20 05 30 02 40 01 56 00 6c 79 00 01 "
        "0a 0a 0c 16 00 2c 3c 0b 16 01 41 26 00 3c 4c 5c 6c 7c 8c 9c ac bc cc dc e0 01 0b");
    EXPECT_EQ(r.shZoneID, 1);
    EXPECT_EQ(r.shTableID, 5);
    EXPECT_EQ(r.shSeatID, 1);
    // ASSERT, because vecPlayers[0] is read next.
    ASSERT_EQ(r.vecPlayers.size(), 1u);
    EXPECT_EQ(r.vecPlayers[0].sName, "A");
    EXPECT_EQ(r.vecPlayers[0].ePlayerStatus, 1);
    EXPECT_TRUE(r.vecViewers.empty());
    EXPECT_EQ(r.stWatched.uUin, 0u);
}

TEST(WireTable, SitDownReplyListIsResizedToTheCount) {
    TResponseSitDown r;
    r.vecPlayers.resize(3);
    r.vecViewers.resize(2);
    r.iResult = 5;
    // 79 0c is the player list with a count of zero. A list that is present replaces the old
    // contents, so three players become none.
    std::vector<char> b = unhex("0c 1c 2c 3c 4c 56 00 6c 79 0c");
    nuv::KroInput is(b.data(), static_cast<unsigned>(b.size()));
    r.readFrom(is);
    EXPECT_EQ(r.iResult, 0);
    EXPECT_TRUE(r.vecPlayers.empty());
    EXPECT_EQ(r.vecViewers.size(), 2u);  // absent: the reset keeps lists
}

TEST(WirePlay, GameEventSkipsAnExtraTag3) {
    // The string "abc" at tag 3 has to be skipped by its length to reach tag 4, where 4d 00 00 01
    // 7f is a byte list of length one.
    TGameEvent e = decodeRecord<TGameEvent>("00 11 1c 2c 36 03 61 62 63 4d 00 00 01 7f");
    EXPECT_EQ(e.shType, 17);
    EXPECT_EQ(e.vecData, std::vector<char>{0x7f});
}

TEST(WirePlay, ChatNoticeWithoutVoice) {
    // The sender at tag 0 needs the eight-byte form, as 3,000,000,000 is beyond the signed 32-bit
    // range. The bytes end after the text at tag 2, so the voice file stays empty.
    TNotifyTalkOnTable n =
        decodeRecord<TNotifyTalkOnTable>("03 00 00 00 00 b2 d0 5e 00 1c 26 02 68 69");
    EXPECT_EQ(n.lSenderUin, 3000000000LL);
    EXPECT_EQ(n.sChatText, "hi");
    EXPECT_EQ(n.sVoiceFile, "");
}

TEST(WireConfig, Defaults) {
    ZorOdariClientConfig::TPVELevel level;
    level.iPhysicalVal = 1;
    level.sPrompt = "p";
    level.resetDefautlt();
    EXPECT_EQ(level, ZorOdariClientConfig::TPVELevel());
    // Equality with a new object does not show what the default is, so the zero is checked on its
    // own.
    EXPECT_EQ(level.iPhysicalVal, 0);
    ZorOdariClientConfig::TPiecesConfig pieces;
    EXPECT_EQ(pieces.iTag0, 0);
    EXPECT_TRUE(pieces.vecPiecesInfo.empty());
}

}  // namespace
