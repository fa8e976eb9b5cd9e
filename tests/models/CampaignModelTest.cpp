// The campaign model: its configuration from the packed ".conf" files of the build and from
// small documents of the test, the energy countdown stepped frame by frame, and hint waits.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PveInfoManager.h"
#include "util/CCrypt.h"
#include "util/Utils.h"

namespace {

namespace fs = std::filesystem;

// Milliseconds, as the hint test shows by dividing by 1000 for the stored start. SetUp does not
// rewind it, so a test that moves it forward leaves it there for later tests in the same process;
// compute expectations from its current value, not from the initial number.
std::atomic<uint64_t> g_now{1700000000000ull};
uint64_t fakeNow() {
    return g_now.load();
}

// Binary mode keeps the bytes as they are, which matters for cipher text. A file that cannot be
// opened gives an empty string rather than an error, so callers have to check for that themselves.
std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class CampaignModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zoro_campaign_XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so the template has to be a
        // modifiable array and not a string literal.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The search paths belong to a singleton that outlives the fixture; they are kept here so
        // that TearDown can put them back.
        m_searchPaths = files->getSearchPaths();
        files->setWritablePath(m_dir + "/writable/");
        fs::create_directories(m_dir + "/writable");
        files->setSearchPaths({ZORO_RESOURCE_OUT});
        engine::UserDefault::destroyInstance();
        ManageMsg::Get()->removeMsgAll();
        Utils::setTimeSource(&fakeNow);
        LoginModel::Get()->setUin(777);
        // The callback captures this fixture object, which is destroyed after the test. TearDown
        // has to replace it, or a later countdown would call into a dead object.
        PveInfoManager::setEnergyRequester([this] { ++m_requests; });
        PVEInfoModel::Get()->clearAccountData();
        // Cleared after the search paths are set, so that the next access loads the configuration
        // from these paths and not from what an earlier test left loaded.
        PVEInfoModel::Get()->clearPVEConfig();
    }
    void TearDown() override {
        PVEInfoModel::Get()->clearAccountData();
        PveInfoManager::setEnergyRequester(nullptr);
        engine::FileUtils::getInstance()->setSearchPaths(m_searchPaths);
        PVEInfoModel::Get()->clearPVEConfig();
        ManageMsg::Get()->removeMsgAll();
        Utils::setTimeSource(nullptr);
        LoginModel::Get()->setUin(0);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(m_dir);
    }
    // Documents of the test, found before the packed ones.
    void useDocuments(const std::map<std::string, std::string>& docs) {
        fs::create_directories(m_dir + "/res");
        // Each stream is a temporary that closes at the end of its statement, so the text is on
        // disk before the model looks for it.
        for (auto& [name, text] : docs) std::ofstream(m_dir + "/res/" + name) << text;
        // The list is replaced, not extended: the packed directory is no longer on it, so a
        // document that the test does not supply is missing for the model.
        engine::FileUtils::getInstance()->setSearchPaths({m_dir + "/res"});
        PVEInfoModel::Get()->clearPVEConfig();
    }
    // One frame of 1.0 second stands for each second, so 200 seconds take 200 loop turns and no
    // real waiting. g_now does not move here; the countdown lives on the frame time alone.
    static void seconds(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f);
    }

    std::string m_dir;
    std::vector<std::string> m_searchPaths;
    int m_requests = 0;
};

