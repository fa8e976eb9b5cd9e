/*
 * Picks the computer's move by iterative deepening alpha-beta search on one static position, and
 * runs that search on a detached worker thread. A request registers a worker under the mutex;
 * RunWorker calls SearchMain, which tries the opening book first and then SearchRoot at growing
 * depths, with SearchFull below it and SearchQuiesc at the leaves. The chosen move is left in
 * Search.bestMove and the scene is told through setResponseMove. Position, hash table, history and
 * killers are shared statics, so one search at a time may use them, and set-up calls wait until
 * the running one has left.
 */
#include "xqengine/CXQAI.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

using cf = constFunc;

PositionStruct CXQAI::pos;
tag_Search CXQAI::Search;
int CXQAI::m_Difficulty = 1;
int CXQAI::m_thinkOverTime = 1;
bool CXQAI::m_bFirstStepReset = false;
std::atomic<bool> CXQAI::s_threadNeedQuit{false};
std::int64_t CXQAI::m_nodeCount = 0;
int CXQAI::m_depthReached = 0;

namespace {

// MVV/LVA weight by piece code (0 empty).
constexpr int kMvvLva[32] = {
    0, 0, 0, 0, 0, 0, 0, 0,  //
    5, 1, 1, 3, 4, 3, 2, 0,  // red
    5, 1, 1, 3, 4, 3, 2, 0,  // black
    0, 0, 0, 0, 0, 0, 0, 0,  //
};

// The worker's bookkeeping. `generation` numbers the requests; only the worker of the newest
// one may report or clear the quit flag, so a worker still waiting out its second when the
// next search starts stays silent. Reporting happens under the mutex, and so do raising the
// quit flag and cancelling a scene: the two never interleave.
struct WorkerState {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t generation = 0;
    // The scene waiting for the answer; null once it has been told or has cancelled.
    SearchResponder* target = nullptr;
    bool searching = false;  // a worker is inside SearchMain
    // Counts workers in their closing pause too, so it can exceed 1 while `searching` speaks for
    // the newest.
    int workers = 0;         // workers not yet ended
};

WorkerState& worker() {
    static WorkerState state;
    return state;
}

std::atomic<SearchClock*> g_clock{nullptr};

// Falls back to the steady clock as long as no other clock has been set.
SearchClock& searchClock() {
    SearchClock* c = g_clock.load(std::memory_order_acquire);
    return c ? *c : SteadySearchClock::Instance();
}

std::int64_t g_searchStartMs = 0;

// Pseudo-random draws share the process-wide 48-bit generator.
inline int jitter() {
    // The difference of two draws from 0..15 lies in -15..15, centred on 0, with small values the
    // likeliest.
    return static_cast<int>(lrand48() & 15) - static_cast<int>(lrand48() & 15);
}

PositionStruct g_mirror;  // for book lookups of the mirrored position

// Captures, highest MVV/LVA first. The weights are worked out once and sorted with the moves;
// the comparisons, and so the order, are those of sorting the moves by CompareMvvLva.
void sortByMvvLva(int* mvs, int n) {
    std::uint32_t keyed[MAX_GEN_MOVES];
    const std::uint8_t* squares = CXQAI::pos.m_squares;
    for (int i = 0; i < n; ++i) {
        const int mv = mvs[i];
        // The captured piece counts eightfold, so the attacker only decides between equal victims:
        // victim 4 taken by attacker 2 gives 4 * 8 - 2 = 30, by attacker 1 gives 31.
        const int weight = (kMvvLva[squares[mv >> 8] & 31] << 3) - kMvvLva[squares[mv & 255] & 31];
        // Weights run from -5 to 40; adding 64 keeps them positive, so the upper half compares
        // correctly as unsigned. The move needs the lower 16 bits, source in the low byte and
        // destination in the high one.
        keyed[i] = (static_cast<std::uint32_t>(weight + 64) << 16) | static_cast<std::uint32_t>(mv);
    }
    std::sort(keyed, keyed + n,
              [](std::uint32_t a, std::uint32_t b) { return (a >> 16) > (b >> 16); });
    for (int i = 0; i < n; ++i) mvs[i] = static_cast<int>(keyed[i] & 0xffff);
}

}  // namespace

