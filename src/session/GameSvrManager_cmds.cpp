// The command table: request builders and reply handlers of every command after the login.
#include <android/log.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "models/AreaInfoModel.h"
#include "models/FriendsInfoModel.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "models/RankInfoModel.h"
#include "models/RankRangeModel.h"
#include "models/RankUpInfoModel.h"
#include "session/GameSvrManager.h"
#include "session/StoredPveResults.h"
#include "util/CUpdateGameHelper.h"
#include "util/MD5Run.h"
#include "util/Utils.h"
#include "wire/ZorOdariPlayProto.h"

#define LOG_TAG "GameSvrManager"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

using ZorOdariZoneProto::TRequestFriendsRank;

namespace {

// Posts a message with no payload and the number in its last argument. That argument is unsigned,
// so a negative value wraps: -1 arrives as 4294967295 and the receiver has to convert it back to a
// signed int.
void post(int id, int param) {
    ManageMsg::Get()->appendMsg(id, 0, nullptr, static_cast<unsigned int>(param));
}

// Builds the user record shared by the follow and energy requests. The platform values are plain
// ints that sit next to each other, so swapping them at a call compiles without complaint.
ZorOdariCommProto::TUserID userId(unsigned int uin, const std::string& openId, int openPlatType,
                                  int mobilePlatType) {
    ZorOdariCommProto::TUserID id;
    id.uUin = uin;
    id.sOpenID = openId;
    id.iOpenPlatType = openPlatType;
    id.iMobilePlatType = mobilePlatType;
    return id;
}

// Brings a digest text to one form by dropping white space and lowering letters: " AB12" followed
// by a newline becomes "ab12". The casts to unsigned char are needed because isspace and tolower
// are undefined for negative char values.
std::string lowerHex(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// Gives the 16 digest bytes as 32 hex characters. HandleResourceRespData lowers only the received
// digest before comparing, so this text has to be in lower case already for a match.
std::string md5Of(const std::string& content) {
    MD5_CTX ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, reinterpret_cast<const unsigned char*>(content.data()),
              static_cast<unsigned int>(content.size()));
    unsigned char digest[16];
    MD5Final(digest, &ctx);
    return bytesToHexString(digest, 16);
}

}  // namespace

// A model that starts to hold data of the signed-in account needs a line here, or the next account
// would see it. The area list and the rank ranges are not cleared. From LoginModel only the game
// replay is dropped.
void GameSvrManager::clearAccountModels() {
    PlayerInfoModel::Get()->clearPlayerInfoData();
    FriendsInfoModel::Get()->clearFriendsInfo();
    RankInfoModel::Get()->clearRankInfoData();
    RankUpInfoModel::Get()->resetRankUpInfo();
    GameInfoModel::Get()->clearAccountData();
    PVEInfoModel::Get()->clearAccountData();
    LoginModel::Get()->clearGameReplay();
}

// ---- accounts, friends, ranks, campaign

void GameSvrManager::requestGetRelation(unsigned int uin, int value, const std::string& openId) {
    // The second argument of each write is the field's tag. Here the tags do not follow the
    // parameter order: openId has tag 1 and value tag 2. The uin is widened first, since one above
    // 2147483647 would turn negative as a 32-bit int.
    nuv::KroOutput body;
    body.write(static_cast<long long>(uin), 0);
    body.write(openId, 1);
    body.write(value, 2);
    sendRequest(CMD_GET_RELATION, body);
}

// The list is fetched in pages. When an answer arrives, its own iCursor, not the cursor passed
// here, decides whether the stored friends are cleared first.
void GameSvrManager::requestGetFriends(int kind, int count, int cursor) {
    nuv::KroOutput body;
    body.write(kind, 0);
    body.write(count, 1);
    body.write(cursor, 2);
    sendRequest(CMD_GET_FRIENDS, body);
}

void GameSvrManager::insertFriendsRankRule(TRequestFriendsRank& request, int type, int value) {
    ZorOdariZoneProto::TRankRule rule;
    rule.eRuleType = type;
    rule.iValue = value;
    request.vecRules.push_back(rule);
}

