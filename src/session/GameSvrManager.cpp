/*
 * Keeps the game server connection and the login session: wraps request bodies in an envelope,
 * unwraps what arrives and watches the link. A request goes through sendRequest, encodePackage and
 * sendPackage; an answer goes from HandleRespData through dispatchCommand to the handler of its
 * command. Credentials come in through InitReqInfo before requestLogin, and the login reply brings
 * the session key with which later bodies are enciphered, apart from a few commands. OnTimer has
 * to be called regularly, since the login time-out, the heartbeat, the silence check and the token
 * refresh all depend on it.
 */
#include "session/GameSvrManager.h"

#include <android/log.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "env/ServerEnv.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "models/RankUpInfoModel.h"
#include "net/CBaseProtocolHandlerImp.h"
#include "net/SdkAddr.h"
#include "session/IPlatformBridge.h"
#include "session/StoredPveResults.h"
#include "util/CCrypt.h"
#include "util/Utils.h"

#define LOG_TAG "GameSvrManager"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

namespace {

// Length in bytes of both the session key and the key it is wrapped with.
const int kKeyLength = 16;
// Compared with >, so a hello is due from 10000 ms after the last package sent. The refresh period
// below works the same way and ends at 1800000 ms, which is 30 minutes.
const int64_t kHelloIntervalMs = 9999;
const int64_t kSilenceLimitMs = 60000;
const int64_t kRefreshPeriodMs = 1799999;
// A login without an answer by then has failed.
const int64_t kLoginTimeoutMs = 15000;

// Head results the server gives instead of an answer.
const int kResultLoginAgain = 3001;
const int kResultServerError = 3002;

// Token kinds of the credentials; anything else is a guest.
const int kTokenFirstMessenger = 1;
const int kTokenSecondMessenger = 3;
// Account kinds of the envelope.
const int kAccountFirstMessenger = 1;
const int kAccountSecondMessenger = 0;
// Token kinds other than 1 and 3 end up here, including the 0 that ClearReqInfo sets.
const int kAccountGuest = 2;
// Platform ids of the envelope, by token kind.
const int kPlatformFirstMessenger = 10002;
const int kPlatformSecondMessenger = 10001;
const int kPlatformGuest = 10003;
// The client type code that the envelope reports as 0.
const int kClientTypeZero = 64;

}  // namespace

GameSvrManager::GameSvrManager(IProtocolEvent* event)
    : m_handler(std::make_unique<CBaseProtocolHandlerImp>()) {
    m_handler->Initialize(event);
}

GameSvrManager::~GameSvrManager() = default;

void GameSvrManager::InitReqInfo(const std::string& openId, const std::string& accessToken,
                                 int tokenKind) {
    m_openId = openId;
    m_accessToken = accessToken;
    m_tokenKind = tokenKind;
    // Starts the refresh period anew; OnTimer posts the refresh message once it has run out.
    m_refreshBaseTime = Utils::getCurrentTime();
}

void GameSvrManager::ClearReqInfo() {
    m_openId.clear();
    m_accessToken.clear();
    m_tokenKind = 0;
    // Zero switches the token refresh in OnTimer off.
    m_refreshBaseTime = 0;
}

// Token kinds and account kinds number the same two messengers differently: 1 gives 1, 3 gives 0,
// and the rest give 2.
int GameSvrManager::getAccountKind() const {
    if (m_tokenKind == kTokenFirstMessenger) return kAccountFirstMessenger;
    if (m_tokenKind == kTokenSecondMessenger) return kAccountSecondMessenger;
    return kAccountGuest;
}

// Returns 1 while a connect is under way, 0 when already connected, and -1 without a handler or an
// address; otherwise the result of the handler's connect call.
int GameSvrManager::requestConnSvr() {
    if (!m_handler) return -1;
    if (m_handler->IsConnConnecting()) return 1;
    if (m_handler->IsConnValid()) return 0;
    unsigned long addr = 0;
    // A failed or empty lookup falls back on the address used last, so a reconnect can be tried
    // while name resolution is down.
    if (!sdk_dns(GAME_SVR_DOMAIN.c_str(), addr) || addr == 0) addr = m_lastSvrAddr;
    if (addr == 0) {
        LOGD("connect: no server address");
        return -1;
    }
    unsigned short port = GAME_SVR_PORT;
    m_lastSvrAddr = static_cast<uint32_t>(addr);
    return m_handler->ConnectToServer(addr, &port, 1);
}