bool constFunc::CompareHistory(int a, int b) {
    return CXQAI::Search.history[a] > CXQAI::Search.history[b];
}

// ---- move picker

void SortStruct::Init(int mvHash) {
    // The killers are those of the current distance, so Init has to run before the first move of
    // the node is made.
    hashMove = mvHash;
    killer1 = CXQAI::Search.killers[CXQAI::pos.m_distance][0];
    killer2 = CXQAI::Search.killers[CXQAI::pos.m_distance][1];
    phase = 0;
    index = 0;
    count = 0;
}

int SortStruct::Next() {
    return NextFor(CXQAI::pos, CXQAI::Search);
}

// Hands out moves in stages so that a cutoff by the hash move or a killer saves generating and
// sorting the rest. Each call resumes at `phase`; a stage with nothing to offer falls through to
// the next, and 0 means the moves are used up. Callers still have to check the result of MakeMove.
int SortStruct::NextFor(const PositionStruct& position, const tag_Search& search) {
    switch (phase) {
        case 0:
            phase = 1;
            if (hashMove != 0) return hashMove;
            [[fallthrough]];
        case 1:
            phase = 2;
            // A killer was stored at another node of the same distance and may be impossible here,
            // hence the legality test. The comparison with the hash move avoids searching it
            // twice.
            if (killer1 != hashMove && killer1 != 0 && position.LegalMove(killer1)) return killer1;
            [[fallthrough]];
        case 2:
            phase = 3;
            if (killer2 != hashMove && killer2 != 0 && position.LegalMove(killer2)) return killer2;
            [[fallthrough]];
        case 3: {
            phase = 4;
            count = position.GenerateMoves(mvs, false);
            index = 0;
            const int* history = search.history;
            std::sort(mvs, mvs + count,
                      [history](int a, int b) { return history[a] > history[b]; });
            [[fallthrough]];
        }
        case 4:
            while (index < count) {
                const int mv = mvs[index++];
                // Skips what the earlier stages have already handed out. A killer that failed the
                // legality test is skipped as well.
                if (mv != hashMove && mv != killer1 && mv != killer2) return mv;
            }
            phase = 5;
            return 0;
        default:
            return 0;
    }
}

// Takes position and tables as arguments in place of the statics. Only the address of `search` is
// kept, so the tables must outlive the picker.
void SortStructTest::InitTest(int mvHash, const PositionStruct& position,
                              const tag_Search& search) {
    hashMove = mvHash;
    killer1 = search.killers[position.m_distance][0];
    killer2 = search.killers[position.m_distance][1];
    phase = 0;
    index = 0;
    count = 0;
    m_search = &search;
}

int SortStructTest::NextTest(const PositionStruct& position) {
    return m_search ? NextFor(position, *m_search) : 0;
}

// ---- set-up and settings

namespace {

// A search still inside SearchMain reads and writes pos: a new position waits until it has
// left. The search is told to quit (its answer belongs to the old position), which also ends
// it quickly; the worker clears the flag again on its way out.
void waitSearchLeftPosition() {
    WorkerState& w = worker();
    std::unique_lock<std::mutex> lock(w.mutex);
    if (!w.searching) return;
    CXQAI::s_threadNeedQuit.store(true);
    searchClock().Wake();
    w.changed.wait(lock, [&w] { return !w.searching; });
}

}  // namespace

void CXQAI::AIStart(bool blackToMove) {
    waitSearchLeftPosition();
    pos.Startup();
    if (blackToMove) {
        pos.ChangeSide();
        pos.SetIrrev();
    }
}

