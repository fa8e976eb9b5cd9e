// The move list, the record file names, the two folders, the record index and its files.
#include <time.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TableTestSupport.h"
#include "models/FupanListModel.h"

namespace {

namespace fs = std::filesystem;

// Runs BaseGame's record storage on real files below the fixture's folder. A kept game consists of
// a record file and an entry under the same name in a separate index, and the tests check that the
// two stay in step when saving, replacing, trimming and deleting. Manual and automatic records
// have separate folders and indexes, chosen by a bool, and an older location has an index of its
// own. File names are built from local time, so SetUp fixes the time zone to UTC and TearDown
// restores it.
class RecordStorageTest : public TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        const char* tz = getenv("TZ");
        // Copied at once, because the setenv below may invalidate the pointer that getenv
        // returned.
        m_oldTz = tz ? tz : "";
        // An unset TZ and an empty one mean different things, so the flag remembers which it was
        // and TearDown can unset the variable instead of leaving it empty.
        m_hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        // Makes the C library read TZ again; changing the variable alone need not affect later
        // conversions.
        tzset();
    }
    void TearDown() override {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        TableFixture::TearDown();
    }
    // The result ends with a slash, so tests append the file name directly.
    std::string current(const char* folder) { return Utils::getWritableDir(folder); }
    std::string older(const char* folder) { return Utils::getOldWritableDir(folder); }
    // Keeps a game whose details are fixed except for the time, the kind and the opponent's name,
    // the three things the tests vary. Returns false when the record could not be stored.
    static bool save(int64_t time, bool automatic = false, const std::string& other = "对手") {
        return BaseGame::saveQiPuVecToFile(other, 3, "我", 5, 0, 1, 2, automatic, false, time,
                                           "http://head/me.png", "other.png", "标题", 10001, 2);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk when this
    // returns. The folder must exist already.
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // 2016-03-07 09:05:02 UTC
    static constexpr int64_t kTime = 1457341502;

  private:
    std::string m_oldTz;
    bool m_hadTz = false;
};

TEST_F(RecordStorageTest, NamesFollowTheLocalTimeOfTheGame) {
    EXPECT_EQ(BaseGame::getQiPuSaveFileName(kTime), "2016-03-07_09-05-02_rurivOR.che");
    // The last second of 2023 in UTC. In a zone ahead of UTC the name would already begin with
    // 2024, so this shows that the time zone setting works.
    EXPECT_EQ(BaseGame::getQiPuSaveFileName(1704067199), "2023-12-31_23-59-59_rurivOR.che");
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {
        {"2016-03-07_09-05-02_rurivOR.che", true},
        {"2016-03-07_09-05-02-2_rurivOR.che", true},
        {"10001_1_25_rurivOR.che", true},
        {"../fupanSaveInfo_rurivOR.che", false},
        {"a/b_rurivOR.che", false},
        {"a\\b_rurivOR.che", false},
        {"x..y_rurivOR.che", false},
        {"rurivOR.che", false},
        {"fupanSaveInfo", false},
        {"", false},
    };
    // A name needs something in front of the _rurivOR.che ending. Slashes, backslashes and two
    // dots in a row are refused wherever they stand, so a name cannot lead out of the record
    // folder.
    for (const Case& c : cases) EXPECT_EQ(BaseGame::isRecordName(c.name), c.accepted) << c.name;
}

