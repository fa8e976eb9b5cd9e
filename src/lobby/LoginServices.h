#pragma once
// What the splash and the login screen ask of the platform login manager, the session facade
// and the models they cannot reach yet. The defaults answer as a machine without a platform
// login: no stored login, no authorisation, nothing to log out of.
#include <functional>
#include <string>

struct LoginServices {
    // ManageTovik::autoTovikLogin: non-zero when a platform login was started.
    std::function<int()> autoTovikLogin;
    // ManageTovik::clickPimAuth for the current login type: non-zero when started.
    std::function<int()> clickPimAuth;
    std::function<bool()> isCanOpenSV;
    std::function<void(int)> setLoginType;
    // The messenger a wake-up asked for (1 second, 2 first, else none).
    std::function<int()> getWakeupPlatform;
    // MsgSDK::requestLogout.
    std::function<void()> requestLogout;
    // RankInfoModel::clearRankInfoData.
    std::function<void()> clearRankInfoData;
    // PveInfoManager::startEnergyTimer.
    std::function<void()> startEnergyTimer;
    // The official messenger group number of the quota notice (a setting).
    std::function<std::string()> officialGroup;

    // The host's button order, asked of the activity when not set.
    std::function<int()> buttonPosition;

    static LoginServices& get();
};
