/*
 * Declares the session object through which client code talks to the game server, and the command
 * ids both directions share. A command request packs its arguments into a body and passes it to
 * sendRequest with an id; the reply comes back as a stream under an id and is decoded by
 * HandleCommandRespData or one of the handlers it calls. Decoded data goes to the model
 * singletons, to the message queue, or to both, so callers learn the outcome there and not from
 * the request call. The private state that outlives a single call is the connection handler, the
 * credentials and session key, the timing and login flags, and the account pair under which
 * campaign results are stored.
 */
#pragma once
// The client's one session with the game server: envelope, body cipher, login, heartbeat and
// the dispatch of every received package by command id. Engine thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "session/StoredPveResults.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariZoneProto.h"

class CBaseProtocolHandlerImp;
class IProtocolEvent;

// One id names both a request and its reply: requestSitDown sends 86001 and HandleCommandRespData
// switches on 86001 for the answer. Each value is written out because the sequence has gaps, such
// as 85010, 85020, 85021 and 85023. With implied numbering, removing or inserting one entry would
// shift those after it and break the agreement with the server.
enum GameSvrCmd {
    CMD_HELLO = 85000,
    CMD_LOGIN = 85001,
    CMD_LOGOUT = 85002,
    CMD_RELOGIN = 85003,
    CMD_KICKED = 85004,
    CMD_USER_INFO = 85005,
    CMD_AREA_LIST = 85006,
    // Still has a case in the reply switch, where it counts as handled and is otherwise ignored.
    CMD_UNUSED_85007 = 85007,
    CMD_GET_FRIENDS = 85008,
    CMD_FRIENDS_RANK = 85009,
    CMD_ADD_FOLLOW = 85011,
    CMD_UNFOLLOW = 85012,
    CMD_REPORT_PVE_RESULT = 85013,
    CMD_BLOCK_FOLLOW = 85014,
    CMD_UNBLOCK_FOLLOW = 85015,
    CMD_ENTER_PVE = 85016,
    CMD_LEAVE_PVE = 85017,
    CMD_RESOURCE = 85018,
    CMD_GET_RELATION = 85019,
    CMD_REFRESH_TOKEN = 85022,
    CMD_LEVEL_USER_NUM = 85024,
    CMD_REPORT = 85025,
    CMD_SIT_DOWN = 86001,
    CMD_STAND_UP = 86002,
    CMD_READY = 86003,
    CMD_PLAY = 86004,
    CMD_GAME_EVENT = 86005,
    CMD_ROOM_EVENT = 86006,
    CMD_TALK_ON_TABLE = 86007,
    CMD_SWITCH_WATCH = 86008,
    CMD_GET_MOVE_SEQ = 86009,
    CMD_ENERGY_CHANGED = 89001,
    CMD_ANSWER_ENERGY_ASK = 89002,
    CMD_GIVE_ENERGY = 89003,
    CMD_ENERGY_REWARD = 89004,
    CMD_GET_ENERGY_VALUE = 89005,
    CMD_ENERGY_ASK_STATUS = 89006,
};

class GameSvrManager : public engine::Ref {
  public:
    explicit GameSvrManager(IProtocolEvent* event);
    // Must be defined where CBaseProtocolHandlerImp is a complete type. That class is only forward
    // declared here, and unique_ptr cannot delete an incomplete type, so a destructor defaulted in
    // this header would not compile.
    ~GameSvrManager() override;

    void InitReqInfo(const std::string& openId, const std::string& accessToken, int tokenKind);
    void ClearReqInfo();

    int requestConnSvr();
    void requestDisconnSvr(bool hard);
    bool sendPackage(const unsigned char* bytes, int len);

    void encodePackage(int cmd, const nuv::KroOutput& body, nuv::KroOutput& out);
    void decodePackage(nuv::KroInput& in, ZorOdariCommProto::TMsg& msg, bool& enciphered);
    static void encryptBytes(const unsigned char* plain, int len, std::vector<char>& out,
                             const std::string& key);
    static bool decryptBytes(const std::vector<char>& cipher, std::vector<char>& out,
                             int& outLength, const std::string& key);
    static bool getEncryKey(const std::string& enciphered, unsigned int uin, std::string& key);

