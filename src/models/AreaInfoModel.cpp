/*
 * Keeps the latest zone list in one shared instance; MSG_AREA_LIST carries no data, so receivers
 * read the list from here, which is why it is stored before posting.
 */
#include "models/AreaInfoModel.h"

#include "frame/ManageMsg.h"
#include "frame/MsgId.h"

AreaInfoModel* AreaInfoModel::Get() {
    static AreaInfoModel instance;
    return &instance;
}

AreaInfoModel::AreaInfoModel() = default;
AreaInfoModel::~AreaInfoModel() = default;

void AreaInfoModel::setAreaInfoData(const ZorOdariZoneProto::TResponseAreaList& reply) {
    m_areas.iResult = reply.iResult;
    m_areas.vecAreaInfo = reply.vecAreaInfo;
    ManageMsg::Get()->appendMsg(MSG_AREA_LIST, 0, nullptr, 0);
}

void AreaInfoModel::clearAreaInfoData() {
    m_areas.iResult = 0;
    m_areas.vecAreaInfo.clear();
}