void GameSvrManager::requestDisconnSvr(bool hard) {
    if (!m_handler) return;
    // Cleared so that OnTimer does not report a time-out for a login that was given up, and so
    // that HandleLoginRespData drops its late reply.
    m_loginPending = false;
    m_disconnecting = true;
    if (hard)
        m_handler->Shutup();
    else
        m_handler->Close();
    m_disconnecting = false;
    // Ends the heartbeat and the enciphering as well, since both ask isLogined.
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
}

bool GameSvrManager::sendPackage(const unsigned char* bytes, int len) {
    if (!m_handler) return false;
    if (m_handler->IsConnValid()) {
        // A package the packet layer refuses (too long, congested, still connecting) was not sent.
        // Only a package that went out counts for the heartbeat.
        int result = m_handler->SendPackage(const_cast<unsigned char*>(bytes), len);
        if (result != IBaseProtocolHandler::SEND_OK) return false;
        m_lastSendTime = Utils::getCurrentTime();
        return true;
    }
    // A connection that is not valid, yet neither shut, closed nor connecting, is shut down here,
    // which also logs out. In the other states it is left alone, and the package is just not sent.
    if (!m_handler->IsConnShutup() && !m_handler->IsConnClosed() && !m_handler->IsConnConnecting())
        requestDisconnSvr(true);
    return false;
}

// The three commands named here go out plain even within a session. The others need both the login
// status and the key, so a request made before either is set goes out plain too.
bool GameSvrManager::shouldEncipher(int cmd) const {
    return LoginModel::Get()->isLogined() && !m_sessionKey.empty() && cmd != CMD_HELLO &&
           cmd != CMD_LOGIN && cmd != CMD_RESOURCE;
}

// Fills the envelope from the session's state at the time of the call, so uin, login status and
// key must be set before a request is encoded. Each call takes a sequence number from the handler,
// even if the package is then not sent.
void GameSvrManager::encodePackage(int cmd, const nuv::KroOutput& body, nuv::KroOutput& out) {
    ZorOdariCommProto::TPackage pkg;
    pkg.iVersion = Utils::getVersionNumber();
    pkg.iAccountType = getAccountKind();
    // Client type 64 goes out as 0, other types as 1.
    pkg.iClientType = Utils::getClientType() != kClientTypeZero ? 1 : 0;
    pkg.uUin = LoginModel::Get()->getUin();
    pkg.sOpenID = m_openId;
    pkg.iZoneID = ZONEID;
    // Goes by the same token kinds as getAccountKind: 1 gives 10002, 3 gives 10001 and the rest
    // give 10003.
    pkg.iPlatform = m_tokenKind == kTokenFirstMessenger    ? kPlatformFirstMessenger
                    : m_tokenKind == kTokenSecondMessenger ? kPlatformSecondMessenger
                                                           : kPlatformGuest;
    pkg.iSeq = m_handler ? m_handler->GetNextSequenceID() : 0;
    pkg.iFlag = 0;
    pkg.stMsg.stHead.iMsgType = 0;
    pkg.stMsg.stHead.iCmd = cmd;
    pkg.stMsg.stHead.iResult = 0;
    const unsigned char* plain = reinterpret_cast<const unsigned char*>(body.getBuffer());
    int plainLen = static_cast<int>(body.getLength());
    if (shouldEncipher(cmd)) {
        encryptBytes(plain, plainLen, pkg.stMsg.vecBody, m_sessionKey);
        // Bit 0 marks an enciphered body; HandleRespData tests the same bit on arriving packages.
        pkg.iFlag |= 1;
    } else {
        pkg.stMsg.vecBody.assign(reinterpret_cast<const char*>(plain),
                                 reinterpret_cast<const char*>(plain) + plainLen);
    }
    pkg.iTag10 = 0;
    pkg.sTag11.clear();
    pkg.sChannelID = IPlatformBridge::Get()->getChannelId();
    pkg.sVersionName = Utils::getVersionName();
    pkg.writeTo(out);
}

