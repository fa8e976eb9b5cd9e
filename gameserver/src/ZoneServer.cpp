// Accounts, logins and everything off the table: zones, friends, ranks, campaign, energy,
// resources, reports and the pushes.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ZoneServerInternal.h"
#include "util/MD5Run.h"

namespace gameserver {

using namespace zoneinternal;

// Returns the MD5 of the open id, a colon and the secret as 32 lower-case hex digits. Lowering the
// case matters because the comparison in SameSecret is byte for byte.
std::string SdkToken(const std::string& openId, const std::string& secret) {
    const std::string text = openId + ":" + secret;
    MD5_CTX ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, reinterpret_cast<const unsigned char*>(text.data()),
              static_cast<unsigned int>(text.size()));
    unsigned char digest[16];
    MD5Final(digest, &ctx);
    std::string hex = bytesToHexString(digest, 16);
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return hex;
}

namespace zoneinternal {

// Seconds since the Unix epoch, for times that are stored or turned into UTC days. Handlers keep
// the server's own clock in m_now apart from it; the two are not to be mixed.
int64_t WallSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

bool SameSecret(const std::string& a, const std::string& b) {
    // Compares every byte whatever the first difference, so timing tells nothing.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    // The loop always covers the whole of a. A shorter b is padded with zeros, and a longer one
    // has already failed through the length test, so the bytes past the end of a need no look.
    for (size_t i = 0; i < a.size(); ++i)
        diff |=
            static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(i < b.size() ? b[i] : 0);
    return diff == 0;
}

}  // namespace zoneinternal

// Numbers outside 1 to 7 share the last name. OnAreaList relies on that for its extra entry with
// id 100.
const char* ZoneServer::ZoneName(int zone) {
    switch (zone) {
        case 1:
            return "10分钟场";
        case 2:
            return "20分钟场";
        case 3:
            return "棋力评测";
        case 4:
            return "好友对战10分钟场";
        case 5:
            return "好友对战20分钟场";
        case 6:
            return "快棋场";
        case 7:
            return "过关赛";
        default:
            return "人机对战";
    }
}

// Seconds of a game by zone. Zone 7 and unknown zones fall to the default of ten minutes.
int ZoneServer::GameSeconds(int zone) {
    switch (zone) {
        case 2:
        case 5:
            return 1200;
        case 6:
            return 300;
        default:
            return 600;
    }
}

ZoneServer::ZoneServer(GameServer& server, GameProtocol& proto, Storage& storage, ZoneConfig config)
    : m_server(server), m_proto(proto), m_storage(storage), m_cfg(std::move(config)) {
    // The engine player's uin is never an account's.
    if (m_cfg.firstUin <= kBotUin) m_cfg.firstUin = kBotUin + 1;
    // Gives m_now a real time before a handler or a tick can read it.
    m_now = m_server.Now();
    Install();
}

// These callbacks capture this, so they are taken out before the object goes away.
ZoneServer::~ZoneServer() {
    m_server.SetTickHandler(nullptr);
    m_proto.SetClosedHandler(nullptr);
    m_proto.SetLoggedInHandler(nullptr);
    m_proto.SetLoginDecider(nullptr);
    m_proto.SetUnhandled(nullptr);
    m_proto.SetHelloNeedsLogin(false);
}

// Connects the server and the protocol to this object. The handlers registered through the lambda
// below share one entry check, which they depend on.
void ZoneServer::Install() {
    m_server.SetIdleTimeout(m_cfg.idleMs);
    m_proto.SetHelloNeedsLogin(true);
    m_server.SetTickHandler([this](GameServer&, int64_t now) { Tick(now); });
    // The decision is made here, before the protocol reports a successful login through the next
    // handler. DecideLogin therefore works without a Player for a new account.
    m_proto.SetLoginDecider([this](const ProtoRequest& req, const GameProtocol::LoginRequest& l) {
        return DecideLogin(req, l);
    });
    m_proto.SetLoggedInHandler([this](int peer, unsigned int uin) { OnLoggedIn(peer, uin); });
    m_proto.SetClosedHandler([this](int peer) { OnClosed(peer); });
    // A frame that is not an envelope ends the connection; an unknown command is ignored.
    m_proto.SetUnhandled([this](GameProtocol&, const ProtoRequest& req) {
        if (!req.decoded) m_server.ClosePeer(req.peer);
    });

    // Wraps a handler with three things: a fresh m_now, a check for a logged-in player, and a
    // catch for bodies that do not decode. Handlers may thus use the result of PlayerOf(req.peer)
    // without testing it for null. A command registered past this wrapper would lose that
    // guarantee.
    auto on = [this](int cmd, std::function<void(const ProtoRequest&)> fn) {
        m_proto.On(cmd, [this, fn](GameProtocol&, const ProtoRequest& req) {
            m_now = m_server.Now();
            if (!PlayerOf(req.peer)) {
                // Not logged in on this connection: ask for a login.
                m_proto.Push(req.peer, req.cmd, Bytes(), false, kHeadRelogin);
                return;
            }
            // An exception ends only this request. Nothing is sent back unless the handler had
            // already replied, so handlers should read their fields before they change anything.
            try {
                fn(req);
            } catch (const std::exception&) {
                // A body that does not decode is dropped, as the client drops ours.
            }
        });
    };
    on(kCmdLogout, [this](const ProtoRequest& r) { OnLogout(r); });
    on(85005, [this](const ProtoRequest& r) { OnUserInfo(r); });
    on(85006, [this](const ProtoRequest& r) { OnAreaList(r); });
    on(85008, [this](const ProtoRequest& r) { OnFriends(r); });
    on(85009, [this](const ProtoRequest& r) { OnRank(r); });
    // Four commands share one handler: the kind picks the relation and the flag says whether to
    // add or remove it.
    on(85011, [this](const ProtoRequest& r) { OnRelationChange(r, kFollow, true); });
    on(85012, [this](const ProtoRequest& r) { OnRelationChange(r, kFollow, false); });
    on(85014, [this](const ProtoRequest& r) { OnRelationChange(r, kBlock, true); });
    on(85015, [this](const ProtoRequest& r) { OnRelationChange(r, kBlock, false); });
    on(85013, [this](const ProtoRequest& r) { OnReportPve(r); });
    // Entering and leaving go to the same handler, which tells them apart by req.cmd.
    on(85016, [this](const ProtoRequest& r) { OnEnterPve(r); });
    on(85017, [this](const ProtoRequest& r) { OnEnterPve(r); });
    on(85018, [this](const ProtoRequest& r) { OnResource(r); });
    on(85019, [this](const ProtoRequest& r) { OnRelation(r); });
    on(85022, [this](const ProtoRequest& r) { OnRefreshToken(r); });
    on(85024, [this](const ProtoRequest& r) { OnLevelUserNum(r); });
    on(85025, [this](const ProtoRequest& r) { OnReport(r); });
    on(86001, [this](const ProtoRequest& r) { OnSitDown(r); });
    on(86002, [this](const ProtoRequest& r) { OnStandUp(r); });
    on(86003, [this](const ProtoRequest& r) { OnReady(r); });
    on(86004, [this](const ProtoRequest& r) { OnPlay(r); });
    on(86007, [this](const ProtoRequest& r) { OnTalk(r); });
    on(86008, [this](const ProtoRequest& r) { OnSwitchWatch(r); });
    on(86009, [this](const ProtoRequest& r) { OnMoveSeq(r); });
    for (int cmd = 89002; cmd <= 89006; ++cmd)
        on(cmd, [this](const ProtoRequest& r) { OnEnergy(r); });
}

