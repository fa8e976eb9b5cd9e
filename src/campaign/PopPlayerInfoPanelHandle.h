#pragma once
// What a friends' popup asks of the map that opened it: show one player's profile.
#include "wire/ZorOdariZoneProto.h"

class PopPlayerInfoPanelHandle {
  public:
    virtual void onPopPlayerInfoPanel(const ZorOdariZoneProto::TUserRankInfo& player) = 0;

  protected:
    ~PopPlayerInfoPanelHandle() = default;
};