void GameSvrManager::insertFriendsRankFilters(TRequestFriendsRank& request, int type, int first,
                                              int second) {
    ZorOdariZoneProto::TRankFilter filter;
    filter.eFilterType = type;
    filter.iValue1 = first;
    filter.iValue2 = second;
    request.vecFilters.push_back(filter);
}

// All rank requests go out under one command id. HandleFriendsRankRespData therefore sorts the
// answers by rank type and first filter alone, and a new combination built here also needs a
// branch there, or its answer is dropped without a message.
void GameSvrManager::sendFriendsRank(const TRequestFriendsRank& request) {
    nuv::KroOutput body;
    request.writeTo(body);
    sendRequest(CMD_FRIENDS_RANK, body);
}

namespace {
// Starts a request with no rules and no filters; callers add those next. The types in use are 1,
// 2, 10000, 10001 and 1000 plus a level.
TRequestFriendsRank rankRequest(int type, int count, int cursor) {
    TRequestFriendsRank r;
    r.iRankType = type;
    r.iCount = count;
    r.iStart = cursor;
    return r;
}
}  // namespace

// Shares rank type 1 with two other requests. Its first filter, kind 1, is what leads the answer
// to the friends' campaign ranking.
void GameSvrManager::requestGetFriendsPVERank(int count, int cursor) {
    TRequestFriendsRank r = rankRequest(1, count, cursor);
    insertFriendsRankRule(r, 1, 0);
    insertFriendsRankRule(r, 2, 1);
    insertFriendsRankRule(r, 1, 3);
    insertFriendsRankFilters(r, 1);
    sendFriendsRank(r);
}

// The handler recognises this answer by type 2 alone, so the filter here plays no part in the
// routing.
void GameSvrManager::requestGetFriendsChessRank(int count, int cursor) {
    TRequestFriendsRank r = rankRequest(2, count, cursor);
    insertFriendsRankRule(r, 1, 0);
    insertFriendsRankRule(r, 3, 0);
    insertFriendsRankFilters(r, 1);
    sendFriendsRank(r);
}

void GameSvrManager::requestGetTodayMatchRank(int count, int cursor) {
    TRequestFriendsRank r = rankRequest(10000, count, cursor);
    insertFriendsRankRule(r, 1, 0);
    sendFriendsRank(r);
}

// The filter values 0 and 2 are matched exactly when the answer comes in. Changing either one here
// means changing the test in HandleFriendsRankRespData as well.
void GameSvrManager::requestGetFriendsPVELevelInfo(int count, int cursor) {
    TRequestFriendsRank r = rankRequest(1, count, cursor);
    insertFriendsRankRule(r, 1, 3);
    insertFriendsRankFilters(r, 3, 0, 2);
    sendFriendsRank(r);
}

// The level travels as the filter's second value, after a first value of 0. The handler tests the
// filter kind and that 0 but not the level, and the message it posts does not carry the level
// either.
void GameSvrManager::requestGetCurrentLevelFriends(int count, int level) {
    TRequestFriendsRank r = rankRequest(1, count, 0);
    insertFriendsRankRule(r, 1, 3);
    insertFriendsRankFilters(r, 2, 0, level);
    sendFriendsRank(r);
}

// The level is folded into the rank type: level 12 is sent as 1012, and the handler subtracts 1000
// to post 12. Only levels 0 to 8999 fit this scheme; level 9000 would give 10000, which is the
// type of today's ranking.
void GameSvrManager::requestGetPVEInfoByLevel(int count, int level) {
    TRequestFriendsRank r = rankRequest(1000 + level, count, 0);
    insertFriendsRankRule(r, 3, 0);
    insertFriendsRankFilters(r, 4);
    sendFriendsRank(r);
}

// Ignores both arguments: the request is fixed at 2000 entries starting from 0.
void GameSvrManager::requestGetMatchFriends(int, int) {
    TRequestFriendsRank r = rankRequest(10001, 2000, 0);
    insertFriendsRankRule(r, 1, 0);
    sendFriendsRank(r);
}

