#pragma once
// The game itself on top of the protocol: accounts and logins, zones and tables, two players
// at a table with their moves checked by the point-board rules, clocks, draw, take-back and
// resign, spectators, chat, friends, ranks, campaign and energy, and the server's pushes.
//
// Points travel in each player's seat frame: seat 1 sees the board as the rules object keeps it
// (red on ranks 1 to 4), seat 0 sees it turned, (x, y) -> (10 - x, 11 - y). Onlookers get it as
// the watching table turns it by who moved first: as kept in a game seat 1 opened, turned with
// men k and k + 16 renumbered in one seat 0 opened. The first game at a table is opened by seat
// 0 (red); the seats then take turns.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameserver/GameProtocol.h"
#include "gameserver/Storage.h"
#include "wire/ZorOdariCommProto.h"
#include "xqengine/CXQGame.h"

namespace gameserver {

namespace zoneinternal {
enum class GameEnd;
struct View;
}  // namespace zoneinternal

struct ZoneConfig {
    // The login token of an open id is the lowercase hex MD5 of openid + ":" + sdkSecret.
    std::string sdkSecret = "zorodari-local-sdk";
    unsigned int firstUin = 10001;
    bool bots = true;
    int64_t botWaitMs = 10000;
    int botDifficulty = 2;
    // Logins tell the client to show the lobby's promotion button.
    bool promotion = false;
    // A connection silent for this long is closed (the client says hello every 10 s).
    int64_t idleMs = 90000;
    int stepSeconds = 180;
    int countdownSeconds = 60;
    // The resources (85018) come from here: "UpdateGame.xml", "RankRanged.ini".
    std::string resourceDir;
    size_t maxChatBytes = 240;
    // Chat lines a player may send within one window; the lines past it are refused.
    int chatLines = 10;
    int64_t chatWindowMs = 10000;
    // Usage-report entries (85025) an account may add within one window, and the number of
    // different counters kept in all (a new name past it is dropped; known ones still add).
    int reportEntries = 200;
    int64_t reportWindowMs = 3600000;
    size_t maxReportKeys = 5000;
    // Where the server's own log lines go (0 error, 1 warn, 2 info, 3 debug); never a
    // token, key, password or chat text.
    std::function<void(int level, const std::string& text)> log;
};

// The token the platform SDK stand-in hands out for an open id.
std::string SdkToken(const std::string& openId, const std::string& secret);

class ZoneServer {
  public:
    static constexpr int kZoneCount = 7;
    static constexpr unsigned int kBotUin = 1000;

    ZoneServer(GameServer& server, GameProtocol& proto, Storage& storage, ZoneConfig config);
    ~ZoneServer();
    ZoneServer(const ZoneServer&) = delete;
    ZoneServer& operator=(const ZoneServer&) = delete;

    // --- pushes
    void Kick(unsigned int uin, int reason, const std::string& text);
    void Notice(const std::string& text);
    void AskRelogin(unsigned int uin, int value);

    // --- reading back (tests, the load tool)
    struct TableInfo {
        int id = 0;
        int zone = 0;
        unsigned int uin[2] = {0, 0};
        bool playing = false;
        int moves = 0;
        size_t viewers = 0;
    };
    std::optional<TableInfo> TableOf(unsigned int uin) const;
    size_t TableCount() const;
    size_t OnlineCount() const;
    static const char* ZoneName(int zone);
    static int GameSeconds(int zone);

    struct Table;
    struct Player;

  private:
    void Install();
    void Tick(int64_t nowMs);
    LoginScript DecideLogin(const ProtoRequest& req, const GameProtocol::LoginRequest& login);
    void OnLoggedIn(int peer, unsigned int uin);
    void OnClosed(int peer);
    Player* PlayerOf(int peer);
    Player* PlayerByUin(unsigned int uin);
    void Reply(const ProtoRequest& req, const Bytes& body, int msgType = 0);
    void PushTo(unsigned int uin, int cmd, const Bytes& body, int msgType = 0);

