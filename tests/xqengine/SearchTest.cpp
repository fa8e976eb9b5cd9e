#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "MailboxTestUtil.h"
#include "TestSearchClock.h"
#include "xqengine/CXQAI.h"

namespace {

struct RecordingResponder : SearchResponder {
    void setResponseMove(bool response) override {
        if (response) ++reports;
    }
    std::atomic<int> reports{0};
};

class SearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CXQAI::pos.InitZobrist();
        CXQAI::Search.bookCount = 0;
        CXQAI::SetThinkOverTime(1);
        CXQAI::SetDifficulty(AI_DIFFICULTY_1);
        CXQAI::setThreadNeedQuit(false);
    }
    void TearDown() override {
        CXQAI::WaitWorkerIdle();
        CXQAI::SetSearchClock(nullptr);
        CXQAI::Search.bookCount = 0;
        CXQAI::setThreadNeedQuit(false);
    }
    static void Load(const char* fen) {
        XqFenBoard board;
        ASSERT_TRUE(ParseXqFen(fen, board));
        unsigned char squares[256];
        board.ToMailbox(squares);
        CXQAI::AIStartByData(squares, board.blackToMove);
    }
};

// Red's king on d0 can only step to d1: e0 faces the black king.
const char* const kOneMove = "4k4/9/9/9/9/9/9/9/9/3K5 w";
const char* const kMiddleGame =
    "r1bakab1r/9/1cn3nc1/p1p1p1p1p/9/2P6/P3P1P1P/1CN1C1N2/9/R1BAKAB1R b";

}  // namespace

TEST_F(SearchTest, DifficultyIsClamped) {
    struct Case {
        int level;
        int expected;
    };
    for (const Case c :
         {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{5, 5}, Case{8, 8}, Case{12, 8}, Case{100, 8}}) {
        CXQAI::SetDifficulty(static_cast<AIDIFFICULTY>(c.level));
        EXPECT_EQ(CXQAI::GetDiffculty(), c.expected) << c.level;
    }
}

TEST_F(SearchTest, SingleLegalMoveIsAnsweredAtEveryDifficulty) {
    for (int level = 1; level <= 8; ++level) {
        ScopedManualClock scoped;
        Load(kOneMove);
        CXQAI::SetDifficulty(static_cast<AIDIFFICULTY>(level));
        RecordingResponder scene;
        CXQAI::RequestAISearch(&scene);
        scoped.clock.WaitForPauses(1);
        scoped.clock.Advance(SEARCH_MIN_MS);
        CXQAI::WaitWorkerIdle();
        EXPECT_EQ(scene.reports, 1) << level;
        EXPECT_EQ(CXQAI::Search.bestMove, Mv("d0", "d1")) << level;
    }
}

TEST_F(SearchTest, AnswerComesNoSoonerThanOneSecond) {
    ScopedManualClock scoped;
    Load(kOneMove);
    RecordingResponder scene;
    CXQAI::RequestAISearch(&scene);
    scoped.clock.WaitForPauses(1);
    EXPECT_EQ(scene.reports, 0);
    scoped.clock.Advance(SEARCH_MIN_MS - 1);
    scoped.clock.WaitForPauses(2);
    EXPECT_EQ(scene.reports, 0);
    scoped.clock.Advance(1);
    CXQAI::WaitWorkerIdle();
    EXPECT_EQ(scene.reports, 1);
}

TEST_F(SearchTest, QuitDuringSearchGivesNoReportAndClearsTheFlag) {
    ScopedManualClock scoped;  // frozen: only the quit flag can end this deep search early
    Load(kMiddleGame);
    const ZobristStruct before = CXQAI::pos.m_zobrist;
    CXQAI::SetDifficulty(AI_DIFFICULTY_8);
    RecordingResponder scene;
    CXQAI::RequestAISearch(&scene);
    scoped.clock.WaitForReads(2);  // the worker has started and SearchMain is under way
    CXQAI::setThreadNeedQuit(true);
    CXQAI::WaitWorkerIdle();  // the unwanted answer's second is not waited out
    EXPECT_EQ(scene.reports, 0);
    EXPECT_FALSE(CXQAI::s_threadNeedQuit.load());
    EXPECT_EQ(CXQAI::pos.m_zobrist, before);  // every move taken back
    EXPECT_EQ(CXQAI::pos.m_moveCount, 1);
}