// Uses the same type, 10001, as requestGetMatchFriends. The level filter is what sends the answer
// to a separate list; without it the handler would take it for the unfiltered one. The first
// argument is not used and the count is fixed at 2000.
void GameSvrManager::requestGetMatchCurrentLevelFriends(int, int level) {
    TRequestFriendsRank r = rankRequest(10001, 2000, 0);
    insertFriendsRankRule(r, 3, 1);
    insertFriendsRankFilters(r, 2, 0, level);
    sendFriendsRank(r);
}

// The follow, unfollow, block and unblock requests have the same body, a user record at tag 0, and
// differ only in the command id.
void GameSvrManager::sendFollow(int cmd, unsigned int uin, const std::string& openId,
                                int openPlatType, int mobilePlatType) {
    nuv::KroOutput body;
    body.write(userId(uin, openId, openPlatType, mobilePlatType), 0);
    sendRequest(cmd, body);
}

void GameSvrManager::requesetAddFollow(unsigned int uin, const std::string& openId, int o, int m) {
    sendFollow(CMD_ADD_FOLLOW, uin, openId, o, m);
}

void GameSvrManager::requesetUnFollow(unsigned int uin, const std::string& openId, int o, int m) {
    sendFollow(CMD_UNFOLLOW, uin, openId, o, m);
}

void GameSvrManager::requesetBlockFollow(unsigned int uin, const std::string& openId, int o,
                                         int m) {
    sendFollow(CMD_BLOCK_FOLLOW, uin, openId, o, m);
}

void GameSvrManager::requesetUnBlockFollow(unsigned int uin, const std::string& openId, int o,
                                           int m) {
    sendFollow(CMD_UNBLOCK_FOLLOW, uin, openId, o, m);
}

void GameSvrManager::requestEnterPVE(int level) {
    nuv::KroOutput body;
    body.write(1, 0);
    body.write(level, 1);
    sendRequest(CMD_ENTER_PVE, body);
}

void GameSvrManager::requestLeavePVE() {
    nuv::KroOutput body;
    body.write(0, 0);
    sendRequest(CMD_LEAVE_PVE, body);
}

void GameSvrManager::requestGetLevelUserNum(int first, int last) {
    nuv::KroOutput body;
    body.write(first, 0);
    body.write(last, 1);
    sendRequest(CMD_LEVEL_USER_NUM, body);
}

// The body field is a map from text to number, so the single pair is wrapped in a map with one
// entry.
void GameSvrManager::requestReport(const std::string& key, int value) {
    std::map<std::string, int> entries;
    entries[key] = value;
    nuv::KroOutput body;
    body.write(entries, 0);
    sendRequest(CMD_REPORT, body);
}

// ---- tables and play

void GameSvrManager::requestQuickPlay(short mode, short zone, short table, short seat, short extra,
                                      const char* password, int value, unsigned int uin) {
    // Common path of every sit-down variant below; they differ in mode and in whether a password
    // is given. The modes are 1 for a plain seat or a new table, 2 for a replay, 3 for changing
    // table and 4 for joining a given table.
    ZorOdariZoneProto::TRequestSitDown req;
    req.shZoneID = zone;
    req.shTableID = table;
    req.shSeatID = seat;
    req.shExtra = extra;
    req.shMode = mode;
    req.sPassword = password ? password : "";
    // Tests the pointer, not the text, so an empty password counts as given while a null one does
    // not. Mode 4 fills these fields without a password too, because a join has to name the user.
    // The value parameter travels as that user's open platform type.
    if (password || mode == 4) {
        req.stFriendTable.uUin = uin;
        req.stFriendTable.iOpenPlatType = value;
    }
    nuv::KroOutput body;
    req.writeTo(body);
    sendRequest(CMD_SIT_DOWN, body);
}

void GameSvrManager::requestSitDown(short zone) {
    requestQuickPlay(1, zone, 0, 0, 0, nullptr, 0, 0);
}

// A null password is turned into an empty one on purpose: the pointer passed on is then not null,
// which keeps this request on the password path that requestSitDown avoids.
void GameSvrManager::requestCreateTable(short zone, const char* password) {
    requestQuickPlay(1, zone, 0, 0, 0, password ? password : "", 0, 0);
}

