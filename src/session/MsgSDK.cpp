/*
 * Routes connection events and outgoing requests through one object. Request methods pass their
 * arguments to the GameSvrManager in m_session, and while there is none, before Initialize() or
 * after Finalize(), forwarded requests are dropped silently. A logged-in connection that drops
 * passes through OnReleaseConn(), which raises m_lossPending, and the next OnTimer() runs
 * OnConnDisConnect(). That method either spends the one automatic reconnect or closes the session
 * and posts MSG_NETWORK_LOST. A successful OnConnConnected() sends the login and makes the
 * reconnect available again.
 */
#include "session/MsgSDK.h"

#include <android/log.h>

#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "models/FriendsInfoModel.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "models/PveInfoManager.h"
#include "models/RankInfoModel.h"
#include "net/ApnService.h"
#include "session/GameSvrManager.h"
#include "session/IPlatformBridge.h"

#define LOG_TAG "MsgSDK"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

MsgSDK* MsgSDK::Get() {
    static MsgSDK instance;
    return &instance;
}

MsgSDK::~MsgSDK() {
    // At process exit the timer manager, made after this object, is already gone.
    m_timerManager = nullptr;
    // With the timer pointer cleared this skips DeleteTimer() but still releases the session.
    Finalize();
}

// Each part is made only when missing, so a repeated call adds no second timer or session, and a
// timer manager that was not available the first time is asked for again.
void MsgSDK::Initialize() {
    if (!m_timerManager) {
        m_timerManager = CModuleFactory().GetTimerManager();
        if (m_timerManager) m_timerManager->AddTimer(kTimerId, kTimerInterval, this);
    }
    if (!m_session) m_session = new GameSvrManager(this);
    // The bridge is looked up at every question rather than captured here, so one registered after
    // this call is still used.
    GameInfoModel::setLoginTypeSource([] { return IPlatformBridge::Get()->getLoginType(); });
    PveInfoManager::setEnergyRequester([] { MsgSDK::Get()->requestGetEnergyValue(); });
}

// The timer goes first, so no tick is due while the session is being released.
void MsgSDK::Finalize() {
    if (m_timerManager) {
        m_timerManager->DeleteTimer(kTimerId);
        m_timerManager = nullptr;
    }
    if (m_session) {
        GameSvrManager* session = m_session;
        // Cleared before release(): if the release calls back into OnTimer(), OnRecvData() or
        // OnReleaseConn(), they find no session and return at once.
        m_session = nullptr;
        session->release();
    }
    // A loss noted before the shutdown must not start a reconnect on the first tick after a later
    // Initialize().
    m_lossPending = false;
}

void MsgSDK::OnTimer(unsigned int id) {
    if (id != kTimerId || !m_session) return;
    // Handles the drop noted by OnReleaseConn() outside the callback that reported it, and before
    // the session's own tick.
    if (m_lossPending) {
        m_lossPending = false;
        OnConnDisConnect();
    }
    if (m_session) m_session->OnTimer();
}

void MsgSDK::OnRecvData(void* body, int len) {
    if (m_session) m_session->HandleRespData(body, len);
}

void MsgSDK::OnReleaseConn() {
    // A logged-in connection that drops is reported at once, not when the connection layer
    // gives up on it; one the session closes itself is not a loss.
    if (!m_session || m_session->isDisconnecting()) return;
    // A drop at any other stage raises no flag here; a failed connection attempt arrives as
    // OnConnConnected(false) instead.
    if (!LoginModel::Get()->isLogined()) return;
    LOGD("connection lost while logged in");
    // The status changes at once, while the reconnect waits for the tick.
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    m_lossPending = true;
}

// A failed attempt takes the same path as a lost connection. After a drop, for example,
// m_reconnectTried is 1 while the retry is under way; if that retry fails, OnConnDisConnect() sees
// the 1 and reports the loss instead of trying again.
void MsgSDK::OnConnConnected(bool ok, int) {
    if (!ok) {
        OnConnDisConnect();
        return;
    }
    // The new connection replaces the lost one; a flag left standing would make the next tick log
    // the player out and reconnect.
    m_lossPending = false;
    requestLogin(kLoginVersion);
    m_reconnectTried = 0;
}

// Tries one reconnect, and on the next failure gives up. A result of 0 is followed by the login
// right here; with 1 the login is left to OnConnConnected(), so it is not sent twice.
void MsgSDK::OnConnDisConnect() {
    m_lossPending = false;
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    if (m_reconnectTried == 0) {
        // Set before the call for two reasons: a failure reported from inside it then takes the
        // give-up path rather than retrying again, and requestConnSvr() can put the value back to
        // 0 without being overwritten.
        m_reconnectTried = 1;
        int r = requestConnSvr();
        if (r == 0) {
            LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
            requestLogin(kLoginVersion);
        } else if (r == 1) {
            LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
        }
        return;
    }
    // The retry is spent. m_reconnectTried stays 1 until a connection succeeds or requestConnSvr()
    // returns 0.
    requestDisconnSvr(false);
    ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
}

