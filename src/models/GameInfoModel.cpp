/*
 * Keeps one local copy of the table the user plays at or watches and turns server traffic into
 * changes of that copy plus messages on the ManageMsg queue. A successful sit-down reply fills
 * m_table; room events then add, replace or drop entries in its player and viewer lists, and the
 * getters look entries up by uin. Which player is "me" is decided by comparing with LoginModel's
 * uin, so that must be set before events arrive. The text builders at the end join table fields
 * with dashes in the piece order InviteModel::fromString reads back.
 */
#include "models/GameInfoModel.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "models/LoginModel.h"
#include "util/Utils.h"
#include "wire/KroStream.h"

#ifndef ZORO_INVITE_PASSWORD
// The build can supply the value by defining the macro; this default lets the file compile without
// it.
#define ZORO_INVITE_PASSWORD ""
#endif

std::string GameInfoModel::INVITE_PASSWORD = ZORO_INVITE_PASSWORD;

namespace {

using ZorOdariCommProto::TPlayerInfo;

// Values written to ePlayerStatus; isInGame() compares with the playing one.
const int kStatusReady = 1;
const int kStatusPlaying = 2;
const int kStatusOffline = 4;

// A function-local static is constructed on first use, so setLoginTypeSource() works even when
// called during another file's static initialisation.
std::function<int()>& loginTypeSource() {
    static std::function<int()> source;
    return source;
}

// The result points into the vector: an insert or erase on the same list can invalidate it, so
// copy the entry before changing the list.
TPlayerInfo* findByUin(std::vector<TPlayerInfo>& list, unsigned int uin) {
    for (auto& p : list)
        if (p.tUserID.uUin == uin) return &p;
    return nullptr;
}

// Removes the first match only, which is enough while the enter event keeps one entry per uin. An
// unknown uin changes nothing.
void eraseByUin(std::vector<TPlayerInfo>& list, unsigned int uin) {
    auto it = std::find_if(list.begin(), list.end(),
                           [uin](const TPlayerInfo& p) { return p.tUserID.uUin == uin; });
    if (it != list.end()) list.erase(it);
}

// Message shape shared by the enter and leave notices: the name's bytes as payload and the uin as
// last argument. A null player gives an empty payload and uin 0.
void postName(int id, const TPlayerInfo* player) {
    if (!player) {
        ManageMsg::Get()->appendMsg(id, 0, nullptr, 0);
        return;
    }
    // The entry is const and appendMsg takes a mutable pointer, so the name goes through a local
    // string. It may die on return because the queue copies the bytes.
    std::string name = player->sName;
    ManageMsg::Get()->appendMsg(id, static_cast<int>(name.size()),
                                reinterpret_cast<unsigned char*>(name.data()),
                                player->tUserID.uUin);
}

}  // namespace

GameInfoModel* GameInfoModel::Get() {
    static GameInfoModel instance;
    return &instance;
}

GameInfoModel::GameInfoModel() = default;
GameInfoModel::~GameInfoModel() = default;

void GameInfoModel::setLoginTypeSource(std::function<int()> source) {
    loginTypeSource() = std::move(source);
}

int GameInfoModel::platformCode() {
    // Asked anew on each call, so a changed login is seen at once. With no source set the type
    // counts as 0 and the result is -1.
    int type = loginTypeSource() ? loginTypeSource()() : 0;
    if (type == 101) return 0;
    if (type == 100) return 1;
    return -1;
}

void GameInfoModel::onResponseSitDown(const ZorOdariZoneProto::TResponseSitDown& reply) {
    // A refused sit-down leaves the current table as it was, but the message is posted either way
    // with the result code as its last argument.
    if (reply.iResult == 0) {
        m_table = reply;
        m_table.iResult = 0;
    }
    ManageMsg::Get()->appendMsg(MSG_SIT_DOWN_RESULT, 0, nullptr,
                                static_cast<unsigned int>(reply.iResult));
}