void GameSvrManager::requestReplay(short zone) {
    // Zones 4 and 5 replay with the invite password. In other zones the pointer stays null, so the
    // friend table fields are left as constructed.
    const bool friendTable = zone == 4 || zone == 5;
    requestQuickPlay(2, zone, 0, 0, 0,
                     friendTable ? GameInfoModel::INVITE_PASSWORD.c_str() : nullptr, 0, 0);
}

void GameSvrManager::requestChangeTable(short zone) {
    requestQuickPlay(3, zone, 0, 0, 0, nullptr, 0, 0);
}

void GameSvrManager::requestJoinTable(short zone, short table, short seat, int value,
                                      unsigned int uin) {
    // Passes no password, yet the user still goes out because the mode is 4.
    requestQuickPlay(4, zone, table, seat, 0, nullptr, value, uin);
}

// With a null or empty password this builds the same request as requestJoinTable, since mode 4
// fills in the user either way.
void GameSvrManager::requestSitDownWithPassword(short zone, short table, short seat,
                                                const char* password, int value, unsigned int uin) {
    requestQuickPlay(4, zone, table, seat, 0, password ? password : "", value, uin);
}

// The table id and place are written into the body before anything is cleared, as clearing first
// would lose them. If the send fails, the model keeps its table and the caller can try again. On
// success it is emptied at once, without waiting for the server's answer.
bool GameSvrManager::requestStandUp() {
    GameInfoModel* table = GameInfoModel::Get();
    nuv::KroOutput body;
    body.write(table->getTableID(), 0);
    body.write(table->getTablePos(), 1);
    if (!sendRequest(CMD_STAND_UP, body)) return false;
    table->clearMyAllInfo();
    return true;
}

void GameSvrManager::requestReady() {
    nuv::KroOutput body;
    body.write(0, 0);
    sendRequest(CMD_READY, body);
}

void GameSvrManager::requestSendGameMsg(short type, int length, const unsigned char* bytes) {
    GameInfoModel* table = GameInfoModel::Get();
    std::vector<char> data;
    // The guard keeps a null pointer or a negative length out of the pointer arithmetic. The data
    // field is still written, as an empty vector, so the body has the same five tags in each case.
    if (bytes && length > 0) data.assign(bytes, bytes + length);
    nuv::KroOutput body;
    body.write(type, 0);
    body.write(table->getTableID(), 1);
    body.write(table->getTablePos(), 2);
    body.write(table->getMySeatID(), 3);
    body.write(data, 4);
    sendRequest(CMD_PLAY, body);
}

void GameSvrManager::requestTalkOnTable(const std::string& a, const std::string& b) {
    nuv::KroOutput body;
    body.write(a, 0);
    body.write(b, 1);
    sendRequest(CMD_TALK_ON_TABLE, body);
}

void GameSvrManager::requestSwitchWatch(unsigned int uin, int value) {
    // Names the user through the friend table record, with value going into the open platform type
    // as in requestQuickPlay.
    ZorOdariZoneProto::TFriendTableInfo who;
    who.uUin = uin;
    who.iOpenPlatType = value;
    nuv::KroOutput body;
    body.write(who, 0);
    sendRequest(CMD_SWITCH_WATCH, body);
}

void GameSvrManager::requestGetMoveSeq(int a, int b) {
    nuv::KroOutput body;
    body.write(a, 0);
    body.write(b, 1);
    sendRequest(CMD_GET_MOVE_SEQ, body);
}

// ---- energy

void GameSvrManager::requestAnswergyValueAsk(unsigned int uin, const std::string& openId, int o,
                                             int m, int value, long long time) {
    // The time has tag 2 here, after the value, but tag 1 in requestGetEnergyValueAskStatus, which
    // has no value field. The two bodies are not interchangeable.
    nuv::KroOutput body;
    body.write(userId(uin, openId, o, m), 0);
    body.write(value, 1);
    body.write(time, 2);
    sendRequest(CMD_ANSWER_ENERGY_ASK, body);
}