// Acts only on changes between 0 and one of the types 1 to 3. So 0 to 2 posts MSG_NETWORK_UP, 2 to
// 0 closes the session and posts MSG_NETWORK_LOST, and 1 to 2 or 4 to 0 is merely recorded. Coming
// up does not reconnect from here; that is left to whoever handles the message.
void MsgSDK::OnNetworkChanged(int oldType, int newType) {
    auto connected = [](int t) { return t == 1 || t == 2 || t == 3; };
    if (oldType == 0 && connected(newType)) {
        ManageMsg::Get()->appendMsg(MSG_NETWORK_UP, 0, nullptr, 0);
    } else if (newType == 0 && connected(oldType)) {
        requestDisconnSvr(false);
        ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
    }
    m_networkType = newType;
}

// Asks the platform afresh instead of reading m_networkType, so it works before the first
// OnNetworkChanged(). Here every type but 0 counts as connected, also 4, which OnNetworkChanged()
// does not accept.
bool MsgSDK::checkCurNetworkState() {
    CApnService* apn = new CApnService();
    int type = apn->GetCurrentApnType();
    delete apn;
    return type != 0;
}

// Without a session the credentials are dropped, not kept for later, so Initialize() has to come
// first.
void MsgSDK::initConnSvr(const std::string& openId, const std::string& accessToken, int tokenKind) {
    if (m_session) m_session->InitReqInfo(openId, accessToken, tokenKind);
}

void MsgSDK::clearConnSvrInfo() {
    if (m_session) m_session->ClearReqInfo();
}

// Returns -1 without a session, otherwise the session's own result. A 0 also makes the automatic
// reconnect available again.
int MsgSDK::requestConnSvr() {
    if (!m_session) return -1;
    int r = m_session->requestConnSvr();
    if (r == 0) m_reconnectTried = 0;
    return r;
}

void MsgSDK::requestDisconnSvr(bool hard) {
    if (m_session) m_session->requestDisconnSvr(hard);
}

void MsgSDK::requestLogin(unsigned int version) {
    if (m_session) m_session->requestLogin(static_cast<int>(version));
}

// The order matters: the logout request goes out while the connection and the request info still
// exist, and both are taken down last. Without a session nothing happens at all, so the models
// stay filled and the platform logout is not made.
void MsgSDK::requestLogout() {
    if (!m_session) return;
    m_session->requestLogout();
    // Nothing of the account stays behind: records, lists, campaign and table state.
    GameSvrManager::clearAccountModels();
    PVEInfoModel::Get()->clearPVEConfig();
    IPlatformBridge::Get()->Logout();
    m_session->requestDisconnSvr(false);
    m_session->ClearReqInfo();
}

void MsgSDK::requestRefreshToken(const std::string& token) {
    if (m_session) m_session->requestRefreshToken(token);
}

// Pastes the call behind m_session->, so its arguments are evaluated only when a session exists.
// The do/while makes it a single statement that takes a semicolon, also inside an unbraced if.
#define FORWARD(call)                   \
    do {                                \
        if (m_session) m_session->call; \
    } while (0)