TEST_F(CampaignModelTest, EncipheredFileStartingWithABraceIsStillDeciphered) {
    // Cipher text starts with '{' one time in 256; it must not be taken for a plain document.
    const std::string source = "{\"pvechapterConfig\": [{\"iID\": 7, \"iLevelSum\": 2}]}";
    std::vector<unsigned char> plain(source.begin(), source.end()), cipher;
    // The cipher reseeds its fill from the clock: a clock that ticks on every call.
    static time_t tick = 0;
    // The counter is static so that the lambda can use it without a capture. Each call gives a new
    // seed time, hence other fill bytes and another first cipher byte on the next attempt.
    CCrypt::SetSeedClock([] { return ++tick; });
    // With a chance of 1 in 256 per attempt, about 256 attempts are expected; 20000 is only a
    // bound. If it were ever reached, the check of cipher[0] below would stop the test.
    for (int i = 0; i < 20000 && (cipher.empty() || cipher[0] != '{'); ++i)
        ASSERT_TRUE(Utils::encryptBytes(plain, cipher, Utils::getResFileKey()));
    CCrypt::SetSeedClock(nullptr);
    ASSERT_EQ(cipher[0], '{');
    useDocuments(
        {{"PVEChapter.conf", std::string(cipher.begin(), cipher.end())}, {"Plain.conf", source}});
    EXPECT_EQ(PVEInfoModel::getPveConfigFile("PVEChapter.conf"), source);
    EXPECT_EQ(PVEInfoModel::Get()->getChapterSum(), 1);
    // A plain document is still read as it is.
    EXPECT_EQ(PVEInfoModel::getPveConfigFile("Plain.conf"), source);
}

TEST_F(CampaignModelTest, PackedConfigurationIsEncipheredAndLoads) {
    // The packed files are not readable as they are, and decipher to their sources.
    for (const char* stem : {"PVEChapter", "0_PVELevel", "1_Pieces"}) {
        std::string packed = readAll(fs::path(ZORO_RESOURCE_OUT) / (std::string(stem) + ".conf"));
        ASSERT_FALSE(packed.empty()) << stem;
        std::string source = readAll(fs::path(ZORO_CONF_SOURCES) / (std::string(stem) + ".json"));
        // A run of 24 source bytes; two bytes alone turn up in random cipher text by chance.
        ASSERT_GE(source.size(), 24u) << stem;
        EXPECT_EQ(packed.find(source.substr(0, 24)), std::string::npos) << stem;
        EXPECT_EQ(PVEInfoModel::getPveConfigFile((std::string(stem) + ".conf").c_str()), source);
    }
    PVEInfoModel* m = PVEInfoModel::Get();
    ASSERT_EQ(m->getChapterSum(), 3);
    // Each of the three chapters has 30 levels, so they begin at 0, 30 and 60. An index of -1 is
    // simply not a first level.
    for (int index : {0, 30, 60}) EXPECT_TRUE(m->isChapterFirstLevel(index)) << index;
    for (int index : {-1, 5, 31, 89}) EXPECT_FALSE(m->isChapterFirstLevel(index)) << index;
    EXPECT_EQ(m->getChapterIdxByLevelId(65), 2);
    // Level 65 lies in 60 to 89, chapter index 2. Level 90 is one past the end and gives 3, the
    // number of chapters, so a caller must check the result before using it as an index.
    EXPECT_EQ(m->getChapterIdxByLevelId(90), 3);
    // A level's id is its place in the campaign: the maps and the server count from 0.
    for (int index = 0; index < 90; ++index) EXPECT_EQ(m->getLevelIDByIndex(index), index);
    // An index past the end gives 0, which is also the id of the first level; the result alone
    // does not tell the two apart.
    EXPECT_EQ(m->getLevelIDByIndex(90), 0);
    ZorOdariClientConfig::TPVELevel level = m->getPVEConfigById(12);
    EXPECT_EQ(level.iID, 12);
    ZorOdariClientConfig::TPiecesInfo layout;
    m->getPiecesConfigById(layout, level.iPiecesID);
    EXPECT_EQ(layout.iID, level.iPiecesID);
    EXPECT_FALSE(layout.vecChessInfo.empty());
    // Level 29 is the last of the first thirty: having it opens chapter 2 but not chapter 3.
    EXPECT_TRUE(m->getChapterIsCanPlayByLevelID(2, 29));
    EXPECT_FALSE(m->getChapterIsCanPlayByLevelID(3, 29));
    // An unknown level or chapter id gives an entry with iID -1, unlike the layout lookup, which
    // leaves iID 0 when it finds nothing.
    EXPECT_EQ(m->getPVEConfigById(999).iID, -1);
    EXPECT_EQ(m->getPVEChapterConfigById(999).iID, -1);

    size_t layouts = m->getPiecesConfig().vecPiecesInfo.size();
    EXPECT_EQ(layouts, 72u);
    m->clearPVEConfig();
    EXPECT_EQ(m->getPiecesConfig().vecPiecesInfo.size(), layouts);  // one copy after a reload
}

