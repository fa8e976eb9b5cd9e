/*
 * Writes and reads property lists through FileUtils and checks that values survive unchanged, that
 * damaged input reads as empty, and that a failed write leaves the old file as it was. Each test
 * works in its own temporary folder. The last test needs no files and covers how a Value converts
 * between types and how it is copied.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../util/UtilTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/PropertyList.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Reads the raw bytes without skipping white space or translating line ends, so two results are
// equal only if the files are identical.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PropertyLists : public ::testing::Test {
  protected:
    engine::FileUtils* files = engine::FileUtils::getInstance();
    utiltest::TempDir tmp;
};

TEST_F(PropertyLists, EveryKindSurvivesAWriteAndRead) {
    // The value holds the characters that XML treats specially. A raw carriage return would come
    // back as a line feed, because XML parsers normalise line ends, so it must be written in
    // escaped form.
    ValueMap inner{{"TIME", Value("1457341502")},
                   {"OTHER_NAME", Value("红方 & <黑方>\r\n\t\"'")},
                   {"", Value("")}};
    // The large number is -(2^53 + 1), which a double cannot hold, so it survives only if it is
    // kept as an integer all the way.
    ValueMap dict{{"2016-03-07_09-05-02_rurivOR.che", Value(inner)},
                  {"big", Value(int64_t{-9007199254740993})},
                  {"int", Value(42)},
                  {"real", Value(0.1)},
                  {"yes", Value(true)},
                  {"no", Value(false)},
                  {"list", Value(ValueVector{Value(1), Value("a"), Value(ValueVector()),
                                             Value(ValueMap())})}};
    const std::string path = tmp.path() + "fupanSaveInfo";
    ASSERT_TRUE(files->writeToFile(dict, path));
    EXPECT_EQ(files->getValueMapFromFile(path), dict);
    // Only the list itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()),
                            std::filesystem::directory_iterator()),
              1);

    ValueVector list{Value(1.5), Value("x")};
    // Replaces the dictionary at the same path with a list, so reading it as a map afterwards must
    // give an empty map.
    ASSERT_TRUE(files->writeValueVectorToFile(list, path));
    EXPECT_EQ(files->getValueVectorFromFile(path), list);
    EXPECT_TRUE(files->getValueMapFromFile(path).empty());
}

TEST_F(PropertyLists, ReadsListsWrittenByOtherWriters) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"http://x.invalid/p.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "  <key>a.che</key>\n  <dict>\n    <key>MY_UIN</key><string>4294967295</string>\n"
        "    <key>TITLE</key><string/>\n    <key>MY_LV</key>\n    <integer> 7 </integer>\n"
        "    <key>MY_LV</key><integer>8</integer>\n"  // the later one wins
        "    <key>blob</key><data>AAEC</data>\n  </dict>\n"
        "  <key>lonely</key>\n"
        "</dict>\n</plist>\n";
    const std::string path = tmp.path() + "old";
    // The stream is a temporary that ends with this statement, so the file is flushed and closed
    // before it is read.
    std::ofstream(path) << text;
    ValueMap dict = files->getValueMapFromFile(path);
    // The key "lonely" has no value after it and is dropped, which leaves a.che as the only entry.
    ASSERT_EQ(dict.size(), 1u);
    const ValueMap& entry = dict["a.che"].asValueMap();
    // The number is stored as text and is the largest 32-bit unsigned value, so a conversion
    // through int would cut it down.
    EXPECT_EQ(entry.at("MY_UIN").asUnsignedInt(), 4294967295u);
    EXPECT_EQ(entry.at("TITLE").getType(), Value::Type::STRING);
    EXPECT_EQ(entry.at("TITLE").asString(), "");
    EXPECT_EQ(entry.at("MY_LV").asInt(), 8);
    // Data elements stay as their base64 text and are not decoded into bytes.
    EXPECT_EQ(entry.at("blob").asString(), "AAEC");
}

TEST_F(PropertyLists, DamagedOrMissingFilesReadEmpty) {
    // This list is well formed, so it is its 200001 elements alone that must make it read as
    // empty.
    std::string many = "<plist><array>";
    for (int i = 0; i < 200001; ++i) many += "<true/>";
    many += "</array></plist>";
    const std::string cases[] = {"", "<plist><dict><key>a</key><string>b</string>",
                                 "<plist><dict><key>a</key><string>\xff</string></dict></plist>",
                                 "not xml", many};
    for (const std::string& text : cases) {
        const std::string path = tmp.path() + "bad";
        std::ofstream(path, std::ios::binary) << text;
        EXPECT_TRUE(files->getValueMapFromFile(path).empty()) << text.substr(0, 40);
        // The same file goes through both readers, so a damaged list must be empty whichever
        // top-level type is asked for.
        EXPECT_TRUE(files->getValueVectorFromFile(path).empty());
    }
    EXPECT_TRUE(files->getValueMapFromFile(tmp.path() + "missing").empty());
}

TEST_F(PropertyLists, TextThatXmlCannotCarryStillReadsBack) {
    // A name with broken UTF-8 or control characters must not make the whole index unreadable.
    ValueMap dict{{"k\x01", Value(std::string("a\xff\xc0\x80z\x02\xed\xa0\x80"))}};
    const std::string path = tmp.path() + "odd";
    ASSERT_TRUE(files->writeToFile(dict, path));
    ValueMap back = files->getValueMapFromFile(path);
    ASSERT_EQ(back.size(), 1u);
    // The control character 0x01 is left out of the key, as XML 1.0 cannot carry it even in
    // escaped form.
    EXPECT_EQ(back.begin()->first, "k");
    // Each byte that is not valid UTF-8 turns into one replacement character, EF BF BD. The bytes
    // ff, c0 and 80 give three before the z, and the encoded surrogate ed a0 80 gives three after
    // it. The control character 0x02 disappears.
    EXPECT_EQ(back.begin()->second.asString(),
              "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(PropertyLists, AFailedWriteLeavesTheOldList) {
    const std::string path = tmp.path() + "index";
    ASSERT_TRUE(files->writeToFile({{"a", Value("1")}}, path));
    const std::string before = readAll(path);
    EXPECT_FALSE(files->writeToFile({{"a", Value("2")}}, tmp.path() + "no/such/folder/index"));
    // Without write permission on the folder no new file can be created or renamed in it, even
    // though the existing list may itself be writable.
    std::filesystem::permissions(
        tmp.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    bool written = files->writeToFile({{"a", Value("2")}}, path);
    // Permissions come back before any check, so the file can be examined and the folder cleaned
    // up whatever the outcome.
    std::filesystem::permissions(tmp.path(), std::filesystem::perms::owner_all);
    // Root is not held back by permission bits, so for root the write may succeed. The old content
    // is therefore compared only when the write did fail.
    if (::geteuid() != 0) {
        EXPECT_FALSE(written);
    }
    if (!written) {
        EXPECT_EQ(readAll(path), before);
    }
}

TEST(ValueTest, ScalarConversions) {
    EXPECT_EQ(Value("12").asInt(), 12);
    // Reading stops at the first character that does not belong to the number, while text without
    // a number gives 0. Numbers too large for int stop at its maximum.
    EXPECT_EQ(Value("-3xyz").asInt64(), -3);
    EXPECT_EQ(Value("").asInt(), 0);
    EXPECT_EQ(Value("99999999999").asInt(), 2147483647);
    EXPECT_EQ(Value(12).asString(), "12");
    EXPECT_EQ(Value(true).asString(), "true");
    EXPECT_EQ(Value(2.5).asInt(), 2);
    EXPECT_FALSE(Value("0").asBool());
    EXPECT_TRUE(Value("1").asBool());
    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value(5).asValueMap().empty());
    Value v(5);
    // Asking a changeable Value for its map turns it into one, so the 5 is gone and the type
    // becomes MAP.
    v.asValueMap()["k"] = Value("x");
    EXPECT_EQ(v.getType(), Value::Type::MAP);
    // The copy gets its own map, so changing the original from x to y afterwards must not show in
    // it.
    Value copy = v;
    v.asValueMap()["k"] = Value("y");
    EXPECT_EQ(copy.asValueMap().at("k").asString(), "x");
}

}  // namespace