void MsgSDK::requestAreaList() {
    FORWARD(requestAreaList());
}
void MsgSDK::requestUserInfo(unsigned int uin, int kind, const std::string& openId) {
    FORWARD(requestUserInfo(uin, kind, openId));
}
void MsgSDK::requestGetRelation(unsigned int uin, int value, const std::string& openId) {
    FORWARD(requestGetRelation(uin, value, openId));
}
void MsgSDK::requestGetFriends(ZorOdariZoneProto::E_FRIENDS_TYPE kind, int count, int cursor) {
    FORWARD(requestGetFriends(static_cast<int>(kind), count, cursor));
}
void MsgSDK::requestGetFriendsPVERank(int count, int cursor) {
    FORWARD(requestGetFriendsPVERank(count, cursor));
}
void MsgSDK::requestGetFriendsChessRank(int count, int cursor) {
    FORWARD(requestGetFriendsChessRank(count, cursor));
}
void MsgSDK::requestGetTodayMatchRank(int count, int cursor) {
    FORWARD(requestGetTodayMatchRank(count, cursor));
}
void MsgSDK::requestGetFriendsPVELevelInfo(int count, int cursor) {
    FORWARD(requestGetFriendsPVELevelInfo(count, cursor));
}
void MsgSDK::requestGetCurrentLevelFriends(int count, int level) {
    FORWARD(requestGetCurrentLevelFriends(count, level));
}
void MsgSDK::requestGetPVEInfoByLevel(int count, int level) {
    FORWARD(requestGetPVEInfoByLevel(count, level));
}
void MsgSDK::requestGetMatchFriends(int a, int b) {
    FORWARD(requestGetMatchFriends(a, b));
}
void MsgSDK::requestGetMatchCurrentLevelFriends(int a, int level) {
    FORWARD(requestGetMatchCurrentLevelFriends(a, level));
}
void MsgSDK::requesetAddFollow(unsigned int uin, std::string openId, int o, int m) {
    FORWARD(requesetAddFollow(uin, openId, o, m));
}
void MsgSDK::requesetUnFollow(unsigned int uin, std::string openId, int o, int m) {
    FORWARD(requesetUnFollow(uin, openId, o, m));
}
void MsgSDK::requesetBlockFollow(unsigned int uin, std::string openId, int o, int m) {
    FORWARD(requesetBlockFollow(uin, openId, o, m));
}
void MsgSDK::requesetUnBlockFollow(unsigned int uin, std::string openId, int o, int m) {
    FORWARD(requesetUnBlockFollow(uin, openId, o, m));
}
void MsgSDK::requestEnterPVE(unsigned int level) {
    FORWARD(requestEnterPVE(static_cast<int>(level)));
}
void MsgSDK::requestLeavePVE() {
    FORWARD(requestLeavePVE());
}
void MsgSDK::requestGetLevelUserNum(unsigned int first, unsigned int last) {
    FORWARD(requestGetLevelUserNum(static_cast<int>(first), static_cast<int>(last)));
}
void MsgSDK::reportPVEGameResult(unsigned int uin, int platform,
                                 const std::vector<ZorOdariZoneProto::TPVEGameResult>& results) {
    // An empty list sends no request.
    if (results.empty()) return;
    FORWARD(reportPVEGameResult(uin, platform, results));
}
void MsgSDK::requestReport(const std::string& key, int value) {
    FORWARD(requestReport(key, value));
}
void MsgSDK::requestSitTable(short zone) {
    FORWARD(requestSitDown(zone));
}
void MsgSDK::requestCreateTable(short zone, const char* password) {
    FORWARD(requestCreateTable(zone, password));
}
void MsgSDK::requestReplay(short zone) {
    FORWARD(requestReplay(zone));
}
void MsgSDK::requestChangeTable(short zone) {
    FORWARD(requestChangeTable(zone));
}
void MsgSDK::requestJoinTable(short zone, short table, short seat, int platform, unsigned int uin) {
    FORWARD(requestJoinTable(zone, table, seat, platform, uin));
}
void MsgSDK::requestSitTableWithID(short zone, short table, short seat, const char* password,
                                   int platform, unsigned int uin) {
    FORWARD(requestSitDownWithPassword(zone, table, seat, password, platform, uin));
}
// The 1 is returned even without a session, so it does not tell whether a request went out.
int MsgSDK::requestLeaveTable() {
    FORWARD(requestStandUp());
    return 1;
}
// Becomes the session's requestReady(), just as leaving a table becomes requestStandUp().
void MsgSDK::requestStartGame() {
    FORWARD(requestReady());
}
void MsgSDK::requestSendGameMsg(short type, int length, const unsigned char* bytes) {
    FORWARD(requestSendGameMsg(type, length, bytes));
}
void MsgSDK::requestTalkOnTable(const std::string& a, const std::string& b) {
    FORWARD(requestTalkOnTable(a, b));
}
void MsgSDK::requestSwitchWatch(unsigned int uin, int value) {
    FORWARD(requestSwitchWatch(uin, value));
}
// Table id and position are read from GameInfoModel at the moment of the call, so the model must
// already describe the table in question.
void MsgSDK::requestGetMoveSeq() {
    GameInfoModel* table = GameInfoModel::Get();
    FORWARD(requestGetMoveSeq(table->getTableID(), table->getTablePos()));
}
void MsgSDK::requestAnswergyValueAsk(unsigned int uin, std::string openId, int o, int m, int value,
                                     long long time) {
    FORWARD(requestAnswergyValueAsk(uin, openId, o, m, value, time));
}
void MsgSDK::requestGiveEnergyValue(unsigned int uin, std::string openId, int o, int m) {
    FORWARD(requestGiveEnergyValue(uin, openId, o, m));
}
void MsgSDK::requestEnergyValueReward(int kind) {
    FORWARD(requestEnergyValueReward(kind));
}
void MsgSDK::requestGetEnergyValue() {
    FORWARD(requestGetEnergyValue());
}
void MsgSDK::requestGetEnergyValueAskStatus(unsigned int uin, std::string openId, int o, int m,
                                            long long time) {
    FORWARD(requestGetEnergyValueAskStatus(uin, openId, o, m, time));
    // Raised as soon as the request is handed over, without waiting for the answer.
    PVEInfoModel::Get()->setAskEnergyValue(true);
}