// Hands the body over as it arrived; if enciphered comes back true, the caller still has to run
// decryptBytes on it.
void GameSvrManager::decodePackage(nuv::KroInput& in, ZorOdariCommProto::TMsg& msg,
                                   bool& enciphered) {
    ZorOdariCommProto::TPackage pkg;
    pkg.readFrom(in);
    msg = pkg.stMsg;
    enciphered = (pkg.iFlag & 1) != 0;
}

void GameSvrManager::encryptBytes(const unsigned char* plain, int len, std::vector<char>& out,
                                  const std::string& key) {
    CCrypt crypt;
    crypt.SetArith(0, 0);
    crypt.SetKey(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()));
    // The computed size serves as the buffer's capacity. Encrypt takes it in outLen and leaves the
    // real length there, to which the buffer is then cut.
    int size = crypt.FindEncryptSize(len);
    out.assign(static_cast<size_t>(size), 0);
    int outLen = size;
    crypt.Encrypt(plain, len, reinterpret_cast<unsigned char*>(out.data()), outLen);
    out.resize(static_cast<size_t>(outLen));
}

bool GameSvrManager::decryptBytes(const std::vector<char>& cipher, std::vector<char>& out,
                                  int& outLength, const std::string& key) {
    // While the session key is empty, an enciphered body is refused here, before the cipher is set
    // up.
    if (key.size() != static_cast<size_t>(kKeyLength)) return false;
    CCrypt crypt;
    crypt.SetArith(0, 0);
    crypt.SetKey(reinterpret_cast<const unsigned char*>(key.data()), kKeyLength);
    // The plain text gets as much room as the cipher text takes; n holds that capacity on the way
    // in and the real length afterwards.
    out.assign(cipher.size(), 0);
    int n = static_cast<int>(out.size());
    bool ok = crypt.Decrypt(reinterpret_cast<const unsigned char*>(cipher.data()),
                            static_cast<int>(cipher.size()),
                            reinterpret_cast<unsigned char*>(out.data()), n);
    if (!ok) {
        out.clear();
        outLength = 0;
        return false;
    }
    out.resize(static_cast<size_t>(n));
    outLength = n;
    return true;
}

bool GameSvrManager::getEncryKey(const std::string& enciphered, unsigned int uin,
                                 std::string& key) {
    if (enciphered.empty()) return false;
    // The wrapping key: the uin's decimal digits, then zero bytes.
    unsigned char wrap[kKeyLength] = {};
    char digits[16];
    // A 32-bit uin has at most 10 digits (4294967295), so the digits fit both buffers. For uin
    // 12345 the key is the characters 1 to 5 followed by eleven zero bytes.
    int n = std::snprintf(digits, sizeof digits, "%u", uin);
    std::memcpy(wrap, digits, static_cast<size_t>(n));
    CCrypt crypt;
    crypt.SetArith(0, 0);
    crypt.SetKey(wrap, kKeyLength);
    unsigned char plain[kKeyLength];
    int plainLen = kKeyLength;
    bool ok = crypt.Decrypt(reinterpret_cast<const unsigned char*>(enciphered.data()),
                            static_cast<int>(enciphered.size()), plain, plainLen);
    // Only a result of exactly 16 bytes is taken; otherwise key keeps its former value.
    bool good = ok && plainLen == kKeyLength;
    if (good) key.assign(reinterpret_cast<const char*>(plain), kKeyLength);
    std::memset(wrap, 0, sizeof wrap);
    std::memset(plain, 0, sizeof plain);
    return good;
}

// True only if the package went out: false covers a lacking handler, a lacking connection and a
// refusal by the packet layer. Within this class's requests only requestLogin looks at it.
bool GameSvrManager::sendRequest(int cmd, const nuv::KroOutput& body) {
    nuv::KroOutput out;
    encodePackage(cmd, body, out);
    return sendPackage(reinterpret_cast<const unsigned char*>(out.getBuffer()),
                       static_cast<int>(out.getLength()));
}

