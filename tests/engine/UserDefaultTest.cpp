/*
 * Tests a key-value store that keeps its values in memory and writes them to one text file when
 * flushed. The usual path is to set values, flush, drop the instance and read them back from the
 * file through a new one. The instance and the writable path are shared by the whole process, so
 * the fixture gives each test a temporary directory and resets both. Later tests cover damaged
 * files, flushes from several threads, a process killed while writing and a writable path that is
 * set late.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "../support/KillDuringWrite.h"
#include "../util/UtilTestSupport.h"
#include "android/LogCapture.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

using engine::UserDefault;

namespace {

class UserDefaults : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path is set before the old instance is dropped, so the next getInstance starts from
        // the empty temporary directory and not from another test's values.
        engine::FileUtils::getInstance()->setWritablePath(tmp.path());
        UserDefault::destroyInstance();
    }
    void TearDown() override {
        // Drops the store before the path is cleared, so the next test inherits neither values nor
        // a directory that is about to go.
        UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
    }
    // Drops what is in memory and reads the file again.
    UserDefault* reopen() {
        // Pointers from an earlier getInstance are invalid after this, so callers take the
        // returned one. Changes not flushed are lost.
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
    // A null key counts as missing.
    EXPECT_EQ(ud->getStringForKey(nullptr, "none"), "none");
}

TEST_F(UserDefaults, ValuesSurviveAFlush) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setBoolForKey("bgSound", false);
    ud->setIntegerForKey("logincount", -42);
    ud->setFloatForKey("sound", 37.5f);
    ud->setDoubleForKey("d", 0.1);
    // Tab and newline separate keys, values and lines in the file, and the backslash marks
    // escapes, so all three must come back unchanged from inside a value.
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
    // A stored empty string is a value, not a missing key, so the default is not used.
    EXPECT_EQ(ud->getStringForKey("empty", "x"), "");
}

TEST_F(UserDefaults, UnflushedChangesAreNotStored) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("a", 1);
    ASSERT_TRUE(ud->flush());
    // From here memory holds a = 2 and b = 3 while the file still holds a = 1 alone, and that is
    // what reopening finds.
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
    // A temporary file left by a writer that was killed neither breaks loading nor survives.
    const pid_t gone = ::fork();
    // The child leaves at once through _exit, so it runs none of the parent's exit handlers or
    // tests. Once it has been waited for, its pid is that of a finished process, which makes the
    // file named after it a dead writer's leftover.
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = tmp.path() + ".UserDefault.kv.tmp." + std::to_string(gone) + ".0";
    utiltest::writeText(stale, "half a fi");
    ud = reopen();
    EXPECT_EQ(ud->getStringForKey("uin"), "1001");
    ud->deleteValueForKey("uin");
    ud->setStringForKey("rank", "5");
    ASSERT_TRUE(ud->flush());
    // By now the store has been loaded and flushed once with the leftover in place, and it must be
    // gone.
    EXPECT_FALSE(utiltest::exists(stale));
    ud = reopen();
    EXPECT_EQ(ud->getStringForKey("uin", "gone"), "gone");
    EXPECT_EQ(ud->getStringForKey("rank"), "5");
}

TEST_F(UserDefaults, MalformedValuesGiveTheDefault) {
    utiltest::writeText(
        tmp.path() + "UserDefault.kv",
        "count\t12abc\nflag\tmaybe\nvol\t\nbroken line without tab\nok\t7\nbad\\q\t1\n");
    UserDefault* ud = reopen();
    // "12abc" is refused as a whole, not read as 12, so the default comes back.
    EXPECT_EQ(ud->getIntegerForKey("count", 5), 5);
    EXPECT_TRUE(ud->getBoolForKey("flag", true));
    EXPECT_FLOAT_EQ(ud->getFloatForKey("vol", 50), 50);
    // The lines around it are broken, yet a good line is still read.
    EXPECT_EQ(ud->getIntegerForKey("ok", 0), 7);
}

TEST_F(UserDefaults, FileNotReadWholeIsKeptAsideNotOverwritten) {
    const std::string path = tmp.path() + "UserDefault.kv";
    // The middle line has no tab, so it is no key and value; the lines before and after it are
    // good.
    const std::string stored = "uin\t1001\nwritten by a later version \x01\x02\nrank\t5\n";
    utiltest::writeText(path, stored);
    // Must start before reopen, as the message is logged while the file is loaded.
    androidlog::ScopedCapture log;
    UserDefault* ud = reopen();
    // What could be read is there; the whole file is kept for whoever can read it.
    EXPECT_EQ(ud->getStringForKey("uin"), "1001");
    EXPECT_EQ(ud->getStringForKey("rank"), "5");
    EXPECT_FALSE(utiltest::exists(path));
    EXPECT_EQ(utiltest::readText(path + ".unreadable.1"), stored);
    EXPECT_TRUE(log.contains("UserDefault.kv.unreadable.1"));

    ud->setStringForKey("rank", "6");
    ASSERT_TRUE(ud->flush());
    // Flushing writes a new file under the usual name and leaves the one set aside as it was, byte
    // for byte.
    EXPECT_EQ(utiltest::readText(path + ".unreadable.1"), stored);
    ud = reopen();
    EXPECT_EQ(ud->getStringForKey("rank"), "6");
    EXPECT_FALSE(utiltest::exists(path + ".unreadable.2"));  // the new file reads whole
}

TEST_F(UserDefaults, ConcurrentFlushesEachWriteWholeFiles) {
    UserDefault* ud = UserDefault::getInstance();
    // A large value makes each write take longer, so the flushes of the four threads are more
    // likely to overlap.
    ud->setStringForKey("big", std::string(64 * 1024, 'v'));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Four threads with 40 flushes each make 160 writes of the same content, so whichever
            // finishes last, the file must hold the full value.
            for (int i = 0; i < 40; ++i)
                if (!ud->flush()) ++failures;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(reopen()->getStringForKey("big"), std::string(64 * 1024, 'v'));
    EXPECT_FALSE(utiltest::exists(tmp.path() + "UserDefault.kv.unreadable.1"));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Two flushes at once: the file ends with what the store holds once both are done, never with
// the older of the two states.
TEST_F(UserDefaults, ConcurrentFlushesLeaveTheNewestValue) {
    int stale = 0;
    for (int round = 0; round < 300; ++round) {
        // Fetched anew each round, because the reopen at the end of the round before destroyed the
        // old instance.
        UserDefault* ud = UserDefault::getInstance();
        std::atomic<int> ready{0};
        auto writer = [&](int value) {
            ready.fetch_add(1);
            // Both threads spin until the other has arrived, so that they set and flush as nearly
            // together as possible.
            while (ready.load() < 2) {
            }
            // Values differ between rounds as well as threads: round 3 writes 6 and 7. A value
            // left from round 2, 4 or 5, therefore cannot pass for a new one.
            ud->setIntegerForKey("n", round * 2 + value);
            ud->flush();
        };
        std::thread a(writer, 0), b(writer, 1);
        a.join();
        b.join();
        // Either thread may have set its value last. What counts is that the file agrees with
        // memory, whichever of the two won.
        const int held = ud->getIntegerForKey("n", -1);
        if (reopen()->getIntegerForKey("n", -1) != held) ++stale;
    }
    EXPECT_EQ(stale, 0) << "rounds whose file kept an older value";
}

TEST_F(UserDefaults, KilledFlushLeavesTheOldOrTheNewFile) {
    UserDefault* ud = UserDefault::getInstance();
    // The values differ in both letter and length, so a mixture of the two or a cut-off file
    // matches neither.
    const std::string values[2] = {std::string(200 * 1024, 'a'), std::string(150 * 1024, 'b')};
    ud->setStringForKey("k", values[0]);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ud->flush());
    // One flush is timed on this machine to scale the time span handed to the kill helper, so the
    // test adapts to slow and fast disks.
    const auto oneFlush = std::chrono::steady_clock::now() - start;
    // A fixed seed gives the same random sequence in every run.
    std::mt19937 rng(1227);
    for (int round = 0; round < 60; ++round) {
        ASSERT_TRUE(zorotest::killWhileWriting(
            [&](long i) {
                // Alternates the two values, starting with the one not yet stored: i = 0 writes
                // the b string over the a string.
                ud->setStringForKey("k", values[(i + 1) % 2]);
                ud->flush();
            },
            3 * oneFlush, rng));
        const std::string text = utiltest::readText(UserDefault::getFilePath());
        // Compares the raw text with the two complete files possible. Loading it through the store
        // could hide a partly written file.
        ASSERT_TRUE(text == "k\t" + values[0] + "\n" || text == "k\t" + values[1] + "\n")
            << "round " << round << ": torn file of " << text.size() << " bytes";
    }
    EXPECT_FALSE(utiltest::exists(tmp.path() + "UserDefault.kv.unreadable.1"));
}

TEST_F(UserDefaults, FlushNeedsAWritablePath) {
    engine::FileUtils::getInstance()->setWritablePath("");
    UserDefault* ud = reopen();
    ud->setBoolForKey("x", true);
    EXPECT_FALSE(ud->flush());
    // The failed flush keeps the value in memory, so the same instance can write it once there is
    // a path.
    EXPECT_TRUE(ud->getBoolForKey("x", false));
    // Set later: the next flush writes there.
    engine::FileUtils::getInstance()->setWritablePath(tmp.path());
    EXPECT_TRUE(ud->flush());
    EXPECT_TRUE(reopen()->getBoolForKey("x", false));
}

// Values set before the file is known must be merged with it: neither side may wipe out the other.
TEST_F(UserDefaults, StoreFoundLateKeepsWhatTheFileHolds) {
    // The store is first used before the host has set the writable path.
    utiltest::writeText(tmp.path() + "UserDefault.kv", "uin\t1001\nrank\t5\n");
    engine::FileUtils::getInstance()->setWritablePath("");
    UserDefault* ud = reopen();
    EXPECT_EQ(ud->getStringForKey("uin", "none"), "none");
    ud->setStringForKey("rank", "6");
    ud->setBoolForKey("x", true);

    engine::FileUtils::getInstance()->setWritablePath(tmp.path());
    // The file's values show once it is known; values set before win over them.
    EXPECT_EQ(ud->getStringForKey("uin", "none"), "1001");
    EXPECT_EQ(ud->getStringForKey("rank"), "6");
    // The flush must write the merged set. Had it written only the values set here, uin would be
    // lost from the file.
    ASSERT_TRUE(ud->flush());
    ud = reopen();
    EXPECT_EQ(ud->getStringForKey("uin", "none"), "1001");
    EXPECT_EQ(ud->getStringForKey("rank"), "6");
    EXPECT_TRUE(ud->getBoolForKey("x", false));
}

}  // namespace
