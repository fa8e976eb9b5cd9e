// The account models over the real settings store in a temporary writable folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "models/AreaInfoModel.h"
#include "models/CommConfigInfoModel.h"
#include "models/FriendsInfoModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder for the settings file and resets the singletons the tests share.
// Models, message queue and store live as long as the process, so whatever a test adds to another
// model needs a reset here too.
class AccountModelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/zoro_models_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        // The path is changed before the old store is dropped. The next getInstance then builds a
        // store over the new folder.
        engine::FileUtils::getInstance()->setWritablePath(m_dir + "/");
        engine::UserDefault::destroyInstance();
        ManageMsg::Get()->removeMsgAll();
        LoginModel::Get()->setUin(0);
        PlayerInfoModel::Get()->resetPlayerInfoData();
        FriendsInfoModel::Get()->clearFriendsInfo();
    }
    void TearDown() override {
        ManageMsg::Get()->removeMsgAll();
        // The store goes before its folder is deleted, and the path is reset so that later code
        // does not point at a folder that is gone.
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(m_dir);
    }
    // Drops the in-memory store so that the next read comes from the file.
    static engine::UserDefault* reloadStore() {
        engine::UserDefault::destroyInstance();
        return engine::UserDefault::getInstance();
    }
    // Scans the waiting messages without taking them out, so asking twice gives the same answer.
    static bool hasMsg(int id) {
        for (int i = 0; i < ManageMsg::Get()->getMsgsCount(); ++i)
            if (ManageMsg::Get()->getMsg(i)->id == id) return true;
        return false;
    }
    // Builds a record with a different number in each score field, so two fields swapped in saving
    // or loading show up as wrong values. The points exceed 32 bits on purpose: a narrower type on
    // the way would change them.
    static ZorOdariCommProto::TPlayerInfo record(unsigned int uin, int pveLevel) {
        ZorOdariCommProto::TPlayerInfo info;
        info.tUserID.uUin = uin;
        info.tUserID.sOpenID = "open-" + std::to_string(uin);
        info.tUserID.iOpenPlatType = 2;
        info.sName = "棋手";
        info.sHeadUrl = "http://head/1";
        info.lPoints = 5000000000LL;
        info.iWinCount = 11;
        info.iLoseCount = 12;
        info.iEqualCount = 13;
        info.iRank = 3;
        info.iRankWin = 4;
        info.iRankLose = 5;
        info.iRankEqual = 6;
        info.iTotalWin = 7;
        info.iTotalLose = 8;
        info.iTotalEqual = 9;
        info.ePlayerStatus = 1;
        info.stPVEInfo.iCurrentPVELevel = pveLevel;
        return info;
    }
    std::string m_dir;
};

TEST_F(AccountModelsTest, LoginCountIsStoredAndAResetHolds) {
    LoginModel* login = LoginModel::Get();
    // The count lives in a singleton and may carry over from elsewhere, so the test starts by
    // setting it back.
    login->reSetLoginCount();
    EXPECT_EQ(login->getLoginCount(), 0);
    login->setLoginCount();
    login->setLoginCount();
    // The default of -1 cannot be a count, which tells a missing key from a stored 0.
    EXPECT_EQ(reloadStore()->getIntegerForKey("logincount", -1), 2);
    login->reSetLoginCount();
    // The stored value is 0 at once, and the next failure counts on from there.
    EXPECT_EQ(reloadStore()->getIntegerForKey("logincount", -1), 0);
    // Counting goes on from the stored 0 to 1. Had the reset reached memory alone or the file
    // alone, this would give another number.
    login->setLoginCount();
    EXPECT_EQ(reloadStore()->getIntegerForKey("logincount", -1), 1);
    login->reSetLoginCount();
    EXPECT_EQ(login->getLoginCount(), 0);
}

TEST_F(AccountModelsTest, PromotionButtonShowsOnlyWhenOfferedAndNeverClicked) {
    LoginModel* login = LoginModel::Get();
    login->setShowADBtnFlag(false);
    EXPECT_FALSE(login->getShowADBtn());
    login->setShowADBtnFlag(true);
    login->setClickedADBtn(false);  // stores true whatever it is given
    EXPECT_TRUE(login->getShowADBtn());
    // The stored flag is true although false was passed, while the button still shows: in this run
    // it follows the value in memory, not the stored one.
    EXPECT_TRUE(reloadStore()->getBoolForKey("ad_btn_clicked", false));
    login->setClickedADBtn(true);
    EXPECT_FALSE(login->getShowADBtn());
}