void GameSvrManager::requestGiveEnergyValue(unsigned int uin, const std::string& openId, int o,
                                            int m) {
    nuv::KroOutput body;
    body.write(userId(uin, openId, o, m), 0);
    sendRequest(CMD_GIVE_ENERGY, body);
}

void GameSvrManager::requestEnergyValueReward(int kind) {
    nuv::KroOutput body;
    body.write(kind, 0);
    sendRequest(CMD_ENERGY_REWARD, body);
}

void GameSvrManager::requestGetEnergyValueAskStatus(unsigned int uin, const std::string& openId,
                                                    int o, int m, long long time) {
    nuv::KroOutput body;
    body.write(userId(uin, openId, o, m), 0);
    body.write(time, 1);
    sendRequest(CMD_ENERGY_ASK_STATUS, body);
}

// ---- replies

int GameSvrManager::HandleCommandRespData(int cmd, int msgType, const std::vector<char>& raw,
                                          nuv::KroInput& in) {
    // Cases follow one of three patterns: store the reply in a model, post a message, or do both.
    // Where a model gets the whole reply without a check of its result, telling failure from
    // success is left to that model.
    switch (cmd) {
        case CMD_USER_INFO: {
            int result = 0;
            ZorOdariCommProto::TPlayerInfo info;
            in.read(result, 0, true);
            in.read(info, 1, true);
            // Both fields are read before the result is looked at. On failure the stored player
            // data stays as it was, and no message is posted from here.
            if (result == 0) PlayerInfoModel::Get()->setPlayerInfoData(&info);
            return 1;
        }
        case CMD_AREA_LIST: {
            ZorOdariZoneProto::TResponseAreaList reply;
            reply.readFrom(in);
            AreaInfoModel::Get()->setAreaInfoData(reply);
            return 1;
        }
        case CMD_UNUSED_85007:
            return 1;
        case CMD_GET_FRIENDS: {
            ZorOdariZoneProto::TResponseFriends reply;
            reply.readFrom(in);
            // A failed page leaves the current list untouched and posts nothing, so a screen
            // waiting for MSG_FRIEND_LIST gets no signal.
            if (reply.iResult != 0) return 1;
            FriendsInfoModel* friends = FriendsInfoModel::Get();
            // Only the page with cursor 0 starts a new list. For pages with cursors 0, 50 and 100
            // the list is cleared once, and the later two are added through setFriendsInfo without
            // a clear. Clearing on every page would leave only the last.
            if (reply.iCursor == 0) friends->clearFriendsInfo();
            friends->setFriendsInfo(reply);
            post(MSG_FRIEND_LIST, 0);
            return 1;
        }
        case CMD_FRIENDS_RANK:
            return HandleFriendsRankRespData(in);
        case CMD_ADD_FOLLOW:
        case CMD_UNFOLLOW:
        case CMD_BLOCK_FOLLOW:
        case CMD_UNBLOCK_FOLLOW:
            return HandleFollowRespData(cmd, in);
        case CMD_REPORT_PVE_RESULT:
            return HandleReportPVEResultRespData(in);
        // Unlike the friend list, the outcome is posted on failure too, with the result code as
        // the parameter.
        case CMD_ENTER_PVE: {
            int result = 0;
            in.read(result, 0, true);
            post(MSG_ENTER_PVE_RESULT, result);
            return 1;
        }
        case CMD_RESOURCE:
            return HandleResourceRespData(in);
        case CMD_GET_RELATION: {
            ZorOdariZoneProto::TResponseGetRelation reply;
            reply.readFrom(in);
            if (reply.iResult == 0) PlayerInfoModel::Get()->setPlayerRelationInfoData(reply);
            return 1;
        }
        case CMD_LEVEL_USER_NUM: {
            ZorOdariZoneProto::TResponseGetLevelUserNum reply;
            reply.readFrom(in);
            PVEInfoModel::Get()->onResponseGetLevelUserNum(reply);
            return 1;
        }
        case CMD_SIT_DOWN: {
            ZorOdariZoneProto::TResponseSitDown reply;
            reply.readFrom(in);
            GameInfoModel::Get()->onResponseSitDown(reply);
            return 1;
        }
        // Nothing is left to do: requestStandUp emptied the table model when the request went out.
        case CMD_STAND_UP:
            return 1;
        case CMD_READY: {
            ZorOdariZoneProto::TResponseReady reply;
            reply.readFrom(in);
            GameInfoModel::Get()->onResponseMyReady(reply);
            return 1;
        }
        // The answer is decoded but changes no model. The table is updated by CMD_GAME_EVENT
        // instead.
        case CMD_PLAY: {
            ZorOdariPlayProto::TResponsePlay reply;
            reply.readFrom(in);
            return 1;
        }
        case CMD_GAME_EVENT: {
            // Moves arrive often: the record's buffer is reused (engine thread only).
            static ZorOdariPlayProto::TGameEvent event;
            // The next event overwrites this record, so the model must not keep a pointer or
            // reference into it after onGameEvent returns.
            event.readFrom(in);
            GameInfoModel::Get()->onGameEvent(event);
            return 1;
        }
        case CMD_ROOM_EVENT: {
            static ZorOdariPlayProto::TRoomEvent event;
            event.readFrom(in);
            GameInfoModel::Get()->onRoomEvent(event);
            return 1;
        }
        case CMD_TALK_ON_TABLE: {
            // The talk body is passed on undecoded, and whoever takes the message has to decode
            // it. The copy is needed because appendMsg takes a pointer to writable bytes while raw
            // is const.
            std::vector<char> copy = raw;
            // Message type 2 is posted with 0, other types with the signed-in user's uin, so the
            // receiver can tell the two apart by the parameter.
            unsigned int param = msgType == 2 ? 0 : LoginModel::Get()->getUin();
            ManageMsg::Get()->appendMsg(MSG_TABLE_CHAT, static_cast<int>(copy.size()),
                                        reinterpret_cast<unsigned char*>(copy.data()), param);
            return 1;
        }
        case CMD_SWITCH_WATCH: {
            ZorOdariZoneProto::TResponseSwitchWatch reply;
            reply.readFrom(in);
            GameInfoModel::Get()->onResponseSwitchWatch(reply);
            return 1;
        }
        case CMD_GET_MOVE_SEQ: {
            int result = 0, a = 0, b = 0, seq = 0;
            in.read(result, 0, true);
            in.read(a, 1, true);
            in.read(b, 2, true);
            in.read(seq, 3, true);
            // One number carries both outcomes: the sequence on success, -1 on failure. Since post
            // passes it as unsigned, the receiver must convert it back before testing for -1. The
            // fields at tags 1 and 2 are read but not passed on.
            post(MSG_MOVE_SEQ, result != 0 ? -1 : seq);
            return 1;
        }
        // A notice, not an answer: no request builder in this command table sends this id.
        case CMD_ENERGY_CHANGED: {
            ZorOdariZoneProto::TNotifyEnergyValueChange notice;
            notice.readFrom(in);
            PVEInfoModel::Get()->onResponseNofityEnergyValueChange(notice);
            return 1;
        }
        case CMD_ANSWER_ENERGY_ASK: {
            int result = 0;
            in.read(result, 0, true);
            post(MSG_ENERGY_ASK_ANSWERED, result);
            return 1;
        }
        case CMD_GIVE_ENERGY: {
            int result = 0;
            in.read(result, 0, true);
            post(MSG_ENERGY_GIVEN, result);
            return 1;
        }
        case CMD_ENERGY_REWARD: {
            ZorOdariZoneProto::TResponseEnergyValueReward reply;
            reply.readFrom(in);
            PVEInfoModel::Get()->onResponseEnergyValueReward(reply);
            return 1;
        }
        case CMD_GET_ENERGY_VALUE: {
            ZorOdariZoneProto::TResponseGetEnergyValue reply;
            reply.readFrom(in);
            PVEInfoModel::Get()->onResponseGetEnergyValue(reply);
            return 1;
        }
        case CMD_ENERGY_ASK_STATUS: {
            ZorOdariZoneProto::TResponseGetEnergyValueAskStatus reply;
            reply.readFrom(in);
            PVEInfoModel::Get()->onResponseGetEnergyValueAskStatus(reply);
            return 1;
        }
        // Tells the caller that the command has no case here. This is also the way for the ids
        // sent by requestLeavePVE and requestReport.
        default:
            return 0;
    }
}

