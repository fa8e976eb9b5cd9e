/*
 * Declares a single shared holder, reached through Get(), for three integers and a list of
 * SingleUpInfo entries.
 */
#pragma once
// The rank-up outcome of the last confirmed campaign report. Engine thread only.
#include <vector>

#include "wire/ZorOdariZoneProto.h"

class RankUpInfoModel {
  public:
    static RankUpInfoModel* Get();
    virtual ~RankUpInfoModel();

    void setRankUpInfo(int a, int b, int c,
                       const std::vector<ZorOdariZoneProto::SingleUpInfo>& list);
    void resetRankUpInfo();
    // Both parts must hold: a value of 1 with an empty list is no rank-up.
    bool isRankUp() const { return m_value1 >= 1 && !m_list.empty(); }
    // Points at the model's own list, so a caller's edits change the model and the caller must not
    // delete it.
    std::vector<ZorOdariZoneProto::SingleUpInfo>* getRankUpInfo() { return &m_list; }
    int getValue1() const { return m_value1; }
    int getValue2() const { return m_value2; }
    int getValue3() const { return m_value3; }

  private:
    RankUpInfoModel();
    RankUpInfoModel(const RankUpInfoModel&) = delete;
    RankUpInfoModel& operator=(const RankUpInfoModel&) = delete;

    int m_value1 = 0;
    int m_value2 = 0;
    int m_value3 = 0;
    std::vector<ZorOdariZoneProto::SingleUpInfo> m_list;
};