TEST_F(AccountModelsTest, UnfinishedGameIsKeptAndCleared) {
    LoginModel* login = LoginModel::Get();
    ZorOdariZoneProto::TNotifyGameReplay notice;
    notice.iReplayZoneID = 3;
    notice.iReplayTag8 = 41;
    notice.iReplayTag9 = 42;
    login->setGameReplay(notice, 2);
    EXPECT_TRUE(login->hasGameReplay());
    EXPECT_EQ(login->getGameReplay().iReplayZoneID, 3);
    EXPECT_EQ(login->getGameReplay().iReplayTag9, 42);
    login->clearGameReplay();
    EXPECT_FALSE(login->hasGameReplay());
    // Clearing empties the notice itself as well as the flag, so nothing of the old game can be
    // read afterwards.
    EXPECT_EQ(login->getGameReplay().iReplayTag8, 0);
}

TEST_F(AccountModelsTest, OwnRecordIsStoredAndLoadsBackFromTheFile) {
    // 4000000000 fits an unsigned 32-bit number but not a signed one, where the limit is
    // 2147483647. The uin is set before the record arrives, because comparing the two decides
    // whether the record is the player's own.
    LoginModel::Get()->setUin(4000000000u);
    ZorOdariCommProto::TPlayerInfo mine = record(4000000000u, 0);
    PlayerInfoModel::Get()->setPlayerInfoData(&mine);
    EXPECT_TRUE(PlayerInfoModel::Get()->isMyPlayerInfoReady());
    EXPECT_TRUE(hasMsg(MSG_PLAYER_INFO));

    engine::UserDefault* store = reloadStore();
    // The uin and the points are kept as text, which holds them in full where an integer entry
    // could not.
    EXPECT_EQ(store->getStringForKey("uin"), "4000000000");
    EXPECT_EQ(store->getStringForKey("nickname"), "棋手");
    EXPECT_EQ(store->getStringForKey("points"), "5000000000");
    EXPECT_EQ(store->getStringForKey("totalequal"), "9");

    // Memory is wiped before loading, so the values checked below can come from the store alone.
    PlayerInfoModel::Get()->resetPlayerInfoData();
    PlayerInfoModel::Get()->loadPlayerInfoData();
    const ZorOdariCommProto::TPlayerInfo* loaded = PlayerInfoModel::Get()->getMyInfo();
    EXPECT_EQ(loaded->tUserID.uUin, 4000000000u);
    EXPECT_EQ(loaded->sName, "棋手");
    EXPECT_EQ(loaded->sHeadUrl, "http://head/1");
    EXPECT_EQ(loaded->lPoints, 5000000000LL);
    EXPECT_EQ(loaded->iWinCount, 11);
    EXPECT_EQ(loaded->iRankEqual, 6);
    EXPECT_EQ(loaded->iTotalLose, 8);
}

TEST_F(AccountModelsTest, AbsentOrGarbledStoredValuesLoadAsZero) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey("uin", "not a number");
    // 23 digits are beyond 64 bits, whose signed limit has 19. Such a value loads as 0 and is not
    // clamped to the largest number.
    store->setStringForKey("points", "99999999999999999999999");
    store->flush();
    PlayerInfoModel::Get()->loadPlayerInfoData();
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->tUserID.uUin, 0u);
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->lPoints, 0);
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->sName, "");
}

TEST_F(AccountModelsTest, AnotherPlayersRecordNeverTouchesTheStore) {
    // The player is 10 and the record belongs to 20, so it goes to the other player's slot. The
    // message is posted all the same, since a view may be waiting for either.
    LoginModel::Get()->setUin(10);
    ZorOdariCommProto::TPlayerInfo other = record(20, 0);
    PlayerInfoModel::Get()->setPlayerInfoData(&other);
    EXPECT_EQ(PlayerInfoModel::Get()->getOtherInfo()->tUserID.uUin, 20u);
    EXPECT_FALSE(PlayerInfoModel::Get()->isMyPlayerInfoReady());
    EXPECT_TRUE(hasMsg(MSG_PLAYER_INFO));
    // The default comes back, so the key was not written at all.
    EXPECT_EQ(reloadStore()->getStringForKey("uin", "absent"), "absent");
    // Null must be accepted without a crash.
    PlayerInfoModel::Get()->setPlayerInfoData(nullptr);
}

TEST_F(AccountModelsTest, CampaignLevelIsReconciledWithTheStoredOne) {
    LoginModel::Get()->setUin(77);
    // The key starts with the uin, so accounts on the same device keep separate levels.
    const char* key = "77|2|PVE_CURRENT_LEVEL";
    engine::UserDefault::getInstance()->setIntegerForKey(key, 7);

    // The server says 5 and the store 7: the higher one wins, and the record in memory is raised
    // to 7.
    ZorOdariCommProto::TPlayerInfo mine = record(77, 5);
    PlayerInfoModel::Get()->setPlayerInfoData(&mine);
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.iCurrentPVELevel, 7);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(key), 7);

    // Now the server is ahead with 9 against 7, so the record stays as it is and the store is
    // raised.
    mine = record(77, 9);
    PlayerInfoModel::Get()->setPlayerInfoData(&mine);
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.iCurrentPVELevel, 9);
    EXPECT_EQ(reloadStore()->getIntegerForKey(key), 9);

    // A lower level never lowers the stored one.
    PlayerInfoModel::Get()->updateCurrentPveLevel(4);
    // The record in memory does take the 4, so the two may differ after this call: 4 in memory, 9
    // in the store.
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.iCurrentPVELevel, 4);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(key), 9);
}