void CXQAI::AIStartByData(unsigned char squares[256], bool blackToMove) {
    waitSearchLeftPosition();
    pos.StartupByData(squares);
    if (blackToMove) {
        pos.ChangeSide();
        pos.SetIrrev();
    }
}

void CXQAI::startNetGame(bool mirrored) {
    waitSearchLeftPosition();
    pos.StartupNetGmae(mirrored);
}

void CXQAI::SetDifficulty(AIDIFFICULTY level) {
    // The level is used directly as the greatest search depth, so 8 means iterations up to depth
    // 8.
    m_Difficulty = std::clamp(static_cast<int>(level), 1, 8);
}

// ---- the worker

void CXQAI::setThreadNeedQuit(bool quit) {
    {
        std::lock_guard<std::mutex> lock(worker().mutex);
        s_threadNeedQuit.store(quit);
    }
    // Ends a pause of the worker early; the flag is already set, so the woken worker sees it.
    if (quit) searchClock().Wake();
}

// Acts only while this scene is the one awaited, so a scene that has been replaced cannot stop
// another's search. Once this returns, the worker does not call the scene any more, because it
// checks `target` under the same mutex before reporting.
void CXQAI::CancelReport(SearchResponder* scene) {
    WorkerState& w = worker();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (scene != nullptr && w.target == scene) {
        w.target = nullptr;
        s_threadNeedQuit.store(true);
        searchClock().Wake();
    }
}

void CXQAI::SetSearchClock(SearchClock* clock) {
    g_clock.store(clock, std::memory_order_release);
}

// The threads are detached and cannot be joined; this count is the way to wait for their end.
void CXQAI::WaitWorkerIdle() {
    WorkerState& w = worker();
    std::unique_lock<std::mutex> lock(w.mutex);
    w.changed.wait(lock, [&w] { return w.workers == 0; });
}

void CXQAI::RequestAISearch(SearchResponder* scene) {
    WorkerState& w = worker();
    std::unique_lock<std::mutex> lock(w.mutex);
    if (w.searching) {
        // A previous search still holds pos and Search: stop it before the next one starts.
        s_threadNeedQuit.store(true);
        w.changed.wait(lock, [&w] { return !w.searching; });
    }
    // From here on an older worker still in its pause finds its number outdated and ends without
    // reporting.
    const std::uint64_t generation = ++w.generation;
    w.target = scene;
    s_threadNeedQuit.store(false);
    // Set before the thread exists, so that a set-up or wait call made right after this one
    // already sees the worker. The catch block takes it all back if no thread can be started.
    w.searching = true;
    ++w.workers;
    try {
        std::thread(&CXQAI::RunWorker, scene, generation).detach();
    } catch (const std::system_error&) {
        w.searching = false;
        w.target = nullptr;
        --w.workers;
        w.changed.notify_all();
    }
}

// Runs the search on the calling thread and returns after the report. It neither waits for a
// running search nor clears the quit flag: no other search may be in progress, and a quit raised
// beforehand ends this one at once.
void CXQAI::thread_search_func(SearchResponder* scene) {
    std::uint64_t generation;
    {
        WorkerState& w = worker();
        std::lock_guard<std::mutex> lock(w.mutex);
        generation = ++w.generation;
        w.target = scene;
        w.searching = true;
        ++w.workers;
    }
    RunWorker(scene, generation);
}