TEST_F(CampaignModelTest, MissingMembersTakeTheirDefaults) {
    useDocuments(
        {{"PVEChapter.conf",
          R"({"pvechapterConfig":[{"iID":1,"iMapType":4,"iLevelSum":1},{"iID":2,"iLevelSum":0},)"
          R"({"iID":3,"iLevelSum":1}]})"},
         {"0_PVELevel.conf",
          R"({"pvelvlConfig":[{"iID":5,"sSynopsis":"s","sDetails":"d","sPrompt":"p"}]})"},
         {"2_PVELevel.conf",
          R"({"pvelvlConfig":[{"iID":6,"iPhysicalVal":3,"iPromptTimeOut":90}]})"},
         {"0_Pieces.conf", R"({"pieces7":[{"id":16,"posx":5},{}],"pieces8":5})"}});
    PVEInfoModel* m = PVEInfoModel::Get();
    // The second chapter has no levels and still counts.
    ASSERT_EQ(m->getChapterSum(), 3);
    ZorOdariClientConfig::TPVEChapter second;
    // The index counts from 0, so 1 is the chapter with iID 2.
    ASSERT_TRUE(m->getChapterByIndex(1, second));
    EXPECT_EQ(second.iMapType, 4);  // taken over from the chapter before
    EXPECT_EQ(m->getPVEConfigById(5).iPhysicalVal, 1);
    // Level 6 comes from the file numbered 2 although there is none numbered 1: the empty chapter
    // in between does not stop the loading.
    EXPECT_EQ(m->getPVEConfigById(6).iPhysicalVal, 3);
    EXPECT_TRUE(m->isHavaPassTips(5));
    // Level 6 has a prompt timeout but none of the three texts; the timeout alone does not make a
    // hint.
    EXPECT_FALSE(m->isHavaPassTips(6));
    ZorOdariClientConfig::TPiecesInfo layout;
    m->getPiecesConfigById(layout, 7);
    // The empty object is kept as a piece with default members, so the list has two entries.
    ASSERT_EQ(layout.vecChessInfo.size(), 2u);
    EXPECT_EQ(layout.vecChessInfo[0].posx, 5);
    EXPECT_EQ(layout.vecChessInfo[0].posy, 0);
    // "pieces8" is a number instead of a list and yields no layout. The variable was filled by the
    // lookup of 7, so iID 0 also shows that a failed lookup resets its output.
    m->getPiecesConfigById(layout, 8);
    EXPECT_EQ(layout.iID, 0);
}

TEST_F(CampaignModelTest, UnreadableDocumentsLeaveEmptyLists) {
    useDocuments({{"PVEChapter.conf", "not json"}});
    EXPECT_EQ(PVEInfoModel::Get()->getChapterSum(), 0);
    EXPECT_EQ(PVEInfoModel::Get()->getLastChooseChapter(), 0);
}

TEST_F(CampaignModelTest, EnergyCountdownEarnsAPointAndAsksTheServer) {
    PVEInfoModel* m = PVEInfoModel::Get();
    PveInfoManager* timer = PveInfoManager::getInstance();
    ZorOdariZoneProto::TResponseGetEnergyValue r;
    r.iEnergyValue = 4;
    r.iMaxEnergyValue = 5;
    r.iIntervalSec = 300;
    r.iPassTimeSec = 100;
    m->onResponseGetEnergyValue(r);
    EXPECT_EQ(ManageMsg::Get()->getLastMsg()->id, MSG_ENERGY_VALUE);
    // 300 seconds of interval less the 100 already passed leave 200.
    EXPECT_EQ(timer->getEnergyTime(), 200);
    EXPECT_TRUE(timer->getIsTimer());
    seconds(199);
    EXPECT_EQ(m->getCurEnergyValue(), 4);
    EXPECT_EQ(m_requests, 0);
    // The 200th second ends the countdown: the point is added locally at once, 4 to 5, and the
    // server is asked in the same step.
    seconds(1);
    EXPECT_EQ(m->getCurEnergyValue(), 5);
    EXPECT_EQ(m_requests, 1);
    // One more frame is needed before the timer sees that 5 of 5 is reached; it then stops and
    // shows the full interval again.
    seconds(1);
    EXPECT_FALSE(timer->getIsTimer());
    EXPECT_EQ(timer->getEnergyTime(), 300);
    // Longer than a whole interval, so a timer still running would have sent a second request.
    seconds(400);
    EXPECT_EQ(m_requests, 1);
}

