/*
 * Stores three numbers and a list as one set, replaced or emptied together.
 */
#include "models/RankUpInfoModel.h"

RankUpInfoModel* RankUpInfoModel::Get() {
    static RankUpInfoModel instance;
    return &instance;
}

RankUpInfoModel::RankUpInfoModel() = default;
RankUpInfoModel::~RankUpInfoModel() = default;

void RankUpInfoModel::setRankUpInfo(int a, int b, int c,
                                    const std::vector<ZorOdariZoneProto::SingleUpInfo>& list) {
    m_value1 = a;
    m_value2 = b;
    m_value3 = c;
    // Copies the list, so the caller may change or destroy its own afterwards.
    m_list = list;
}

void RankUpInfoModel::resetRankUpInfo() {
    m_value1 = m_value2 = m_value3 = 0;
    m_list.clear();
}
