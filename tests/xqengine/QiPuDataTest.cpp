/*
 * Checks that the static move and piece lists of QiPuData survive a trip through a text file, and
 * that a bad file or an interrupted save does no harm. A test fills the lists, saves them, usually
 * clears them and loads the file again, then compares the lists and the two header counts. Because
 * that state is static and shared, the fixture resets it around each test and gives each test a
 * temporary folder of its own. The last test stands apart and checks the piece numbering.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../support/KillDuringWrite.h"
#include "xqengine/QiPuData.h"

namespace {

namespace fs = std::filesystem;

class QiPuDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep test processes running at the same time out of each
        // other's files.
        m_dir = fs::temp_directory_path() /
                ("qipu_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        QiPuData::qiPuVec.clear();
        QiPuData::qipuChessman.clear();
        QiPuData::header[0] = QiPuData::header[1] = 0;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing, so
        // leftover files cannot fail a test.
        fs::remove_all(m_dir, ec);
        QiPuData::qiPuVec.clear();
        QiPuData::qipuChessman.clear();
    }
    std::string path(const char* name) const { return (m_dir / name).string(); }
    void writeFile(const char* name, const std::string& text) const {
        // The temporary stream is flushed and closed at the end of this statement, so the text is
        // on file before a load follows. Binary mode keeps bytes such as \r\n as given.
        std::ofstream(path(name), std::ios::binary) << text;
    }
    static std::string readFile(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Rows come before columns in the arguments. The fields not set here keep their defaults,
    // which is why 32 shows up in saved text.
    static QiPuMoveCmdStruct move(int man, int side, int sy, int sx, int dy, int dx, int order) {
        QiPuMoveCmdStruct m;
        m.cid = man;
        m.redBlack = side;
        m.srcY = sy;
        m.srcX = sx;
        m.dstY = dy;
        m.dstX = dx;
        m.order = order;
        return m;
    }
    fs::path m_dir;
};

TEST_F(QiPuDataTest, FreshMoveEntryHoldsTheConstant) {
    const QiPuMoveCmdStruct m;
    EXPECT_EQ(m.reserved, 32);
    EXPECT_EQ(m.cid, 0);
    EXPECT_EQ(m.order, 0);
    EXPECT_EQ(m.reserved3, 0);
}

TEST_F(QiPuDataTest, TwoMovesWithoutPiecesSaveByteForByte) {
    QiPuData::header[0] = 7;  // stale values: saving takes the sizes
    QiPuData::header[1] = 99;
    QiPuData::qiPuVec = {move(25, 0, 3, 2, 3, 5, 1), move(-1, 1, 10, 8, 8, 7, 2)};
    ASSERT_TRUE(QiPuData::saveDataFile(path("two.qp")));
    // The piece count comes first, then the move count, then ten numbers per move, each followed
    // by a space, the last one too. The first move reads 25 32 0 3 2 3 5 0 1 0: man, constant,
    // side, source row and column, target row and column, a zero, order, a zero.
    EXPECT_EQ(readFile(path("two.qp")), "0 2 25 32 0 3 2 3 5 0 1 0 -1 32 1 10 8 8 7 0 2 0 ");
    EXPECT_EQ(QiPuData::header[0], 0);
    EXPECT_EQ(QiPuData::header[1], 2);

    const auto saved = QiPuData::qiPuVec;
    QiPuData::qiPuVec.clear();
    ASSERT_EQ(QiPuData::loadDataFile(path("two.qp")), 1);
    EXPECT_EQ(QiPuData::qiPuVec, saved);
    EXPECT_TRUE(QiPuData::qipuChessman.empty());
    EXPECT_EQ(QiPuData::header[1], 2);
}

TEST_F(QiPuDataTest, PuzzleRecordWithAllSquaresRoundTrips) {
    // 256 pieces is the largest count tested as valid; 257 must be refused by the malformed-file
    // test.
    for (int sq = 0; sq < 256; ++sq) QiPuData::qipuChessman.push_back({(sq * 7) % 23, sq});
    for (int i = 0; i < 150; ++i)
        QiPuData::qiPuVec.push_back(move(i % 32, i % 2, i % 10 + 1, i % 9 + 1, 5, 5, i + 1));
    ASSERT_TRUE(QiPuData::saveDataFile(path("puzzle.qp")));
    const auto moves = QiPuData::qiPuVec;
    const auto pieces = QiPuData::qipuChessman;
    QiPuData::qiPuVec.clear();
    QiPuData::qipuChessman.clear();
    ASSERT_EQ(QiPuData::loadDataFile(path("puzzle.qp")), 1);
    EXPECT_EQ(QiPuData::qiPuVec, moves);
    EXPECT_EQ(QiPuData::qipuChessman, pieces);
    EXPECT_EQ(QiPuData::header[0], 256);
    EXPECT_EQ(QiPuData::header[1], 150);
}

TEST_F(QiPuDataTest, MissingFileLoadsNothing) {
    // Old entries are put in first, so the empty lists below prove that a failed load clears them.
    QiPuData::qiPuVec = {move(1, 0, 1, 1, 2, 1, 1)};
    QiPuData::qipuChessman = {{8, 199}};
    EXPECT_EQ(QiPuData::loadDataFile(path("absent.qp")), 0);
    EXPECT_TRUE(QiPuData::qiPuVec.empty());
    EXPECT_TRUE(QiPuData::qipuChessman.empty());
}

TEST_F(QiPuDataTest, MalformedFilesLoadNothing) {
    const std::string oneMove = "25 32 0 3 2 3 5 0 1 0 ";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"header only half", "0 "},
        {"fewer moves than claimed", "0 2 " + oneMove},
        {"a move cut short", "0 1 25 32 0 3 2 "},
        {"fewer pieces than claimed", "3 0 8 199 9 200 "},
        {"more pieces than squares", "257 0 " + std::string(257 * 4, ' ')},
        {"absurd move count", "0 2000000000 " + oneMove},
        {"negative count", "-1 0 "},
        {"count beyond 32 bits", "0 4294967297 "},
        {"value beyond 32 bits", "0 1 25 32 0 3 2 3 5 0 99999999999 0 "},
        {"garbage", "\x01\xff garbage"},
        {"letters inside", "0 1 25 32 0 3 2 3 5 0 1x 0 "},
        {"a lone sign", "0 1 - 32 0 3 2 3 5 0 1 0 "},
    };
    for (const auto& c : cases) {
        writeFile("bad.qp", c.text);
        // Refilled for each case, since the previous failed load emptied both lists.
        QiPuData::qiPuVec = {move(1, 0, 1, 1, 2, 1, 1)};
        QiPuData::qipuChessman = {{8, 199}};
        EXPECT_EQ(QiPuData::loadDataFile(path("bad.qp")), 0) << c.name;
        EXPECT_TRUE(QiPuData::qiPuVec.empty()) << c.name;
        EXPECT_TRUE(QiPuData::qipuChessman.empty()) << c.name;
        EXPECT_EQ(QiPuData::header[0], 0) << c.name;
        EXPECT_EQ(QiPuData::header[1], 0) << c.name;
    }
}

TEST_F(QiPuDataTest, WhatFollowsTheDeclaredEntriesIsIgnored) {
    // The header declares 0 pieces and 1 move, so even "8 199 ", which would be a valid piece,
    // must not be read.
    for (const std::string tail : {"8 199 ", "zz", "7 x 9\n"}) {
        writeFile("tail.qp", "0 1 25 32 0 3 2 3 5 0 1 0 " + tail);
        ASSERT_EQ(QiPuData::loadDataFile(path("tail.qp")), 1) << tail;
        ASSERT_EQ(QiPuData::qiPuVec.size(), 1u) << tail;
        EXPECT_EQ(QiPuData::qiPuVec[0], move(25, 0, 3, 2, 3, 5, 1));
        EXPECT_TRUE(QiPuData::qipuChessman.empty()) << tail;
        EXPECT_EQ(QiPuData::header[0], 0);
        EXPECT_EQ(QiPuData::header[1], 1);
    }
}

TEST_F(QiPuDataTest, LoadingAcceptsAnyWhitespace) {
    // Pieces follow the moves in the file. The last number, 199, ends at the end of the file with
    // no space after it.
    writeFile("ws.qp", "1\n1\r\n25 32 0 3 2 3 5 0 1 0\t8   199");
    ASSERT_EQ(QiPuData::loadDataFile(path("ws.qp")), 1);
    ASSERT_EQ(QiPuData::qiPuVec.size(), 1u);
    EXPECT_EQ(QiPuData::qiPuVec[0], move(25, 0, 3, 2, 3, 5, 1));
    ASSERT_EQ(QiPuData::qipuChessman.size(), 1u);
    EXPECT_EQ(QiPuData::qipuChessman[0], (ChessData{8, 199}));
}

TEST_F(QiPuDataTest, SavingReportsFailure) {
    QiPuData::qiPuVec = {move(25, 0, 3, 2, 3, 5, 1)};
    EXPECT_FALSE(QiPuData::saveDataFile(path("no/such/folder/x.qp")));
    // On Linux, writes to this device fail as if the disk were full, unlike the missing folder
    // above. It is skipped where the device does not exist.
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(QiPuData::saveDataFile("/dev/full"));
    }
}

TEST_F(QiPuDataTest, KilledSaveLeavesTheOldOrTheNewRecord) {
    // Two large records; a child saves them in turn and is killed at random moments.
    std::vector<QiPuMoveCmdStruct> records[2];
    std::string texts[2];
    for (int r = 0; r < 2; ++r) {
        // The record number shifts only the rows: at i = 9 the source row is 9 in record 0 and 0
        // in record 1. Both texts have the same length, so a mixture of them shows up only by
        // comparing the content.
        for (int i = 0; i < 4000; ++i)
            records[r].push_back(move(i % 32, i % 2, (i + r) % 10, i % 9, (i * 3 + r) % 10, 8, i));
        QiPuData::qiPuVec = records[r];
        std::ostringstream text;
        QiPuData::writeDataText(text);
        texts[r] = text.str();
    }
    const std::string file = path("game.qp");
    QiPuData::qiPuVec = records[0];
    const auto start = std::chrono::steady_clock::now();
    // This first save leaves a whole record on file, so a child killed before finishing any save
    // still leaves something valid. Its duration scales the kill timing to the speed of the
    // machine.
    ASSERT_TRUE(QiPuData::saveDataFile(file));
    const auto oneSave = std::chrono::steady_clock::now() - start;

    // The fixed seed repeats the same random draws on each run, though where a kill lands still
    // depends on scheduling.
    std::mt19937 rng(20261227);
    for (int round = 0; round < 60; ++round) {
        ASSERT_TRUE(zorotest::killWhileWriting(
            [&](long i) {
                QiPuData::qiPuVec = records[(i + 1) % 2];
                QiPuData::saveDataFile(file);
            },
            3 * oneSave, rng));
        const std::string now = readFile(file);
        // Either text is right, as the kill may fall before or after a save takes effect. An
        // empty, shortened or mixed file matches neither.
        ASSERT_TRUE(now == texts[0] || now == texts[1])
            << "round " << round << ": torn record of " << now.size() << " bytes";
    }
}

TEST_F(QiPuDataTest, PieceCodesAndNames) {
    // Men 0 to 15 are black and 16 to 31 are red in the same order, with codes 8 lower: man 10
    // gives 21 and man 26 gives 13.
    const int black[16] = {16, 17, 17, 18, 18, 19, 19, 20, 20, 21, 21, 22, 22, 22, 22, 22};
    for (int man = 0; man < 16; ++man) {
        EXPECT_EQ(QiPuData::changeChessIndex2ChessID(man), black[man]);
        EXPECT_EQ(QiPuData::changeChessIndex2ChessID(man + 16), black[man] - 8);
    }
    // Numbers just outside 0 to 31 give -2, and the name lookup answers 32 with its word for none.
    EXPECT_EQ(QiPuData::changeChessIndex2ChessID(-1), -2);
    EXPECT_EQ(QiPuData::changeChessIndex2ChessID(32), -2);
    EXPECT_EQ(QiPuData::getNameByIndex(0), "黑将");
    EXPECT_EQ(QiPuData::getNameByIndex(10), "黑炮");
    EXPECT_EQ(QiPuData::getNameByIndex(16), "红帅");
    EXPECT_EQ(QiPuData::getNameByIndex(31), "红兵");
    EXPECT_EQ(QiPuData::getNameByIndex(32), "无");
}

}  // namespace