void CXQAI::RunWorker(SearchResponder* scene, std::uint64_t generation) {
    WorkerState& w = worker();
    // Must be called with the mutex held, as it changes the shared counters.
    auto end = [&w](bool leaveSearch) {
        if (leaveSearch) w.searching = false;
        --w.workers;
        w.changed.notify_all();
    };
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        // The quit may have come between the request and the start of this thread; pos and Search
        // are then left untouched.
        if (s_threadNeedQuit.load()) {
            if (generation == w.generation) {
                s_threadNeedQuit.store(false);
                w.target = nullptr;
            }
            end(true);
            return;
        }
    }

    SearchClock& clock = searchClock();
    const std::int64_t start = clock.NowMs();
    SearchMain(scene);
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        // Lowered before the pause, so that a new position or request need not wait for the rest
        // of the minimum time.
        w.searching = false;
        w.changed.notify_all();
    }
    // Told to quit, cancelled or overtaken by a newer request: nobody waits for this answer.
    // The check comes before every pause, and a wake that comes between the check and the
    // pause is kept by the clock, so no quit is missed.
    auto unwanted = [&w, generation] {
        std::lock_guard<std::mutex> lock(w.mutex);
        return s_threadNeedQuit.load() || generation != w.generation;
    };
    // A pause may end early, so the remaining time is worked out again on each round. A search
    // that took longer than the minimum does not pause at all.
    for (std::int64_t elapsed = clock.NowMs() - start; elapsed < SEARCH_MIN_MS && !unwanted();
         elapsed = clock.NowMs() - start)
        clock.Pause(SEARCH_MIN_MS - elapsed);

    std::lock_guard<std::mutex> lock(w.mutex);
    if (generation == w.generation && scene != nullptr) {
        if (s_threadNeedQuit.load()) {
            s_threadNeedQuit.store(false);
        } else if (w.target == scene) {
            // Called with the mutex held: the scene must not call back into functions that lock
            // it, such as RequestAISearch or CancelReport, from inside this call.
            scene->setResponseMove(true);
        }
        w.target = nullptr;
    }
    end(false);
}

// ---- the search

int CXQAI::SearchAI_Patch(SearchResponder*) {
    // Zero lets SearchMain go on with the book and the search; any other value would end it there.
    return 0;
}

void CXQAI::SearchMain(SearchResponder* scene) {
    m_nodeCount = 0;
    m_depthReached = 0;
    if (Quit()) return;
    std::memset(Search.history, 0, sizeof(Search.history));
    std::memset(Search.killers, 0, sizeof(Search.killers));
    std::memset(Search.hashTable, 0, sizeof(Search.hashTable));
    SearchClock& clock = searchClock();
    g_searchStartMs = clock.NowMs();
    pos.m_distance = 0;

    if (SearchAI_Patch(scene) != 0) return;

    Search.bestMove = SearchBook();
    if (Search.bestMove != 0 && pos.MakeMove(Search.bestMove)) {
        // A book move is played without searching unless it would repeat the position; then the
        // search decides.
        const bool repeats = pos.RepStatus(3) != 0;
        pos.UndoMakeMove();
        if (!repeats) return;
    }

    int mvs[MAX_GEN_MOVES];
    const int n = pos.GenerateMoves(mvs, false);
    int legal = 0;
    for (int i = 0; i < n; ++i) {
        if (pos.MakeMove(mvs[i])) {
            pos.UndoMakeMove();
            // Leaves some legal move in place even if the search is told to quit before its first
            // depth is done. With a single legal move there is nothing to compare and it is the
            // answer.
            Search.bestMove = mvs[i];
            ++legal;
        }
    }
    if (legal == 1) return;

    // Level 8 starts at depth 4, level 5 at 2, levels 1 to 3 at 1. Each depth tries the best move
    // of the one before first.
    const int first = m_Difficulty >= 4 ? m_Difficulty / 2 : 1;
    for (int depth = first; depth <= m_Difficulty; ++depth) {
        if (Quit()) break;
        const int value = SearchRoot(depth);
        if (Quit()) break;
        m_depthReached = depth;
        if (value > WIN_VALUE || value < -WIN_VALUE) break;
        // Time is looked at only between depths: a depth once begun runs to its end, so the total
        // can exceed the limit.
        if (clock.NowMs() - g_searchStartMs > static_cast<std::int64_t>(m_thinkOverTime) * 1000)
            break;
    }
}