// Finds the list an answer belongs to from its rank type and first filter, swaps the answer into
// that slot of RankInfoModel and posts the matching message. A failed answer leaves the stored
// lists alone and posts nothing.
int GameSvrManager::HandleFriendsRankRespData(nuv::KroInput& in) {
    // Decoded into a kept reply that then trades places with the stored one, so that the
    // next list reuses the buffers of the one it replaces (engine thread only).
    static ZorOdariZoneProto::TResponseFriendsRank reply;
    reply.readFrom(in);
    if (reply.iResult != 0) return 1;
    RankInfoModel* ranks = RankInfoModel::Get();
    // Copied before any swap. Afterwards reply holds the list that was replaced, and
    // reply.iRankType would be the type of that older answer.
    const int type = reply.iRankType;
    // Points into reply, and only the first filter is considered. Once a swap has taken place the
    // entry belongs to the stored list, so it is read only in the tests before that.
    const ZorOdariZoneProto::TRankFilter* filter =
        reply.vecFilters.empty() ? nullptr : &reply.vecFilters.front();
    if (type == 1) {
        // Three different lists share type 1 and only the filter separates them, so an answer
        // without one cannot be placed and is dropped. One whose filter matches none of the
        // branches below ends the same way.
        if (!filter) return 1;
        if (filter->eFilterType == 3 && filter->iValue1 == 0 && filter->iValue2 == 2) {
            std::swap(*ranks->getFriPVELevelData(), reply);
            post(MSG_FRIEND_PVE_LEVELS, 0);
        } else if (filter->eFilterType == 2 && filter->iValue1 == 0) {
            std::swap(*ranks->getCurrentLevelFriendsInfo(), reply);
            post(MSG_CURRENT_LEVEL_FRIENDS, 0);
        } else if (filter->eFilterType == 1) {
            std::swap(*ranks->getFriPVERankData(), reply);
            post(MSG_FRIEND_PVE_RANK, 0);
        }
    } else if (type == 2) {
        std::swap(*ranks->getFriChessRankData(), reply);
        post(MSG_FRIEND_CHESS_RANK, 0);
    } else if (type >= 1000 && type <= 9999) {
        std::swap(*ranks->getFriPVEInfoByLevel(), reply);
        // Recovers the level from the type: 1012 posts 12.
        post(MSG_FRIEND_PVE_LEVEL_INFO, type - 1000);
    } else if (type == 10000) {
        std::swap(*ranks->getTodayMatchRank(), reply);
        // The count is read from the model because the swap has already happened; reply now holds
        // the previous ranking.
        LOGD("today's ladder ranking: %d players", ranks->getTodayMatchRank()->iTag8);
        post(MSG_TODAY_MATCH_RANK, 0);
    } else if (type == 10001) {
        // Type 10001 covers two lists. An answer with a level filter goes to the one for the
        // current level; anything else, including an answer with no filter, goes to the general
        // one.
        if (filter && filter->eFilterType == 2 && filter->iValue1 == 0) {
            std::swap(*ranks->getCurLevelFriMatchInfo(), reply);
            post(MSG_LEVEL_FRIEND_MATCH_INFO, 0);
        } else {
            std::swap(*ranks->getFriMatchInfo(), reply);
            post(MSG_FRIEND_MATCH_INFO, 0);
        }
    }
    return 1;
}

