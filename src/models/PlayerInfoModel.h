#pragma once
// The own player record (also kept in the stored settings), the last record of another player
// and the relation to that player.
#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariZoneProto.h"

class PlayerInfoModel {
  public:
    static PlayerInfoModel* Get();
    virtual ~PlayerInfoModel();

    ZorOdariCommProto::TPlayerInfo* getMyInfo() { return &m_myInfo; }
    ZorOdariCommProto::TPlayerInfo* getOtherInfo() { return &m_otherInfo; }
    ZorOdariZoneProto::TResponseGetRelation* getUserRelationInfo() { return &m_relation; }
    bool isMyPlayerInfoReady() const { return m_myInfoReady; }

    // Mine when its uin is the logged-in uin, else the other player's; null is ignored.
    void setPlayerInfoData(const ZorOdariCommProto::TPlayerInfo* record);
    void setPlayerRelationInfoData(const ZorOdariZoneProto::TResponseGetRelation& reply);

    void loadPlayerInfoData();
    void savePlayerInfoData();
    void resetPlayerInfoData();
    void clearPlayerInfoData();
    void resetOtherInfo();

    void updateMyRank(int points) { m_myInfo.iRankPoint = points; }
    void updateMyScore(long long delta) { m_myInfo.lPoints += delta; }

    // Raises the stored per-account campaign level to level when it is lower; my level = level.
    void updateCurrentPveLevel(int level);
    void updatePveInfo(const ZorOdariCommProto::TPlayerPVELevelInfo& levelInfo);

  private:
    PlayerInfoModel();
    PlayerInfoModel(const PlayerInfoModel&) = delete;
    PlayerInfoModel& operator=(const PlayerInfoModel&) = delete;

    int readStoredPveLevel() const;

    ZorOdariCommProto::TPlayerInfo m_myInfo;
    ZorOdariCommProto::TPlayerInfo m_otherInfo;
    ZorOdariZoneProto::TResponseGetRelation m_relation;
    bool m_myInfoReady = false;
};