int CXQAI::SearchRoot(int depth) {
    if (Quit()) return MATE_VALUE;
    SortStruct sort;
    sort.Init(Search.bestMove);
    int best = -MATE_VALUE;
    bool first = true;
    for (int mv = sort.Next(); mv != 0 && !Quit(); mv = sort.Next()) {
        if (!pos.MakeMove(mv)) continue;
        // A move that gives check does not use up depth, so forced sequences are followed further.
        const int newDepth = pos.InCheck() ? depth : depth - 1;
        int value;
        if (first) {
            value = -SearchFull(-MATE_VALUE, MATE_VALUE, newDepth, true);
        } else {
            // Later moves only have to prove that they are not better than `best`, for which a
            // window one point wide is enough. The move that beats it is searched again for its
            // exact value.
            value = -SearchFull(-best - 1, -best, newDepth, false);
            if (value > best) value = -SearchFull(-MATE_VALUE, -best, newDepth, true);
        }
        first = false;
        pos.UndoMakeMove();
        if (value > best) {
            Search.bestMove = mv;
            best = value;
            // Varies play between moves of nearly equal value: a best of 40 raised to 46 makes a
            // later move worth 44 lose. Winning and losing scores stay exact, since they encode
            // the distance to mate.
            if (best > -WIN_VALUE && best < WIN_VALUE) best += jitter();
        }
    }
    RecordHash(HASH_PV, best, depth, Search.bestMove);
    SetBestMove(Search.bestMove, depth);
    return best;
}

int CXQAI::SearchFull(int alpha, int beta, int depth, bool noNull) {
    if (Quit()) return MATE_VALUE;
    if (depth <= 0) return SearchQuiesc(alpha, beta);
    ++m_nodeCount;

    // Comes before the hash probe, because repetition depends on the moves played so far and the
    // table knows only the position.
    const int rep = pos.RepStatus(1);
    if (rep != 0) return pos.RepValue(rep);
    if (pos.m_distance >= LIMIT_DEPTH) return pos.Evaluate();

    int mvHash = 0;
    int value = ProbeHash(alpha, beta, depth, mvHash);
    // -MATE_VALUE means that the table has no usable score; mvHash may still hold a move worth
    // trying first.
    if (value > -MATE_VALUE) return value;

    // Passes the turn and searches less deep: if the score still reaches beta, a real move is
    // taken to do so too. The reply is called with noNull set, so two passes never follow each
    // other.
    if (!noNull && !pos.InCheck() && pos.NullOkay()) {
        pos.NullMove();
        value = -SearchFull(-beta, 1 - beta, depth - 3, true);
        pos.UndoNullMove();
        if (value >= beta) return value;
    }

    SortStruct sort;
    sort.Init(mvHash);
    int best = -MATE_VALUE;
    int flag = HASH_ALPHA;
    int bestMove = 0;
    bool first = true;
    for (int mv = sort.Next(); mv != 0 && !Quit(); mv = sort.Next()) {
        if (!pos.MakeMove(mv)) continue;
        const int newDepth = pos.InCheck() ? depth : depth - 1;
        // The child probes its entry first thing: start fetching it now.
        if (newDepth > 0) __builtin_prefetch(&Search.hashTable[pos.m_zobrist.key & HASH_MASK]);
        if (first) {
            value = -SearchFull(-beta, -alpha, newDepth, false);
        } else {
            value = -SearchFull(-alpha - 1, -alpha, newDepth, false);
            // With alpha 20 and beta 60, a result of 35 needs the full window for its exact value,
            // while 70 is a cutoff already. If beta is alpha + 1 no value lies between them and
            // nothing is repeated.
            if (value > alpha && value < beta) value = -SearchFull(-beta, -alpha, newDepth, false);
        }
        first = false;
        pos.UndoMakeMove();
        if (value > best) {
            best = value;
            if (value >= beta) {
                flag = HASH_BETA;
                bestMove = mv;
                break;
            }
            if (value > alpha) {
                flag = HASH_PV;
                bestMove = mv;
                alpha = value;
            }
        }
    }

    // No move could be made, in check or not, which counts as a loss. Adding the distance makes
    // the loser prefer the later mate and the winner the nearer one.
    if (best == -MATE_VALUE) return pos.m_distance - MATE_VALUE;
    RecordHash(flag, best, depth, bestMove);
    // bestMove stays 0 when nothing exceeded alpha, so such a node does not feed history and
    // killers.
    if (bestMove != 0) SetBestMove(bestMove, depth);
    return best;
}

