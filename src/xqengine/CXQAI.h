#pragma once
// The built-in opponent of single-player play: one static position, one static search state
// and an alpha-beta search run on a detached worker thread.
#include <atomic>
#include <cstdint>

#include "xqengine/PositionStruct.h"
#include "xqengine/SearchClock.h"

// What the worker reports to when a search is over; the single-player table implements it.
class SearchResponder {
  public:
    virtual void setResponseMove(bool response) = 0;

  protected:
    ~SearchResponder() = default;
};

enum AIDIFFICULTY : int {  // fixed type: any level a caller casts in can be clamped
    AI_DIFFICULTY_1 = 1,
    AI_DIFFICULTY_2,
    AI_DIFFICULTY_3,
    AI_DIFFICULTY_4,
    AI_DIFFICULTY_5,
    AI_DIFFICULTY_6,
    AI_DIFFICULTY_7,
    AI_DIFFICULTY_8,
};

enum : int { HASH_ALPHA = 1, HASH_BETA = 2, HASH_PV = 3 };

constexpr int HASH_SIZE = 1 << 20;
constexpr int HASH_MASK = HASH_SIZE - 1;
constexpr int BOOK_SIZE = 16384;
constexpr std::int64_t SEARCH_MIN_MS = 1000;  // the worker never answers sooner

// Sixteen bytes an entry, so that no entry straddles a cache line (16 MB in all).
struct alignas(16) HashItem {
    std::uint8_t depth;
    std::uint8_t flag;
    std::int16_t value;
    std::uint16_t move;
    std::uint32_t lock0;
    std::uint32_t lock1;
};

struct BookItem {
    std::uint32_t lock;
    std::uint16_t move;
    std::uint16_t weight;
};

struct alignas(64) tag_Search {
    std::int32_t bestMove;
    int history[65536];
    int killers[LIMIT_DEPTH][2];
    HashItem hashTable[HASH_SIZE];
    int bookCount;
    BookItem book[BOOK_SIZE];
};

// The move picker of one search node: hash move, killers, then the rest by history.
struct SortStruct {
    int hashMove;
    int killer1;
    int killer2;
    int phase;
    int index;
    int count;
    int mvs[MAX_GEN_MOVES];

    // Uses the killers of the current distance of CXQAI::pos.
    void Init(int mvHash);
    int Next();

  protected:
    int NextFor(const PositionStruct& position, const tag_Search& search);
};

// The same picker over a given position and search state.
struct SortStructTest : SortStruct {
    void InitTest(int mvHash, const PositionStruct& position, const tag_Search& search);
    int NextTest(const PositionStruct& position);

  private:
    const tag_Search* m_search = nullptr;
};

class CXQAI {
  public:
    static PositionStruct pos;
    static tag_Search Search;
    static int m_Difficulty;
    static int m_thinkOverTime;
    static bool m_bFirstStepReset;
    static std::atomic<bool> s_threadNeedQuit;

    // Statistics of the last search (read once it is over).
    static std::int64_t m_nodeCount;
    static int m_depthReached;

    static void AIStart(bool blackToMove);
    static void AIStartByData(unsigned char squares[256], bool blackToMove);
    static void startNetGame(bool mirrored);
    static PositionStruct* Pos() { return &pos; }
    static tag_Search* SearchInstance() { return &Search; }

    static void SetDifficulty(AIDIFFICULTY level);
    static int GetDiffculty() { return m_Difficulty; }
    static void SetThinkOverTime(int seconds) { m_thinkOverTime = seconds; }
    static int GetThinkOverTime() { return m_thinkOverTime; }
    static void SetFirstStepReset(bool reset) { m_bFirstStepReset = reset; }
    static bool GetFirstStepReset() { return m_bFirstStepReset; }

    // Raising and clearing are serialised with the worker's report: once a raise returns,
    // the worker reports to nobody.
    static void setThreadNeedQuit(bool quit);
    // Starts a search for the scene on a detached worker and returns at once.
    static void RequestAISearch(SearchResponder* scene);
    // Called by a scene that is going away: its pending search reports to nobody.
    static void CancelReport(SearchResponder* scene);
    // Blocks until no worker is left (tests, shutdown).
    static void WaitWorkerIdle();
    // The clock of think time and of the one-second minimum; null restores the steady clock.
    static void SetSearchClock(SearchClock* clock);

    static void thread_search_func(SearchResponder* scene);
    static void SearchMain(SearchResponder* scene);
    static int SearchRoot(int depth);
    static int SearchFull(int alpha, int beta, int depth, bool noNull);
    static int SearchQuiesc(int alpha, int beta);
    static int ProbeHash(int alpha, int beta, int depth, int& mv);
    static void RecordHash(int flag, int value, int depth, int mv);
    static void SetBestMove(int mv, int depth);
    static int MvvLva(int mv);
    static bool CompareMvvLva(int a, int b);
    static bool CompareBook(const BookItem& a, const BookItem& b);
    static int SearchBook();
    static int SearchAI_Patch(SearchResponder* scene);

  private:
    static bool Quit() { return s_threadNeedQuit.load(std::memory_order_relaxed); }
    static void RunWorker(SearchResponder* scene, std::uint64_t generation);
};