TEST_F(CampaignModelTest, TimePassedBeyondTheIntervalLeavesNoCountdown) {
    PVEInfoModel* m = PVEInfoModel::Get();
    ZorOdariZoneProto::TResponseGetEnergyValue r;
    r.iEnergyValue = 1;
    r.iMaxEnergyValue = 5;
    r.iIntervalSec = 300;
    r.iPassTimeSec = 420;
    m->onResponseGetEnergyValue(r);
    // 300 less 420 would be -120; the remaining time is held at 0, and the next frame earns the
    // point.
    EXPECT_EQ(PveInfoManager::getInstance()->getEnergyTime(), 0);
    seconds(1);
    EXPECT_EQ(m->getCurEnergyValue(), 2);
    EXPECT_EQ(m_requests, 1);

    ZorOdariZoneProto::TNotifyEnergyValueChange n;
    n.iEnergyValue = 2;
    n.iPassTimeSec = 1000;
    m->onResponseNofityEnergyValueChange(n);
    // The interval of 300 is still the one from the reply above. A passed time beyond it, like a
    // negative one, is stored as 0.
    EXPECT_EQ(m->getEnergyPassTimeSec(), 0);
    n.iPassTimeSec = -5;
    m->onResponseNofityEnergyValueChange(n);
    EXPECT_EQ(m->getEnergyPassTimeSec(), 0);
}

TEST_F(CampaignModelTest, RefusedEnergyRepliesChangeNothingButArePosted) {
    PVEInfoModel* m = PVEInfoModel::Get();
    ZorOdariZoneProto::TResponseGetEnergyValue r;
    r.iResult = 3;
    r.iEnergyValue = 9;
    m->onResponseGetEnergyValue(r);
    EXPECT_EQ(m->getCurEnergyValue(), 0);
    // The result code travels as the message's parameter, so listeners can see the refusal.
    EXPECT_EQ(ManageMsg::Get()->getLastMsg()->param, 3u);
    ZorOdariZoneProto::TResponseGetEnergyValueAskStatus s;
    s.iResult = 1;
    s.iAskStatus = 0;
    m->onResponseGetEnergyValueAskStatus(s);
    // The refused reply carried status 0, so -1 shows that the value from before it was kept.
    EXPECT_EQ(m->getEnergyValueAskStatus(), -1);
}

TEST_F(CampaignModelTest, HintWaitsFromItsStoredStart) {
    PVEInfoModel* m = PVEInfoModel::Get();
    EXPECT_EQ(m->getPassTipsLeftTime(1), 0);  // never started
    m->setPassTipsStartTime(1);
    // The key joins the uin set in SetUp with the level, so each account has its own start. The
    // value is in seconds, which fits an int where milliseconds would not.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("777_passID_1"),
              static_cast<int>(g_now / 1000));
    const int timeout = m->getPVEConfigById(1).iPromptTimeOut;
    ASSERT_GT(timeout, 0);
    EXPECT_EQ(m->getPassTipsLeftTime(1), timeout);
    // With a timeout of 90, for example, this moves the clock by 80 seconds and leaves 10.
    g_now = g_now + 1000ull * static_cast<uint64_t>(timeout - 10);
    EXPECT_EQ(m->getPassTipsLeftTime(1), 10);
    g_now = g_now + 3600000;
    // Far past the end the rest stays at 0 instead of going negative, the same answer as for a
    // hint never started.
    EXPECT_EQ(m->getPassTipsLeftTime(1), 0);
}

}  // namespace