// Plays out captures until the position is quiet, so that no evaluation is taken in the middle of
// an exchange. In check all moves are tried, because the evaluation means little there and a mate
// must be found; otherwise the side to move may decline to capture and keep the plain evaluation
// as its lower bound.
int CXQAI::SearchQuiesc(int alpha, int beta) {
    if (Quit()) return MATE_VALUE;
    ++m_nodeCount;
    const int rep = pos.RepStatus(1);
    if (rep != 0) return pos.RepValue(rep);
    if (pos.m_distance >= LIMIT_DEPTH) return pos.Evaluate();

    int mvs[MAX_GEN_MOVES];
    int n;
    int best;
    if (pos.InCheck()) {
        best = -MATE_VALUE;
        n = pos.GenerateMoves(mvs, false);
        const int* history = Search.history;
        std::sort(mvs, mvs + n, [history](int a, int b) { return history[a] > history[b]; });
    } else {
        best = pos.Evaluate();
        if (best >= beta) return best;
        alpha = std::max(alpha, best);
        n = pos.GenerateMoves(mvs, true);
        sortByMvvLva(mvs, n);
    }
    for (int i = 0; i < n && !Quit(); ++i) {
        if (!pos.MakeMove(mvs[i])) continue;
        const int value = -SearchQuiesc(-beta, -alpha);
        pos.UndoMakeMove();
        if (value > best) {
            if (value >= beta) return value;
            best = value;
            alpha = std::max(alpha, value);
        }
    }
    return best == -MATE_VALUE ? pos.m_distance - MATE_VALUE : best;
}

// Returns a score usable for this window and depth, or -MATE_VALUE. The move is handed back
// whenever both locks match, even if the score is not usable.
int CXQAI::ProbeHash(int alpha, int beta, int depth, int& mv) {
    const HashItem& h = Search.hashTable[pos.m_zobrist.key & HASH_MASK];
    if (h.lock0 != pos.m_zobrist.lock0 || h.lock1 != pos.m_zobrist.lock1) {
        mv = 0;
        return -MATE_VALUE;
    }
    mv = h.move;
    bool mate = false;
    int value = h.value;
    if (value > WIN_VALUE) {
        if (value < BAN_VALUE) return -MATE_VALUE;
        // Mate scores are stored relative to the node and turned back to the root here. MATE_VALUE
        // - 7 found at distance 3 is stored as MATE_VALUE - 4 and reads as MATE_VALUE - 9 at
        // distance 5.
        value -= pos.m_distance;
        mate = true;
    } else if (value < -WIN_VALUE) {
        if (value > -BAN_VALUE) return -MATE_VALUE;
        value += pos.m_distance;
        mate = true;
    }
    // A mate score holds whatever the depth it was found at; others need at least the depth asked
    // for.
    if (h.depth >= depth || mate) {
        // After a cutoff the stored value is a lower bound, and with HASH_ALPHA an upper one, so
        // each counts only on its own side of the window.
        if (h.flag == HASH_BETA) return value >= beta ? value : -MATE_VALUE;
        if (h.flag == HASH_ALPHA) return value <= alpha ? value : -MATE_VALUE;
        return value;
    }
    return -MATE_VALUE;
}