TEST_F(SearchTest, QuitFlagAtTheStartEndsTheWorkerAtOnce) {
    Load(kOneMove);
    RecordingResponder scene;
    CXQAI::Search.bestMove = 0;
    CXQAI::setThreadNeedQuit(true);
    CXQAI::thread_search_func(&scene);  // runs on this thread; would wait a second if it searched
    EXPECT_EQ(scene.reports, 0);
    EXPECT_FALSE(CXQAI::s_threadNeedQuit.load());
    EXPECT_EQ(CXQAI::Search.bestMove, 0);
}

TEST_F(SearchTest, RaisedQuitFlagUnwindsEverySearchStep) {
    Load(kMiddleGame);
    const ZobristStruct before = CXQAI::pos.m_zobrist;
    CXQAI::Search.book[0] = {CXQAI::pos.m_zobrist.lock1, static_cast<std::uint16_t>(Mv("b0", "c2")),
                             1};
    CXQAI::Search.bookCount = 1;
    CXQAI::Search.bestMove = 0;
    CXQAI::SetDifficulty(AI_DIFFICULTY_8);
    CXQAI::setThreadNeedQuit(true);
    EXPECT_EQ(CXQAI::SearchQuiesc(-MATE_VALUE, MATE_VALUE), MATE_VALUE);
    EXPECT_EQ(CXQAI::SearchFull(-MATE_VALUE, MATE_VALUE, 8, false), MATE_VALUE);
    EXPECT_EQ(CXQAI::SearchRoot(8), MATE_VALUE);
    EXPECT_EQ(CXQAI::SearchBook(), 0);
    CXQAI::SearchMain(nullptr);
    EXPECT_EQ(CXQAI::Search.bestMove, 0);  // nothing was searched, not even the book
    EXPECT_EQ(CXQAI::m_depthReached, 0);
    EXPECT_EQ(CXQAI::pos.m_zobrist, before);
    EXPECT_TRUE(CXQAI::s_threadNeedQuit.load());  // only the worker clears it
}

TEST_F(SearchTest, CancelledSceneIsNeverReported) {
    ScopedManualClock scoped;
    Load(kOneMove);
    RecordingResponder scene;
    CXQAI::RequestAISearch(&scene);
    scoped.clock.WaitForPauses(1);
    CXQAI::CancelReport(&scene);
    scoped.clock.Advance(SEARCH_MIN_MS);
    CXQAI::WaitWorkerIdle();
    EXPECT_EQ(scene.reports, 0);
    EXPECT_FALSE(CXQAI::s_threadNeedQuit.load());
}

TEST_F(SearchTest, QuitEndsTheOneSecondWaitAtOnce) {
    ScopedManualClock scoped;  // time never moves: only the quit can end the wait
    Load(kOneMove);
    RecordingResponder scene;
    CXQAI::RequestAISearch(&scene);
    scoped.clock.WaitForPauses(1);
    CXQAI::setThreadNeedQuit(true);
    CXQAI::WaitWorkerIdle();
    EXPECT_EQ(scene.reports, 0);
    EXPECT_FALSE(CXQAI::s_threadNeedQuit.load());
}

// Time stands still; the read numbered gateRead blocks until Wake() (a quit or a cancel), and
// so do pauses.
class GatedSearchClock : public SearchClock {
  public:
    explicit GatedSearchClock(int gateRead) : m_gate(gateRead) {}
    std::int64_t NowMs() override {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (++m_reads == m_gate) {
            m_blocked = true;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return m_woken; });
            m_blocked = false;
        }
        return 7'000'000;
    }
    void Pause(std::int64_t) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_woken; });
    }
    void Wake() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_woken = true;
        m_changed.notify_all();
    }
    void WaitUntilBlocked() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_blocked; });
    }
    bool Blocked() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_blocked;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const int m_gate;
    int m_reads = 0;
    bool m_blocked = false;
    bool m_woken = false;
};