// Returns what the command's handler returned, or 0 for a package that was dropped or carried one
// of the two special head results.
int GameSvrManager::HandleRespData(const void* body, int len) {
    if (!body || len < 0) return 0;
    // Taken before parsing, so a package dropped further down still counts as a sign of life for
    // the silence check.
    m_lastRecvTime = Utils::getCurrentTime();
    // The envelope and the plain body are kept between packages, so that their buffers are
    // reused; a package handled inside a handler gets buffers of its own.
    ZorOdariCommProto::TPackage nestedPkg;
    std::vector<char> nestedPlain;
    // head and the body are references into the buffers, so a nested call that used the same ones
    // would overwrite them while the outer handler is still reading.
    const bool nested = m_receiving;
    ZorOdariCommProto::TPackage& pkg = nested ? nestedPkg : m_inPackage;
    std::vector<char>& plain = nested ? nestedPlain : m_inPlain;
    m_receiving = true;
    int result = 0;
    try {
        nuv::KroInput in(body, static_cast<unsigned>(len));
        pkg.readFrom(in);
        const ZorOdariCommProto::TMsgHead& head = pkg.stMsg.stHead;
        if (head.iResult == kResultLoginAgain) {
            ManageMsg::Get()->appendMsg(MSG_SESSION_EXPIRED, 0, nullptr, kResultLoginAgain);
        } else if (head.iResult == kResultServerError) {
            ManageMsg::Get()->appendMsg(MSG_SERVER_ERROR, 0, nullptr, kResultServerError);
        } else if ((pkg.iFlag & 1) == 0) {
            result = dispatchCommand(head, pkg.stMsg.vecBody);
        } else {
            int plainLen = 0;
            if (decryptBytes(pkg.stMsg.vecBody, plain, plainLen, m_sessionKey))
                result = dispatchCommand(head, plain);
            else
                LOGD("cmd %d: body does not decipher, dropped", head.iCmd);
        }
    } catch (const std::exception& e) {
        // What is thrown while reading the envelope or inside a command handler ends here, so one
        // bad package does not reach the caller and m_receiving is still put back below.
        LOGD("package dropped: %s", e.what());
        result = 0;
    } catch (...) {
        LOGD("package dropped");
        result = 0;
    }
    // Only the outermost call sets this back to false; a nested one leaves it true, as the shared
    // buffers are still in use.
    m_receiving = nested;
    return result;
}

int GameSvrManager::dispatchCommand(const ZorOdariCommProto::TMsgHead& head,
                                    const std::vector<char>& body) {
    nuv::KroInput in(body.data(), static_cast<unsigned>(body.size()));
    switch (head.iCmd) {
        case CMD_HELLO:
            return HandleHelloRespData(in);
        case CMD_LOGIN:
            return HandleLoginRespData(in);
        case CMD_LOGOUT:
            return HandleLogoutRespData(in);
        case CMD_RELOGIN:
            return HandleUserReloginRespData(in);
        case CMD_KICKED:
            return HandleUserKickedOutRespData(in);
        case CMD_REFRESH_TOKEN:
            return HandleRefreshTokenRespData(in);
        default:
            return HandleCommandRespData(head.iCmd, head.iMsgType, body, in);
    }
}

void GameSvrManager::OnTimer() {
    int64_t now = Utils::getCurrentTime();
    // The second condition catches a clock that was set back: with a login sent at 50000 and the
    // clock now at 40000, the difference alone would not end the wait before 65001.
    if (m_loginPending && (now - m_loginSentTime > kLoginTimeoutMs || now < m_loginSentTime)) {
        // Ends like a lost connection that gave up: closed, logged out, reported.
        LOGD("login unanswered for %lld ms", static_cast<long long>(now - m_loginSentTime));
        requestDisconnSvr(false);
        ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
    }
    // With the last package received at 100000, the connection is kept at 160000 and dropped at
    // 160001.
    if (LoginModel::Get()->isLogined()) {
        // The silence check runs every tick, also while requests keep going out.
        if (m_lastRecvTime != 0 && now - m_lastRecvTime > kSilenceLimitMs) {
            LOGD("no package for %lld ms, dropping the connection",
                 static_cast<long long>(now - m_lastRecvTime));
            requestDisconnSvr(true);
        } else {
            // Any package sent puts the next hello off, so hellos go out only on an otherwise idle
            // link. A negative difference means the clock went back; a hello then goes out at
            // once, and sending it sets m_lastSendTime to the new time.
            int64_t sinceSend = now - m_lastSendTime;
            if (sinceSend < 0 || sinceSend > kHelloIntervalMs) requestHello(now);
        }
    }
    // Asked again because the silence check above may just have logged out.
    if (LoginModel::Get()->isLogined()) {
        if (m_refreshBaseTime != 0 && now - m_refreshBaseTime > kRefreshPeriodMs) {
            // Starting the next period here keeps the message from being posted again on each
            // tick.
            m_refreshBaseTime = now;
            ManageMsg::Get()->appendMsg(MSG_REFRESH_TOKEN_DUE, 0, nullptr, 0);
        }
    }
    if (m_handler) m_handler->OnTimer();
}

