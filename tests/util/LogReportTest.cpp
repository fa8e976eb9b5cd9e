// The crash log and the log ring: the file against golden files (fixed clock, user number
// and time zone), the ring's trimming, and a crash notice that arrives while lines are added.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/FileUtils.h"
#include "util/LogReport.h"
#include "util/Utils.h"

namespace {

// The file name and the log header hold the time, so the clock has to stand still for the golden
// comparison.
uint64_t fixedNow() {
    return 1700000000123ull;  // 2023-11-14 22:13:20.123 UTC
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "line <i> " repeated to n - 1 bytes, then a line break.
std::string patternLine(int i, size_t n) {
    // With i = 0 and n = 10 the 7-byte body is repeated to 14 bytes, cut to 9 and closed with the
    // line break. n must be at least 1, because the unsigned n - 1 would wrap at 0.
    std::string body = "line " + std::to_string(i) + " ";
    std::string s;
    while (s.size() < n - 1) s += body;
    s.resize(n - 1);
    return s + "\n";
}

// LogReport::Get() gives all tests one shared object, so its ring and ids are put into a known
// state both before and after a test. A new directory per test means no crash log is left from the
// one before.
class LogReportTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        char tmpl[] = "/tmp/zoro_logreport_XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
        // and not a pointer to a literal.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        engine::FileUtils::getInstance()->setWritablePath(m_dir + "/");
        Utils::setTimeSource(&fixedNow);
        fresh();
    }
    void TearDown() override {
        fresh();
        Utils::setTimeSource(nullptr);
        engine::FileUtils::getInstance()->setWritablePath("");
        std::filesystem::remove_all(m_dir);
    }
    void fresh() {
        LogReport* log = LogReport::Get();
        log->clearLog();
        log->setOpenId("OPEN-1");
        log->setLoginType(101);
        log->setUin(10001);
    }
    std::string golden(const char* name) {
        return readFile(std::string(ZORO_SOURCE_DIR) + "/tests/util/golden/" + name);
    }
    std::string m_dir;
};

TEST_F(LogReportTest, AnEmptyRingWritesTheFourHeaderLines) {
    LogReport* log = LogReport::Get();
    // The name is date, time with milliseconds, and user number: 1700000000123 gives 20231114 and
    // 221320123, and setUin gave 10001.
    EXPECT_EQ(log->genLogFileName(), "20231114_221320123_10001");
    std::string name = log->saveLogFile();
    EXPECT_EQ(name, "20231114_221320123_10001");
    EXPECT_EQ(log->getCrashLogPath(), Utils::getWritableDir("file") + "zorodari_crashlog.txt");
    EXPECT_EQ(readFile(log->getCrashLogPath()), golden("crashlog_empty.txt"));
    std::string content;
    EXPECT_EQ(log->getLogContent(content), name);
    EXPECT_EQ(content, golden("crashlog_empty.txt"));
}

TEST_F(LogReportTest, OnlyTheNewestLinesThatFitAreWrittenInTheirOrder) {
    LogReport* log = LogReport::Get();
    for (int i = 0; i < 7; ++i) log->addLog(patternLine(i, 10000));
    log->addLog(patternLine(7, 1439));  // with the six before it exactly 61,439 bytes
    log->saveLogFile();
    EXPECT_EQ(readFile(log->getCrashLogPath()), golden("crashlog_full.txt"));
}

TEST_F(LogReportTest, ARingOverTwoThousandLinesDropsTheOldestFiveHundred) {
    LogReport* log = LogReport::Get();
    for (int i = 0; i < 2001; ++i) log->addLog("x");
    ASSERT_EQ(log->getLogCount(), 2001u);
    // The ring is trimmed before the new line goes in, and only when it already holds more than
    // 2,000: 2001 - 500 + 1 = 1502.
    log->addLog("y");
    EXPECT_EQ(log->getLogCount(), 1502u);
    log->addLog("z");
    EXPECT_EQ(log->getLogCount(), 1503u);
}

TEST_F(LogReportTest, UnreadableOrLineLessFilesGiveNoName) {
    LogReport* log = LogReport::Get();
    std::string content = "old";
    // Nothing has been saved in this directory yet, so the old content must be cleared and not
    // handed back.
    EXPECT_EQ(log->getLogContent(content), "");
    EXPECT_EQ(content, "");
    std::ofstream(log->getCrashLogPath()) << "no line break";
    EXPECT_EQ(log->getLogContent(content), "");
    EXPECT_EQ(content, "no line break");
}

TEST_F(LogReportTest, ACrashNoticeWhileLinesAreAddedReadsAWholeRing) {
    LogReport* log = LogReport::Get();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        int i = 0;
        while (!stop) {
            // Built by appending: GCC 12 warns falsely (-Wrestrict) on "w" + ... at -O3.
            std::string line = "w";
            line += std::to_string(i++);
            line += '\n';
            log->addLog(line);
            // The id changes along with the ring, so the header is also read while another thread
            // writes it.
            log->setOpenId(i % 2 ? "OPEN-A" : "OPEN-B");
        }
    });
    for (int k = 0; k < 50; ++k) {
        std::string name = log->saveLogFile();
        EXPECT_EQ(name, "20231114_221320123_10001");
        std::string content;
        ASSERT_EQ(log->getLogContent(content), name);
        EXPECT_TRUE(content.find("openid:OPEN-") != std::string::npos);
        EXPECT_LE(content.size(), 0xEFFFu + 200);
    }
    // The writer loops until it sees this flag, so it has to be set before the join.
    stop = true;
    writer.join();
}

}  // namespace