// The entry stores y before x: opoint(2, 3) becomes srcY 3, srcX 2. Taking a move back removes the
// last entry and flips the side to move, 0 to 1 here and back to 0 on the second call.
TEST_F(RecordStorageTest, MoveListEntriesAndTheTakeBackToggle) {
    TestTable* t = table();
    // The table has to exist first, because taking a move back also changes the side in its rules.
    ASSERT_NE(t, nullptr);
    BaseGame::addMoveCmdToQiPuVec(7, true, opoint(2, 3), opoint(2, 5), 4);
    ASSERT_EQ(QiPuData::qiPuVec.size(), 1u);
    const QiPuMoveCmdStruct& m = QiPuData::qiPuVec[0];
    EXPECT_EQ((std::vector<int>{m.cid, m.reserved, m.redBlack, m.srcY, m.srcX, m.dstY, m.dstX,
                                m.reserved2, m.order, m.reserved3}),
              (std::vector<int>{7, 32, 1, 3, 2, 5, 2, 0, 4, 0}));
    t->rules()->m_sideToMove = 0;
    t->popMoveCmdFromQiPuVec();
    EXPECT_TRUE(QiPuData::qiPuVec.empty());
    EXPECT_EQ(t->rules()->m_sideToMove, 1);
    // On an empty list the side still toggles, and the rules stay in step with it.
    t->popMoveCmdFromQiPuVec();
    EXPECT_EQ(t->rules()->m_sideToMove, 0);
    EXPECT_TRUE(QiPuData::qiPuVec.empty());
}

TEST_F(RecordStorageTest, AKeptRecordRoundTripsThroughTheIndex) {
    BaseGame::addMoveCmdToQiPuVec(7, true, opoint(2, 3), opoint(2, 5), 1);
    ASSERT_TRUE(save(kTime));
    const std::string name = "2016-03-07_09-05-02_rurivOR.che";
    EXPECT_TRUE(Utils::isFileExist(current("savefupan") + name));
    // The false selects the index of manually kept records; the same name would not be looked up
    // among the automatic ones.
    engine::ValueMap entry = BaseGame::getOneQiPuInfoWithTime(name, false);
    const std::pair<const char*, const char*> want[] = {
        {"TIME", "1457341502"},
        {"OTHER_NAME", "对手"},
        {"OTHER_LV", "3"},
        {"MY_NAME", "我"},
        {"MY_LV", "5"},
        {"RESULT_STATE", "0"},
        {"CHESS_COLOR", "1"},
        {"STEPCONUT", "2"},
        {"ISSINGLE", "0"},
        {"TITLE", "标题"},
        {"MY_HEAD", "http://head/me.png"},
        {"OTHER_HEAD", "other.png"},
        {"MY_UIN", "10001"},
        {"MY_PLATFORM", "2"},
    };
    // Checked before the loop, because entry[key] would add a missing key and change the size.
    EXPECT_EQ(entry.size(), 14u);
    for (const auto& [key, value] : want) EXPECT_EQ(entry[key].asString(), value) << key;
    EXPECT_TRUE(BaseGame::getOneQiPuInfoWithTime("nope_rurivOR.che", false).empty());

    // The saved-record list reads it through the registered storage.
    FupanListModel::setRecordStore(BaseGame::recordStore());
    // The list model reaches the records only through the registered store, so this shows that
    // both sides use the same index and the same names.
    EXPECT_EQ(FupanListModel::recordStore()->getQiPuInfo(false).count(name), 1u);
    EXPECT_TRUE(FupanListModel::recordStore()->delQiPuFileAndInfo(name, false));
    EXPECT_FALSE(Utils::isFileExist(current("savefupan") + name));
    EXPECT_TRUE(BaseGame::getQiPuInfo(false).empty());
    FupanListModel::setRecordStore(nullptr);
}

// The first save takes the plain name. The second has the same time but another opponent, so it
// gets "-2" after the seconds. The third equals the second and replaces it, which leaves two
// entries, not three.
TEST_F(RecordStorageTest, TwoSavesInOneSecondGetTheirOwnNamesAndAKeptRecordIsReplaced) {
    ASSERT_TRUE(save(kTime, false, "甲"));
    ASSERT_TRUE(save(kTime, false, "乙"));
    ASSERT_TRUE(save(kTime, false, "乙"));  // the same record kept again
    engine::ValueMap index = BaseGame::getQiPuInfo(false);
    ASSERT_EQ(index.size(), 2u);
    const std::string second = "2016-03-07_09-05-02-2_rurivOR.che";
    ASSERT_EQ(index.count(second), 1u);
    EXPECT_EQ(index[second].asValueMap()["OTHER_NAME"].asString(), "乙");
    std::vector<std::string> pieces = BaseGame::splitEx(second, "_");
    // The "-2" is joined with a hyphen, so a split at "_" still gives three pieces and the time
    // stays in the second one.
    EXPECT_EQ(pieces, (std::vector<std::string>{"2016-03-07", "09-05-02-2", "rurivOR.che"}));
    EXPECT_EQ(FupanListModel::splitDateEx(second, "_").size(), 3u);
}

