#pragma once
// Requests of the table commands as the client writes them, and the game records' fields.
#include <algorithm>

#include "gameserver/WireClient.h"
#include "wire/ZorOdariPlayProto.h"
#include "xqengine/CXQGame.h"

namespace gstest {

using gameserver::Bytes;
using gameserver::Decode;
using gameserver::Encode;
using gameserver::Packet;
using gameserver::ToBytes;
using gameserver::WireClient;

inline void SitDown(WireClient& c, short mode, short zone, short table = 0,
                    const std::string& password = "", unsigned int friendUin = 0) {
    ZorOdariZoneProto::TRequestSitDown rq;
    rq.shZoneID = zone;
    rq.shTableID = table;
    rq.shMode = mode;
    rq.sPassword = password;
    rq.stFriendTable.uUin = friendUin;
    c.Send(86001, Encode(rq));
}

inline void Ready(WireClient& c) {
    c.SendWith(86003, [](nuv::KroOutput& out) { out.write(0, 0); });
}

// An in-table message of the client: the 8-byte head and its payload.
inline Bytes GameMessage(int cmd, int seat, const Bytes& payload) {
    // Sized once and copied into: GCC 12 warns falsely (-Warray-bounds) on an insert at -O3.
    Bytes m(8 + payload.size(), 0);
    m[0] = static_cast<uint8_t>(cmd);
    m[1] = static_cast<uint8_t>(cmd == 17 ? seat : 0);
    const uint32_t n = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i) m[4 + i] = static_cast<uint8_t>(n >> (8 * i));
    std::copy(payload.begin(), payload.end(), m.begin() + 8);
    return m;
}

inline void SendGameMsg(WireClient& c, int table, int seat, const Bytes& msg) {
    c.SendWith(86004, [&](nuv::KroOutput& out) {
        out.write(static_cast<short>(msg[0]), 0);
        out.write(static_cast<short>(table), 1);
        out.write(static_cast<short>(0), 2);
        out.write(static_cast<short>(seat), 3);
        out.write(std::vector<char>(msg.begin(), msg.end()), 4);
    });
}

// A point as a player at seat sees it: seat 0 sees the board turned.
inline tagPOINT SeatView(tagPOINT p, int seat) {
    return seat == 0 && p.x != 0 ? tagPOINT{10 - p.x, 11 - p.y} : p;
}
// A point as the onlookers get it: turned in a game that seat 0 opened.
inline tagPOINT OnlookerView(tagPOINT p, int opener) {
    return SeatView(p, opener == 0 ? 0 : 1);
}

// A move given in the rules object's points, written in the mover's own view.
inline void SendMove(WireClient& c, int table, int seat, tagPOINT from, tagPOINT to) {
    const tagPOINT a = SeatView(from, seat), b = SeatView(to, seat);
    Bytes payload = {8,
                     0,
                     0,
                     255,
                     static_cast<uint8_t>(a.x),
                     static_cast<uint8_t>(a.y),
                     static_cast<uint8_t>(b.x),
                     static_cast<uint8_t>(b.y)};
    SendGameMsg(c, table, seat, GameMessage(17, seat, payload));
}

inline int32_t Le32(const Bytes& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                static_cast<uint32_t>(b[at + 3]) << 24);
}

// The record of a game-event push (86005).
inline Bytes EventRecord(const Packet& p) {
    auto ev = Decode<ZorOdariPlayProto::TGameEvent>(p.body);
    return Bytes(ev.vecData.begin(), ev.vecData.end());
}

// The men of a board record (72 or 68) as a watching table reads them into its rules object:
// in a game seat 0 opened every point turned back and men k and k + 16 exchanged.
inline void OnlookerMen(const Bytes& board, int opener, tagPOINT men[32]) {
    for (int m = 0; m < 32; ++m) {
        const tagPOINT p{Le32(board, 540 + 8 * static_cast<size_t>(m)),
                         Le32(board, 544 + 8 * static_cast<size_t>(m))};
        men[opener == 0 ? (m + 16) % 32 : m] = OnlookerView(p, opener);
    }
}
// The men of a board record as the player at seat reads them: its seat's view turned back.
inline void PlayerMen(const Bytes& board, int seat, tagPOINT men[32]) {
    for (int m = 0; m < 32; ++m)
        men[m] = SeatView({Le32(board, 540 + 8 * static_cast<size_t>(m)),
                           Le32(board, 544 + 8 * static_cast<size_t>(m))},
                          seat);
}

}  // namespace gstest
