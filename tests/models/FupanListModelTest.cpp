// The saved-record list: record files and index entries in a temporary writable root and
// an older location, the owner rules and removal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "models/FupanListModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "util/Utils.h"

namespace {

namespace fs = std::filesystem;

// Builds an index entry in which numbers are text too, the form the model has to convert. A null
// uin or platform leaves its key out altogether, which makes the record unowned; an empty string
// would be something else.
engine::ValueMap entry(const char* myName, const char* uin, const char* platform) {
    engine::ValueMap e;
    e["MY_NAME"] = engine::Value(std::string(myName));
    e["OTHER_NAME"] = engine::Value(std::string("对手"));
    e["TIME"] = engine::Value(std::string("1700000000"));
    e["MY_LV"] = engine::Value(std::string("3"));
    e["OTHER_LV"] = engine::Value(std::string("4"));
    e["CHESS_COLOR"] = engine::Value(std::string("1"));
    e["RESULT_STATE"] = engine::Value(std::string("2"));
    e["STEPCONUT"] = engine::Value(std::string("57"));
    e["ISSINGLE"] = engine::Value(std::string("0"));
    if (uin) e["MY_UIN"] = engine::Value(std::string(uin));
    if (platform) e["MY_PLATFORM"] = engine::Value(std::string(platform));
    return e;
}

class FupanListModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zoro_fupan_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        engine::FileUtils::getInstance()->setWritablePath(m_dir + "/");
        engine::UserDefault::destroyInstance();
        // Both directories are asked for only after the writable path is set. They have to differ,
        // or the records of the two locations would mix and the owner rules could not be told
        // apart.
        m_root = Utils::getWritableDir();
        m_old = Utils::getOldWritableDir();
        ASSERT_NE(m_root, m_old);
        fs::create_directories(m_root + "savefupan");
        fs::create_directories(m_old + "savefupan");
        // Uin 0 together with reset player data is the logged-out state from which each test
        // starts.
        LoginModel::Get()->setUin(0);
        PlayerInfoModel::Get()->resetPlayerInfoData();
    }
    void TearDown() override {
        PlayerInfoModel::Get()->resetPlayerInfoData();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(m_dir);
    }
    // The content is a dummy: listing depends on the file name and the index entry, so no valid
    // record is needed.
    void record(const std::string& root, const std::string& name) {
        std::ofstream(root + "savefupan/" + name) << "record";
    }
    // A failed ASSERT returns from this helper only, not from the test that called it; the test
    // goes on without its index.
    void index(const std::string& root, const engine::ValueMap& map) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeToFile(map, root + "fupanSaveInfo"));
    }
    // Reads positions 0 to count - 1, for which getSaveInfoAt gives an entry; outside them it
    // returns null, and this code does not check.
    static std::vector<std::string> names(const FupanListModel& m) {
        std::vector<std::string> out;
        for (int i = 0; i < m.getSaveCount(); ++i) out.push_back(m.getSaveInfoAt(i)->fileName);
        return out;
    }
    std::string m_dir, m_root, m_old;
};