TEST_F(SearchTest, NewPositionWaitsUntilTheSearchHasLeftIt) {
    CXQAI::AIStart(false);
    const ZobristStruct start = CXQAI::pos.m_zobrist;
    struct Setup {
        const char* name;
        void (*run)();
    } setups[] = {
        {"AIStart", [] { CXQAI::AIStart(false); }},
        {"AIStartByData",
         [] {
             XqFenBoard board;
             ASSERT_TRUE(ParseXqFen("startpos", board));
             unsigned char squares[256];
             board.ToMailbox(squares);
             CXQAI::AIStartByData(squares, false);
         }},
    };
    for (const Setup& setup : setups) {
        // Reads: the worker's start, SearchMain's start, then the first depth's end, where
        // the worker stops inside SearchMain with pos in its hands.
        GatedSearchClock clock(3);
        CXQAI::SetSearchClock(&clock);
        Load(kMiddleGame);
        CXQAI::SetDifficulty(AI_DIFFICULTY_8);
        RecordingResponder scene;
        CXQAI::RequestAISearch(&scene);
        clock.WaitUntilBlocked();
        setup.run();
        EXPECT_FALSE(clock.Blocked()) << setup.name << " set up pos while the search held it";
        CXQAI::setThreadNeedQuit(true);
        clock.Wake();
        CXQAI::WaitWorkerIdle();
        CXQAI::SetSearchClock(nullptr);
        EXPECT_EQ(scene.reports, 0) << setup.name;  // an answer for the old position is no answer
        EXPECT_EQ(CXQAI::pos.m_zobrist, start) << setup.name;
        EXPECT_EQ(CXQAI::pos.m_moveCount, 1) << setup.name;
        EXPECT_EQ(CXQAI::pos.m_distance, 0) << setup.name;
        CXQAI::setThreadNeedQuit(false);
    }
}

// The wait's clock raises the quit just before the worker starts its pause, as a scene that
// is left at that moment would.
class QuitBeforePauseClock : public ManualSearchClock {
  public:
    std::int64_t NowMs() override {
        const std::int64_t now = ManualSearchClock::NowMs();
        // Reads: the worker's start, SearchMain's start, the first look at the elapsed time.
        if (++m_reads == 3) CXQAI::setThreadNeedQuit(true);
        return now;
    }

  private:
    std::atomic<int> m_reads{0};
};

TEST_F(SearchTest, QuitJustBeforeTheWaitEndsItAtOnce) {
    QuitBeforePauseClock clock;  // time never moves: only the quit can end the wait
    CXQAI::SetSearchClock(&clock);
    Load(kOneMove);
    RecordingResponder scene;
    CXQAI::RequestAISearch(&scene);
    CXQAI::WaitWorkerIdle();
    CXQAI::SetSearchClock(nullptr);
    EXPECT_EQ(scene.reports, 0);
    EXPECT_FALSE(CXQAI::s_threadNeedQuit.load());
}

TEST(SteadySearchClock, WakeBeforeThePauseEndsIt) {
    SteadySearchClock clock;
    clock.Wake();
    clock.Pause(3'600'000);  // returns at once, or the test times out
}

TEST_F(SearchTest, WorkerLeftBehindStaysSilentWhenTheNextSearchStarts) {
    // The first scene is left while its worker waits out its second; a second scene starts a
    // search at once. Only the second scene hears back, and the first worker does not touch
    // the quit flag that now belongs to the second search.
    ScopedManualClock scoped;
    Load(kOneMove);
    RecordingResponder left;
    RecordingResponder next;
    CXQAI::RequestAISearch(&left);
    scoped.clock.WaitForPauses(1);
    CXQAI::setThreadNeedQuit(true);
    CXQAI::RequestAISearch(&next);
    scoped.clock.WaitForPauses(2);
    scoped.clock.Advance(SEARCH_MIN_MS);
    CXQAI::WaitWorkerIdle();
    EXPECT_EQ(left.reports, 0);
    EXPECT_EQ(next.reports, 1);
    EXPECT_FALSE(CXQAI::s_threadNeedQuit.load());
}

