/*
 * Keeps accounts, finished games, relations, campaign results, gifts and report counters in one
 * SQLite database. Open has to succeed first: it creates the tables and the connection that the
 * other methods share. A typical method builds a short-lived Stmt, binds, steps and reads the
 * columns; without a connection or a valid statement it ends in false, zero, an empty list or no
 * account. Account queries share one column list and one row reader. Writes that touch several
 * tables run in one immediate transaction, so they are kept or undone as a whole.
 */
#include "gameserver/Storage.h"

#include <sqlite3.h>

#include <algorithm>

namespace gameserver {

namespace {

// The points column in Open has the same default of 1000, so change both together. LevelOfPoints
// puts a new account on level 3: (1000 - 800) / 100 + 1.
constexpr int64_t kStartPoints = 1000;
// Matches the default of the energy column in Open.
constexpr int kFullEnergy = 30;

// One prepared statement, finalised on every path.
class Stmt {
  public:
    // A null connection or SQL that does not compile leaves m_st null. That state is allowed: step
    // then reports SQLITE_ERROR, so callers need no check of their own before binding.
    Stmt(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr);
    }
    // Finalising a null statement does nothing, so a failed constructor needs no special case.
    ~Stmt() { sqlite3_finalize(m_st); }
    // A copy would finalise the same statement twice.
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return m_st != nullptr; }
    // Parameters count from 1, while the column readers below count from 0. Bind errors are not
    // reported here.
    Stmt& bind(int i, int64_t v) {
        sqlite3_bind_int64(m_st, i, v);
        return *this;
    }
    Stmt& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may be a temporary, as
        // the nick built in LoginAccount is.
        sqlite3_bind_text(m_st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW or SQLITE_DONE on success.
    int step() { return m_st ? sqlite3_step(m_st) : SQLITE_ERROR; }
    // For statements that return no rows. An UPDATE or DELETE that matches nothing also ends in
    // SQLITE_DONE, so true means the statement ran, not that a row changed.
    bool run() { return step() == SQLITE_DONE; }
    // The column readers give a meaningful value only while the last step returned SQLITE_ROW.
    int64_t i64(int c) { return sqlite3_column_int64(m_st, c); }
    int i32(int c) { return sqlite3_column_int(m_st, c); }
    // The text is fetched before its byte count, because fetching may convert the value and so
    // change its length. SQL NULL becomes an empty string; the explicit length keeps embedded zero
    // bytes.
    std::string text(int c) {
        const unsigned char* t = sqlite3_column_text(m_st, c);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<size_t>(sqlite3_column_bytes(m_st, c)))
                 : std::string();
    }

  private:
    sqlite3_stmt* m_st = nullptr;
};

// The order is a contract with readRow, which reads by position. A new column goes at the end here
// and gets the next index there.
const char kAccountColumns[] =
    "uin, openid, nick, head_url, points, win, lose, draw, esc, pve_level, energy, "
    "energy_time, banned_until, refuse_code, continuous_win, ladder_level, ladder_at";

// Expects a statement standing on a row that was selected with kAccountColumns. The level is not
// stored; it is worked out from the points on each read, so the two cannot drift apart.
Account readRow(Stmt& st) {
    Account a;
    a.uin = static_cast<unsigned int>(st.i64(0));
    a.openId = st.text(1);
    a.nick = st.text(2);
    a.headUrl = st.text(3);
    a.points = st.i64(4);
    a.win = st.i32(5);
    a.lose = st.i32(6);
    a.draw = st.i32(7);
    a.esc = st.i32(8);
    a.pveLevel = st.i32(9);
    a.energy = st.i32(10);
    a.energyTime = st.i64(11);
    a.bannedUntil = st.i64(12);
    a.refuseCode = st.i32(13);
    a.continuousWin = st.i32(14);
    a.ladderLevel = st.i32(15);
    a.ladderAt = st.i64(16);
    a.level = Storage::LevelOfPoints(a.points);
    return a;
}

}  // namespace

// SQLite refuses to close a connection with open statements. Each Stmt here is local to one call,
// so none is left by now.
Storage::~Storage() {
    if (m_db) sqlite3_close(m_db);
}