    int HandleRespData(const void* body, int len);
    void OnTimer();

    void requestHello(int64_t nowMs);
    void requestLogin(int version);
    void requestLogout();
    void requestRefreshToken(const std::string& token);

    // Requests the login sends (their replies belong to the command table).
    void requestUserInfo(unsigned int uin, int accountKind, const std::string& openId);
    void requestAreaList();
    void reportPVEGameResult(unsigned int uin, int accountKind,
                             const std::vector<ZorOdariZoneProto::TPVEGameResult>& results);
    void requestResource(const std::string& name, const std::string& md5);
    void requestGetEnergyValue();

    // The command table: accounts, friends, ranks, campaign.
    void requestGetRelation(unsigned int uin, int value, const std::string& openId);
    void requestGetFriends(int kind, int count, int cursor);
    // Appends to the request it is given and touches no session state. Rules go out in the order
    // of the calls, so several calls build an ordered list.
    static void insertFriendsRankRule(ZorOdariZoneProto::TRequestFriendsRank& request, int type,
                                      int value);
    static void insertFriendsRankFilters(ZorOdariZoneProto::TRequestFriendsRank& request, int type,
                                         int first, int second);
    // Shorthand for filter kinds sent without values of their own, such as 1 and 4. Both values
    // are still set, to 0.
    static void insertFriendsRankFilters(ZorOdariZoneProto::TRequestFriendsRank& request,
                                         int type) {
        insertFriendsRankFilters(request, type, 0, 0);
    }
    void requestGetFriendsPVERank(int count, int cursor);
    void requestGetFriendsChessRank(int count, int cursor);
    void requestGetTodayMatchRank(int count, int cursor);
    void requestGetFriendsPVELevelInfo(int count, int cursor);
    void requestGetCurrentLevelFriends(int count, int level);
    void requestGetPVEInfoByLevel(int count, int level);
    void requestGetMatchFriends(int a, int b);
    void requestGetMatchCurrentLevelFriends(int a, int level);
    void requesetAddFollow(unsigned int uin, const std::string& openId, int openPlatType,
                           int mobilePlatType);
    void requesetUnFollow(unsigned int uin, const std::string& openId, int openPlatType,
                          int mobilePlatType);
    void requesetBlockFollow(unsigned int uin, const std::string& openId, int openPlatType,
                             int mobilePlatType);
    void requesetUnBlockFollow(unsigned int uin, const std::string& openId, int openPlatType,
                               int mobilePlatType);
    void requestEnterPVE(int level);
    void requestLeavePVE();
    void requestGetLevelUserNum(int first, int last);
    void requestReport(const std::string& key, int value);

    // Tables and play.
    void requestQuickPlay(short mode, short zone, short table, short seat, short extra,
                          const char* password, int value, unsigned int uin);
    void requestSitDown(short zone);
    void requestCreateTable(short zone, const char* password);
    void requestReplay(short zone);
    void requestChangeTable(short zone);
    void requestJoinTable(short zone, short table, short seat, int value, unsigned int uin);
    void requestSitDownWithPassword(short zone, short table, short seat, const char* password,
                                    int value, unsigned int uin);
    // True when the request was handed to the connection (the table model is then emptied).
    bool requestStandUp();
    void requestReady();
    // A null pointer or a length of zero or less is accepted and sends an empty payload. The
    // table, place and seat are taken from GameInfoModel, not from the caller.
    void requestSendGameMsg(short type, int length, const unsigned char* bytes);
    void requestTalkOnTable(const std::string& a, const std::string& b);
    void requestSwitchWatch(unsigned int uin, int value);
    void requestGetMoveSeq(int a, int b);