// Entries are matched by level ID. Level 1 comes twice, with 30 and then 20 steps, and stays one
// entry with the later value; level 2 finds no match and is added behind it.
TEST_F(AccountModelsTest, LevelInfoReplacesTheSameLevelOrAppends) {
    ZorOdariCommProto::TPlayerPVELevelInfo a;
    a.iLevelID = 1;
    a.iStepNum = 30;
    PlayerInfoModel::Get()->updatePveInfo(a);
    a.iStepNum = 20;
    PlayerInfoModel::Get()->updatePveInfo(a);
    ZorOdariCommProto::TPlayerPVELevelInfo b;
    b.iLevelID = 2;
    b.iStepNum = 8;
    PlayerInfoModel::Get()->updatePveInfo(b);
    const auto& levels = PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.vecLevelInfo;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].iStepNum, 20);
    EXPECT_EQ(levels[1].iLevelID, 2);
}

TEST_F(AccountModelsTest, ClearingResetsBothRecordsAndStoresTheEmptyOne) {
    LoginModel::Get()->setUin(5);
    ZorOdariCommProto::TPlayerInfo mine = record(5, 3);
    // The nested lists and the ladder part are filled on purpose. A reset that went through the
    // plain fields alone would leave them behind for the next account.
    ZorOdariCommProto::TPlayerPVELevelInfo lv;
    lv.iLevelID = 1;
    mine.stPVEInfo.vecLevelInfo.push_back(lv);
    mine.stBarrierInfo.iCurrentLevel = 8;
    mine.stBarrierInfo.vecBarrierBuffInfo.resize(2);
    mine.stItemList.vecItems.resize(3);
    mine.iRankPoint = 1500;
    PlayerInfoModel::Get()->setPlayerInfoData(&mine);
    // A uin other than 5 sends this record to the other player's slot, so both slots hold data
    // before the clearing.
    ZorOdariCommProto::TPlayerInfo other = record(6, 0);
    other.stItemList.vecItems.resize(1);
    PlayerInfoModel::Get()->setPlayerInfoData(&other);

    PlayerInfoModel::Get()->clearPlayerInfoData();
    const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    EXPECT_FALSE(PlayerInfoModel::Get()->isMyPlayerInfoReady());
    EXPECT_EQ(me->tUserID.uUin, 0u);
    EXPECT_EQ(me->tUserID.sOpenID, "");
    EXPECT_EQ(me->tUserID.iOpenPlatType, 0);
    EXPECT_EQ(me->sName, "");
    EXPECT_EQ(me->iWinCount, 0);
    // The cleared status is 4, not 0, so a record filled with zeros is not the same as a cleared
    // one.
    EXPECT_EQ(me->ePlayerStatus, 4);
    EXPECT_EQ(me->stPVEInfo.iCurrentPVELevel, 0);
    // Nothing of the previous account survives: campaign, ladder and item parts included.
    EXPECT_TRUE(me->stPVEInfo.vecLevelInfo.empty());
    EXPECT_EQ(me->stBarrierInfo.iCurrentLevel, 0);
    EXPECT_TRUE(me->stBarrierInfo.vecBarrierBuffInfo.empty());
    EXPECT_TRUE(me->stItemList.vecItems.empty());
    EXPECT_EQ(me->iRankPoint, 0);
    EXPECT_TRUE(PlayerInfoModel::Get()->getOtherInfo()->stItemList.vecItems.empty());
    EXPECT_EQ(PlayerInfoModel::Get()->getOtherInfo()->tUserID.uUin, 0u);
    EXPECT_EQ(PlayerInfoModel::Get()->getOtherInfo()->ePlayerStatus, 4);
    engine::UserDefault* store = reloadStore();
    EXPECT_EQ(store->getStringForKey("uin"), "0");
    // An empty string and not the default: the key is still there and was overwritten with the
    // empty name.
    EXPECT_EQ(store->getStringForKey("nickname", "absent"), "");
}