// Splits the time into seconds and milliseconds: 1234567 goes out as 1234 and 567.
void GameSvrManager::requestHello(int64_t nowMs) {
    nuv::KroOutput body;
    body.write(static_cast<int>(nowMs / 1000), 0);
    body.write(static_cast<int>(nowMs % 1000), 1);
    sendRequest(CMD_HELLO, body);
}

void GameSvrManager::requestLogin(int version) {
    // ClearReqInfo empties the token, so no login goes out after it until InitReqInfo brings a new
    // one.
    if (m_accessToken.empty()) return;
    nuv::KroOutput body;
    body.write(version, 0);
    body.write(m_accessToken, 1);
    LOGD("login request, version %d", version);
    // The wait starts only for a package that went out; otherwise OnTimer would later close the
    // connection over a login the server never got.
    if (sendRequest(CMD_LOGIN, body)) {
        m_loginPending = true;
        m_loginSentTime = Utils::getCurrentTime();
    }
}

// Leaves the login status as it is; the server's answer is passed on by HandleLogoutRespData.
void GameSvrManager::requestLogout() {
    IPlatformBridge::Get()->TVLogoutReport(1);
    nuv::KroOutput body;
    body.write(0, 0);
    sendRequest(CMD_LOGOUT, body);
}

void GameSvrManager::requestRefreshToken(const std::string& token) {
    nuv::KroOutput body;
    body.write(token, 0);
    sendRequest(CMD_REFRESH_TOKEN, body);
}

void GameSvrManager::requestUserInfo(unsigned int uin, int accountKind, const std::string& openId) {
    nuv::KroOutput body;
    body.write(static_cast<long long>(uin), 0);
    body.write(accountKind, 1);
    body.write(openId, 2);
    sendRequest(CMD_USER_INFO, body);
}

void GameSvrManager::requestAreaList() {
    nuv::KroOutput body;
    body.write(0, 0);
    sendRequest(CMD_AREA_LIST, body);
}

// New results are added to the stored ones, and the whole list is written and flushed before it is
// sent, so a failed send loses nothing. With two stored and one new, three are stored and sent. An
// empty list, as passed after a login, sends the stored ones again, or nothing if there are none.
void GameSvrManager::reportPVEGameResult(
    unsigned int uin, int, const std::vector<ZorOdariZoneProto::TPVEGameResult>& results) {
    // One key for storing, resending and clearing: the uin and the session's account kind
    // (callers pass either the account kind or the open-platform type).
    const int kind = getAccountKind();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::string key = pveResultKey(uin, kind);
    std::vector<ZorOdariZoneProto::TPVEGameResult> all =
        parsePveResults(store->getStringForKey(key.c_str(), ""));
    all.insert(all.end(), results.begin(), results.end());
    if (all.empty()) return;
    store->setStringForKey(key.c_str(), formatPveResults(all));
    store->flush();
    m_pveResultUin = uin;
    m_pveResultKind = kind;
    nuv::KroOutput body;
    body.write(all, 0);
    sendRequest(CMD_REPORT_PVE_RESULT, body);
    RankUpInfoModel::Get()->resetRankUpInfo();
}

void GameSvrManager::requestResource(const std::string& name, const std::string& md5) {
    ZorOdariZoneProto::TRequestResource req;
    req.sFileName = name;
    req.sMD5 = md5;
    nuv::KroOutput body;
    req.writeTo(body);
    sendRequest(CMD_RESOURCE, body);
}

void GameSvrManager::requestGetEnergyValue() {
    nuv::KroOutput body;
    body.write(0, 0);
    sendRequest(CMD_GET_ENERGY_VALUE, body);
}

// Changes nothing in the session: HandleRespData has already noted the time of arrival, which is
// what the silence check needs.
int GameSvrManager::HandleHelloRespData(nuv::KroInput& in) {
    int seconds = 0, millis = 0, extra = 0;
    in.read(seconds, 0, true);
    in.read(millis, 1, true);
    in.read(extra, 2, false);
    return 1;
}

