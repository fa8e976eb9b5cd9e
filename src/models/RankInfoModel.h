/*
 * Stores rank replies side by side, one member per kind of query, without merging or checking
 * them. A setter overwrites the previous reply of its kind, and the matching getter gives a
 * pointer to the stored object itself, so a caller can change it in place. Clearing is possible
 * for all replies at once or for the two match lists singly.
 */
#pragma once
// The last reply of each kind of rank query, kept as the server sent it. Engine thread only.
#include <utility>

#include "wire/ZorOdariZoneProto.h"

class RankInfoModel {
  public:
    using Rank = ZorOdariZoneProto::TResponseFriendsRank;

    static RankInfoModel* Get();
    virtual ~RankInfoModel();

    void setFriPVERankData(const Rank& r) { m_friPVERank = r; }
    // The moving overload takes over the list of a temporary reply instead of copying each entry;
    // the caller must not count on the contents of r afterwards. The other pairs work the same
    // way.
    void setFriPVERankData(Rank&& r) { m_friPVERank = std::move(r); }
    // Never null. The pointer survives later set and clear calls, but references to entries of
    // vecRankInfo do not.
    Rank* getFriPVERankData() { return &m_friPVERank; }
    void setFriChessRankData(const Rank& r) { m_friChessRank = r; }
    void setFriChessRankData(Rank&& r) { m_friChessRank = std::move(r); }
    Rank* getFriChessRankData() { return &m_friChessRank; }
    void setFriPVELevelData(const Rank& r) { m_friPVELevel = r; }
    void setFriPVELevelData(Rank&& r) { m_friPVELevel = std::move(r); }
    Rank* getFriPVELevelData() { return &m_friPVELevel; }
    void setFriPVEInfoByLevel(const Rank& r) { m_friPVEInfoByLevel = r; }
    void setFriPVEInfoByLevel(Rank&& r) { m_friPVEInfoByLevel = std::move(r); }
    Rank* getFriPVEInfoByLevel() { return &m_friPVEInfoByLevel; }
    void setCurrentLevelFriendsInfo(const Rank& r) { m_currentLevelFriends = r; }
    void setCurrentLevelFriendsInfo(Rank&& r) { m_currentLevelFriends = std::move(r); }
    Rank* getCurrentLevelFriendsInfo() { return &m_currentLevelFriends; }
    // Has no moving overload, so a temporary passed here is copied.
    void setWorldRankData(const ZorOdariZoneProto::TResponseWorldRank& r) { m_worldRank = r; }
    ZorOdariZoneProto::TResponseWorldRank* getWorldRankData() { return &m_worldRank; }
    void setTodayMatchRank(const Rank& r) { m_todayMatchRank = r; }
    void setTodayMatchRank(Rank&& r) { m_todayMatchRank = std::move(r); }
    Rank* getTodayMatchRank() { return &m_todayMatchRank; }
    void setFriMatchInfo(const Rank& r) { m_friMatchInfo = r; }
    void setFriMatchInfo(Rank&& r) { m_friMatchInfo = std::move(r); }
    Rank* getFriMatchInfo() { return &m_friMatchInfo; }
    void setCurLevelFriMatchInfo(const Rank& r) { m_curLevelFriMatchInfo = r; }
    void setCurLevelFriMatchInfo(Rank&& r) { m_curLevelFriMatchInfo = std::move(r); }
    Rank* getCurLevelFriMatchInfo() { return &m_curLevelFriMatchInfo; }

    // Every stored reply, the two ladder friend lists included (they hold the previous
    // account's friends).
    void clearRankInfoData();
    void resetRankInfoData() { clearRankInfoData(); }
    void clearFriMatchInfo() { clearRankInfo(m_friMatchInfo); }
    void clearCurLevelFriMatchInfo() { clearRankInfo(m_curLevelFriMatchInfo); }

    // Static and public, so it also works on a reply that this model does not own.
    static void clearRankInfo(Rank& r);
    static void clearRankInfo(ZorOdariZoneProto::TResponseWorldRank& r);

  private:
    RankInfoModel();
    RankInfoModel(const RankInfoModel&) = delete;
    RankInfoModel& operator=(const RankInfoModel&) = delete;

    Rank m_friPVERank;
    Rank m_friChessRank;
    Rank m_friPVELevel;
    Rank m_friPVEInfoByLevel;
    Rank m_currentLevelFriends;
    ZorOdariZoneProto::TResponseWorldRank m_worldRank;
    Rank m_todayMatchRank;
    Rank m_friMatchInfo;
    Rank m_curLevelFriMatchInfo;
};