void GameInfoModel::onGameEvent(const ZorOdariPlayProto::TGameEvent& event) {
    // The queue copies the bytes.
    ManageMsg::Get()->appendMsg(
        MSG_GAME_EVENT, static_cast<int>(event.vecData.size()),
        reinterpret_cast<unsigned char*>(const_cast<char*>(event.vecData.data())),
        static_cast<unsigned int>(static_cast<int>(event.shType)));
}

void GameInfoModel::onResponseSwitchWatch(const ZorOdariZoneProto::TResponseSwitchWatch& reply) {
    // A switch of the watched player replaces just this field; lists, zone and seat stay.
    // genInviteLookString() then names the new player.
    if (reply.iResult == 0) m_table.stWatched = reply.stWatched;
    ManageMsg::Get()->appendMsg(MSG_SWITCH_WATCH_RESULT, 0, nullptr,
                                static_cast<unsigned int>(reply.iResult));
}

void GameInfoModel::onResponseMyReady(const ZorOdariZoneProto::TResponseReady& reply) {
    setMyReady();
    ManageMsg::Get()->appendMsg(MSG_PLAYER_READY, 0, nullptr,
                                static_cast<unsigned int>(reply.iResult));
}

void GameInfoModel::onRoomEvent(const ZorOdariPlayProto::TRoomEvent& event) {
    // Seat numbers above 99 stand for viewers: 99 goes to the player list, 100 to the viewer list.
    const int seat = event.shSeatID;
    nuv::KroInput in(event.vecData.data(), static_cast<unsigned>(event.vecData.size()));
    switch (event.shType) {
        // Someone enters. An entry with the same uin is overwritten in place, so a repeated event
        // refreshes the data without making a duplicate or moving the entry.
        case 0: {
            TPlayerInfo player;
            short atEnd = 0;
            in.read(player, 0, true);
            in.read(atEnd, 1, false);
            const unsigned int uin = player.tUserID.uUin;
            if (seat > 99) {
                if (TPlayerInfo* held = findByUin(m_table.vecViewers, uin))
                    *held = player;
                else
                    m_table.vecViewers.push_back(player);
                postName(MSG_VIEWER_ENTER, &player);
            } else {
                // A new player goes to the front when atEnd is 0 and to the back otherwise. The
                // order shows to callers of getPlayerInfos().
                if (TPlayerInfo* held = findByUin(m_table.vecPlayers, uin))
                    *held = player;
                else if (atEnd == 0)
                    m_table.vecPlayers.insert(m_table.vecPlayers.begin(), player);
                else
                    m_table.vecPlayers.push_back(player);
                postName(MSG_PLAYER_ENTER, &player);
            }
            break;
        }
        // Someone leaves. The event's own seat picks the list here; leftSeat is read from the
        // stream but not used for the choice.
        case 1: {
            short leftSeat = 0;
            ZorOdariCommProto::TUserID who;
            in.read(leftSeat, 0, true);
            in.read(who, 1, false);
            if (seat > 99) {
                TPlayerInfo* held = findByUin(m_table.vecViewers, who.uUin);
                if (held) {
                    // The copy is needed because the erase destroys the entry held points to, and
                    // the notice is posted after it.
                    TPlayerInfo copy = *held;
                    eraseByUin(m_table.vecViewers, who.uUin);
                    postName(MSG_VIEWER_LEAVE, &copy);
                } else {
                    // An unknown uin still produces a notice, without name and with uin 0.
                    postName(MSG_VIEWER_LEAVE, nullptr);
                }
            } else {
                TPlayerInfo* held = findByUin(m_table.vecPlayers, who.uUin);
                if (held) {
                    TPlayerInfo copy = *held;
                    if (who.uUin == LoginModel::Get()->getUin())
                        resetTable();
                    else
                        m_kicked = copy;
                    // Looks the uin up again rather than using held, so it does no harm if the
                    // reset already emptied the list.
                    eraseByUin(m_table.vecPlayers, who.uUin);
                    postName(MSG_PLAYER_LEAVE, &copy);
                } else {
                    postName(MSG_PLAYER_LEAVE, nullptr);
                }
            }
            break;
        }
        // Someone is removed, with a reason. Unlike the leave event, the list is picked by
        // removedSeat from the stream, and an unknown viewer produces no notice.
        case 2: {
            short removedSeat = 0;
            ZorOdariCommProto::TUserID who;
            int reason = 0;
            in.read(removedSeat, 0, true);
            in.read(who, 1, false);
            in.read(reason, 2, false);
            if (removedSeat > 99) {
                TPlayerInfo* held = findByUin(m_table.vecViewers, who.uUin);
                if (held) {
                    // Posted before the erase, as held points into the list.
                    postName(MSG_VIEWER_LEAVE, held);
                    eraseByUin(m_table.vecViewers, who.uUin);
                }
            } else {
                unsigned int removedUin = 0;
                // The player entry is found as the one that is not me, not through who. Its uin
                // and data are saved first, since the erase invalidates other.
                if (TPlayerInfo* other = getOtherPlayerInfo()) {
                    removedUin = other->tUserID.uUin;
                    m_kicked = *other;
                    eraseByUin(m_table.vecPlayers, removedUin);
                }
                unsigned char bytes[4];
                // The reason travels as the four raw bytes of the int in the device's byte order,
                // so the receiver has to copy them back into an int. The last argument is 0 when
                // my own seat was removed, otherwise the removed uin, which is also 0 if no other
                // player was listed.
                std::memcpy(bytes, &reason, sizeof bytes);
                ManageMsg::Get()->appendMsg(MSG_PLAYER_KICKED, 4, bytes,
                                            removedSeat == m_table.shSeatID ? 0 : removedUin);
            }
            break;
        }
        case 3: {
            short offSeat = 0;
            in.read(offSeat, 0, true);
            // The last argument of the offline notice tells who it is: 0 for me, 1 for the other
            // player.
            if (offSeat == m_table.shSeatID) {
                setMyOffline();
                ManageMsg::Get()->appendMsg(MSG_PLAYER_OFFLINE, 0, nullptr, 0);
            } else {
                setOtherOffline();
                ManageMsg::Get()->appendMsg(MSG_PLAYER_OFFLINE, 0, nullptr, 1);
            }
            break;
        }
        case 4:
            setOtherReady();
            ManageMsg::Get()->appendMsg(MSG_PLAYER_READY, 0, nullptr, 1);
            break;
        default:
            break;
    }
}