// Goes from connection to uin to player. Null means that the connection has not logged in, has
// logged out, or lost its account to a newer connection.
ZoneServer::Player* ZoneServer::PlayerOf(int peer) {
    auto it = m_byPeer.find(peer);
    if (it == m_byPeer.end()) return nullptr;
    return PlayerByUin(it->second);
}

// The map owns the player, so the pointer is good only until OnClosed or OnLogout erases the
// entry.
ZoneServer::Player* ZoneServer::PlayerByUin(unsigned int uin) {
    auto it = m_players.find(uin);
    return it == m_players.end() ? nullptr : it->second.get();
}

// Counts accounts, not connections, since the map is keyed by uin.
size_t ZoneServer::OnlineCount() const {
    return m_players.size();
}

void ZoneServer::Reply(const ProtoRequest& req, const Bytes& body, int msgType) {
    m_proto.Reply(req.peer, req.cmd, body, 0, msgType);
}

// Does nothing when the player is offline, so callers need not check first.
void ZoneServer::PushTo(unsigned int uin, int cmd, const Bytes& body, int msgType) {
    if (Player* p = PlayerByUin(uin)) m_proto.Push(p->peer, cmd, body, true, 0, msgType);
}

// Decides a login in a fixed order: the request's form, the token, the account, then refusals and
// bans. Success also carries the state of an unfinished game, and an older connection of the same
// account is replaced here.
LoginScript ZoneServer::DecideLogin(const ProtoRequest& req,
                                    const GameProtocol::LoginRequest& login) {
    m_now = m_server.Now();
    LoginScript s;
    // Starts as a refusal, so each early return below only has to set its reason.
    s.kind = LoginScript::kRefuse;
    if (!login.ok || req.openId.empty() || req.openId.size() > 128) {
        s.result = kLoginBadRequest;
        return s;
    }
    // Has to come before LoginAccount, which creates an account for an unknown open id. A wrong
    // token therefore leaves no trace in the database.
    if (!SameSecret(login.token, SdkToken(req.openId, m_cfg.sdkSecret))) {
        Log(1, "login refused: the token does not match its open id");
        s.result = kLoginBadToken;
        return s;
    }
    const int64_t nowSec = WallSeconds();
    auto account = m_storage.LoginAccount(req.openId, m_cfg.firstUin, nowSec);
    if (!account) {
        s.result = kLoginNoStorage;
        return s;
    }
    // A refuse code blocks the login whatever the ban time says, even one long past. It is sent to
    // the client as the result itself.
    if (account->refuseCode != 0) {
        s.result = account->refuseCode;
        s.unbanTime = static_cast<int>(account->bannedUntil);
        return s;
    }
    // A timed ban ends by itself: at the very second of bannedUntil the login goes through again.
    if (account->bannedUntil > nowSec) {
        s.result = kLoginBanned;
        s.unbanTime = static_cast<int>(account->bannedUntil);
        return s;
    }
    s.kind = LoginScript::kSuccess;
    s.uin = account->uin;
    Log(2, "login of uin " + std::to_string(account->uin));
    s.onlineNumFlag = true;
    s.showAdBtn = m_cfg.promotion;
    // An unfinished game: 2 playing, 3 watching, 4 seated; then the zone and the table.
    for (auto& [id, t] : m_tables) {
        // A negative seat means not at this table, 0 and 1 are the players, and 100 or more is a
        // watcher. The first table found is the one reported.
        const int seat = SeatOfUin(*t, account->uin);
        if (seat < 0) continue;
        s.gameState = seat >= 100 ? 3 : t->playing ? 2 : 4;
        s.replayZone = t->zone;
        s.replayTag8 = t->id;
        s.replayTag9 = 0;
        break;
    }
    // The same account on another connection is told and dropped.
    if (Player* old = PlayerByUin(account->uin); old && old->peer != req.peer) {
        nuv::KroOutput out;
        out.write(1, 0);
        out.write(std::string("您的帐号在别处登录"), 1);
        // Copied because old->peer is overwritten below, while the old connection still has to be
        // closed at the end.
        const int oldPeer = old->peer;
        m_proto.Push(oldPeer, kCmdKicked, ToBytes(out), true);
        // The player is moved to the new connection before the old one is closed. OnClosed then
        // finds no entry for the old peer and returns at once; in the other order it would take
        // the player off the table and erase it.
        m_byPeer.erase(oldPeer);
        old->peer = req.peer;
        m_byPeer[req.peer] = account->uin;
        m_server.ClosePeer(oldPeer);
    }
    return s;
}

