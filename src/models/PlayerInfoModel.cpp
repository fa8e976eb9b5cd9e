/*
 * Holds the player records in memory and mirrors part of the own record into the stored settings.
 * An incoming record is sorted by uin into the own or the other slot; the own one is saved at once
 * and its campaign level reconciled with a level stored separately per account. Listeners learn of
 * new data through a message that carries no payload, so they read the record back from this
 * model. Resetting affects memory alone, while clearing also overwrites the saved fields.
 */
#include "models/PlayerInfoModel.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "engine/UserDefault.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "models/LoginModel.h"

namespace {

const int kPlayerStatusOffline = 4;

template <typename T>
T parseDecimal(const std::string& text) {
    T value = 0;
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, value);
    if (res.ec != std::errc()) return 0;
    return value;
}

// The level is kept per account and platform type, so accounts on one device do not share
// progress: uin 12345 with type 1 gives "12345|1|PVE_CURRENT_LEVEL". The longest key has 40
// characters, well within the buffer.
std::string pveLevelKey(unsigned int uin, int openPlatType) {
    char key[100];
    std::snprintf(key, sizeof key, "%u|%d|%s", uin, openPlatType, "PVE_CURRENT_LEVEL");
    return key;
}

// The whole record goes, nested campaign, ladder and item parts included: none of it may
// outlive the account it belongs to.
void resetRecord(ZorOdariCommProto::TPlayerInfo& info) {
    info = ZorOdariCommProto::TPlayerInfo();
    info.ePlayerStatus = kPlayerStatusOffline;
}

}  // namespace

PlayerInfoModel* PlayerInfoModel::Get() {
    static PlayerInfoModel instance;
    return &instance;
}

PlayerInfoModel::PlayerInfoModel() = default;
PlayerInfoModel::~PlayerInfoModel() = default;

void PlayerInfoModel::setPlayerInfoData(const ZorOdariCommProto::TPlayerInfo* record) {
    if (!record) return;
    if (record->tUserID.uUin == LoginModel::Get()->getUin()) {
        // The copy must come before the level is read, because readStoredPveLevel() builds its key
        // from the ids in m_myInfo.
        m_myInfo = *record;
        m_myInfoReady = true;
        savePlayerInfoData();
        int stored = readStoredPveLevel();
        int current = m_myInfo.stPVEInfo.iCurrentPVELevel;
        // The higher level wins on both sides. Stored 12 against a received 10 raises the record
        // in memory to 12; stored 8 against 10 writes 10 to the settings; equal levels need
        // nothing.
        if (stored > current)
            m_myInfo.stPVEInfo.iCurrentPVELevel = stored;
        else if (stored < current)
            updateCurrentPveLevel(current);
    } else {
        m_otherInfo = *record;
    }
    // Sent for either record and after the data is in place, so a handler that reads the model
    // sees the new state.
    ManageMsg::Get()->appendMsg(MSG_PLAYER_INFO, 0, nullptr, 0);
}

void PlayerInfoModel::setPlayerRelationInfoData(
    const ZorOdariZoneProto::TResponseGetRelation& reply) {
    m_relation = reply;
    ManageMsg::Get()->appendMsg(MSG_RELATION_INFO, 0, nullptr, 0);
}

// A missing key reads as "" and so becomes 0 or an empty string. It does not set m_myInfoReady:
// restored values are no substitute for a received record. The campaign level is not read here
// either.
void PlayerInfoModel::loadPlayerInfoData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    auto text = [store](const char* key) { return store->getStringForKey(key, ""); };
    auto integer = [&text](const char* key) { return parseDecimal<int>(text(key)); };
    m_myInfo.tUserID.uUin = parseDecimal<unsigned int>(text("uin"));
    m_myInfo.sName = text("nickname");
    m_myInfo.sHeadUrl = text("headurl");
    m_myInfo.lPoints = parseDecimal<long long>(text("points"));
    m_myInfo.iWinCount = integer("wincount");
    m_myInfo.iLoseCount = integer("losecount");
    m_myInfo.iEqualCount = integer("equalcount");
    m_myInfo.iRank = integer("rank");
    m_myInfo.iRankWin = integer("rankwin");
    m_myInfo.iRankLose = integer("ranklose");
    m_myInfo.iRankEqual = integer("rankequal");
    m_myInfo.iTotalWin = integer("totalwin");
    m_myInfo.iTotalLose = integer("totallose");
    m_myInfo.iTotalEqual = integer("totalequal");
}