TPlayerInfo* GameInfoModel::getPlayerInfo(unsigned int uin) {
    return findByUin(m_table.vecPlayers, uin);
}

TPlayerInfo* GameInfoModel::getViewerInfo(unsigned int uin) {
    return findByUin(m_table.vecViewers, uin);
}

TPlayerInfo* GameInfoModel::getMyPlayerInfo() {
    return findByUin(m_table.vecPlayers, LoginModel::Get()->getUin());
}

TPlayerInfo* GameInfoModel::getOtherPlayerInfo() {
    const unsigned int me = LoginModel::Get()->getUin();
    for (auto& p : m_table.vecPlayers)
        if (p.tUserID.uUin != me) return &p;
    return nullptr;
}

// 0 means there is no other player.
unsigned int GameInfoModel::getOtherUin() {
    TPlayerInfo* other = getOtherPlayerInfo();
    return other ? other->tUserID.uUin : 0;
}

bool GameInfoModel::isInGame() {
    TPlayerInfo* me = getMyPlayerInfo();
    return me && me->ePlayerStatus == kStatusPlaying;
}

void GameInfoModel::setCurrentStatus(int status) {
    for (auto& p : m_table.vecPlayers) p.ePlayerStatus = status;
}

// The order value is ignored: the call just marks all listed players as playing.
void GameInfoModel::setCurrentOrder(int) {
    setCurrentStatus(kStatusPlaying);
}

void GameInfoModel::setMyReady() {
    if (TPlayerInfo* p = getMyPlayerInfo()) p->ePlayerStatus = kStatusReady;
}