TEST_F(SearchTest, FindsMateInOneAtDifficulty3) {
    // The rook on a8 holds rank 8 and the red king holds the e-file: i4-i9 or i4-d4 mates.
    Load("3k5/R8/9/9/9/8R/9/9/9/4K4 w");
    CXQAI::SetDifficulty(AI_DIFFICULTY_3);
    CXQAI::SearchMain(nullptr);
    const int best = CXQAI::Search.bestMove;
    ASSERT_NE(best, 0);
    ASSERT_TRUE(CXQAI::pos.MakeMove(best));
    EXPECT_TRUE(CXQAI::pos.InCheck());
    EXPECT_TRUE(CXQAI::pos.IsMate()) << std::hex << best;
    CXQAI::pos.UndoMakeMove();
}

TEST_F(SearchTest, DeepeningRangeAndThinkTime) {
    Load("startpos");
    CXQAI::SetDifficulty(AI_DIFFICULTY_3);
    CXQAI::SearchMain(nullptr);
    EXPECT_EQ(CXQAI::m_depthReached, 3);
    EXPECT_TRUE(CXQAI::pos.LegalMove(CXQAI::Search.bestMove));

    // Two seconds pass at every look at the clock: difficulty 8 stops after its first depth, 4.
    SteppingSearchClock clock(2000);
    CXQAI::SetSearchClock(&clock);
    CXQAI::SetDifficulty(AI_DIFFICULTY_8);
    CXQAI::SearchMain(nullptr);
    EXPECT_EQ(CXQAI::m_depthReached, 4);
    EXPECT_TRUE(CXQAI::pos.LegalMove(CXQAI::Search.bestMove));
    EXPECT_EQ(CXQAI::pos.m_moveCount, 1);
}

TEST_F(SearchTest, SearchAfterALongGameStaysInBounds) {
    Load("startpos");
    const int shuffle[4] = {Mv("b0", "c2"), Mv("b9", "c7"), Mv("c2", "b0"), Mv("c7", "b9")};
    for (int ply = 0; ply < 254; ++ply) ASSERT_TRUE(CXQAI::pos.MakeMove(shuffle[ply % 4]));
    ASSERT_EQ(CXQAI::pos.m_moveCount, 255);  // the list fills up inside the search
    CXQAI::SetDifficulty(AI_DIFFICULTY_3);
    CXQAI::SearchMain(nullptr);
    EXPECT_TRUE(CXQAI::pos.LegalMove(CXQAI::Search.bestMove));
    EXPECT_LE(CXQAI::pos.m_moveCount, MAX_MOVES);
}

TEST_F(SearchTest, BookMoveIsPlayedAndMirrored) {
    Load("startpos");
    CXQAI::Search.book[0] = {CXQAI::pos.m_zobrist.lock1, static_cast<std::uint16_t>(Mv("h2", "e2")),
                             0};
    CXQAI::Search.book[1] = {CXQAI::pos.m_zobrist.lock1, static_cast<std::uint16_t>(Mv("b0", "c2")),
                             5};
    std::sort(CXQAI::Search.book, CXQAI::Search.book + 2, CXQAI::CompareBook);
    CXQAI::Search.bookCount = 2;
    CXQAI::SetDifficulty(AI_DIFFICULTY_8);
    CXQAI::SearchMain(nullptr);
    EXPECT_EQ(CXQAI::Search.bestMove, Mv("b0", "c2"));  // the only move with weight

    // Only the mirror image of this position is in the book: its move comes back mirrored.
    auto mirrorImage =
        MakePosition("rnbakabnr/9/1c5c1/p1p1p1p1p/9/6P2/P1P1P3P/1C5C1/9/RNBAKABNR b");
    Load("rnbakabnr/9/1c5c1/p1p1p1p1p/9/2P6/P3P1P1P/1C5C1/9/RNBAKABNR b");
    CXQAI::Search.book[0] = {mirrorImage->m_zobrist.lock1,
                             static_cast<std::uint16_t>(Mv("b9", "c7")), 3};
    CXQAI::Search.bookCount = 1;
    CXQAI::SearchMain(nullptr);
    EXPECT_EQ(CXQAI::Search.bestMove, Mv("h9", "g7"));
}

