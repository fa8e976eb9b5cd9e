#pragma once
// The friend list, filled page by page.
#include "wire/ZorOdariZoneProto.h"

class FriendsInfoModel {
  public:
    static FriendsInfoModel* Get();
    virtual ~FriendsInfoModel();

    ZorOdariZoneProto::TResponseFriends* getFriendsInfo() { return &m_friends; }
    // The first page (nothing held) sets the header and the list; later pages append.
    void setFriendsInfo(const ZorOdariZoneProto::TResponseFriends& reply);
    void clearFriendsInfo();
    // After a gift of energy: the first held friend with that uin can no longer be given any.
    void setFriendsCanGive(const ZorOdariZoneProto::TGameFriendInfo& friendInfo);
    ZorOdariZoneProto::TGameFriendInfo* GetFriendInfoByUin(unsigned int uin);

  private:
    FriendsInfoModel();
    FriendsInfoModel(const FriendsInfoModel&) = delete;
    FriendsInfoModel& operator=(const FriendsInfoModel&) = delete;

    ZorOdariZoneProto::TResponseFriends m_friends;
};