// Creates the player on a first login or takes over the existing one, then ties it to the
// connection. Tables are searched because a seat can outlast the player object.
void ZoneServer::OnLoggedIn(int peer, unsigned int uin) {
    auto& p = m_players[uin];
    if (!p) {
        p = std::make_unique<Player>();
        p->uin = uin;
    }
    // Drops the link from an earlier connection, so one uin never answers to two peers.
    if (p->peer && p->peer != peer) m_byPeer.erase(p->peer);
    p->peer = peer;
    m_byPeer[peer] = uin;
    // Kept in memory for OnRefreshToken, which needs the open id to work out the expected token.
    if (auto a = m_storage.GetAccount(uin)) p->openId = a->openId;
    // Back at a table it never left: its seat is online again.
    for (auto& [id, t] : m_tables) {
        const int seat = SeatOfUin(*t, uin);
        if (seat < 0) continue;
        // The player's own note of its table is restored from the table, which is the side that
        // survived.
        p->tableId = t->id;
        p->seat = seat;
        // Only the two playing seats have an offline mark; watchers have no entry in seats.
        if (seat < 2 && t->seats[seat].offline) t->seats[seat].offline = false;
    }
}

// Ends the player's session when its connection is gone. Peers that never logged in, logged out,
// or were replaced by a newer login have no entry and are ignored.
void ZoneServer::OnClosed(int peer) {
    auto it = m_byPeer.find(peer);
    if (it == m_byPeer.end()) return;
    const unsigned int uin = it->second;
    m_byPeer.erase(it);
    Player* p = PlayerByUin(uin);
    // Guards against a late close: a player who already sits on another connection must stay.
    if (!p || p->peer != peer) return;
    // Leave works on the player, so it runs before the entry is erased. The flag is true here and
    // false in OnLogout, which separates a lost connection from a wish to go.
    Leave(*p, true);
    m_players.erase(uin);
}

// The answer goes out first, while the connection still counts as logged in; ForgetLogin comes
// last.
void ZoneServer::OnLogout(const ProtoRequest& req) {
    Player* p = PlayerOf(req.peer);
    nuv::KroOutput out;
    out.write(0, 0);
    Reply(req, ToBytes(out));
    if (p) {
        // Copied because the erase below destroys the player it is read from.
        const unsigned int uin = p->uin;
        Leave(*p, false);
        // With this link gone, a later close of the same connection finds nothing left to do in
        // OnClosed.
        m_byPeer.erase(req.peer);
        m_players.erase(uin);
    }
    m_proto.ForgetLogin(req.peer);
}

// Builds the public picture of a player from storage. An unknown uin gives a record with only the
// uin and the status set, so callers that need to know ask storage themselves.
ZorOdariCommProto::TPlayerInfo ZoneServer::InfoOf(unsigned int uin, int status) {
    ZorOdariCommProto::TPlayerInfo info;
    info.tUserID.uUin = uin;
    info.ePlayerStatus = status;
    // The engine player has no account row, so its values are fixed here. Its 1000 points make
    // level 3.
    if (uin == kBotUin) {
        info.sName = "象棋机器人";
        info.lPoints = 1000;
        info.iRank = Storage::LevelOfPoints(1000);
        return info;
    }
    auto a = m_storage.GetAccount(uin);
    if (!a) return info;
    info.tUserID.sOpenID = a->openId;
    info.sName = a->nick;
    info.sHeadUrl = a->headUrl;
    info.lPoints = a->points;
    info.iWinCount = info.iTotalWin = a->win;
    info.iLoseCount = info.iTotalLose = a->lose;
    info.iEqualCount = info.iTotalEqual = a->draw;
    info.iRank = a->level;
    info.iEscCount = a->esc;
    info.iRankPoint = static_cast<int>(a->points);
    info.iContinuousWin = a->continuousWin;
    info.stPVEInfo.iCurrentPVELevel = a->pveLevel;
    for (const PveBest& b : m_storage.PveBests(uin)) {
        // The results come in rising level order, so beyond 300 the highest levels are the ones
        // left out.
        if (info.stPVEInfo.vecLevelInfo.size() >= 300) break;
        ZorOdariCommProto::TPlayerPVELevelInfo l;
        l.iLevelID = b.level;
        l.iStepNum = b.steps;
        info.stPVEInfo.vecLevelInfo.push_back(l);
    }
    info.stBarrierInfo.iCurrentLevel = a->ladderLevel;
    info.stBarrierInfo.iContinuousWin = a->continuousWin;
    return info;
}

// A uin of 0 asks for the player's own record. Result 1 marks an unknown uin, and the record is
// still written then, with default values.
void ZoneServer::OnUserInfo(const ProtoRequest& req) {
    auto in = Input(req);
    long long uin = 0;
    in.read(uin, 0, true);
    Player* me = PlayerOf(req.peer);
    if (uin == 0) uin = me->uin;
    nuv::KroOutput out;
    // The range is tested before the cast. Otherwise 4294967301 would shrink to 5 and show another
    // player's record.
    const bool known = uin > 0 && uin <= 0xFFFFFFFFll &&
                       m_storage.GetAccount(static_cast<unsigned int>(uin)).has_value();
    out.write(known ? 0 : 1, 0);
    ZorOdariCommProto::TPlayerInfo info;
    if (known) info = InfoOf(static_cast<unsigned int>(uin), 0);
    out.write(info, 1);
    Reply(req, ToBytes(out));
}

void ZoneServer::OnAreaList(const ProtoRequest& req) {
    // Indexed by the zone number itself, so slot 0 stays unused.
    int counts[kZoneCount + 1] = {};
    for (auto& [id, t] : m_tables) {
        if (t->zone < 1 || t->zone > kZoneCount) continue;
        // Empty seats and the engine player are not counted as people; watchers are added on top.
        for (const auto& s : t->seats)
            if (s.uin && !s.bot) ++counts[t->zone];
        counts[t->zone] += static_cast<int>(t->viewers.size());
    }
    ZorOdariZoneProto::TResponseAreaList reply;
    for (int z = 1; z <= kZoneCount; ++z) {
        ZorOdariZoneProto::TAreaInfo a;
        a.iZoneID = z;
        a.sZoneName = ZoneName(z);
        a.iPlayerNum = counts[z];
        reply.vecAreaInfo.push_back(a);
    }
    // Players off any table count as single players.
    int idle = 0;
    for (auto& [uin, p] : m_players)
        if (p->tableId == 0) ++idle;
    ZorOdariZoneProto::TAreaInfo single;
    // An entry outside the real zones, named by the default branch of ZoneName.
    single.iZoneID = 100;
    single.sZoneName = ZoneName(100);
    single.iPlayerNum = idle;
    reply.vecAreaInfo.push_back(single);
    Reply(req, Encode(reply));
}

