#include <gtest/gtest.h>

#include <filesystem>

#include "../util/UtilTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

using engine::UserDefault;

namespace {

class UserDefaults : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(tmp.path());
        UserDefault::destroyInstance();
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
    }
    // Drops what is in memory and reads the file again.
    UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    utiltest::TempDir tmp;
};

TEST_F(UserDefaults, DefaultsForMissingKeys) {
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->getBoolForKey("effectSound", true));
    EXPECT_EQ(ud->getIntegerForKey("logincount", 3), 3);
    EXPECT_FLOAT_EQ(ud->getFloatForKey("sound", 50), 50);
    EXPECT_EQ(ud->getStringForKey("nickname", "none"), "none");
    EXPECT_EQ(ud->getStringForKey(nullptr, "none"), "none");
}

TEST_F(UserDefaults, ValuesSurviveAFlush) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setBoolForKey("bgSound", false);
    ud->setIntegerForKey("logincount", -42);
    ud->setFloatForKey("sound", 37.5f);
    ud->setDoubleForKey("d", 0.1);
    ud->setStringForKey("nickname", "棋手\tone\nline \\ end");
    ud->setStringForKey("key with\ttab", "v");
    ud->setStringForKey("empty", "");
    ASSERT_TRUE(ud->flush());

    ud = reopen();
    EXPECT_FALSE(ud->getBoolForKey("bgSound", true));
    EXPECT_EQ(ud->getIntegerForKey("logincount", 0), -42);
    EXPECT_FLOAT_EQ(ud->getFloatForKey("sound", 0), 37.5f);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("d", 0), 0.1);
    EXPECT_EQ(ud->getStringForKey("nickname"), "棋手\tone\nline \\ end");
    EXPECT_EQ(ud->getStringForKey("key with\ttab"), "v");
    EXPECT_EQ(ud->getStringForKey("empty", "x"), "");
}

TEST_F(UserDefaults, UnflushedChangesAreNotStored) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("a", 1);
    ASSERT_TRUE(ud->flush());
    ud->setIntegerForKey("a", 2);
    ud->setIntegerForKey("b", 3);
    ud = reopen();
    EXPECT_EQ(ud->getIntegerForKey("a", 0), 1);
    EXPECT_EQ(ud->getIntegerForKey("b", 0), 0);
}

TEST_F(UserDefaults, FlushReplacesTheFileAtomically) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setStringForKey("uin", "1001");
    ASSERT_TRUE(ud->flush());
    const std::string path = UserDefault::getFilePath();
    ASSERT_EQ(path, tmp.path() + "UserDefault.kv");
    auto inode = std::filesystem::status(path).type();
    EXPECT_EQ(inode, std::filesystem::file_type::regular);
    // A temporary file left by an interrupted write neither breaks loading nor survives.
    utiltest::writeText(path + ".tmp", "half a fi");
    ud->deleteValueForKey("uin");
    ud->setStringForKey("rank", "5");
    ASSERT_TRUE(ud->flush());
    EXPECT_FALSE(utiltest::exists(path + ".tmp"));
    ud = reopen();
    EXPECT_EQ(ud->getStringForKey("uin", "gone"), "gone");
    EXPECT_EQ(ud->getStringForKey("rank"), "5");
}

TEST_F(UserDefaults, MalformedValuesGiveTheDefault) {
    utiltest::writeText(
        tmp.path() + "UserDefault.kv",
        "count\t12abc\nflag\tmaybe\nvol\t\nbroken line without tab\nok\t7\nbad\\q\t1\n");
    UserDefault* ud = reopen();
    EXPECT_EQ(ud->getIntegerForKey("count", 5), 5);
    EXPECT_TRUE(ud->getBoolForKey("flag", true));
    EXPECT_FLOAT_EQ(ud->getFloatForKey("vol", 50), 50);
    EXPECT_EQ(ud->getIntegerForKey("ok", 0), 7);
}

TEST_F(UserDefaults, FlushNeedsAWritablePath) {
    engine::FileUtils::getInstance()->setWritablePath("");
    UserDefault* ud = reopen();
    ud->setBoolForKey("x", true);
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(ud->getBoolForKey("x", false));
    // Set later: the next flush writes there.
    engine::FileUtils::getInstance()->setWritablePath(tmp.path());
    EXPECT_TRUE(ud->flush());
    EXPECT_TRUE(reopen()->getBoolForKey("x", false));
}

}  // namespace