// Runs one or more statements separated by semicolons and throws away any rows. False also stands
// for a database that is not open.
bool Storage::Exec(const char* sql) {
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A second call on an open database returns true and ignores the path. On failure m_db is null
// again, so Open can be tried once more.
bool Storage::Open(const std::string& path) {
    if (m_db) return true;
    if (sqlite3_open_v2(path.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and that handle still has to
        // be closed.
        if (m_db) sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // Waits up to 2 seconds for a lock held by another connection before a statement gives up as
    // busy.
    sqlite3_busy_timeout(m_db, 2000);
    // WAL keeps every committed transaction through a killed process.
    Exec("PRAGMA journal_mode=WAL");
    // In WAL mode this skips the sync on each commit: the database stays consistent after a power
    // loss, though the latest commits may be missing.
    Exec("PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");
    // IF NOT EXISTS makes this harmless on an existing database, but it also means an old table
    // keeps its old columns; that is what the column check below is for.
    const bool ok = Exec(
        "CREATE TABLE IF NOT EXISTS accounts ("
        " uin INTEGER PRIMARY KEY, openid TEXT NOT NULL UNIQUE, nick TEXT NOT NULL DEFAULT '',"
        " head_url TEXT NOT NULL DEFAULT '', points INTEGER NOT NULL DEFAULT 1000,"
        " win INTEGER NOT NULL DEFAULT 0, lose INTEGER NOT NULL DEFAULT 0,"
        " draw INTEGER NOT NULL DEFAULT 0, esc INTEGER NOT NULL DEFAULT 0,"
        " pve_level INTEGER NOT NULL DEFAULT 0, energy INTEGER NOT NULL DEFAULT 30,"
        " energy_time INTEGER NOT NULL DEFAULT 0, banned_until INTEGER NOT NULL DEFAULT 0,"
        " refuse_code INTEGER NOT NULL DEFAULT 0, continuous_win INTEGER NOT NULL DEFAULT 0,"
        " created INTEGER NOT NULL DEFAULT 0, ladder_level INTEGER NOT NULL DEFAULT 0,"
        " ladder_at INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS games ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, zone INTEGER NOT NULL, uin0 INTEGER NOT NULL,"
        " uin1 INTEGER NOT NULL, winner INTEGER NOT NULL, reason INTEGER NOT NULL,"
        " moves INTEGER NOT NULL, delta0 INTEGER NOT NULL, delta1 INTEGER NOT NULL,"
        " ended INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS games_ended ON games(ended);"
        "CREATE TABLE IF NOT EXISTS relations ("
        " uin INTEGER NOT NULL, target INTEGER NOT NULL, kind INTEGER NOT NULL,"
        " PRIMARY KEY (uin, target, kind));"
        "CREATE TABLE IF NOT EXISTS pve ("
        " uin INTEGER NOT NULL, level INTEGER NOT NULL, steps INTEGER NOT NULL,"
        " at INTEGER NOT NULL, PRIMARY KEY (uin, level));"
        "CREATE TABLE IF NOT EXISTS reports (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS gifts ("
        " day INTEGER NOT NULL, giver INTEGER NOT NULL, taker INTEGER NOT NULL,"
        " PRIMARY KEY (day, giver, taker));");
    if (ok) {
        // A database from before the ladder levels gets the columns.
        bool hasLadder = false, hasAt = false;
        {
            // Column 1 of table_info is the column's name. The inner block finalises this read
            // before ALTER TABLE changes the same table.
            Stmt cols(m_db, "PRAGMA table_info(accounts)");
            while (cols.step() == SQLITE_ROW) {
                if (cols.text(1) == "ladder_level") hasLadder = true;
                if (cols.text(1) == "ladder_at") hasAt = true;
            }
        }
        if (!hasLadder)
            Exec("ALTER TABLE accounts ADD COLUMN ladder_level INTEGER NOT NULL DEFAULT 0");
        if (!hasAt) Exec("ALTER TABLE accounts ADD COLUMN ladder_at INTEGER NOT NULL DEFAULT 0");
    }
    if (!ok) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    return ok;
}

// Examples: 799 gives 1, 900 gives 2, 1000 gives 3, and 2500 or more gives 18.
int Storage::LevelOfPoints(int64_t points) {
    // One level per 100 points above 800, from 1 to 18.
    return static_cast<int>(std::clamp<int64_t>((points - 800) / 100 + 1, 1, 18));
}

// Looks up one account by a condition with a single parameter. The text is bound when it is given,
// otherwise the key. The condition is pasted into the SQL, so it has to be a fixed string with
// values passed only through ?1.
std::optional<Account> Storage::ReadAccount(const char* where, int64_t key,
                                            const std::string* text) {
    std::string sql = std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE " + where;
    Stmt st(m_db, sql.c_str());
    if (!st.ok()) return std::nullopt;
    if (text)
        st.bind(1, *text);
    else
        st.bind(1, key);
    if (st.step() != SQLITE_ROW) return std::nullopt;
    return readRow(st);
}

std::optional<Account> Storage::GetAccount(unsigned int uin) {
    return ReadAccount("uin = ?1", uin, nullptr);
}

// Finds the account of an open id or creates it with the next free uin. An empty result means no
// database, no uin left or a failed insert.
std::optional<Account> Storage::LoginAccount(const std::string& openId, unsigned int firstUin,
                                             int64_t nowSec) {
    if (!m_db) return std::nullopt;
    if (auto a = ReadAccount("openid = ?1", 0, &openId)) return a;
    // Takes the write lock before the highest uin is read, so no other connection can hand out the
    // same number in between.
    Exec("BEGIN IMMEDIATE");
    int64_t next = firstUin;
    {
        Stmt st(m_db, "SELECT MAX(uin) FROM accounts");
        // MAX on an empty table is NULL, which reads as 0, so the first account gets firstUin.
        // With firstUin 10001 and a highest uin of 10500 the next one is 10501; raising firstUin
        // later skips ahead.
        if (st.step() == SQLITE_ROW && st.i64(0) > 0) next = std::max<int64_t>(next, st.i64(0) + 1);
    }
    // A uin is an unsigned 32-bit number elsewhere, so a larger one would be cut off when read
    // back.
    if (next > 0xFFFFFFFFll) {
        Exec("ROLLBACK");
        return std::nullopt;
    }
    // OR IGNORE covers an open id that was added after the first lookup. The insert then changes
    // nothing and the final read returns the row already there. Parameter 6 fills both energy_time
    // and created.
    Stmt ins(m_db,
             "INSERT OR IGNORE INTO accounts (uin, openid, nick, points, energy, energy_time, "
             "created) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)");
    ins.bind(1, next).bind(2, openId).bind(3, "玩家" + std::to_string(next));
    ins.bind(4, kStartPoints).bind(5, kFullEnergy).bind(6, nowSec);
    const bool ok = ins.run();
    Exec(ok ? "COMMIT" : "ROLLBACK");
    return ReadAccount("openid = ?1", 0, &openId);
}

// Stores both values as given; DecideLogin judges them. Passing 0 for both lifts the ban.
bool Storage::SetBan(unsigned int uin, int64_t until, int refuseCode) {
    Stmt st(m_db, "UPDATE accounts SET banned_until = ?2, refuse_code = ?3 WHERE uin = ?1");
    return st.bind(1, uin).bind(2, until).bind(3, refuseCode).run();
}

bool Storage::SetProfile(unsigned int uin, const std::string& nick, const std::string& headUrl) {
    Stmt st(m_db, "UPDATE accounts SET nick = ?2, head_url = ?3 WHERE uin = ?1");
    return st.bind(1, uin).bind(2, nick).bind(3, headUrl).run();
}

// Keeps the same 0 to 20 range as the ladder step in RecordGame.
bool Storage::SetLadderLevel(unsigned int uin, int level) {
    Stmt st(m_db, "UPDATE accounts SET ladder_level = ?2 WHERE uin = ?1");
    return st.bind(1, uin).bind(2, std::clamp(level, 0, 20)).run();
}

// Updates both players and adds the game row in one transaction. The applied point changes come
// back in rec.delta; on false nothing was stored, though rec.delta may already be filled.
bool Storage::RecordGame(GameRecord& rec) {
    if (!m_db) return false;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    // Points: 30 for a win, 0 for a draw, -30 for a loss (never below 0); a bot seat (uin 0)
    // gains and loses nothing.
    for (int seat = 0; seat < 2 && ok; ++seat) {
        const unsigned int uin = rec.uin[seat];
        // A skipped seat, here or for an unknown account, keeps the delta the caller put in the
        // record.
        if (uin == 0) continue;
        auto a = GetAccount(uin);
        if (!a) continue;
        // A winner of 0 or 1 names the seat and 2 is a draw; any other value counts as a loss for
        // both seats.
        const bool won = rec.winner == seat, drew = rec.winner == 2;
        int delta = won ? 30 : drew ? 0 : -30;
        // With 20 points a loss takes 20 instead of 30. The reduced number is also what the game
        // row stores.
        if (a->points + delta < 0) delta = static_cast<int>(-a->points);
        rec.delta[seat] = delta;
        // The right-hand sides see the values from before the update. A draw or a loss ends the
        // winning streak, and a draw in zone 7 still moves ladder_at. The ladder level stays
        // within 0 to 20, so a win at 20 or a loss at 0 changes nothing.
        Stmt st(m_db,
                "UPDATE accounts SET points = points + ?2, win = win + ?3, lose = lose + ?4, "
                "draw = draw + ?5, continuous_win = CASE WHEN ?3 = 1 THEN continuous_win + 1 "
                "ELSE 0 END, ladder_at = CASE WHEN ?7 = 7 THEN ?8 ELSE ladder_at END, "
                "ladder_level = MIN(20, MAX(0, ladder_level + ?6)) "
                "WHERE uin = ?1");
        st.bind(1, uin).bind(2, delta).bind(3, won ? 1 : 0);
        st.bind(4, !won && !drew ? 1 : 0).bind(5, drew ? 1 : 0);
        // The ladder (zone 7): a win climbs one level, a loss goes one down.
        st.bind(6, rec.zone != 7 || drew ? 0 : won ? 1 : -1).bind(7, rec.zone).bind(8, rec.ended);
        ok = st.run();
    }
    if (ok) {
        Stmt st(m_db,
                "INSERT INTO games (zone, uin0, uin1, winner, reason, moves, delta0, delta1, "
                "ended) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        st.bind(1, rec.zone).bind(2, rec.uin[0]).bind(3, rec.uin[1]).bind(4, rec.winner);
        st.bind(5, rec.reason).bind(6, rec.moves).bind(7, rec.delta[0]).bind(8, rec.delta[1]);
        st.bind(9, rec.ended);
        ok = st.run();
    }
    Exec(ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

// Newest first, whichever seat the player had. SQLite takes a negative limit as no limit.
std::vector<GameRecord> Storage::Games(unsigned int uin, int limit) {
    std::vector<GameRecord> out;
    Stmt st(m_db,
            "SELECT zone, uin0, uin1, winner, reason, moves, delta0, delta1, ended FROM games "
            "WHERE uin0 = ?1 OR uin1 = ?1 ORDER BY id DESC LIMIT ?2");
    st.bind(1, uin).bind(2, limit);
    while (st.step() == SQLITE_ROW) {
        GameRecord r;
        r.zone = st.i32(0);
        r.uin[0] = static_cast<unsigned int>(st.i64(1));
        r.uin[1] = static_cast<unsigned int>(st.i64(2));
        r.winner = st.i32(3);
        r.reason = st.i32(4);
        r.moves = st.i32(5);
        r.delta[0] = st.i32(6);
        r.delta[1] = st.i32(7);
        r.ended = st.i64(8);
        out.push_back(r);
    }
    return out;
}

int Storage::GameCount() {
    Stmt st(m_db, "SELECT COUNT(*) FROM games");
    return st.step() == SQLITE_ROW ? st.i32(0) : 0;
}

// Both directions can be repeated: adding an existing relation or removing an absent one still
// returns true.
bool Storage::SetRelation(unsigned int uin, unsigned int target, int kind, bool on) {
    Stmt st(m_db, on ? "INSERT OR IGNORE INTO relations (uin, target, kind) VALUES (?1, ?2, ?3)"
                     : "DELETE FROM relations WHERE uin = ?1 AND target = ?2 AND kind = ?3");
    return st.bind(1, uin).bind(2, target).bind(3, kind).run();
}

bool Storage::HasRelation(unsigned int uin, unsigned int target, int kind) {
    Stmt st(m_db, "SELECT 1 FROM relations WHERE uin = ?1 AND target = ?2 AND kind = ?3");
    st.bind(1, uin).bind(2, target).bind(3, kind);
    return st.step() == SQLITE_ROW;
}

// The fixed order by target lets OnFriends page through the list with a plain index.
std::vector<unsigned int> Storage::Related(unsigned int uin, int kind) {
    std::vector<unsigned int> out;
    Stmt st(m_db, "SELECT target FROM relations WHERE uin = ?1 AND kind = ?2 ORDER BY target");
    st.bind(1, uin).bind(2, kind);
    while (st.step() == SQLITE_ROW) out.push_back(static_cast<unsigned int>(st.i64(0)));
    return out;
}

// The uin breaks ties, so the order is total and pages do not overlap while the points stand
// still. RankOf counts by the same rule.
std::vector<Account> Storage::WorldRank(int count, int start) {
    std::vector<Account> out;
    std::string sql = std::string("SELECT ") + kAccountColumns +
                      " FROM accounts ORDER BY points DESC, uin ASC LIMIT ?1 OFFSET ?2";
    Stmt st(m_db, sql.c_str());
    st.bind(1, std::clamp(count, 0, 1000)).bind(2, std::max(start, 0));
    while (st.step() == SQLITE_ROW) out.push_back(readRow(st));
    return out;
}

// The player is part of the list along with the targets of kind 1 relations, so a rank among
// friends can be read off it.
std::vector<Account> Storage::FriendsRank(unsigned int uin, int count) {
    std::vector<Account> out;
    std::string sql = std::string("SELECT ") + kAccountColumns +
                      " FROM accounts WHERE uin = ?1 OR uin IN (SELECT target FROM relations "
                      "WHERE uin = ?1 AND kind = 1) ORDER BY points DESC, uin ASC LIMIT ?2";
    Stmt st(m_db, sql.c_str());
    st.bind(1, uin).bind(2, std::clamp(count, 0, 2000));
    while (st.step() == SQLITE_ROW) out.push_back(readRow(st));
    return out;
}

// Draws and wins by uin 0 are left out. The limit applies before the accounts are read, so a
// winner without an account makes the list shorter.
std::vector<std::pair<Account, int>> Storage::WinsSince(int64_t sinceSec, int count) {
    std::vector<std::pair<unsigned int, int>> wins;
    {
        Stmt st(m_db,
                "SELECT w, COUNT(*) AS n FROM (SELECT CASE winner WHEN 0 THEN uin0 ELSE uin1 END "
                "AS w FROM games WHERE ended >= ?1 AND winner IN (0, 1)) WHERE w != 0 GROUP BY w "
                "ORDER BY n DESC, w ASC LIMIT ?2");
        st.bind(1, sinceSec).bind(2, std::clamp(count, 0, 2000));
        while (st.step() == SQLITE_ROW)
            wins.emplace_back(static_cast<unsigned int>(st.i64(0)), st.i32(1));
    }
    std::vector<std::pair<Account, int>> out;
    for (auto& [uin, n] : wins)
        if (auto a = GetAccount(uin)) out.emplace_back(*a, n);
    return out;
}

// On equal levels the one who played earlier stands higher. The total ignores the page and is
// skipped when the pointer is null.
std::vector<Account> Storage::LadderToday(int64_t sinceSec, int count, int start, int* total) {
    std::vector<Account> out;
    if (total) {
        Stmt st(m_db, "SELECT COUNT(*) FROM accounts WHERE ladder_at >= ?1");
        st.bind(1, sinceSec);
        *total = st.step() == SQLITE_ROW ? st.i32(0) : 0;
    }
    std::string sql = std::string("SELECT ") + kAccountColumns +
                      " FROM accounts WHERE ladder_at >= ?1 ORDER BY ladder_level DESC, "
                      "ladder_at ASC, uin ASC LIMIT ?2 OFFSET ?3";
    Stmt st(m_db, sql.c_str());
    st.bind(1, sinceSec).bind(2, std::clamp(count, 0, 1000)).bind(3, std::max(start, 0));
    while (st.step() == SQLITE_ROW) out.push_back(readRow(st));
    return out;
}

// Counts the accounts ahead and adds one: four ahead gives 5. Zero means there is no such account.
int Storage::RankOf(unsigned int uin) {
    auto a = GetAccount(uin);
    if (!a) return 0;
    Stmt st(m_db, "SELECT COUNT(*) FROM accounts WHERE points > ?1 OR (points = ?1 AND uin < ?2)");
    st.bind(1, a->points).bind(2, uin);
    return st.step() == SQLITE_ROW ? st.i32(0) + 1 : 0;
}

// Stores a won level and opens the next one, both or neither. A repeated win keeps the lower step
// count but takes the new time.
bool Storage::ReportPve(unsigned int uin, int level, int steps, int64_t when) {
    if (!m_db || level < 0 || level > 10000) return false;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    Stmt best(m_db,
              "INSERT INTO pve (uin, level, steps, at) VALUES (?1, ?2, ?3, ?4) ON CONFLICT(uin, "
              "level) DO UPDATE SET steps = MIN(steps, excluded.steps), at = excluded.at");
    bool ok = best.bind(1, uin).bind(2, level).bind(3, steps).bind(4, when).run();
    if (ok) {
        Stmt cur(m_db, "UPDATE accounts SET pve_level = MAX(pve_level, ?2) WHERE uin = ?1");
        // Winning level 4 raises pve_level to at least 5; MAX keeps a replay of an early level
        // from lowering it.
        ok = cur.bind(1, uin).bind(2, level + 1).run();
    }
    Exec(ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

std::vector<PveBest> Storage::PveBests(unsigned int uin) {
    std::vector<PveBest> out;
    Stmt st(m_db, "SELECT level, steps FROM pve WHERE uin = ?1 ORDER BY level");
    st.bind(1, uin);
    while (st.step() == SQLITE_ROW) out.push_back({st.i32(0), st.i32(1)});
    return out;
}

int Storage::UsersAtLevel(int level) {
    Stmt st(m_db, "SELECT COUNT(*) FROM accounts WHERE pve_level = ?1");
    st.bind(1, level);
    return st.step() == SQLITE_ROW ? st.i32(0) : 0;
}

// Not clamped here. The time is the start of the running refill interval, from which EnergyNow
// counts.
bool Storage::SetEnergy(unsigned int uin, int value, int64_t when) {
    Stmt st(m_db, "UPDATE accounts SET energy = ?2, energy_time = ?3 WHERE uin = ?1");
    return st.bind(1, uin).bind(2, value).bind(3, when).run();
}

bool Storage::RecordGift(int64_t day, unsigned int giver, unsigned int taker) {
    Stmt st(m_db, "INSERT OR IGNORE INTO gifts (day, giver, taker) VALUES (?1, ?2, ?3)");
    st.bind(1, day).bind(2, giver).bind(3, taker);
    // An ignored duplicate runs without error but changes no row, so the change count tells a new
    // gift from a repeated one.
    return st.run() && sqlite3_changes(m_db) == 1;
}

bool Storage::HasGift(int64_t day, unsigned int giver, unsigned int taker) {
    Stmt st(m_db, "SELECT 1 FROM gifts WHERE day = ?1 AND giver = ?2 AND taker = ?3");
    st.bind(1, day).bind(2, giver).bind(3, taker);
    return st.step() == SQLITE_ROW;
}

int Storage::GiftCount(int64_t day, unsigned int uin, bool given) {
    Stmt st(m_db, given ? "SELECT COUNT(*) FROM gifts WHERE day = ?1 AND giver = ?2"
                        : "SELECT COUNT(*) FROM gifts WHERE day = ?1 AND taker = ?2");
    st.bind(1, day).bind(2, uin);
    return st.step() == SQLITE_ROW ? st.i32(0) : 0;
}

// Adds to the stored value: 3 and then 4 under one key leave 7.
bool Storage::AddReport(const std::string& key, int64_t value) {
    Stmt st(m_db,
            "INSERT INTO reports (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET "
            "value = value + excluded.value");
    return st.bind(1, key).bind(2, value).run();
}

// A missing key also reads as 0; HasReport tells the two apart.
int64_t Storage::ReportValue(const std::string& key) {
    Stmt st(m_db, "SELECT value FROM reports WHERE key = ?1");
    st.bind(1, key);
    return st.step() == SQLITE_ROW ? st.i64(0) : 0;
}

bool Storage::HasReport(const std::string& key) {
    Stmt st(m_db, "SELECT 1 FROM reports WHERE key = ?1");
    st.bind(1, key);
    return st.step() == SQLITE_ROW;
}

size_t Storage::ReportCount() {
    Stmt st(m_db, "SELECT COUNT(*) FROM reports");
    return st.step() == SQLITE_ROW ? static_cast<size_t>(st.i64(0)) : 0;
}

}  // namespace gameserver