    // account, social, ranks, campaign, energy
    void OnLogout(const ProtoRequest& req);
    void OnUserInfo(const ProtoRequest& req);
    void OnAreaList(const ProtoRequest& req);
    void OnFriends(const ProtoRequest& req);
    void OnRank(const ProtoRequest& req);
    void OnRelationChange(const ProtoRequest& req, int kind, bool on);
    void OnReportPve(const ProtoRequest& req);
    void OnEnterPve(const ProtoRequest& req);
    void OnResource(const ProtoRequest& req);
    void OnRelation(const ProtoRequest& req);
    void OnRefreshToken(const ProtoRequest& req);
    void OnLevelUserNum(const ProtoRequest& req);
    void OnReport(const ProtoRequest& req);
    void OnEnergy(const ProtoRequest& req);
    int EnergyNow(unsigned int uin, int64_t* passSec);
    // Counts n uses of uin in a rolling window; false (nothing counted) past the limit.
    static bool TakeQuota(std::map<unsigned int, std::deque<int64_t>>& uses, unsigned int uin,
                          int limit, int64_t windowMs, int64_t now, int n = 1);

    // tables
    void OnSitDown(const ProtoRequest& req);
    void OnStandUp(const ProtoRequest& req);
    void OnReady(const ProtoRequest& req);
    void OnPlay(const ProtoRequest& req);
    void OnTalk(const ProtoRequest& req);
    void OnSwitchWatch(const ProtoRequest& req);
    void OnMoveSeq(const ProtoRequest& req);

    Table* FindTable(int id);
    Table* NewTable(int zone, const std::string& password);
    Table* FindOpenTable(int zone, unsigned int uin, int avoidId);
    int SitAt(Table& t, Player& p, int seat);
    bool WatchAt(Table& t, Player& p);
    void Leave(Player& p, bool disconnected);
    // watch: the player an onlooker asked for (the watched player when seated there).
    void ReplySitDown(const ProtoRequest& req, int result, Table* t, int seat,
                      unsigned int watch = 0);
    void RoomEvent(Table& t, int type, int seat, const Bytes& data, unsigned int except);
    void GameEvent(Table& t, const Bytes& record);
    // A record made for each receiver's frame.
    void GameEvent(Table& t, const std::function<Bytes(zoneinternal::View)>& make);
    void SendGameEventTo(Table& t, unsigned int uin, const Bytes& record);
    void StartGame(Table& t);
    void EndGame(Table& t, int winner, zoneinternal::GameEnd end);
    bool PlayMove(Table& t, int seat, tagPOINT from, tagPOINT to, int* refusal);
    void BroadcastMove(Table& t, int seat, tagPOINT from, tagPOINT to);
    void SendBoard(Table& t, unsigned int uin);
    void SendClocks(Table& t);
    void BotMove(Table& t);
    void SeatBot(Table& t);
    void DissolveIfEmpty(Table& t);
    ZorOdariCommProto::TPlayerInfo InfoOf(unsigned int uin, int status);
    int SeatOfUin(const Table& t, unsigned int uin) const;
    Bytes BoardRecord(const Table& t, zoneinternal::View view, bool resend) const;
    Bytes GameOverRecord(const Table& t, int winner, zoneinternal::GameEnd end,
                         const GameRecord& stored, const std::optional<Account> before[2]);

    void Log(int level, const std::string& text) const {
        if (m_cfg.log) m_cfg.log(level, text);
    }

    GameServer& m_server;
    GameProtocol& m_proto;
    Storage& m_storage;
    ZoneConfig m_cfg;
    std::map<unsigned int, std::unique_ptr<Player>> m_players;  // online, by uin
    std::map<int, unsigned int> m_byPeer;
    std::map<int, std::unique_ptr<Table>> m_tables;
    std::map<unsigned int, std::deque<int64_t>> m_chatUses;    // by uin
    std::map<unsigned int, std::deque<int64_t>> m_reportUses;  // by uin
    int m_nextTable = 1;
    int64_t m_now = 0;
};

}  // namespace gameserver
