/*
 * Collects the pages of the friend list in one shared instance and looks entries up by uin.
 */
#include "models/FriendsInfoModel.h"

FriendsInfoModel* FriendsInfoModel::Get() {
    static FriendsInfoModel instance;
    return &instance;
}

FriendsInfoModel::FriendsInfoModel() = default;
FriendsInfoModel::~FriendsInfoModel() = default;

void FriendsInfoModel::setFriendsInfo(const ZorOdariZoneProto::TResponseFriends& reply) {
    // An empty list, not a page number, marks the first page, so a reload needs clearFriendsInfo
    // first or its entries are appended to the old ones.
    if (m_friends.vecFriends.empty()) {
        m_friends = reply;
        return;
    }
    m_friends.vecFriends.insert(m_friends.vecFriends.end(), reply.vecFriends.begin(),
                                reply.vecFriends.end());
}

void FriendsInfoModel::clearFriendsInfo() {
    m_friends.vecFriends.clear();
    m_friends.iResult = 0;
    m_friends.iTag2 = 0;
    m_friends.iCursor = 0;
    m_friends.iTag4 = 0;
}

void FriendsInfoModel::setFriendsCanGive(const ZorOdariZoneProto::TGameFriendInfo& friendInfo) {
    if (ZorOdariZoneProto::TGameFriendInfo* held = GetFriendInfoByUin(friendInfo.uUin))
        held->bCanGive = false;
}

// The pointer leads into the vector; appending a page or clearing the list can invalidate it.
ZorOdariZoneProto::TGameFriendInfo* FriendsInfoModel::GetFriendInfoByUin(unsigned int uin) {
    for (auto& entry : m_friends.vecFriends)
        if (entry.uUin == uin) return &entry;
    return nullptr;
}