TEST_F(SearchTest, HashKeepsMateScoresRelativeToTheNode) {
    Load("startpos");
    std::memset(CXQAI::Search.hashTable, 0, sizeof(CXQAI::Search.hashTable));
    CXQAI::pos.m_distance = 3;
    CXQAI::RecordHash(HASH_PV, MATE_VALUE - 5, 2, Mv("b0", "c2"));  // mate 5 plies from the root
    CXQAI::pos.m_distance = 1;
    int mv = 0;
    EXPECT_EQ(CXQAI::ProbeHash(-100, 100, 9, mv), MATE_VALUE - 3);  // mate is a mate at any depth
    EXPECT_EQ(mv, Mv("b0", "c2"));
    // Values between a win and a ban are never trusted; a bound outside the window is no hit.
    CXQAI::RecordHash(HASH_PV, WIN_VALUE + 10, 9, Mv("b0", "c2"));
    EXPECT_EQ(CXQAI::ProbeHash(-100, 100, 1, mv), -MATE_VALUE);
    CXQAI::RecordHash(HASH_BETA, 50, 9, Mv("b0", "c2"));
    EXPECT_EQ(CXQAI::ProbeHash(-100, 100, 1, mv), -MATE_VALUE);
    EXPECT_EQ(CXQAI::ProbeHash(-100, 40, 1, mv), 50);
    // A shallower result never replaces a deeper one.
    CXQAI::RecordHash(HASH_PV, 7, 3, Mv("h0", "g2"));
    EXPECT_EQ(CXQAI::ProbeHash(-100, 40, 1, mv), 50);
    EXPECT_EQ(mv, Mv("b0", "c2"));
}

TEST_F(SearchTest, MvvLvaWeighsThePiecesOfBothSides) {
    Load("3k5/9/9/9/2n6/2P1r4/4R4/9/9/5K3 w");
    struct Case {
        const char* from;
        const char* to;
        int value;  // 8 x weight of the victim - weight of the attacker
    };
    const Case cases[] = {
        {"c4", "c5", 8 * 3 - 2},  // red pawn takes black knight
        {"c5", "c4", 8 * 2 - 3},  // black knight takes red pawn
        {"e3", "e4", 8 * 4 - 4},  // red rook takes black rook
        {"e4", "e3", 8 * 4 - 4},  // and back
        {"e4", "e9", -4},         // black rook to an empty square
        {"f0", "f1", -5},         // red king to an empty square
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CXQAI::MvvLva(Mv(c.from, c.to)), c.value) << c.from << c.to;
    }
    EXPECT_TRUE(CXQAI::CompareMvvLva(Mv("e4", "e3"), Mv("c5", "c4")));
}

TEST(MovePicker, HashMoveThenLegalKillersThenTheRestByHistory) {
    auto pos = MakePosition("startpos");
    auto search = std::make_unique<tag_Search>();
    const int hash = Mv("h2", "e2");
    const int killer = Mv("b0", "c2");
    search->killers[0][0] = killer;
    search->killers[0][1] = Mv("e0", "e2");  // not a legal move here: skipped
    search->history[Mv("c3", "c4")] = 50;
    search->history[Mv("g3", "g4")] = 70;
    search->history[hash] = 1000;  // never offered twice
    SortStructTest picker;
    picker.InitTest(hash, *pos, *search);
    std::vector<int> order;
    for (int mv = picker.NextTest(*pos); mv != 0; mv = picker.NextTest(*pos)) order.push_back(mv);
    ASSERT_EQ(order.size(), 44u);
    EXPECT_EQ(order[0], hash);
    EXPECT_EQ(order[1], killer);
    EXPECT_EQ(order[2], Mv("g3", "g4"));
    EXPECT_EQ(order[3], Mv("c3", "c4"));
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 44u);
    EXPECT_EQ(picker.NextTest(*pos), 0);
}