TEST_F(AccountModelsTest, RelationReplyIsKeptAndPosted) {
    const ZorOdariZoneProto::TResponseGetRelation* start =
        PlayerInfoModel::Get()->getUserRelationInfo();
    // Before a reply has come, the relation reads as following. Code that reads it early sees this
    // default and not an answer from the server.
    EXPECT_TRUE(start->stRelation.bFollowing);
    ZorOdariZoneProto::TResponseGetRelation reply;
    reply.uUin = 9;
    reply.stRelation.bBlocked = false;
    PlayerInfoModel::Get()->setPlayerRelationInfoData(reply);
    EXPECT_EQ(PlayerInfoModel::Get()->getUserRelationInfo()->uUin, 9u);
    EXPECT_FALSE(PlayerInfoModel::Get()->getUserRelationInfo()->stRelation.bBlocked);
    EXPECT_TRUE(hasMsg(MSG_RELATION_INFO));
}

// Builds one page of a friends reply. The tag grows with the cursor, 100 for cursor 0 and 102 for
// cursor 2, so a test can tell whose header was kept.
ZorOdariZoneProto::TResponseFriends page(int cursor, std::initializer_list<unsigned int> uins) {
    ZorOdariZoneProto::TResponseFriends reply;
    reply.iType = 0;
    reply.iTag2 = 100 + cursor;
    reply.iCursor = cursor;
    reply.iTag4 = 7;
    for (unsigned int uin : uins) {
        ZorOdariZoneProto::TGameFriendInfo f;
        f.uUin = uin;
        reply.vecFriends.push_back(f);
    }
    return reply;
}

TEST_F(AccountModelsTest, FriendPagesAppendAndAClearedListStartsOver) {
    FriendsInfoModel* friends = FriendsInfoModel::Get();
    // The second page adds its one friend behind the first two and leaves the header alone.
    friends->setFriendsInfo(page(0, {1, 2}));
    friends->setFriendsInfo(page(2, {3}));
    ASSERT_EQ(friends->getFriendsInfo()->vecFriends.size(), 3u);
    EXPECT_EQ(friends->getFriendsInfo()->iCursor, 0);  // header of the first page
    EXPECT_EQ(friends->getFriendsInfo()->vecFriends[2].uUin, 3u);

    friends->clearFriendsInfo();
    EXPECT_EQ(friends->getFriendsInfo()->iTag2, 0);
    friends->setFriendsInfo(page(0, {9}));
    ASSERT_EQ(friends->getFriendsInfo()->vecFriends.size(), 1u);
    // After clearing, the next page counts as a first page again and its header is taken over, 100
    // + 0.
    EXPECT_EQ(friends->getFriendsInfo()->iTag2, 100);

    ASSERT_NE(friends->GetFriendInfoByUin(9), nullptr);
    // An unknown uin gives null, so callers have to check before using the result.
    EXPECT_EQ(friends->GetFriendInfoByUin(10), nullptr);
    EXPECT_TRUE(friends->GetFriendInfoByUin(9)->bCanGive);
    // The call changes the entry in the list itself: the fresh lookup below sees the flag turned
    // off.
    friends->setFriendsCanGive(*friends->GetFriendInfoByUin(9));
    EXPECT_FALSE(friends->GetFriendInfoByUin(9)->bCanGive);
}

TEST_F(AccountModelsTest, ZoneListIsKeptAndPosted) {
    ZorOdariZoneProto::TResponseAreaList reply;
    ZorOdariZoneProto::TAreaInfo zone;
    zone.iZoneID = 3;
    zone.sZoneName = "等级场";
    reply.vecAreaInfo.push_back(zone);
    AreaInfoModel::Get()->setAreaInfoData(reply);
    ASSERT_EQ(AreaInfoModel::Get()->getAreaInfoData()->vecAreaInfo.size(), 1u);
    EXPECT_EQ(AreaInfoModel::Get()->getAreaInfoData()->vecAreaInfo[0].sZoneName, "等级场");
    EXPECT_TRUE(hasMsg(MSG_AREA_LIST));
    // Clearing matters because the list is held by a singleton and would otherwise be seen by the
    // next test.
    AreaInfoModel::Get()->clearAreaInfoData();
    EXPECT_TRUE(AreaInfoModel::Get()->getAreaInfoData()->vecAreaInfo.empty());
}

TEST_F(AccountModelsTest, HeatLevelIsAboveTheFirstThresholdOnly) {
    CommConfigInfoModel* config = CommConfigInfoModel::Get();
    config->setHeatLevelArea("100", "200");
    // The comparison is strict: 100 is not above the threshold of 100 and gives 0, while 101 gives
    // 2.
    EXPECT_EQ(config->checkHeatLevel(100), 0);
    EXPECT_EQ(config->checkHeatLevel(101), 2);
    EXPECT_EQ(config->getHeatLevel2(), 200);
    // Text that is not a number becomes a threshold of 0, so a heat of 1 already counts as above
    // it.
    config->setHeatLevelArea("many", "99999999999999");
    EXPECT_EQ(config->getHeatLevel1(), 0);
    EXPECT_EQ(config->checkHeatLevel(1), 2);
}

}  // namespace