void CXQAI::RecordHash(int flag, int value, int depth, int mv) {
    HashItem& h = Search.hashTable[pos.m_zobrist.key & HASH_MASK];
    // A deeper entry keeps its slot, even when it belongs to another position; equal depth is
    // overwritten.
    if (h.depth > depth) return;
    int stored = value;
    if (value > WIN_VALUE) {
        if (mv == 0 && value <= BAN_VALUE) return;
        stored = value + pos.m_distance;
    } else if (value < -WIN_VALUE) {
        if (mv == 0 && value >= -BAN_VALUE) return;
        stored = value - pos.m_distance;
    }
    h.depth = static_cast<std::uint8_t>(std::clamp(depth, 0, 255));
    h.flag = static_cast<std::uint8_t>(flag);
    h.value = static_cast<std::int16_t>(stored);
    h.move = static_cast<std::uint16_t>(mv);
    h.lock0 = pos.m_zobrist.lock0;
    h.lock1 = pos.m_zobrist.lock1;
}

void CXQAI::SetBestMove(int mv, int depth) {
    // Deeper results weigh more: depth 4 adds 16, depth 2 only 4.
    Search.history[mv & 0xffff] += depth * depth;
    int* killers = Search.killers[std::clamp(pos.m_distance, 0, LIMIT_DEPTH - 1)];
    // Keeps the two killers different, the newest first; if the move was the second one, they
    // change places.
    if (killers[0] != mv) {
        killers[1] = killers[0];
        killers[0] = mv;
    }
}

int CXQAI::MvvLva(int mv) {
    return (kMvvLva[pos.m_squares[cf::DST(mv)] & 31] << 3) -
           kMvvLva[pos.m_squares[cf::SRC(mv)] & 31];
}

bool CXQAI::CompareMvvLva(int a, int b) {
    return MvvLva(a) > MvvLva(b);
}

bool CXQAI::CompareBook(const BookItem& a, const BookItem& b) {
    return a.lock < b.lock;
}

// Draws a book move by weight, or returns 0. The entries must be sorted by lock, since lower_bound
// has to land on the first of a run with equal locks.
int CXQAI::SearchBook() {
    if (Quit()) return 0;
    const int count = std::clamp(Search.bookCount, 0, BOOK_SIZE);
    if (count == 0) return 0;
    const BookItem* begin = Search.book;
    const BookItem* end = Search.book + count;

    bool mirrored = false;
    BookItem probe{pos.m_zobrist.lock1, 0, 0};
    const BookItem* it = std::lower_bound(begin, end, probe, CompareBook);
    if (it == end || it->lock != probe.lock) {
        // The book may hold only one of two mirror-image positions. Moves found this way are
        // mirrored back before use.
        pos.Mirror(g_mirror);
        probe.lock = g_mirror.m_zobrist.lock1;
        it = std::lower_bound(begin, end, probe, CompareBook);
        if (it == end || it->lock != probe.lock) return 0;
        mirrored = true;
    }

    int mvs[MAX_GEN_MOVES];
    int weights[MAX_GEN_MOVES];
    int n = 0;
    int total = 0;
    for (; it != end && it->lock == probe.lock && n < MAX_GEN_MOVES; ++it) {
        const int mv = mirrored ? cf::MIRROR_MOVE(it->move) : it->move;
        // Drops moves that do not fit the position, for example when another position has the same
        // lock.
        if (pos.LegalMove(mv)) {
            mvs[n] = mv;
            weights[n] = it->weight;
            total += it->weight;
            ++n;
        }
    }
    if (total == 0) return 0;
    int r = static_cast<int>(lrand48() % total);
    for (int i = 0; i < n; ++i) {
        // With weights 3 and 1, r is 0 to 3: 0, 1 and 2 go below zero at the first move, 3 only at
        // the second.
        r -= weights[i];
        if (r < 0) return mvs[i];
    }
    return 0;
}