void GameInfoModel::setOtherReady() {
    if (TPlayerInfo* p = getOtherPlayerInfo()) p->ePlayerStatus = kStatusReady;
}

void GameInfoModel::setMyOffline() {
    if (TPlayerInfo* p = getMyPlayerInfo()) p->ePlayerStatus = kStatusOffline;
}

void GameInfoModel::setOtherOffline() {
    if (TPlayerInfo* p = getOtherPlayerInfo()) p->ePlayerStatus = kStatusOffline;
}

int GameInfoModel::getMyRankPoint() {
    TPlayerInfo* p = getMyPlayerInfo();
    return p ? p->iRankPoint : 0;
}

void GameInfoModel::setMyRankPoint(int points) {
    if (TPlayerInfo* p = getMyPlayerInfo()) p->iRankPoint = points;
}

void GameInfoModel::updateKickedPlayerInfos(const TPlayerInfo* player) {
    if (player) m_kicked = *player;
}

void GameInfoModel::removePlayer(const TPlayerInfo* player) {
    if (player) removePlayerbyUin(player->tUserID.uUin);
}

void GameInfoModel::removeViewer(const TPlayerInfo* player) {
    if (player) removeViewerbyUin(player->tUserID.uUin);
}

void GameInfoModel::removePlayerbyUin(unsigned int uin) {
    eraseByUin(m_table.vecPlayers, uin);
}

void GameInfoModel::removeViewerbyUin(unsigned int uin) {
    eraseByUin(m_table.vecViewers, uin);
}

void GameInfoModel::resetTable() {
    m_table.resetDefautlt();
}

void GameInfoModel::clearMyAllInfo() {
    postName(MSG_PLAYER_LEAVE, getMyPlayerInfo());
    m_table.vecPlayers.clear();
    m_table.vecViewers.clear();
    resetTable();
}

// Assigning fresh objects also drops the zone, seat and watched player of the old account. The
// invitation password and the login type source are not account data and stay.
void GameInfoModel::clearAccountData() {
    m_table = ZorOdariZoneProto::TResponseSitDown();
    m_kicked = TPlayerInfo();
    m_chatContent.clear();
    m_roundNumber = 0;
    m_matchGameOver = MatchGameOverInfo();
    friendShared = 0;
    circleShared = 0;
}

// Six pieces: uin, platform, zone, table, password, position. For example uin 1001, platform 0,
// zone 3, table 12, password "pw" and position 1 give "1001-0-3-12-pw-1".
// InviteModel::fromString() splits at each dash, so a password with a dash in it would shift the
// pieces after it.
std::string GameInfoModel::genInviteJoinString() {
    return std::to_string(LoginModel::Get()->getUin()) + "-" + std::to_string(platformCode()) +
           "-" + std::to_string(m_table.shZoneID) + "-" + std::to_string(m_table.shTableID) + "-" +
           INVITE_PASSWORD + "-" + std::to_string(m_table.shTablePos);
}

// Same layout as the join text, but uin and platform are those of the watched player.
std::string GameInfoModel::genInviteLookString() {
    return std::to_string(m_table.stWatched.uUin) + "-" +
           std::to_string(m_table.stWatched.iOpenPlatType) + "-" +
           std::to_string(m_table.shZoneID) + "-" + std::to_string(m_table.shTableID) + "-" +
           INVITE_PASSWORD + "-" + std::to_string(m_table.shTablePos);
}

// Nine pieces: the five zeros fill zone, table, password, seat and kind, so the time lands in
// piece 7 and the open id in piece 8. With zone 0, InviteModel::hasInviteToGame() is false for
// this text, which keeps an energy request from being taken for a table invitation.
std::string GameInfoModel::genEnergyAskString() {
    return std::to_string(LoginModel::Get()->getUin()) + "-" + std::to_string(platformCode()) +
           "-0-0-0-0-0-" + std::to_string(Utils::getCurrentTime()) + "-" +
           LoginModel::Get()->getOpenId();
}