// Turns the answer into text for the message queue, with the result code as the parameter, so
// failures are announced as well. Uin 12345 with platforms 1 and 2 gives "12345|1|2", nine
// characters, and ten bytes are passed.
int GameSvrManager::HandleFollowRespData(int cmd, nuv::KroInput& in) {
    int result = 0;
    ZorOdariCommProto::TUserID who;
    in.read(result, 0, true);
    in.read(who, 1, true);
    // Large enough for the longest text: 10 digits for the uin, 11 characters for each signed
    // number, two bars and the zero byte make 35. snprintf therefore never cuts the text, and n +
    // 1 stays within the buffer.
    char text[64];
    int n = std::snprintf(text, sizeof text, "%u|%d|%d", who.uUin, who.iOpenPlatType,
                          who.iMobilePlatType);
    // The last arm takes whatever the others do not. A further follow command routed here without
    // its own arm would be announced as an unblock result.
    int id = cmd == CMD_ADD_FOLLOW     ? MSG_ADD_FOLLOW_RESULT
             : cmd == CMD_UNFOLLOW     ? MSG_UNFOLLOW_RESULT
             : cmd == CMD_BLOCK_FOLLOW ? MSG_BLOCK_FOLLOW_RESULT
                                       : MSG_UNBLOCK_FOLLOW_RESULT;
    // The text travels with its terminating zero byte.
    ManageMsg::Get()->appendMsg(id, n + 1, reinterpret_cast<unsigned char*>(text),
                                static_cast<unsigned int>(result));
    return 1;
}

