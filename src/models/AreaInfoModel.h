#pragma once
// The zone list of the last zone-list reply.
#include "wire/ZorOdariZoneProto.h"

class AreaInfoModel {
  public:
    static AreaInfoModel* Get();
    virtual ~AreaInfoModel();

    // Keeps the reply and posts MSG_AREA_LIST.
    void setAreaInfoData(const ZorOdariZoneProto::TResponseAreaList& reply);
    ZorOdariZoneProto::TResponseAreaList* getAreaInfoData() { return &m_areas; }
    void clearAreaInfoData();

  private:
    AreaInfoModel();
    AreaInfoModel(const AreaInfoModel&) = delete;
    AreaInfoModel& operator=(const AreaInfoModel&) = delete;

    ZorOdariZoneProto::TResponseAreaList m_areas;
};