// Sends one page of the followed players with their online state, table and gift state. The list
// is read afresh for each page, so a follow added between two pages can shift the entries.
void ZoneServer::OnFriends(const ProtoRequest& req) {
    auto in = Input(req);
    int kind = 0, count = 0, cursor = 0;
    in.read(kind, 0, true);
    in.read(count, 1, true);
    in.read(cursor, 2, true);
    Player* me = PlayerOf(req.peer);
    const std::vector<unsigned int> all = m_storage.Related(me->uin, kFollow);
    count = std::clamp(count, 0, 100);
    // The cursor may equal the list's length, which gives an empty page rather than an error.
    cursor = std::clamp(cursor, 0, static_cast<int>(all.size()));
    ZorOdariZoneProto::TResponseFriends reply;
    reply.iType = kind;
    reply.iTag2 = static_cast<int>(all.size());
    reply.iCursor = cursor;
    // With 250 follows, cursor 200 and count 100 the page ends at 250 and holds entries 200 to
    // 249.
    const int end = std::min<int>(cursor + count, static_cast<int>(all.size()));
    // The fifth number is the whole list's length: the client pages by it.
    reply.iTag4 = static_cast<int>(all.size());
    // The UTC day number, the same one OnEnergy stores with a gift; bCanGive is right only while
    // both use it.
    const int64_t today = WallSeconds() / 86400;
    for (int i = cursor; i < end; ++i) {
        auto a = m_storage.GetAccount(all[static_cast<size_t>(i)]);
        // A follow without an account is left out but still counts in the total, so a page can be
        // shorter than asked.
        if (!a) continue;
        ZorOdariZoneProto::TGameFriendInfo f;
        f.uUin = a->uin;
        f.sOpenID = a->openId;
        f.sNick = a->nick;
        f.sHeadUrl = a->headUrl;
        Player* online = PlayerByUin(a->uin);
        f.stState.stPlayerState.iTag0 = online ? 1 : 0;
        f.stState.stPlayerState.iTag2 = kGiftEnergy;
        f.bCanGive = !m_storage.HasGift(today, me->uin, a->uin);
        if (online && online->tableId) {
            if (Table* t = FindTable(online->tableId)) {
                // 1 waiting for the game, 2 playing, 3 watching.
                f.stState.stUserGameState.iGameState =
                    online->seat >= 100 ? 3 : (t->playing ? 2 : 1);
                f.stState.stUserGameState.iZoneID = t->zone;
                f.stState.stUserGameState.iTag2 = t->id;
                // A watcher's number of 100 or more is no playing seat, so 0 is sent instead.
                f.stState.stUserGameState.iTag3 = online->seat >= 100 ? 0 : online->seat;
            }
        }
        f.stState.stUserGameState.iWinNum = a->win;
        f.stBarrierInfo.iCurrentLevel = a->ladderLevel;
        reply.vecFriends.push_back(f);
    }
    Bytes body = Encode(reply);
    // Cuts a tenth off the end until the encoded reply fits: 100 entries become 90, then 81. The
    // division rounds down, so a single entry becomes none and the loop always ends.
    while (body.size() > kReplyBudget && !reply.vecFriends.empty()) {
        reply.vecFriends.resize(reply.vecFriends.size() * 9 / 10);
        body = Encode(reply);
    }
    Reply(req, body);
}

namespace {

// Fills one row of a rank list. What the values mean depends on the list, so each branch of OnRank
// passes its own. A player without a nick is shown by uin.
ZorOdariZoneProto::TUserRankInfo RankEntry(const Account& a, int no,
                                           std::vector<long long> values) {
    ZorOdariZoneProto::TUserRankInfo e;
    e.tUserID.uUin = a.uin;
    e.tUserID.sOpenID = a.openId;
    e.iRankNo = no;
    e.vecValue = std::move(values);
    e.stProfile.sNick = a.nick.empty() ? std::to_string(a.uin) : a.nick;
    e.stProfile.sHeadUrl = a.headUrl;
    return e;
}

}  // namespace