TEST_F(FupanListModelTest, OwnerRulesAndIndexDecideWhatIsListed) {
    engine::ValueMap current;
    current["a_rurivOR.che"] = engine::Value(entry("无主", nullptr, nullptr));
    current["b_rurivOR.che"] = engine::Value(entry("别人", "55", "1"));
    engine::ValueMap broken = entry("缺项", nullptr, nullptr);
    // An entry that lacks one of the expected keys is dropped as a whole, even though its record
    // file exists.
    broken.erase("STEPCONUT");
    current["c_rurivOR.che"] = engine::Value(broken);
    current["e_rurivOR.che"] = engine::Value(std::string("not a dictionary"));
    index(m_root, current);
    // "d" has a file but no index entry, and notes.txt does not have the ending of a record.
    // Neither may be listed.
    for (const char* n : {"a_rurivOR.che", "b_rurivOR.che", "c_rurivOR.che", "d_rurivOR.che",
                          "e_rurivOR.che", "notes.txt"})
        record(m_root, n);
    engine::ValueMap old;
    // Owned by uin 99 on platform 2, which is nobody logged in here; it is listed all the same,
    // because the owner rules do not apply to the older location.
    old["o_rurivOR.che"] = engine::Value(entry("旧版", "99", "2"));
    index(m_old, old);
    record(m_old, "o_rurivOR.che");

    FupanListModel model;
    model.reLoadSaveData();
    // Logged out (uin 0, platform 0): the unowned record; every record of the older location.
    EXPECT_EQ(names(model), (std::vector<std::string>{"a_rurivOR.che", "o_rurivOR.che"}));
    const TQiJuInfo* a = model.getSaveInfo("a_rurivOR.che");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->myName, "无主");
    EXPECT_EQ(a->stepCount, 57);
    EXPECT_EQ(a->time, 1700000000);
    // The entry has no title key. Its absence gives an empty title and, unlike a missing step
    // count, does not drop the record.
    EXPECT_EQ(a->title, "");

    ZorOdariCommProto::TPlayerInfo me;
    // Uin and platform are set to match the "55" and "1" of record "b". The uin goes into both
    // models, so that they describe the same account.
    me.tUserID.uUin = 55;
    me.tUserID.iOpenPlatType = 1;
    LoginModel::Get()->setUin(55);
    PlayerInfoModel::Get()->setPlayerInfoData(&me);
    model.reLoadSaveData();
    // With a login the list turns over: the player's own "b" appears and the unowned "a" is gone.
    EXPECT_EQ(names(model), (std::vector<std::string>{"b_rurivOR.che", "o_rurivOR.che"}));
    EXPECT_EQ(model.getSaveInfoAt(-1), nullptr);
    EXPECT_EQ(model.getSaveInfoAt(model.getSaveCount()), nullptr);
}

TEST_F(FupanListModelTest, EntriesComeInTheReverseOfTheListing) {
    engine::ValueMap current;
    for (const char* n : {"1_rurivOR.che", "2_rurivOR.che", "3_rurivOR.che"}) {
        current[n] = engine::Value(entry(n, nullptr, nullptr));
        record(m_root, n);
    }
    index(m_root, current);
    // The order in which a directory is listed is not fixed, so the expectation comes from the
    // same listing function and is then reversed, instead of assuming 3, 2, 1.
    std::vector<std::string> listing = Utils::getFilesInDir((m_root + "savefupan").c_str());
    std::reverse(listing.begin(), listing.end());
    FupanListModel model;
    model.reLoadSaveData();
    EXPECT_EQ(names(model), listing);
}

TEST_F(FupanListModelTest, RemovalDeletesTheFileAndItsEntry) {
    engine::ValueMap current;
    current["a_rurivOR.che"] = engine::Value(entry("甲", nullptr, nullptr));
    current["b_rurivOR.che"] = engine::Value(entry("乙", nullptr, nullptr));
    index(m_root, current);
    record(m_root, "a_rurivOR.che");
    record(m_root, "b_rurivOR.che");
    FupanListModel model;
    model.reLoadSaveData();
    ASSERT_EQ(model.getSaveCount(), 2);
    // An unknown name is reported as false and leaves the list alone, as the count of 1 after the
    // next removal confirms.
    EXPECT_FALSE(model.removeSaveInfo("zzz_rurivOR.che"));
    EXPECT_TRUE(model.removeSaveInfo("a_rurivOR.che"));
    // The list in memory shrinks at once, without another reLoadSaveData.
    EXPECT_EQ(model.getSaveCount(), 1);
    EXPECT_FALSE(fs::exists(m_root + "savefupan/a_rurivOR.che"));
    // Read back from disk, to show that the index was written again and that the other entry
    // survived it.
    engine::ValueMap after =
        engine::FileUtils::getInstance()->getValueMapFromFile(m_root + "fupanSaveInfo");
    EXPECT_EQ(after.count("a_rurivOR.che"), 0u);
    EXPECT_EQ(after.count("b_rurivOR.che"), 1u);
}

TEST(FupanListModelHelpers, NumbersAndPieces) {
    // Leading characters are skipped up to the sign, and reading stops at the "x". Text without
    // digits gives 0, so 0 does not prove that a number was there.
    EXPECT_EQ(FupanListModel::strToInt("abc-12x"), -12);
    EXPECT_EQ(FupanListModel::strToInt("none"), 0);
    // The separator at the end adds no empty piece.
    EXPECT_EQ(FupanListModel::splitDateEx("2026--12--", "--"),
              (std::vector<std::string>{"2026", "12"}));
}

}  // namespace
