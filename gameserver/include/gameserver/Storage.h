#pragma once
// What the local game server keeps: accounts, finished games, follows and blocks, campaign
// progress, energy and report counters, in one SQLite database (WAL journal; every result is
// one transaction). Every value from outside reaches SQL as a bound parameter.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace gameserver {

struct Account {
    unsigned int uin = 0;
    std::string openId;
    std::string nick;
    std::string headUrl;
    int64_t points = 0;  // rating points
    int win = 0, lose = 0, draw = 0, esc = 0;
    int level = 1;     // rank level, from the points
    int pveLevel = 0;  // the first campaign level not passed, 0-based
    int energy = 0;
    int64_t energyTime = 0;  // seconds; when energy last changed
    int64_t bannedUntil = 0;
    int refuseCode = 0;  // a login of this account is refused with it (0: never)
    int continuousWin = 0;
    int ladderLevel = 0;   // 0-based (0 is level 1); 20: the ladder is done
    int64_t ladderAt = 0;  // seconds; the end of the last ladder game (0: none)
};

struct GameRecord {
    int zone = 0;
    unsigned int uin[2] = {0, 0};
    int winner = 2;  // seat 0, seat 1, 2 a draw
    int reason = 0;
    int moves = 0;
    int delta[2] = {0, 0};
    int64_t ended = 0;  // seconds since the epoch
};

struct PveBest {
    int level = 0;
    int steps = 0;
};

class Storage {
  public:
    Storage() = default;
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // A database file, or ":memory:". False when it cannot be opened or set up.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_db != nullptr; }

    // The account of an open id, made on its first login with the next free uin (at least
    // firstUin), full energy and the starting points.
    std::optional<Account> LoginAccount(const std::string& openId, unsigned int firstUin,
                                        int64_t nowSec);
    std::optional<Account> GetAccount(unsigned int uin);
    bool SetBan(unsigned int uin, int64_t until, int refuseCode);
    bool SetProfile(unsigned int uin, const std::string& nick, const std::string& headUrl);
    bool SetLadderLevel(unsigned int uin, int level);

    // The game and both players' totals, points and levels in one transaction; the points
    // change of each seat is written back into rec.delta.
    bool RecordGame(GameRecord& rec);
    std::vector<GameRecord> Games(unsigned int uin, int limit);
    int GameCount();

    // kind 1 follow, 2 block.
    bool SetRelation(unsigned int uin, unsigned int target, int kind, bool on);
    bool HasRelation(unsigned int uin, unsigned int target, int kind);
    std::vector<unsigned int> Related(unsigned int uin, int kind);

    // Highest points first; among friends: the followed accounts and the own.
    std::vector<Account> WorldRank(int count, int start);
    std::vector<Account> FriendsRank(unsigned int uin, int count);
    // Wins since the given time, most first (the ladder's day).
    std::vector<std::pair<Account, int>> WinsSince(int64_t sinceSec, int count);
    int RankOf(unsigned int uin);
    // The accounts that played the ladder since the given time, highest level first (the
    // earlier one first on a level), from the start index on; total is how many in all.
    std::vector<Account> LadderToday(int64_t sinceSec, int count, int start, int* total);

    // Campaign: keeps the best step count per level and moves the current level on.
    bool ReportPve(unsigned int uin, int level, int steps, int64_t when);
    std::vector<PveBest> PveBests(unsigned int uin);
    int UsersAtLevel(int level);

    bool SetEnergy(unsigned int uin, int value, int64_t when);

    // Energy gifts of a day (days since the epoch): one per giver and friend; false when that
    // gift was already made.
    bool RecordGift(int64_t day, unsigned int giver, unsigned int taker);
    bool HasGift(int64_t day, unsigned int giver, unsigned int taker);
    // Gifts made (given) or received that day.
    int GiftCount(int64_t day, unsigned int uin, bool given);
    bool AddReport(const std::string& key, int64_t value);
    int64_t ReportValue(const std::string& key);
    bool HasReport(const std::string& key);
    size_t ReportCount();

    static int LevelOfPoints(int64_t points);

  private:
    bool Exec(const char* sql);
    std::optional<Account> ReadAccount(const char* where, int64_t key, const std::string* text);

    sqlite3* m_db = nullptr;
};

}  // namespace gameserver
