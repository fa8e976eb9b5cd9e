/*
 * Installs the lobby's services behind the frame's interface, fills the singletons they read, then
 * checks that the getters return those values and the setters write back into the same models, and
 * uninstalls the services at the end so that later tests start without them.
 */
#include <gtest/gtest.h>

#include "frame/FrameServices.h"
#include "lobby/FrameWiring.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ManageTovik.h"

TEST(FrameWiring, TheFrameReadsAndSetsTheLobbysModels) {
    installLobbyFrameServices();
    FrameServices* s = FrameServices::get();
    LoginModel::Get()->setUin(4242);
    LoginModel::Get()->setUnbanTime(1767323040);
    PlayerInfoModel::Get()->getMyInfo()->tUserID.uUin = 77;
    ManageTovik::Get()->setLoginType(102);
    EXPECT_EQ(s->loginUin(), 4242u);
    EXPECT_EQ(s->unbanTime(), 1767323040);
    EXPECT_EQ(s->myPlayerUin(), 77u);
    EXPECT_EQ(s->getLoginType(), 102);
    s->setLoginStatus(2);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
    s->clearPlayerInfoData();
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->tUserID.uUin, 0u);
    FrameServices::install(nullptr);
}
