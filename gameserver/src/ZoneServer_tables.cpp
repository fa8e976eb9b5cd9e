// Tables: sitting down, watching, readiness, the game itself with its clocks and offers,
// chat at the table, and the server's own engine player.
#include <algorithm>
#include <cstdlib>

#include "ZoneServerInternal.h"
#include "xqengine/CXQAI.h"

namespace gameserver {

using namespace zoneinternal;

namespace {

constexpr int kMaxPlies = 600;       // 300 moves each
constexpr int kMaxQuietPlies = 120;  // 60 moves each without a capture
// A pause between the other side's move and the engine's answer, held in botDue and tested in
// Tick. It is not a limit on the search itself.
constexpr int kBotThinkMs = 800;

// Whether either side still has a man that can attack: a rook, knight, cannon or pawn.
bool CanAttack(const CXQGame& game) {
    // A man with x at 0 is off the board. The remainder by 7 folds both colours onto the same
    // kinds, so a kind value of 11 counts as 4, a rook.
    for (int m = 0; m < 32; ++m) {
        if (game.m_men[m].x == 0) continue;
        const int kind = CXQGame::s_manKind[m] % 7;
        if (kind >= 3) return true;  // 3 knight, 4 rook, 5 cannon, 6 pawn
    }
    return false;
}

// Builds a zero-filled record with its type in byte 0. Fields a caller leaves out go over the wire
// as 0. The size has to be at least 1, since byte 0 is written without a check.
Bytes Record(int type, size_t size) {
    Bytes b(size, 0);
    b[0] = static_cast<uint8_t>(type);
    return b;
}

}  // namespace

ZoneServer::Table* ZoneServer::FindTable(int id) {
    auto it = m_tables.find(id);
    return it == m_tables.end() ? nullptr : it->second.get();
}

size_t ZoneServer::TableCount() const {
    return m_tables.size();
}

// Onlookers count as being at the table too, since SeatOfUin gives them 100 and only a negative
// answer is skipped.
std::optional<ZoneServer::TableInfo> ZoneServer::TableOf(unsigned int uin) const {
    for (auto& [id, t] : m_tables) {
        if (SeatOfUin(*t, uin) < 0) continue;
        TableInfo info;
        info.id = t->id;
        info.zone = t->zone;
        info.uin[0] = t->seats[0].uin;
        info.uin[1] = t->seats[1].uin;
        info.playing = t->playing;
        info.moves = static_cast<int>(t->moves.size());
        info.viewers = t->viewers.size();
        return info;
    }
    return std::nullopt;
}

// Gives 0 or 1 for a seated player, 100 for an onlooker and -1 for a stranger. Callers tell the
// three apart by range. A uin of 0 marks an empty seat, so it is turned away first; otherwise it
// would match the first free seat.
int ZoneServer::SeatOfUin(const Table& t, unsigned int uin) const {
    if (uin == 0) return -1;
    for (int s = 0; s < 2; ++s)
        if (t.seats[s].uin == uin) return s;
    for (unsigned int v : t.viewers)
        if (v == uin) return 100;
    return -1;
}

// Hands out the next unused number up to 30000 and then starts again at 1, stepping over numbers
// still in use. With every number taken the loop runs out after 30000 tries and the caller gets
// nullptr, which OnSitDown reports as full.
ZoneServer::Table* ZoneServer::NewTable(int zone, const std::string& password) {
    // Table numbers travel as 16-bit shorts.
    for (int tries = 0; tries < 30000; ++tries) {
        const int id = m_nextTable;
        m_nextTable = m_nextTable >= 30000 ? 1 : m_nextTable + 1;
        if (m_tables.count(id)) continue;
        auto t = std::make_unique<Table>();
        t->id = id;
        t->zone = zone;
        t->password = password;
        t->aloneSince = m_now;
        Table* raw = t.get();
        m_tables[id] = std::move(t);
        return raw;
    }
    return nullptr;
}

// Looks for a table without a password where one person waits for an opponent, and returns nullptr
// if there is none. On the ladder the smallest level gap wins: for a player of level 5, waiting
// players of level 9 and 4 give gaps of 4 and 1, so the second is taken. Equal gaps keep the table
// found first.
ZoneServer::Table* ZoneServer::FindOpenTable(int zone, unsigned int uin, int avoidId) {
    // The ladder pairs players of the nearest levels; the other zones take the first seat free.
    auto me = zone == 7 ? m_storage.GetAccount(uin) : std::nullopt;
    Table* best = nullptr;
    int bestGap = 1 << 30;
    for (auto& [id, t] : m_tables) {
        if (t->zone != zone || t->id == avoidId || !t->password.empty() || t->playing) continue;
        if (t->Count() != 1 || t->seats[0].bot || t->seats[1].bot) continue;
        // Just one seat is taken here, so whichever uin is not 0 belongs to the waiting player. A
        // block in either direction keeps the two apart.
        const unsigned int other = t->seats[0].uin ? t->seats[0].uin : t->seats[1].uin;
        if (m_storage.HasRelation(other, uin, kBlock) || m_storage.HasRelation(uin, other, kBlock))
            continue;
        // Without an account to compare, which is the case in each zone but 7, the first table
        // that passes the tests above is good enough.
        if (!me) return t.get();
        auto them = m_storage.GetAccount(other);
        // A waiting player without an account gets a gap of 100, so it is still paired when nobody
        // nearer is waiting.
        const int gap = them ? std::abs(them->ladderLevel - me->ladderLevel) : 100;
        if (gap < bestGap) {
            best = t.get();
            bestGap = gap;
        }
    }
    return best;
}

// Sends one encoded event to the seats and the onlookers, leaving out the player named in except,
// who normally learns the same from the reply to its own request. The engine player has no
// connection and is passed over.
void ZoneServer::RoomEvent(Table& t, int type, int seat, const Bytes& data, unsigned int except) {
    ZorOdariPlayProto::TRoomEvent ev;
    ev.shType = static_cast<short>(type);
    ev.shTag1 = static_cast<short>(t.id);
    ev.shTag2 = 0;
    ev.shSeatID = static_cast<short>(seat);
    ev.vecData.assign(data.begin(), data.end());
    const Bytes body = Encode(ev);
    for (const auto& s : t.seats)
        if (s.uin && s.uin != except && !s.bot) PushTo(s.uin, kCmdRoomEvent, body);
    for (unsigned int v : t.viewers)
        if (v != except) PushTo(v, kCmdRoomEvent, body);
}

// The event type is taken from byte 0 of the record, so the two cannot disagree. Empty seats and
// the engine player are dropped here, which lets callers pass a seat's uin without looking at it
// first.
void ZoneServer::SendGameEventTo(Table& t, unsigned int uin, const Bytes& record) {
    if (uin == 0 || uin == kBotUin) return;
    ZorOdariPlayProto::TGameEvent ev;
    ev.shType = record.empty() ? 0 : record[0];
    ev.shTag1 = static_cast<short>(t.id);
    ev.shTag2 = 0;
    ev.vecData.assign(record.begin(), record.end());
    PushTo(uin, kCmdGameEvent, Encode(ev));
}

// For records that read the same from both sides of the board. Records holding squares or men's
// numbers need the overload below, which builds them per view.
void ZoneServer::GameEvent(Table& t, const Bytes& record) {
    SendGameEventTo(t, t.seats[0].uin, record);
    SendGameEventTo(t, t.seats[1].uin, record);
    for (unsigned int v : t.viewers) SendGameEventTo(t, v, record);
}

void ZoneServer::GameEvent(Table& t, const std::function<Bytes(View)>& make) {
    // At most three frames: each made once.
    std::vector<std::pair<View, Bytes>> made;
    // The returned reference points into the vector and may die when the next call adds an entry.
    // Each seat's record is therefore sent before the next one is asked for, and the onlookers'
    // record is copied before its loop.
    auto recordFor = [&](int seat) -> const Bytes& {
        const View v = t.ViewOf(seat);
        for (auto& [view, bytes] : made)
            if (view == v) return bytes;
        made.emplace_back(v, make(v));
        return made.back().second;
    };
    SendGameEventTo(t, t.seats[0].uin, recordFor(0));
    SendGameEventTo(t, t.seats[1].uin, recordFor(1));
    if (!t.viewers.empty()) {
        const Bytes onlookers = recordFor(100);
        for (unsigned int v : t.viewers) SendGameEventTo(t, v, onlookers);
    }
}

// Failed requests pass a null table and get the result code alone. On success the reply describes
// the whole table, so call it after the player has been seated or added to the viewers.
void ZoneServer::ReplySitDown(const ProtoRequest& req, int result, Table* t, int seat,
                              unsigned int watch) {
    ZorOdariZoneProto::TResponseSitDown reply;
    reply.iResult = result;
    if (t && result == kSitOk) {
        reply.shZoneID = static_cast<short>(t->zone);
        reply.shTableID = static_cast<short>(t->id);
        reply.shTablePos = 0;
        reply.shSeatID = static_cast<short>(seat);
        for (int s = 0; s < 2; ++s) {
            const auto& st = t->seats[s];
            if (!st.uin) continue;
            // The tests run in order of precedence: a running game gives 2 even though the seat is
            // also marked ready.
            const int status = t->playing ? 2 : st.offline ? 4 : st.ready ? 1 : 0;
            reply.vecPlayers.push_back(InfoOf(st.uin, status));
        }
        for (unsigned int v : t->viewers) reply.vecViewers.push_back(InfoOf(v, 0));
        // An onlooker always sees the board from somebody's side, so the choice is stored in the
        // player's watching field as well as sent. If the wanted player is not seated here, seat 0
        // is used, or seat 1 when seat 0 is empty.
        if (seat >= 100) {
            // The player the onlooker asked for, else the first seated player.
            int watched = SeatOfUin(*t, watch);
            if (watched != 0 && watched != 1) watched = t->seats[0].uin ? 0 : 1;
            if (const unsigned int uin = t->seats[watched].uin) {
                reply.stWatched.uUin = uin;
                if (Player* w = PlayerByUin(uin)) reply.stWatched.iOpenPlatType = w->platform;
            }
            if (Player* me = PlayerOf(req.peer)) me->watching = reply.stWatched.uUin;
        }
    }
    Reply(req, Encode(reply));
}

// Takes the wanted seat if it exists and is free, else the first free one, and returns the seat
// really taken, or -1 with nothing changed when both are occupied. With seat 0 taken, a wish for 0
// or for -1 ends in seat 1. It overwrites the player's table number, so the player has to leave
// its former table first.
int ZoneServer::SitAt(Table& t, Player& p, int seat) {
    if (seat < 0 || seat > 1 || t.seats[seat].uin) {
        seat = !t.seats[0].uin ? 0 : !t.seats[1].uin ? 1 : -1;
        if (seat < 0) return -1;
    }
    // A fresh Seat clears the ready, offline and bot marks of whoever sat here before.
    t.seats[seat] = Table::Seat{};
    t.seats[seat].uin = p.uin;
    p.tableId = t.id;
    p.seat = seat;
    t.aloneSince = m_now;
    nuv::KroOutput out;
    out.write(InfoOf(p.uin, 0), 0);
    out.write(static_cast<short>(seat), 1);
    RoomEvent(t, 0, seat, ToBytes(out), p.uin);
    return seat;
}

// Adds an onlooker, up to 64 per table, and returns false with nothing changed beyond that. The
// list is not searched for duplicates, so callers must know the player is not at this table yet.
bool ZoneServer::WatchAt(Table& t, Player& p) {
    if (t.viewers.size() >= 64) return false;
    t.viewers.push_back(p.uin);
    p.tableId = t.id;
    p.seat = 100;
    nuv::KroOutput out;
    out.write(InfoOf(p.uin, 0), 0);
    out.write(static_cast<short>(0), 1);
    RoomEvent(t, 0, 100, ToBytes(out), p.uin);
    return true;
}

// Takes a player away from its table, with three outcomes. An onlooker is simply removed. A seated
// player who loses the connection during a game keeps the seat, marked offline. Otherwise the seat
// is freed, and a game still running there is lost. A player without a table passes through
// unharmed.
void ZoneServer::Leave(Player& p, bool disconnected) {
    Table* t = p.tableId ? FindTable(p.tableId) : nullptr;
    const int seat = t ? SeatOfUin(*t, p.uin) : -1;
    p.tableId = 0;
    p.seat = -1;
    if (!t || seat < 0) return;
    ZorOdariCommProto::TUserID id;
    id.uUin = p.uin;
    id.sOpenID = p.openId;
    if (seat >= 100) {
        t->viewers.erase(std::remove(t->viewers.begin(), t->viewers.end(), p.uin),
                         t->viewers.end());
        nuv::KroOutput out;
        out.write(static_cast<short>(100), 0);
        out.write(id, 1);
        RoomEvent(*t, 1, 100, ToBytes(out), p.uin);
        DissolveIfEmpty(*t);
        return;
    }
    if (t->playing && disconnected) {
        // The seat waits for its player to come back while its clock runs.
        t->seats[seat].offline = true;
        nuv::KroOutput out;
        out.write(static_cast<short>(seat), 0);
        out.write(id, 1);
        RoomEvent(*t, 3, seat, ToBytes(out), p.uin);
        return;
    }
    // The game must end before the seat is cleared, because EndGame reads both uins for the stored
    // result. If seat 0 leaves, 1 - 0 makes seat 1 the winner.
    if (t->playing) EndGame(*t, 1 - seat, GameEnd::kFled);
    t->seats[seat] = Table::Seat{};
    nuv::KroOutput out;
    out.write(static_cast<short>(seat), 0);
    out.write(id, 1);
    RoomEvent(*t, 1, seat, ToBytes(out), p.uin);
    t->aloneSince = m_now;
    DissolveIfEmpty(*t);
}

// Closes a table once neither a person nor an onlooker is left. An offline seat still holds its
// uin and counts as a person. Erasing destroys the object behind the reference, so Leave calls
// this as its last step.
void ZoneServer::DissolveIfEmpty(Table& t) {
    bool human = !t.viewers.empty();
    for (const auto& s : t.seats)
        if (s.uin && !s.bot) human = true;
    if (human) return;
    if (t.playing) return;  // a bot never plays alone; nothing to keep either way
    // The number is copied so that the key given to erase does not live inside the table being
    // destroyed.
    const int id = t.id;
    m_tables.erase(id);
}

// Handles each way of reaching a table. Mode 2 returns to the player's own table, and mode 4 joins
// a given one by number or through a friend. Mode 1 with a password opens a private table.
// Whatever is left is matched to an open table, or gets a new one if none fits; a mode 2 request
// whose table is gone ends up there as well.
void ZoneServer::OnSitDown(const ProtoRequest& req) {
    auto in = Input(req);
    ZorOdariZoneProto::TRequestSitDown rq;
    rq.readFrom(in);
    Player* p = PlayerOf(req.peer);
    const int zone = rq.shZoneID;
    // Checked before the current table is touched, so a refused request leaves the player where it
    // was.
    if (zone < 1 || zone > kZoneCount || rq.sPassword.size() > 64) {
        ReplySitDown(req, kSitBadZone, nullptr, 0);
        return;
    }
    Table* current = p->tableId ? FindTable(p->tableId) : nullptr;
    const int mode = rq.shMode;
    if (mode == 2 && current && current->zone == zone) {
        // Back to the own table: the whole game again.
        const int seat = SeatOfUin(*current, p->uin);
        ReplySitDown(req, kSitOk, current, seat, p->watching);
        if (seat >= 0 && seat < 2) {
            // The others see it arrive again.
            current->seats[seat].offline = false;
            nuv::KroOutput out;
            out.write(InfoOf(p->uin, current->playing ? 2 : 0), 0);
            out.write(static_cast<short>(seat), 1);
            RoomEvent(*current, 0, seat, ToBytes(out), p->uin);
        }
        // Sent after the reply, which tells the client which table and seat the board belongs to.
        if (current->playing) SendBoard(*current, p->uin);
        return;
    }
    Table* target = nullptr;
    int seat = -1;
    if (mode == 4) {
        // A table number takes precedence over the friend. The friend may be playing or just
        // watching, since both set tableId.
        target = rq.shTableID > 0 ? FindTable(rq.shTableID) : nullptr;
        if (!target && rq.stFriendTable.uUin) {
            if (Player* f = PlayerByUin(rq.stFriendTable.uUin); f && f->tableId)
                target = FindTable(f->tableId);
        }
        if (!target || target->zone != zone) {
            ReplySitDown(req, kSitNoTable, nullptr, 0);
            return;
        }
        if (!target->password.empty() && !SameSecret(rq.sPassword, target->password)) {
            ReplySitDown(req, kSitBadPassword, nullptr, 0);
            return;
        }
        if (target == current) {
            ReplySitDown(req, kSitOk, current, SeatOfUin(*current, p->uin));
            return;
        }
    }
    // In mode 4 the target and its password have been checked by now, so a wrong password does not
    // cost the player its present seat. Leaving a running game here counts as fleeing and loses
    // it.
    if (current) Leave(*p, false);
    if (mode == 4) {
        // A seat is given only between games. While a game runs, or with both seats taken, the
        // newcomer becomes an onlooker instead.
        const bool freeSeat = !target->seats[0].uin || !target->seats[1].uin;
        if (freeSeat && !target->playing) {
            seat = SitAt(*target, *p, rq.shSeatID);
        } else if (WatchAt(*target, *p)) {
            seat = 100;
        } else {
            ReplySitDown(req, kSitFull, nullptr, 0);
            return;
        }
    } else {
        // Mode 1 without a password is plain matching. A table opened with a password is skipped
        // by FindOpenTable, so others come in through mode 4, by knowing the password.
        const bool create = mode == 1 && !rq.sPassword.empty();
        const int avoid = mode == 3 && current ? current->id : 0;
        if (!create) target = FindOpenTable(zone, p->uin, avoid);
        if (!target) target = NewTable(zone, create ? rq.sPassword : std::string());
        if (!target) {
            ReplySitDown(req, kSitFull, nullptr, 0);
            return;
        }
        seat = SitAt(*target, *p, -1);
    }
    ReplySitDown(req, kSitOk, target, seat, rq.stFriendTable.uUin);
    if (seat >= 100 && target->playing) SendBoard(*target, p->uin);
    // The ladder pairs and starts by itself: its players are ready as they sit down.
    if (target->zone == 7 && seat >= 0 && seat < 2 && !target->playing) {
        target->seats[seat].ready = true;
        RoomEvent(*target, 4, seat, Bytes(), p->uin);
        if (target->seats[0].uin && target->seats[1].uin && target->seats[0].ready &&
            target->seats[1].ready)
            StartGame(*target);
    }
}

// Standing up during a game loses it, as Leave is told this is no disconnection. The answer is 0
// even for a player who was at no table.
void ZoneServer::OnStandUp(const ProtoRequest& req) {
    Player* p = PlayerOf(req.peer);
    Leave(*p, false);
    nuv::KroOutput out;
    out.write(0, 0);
    Reply(req, ToBytes(out));
}

// Refused for onlookers, for players without a table and while a game runs. The reply goes out
// before the room event and the start, so the player has its answer before the first game record.
// The engine player is ready from the moment it sits, so against it one ready is enough.
void ZoneServer::OnReady(const ProtoRequest& req) {
    Player* p = PlayerOf(req.peer);
    Table* t = p->tableId ? FindTable(p->tableId) : nullptr;
    ZorOdariZoneProto::TResponseReady reply;
    const int seat = t ? SeatOfUin(*t, p->uin) : -1;
    if (!t || seat < 0 || seat > 1 || t->playing) {
        reply.iResult = 1;
        Reply(req, Encode(reply));
        return;
    }
    t->seats[seat].ready = true;
    Reply(req, Encode(reply));
    RoomEvent(*t, 4, seat, Bytes(), p->uin);
    if (t->seats[0].uin && t->seats[1].uin && t->seats[0].ready && t->seats[1].ready) StartGame(*t);
}

// usedMs holds finished moves only, so the time of the move in progress is added to a copy here.
// With 65000 ms used and 4200 ms into the step, the seat to move is sent 69 seconds of game time
// and 4 of step time, both rounded down. The other seat's step time is 0.
void ZoneServer::SendClocks(Table& t) {
    namespace ck = intable::clocks;
    Bytes r = Record(intable::kClocks, ck::kSize);
    const int toMove = t.SeatToMove();
    const int64_t step = t.playing ? m_now - t.turnStart : 0;
    int64_t used[2] = {t.usedMs[0], t.usedMs[1]};
    int64_t stepUsed[2] = {0, 0};
    stepUsed[toMove] = step;
    used[toMove] += step;
    // a1, a2 used game time; a3, a4 step time used; a7 the allowance; a9 the countdown; a11,
    // a12 added game time (none).
    Put32(r, ck::kValues[0], static_cast<int32_t>(used[0] / 1000));
    Put32(r, ck::kValues[1], static_cast<int32_t>(used[1] / 1000));
    Put32(r, ck::kValues[2], static_cast<int32_t>(stepUsed[0] / 1000));
    Put32(r, ck::kValues[3], static_cast<int32_t>(stepUsed[1] / 1000));
    Put32(r, ck::kValues[6], GameSeconds(t.zone));
    Put32(r, ck::kValues[8], m_cfg.countdownSeconds);
    Put32(r, ck::kValues[10], 0);
    Put32(r, ck::kValues[11], 0);
    GameEvent(t, r);
}

// Resets the board, the move list, both clocks, the take-back counts and open offers, then
// announces who begins and sends the clocks. Callers check that both seats are taken and ready; it
// is not tested again here.
void ZoneServer::StartGame(Table& t) {
    t.playing = true;
    t.game.OnGameBegin();
    t.moves.clear();
    t.usedMs[0] = t.usedMs[1] = 0;
    t.regretUsed[0] = t.regretUsed[1] = 0;
    t.drawFrom = t.regretFrom = -1;
    // The opening move changes sides with each game at this table: an even round count gives it to
    // seat 0, an odd one to seat 1.
    t.firstSeat = t.rounds % 2;
    ++t.rounds;
    t.turnStart = m_now;
    Bytes r = Record(intable::kGameBegins, intable::gamebegins::kSize);
    Put32(r, intable::gamebegins::kFirstSeat, t.firstSeat);
    GameEvent(t, r);
    SendClocks(t);
    // The engine does not move inside this call. Tick plays for it once botDue has passed.
    if (t.seats[t.SeatToMove()].bot) t.botDue = m_now + kBotThinkMs;
}

// Builds the position as one receiver sees it, in the plain or the resent layout. Sent and SentMan
// are used in both directions, from the receiver's frame to the server's and back, so applying
// either twice has to give the starting value again.
Bytes ZoneServer::BoardRecord(const Table& t, View view, bool resend) const {
    namespace bd = intable::board;
    Bytes r = resend ? Record(intable::kGameResent, intable::resent::kSize)
                     : Record(intable::kBoard, bd::kSize);
    r[bd::kSide] = static_cast<uint8_t>(t.SeatToMove());
    for (int x = 0; x < bd::kMapRows; ++x)
        for (int y = 0; y < bd::kMapColumns; ++y) {
            // The sent map is larger than the board. Cells outside x 1 to 9 and y 1 to 10 are
            // filled with NO_MAN, because a 0 left there would read as man number 0.
            int man = CXQGame::NO_MAN;
            if (x >= 1 && x <= 9 && y >= 1 && y <= 10) {
                const tagPOINT src = Sent(tagPOINT{x, y}, view);
                man = SentMan(t.game.m_manMap[src.x][src.y], view);
            }
            Put32(r, bd::kManMap + static_cast<size_t>(x * bd::kMapColumns + y) * 4, man);
        }
    // Here m is the man's number in the receiver's frame. SentMan finds the server's man behind
    // it, and Sent turns that man's square to match.
    for (int m = 0; m < 32; ++m) {
        const tagPOINT p = Sent(t.game.m_men[SentMan(m, view)], view);
        Put32(r, bd::kPoints + static_cast<size_t>(m) * bd::kPointSize, p.x);
        Put32(r, bd::kPoints + static_cast<size_t>(m) * bd::kPointSize + 4, p.y);
    }
    // Before the first move these fields stay 0, as Record left them.
    if (!t.moves.empty()) {
        const tagPOINT a = Sent(t.moves.back().from, view);
        const tagPOINT b = Sent(t.moves.back().to, view);
        Put32(r, bd::kLastFrom, a.x);
        Put32(r, bd::kLastFrom + 4, a.y);
        Put32(r, bd::kLastTo, b.x);
        Put32(r, bd::kLastTo + 4, b.y);
    }
    Put32(r, bd::kMoveNumber, static_cast<int32_t>(t.moves.size()));
    // The resent layout shares the offsets of the plain board and adds who opened the game and the
    // move count.
    if (resend) {
        r[intable::resent::kFirstSeat] = static_cast<uint8_t>(t.firstSeat);
        Put16(r, intable::resent::kMoveCount, static_cast<int>(t.moves.size()));
    }
    return r;
}

void ZoneServer::SendBoard(Table& t, unsigned int uin) {
    // The game resent (who opened it, the board, the last move, the move count), whether the
    // receiver comes back to its seat or joins as an onlooker: both tables set their board up
    // from it.
    const View view = t.ViewOf(SeatOfUin(t, uin));
    SendGameEventTo(t, uin, BoardRecord(t, view, true));
    namespace ml = intable::movelist;
    // The list grows with the game: a fixed head and one entry per move, so 40 moves take kEntries
    // plus 40 times kEntrySize bytes. Squares and men are turned to the receiver's view, but the
    // seat numbers stay as they are.
    Bytes list = Record(intable::kMoveList, ml::kEntries + ml::kEntrySize * t.moves.size());
    Put32(list, ml::kCount, static_cast<int32_t>(t.moves.size()));
    for (size_t i = 0; i < t.moves.size(); ++i) {
        const auto& m = t.moves[i];
        const tagPOINT a = Sent(m.from, view), b = Sent(m.to, view);
        const size_t at = ml::kEntries + ml::kEntrySize * i;
        list[at + ml::kMan] = static_cast<uint8_t>(SentMan(m.man, view));
        list[at + ml::kSeat] = static_cast<uint8_t>(m.seat);
        list[at + ml::kFromX] = static_cast<uint8_t>(a.x);
        list[at + ml::kFromY] = static_cast<uint8_t>(a.y);
        list[at + ml::kToX] = static_cast<uint8_t>(b.x);
        list[at + ml::kToY] = static_cast<uint8_t>(b.y);
    }
    SendGameEventTo(t, uin, list);
    Bytes counts = Record(intable::kRegretCounts, intable::regretcounts::kSize);
    Put32(counts, intable::regretcounts::kSeat0, t.regretUsed[0]);
    Put32(counts, intable::regretcounts::kSeat1, t.regretUsed[1]);
    SendGameEventTo(t, uin, counts);
    // Unlike the three records above, the clocks go to the whole table, not just to this receiver.
    SendClocks(t);
}

// Must run after the move has been added to the list, because the move number sent is the list's
// size: the first move of a game goes out as number 1.
void ZoneServer::BroadcastMove(Table& t, int seat, tagPOINT from, tagPOINT to) {
    namespace mr = intable::moveresult;
    GameEvent(t, [&](View view) {
        Bytes r = Record(intable::kMoveResult, mr::kSize);
        r[mr::kSeat] = static_cast<uint8_t>(seat);
        const tagPOINT a = Sent(from, view), b = Sent(to, view);
        r[mr::kFromX] = static_cast<uint8_t>(a.x);
        r[mr::kFromY] = static_cast<uint8_t>(a.y);
        r[mr::kToX] = static_cast<uint8_t>(b.x);
        r[mr::kToY] = static_cast<uint8_t>(b.y);
        Put32(r, mr::kMoveNumber, static_cast<int32_t>(t.moves.size()));
        return r;
    });
}

// The single way a move enters a game, for people and the engine alike. It checks the move, plays
// it, charges the clock, tells the table and then looks for an end. On false, refusal holds 2 for
// the checks made here or the code returned by Go; on true it is 0. The game may already be over
// when it returns true.
bool ZoneServer::PlayMove(Table& t, int seat, tagPOINT from, tagPOINT to, int* refusal) {
    *refusal = 2;
    if (!t.playing || seat != t.SeatToMove()) return false;
    // Both squares index m_manMap further down, so they have to be proved valid before the first
    // lookup.
    if (!t.game.IsValidPos(from) || !t.game.IsValidPos(to)) return false;
    const int man = t.game.m_manMap[from.x][from.y];
    if (man < 0 || man > 31) return false;
    const bool red = t.IsRedSeat(seat);
    if (CXQGame::s_manColour[man] != (red ? CXQGame::RED : CXQGame::BLACK)) return false;
    // Beyond the man's own way of moving, a move that fails the check test for the mover's side is
    // refused before anything has changed.
    if (!t.game.CanGo(man, from, to) || t.game.isMyCheck(man, to, red)) return false;
    // Read before Go, since afterwards the moving man stands on that square.
    const int captured = t.game.m_manMap[to.x][to.y];
    int result = 0;
    const int r = t.game.Go(man, to, result);
    if (r != 0) {
        *refusal = r;
        return false;
    }
    // The man's number is kept with the squares so that a take-back can replay the list through
    // Go.
    t.moves.push_back({man, from, to, captured, seat});
    // The step is charged to the mover, and the same moment starts the opponent's step, so no time
    // is lost or counted twice.
    t.usedMs[seat] += m_now - t.turnStart;
    t.turnStart = m_now;
    // A move withdraws an open draw offer or take-back request. A later answer then finds no offer
    // and is refused.
    t.drawFrom = -1;
    t.regretFrom = -1;
    BroadcastMove(t, seat, from, to);
    const bool kingTaken = captured == 0 || captured == 16;
    int replies[128];
    // No move left to the other side is a loss for it, in check or not.
    const bool stuck =
        result == 0 && !kingTaken && xqpoint::LegalMailboxMoves(t.game, replies) == 0;
    // Wins are tested before draws, and only the first match counts: a mate on ply 600 is a win,
    // not a draw by the move limit. The mover is the winner in each of the three winning cases.
    if (result != 0 || kingTaken || stuck) {
        EndGame(t, seat,
                result != 0 ? GameEnd::kMate
                : kingTaken ? GameEnd::kKingTaken
                            : GameEnd::kStalemate);
    } else if (t.moves.size() >= kMaxPlies) {
        EndGame(t, intable::kNoWinner, GameEnd::kMoveLimit);
    } else if (t.game.m_quietCount >= kMaxQuietPlies) {
        EndGame(t, intable::kNoWinner, GameEnd::kQuiet);
    } else if (!CanAttack(t.game)) {
        EndGame(t, intable::kNoWinner, GameEnd::kNoAttackers);
    } else {
        SendClocks(t);
        if (t.seats[t.SeatToMove()].bot) t.botDue = m_now + kBotThinkMs;
    }
    *refusal = 0;
    return true;
}

// Fills one of three layouts, chosen by zone. Accounts are read again here, after the result was
// stored, and set against the copies taken before it; that order is what makes the level changes
// visible.
Bytes ZoneServer::GameOverRecord(const Table& t, int winner, GameEnd end, const GameRecord& stored,
                                 const std::optional<Account> before[2]) {
    const EndFields f = FieldsOf(end);
    Bytes r;
    if (t.zone == 3) {
        namespace ob = intable::overb;
        r = Record(intable::kGameOverRating, ob::kSize);
        Put32(r, ob::kEndReason, f.reason);
        r[ob::kWinner] = static_cast<uint8_t>(winner);
        for (int s = 0; s < 2; ++s) {
            auto a = m_storage.GetAccount(t.seats[s].uin);
            // A seat without an account is shown at level 1, and since the old level falls back to
            // the new one it counts as kept.
            const int level = a ? a->level : 1;
            const int was = before[s] ? before[s]->level : level;
            Put32(r, ob::level(s), level);
            r[ob::rankResult(s)] = static_cast<uint8_t>(level > was   ? ob::kLevelGained
                                                        : level < was ? ob::kLevelLost
                                                                      : ob::kLevelKept);
            Put64(r, ob::points(s), a ? a->points : 0);
            Put32(r, ob::subReason(s), f.subReason);
            Put32(r, ob::streak(s), a ? a->continuousWin : 0);
        }
    } else if (t.zone == 7) {
        // The ladder: both seats' levels before the game and their changes.
        namespace ol = intable::overladder;
        r = Record(intable::kGameOverOther, ol::kSize);
        Put32(r, ol::kEndReason, f.reason);
        r[ol::kWinner] = static_cast<uint8_t>(winner);
        for (int s = 0; s < 2; ++s) {
            auto a = m_storage.GetAccount(t.seats[s].uin);
            const int level = a ? a->ladderLevel : 0;
            const int was = before[s] ? before[s]->ladderLevel : level;
            // The ladder sends the old level and the difference: going from 4 to 5 is sent as 4
            // and 1, a drop from 4 to 3 as 4 and -1.
            Put32(r, ol::level(s), was);
            Put32(r, ol::change(s), level - was);
            Put32(r, ol::subReason(s), f.subReason);
            Put32(r, ol::streak(s), a ? a->continuousWin : 0);
        }
    } else {
        namespace oa = intable::overa;
        r = Record(intable::kGameOver, oa::kSize);
        Put32(r, oa::kEndReason, f.reason);
        for (int s = 0; s < 2; ++s) {
            auto a = m_storage.GetAccount(t.seats[s].uin);
            Put32(r, oa::score(s), stored.delta[s]);
            Put32(r, oa::subReason(s), f.subReason);
            Put32(r, oa::streak(s), a ? a->continuousWin : 0);
        }
        r[oa::kWinner] = static_cast<uint8_t>(winner);
    }
    return r;
}

// Closes a game once: it stores the result, tells the table, and readies the seats for another
// round. A second call does nothing, as playing is cleared first. The table is not erased here,
// because callers such as Leave still use it; Tick closes it if no person remains.
void ZoneServer::EndGame(Table& t, int winner, GameEnd end) {
    if (!t.playing) return;
    t.playing = false;
    // Has to be read before RecordGame, as GameOverRecord compares these levels with the stored
    // ones afterwards.
    std::optional<Account> before[2] = {m_storage.GetAccount(t.seats[0].uin),
                                        m_storage.GetAccount(t.seats[1].uin)};
    GameRecord rec;
    rec.zone = t.zone;
    rec.uin[0] = t.seats[0].uin;
    rec.uin[1] = t.seats[1].uin;
    rec.winner = winner;
    rec.reason = EndCodeOf(end);
    rec.moves = static_cast<int>(t.moves.size());
    rec.ended = WallSeconds();
    // A failed store is only logged; the players still get their result.
    if (!m_storage.RecordGame(rec)) Log(0, "a game result could not be stored");
    Log(2, "table " + std::to_string(t.id) + ": game over, winner " + std::to_string(winner) +
               ", end code " + std::to_string(rec.reason));
    const Bytes r = GameOverRecord(t, winner, end, rec, before);
    GameEvent(t, r);
    for (int s = 0; s < 2; ++s) {
        Table::Seat& seat = t.seats[s];
        // People have to declare themselves ready again for the next game, while the engine player
        // stays ready.
        seat.ready = seat.bot;
        if (seat.uin && seat.offline) {
            // Its player never came back: the seat is free again.
            ZorOdariCommProto::TUserID id;
            id.uUin = seat.uin;
            nuv::KroOutput out;
            out.write(static_cast<short>(s), 0);
            out.write(id, 1);
            const unsigned int gone = seat.uin;
            seat = Table::Seat{};
            RoomEvent(t, 1, s, ToBytes(out), gone);
        }
    }
    t.aloneSince = m_now;
}

// Handles what a seated player sends during a game: moves, resigning, draw offers and take-backs.
// The action is chosen by byte 0 of the message; the type field outside it is merely echoed in the
// reply. Each path falls through to the one reply at the end, so game events caused by the request
// go out before it.
void ZoneServer::OnPlay(const ProtoRequest& req) {
    auto in = Input(req);
    short type = 0, loc1 = 0, loc2 = 0, seatTag = 0;
    std::vector<char> data;
    in.read(type, 0, true);
    in.read(loc1, 1, true);
    in.read(loc2, 2, true);
    in.read(seatTag, 3, true);
    in.read(data, 4, true);
    Player* p = PlayerOf(req.peer);
    Table* t = p->tableId ? FindTable(p->tableId) : nullptr;
    // The seat is the server's, whatever the request says.
    const int seat = t ? SeatOfUin(*t, p->uin) : -1;
    ZorOdariPlayProto::TResponsePlay reply;
    reply.shTag1 = type;
    reply.shTag2 = loc1;
    reply.shTag3 = loc2;
    reply.shTag4 = static_cast<short>(seat);
    const Bytes msg(data.begin(), data.end());
    // Bytes 4 to 7 give the length of what follows the 8-byte head, lowest byte first: a 16-byte
    // message must declare 8. Each byte is widened before shifting so the top one cannot run into
    // a sign bit. Messages shorter than 8 bytes are refused below.
    uint32_t declared = 0;
    if (msg.size() >= 8)
        declared = static_cast<uint32_t>(msg[4]) | static_cast<uint32_t>(msg[5]) << 8 |
                   static_cast<uint32_t>(msg[6]) << 16 | static_cast<uint32_t>(msg[7]) << 24;
    if (!t || seat < 0 || seat > 1 || !t->playing || msg.size() < 8 || declared != msg.size() - 8) {
        reply.iResult = 1;
        Reply(req, Encode(reply));
        return;
    }
    const int other = 1 - seat;
    switch (msg[0]) {
        case 17: {
            // Guards the square bytes read next; their values are checked later, in PlayMove.
            if (msg.size() < 16) {
                reply.iResult = 1;
                break;
            }
            namespace mv = intable::move;
            const View own = t->ViewOf(seat);
            // The client sends squares as it sees them, so they are turned into the server's frame
            // before the rules look at them.
            const tagPOINT from = Sent(tagPOINT{msg[mv::kFromX], msg[mv::kFromY]}, own);
            const tagPOINT to = Sent(tagPOINT{msg[mv::kToX], msg[mv::kToY]}, own);
            int refusal = 0;
            if (!PlayMove(*t, seat, from, to, &refusal)) {
                reply.iResult = refusal;
                // Tell the mover why, and set its board back to the server's.
                if (refusal == 3 || refusal == 4)
                    SendGameEventTo(
                        *t, p->uin,
                        Record(refusal == 3 ? intable::kPerpetualCheck : intable::kPerpetualChase,
                               intable::kBareSize));
                // Only the mover gets this board, as nobody else was told of the refused move.
                SendGameEventTo(*t, p->uin, BoardRecord(*t, t->ViewOf(seat), false));
            }
            break;
        }
        case 18:
            EndGame(*t, other, GameEnd::kResign);
            break;
        case 19:
            // Remembers who offered, so that only the opponent can answer. The engine player
            // declines at once, and the offer is taken back so nothing stays open.
            t->drawFrom = seat;
            if (t->seats[other].bot) {
                t->drawFrom = -1;
                SendGameEventTo(*t, p->uin, Record(intable::kPeaceDeclined, intable::kBareSize));
            } else {
                SendGameEventTo(*t, t->seats[other].uin,
                                Record(intable::kPeaceOffered, intable::kBareSize));
            }
            break;
        case 20:
            // An answer counts only while the opponent's offer stands, and the message must be
            // long enough to hold the answer byte. A value of 1 agrees; anything else declines.
            if (t->drawFrom != other || msg.size() <= intable::answer::kAnswer) {
                reply.iResult = 1;
                break;
            }
            t->drawFrom = -1;
            if (msg[intable::answer::kAnswer] == 1)
                EndGame(*t, intable::kNoWinner, GameEnd::kAgreed);
            else
                SendGameEventTo(*t, t->seats[other].uin,
                                Record(intable::kPeaceDeclined, intable::kBareSize));
            break;
        case 23: {
            // A player may take back only the last move on the list, and only if it is its own.
            // Once the opponent has replied, the last entry belongs to the other seat and the
            // request is refused. Three take-backs per seat and game are allowed.
            const bool mine = !t->moves.empty() && t->moves.back().seat == seat;
            if (!mine || t->regretUsed[seat] >= 3) {
                reply.iResult = 1;
                break;
            }
            t->regretFrom = seat;
            if (t->seats[other].bot)
                ;  // the engine player always agrees: handled as an answer below
            else {
                SendGameEventTo(*t, t->seats[other].uin,
                                Record(intable::kRegretAsked, intable::kBareSize));
                break;
            }
            [[fallthrough]];
        }
        case 24: {
            // This case is reached in two ways: by a person's answer, or by falling through from
            // 23 against the engine. In the second case the asker is the sender itself and there
            // is no answer byte to read.
            const bool botAgrees = msg[0] == 23;
            const int asker = botAgrees ? seat : other;
            if (t->regretFrom != asker || (!botAgrees && msg.size() <= intable::answer::kAnswer)) {
                reply.iResult = 1;
                break;
            }
            t->regretFrom = -1;
            const bool accepted = botAgrees || msg[intable::answer::kAnswer] == 1;
            // The move is undone by starting the game afresh and replaying the rest: of 5 moves,
            // the first 4 are played again. This restores captured men, the quiet count and the
            // side to move without separate undo code.
            if (accepted && !t->moves.empty()) {
                t->moves.pop_back();
                t->game.OnGameBegin();
                for (const auto& m : t->moves) {
                    int res = 0;
                    t->game.Go(m.man, m.to, res);
                }
                ++t->regretUsed[asker];
                // The asker's step starts again from now. The time charged for the withdrawn move
                // stays on its clock.
                t->turnStart = m_now;
            }
            namespace ra = intable::regretanswered;
            Bytes r = Record(intable::kRegretAnswered, ra::kSize);
            r[ra::kSeat] = static_cast<uint8_t>(asker);
            r[ra::kAccepted] = accepted ? 1 : 0;
            GameEvent(*t, r);
            // After a refusal the board has not changed, so the answer alone is enough. After a
            // take-back each view gets its own board, along with the new counts and clocks.
            if (accepted) {
                Bytes counts = Record(intable::kRegretCounts, intable::regretcounts::kSize);
                Put32(counts, intable::regretcounts::kSeat0, t->regretUsed[0]);
                Put32(counts, intable::regretcounts::kSeat1, t->regretUsed[1]);
                GameEvent(*t, counts);
                GameEvent(*t, [&](View view) { return BoardRecord(*t, view, false); });
                SendClocks(*t);
            }
            break;
        }
        default:
            reply.iResult = 1;
            break;
    }
    Reply(req, Encode(reply));
}

// Relays a line or a voice file to the table, onlookers included. The content is checked before
// the quota is taken, so a refused line does not use up the sender's allowance.
void ZoneServer::OnTalk(const ProtoRequest& req) {
    auto in = Input(req);
    ZorOdariZoneProto::TRequestTalkOnTable rq;
    rq.readFrom(in);
    Player* p = PlayerOf(req.peer);
    Table* t = p->tableId ? FindTable(p->tableId) : nullptr;
    ZorOdariZoneProto::TResponseTalkOnTable reply;
    reply.sChatText = rq.sChatText;
    reply.sVoiceFile = rq.sVoiceFile;
    if (!t || rq.sChatText.size() > m_cfg.maxChatBytes || rq.sVoiceFile.size() > 256 ||
        (rq.sChatText.empty() && rq.sVoiceFile.empty())) {
        reply.iResult = 1;
        Reply(req, Encode(reply));
        return;
    }
    if (!TakeQuota(m_chatUses, p->uin, m_cfg.chatLines, m_cfg.chatWindowMs, m_now)) {
        reply.iResult = 2;  // too many lines: this one is not relayed
        Reply(req, Encode(reply));
        return;
    }
    Reply(req, Encode(reply));
    ZorOdariZoneProto::TNotifyTalkOnTable n;
    n.lSenderUin = p->uin;
    // An onlooker's line carries 100 here.
    n.iTag1 = p->seat;
    n.sChatText = rq.sChatText;
    n.sVoiceFile = rq.sVoiceFile;
    const Bytes body = Encode(n);
    // The sender hears its own line too: a client shows its own message when the notice
    // comes back, never on the reply.
    auto send = [&](unsigned int uin) {
        if (!uin || uin == kBotUin) return;
        // The check runs from receiver to sender: whoever has blocked the sender does not get the
        // line, and the others at the table still do.
        if (uin != p->uin && m_storage.HasRelation(uin, p->uin, kBlock)) return;  // blocked
        if (Player* o = PlayerByUin(uin)) m_proto.Push(o->peer, kCmdTalk, body, true, 0, 2);
    };
    for (const auto& s : t->seats) send(s.uin);
    for (unsigned int v : t->viewers) send(v);
}

// Lets an onlooker choose whose side to watch, moving to that player's table if needed. The
// watched player has to be seated; an onlooker or an unknown uin gives result 1, and a table with
// no room for more onlookers gives 2.
void ZoneServer::OnSwitchWatch(const ProtoRequest& req) {
    auto in = Input(req);
    ZorOdariZoneProto::TFriendTableInfo who;
    in.read(who, 0, true);
    Player* p = PlayerOf(req.peer);
    ZorOdariZoneProto::TResponseSwitchWatch reply;
    reply.stTag1.uUin = p->uin;
    reply.stWatched = who;
    Table* t = nullptr;
    bool joined = false;
    for (auto& [id, table] : m_tables) {
        // The search only remembers the table. Leaving and joining come after the loop, because
        // Leave can erase a table from the map being walked.
        const int s = SeatOfUin(*table, who.uUin);
        if (s == 0 || s == 1) t = table.get();
    }
    if (!t) {
        reply.iResult = 1;
    } else if (p->tableId != t->id) {
        if (SeatOfUin(*t, p->uin) < 0) {
            // The player leaves a different table from the one found, so t stays valid even if
            // that other table is closed. If a game was running on the old seat, it is lost.
            Leave(*p, false);
            if (WatchAt(*t, *p))
                joined = true;
            else
                reply.iResult = 2;
        }
    } else if (p->seat < 100) {
        reply.iResult = 1;  // a seated player watches nobody
    }
    if (reply.iResult == 0) p->watching = who.uUin;
    Reply(req, Encode(reply));
    // Only an onlooker new at the table needs the game; one switching seats turns its board.
    if (reply.iResult == 0 && t && t->playing && joined) SendBoard(*t, p->uin);
}

// Reports the table number and how many moves have been played, or result 1 with zeros for a
// player at no table.
void ZoneServer::OnMoveSeq(const ProtoRequest& req) {
    Player* p = PlayerOf(req.peer);
    Table* t = p->tableId ? FindTable(p->tableId) : nullptr;
    nuv::KroOutput out;
    out.write(t ? 0 : 1, 0);
    out.write(t ? t->id : 0, 1);
    out.write(0, 2);
    out.write(t ? static_cast<int>(t->moves.size()) : 0, 3);
    Reply(req, ToBytes(out));
}

// Expects a table with one seat free, which Tick checks before calling. The others are told twice,
// of the arrival and of its being ready, and the game starts at once if the person was ready
// already.
void ZoneServer::SeatBot(Table& t) {
    const int seat = !t.seats[0].uin ? 0 : 1;
    t.seats[seat] = Table::Seat{};
    t.seats[seat].uin = kBotUin;
    t.seats[seat].bot = true;
    t.seats[seat].ready = true;
    nuv::KroOutput out;
    out.write(InfoOf(kBotUin, 1), 0);
    out.write(static_cast<short>(seat), 1);
    RoomEvent(t, 0, seat, ToBytes(out), kBotUin);
    RoomEvent(t, 4, seat, Bytes(), kBotUin);
    if (t.seats[1 - seat].ready) StartGame(t);
}

// Copies the position into the engine's 16-wide board, searches, and plays the result through
// PlayMove like a person's move. It blocks until the search returns, and always ends with a move
// played or the game over.
void ZoneServer::BotMove(Table& t) {
    const int seat = t.SeatToMove();
    unsigned char squares[256] = {};
    for (int m = 0; m < 32; ++m) {
        const tagPOINT p = t.game.m_men[m];
        if (p.x == 0) continue;
        const int kind = CXQGame::s_manKind[m] % 7;
        // Men 0 to 15 are coded from 16 up and men 16 to 31 from 8 up. A rook, kind 4, becomes 20
        // in the first group and 12 in the second.
        squares[xqpoint::MailboxSquare(p.x, p.y)] =
            static_cast<unsigned char>((m >= 16 ? 8 : 16) + kind);
    }
    const bool blackToMove = t.game.m_sideToMove == 1;
    // The search hashes positions: its Zobrist tables are filled before each use, as the
    // single-player scenes do before play.
    CXQAI::Pos()->InitZobrist();
    CXQAI::AIStartByData(squares, blackToMove);
    // The configured level is kept within 1 to 8 before the cast.
    CXQAI::SetDifficulty(static_cast<AIDIFFICULTY>(std::clamp(m_cfg.botDifficulty, 1, 8)));
    CXQAI::SetThinkOverTime(1);
    CXQAI::SearchMain(nullptr);
    int mv = CXQAI::SearchInstance()->bestMove;
    // The low four bits of a square are its column and the rest its row, with an offset from the
    // board's own numbering. Square 195 is column 3, row 12, which gives x 1 and y 1; square 55
    // gives x 5 and y 10. A move holds its start in the low byte and its target above it.
    auto toPoint = [](int sq) { return tagPOINT{(sq & 15) - 2, 13 - (sq >> 4)}; };
    int refusal = 0;
    if (mv != 0 && PlayMove(t, seat, toPoint(mv & 255), toPoint(mv >> 8), &refusal)) return;
    // The search found nothing the rules take: any legal move, or resign.
    int moves[128];
    const int n = xqpoint::LegalMailboxMoves(t.game, moves);
    // Each legal move is tried in turn, since PlayMove may still refuse one through the code Go
    // returns. The loop stops at the first move accepted.
    for (int i = 0; i < n; ++i)
        if (PlayMove(t, seat, toPoint(moves[i] & 255), toPoint(moves[i] >> 8), &refusal)) return;
    EndGame(t, 1 - seat, GameEnd::kResign);
}

// Drives everything that happens without a request: lost time, the engine's moves, its arrival and
// the closing of tables. It also sets m_now, the time that requests handled until the next tick
// measure with.
void ZoneServer::Tick(int64_t nowMs) {
    m_now = nowMs;
    // Tables can be erased during the pass, so the numbers are copied first and each table is
    // looked up again by number.
    std::vector<int> ids;
    for (auto& [id, t] : m_tables) ids.push_back(id);
    for (int id : ids) {
        Table* t = FindTable(id);
        if (!t) continue;
        if (t->playing) {
            const int seat = t->SeatToMove();
            const int64_t step = nowMs - t->turnStart;
            const int64_t total = t->usedMs[seat] + step;
            const bool overGame = total > static_cast<int64_t>(GameSeconds(t->zone)) * 1000;
            const bool overStep = step > static_cast<int64_t>(m_cfg.stepSeconds) * 1000;
            // Using up the game time does not lose by itself; from then on each step has to fit
            // the countdown. With 600 seconds allowed, 590 used and a countdown of 30, a step of
            // 20 brings the total to 610 and play goes on, but a step over 30 loses. The step
            // limit applies throughout.
            const bool overCount =
                overGame && step > static_cast<int64_t>(m_cfg.countdownSeconds) * 1000;
            if (overStep || overCount) {
                EndGame(*t, 1 - seat, GameEnd::kTime);
            } else if (t->seats[seat].bot && nowMs >= t->botDue) {
                BotMove(*t);
            }
        } else if (m_cfg.bots && t->password.empty() && t->Count() == 1 && !t->seats[0].bot &&
                   !t->seats[1].bot && nowMs - t->aloneSince >= m_cfg.botWaitMs) {
            // Reached when a person has sat alone at a table without a password for botWaitMs.
            // aloneSince starts anew whenever somebody sits down, leaves a seat or a game ends.
            SeatBot(*t);
        }
        // Looked up again because the steps above may have changed the table. If EndGame has just
        // freed the seat of an offline player, the table can be closed in this same pass.
        if ((t = FindTable(id)) != nullptr) {
            // A table left to the engine player alone is closed.
            const bool human = !t->viewers.empty() || (t->seats[0].uin && !t->seats[0].bot) ||
                               (t->seats[1].uin && !t->seats[1].bot);
            if (!human && !t->playing) m_tables.erase(id);
        }
    }
}

}  // namespace gameserver