TEST_F(RecordStorageTest, AFailedRecordWriteAddsNoEntry) {
    // A folder where the record file should go: the record cannot be written.
    fs::create_directories(current("savefupan") + "2016-03-07_09-05-02_rurivOR.che");
    EXPECT_FALSE(save(kTime));
    // The index may only change after the file has been written; otherwise the list would offer a
    // game that cannot be opened.
    EXPECT_TRUE(BaseGame::getQiPuInfo(false).empty());
}

TEST_F(RecordStorageTest, RefusedNamesChangeNothing) {
    // A real file with an accepted ending but outside the record folders, so that a relative path
    // which was followed would have something to remove.
    write(m_root + "/data/outside_rurivOR.che", "x");
    ASSERT_TRUE(save(kTime));
    engine::ValueMap before = BaseGame::getQiPuInfo(false);
    // fupanSaveInfo is the name of the index file itself; deleting by that name could remove the
    // whole list.
    for (const char* bad : {"../outside_rurivOR.che", "../../data/outside_rurivOR.che",
                            "fupanSaveInfo", "a\\b_rurivOR.che"}) {
        EXPECT_FALSE(BaseGame::delQiPuFileAndInfo(bad, false)) << bad;
        EXPECT_FALSE(
            BaseGame::addQiPuInfo(engine::ValueMap{{"TIME", engine::Value("1")}}, bad, false))
            << bad;
    }
    EXPECT_TRUE(fs::exists(m_root + "/data/outside_rurivOR.che"));
    EXPECT_EQ(BaseGame::getQiPuInfo(false), before);
}

TEST_F(RecordStorageTest, TrimmingTwentyFiveAutomaticRecordsLeavesTwentyBeforeTheNewOne) {
    const std::string folder = current("autofupan");
    engine::ValueMap index;
    // Recorded times run against the names' order, so directory order cannot be the rule.
    for (int i = 0; i < 25; ++i) {
        std::string name = "10001_1_" + std::to_string(i) + "_rurivOR.che";
        write(folder + name, "2 0\n");
        // The time falls as i grows: record 0 has 2000000000 and record 24 has 1999999760. The
        // oldest five are therefore 20 to 24, although their names sort after many of the others.
        index[name] = engine::Value(
            engine::ValueMap{{"TIME", engine::Value(std::to_string(2000000000 - i * 10))}});
    }
    ASSERT_TRUE(BaseGame::saveQiPuInfo(true, index));
    // The trim runs before the new record is added: 25 are cut to 20, then one is added, giving
    // 21. kTime is older than the 25 times in the index, so a trim after adding would have thrown
    // out the game just saved.
    ASSERT_TRUE(save(kTime, true));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder))
        left.push_back(e.path().filename().string());
    // Files are counted as well as index entries, because a trim that touched only the index would
    // leave files behind that no list shows.
    EXPECT_EQ(left.size(), 21u);
    engine::ValueMap after = BaseGame::getQiPuInfo(true);
    EXPECT_EQ(after.size(), 21u);
    for (int i = 20; i < 25; ++i)
        EXPECT_EQ(after.count("10001_1_" + std::to_string(i) + "_rurivOR.che"), 0u)
            << "the five oldest go, " << i;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(after.count("10001_1_" + std::to_string(i) + "_rurivOR.che"), 1u) << i;
    EXPECT_EQ(after.count("2016-03-07_09-05-02_rurivOR.che"), 1u);
}

