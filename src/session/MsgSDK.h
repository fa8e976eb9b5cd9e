/*
 * Control enters from two sides: the timer manager and the connection layer call the overridden
 * events, while callers reach the request methods through Get(). Initialize() has to run first,
 * because it creates the session and starts the tick; Finalize() undoes both, and Initialize() may
 * follow again. The events and the requests share m_session, m_reconnectTried and m_lossPending
 * without a lock, which is why they must stay on one thread.
 */
#pragma once
// The process-wide facade of the game-server session: owns GameSvrManager, runs its 50 ms
// tick, turns connection and network events into login-status changes, one automatic
// reconnect and messages, and forwards every request. Engine thread only.
#include <string>
#include <vector>

#include "net/IBaseProtocolHandler.h"
#include "net/TimerManager.h"
#include "wire/ZorOdariZoneProto.h"

// A forward declaration is enough for the pointer and keeps the session's header out of every
// includer.
class GameSvrManager;

// Implements both event interfaces itself, so the same object is handed to the timer manager and
// to GameSvrManager.
class MsgSDK : public ITimerEventHandler, public IProtocolEvent {
  public:
    // Used to add and delete the timer and to filter OnTimer(), which ignores every other id.
    static constexpr unsigned int kTimerId = 100000;
    // Milliseconds: 20 ticks a second, so a noted connection loss waits about 50 ms at most while
    // the timer runs on time.
    static constexpr unsigned int kTimerInterval = 50;
    // Passed with the logins this class sends by itself, after a connect and after an immediate
    // reconnect.
    static constexpr int kLoginVersion = 27;

    // Never null; the object is made on the first call.
    static MsgSDK* Get();

    void OnTimer(unsigned int id) override;
    virtual ~MsgSDK();
    void OnConnConnected(bool ok, int code) override;
    void OnConnDisConnect() override;
    void OnReleaseConn() override;
    void OnRecvData(void* body, int len) override;
    void OnNetworkChanged(int oldType, int newType) override;

    void Initialize();
    void Finalize();
    bool checkCurNetworkState();
    // Null before Initialize() and after Finalize(). The facade keeps ownership, so callers must
    // not release it or hold it across Finalize().
    GameSvrManager* getSession() const { return m_session; }
    int getNetworkType() const { return m_networkType; }
    // 0 while the automatic reconnect is available, 1 once it is spent.
    int getReconnectTried() const { return m_reconnectTried; }

    void initConnSvr(const std::string& openId, const std::string& accessToken, int tokenKind);
    void clearConnSvrInfo();
    // -1 without a session; the reconnect logic treats 0 and 1 as an attempt that is getting on.
    int requestConnSvr();
    void requestDisconnSvr(bool hard);
    void requestLogin(unsigned int version);
    void requestLogout();
    void requestRefreshToken(const std::string& token);

    void requestAreaList();
    void requestUserInfo(unsigned int uin, int accountKind, const std::string& openId);
    void requestGetRelation(unsigned int uin, int value, const std::string& openId);
    void requestGetFriends(ZorOdariZoneProto::E_FRIENDS_TYPE kind, int count, int cursor);
    void requestGetFriendsPVERank(int count, int cursor);
    void requestGetFriendsChessRank(int count, int cursor);
    void requestGetTodayMatchRank(int count, int cursor);
    void requestGetFriendsPVELevelInfo(int count, int cursor);
    void requestGetCurrentLevelFriends(int count, int level);
    void requestGetPVEInfoByLevel(int count, int level);
    void requestGetMatchFriends(int a, int b);
    void requestGetMatchCurrentLevelFriends(int a, int level);
    void requesetAddFollow(unsigned int uin, std::string openId, int openPlatType,
                           int mobilePlatType);
    void requesetUnFollow(unsigned int uin, std::string openId, int openPlatType,
                          int mobilePlatType);
    void requesetBlockFollow(unsigned int uin, std::string openId, int openPlatType,
                             int mobilePlatType);
    void requesetUnBlockFollow(unsigned int uin, std::string openId, int openPlatType,
                               int mobilePlatType);
    void requestEnterPVE(unsigned int level);
    void requestLeavePVE();
    void requestGetLevelUserNum(unsigned int first, unsigned int last);
    void reportPVEGameResult(unsigned int uin, int platform,
                             const std::vector<ZorOdariZoneProto::TPVEGameResult>& results);
    void requestReport(const std::string& key, int value);
    void requestSitTable(short zone);
    void requestCreateTable(short zone, const char* password);
    void requestReplay(short zone);
    void requestChangeTable(short zone);
    void requestJoinTable(short zone, short table, short seat, int platform, unsigned int uin);
    void requestSitTableWithID(short zone, short table, short seat, const char* password,
                               int platform, unsigned int uin);
    int requestLeaveTable();
    void requestStartGame();
    void requestSendGameMsg(short type, int length, const unsigned char* bytes);
    void requestTalkOnTable(const std::string& a, const std::string& b);
    void requestSwitchWatch(unsigned int uin, int value);
    void requestGetMoveSeq();
    void requestAnswergyValueAsk(unsigned int uin, std::string openId, int openPlatType,
                                 int mobilePlatType, int value, long long time);
    void requestGiveEnergyValue(unsigned int uin, std::string openId, int openPlatType,
                                int mobilePlatType);
    void requestEnergyValueReward(int kind);
    void requestGetEnergyValue();
    void requestGetEnergyValueAskStatus(unsigned int uin, std::string openId, int openPlatType,
                                        int mobilePlatType, long long time);

  private:
    // Private, with copying deleted below, so Get() is the only source of an instance and the
    // timer has one receiver.
    MsgSDK() = default;
    MsgSDK(const MsgSDK&) = delete;
    MsgSDK& operator=(const MsgSDK&) = delete;

    // Borrowed: Finalize() removes the timer and forgets the pointer, but does not delete the
    // manager.
    ITimerManager* m_timerManager = nullptr;
    // Owned, and given up through release() rather than delete.
    GameSvrManager* m_session = nullptr;
    // The last type reported by OnNetworkChanged(); 4 until the first report.
    int m_networkType = 4;
    int m_reconnectTried = 0;
    // A logged-in connection went down without being asked to; reported on the next tick.
    bool m_lossPending = false;
};