int GameSvrManager::HandleReportPVEResultRespData(nuv::KroInput& in) {
    ZorOdariZoneProto::TResponseReportPVEResult reply;
    reply.readFrom(in);
    // On failure the function leaves before the store is touched, so the results stay saved on the
    // device.
    if (reply.iResult != 0) return 1;
    // Cleared under the key the results were stored under: the login's uin and account kind.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The key comes from the values remembered when the results were sent. Using the account
    // signed in at this moment instead could overwrite another account's entry.
    store->setStringForKey(pveResultKey(m_pveResultUin, m_pveResultKind).c_str(), "");
    store->flush();
    RankUpInfoModel::Get()->setRankUpInfo(reply.iTag2, reply.iTag3, reply.iTag4, reply.vecUpInfo);
    return 1;
}

int GameSvrManager::HandleResourceRespData(nuv::KroInput& in) {
    ZorOdariZoneProto::TResponseResource reply;
    reply.readFrom(in);
    const std::string xmlPath = Utils::getWritableDir(nullptr) + "UpdateGame.xml";
    // With this result the content in the reply is not used. If the update document is already on
    // disk it is parsed from there, and for other file names nothing happens.
    if (reply.iResult == 11) {
        if (reply.sFileName == "UpdateGame.xml" && Utils::isFileExist(xmlPath))
            CUpdateGameHelper::Get()->parseXml(xmlPath.c_str());
        return 1;
    }
    if (reply.iResult != 0) return 1;
    // The rank ranges go straight from memory into their model, and this handler writes no file
    // for them.
    if (reply.sFileName == "RankRanged.ini") {
        RankRangeModel::Get()->setRankRangeData(reply.sContent.data(),
                                                static_cast<int>(reply.sContent.size()));
    } else if (reply.sFileName == "UpdateGame.xml") {
        // Trusted only when it matches its digest; otherwise the old document stays.
        if (lowerHex(reply.sMD5) != md5Of(reply.sContent)) {
            LOGD("update document does not match its digest, kept the old one");
            return 1;
        }
        // Saved before the digest file is written. If this fails the function stops here, so a new
        // digest is never put beside an old document.
        if (!Utils::saveToFile(reinterpret_cast<const unsigned char*>(reply.sContent.data()),
                               reply.sContent.size(), xmlPath.c_str())) {
            LOGD("update document could not be stored");
            return 1;
        }
        // The digest goes beside it before the parse, which checks the pair.
        const std::string md5Path = Utils::getWritableDir(nullptr) + "UpdateGame.md5";
        // Written just as received, with its letter case and any white space; only the comparison
        // above used the cleaned form. Code that reads this file has to allow for that.
        Utils::saveToFile(reinterpret_cast<const unsigned char*>(reply.sMD5.data()),
                          reply.sMD5.size(), md5Path.c_str());
        // Parses from the path, not from the reply in memory, so a fresh document and one already
        // on disk go through the same code.
        CUpdateGameHelper::Get()->parseXml(xmlPath.c_str());
    }
    return 1;
}