// The record exists only in the older folder and the older index. Deleting must look there too,
// remove file and entry, and leave the neighbouring entry alone.
TEST_F(RecordStorageTest, DeletingARecordOnlyInTheOlderLocation) {
    const std::string name = "2015-01-01_00-00-00_rurivOR.che";
    write(older("savefupan") + name, "2 0\n");
    ASSERT_TRUE(BaseGame::saveOldQiPuInfo(
        false, engine::ValueMap{
                   {name, engine::Value(engine::ValueMap{{"TIME", engine::Value("1420070400")}})},
                   {"other_rurivOR.che", engine::Value(engine::ValueMap{})}}));
    EXPECT_TRUE(BaseGame::getOneOldQiPuInfoWithTime("missing_rurivOR.che", false).empty());
    EXPECT_EQ(BaseGame::getOneOldQiPuInfoWithTime(name, false)["TIME"].asString(), "1420070400");
    EXPECT_TRUE(BaseGame::delQiPuFileAndInfo(name, false));
    EXPECT_FALSE(fs::exists(older("savefupan") + name));
    EXPECT_EQ(BaseGame::getOldQiPuInfo(false).count(name), 0u);
    EXPECT_EQ(BaseGame::getOldQiPuInfo(false).count("other_rurivOR.che"), 1u);
    // The first call removed both parts, so the second finds nothing in either location and says
    // so by returning false.
    EXPECT_FALSE(BaseGame::delQiPuFileAndInfo(name, false)) << "nothing left to remove";
}

TEST_F(RecordStorageTest, SplitKeepsInnerEmptyPiecesAndDropsAnEmptyLastOne) {
    // The double underscore gives an empty piece between b and c, while the trailing one adds
    // nothing. A leading separator does give an empty first piece.
    EXPECT_EQ(BaseGame::splitEx("a_b__c_", "_"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(BaseGame::splitEx("", "_"), std::vector<std::string>{});
    EXPECT_EQ(BaseGame::splitEx("_a", "_"), (std::vector<std::string>{"", "a"}));
}

TEST_F(RecordStorageTest, AnIndexOfTheOlderStyleStillReads) {
    // As an earlier version wrote it: a document type line, tabs, an integer value and a
    // self-closing empty string.
    const std::string path = BaseGame::getQiPuSaveFileName(kTime);
    // Despite its name, path is only the file name, used here as the key of the outer dictionary.
    std::string fixture =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n\t<key>" +
        path +
        "</key>\n\t<dict>\n\t\t<key>TIME</key>\n\t\t<string>1457341502</string>\n"
        "\t\t<key>OTHER_NAME</key>\n\t\t<string>老对手</string>\n"
        "\t\t<key>OTHER_LV</key>\n\t\t<integer>7</integer>\n"
        "\t\t<key>TITLE</key>\n\t\t<string/>\n"
        "\t</dict>\n</dict>\n</plist>\n";
    // A null folder name gives the writable folder itself, where the index lies beside the record
    // folders.
    write(Utils::getWritableDir(nullptr) + "fupanSaveInfo", fixture);
    engine::ValueMap entry = BaseGame::getOneQiPuInfoWithTime(path, false);
    EXPECT_EQ(BaseGame::strToLong(entry["TIME"].asString()), kTime);
    EXPECT_EQ(entry["OTHER_NAME"].asString(), "老对手");
    // The integer element must also be readable through asString, as "7", because callers convert
    // the text themselves.
    EXPECT_EQ(BaseGame::strToInt(entry["OTHER_LV"].asString()), 7);
    EXPECT_EQ(entry["TITLE"].asString(), "");
}

TEST_F(RecordStorageTest, TheIndexIsAnXmlPropertyList) {
    ASSERT_TRUE(save(kTime));
    const std::string index = Utils::getWritableDir(nullptr) + "fupanSaveInfo";
    const std::string dtd = std::string(ZORO_SOURCE_DIR) + "/tests/table/plist-1.0.dtd";
    // Validates against the DTD in the source tree, with network access switched off. It needs
    // xmllint on the path, and the single quotes keep folder names with spaces in one piece.
    std::string command = "xmllint --noout --nonet --dtdvalid '" + dtd + "' '" + index + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string text = read(index);
    EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos);
}

}  // namespace