// Numbers are written as decimal text, the form loadPlayerInfoData() parses; the key names in both
// methods must match. The flush comes last so that it covers all the fields.
void PlayerInfoModel::savePlayerInfoData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    auto num = [store](const char* key, long long v) {
        store->setStringForKey(key, std::to_string(v));
    };
    store->setStringForKey("uin", std::to_string(m_myInfo.tUserID.uUin));
    store->setStringForKey("nickname", m_myInfo.sName);
    store->setStringForKey("headurl", m_myInfo.sHeadUrl);
    num("points", m_myInfo.lPoints);
    num("wincount", m_myInfo.iWinCount);
    num("losecount", m_myInfo.iLoseCount);
    num("equalcount", m_myInfo.iEqualCount);
    num("rank", m_myInfo.iRank);
    num("rankwin", m_myInfo.iRankWin);
    num("ranklose", m_myInfo.iRankLose);
    num("rankequal", m_myInfo.iRankEqual);
    num("totalwin", m_myInfo.iTotalWin);
    num("totallose", m_myInfo.iTotalLose);
    num("totalequal", m_myInfo.iTotalEqual);
    store->flush();
}

void PlayerInfoModel::resetPlayerInfoData() {
    m_myInfoReady = false;
    resetRecord(m_myInfo);
    resetRecord(m_otherInfo);
    // Set explicitly, so that the start level does not depend on the default of the wire type.
    m_myInfo.stPVEInfo.iCurrentPVELevel = 0;
    m_relation = ZorOdariZoneProto::TResponseGetRelation();
}

void PlayerInfoModel::clearPlayerInfoData() {
    // The reset has to come first, since the save writes whatever m_myInfo holds. The per-account
    // campaign levels stay in the settings under their own keys.
    resetPlayerInfoData();
    savePlayerInfoData();
}

void PlayerInfoModel::resetOtherInfo() {
    resetRecord(m_otherInfo);
}

int PlayerInfoModel::readStoredPveLevel() const {
    return engine::UserDefault::getInstance()->getIntegerForKey(
        pveLevelKey(m_myInfo.tUserID.uUin, m_myInfo.tUserID.iOpenPlatType).c_str(), 0);
}

void PlayerInfoModel::updateCurrentPveLevel(int level) {
    // The stored level can rise but not fall here, while the one in memory follows the argument.
    // With 12 stored, a call with 10 leaves 12 in the settings and puts 10 in memory.
    if (readStoredPveLevel() < level) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setIntegerForKey(
            pveLevelKey(m_myInfo.tUserID.uUin, m_myInfo.tUserID.iOpenPlatType).c_str(), level);
        store->flush();
    }
    m_myInfo.stPVEInfo.iCurrentPVELevel = level;
}

void PlayerInfoModel::updatePveInfo(const ZorOdariCommProto::TPlayerPVELevelInfo& levelInfo) {
    // Replaces the entry with the same level id, or appends when there is none, so repeated
    // results for a level do not add duplicates.
    for (auto& entry : m_myInfo.stPVEInfo.vecLevelInfo) {
        if (entry.iLevelID == levelInfo.iLevelID) {
            entry = levelInfo;
            return;
        }
    }
    m_myInfo.stPVEInfo.vecLevelInfo.push_back(levelInfo);
}
