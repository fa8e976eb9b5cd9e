/*
 * Empties stored rank replies in place, so pointers handed out by the getters stay valid. A full
 * clear runs the same helpers over each stored reply.
 */
#include "models/RankInfoModel.h"

namespace {

void clearOwnEntry(ZorOdariZoneProto::TUserRankInfo& e) {
    e.tUserID = ZorOdariCommProto::TUserID();
    e.iRankNo = 0;
    // A cleared entry still counts as rated, so bRated alone cannot tell it from a filled one.
    e.bRated = true;
    e.stProfile.resetDefautlt();
}

}  // namespace

RankInfoModel* RankInfoModel::Get() {
    static RankInfoModel instance;
    return &instance;
}

RankInfoModel::RankInfoModel() = default;
RankInfoModel::~RankInfoModel() = default;

void RankInfoModel::clearRankInfo(Rank& r) {
    r.iResult = 0;
    r.iRankType = 0;
    r.iTag2 = 0;
    r.iTag3 = 0;
    r.iTag8 = 0;
    r.vecRankInfo.clear();
    clearOwnEntry(r.stMyRankInfo);
}

void RankInfoModel::clearRankInfo(ZorOdariZoneProto::TResponseWorldRank& r) {
    r.vecRankInfo.clear();
    clearOwnEntry(r.stMyRankInfo);
}

// A newly added reply member must be cleared here too.
void RankInfoModel::clearRankInfoData() {
    clearRankInfo(m_friPVERank);
    clearRankInfo(m_friChessRank);
    clearRankInfo(m_friPVELevel);
    clearRankInfo(m_friPVEInfoByLevel);
    clearRankInfo(m_currentLevelFriends);
    clearRankInfo(m_todayMatchRank);
    clearRankInfo(m_worldRank);
    clearRankInfo(m_friMatchInfo);
    clearRankInfo(m_curLevelFriMatchInfo);
}
