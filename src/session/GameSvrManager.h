#pragma once
// The client's one session with the game server: envelope, body cipher, login, heartbeat and
// the dispatch of every received package by command id. Engine thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariZoneProto.h"

class CBaseProtocolHandlerImp;
class IProtocolEvent;

enum GameSvrCmd {
    CMD_HELLO = 85000,
    CMD_LOGIN = 85001,
    CMD_LOGOUT = 85002,
    CMD_RELOGIN = 85003,
    CMD_KICKED = 85004,
    CMD_USER_INFO = 85005,
    CMD_AREA_LIST = 85006,
    CMD_REPORT_PVE_RESULT = 85013,
    CMD_RESOURCE = 85018,
    CMD_REFRESH_TOKEN = 85022,
    CMD_GET_ENERGY_VALUE = 89005,
};

class GameSvrManager : public engine::Ref {
  public:
    explicit GameSvrManager(IProtocolEvent* event);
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

    // 1 first messenger, 0 second messenger, 2 guest.
    int getAccountKind() const;
    int getTokenKind() const { return m_tokenKind; }
    const std::string& getOpenId() const { return m_openId; }
    bool hasSessionKey() const { return !m_sessionKey.empty(); }
    CBaseProtocolHandlerImp* getProtocolHandler() const { return m_handler.get(); }

  private:
    int HandleHelloRespData(nuv::KroInput& in);
    int HandleLoginRespData(nuv::KroInput& in);
    int HandleLogoutRespData(nuv::KroInput& in);
    int HandleUserReloginRespData(nuv::KroInput& in);
    int HandleUserKickedOutRespData(nuv::KroInput& in);
    int HandleRefreshTokenRespData(nuv::KroInput& in);
    int dispatchCommand(const ZorOdariCommProto::TMsgHead& head, const std::vector<char>& body);
    void sendRequest(int cmd, const nuv::KroOutput& body);
    bool shouldEncipher(int cmd) const;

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
};