int GameSvrManager::HandleLoginRespData(nuv::KroInput& in) {
    ZorOdariZoneProto::TResponseLogin reply;
    reply.readFrom(in);
    // A reply that comes after the login timed out or the connection was dropped must not log the
    // user in.
    if (!m_loginPending) {
        LOGD("login reply without a login request, dropped");
        return 0;
    }
    m_loginPending = false;
    LoginModel* login = LoginModel::Get();
    // A refusal leaves uin, key and login status untouched. The message carries the result number,
    // with 0 kept for success.
    if (reply.iResult != 0) {
        LOGD("login refused, result %d", reply.iResult);
        login->setUnbanTime(reply.iUnbanTime);
        ManageMsg::Get()->appendMsg(MSG_LOGIN_RESULT, 0, nullptr,
                                    static_cast<unsigned int>(reply.iResult));
        return 1;
    }
    unsigned int uin = reply.uUin;
    // Set ahead of the requests at the end, because encodePackage copies it into their envelopes.
    login->setUin(uin);
    if (!getEncryKey(reply.sSessionKey, uin, m_sessionKey))
        LOGD("login reply without a usable session key");
    PlayerInfoModel* players = PlayerInfoModel::Get();
    // The models of another account are cleared before this one's data is requested; logging in
    // again with the same uin keeps them.
    if (players->getMyInfo()->tUserID.uUin != uin) clearAccountModels();
    // Has to come before the requests below, since shouldEncipher goes by the login status.
    login->setLoginStatus(IPlatformBridge::Get()->getLoginType() ==
                                  IPlatformBridge::LOGIN_TYPE_GUEST
                              ? LOGIN_STATUS_GUEST
                              : LOGIN_STATUS_LOGINED);
    IPlatformBridge::Get()->processWakeupAfterLoginResponse();
    login->setOnlineNumFlag(reply.bOnlineNumFlag);
    login->setShowADBtnFlag(reply.bShowAdBtn);
    ZorOdariZoneProto::TNotifyGameReplay notice;
    notice.iReplayZoneID = reply.iReplayZoneID;
    notice.iReplayTag8 = reply.iReplayTag8;
    notice.iReplayTag9 = reply.iReplayTag9;
    login->setGameReplay(notice, reply.iGameState);
    LOGD("login succeeded, uin %u", uin);
    ManageMsg::Get()->appendMsg(MSG_LOGIN_RESULT, 0, nullptr, 0);

    // From here on the session is in place, and the account's data and the two resource files are
    // requested without waiting for one another's answers.
    int kind = getAccountKind();
    requestUserInfo(uin, kind, m_openId);
    requestAreaList();
    reportPVEGameResult(uin, kind, {});
    requestResource("RankRanged.ini", "");
    std::string md5 = engine::FileUtils::getInstance()->getStringFromFile(
        Utils::getWritableDir(nullptr) + "UpdateGame.md5");
    requestResource("UpdateGame.xml", md5);
    requestGetEnergyValue();
    return 1;
}

int GameSvrManager::HandleLogoutRespData(nuv::KroInput& in) {
    int result = 0;
    in.read(result, 0, true);
    ManageMsg::Get()->appendMsg(MSG_LOGOUT_RESULT, 0, nullptr, static_cast<unsigned int>(result));
    return 1;
}

int GameSvrManager::HandleUserReloginRespData(nuv::KroInput& in) {
    int value = 0;
    in.read(value, 0, true);
    ManageMsg::Get()->appendMsg(MSG_RELOGIN, 0, nullptr, static_cast<unsigned int>(value));
    return 1;
}

int GameSvrManager::HandleUserKickedOutRespData(nuv::KroInput& in) {
    int reason = 0;
    std::string text;
    in.read(reason, 0, true);
    in.read(text, 1, false);
    ManageMsg::Get()->appendMsg(MSG_ACCOUNT_KICKED, static_cast<int>(text.size()),
                                reinterpret_cast<unsigned char*>(text.data()),
                                static_cast<unsigned int>(reason));
    return 1;
}

int GameSvrManager::HandleRefreshTokenRespData(nuv::KroInput& in) {
    int value = 0;
    in.read(value, 0, true);
    return 1;
}