// Answers several lists, picked by iRankType. The paged ones (2, 1 with filter type 1, and 10000)
// build and send their reply inside their branch; the others only fill rows and share the ending
// at the bottom.
void ZoneServer::OnRank(const ProtoRequest& req) {
    auto in = Input(req);
    ZorOdariZoneProto::TRequestFriendsRank rq;
    rq.readFrom(in);
    Player* me = PlayerOf(req.peer);
    ZorOdariZoneProto::TResponseFriendsRank reply;
    reply.iRankType = rq.iRankType;
    reply.iTag2 = rq.iCount;
    reply.iTag3 = rq.iStart;
    reply.vecRules = rq.vecRules;
    reply.vecFilters = rq.vecFilters;
    // A reply must fit one frame: a few hundred rows at most.
    const int count = std::clamp(rq.iCount, 0, 300);
    auto self = m_storage.GetAccount(me->uin);
    // The end of the function reads the own account, so without one no reply is sent.
    if (!self) return;
    std::vector<ZorOdariZoneProto::TUserRankInfo> rows;
    int myNo = 0;
    // Numbers a row by its place in this reply and remembers it when it is the asker's own. The
    // place starts at 1 whatever the page, so a branch with a start index has to correct it
    // afterwards.
    auto add = [&](const Account& a, std::vector<long long> v) {
        rows.push_back(RankEntry(a, static_cast<int>(rows.size()) + 1, v));
        if (a.uin == me->uin) {
            myNo = static_cast<int>(rows.size());
            reply.stMyRankInfo = rows.back();
        }
    };
    // The lobby's two weekly lists come in pages: entries from iStart (-1: the first page),
    // ranks counted over the whole list, its length last.
    const bool weeklyPve =
        rq.iRankType == 1 && !rq.vecFilters.empty() && rq.vecFilters[0].eFilterType == 1;
    if (rq.iRankType == 2 || weeklyPve) {
        std::vector<Account> list = m_storage.FriendsRank(me->uin, 2000);
        // FriendsRank sorts by points, and the stable sort keeps that order among friends on the
        // same level.
        if (weeklyPve)
            std::stable_sort(list.begin(), list.end(), [](const Account& x, const Account& y) {
                return x.pveLevel > y.pveLevel;
            });
        // The start of -1 for the first page becomes 0 here, and a start past the end gives an
        // empty page.
        const int start = std::clamp(rq.iStart, 0, static_cast<int>(list.size()));
        // Walks the whole list and not just the page, because the own rank may lie outside it.
        for (size_t i = 0; i < list.size(); ++i) {
            const Account& a = list[i];
            const int no = static_cast<int>(i) + 1;
            std::vector<long long> values;
            bool rated = false;
            if (weeklyPve) {
                PveBest top;
                // Picks the highest level with a stored result; its step count is the second value
                // sent.
                for (const PveBest& b : m_storage.PveBests(a.uin))
                    if (b.level > top.level) top = b;
                rated = top.level > 0;
                values = {top.level, top.steps};
            } else {
                // Someone who has not finished a single game is listed but marked as unrated.
                rated = a.win + a.lose + a.draw > 0;
                values = {a.points, a.level, a.win};
            }
            ZorOdariZoneProto::TUserRankInfo e = RankEntry(a, no, values);
            e.bRated = rated;
            if (a.uin == me->uin) {
                myNo = no;
                reply.stMyRankInfo = e;
            }
            // With start 20 and count 10 this takes the ranks 21 to 30.
            if (no > start && static_cast<int>(rows.size()) < count) rows.push_back(e);
        }
        reply.vecRankInfo = std::move(rows);
        reply.stMyRankInfo.iRankNo = myNo;
        // The length of the whole list, not of the page, and it stays the same when the page is
        // cut below.
        reply.iTag8 = static_cast<int>(list.size());
        Bytes body = Encode(reply);
        while (body.size() > kReplyBudget && !reply.vecRankInfo.empty()) {
            reply.vecRankInfo.resize(reply.vecRankInfo.size() * 9 / 10);
            body = Encode(reply);
        }
        Reply(req, body);
        return;
    }
    if (rq.iRankType == 1) {
        // Friends by campaign level; a level filter keeps the friends standing on it.
        int onLevel = -1;
        // A filter of type 2 carries the level in iValue2. The value -1 means no filter, since
        // level 0 is a valid one.
        if (!rq.vecFilters.empty() && rq.vecFilters[0].eFilterType == 2)
            onLevel = rq.vecFilters[0].iValue2;
        std::vector<Account> list = m_storage.FriendsRank(me->uin, 2000);
        std::stable_sort(list.begin(), list.end(), [](const Account& x, const Account& y) {
            return x.pveLevel > y.pveLevel;
        });
        for (const Account& a : list) {
            if (onLevel >= 0 && a.pveLevel != onLevel) continue;
            // Once the page is full the walk stops, so an asker further down keeps myNo at 0 and
            // gets the plain entry built at the end.
            if (static_cast<int>(rows.size()) >= count) break;
            add(a, {a.pveLevel});
        }
    } else if (rq.iRankType > 1000 && rq.iRankType < 10000) {
        // Friends' best step counts on one level.
        const int level = rq.iRankType - 1000;
        std::vector<std::pair<int, Account>> best;
        for (const Account& a : m_storage.FriendsRank(me->uin, 2000))
            for (const PveBest& b : m_storage.PveBests(a.uin))
                if (b.level == level) best.emplace_back(b.steps, a);
        // Fewest steps first. Equal counts keep the order by points in which the friends were
        // collected.
        std::stable_sort(best.begin(), best.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (auto& [steps, a] : best) {
            if (static_cast<int>(rows.size()) >= count) break;
            add(a, {steps});
        }
    } else if (rq.iRankType == 10000) {
        // Today's ladder: who played it since midnight (UTC), the highest level first, a page
        // from the start index, with when each last played; the own entry only for a player
        // of today, the total at the end.
        const int64_t midnight = WallSeconds() / 86400 * 86400;
        const int start = std::max(rq.iStart, 0);
        int total = 0;
        for (const Account& a : m_storage.LadderToday(midnight, count, start, &total))
            add(a, {a.ladderAt, a.ladderLevel});
        // Puts the page's offset back in: with start 50 the first row becomes 51.
        for (size_t i = 0; i < rows.size(); ++i) rows[i].iRankNo = start + static_cast<int>(i) + 1;
        // The own entry was copied before the renumbering, so it needs the same correction.
        if (myNo) reply.stMyRankInfo.iRankNo = start + myNo;
        // The asker played today but is not on this page, so the list is walked from the top until
        // the asker turns up, counting the place.
        if (self->ladderAt >= midnight && myNo == 0)
            for (const Account& a : m_storage.LadderToday(midnight, total, 0, nullptr)) {
                ++myNo;
                if (a.uin == me->uin) {
                    reply.stMyRankInfo = RankEntry(a, myNo, {a.ladderAt, a.ladderLevel});
                    break;
                }
            }
        reply.vecRankInfo = std::move(rows);
        reply.iTag8 = total;
        Bytes body = Encode(reply);
        while (body.size() > kReplyBudget && !reply.vecRankInfo.empty()) {
            reply.vecRankInfo.resize(reply.vecRankInfo.size() * 9 / 10);
            body = Encode(reply);
        }
        Reply(req, body);
        return;
    } else if (rq.iRankType == 10001) {
        // Friends on the ladder: their level index (0-based) and streak; a level filter keeps
        // the friends standing on it.
        int onLevel = -1;
        if (!rq.vecFilters.empty() && rq.vecFilters[0].eFilterType == 2)
            onLevel = rq.vecFilters[0].iValue2;
        // The asker is part of FriendsRank and is skipped, so myNo stays 0 and the own entry is
        // the plain one made at the end.
        for (const Account& a : m_storage.FriendsRank(me->uin, count)) {
            if (a.uin == me->uin) continue;
            const int level = a.ladderLevel;
            if (onLevel >= 0 && level != onLevel) continue;
            add(a, {level, a.continuousWin});
        }
    } else {
        // The world list by points.
        const int start = std::max(rq.iStart, 0);
        for (const Account& a : m_storage.WorldRank(count, start)) add(a, {a.points, a.level});
        // RankOf orders by points and uin just as WorldRank does, so the number is the one the
        // player would have on the full list.
        if (myNo == 0) myNo = m_storage.RankOf(me->uin);
    }
    // Rank 0 tells that the player is not on the list; the points are sent all the same. In the
    // world list myNo is normally set by now, so the own row or this one carries the real number.
    if (myNo == 0) reply.stMyRankInfo = RankEntry(*self, 0, {self->points});
    reply.stMyRankInfo.iRankNo = myNo;
    reply.vecRankInfo = std::move(rows);
    // Here the field is the number of rows sent, unlike the paged lists, so it is set again each
    // time the reply is cut.
    reply.iTag8 = static_cast<int>(reply.vecRankInfo.size());
    Bytes body = Encode(reply);
    while (body.size() > kReplyBudget && !reply.vecRankInfo.empty()) {
        reply.vecRankInfo.resize(reply.vecRankInfo.size() * 9 / 10);
        reply.iTag8 = static_cast<int>(reply.vecRankInfo.size());
        body = Encode(reply);
    }
    Reply(req, body);
}

// Result 0 means done, 1 that the target is the player or unknown, and 3002 that the database
// refused the write. Removing a relation that does not exist also counts as done.
void ZoneServer::OnRelationChange(const ProtoRequest& req, int kind, bool on) {
    auto in = Input(req);
    ZorOdariCommProto::TUserID who;
    in.read(who, 0, true);
    Player* me = PlayerOf(req.peer);
    int result = 0;
    if (who.uUin == me->uin || !m_storage.GetAccount(who.uUin))
        result = 1;
    else if (!m_storage.SetRelation(me->uin, who.uUin, kind, on))
        result = 3002;
    nuv::KroOutput out;
    out.write(result, 0);
    // The target is sent back as it came, so the client can match the answer to its request.
    out.write(who, 1);
    Reply(req, ToBytes(out));
}

void ZoneServer::OnRelation(const ProtoRequest& req) {
    auto in = Input(req);
    long long uin = 0;
    std::string openId;
    int kind = 0;
    in.read(uin, 0, true);
    in.read(openId, 1, false);
    in.read(kind, 2, false);
    Player* me = PlayerOf(req.peer);
    // An impossible uin becomes 0, which the lines below treat as no target, so the answer is
    // result 1 with all relations off.
    const unsigned int target = uin > 0 && uin <= 0xFFFFFFFFll ? static_cast<unsigned int>(uin) : 0;
    ZorOdariZoneProto::TResponseGetRelation reply;
    reply.iResult = target && m_storage.GetAccount(target) ? 0 : 1;
    reply.uUin = target;
    reply.iTag2 = kind;
    reply.stRelation.bFollowing = target && m_storage.HasRelation(me->uin, target, kFollow);
    reply.stRelation.bBlocked = target && m_storage.HasRelation(me->uin, target, kBlock);
    // The arguments are swapped on purpose: this one asks whether the target follows the player.
    reply.stRelation.bTag0 = target && m_storage.HasRelation(target, me->uin, kFollow);
    // Every follow here can be undone, and anyone not followed can be blocked too.
    reply.stRelation.bTag2 = target != 0 && target != me->uin;
    reply.stRelation.bTag4 = false;
    Reply(req, Encode(reply));
}

// Takes over wins the client reports together. They are judged in the order sent, and each
// accepted win on the highest open level opens the next one for the results after it.
void ZoneServer::OnReportPve(const ProtoRequest& req) {
    auto in = Input(req);
    std::vector<ZorOdariZoneProto::TPVEGameResult> results;
    in.read(results, 0, true);
    Player* me = PlayerOf(req.peer);
    auto before = m_storage.GetAccount(me->uin);
    ZorOdariZoneProto::TResponseReportPVEResult reply;
    // A bounded number per report; the rest is dropped with the confirmation. Only a level the
    // player has reached can be won: one beyond it would skip the levels between.
    int reached = before ? before->pveLevel : 0;
    for (size_t i = 0; i < results.size() && i < 200; ++i) {
        const auto& r = results[i];
        // With reached at 4, the levels 4, 5 and 7 store 4 and 5 and pass over 7, because reached
        // is then 6. The storage call stands before the last comparison, so the limit rises only
        // after the win was saved. A missing or negative time is replaced by the present.
        if (r.iTag0 == 0 && r.iTag1 >= 0 && r.iTag1 <= reached &&
            m_storage.ReportPve(me->uin, r.iTag1, std::max(r.iTag2, 0),
                                r.lTime > 0 ? r.lTime : WallSeconds()) &&
            r.iTag1 == reached)
            ++reached;
        // Sent back whether or not it was stored; the player's true level follows in iTag3.
        reply.vecResults.push_back(r);
    }
    auto after = m_storage.GetAccount(me->uin);
    // Both levels are read from the database, so the reply shows what was really saved.
    if (before && after) {
        reply.iTag2 = before->pveLevel;
        reply.iTag3 = after->pveLevel;
        reply.iTag4 = m_storage.UsersAtLevel(after->pveLevel);
    }
    Reply(req, Encode(reply));
}

// Brings a player's energy up to date on demand; there is no timer behind it. Returns the energy
// and, through passSec, the seconds already gone in the running interval. An unknown uin returns 0
// and leaves passSec as it was.
int ZoneServer::EnergyNow(unsigned int uin, int64_t* passSec) {
    auto a = m_storage.GetAccount(uin);
    if (!a) return 0;
    const int64_t now = WallSeconds();
    int energy = a->energy;
    int64_t since = a->energyTime;
    // A full store gains nothing, and a stored time in the future, after the clock was set back,
    // is left alone.
    if (energy < kMaxEnergy && now > since) {
        const int64_t gained = (now - since) / kEnergyIntervalSec;
        if (gained > 0) {
            energy = static_cast<int>(std::min<int64_t>(kMaxEnergy, energy + gained));
            // Moves on by whole intervals only, so the rest is not lost. If an interval were 600
            // seconds, 1500 seconds would give 2 energy and leave 300 seconds towards the next.
            since += gained * kEnergyIntervalSec;
            if (energy >= kMaxEnergy) since = now;
            // Written only when something was gained, so asking often costs no writes.
            m_storage.SetEnergy(uin, energy, since);
        }
    }
    // A full store reports 0, because no interval is running then.
    if (passSec) *passSec = energy >= kMaxEnergy ? 0 : now - since;
    return energy;
}

// Starting a campaign level costs one energy. The checks come first, so a refused start costs
// nothing.
void ZoneServer::OnEnterPve(const ProtoRequest& req) {
    auto in = Input(req);
    int kind = 0, level = 0;
    in.read(kind, 0, true);
    in.read(level, 1, false);
    if (req.cmd == 85017) return;  // leaving: nothing to answer
    Player* me = PlayerOf(req.peer);
    int64_t pass = 0;
    const int energy = EnergyNow(me->uin, &pass);
    auto a = m_storage.GetAccount(me->uin);
    int result = 0;
    // The level equal to pveLevel is the next one to be won and is open, like those below it.
    if (!a || level < 0 || level > a->pveLevel)
        result = 1;  // a level not reached yet
    else if (energy <= 0)
        result = 2;  // no energy left
    else {
        const int64_t now = WallSeconds();
        // From a full store the refill interval starts now. Otherwise now - pass keeps the start
        // of the interval already running; storing now would take the waited time from the player.
        m_storage.SetEnergy(me->uin, energy - 1, energy >= kMaxEnergy ? now : now - pass);
        ZorOdariZoneProto::TNotifyEnergyValueChange n;
        n.iChangeType = 1;
        n.iChangeValue = -1;
        n.iEnergyValue = energy - 1;
        n.iPassTimeSec = static_cast<int>(energy >= kMaxEnergy ? 0 : pass);
        // The new value is pushed before the reply to the request itself.
        m_proto.Push(req.peer, kCmdEnergyChange, Encode(n), true);
    }
    nuv::KroOutput out;
    out.write(result, 0);
    Reply(req, ToBytes(out));
}

// Serves the commands 89002 to 89006. Cases that end in break share the short reply at the bottom;
// those with a larger reply send it themselves and return.
void ZoneServer::OnEnergy(const ProtoRequest& req) {
    auto in = Input(req);
    Player* me = PlayerOf(req.peer);
    nuv::KroOutput out;
    switch (req.cmd) {
        case 89002: {  // an energy request answered: the asker gets one
            ZorOdariCommProto::TUserID who;
            in.read(who, 0, true);
            out.write(0, 0);
            break;
        }
        case 89003: {  // one energy given to a friend
            ZorOdariCommProto::TUserID who;
            in.read(who, 0, true);
            int result = 1;
            const int64_t today = WallSeconds() / 86400;
            // Result 1 covers the player itself, an unknown account and a second gift to the same
            // friend on one day.
            if (who.uUin == me->uin || !m_storage.GetAccount(who.uUin) ||
                m_storage.HasGift(today, me->uin, who.uUin)) {
                result = 1;
            } else if (m_storage.GiftCount(today, me->uin, true) >= kGiftsPerDay) {
                result = 4009;  // this player gave to enough friends today
            } else if (m_storage.GiftCount(today, who.uUin, false) >= kGiftsPerDay) {
                // RecordGift is true only for a new row, so it is the last word: when it fails,
                // result keeps its first value of 1 and no energy moves.
                result = 4002;  // the friend was given enough today
            } else if (m_storage.RecordGift(today, me->uin, who.uUin)) {
                int64_t pass = 0;
                // Brings the friend's energy up to date first, so the gift is added to the real
                // value and pass fits it.
                const int energy = EnergyNow(who.uUin, &pass);
                // A friend who is already full gets nothing, yet the gift is recorded and the
                // answer is still 0.
                if (energy < kMaxEnergy) {
                    // Capped at the maximum, so the change sent below is worked out from the two
                    // values and can be less than kGiftEnergy.
                    const int after = std::min(kMaxEnergy, energy + kGiftEnergy);
                    // Moves the time back by pass, so the friend's running interval goes on as
                    // before.
                    m_storage.SetEnergy(who.uUin, after, WallSeconds() - pass);
                    ZorOdariZoneProto::TNotifyEnergyValueChange n;
                    n.iChangeType = 2;
                    n.iChangeValue = after - energy;
                    n.iEnergyValue = after;
                    n.iPassTimeSec = static_cast<int>(pass);
                    // Reaches the friend only when online; otherwise the stored value is seen at
                    // the next query.
                    PushTo(who.uUin, kCmdEnergyChange, Encode(n));
                }
                result = 0;
            }
            out.write(result, 0);
            break;
        }
        case 89004: {
            int kind = 0;
            in.read(kind, 0, true);
            int64_t pass = 0;
            ZorOdariZoneProto::TResponseEnergyValueReward r;
            r.iResult = 1;  // no reward kind is on offer
            r.iEnergyValue = EnergyNow(me->uin, &pass);
            Reply(req, Encode(r));
            return;
        }
        case 89005: {
            int64_t pass = 0;
            ZorOdariZoneProto::TResponseGetEnergyValue r;
            r.iEnergyValue = EnergyNow(me->uin, &pass);
            r.iMaxEnergyValue = kMaxEnergy;
            r.iIntervalSec = kEnergyIntervalSec;
            r.iPassTimeSec = static_cast<int>(pass);
            Reply(req, Encode(r));
            return;
        }
        case 89006: {
            ZorOdariCommProto::TUserID who;
            in.read(who, 0, true);
            ZorOdariZoneProto::TResponseGetEnergyValueAskStatus r;
            r.iAskStatus = 0;
            Reply(req, Encode(r));
            return;
        }
        default:
            return;
    }
    Reply(req, ToBytes(out));
}

// Sends a small document with its MD5. Result 0 carries the content, 11 says the client's copy is
// current, and 1 that there is nothing to send.
void ZoneServer::OnResource(const ProtoRequest& req) {
    auto in = Input(req);
    ZorOdariZoneProto::TRequestResource rq;
    rq.readFrom(in);
    ZorOdariZoneProto::TResponseResource reply;
    reply.sFileName = rq.sFileName;
    // Only the two documents the client asks for, never a path of its choosing.
    const bool known = rq.sFileName == "UpdateGame.xml" || rq.sFileName == "RankRanged.ini";
    std::string content;
    bool found = false;
    // The name is checked before it becomes part of a path, so a request cannot lead outside the
    // directory.
    if (known && !m_cfg.resourceDir.empty()) {
        std::ifstream f(std::filesystem::path(m_cfg.resourceDir) / rq.sFileName, std::ios::binary);
        if (f) {
            std::ostringstream ss;
            ss << f.rdbuf();
            content = ss.str();
            // A document of 30000 bytes or more is treated as missing, which keeps the reply
            // small.
            found = content.size() < 30000;
        }
    }
    if (!found) {
        reply.iResult = 1;
    } else {
        // Room for 32 hex digits and the closing zero.
        char md5[33];
        MD5Run(reinterpret_cast<const unsigned char*>(content.c_str()), md5);
        reply.sMD5 = md5;
        // The client sent the MD5 of its own copy. A match saves sending the content; an empty one
        // means it has none.
        if (!rq.sMD5.empty() && rq.sMD5 == reply.sMD5) {
            reply.iResult = 11;
        } else {
            reply.iResult = 0;
            reply.sContent = content;
        }
    }
    Reply(req, Encode(reply));
}

// Checks a token against the open id noted at login, not one from the request, so a token for
// another account fails.
void ZoneServer::OnRefreshToken(const ProtoRequest& req) {
    auto in = Input(req);
    std::string token;
    in.read(token, 0, true);
    Player* me = PlayerOf(req.peer);
    nuv::KroOutput out;
    out.write(SameSecret(token, SdkToken(me->openId, m_cfg.sdkSecret)) ? 0 : kLoginBadToken, 0);
    Reply(req, ToBytes(out));
}

// Counts the players standing on each level of a range. At most 200 levels are answered, one
// database query each: 50 to 1000 becomes 50 to 249. A range that runs backwards gives an empty
// list.
void ZoneServer::OnLevelUserNum(const ProtoRequest& req) {
    auto in = Input(req);
    int first = 0, last = 0;
    in.read(first, 0, true);
    in.read(last, 1, true);
    ZorOdariZoneProto::TResponseGetLevelUserNum reply;
    // The first level is returned as asked, before it is raised to 1.
    reply.iTag1 = first;
    first = std::max(first, 1);
    last = std::min(last, first + 199);
    for (int level = first; level <= last; ++level) {
        ZorOdariZoneProto::TLevelUserNum n;
        n.iLevelID = level;
        n.iUserNum = m_storage.UsersAtLevel(level);
        reply.vecLevelUserNum.push_back(n);
    }
    Reply(req, Encode(reply));
}

// Allows limit uses per player within a sliding window. It takes all n or none: with a limit of 10
// and 8 uses in the window, 3 more are refused and 2 pass.
bool ZoneServer::TakeQuota(std::map<unsigned int, std::deque<int64_t>>& uses, unsigned int uin,
                           int limit, int64_t windowMs, int64_t now, int n) {
    // Clears old uses of all players, not just this one, so the map holds only those active within
    // the window. Times are added in order, so the oldest is at the front and the inner loop can
    // stop early.
    for (auto it = uses.begin(); it != uses.end();) {
        auto& times = it->second;
        while (!times.empty() && now - times.front() >= windowMs) times.pop_front();
        it = times.empty() ? uses.erase(it) : std::next(it);
    }
    auto& times = uses[uin];
    if (static_cast<int>(times.size()) + n > limit) {
        // The lookup above created an entry; an empty one is taken out again.
        if (times.empty()) uses.erase(uin);
        return false;
    }
    times.insert(times.end(), static_cast<size_t>(n), now);
    return true;
}

// Adds the client's counters to the stored ones. No answer is sent, whatever becomes of them.
void ZoneServer::OnReport(const ProtoRequest& req) {
    auto in = Input(req);
    std::map<std::string, int> values;
    in.read(values, 0, true);
    const unsigned int uin = PlayerOf(req.peer)->uin;
    size_t n = 0;
    for (auto& [key, value] : values) {
        // At most 32 entries are looked at, in key order because of the map. Those with an unfit
        // key count towards the 32 but use no quota.
        if (++n > 32) break;
        if (key.empty() || key.size() > 64) continue;
        // Stops instead of going on, since the quota would refuse the rest as well. It is charged
        // before the storage test, so a key turned away below has still used one.
        if (!TakeQuota(m_reportUses, uin, m_cfg.reportEntries, m_cfg.reportWindowMs, m_now)) break;
        // The limit holds back new keys only; counters that exist go on growing when the table is
        // full.
        if (!m_storage.HasReport(key) && m_storage.ReportCount() >= m_cfg.maxReportKeys) continue;
        m_storage.AddReport(key, value);
    }
}

// Tells the player why and closes the connection. OnClosed then does the cleaning up, as for any
// lost connection. Nothing happens when the player is offline.
void ZoneServer::Kick(unsigned int uin, int reason, const std::string& text) {
    Player* p = PlayerByUin(uin);
    if (!p) return;
    nuv::KroOutput out;
    out.write(reason, 0);
    out.write(text, 1);
    // Copied because closing can lead to OnClosed, which erases the player.
    const int peer = p->peer;
    m_proto.Push(peer, kCmdKicked, ToBytes(out), true);
    m_server.ClosePeer(peer);
}

// Sends a text to all players online as a table talk message with sender 0. The body is encoded
// once and reused for each of them.
void ZoneServer::Notice(const std::string& text) {
    ZorOdariZoneProto::TNotifyTalkOnTable n;
    n.lSenderUin = 0;
    n.iTag1 = 1;
    n.sChatText = text;
    const Bytes body = Encode(n);
    for (auto& [uin, p] : m_players) m_proto.Push(p->peer, kCmdTalk, body, true, 0, 2);
}

// Only sends the push; the session and the connection stay as they are. An offline player is
// passed over by PushTo.
void ZoneServer::AskRelogin(unsigned int uin, int value) {
    nuv::KroOutput out;
    out.write(value, 0);
    PushTo(uin, kCmdRelogin, ToBytes(out));
}

}  // namespace gameserver