    // Energy.
    void requestAnswergyValueAsk(unsigned int uin, const std::string& openId, int openPlatType,
                                 int mobilePlatType, int value, long long time);
    void requestGiveEnergyValue(unsigned int uin, const std::string& openId, int openPlatType,
                                int mobilePlatType);
    void requestEnergyValueReward(int kind);
    void requestGetEnergyValueAskStatus(unsigned int uin, const std::string& openId,
                                        int openPlatType, int mobilePlatType, long long time);

    // A login request is out and its answer not yet in.
    bool isLoginPending() const { return m_loginPending; }
    // Inside requestDisconnSvr: the connection goes down because the session asked for it.
    bool isDisconnecting() const { return m_disconnecting; }
    // Forgets every model that holds the signed-in account's data.
    static void clearAccountModels();

    // 1 first messenger, 0 second messenger, 2 guest.
    int getAccountKind() const;
    int getTokenKind() const { return m_tokenKind; }
    const std::string& getOpenId() const { return m_openId; }
    // An empty key string stands for having no key, so there is no separate flag to keep in step
    // with it.
    bool hasSessionKey() const { return !m_sessionKey.empty(); }
    // The session keeps ownership. Callers must not delete the pointer or hold it longer than the
    // session, and it is null while m_handler is empty.
    CBaseProtocolHandlerImp* getProtocolHandler() const { return m_handler.get(); }

  private:
    int HandleHelloRespData(nuv::KroInput& in);
    int HandleLoginRespData(nuv::KroInput& in);
    int HandleLogoutRespData(nuv::KroInput& in);
    int HandleUserReloginRespData(nuv::KroInput& in);
    int HandleUserKickedOutRespData(nuv::KroInput& in);
    int HandleRefreshTokenRespData(nuv::KroInput& in);
    // Takes the body twice, as raw bytes and as a stream: table talk is forwarded undecoded from
    // the bytes, while the other commands that carry data read the stream. Returns 1 when the
    // command has a case, even if the server reported a failure, and 0 when it has none.
    int HandleCommandRespData(int cmd, int msgType, const std::vector<char>& body,
                              nuv::KroInput& in);
    int HandleFriendsRankRespData(nuv::KroInput& in);
    int HandleResourceRespData(nuv::KroInput& in);
    int HandleReportPVEResultRespData(nuv::KroInput& in);
    // Needs the command id because four commands share one reply layout, and only the id tells
    // which message to post.
    int HandleFollowRespData(int cmd, nuv::KroInput& in);
    void sendFriendsRank(const ZorOdariZoneProto::TRequestFriendsRank& request);
    void sendFollow(int cmd, unsigned int uin, const std::string& openId, int openPlatType,
                    int mobilePlatType);
    // False when the package did not reach the connection.
    int dispatchCommand(const ZorOdariCommProto::TMsgHead& head, const std::vector<char>& body);
    // The result tells whether the request was handed over, not whether the server accepted it.
    // requestStandUp depends on it before emptying the table model; the other builders in the
    // command table ignore it.
    bool sendRequest(int cmd, const nuv::KroOutput& body);
    bool shouldEncipher(int cmd) const;

    // Sole owner of the connection handler, which is destroyed with the session.
    std::unique_ptr<CBaseProtocolHandlerImp> m_handler;
    int m_tokenKind = 0;
    std::string m_accessToken;
    std::string m_openId;
    // Lives in memory only; never logged.
    std::string m_sessionKey;
    int64_t m_lastSendTime = 0;
    int64_t m_lastRecvTime = 0;
    int64_t m_refreshBaseTime = 0;
    uint32_t m_lastSvrAddr = 0;
    bool m_loginPending = false;
    bool m_disconnecting = false;
    bool m_receiving = false;
    ZorOdariCommProto::TPackage m_inPackage;
    std::vector<char> m_inPlain;
    // The key the campaign results last sent are stored under.
    unsigned int m_pveResultUin = 0;
    // Second half of the storage key, beside m_pveResultUin. The reply handler rebuilds the key
    // from these two members, so they must still hold the values used for storing when the answer
    // arrives. Changing one of them in between would make the handler overwrite a different entry.
    int m_pveResultKind = 0;
    int64_t m_loginSentTime = 0;
};
