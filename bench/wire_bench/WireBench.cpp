// Encode and decode of a sit-down reply with 2 players and 10 onlookers: throughput, and heap
// allocations per operation (counted by replacing the global operator new).
#include <benchmark/benchmark.h>

#include <string>

#include "CountingNew.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariZoneProto.h"

namespace {

using ZorOdariCommProto::TPlayerInfo;
using ZorOdariZoneProto::TResponseSitDown;

// Measures writing and reading one fixed TResponseSitDown, with the stream or the record either
// kept across iterations or built anew in each. player() fills one entry from its index and
// sitDown() assembles the reply, so every benchmark works on the same content. Each benchmark
// reads g_allocs after its setup and again after the loop, and divides the difference by the
// iterations. The decoders read straight from the buffer of an output stream that must stay alive
// through the loop.
TPlayerInfo player(int i) {
    TPlayerInfo p;
    p.tUserID.uUin = 2000000000u + static_cast<unsigned>(i) * 7919u;
    // The fixed part has 31 characters and i % 10 adds one digit, so the id is 32 long for every
    // player. Players 10 and 11 therefore share the ids of 0 and 1; uUin still tells them apart.
    p.tUserID.sOpenID = "8F3A9C1D2E4B5F60718293A4B5C6D7E" + std::to_string(i % 10);
    p.tUserID.iOpenPlatType = 1;
    p.tUserID.iMobilePlatType = 2;
    p.sName = "\xe6\xa3\x8b\xe5\x8f\x8b" + std::to_string(i);  // two Chinese characters
    p.sHeadUrl = "http://head.example.invalid/avatar/" + std::to_string(100000 + i) + "/100";
    p.lPoints = 1200 + i * 37;
    p.iWinCount = 150 + i;
    p.iLoseCount = 90 + i;
    p.iEqualCount = 12;
    p.iRank = 5;
    p.iRankWin = 40;
    p.iRankLose = 30;
    p.iRankEqual = 3;
    p.iTotalWin = 190;
    p.iTotalLose = 120;
    p.iTotalEqual = 15;
    // The split at 2 matches sitDown(), which seats players 0 and 1 and makes the rest onlookers.
    p.ePlayerStatus = i < 2 ? 2 : 0;
    p.iRankPoint = 1650;
    p.iWeeklyWinCount = 9;
    p.stPVEInfo.iCurrentPVELevel = 23;
    p.stPVEInfo.vecLevelInfo.resize(3);
    for (int k = 0; k < 3; ++k) {
        p.stPVEInfo.vecLevelInfo[k].iLevelID = 20 + k;
        p.stPVEInfo.vecLevelInfo[k].iStepNum = 31 + k;
    }
    p.iContinuousWin = 2;
    p.stBarrierInfo.iCurrentLevel = 7;
    p.stBarrierInfo.lUpdateTime = 1766000000;
    p.stItemList.vecItems.resize(2);
    p.stItemList.vecItems[0].iItemID = 1001;
    p.stItemList.vecItems[0].iItemCount = 3;
    p.stItemList.vecItems[1].iItemID = 1002;
    p.stItemList.vecItems[1].iItemCount = 1;
    return p;
}

TResponseSitDown sitDown() {
    TResponseSitDown r;
    r.shZoneID = 1;
    r.shTableID = 213;
    r.shTablePos = 4;
    r.shSeatID = 1;
    for (int i = 0; i < 2; ++i) r.vecPlayers.push_back(player(i));
    // The index runs on from the seated players, so onlookers are 2 to 11 and get uUin values of
    // their own.
    for (int i = 2; i < 12; ++i) r.vecViewers.push_back(player(i));
    r.stWatched.uUin = r.vecPlayers[0].tUserID.uUin;
    r.stWatched.iOpenPlatType = 1;
    return r;
}

void BM_EncodeSitDown(benchmark::State& state) {
    TResponseSitDown r = sitDown();
    nuv::KroOutputStream<nuv::BufferWriter> os;
    // Taken after the record is built, so that its strings and lists are not counted. Allocations
    // made while the stream first grows do count, spread over the iterations.
    unsigned long long allocs = g_allocs;
    for (auto _ : state) {
        // Without this each pass would append to the last, and getLength() below would no longer
        // be the size of one reply.
        os.reset();
        r.writeTo(os);
        benchmark::DoNotOptimize(os.getBuffer());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * os.getLength());
    state.counters["bytes"] = os.getLength();
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(g_allocs - allocs) / state.iterations());
}
BENCHMARK(BM_EncodeSitDown);

// A new stream per request, as the session builds them.
void BM_EncodeSitDownFreshStream(benchmark::State& state) {
    TResponseSitDown r = sitDown();
    // The stream dies with each iteration, so its length is carried out for the byte count after
    // the loop.
    unsigned len = 0;
    unsigned long long allocs = g_allocs;
    for (auto _ : state) {
        nuv::KroOutputStream<nuv::BufferWriter> os;
        r.writeTo(os);
        len = os.getLength();
        benchmark::DoNotOptimize(os.getBuffer());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * len);
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(g_allocs - allocs) / state.iterations());
}
BENCHMARK(BM_EncodeSitDownFreshStream);

// Into a fresh record each time, as the session decodes replies.
void BM_DecodeSitDown(benchmark::State& state) {
    nuv::KroOutputStream<nuv::BufferWriter> os;
    sitDown().writeTo(os);
    // Read after the encoding above, so only decoding is counted.
    unsigned long long allocs = g_allocs;
    for (auto _ : state) {
        nuv::KroInputStream<nuv::BufferReader> is(os.getBuffer(), os.getLength());
        TResponseSitDown r;
        r.readFrom(is);
        benchmark::DoNotOptimize(r.vecViewers.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * os.getLength());
    state.counters["allocs/decode"] =
        benchmark::Counter(static_cast<double>(g_allocs - allocs) / state.iterations());
}
BENCHMARK(BM_DecodeSitDown);

// Into the same record again: lists and strings keep their storage.
void BM_DecodeSitDownReused(benchmark::State& state) {
    nuv::KroOutputStream<nuv::BufferWriter> os;
    sitDown().writeTo(os);
    // Declared outside the loop: the first decode fills an empty record and its allocations are
    // averaged in, so the figure falls towards the steady cost as iterations grow.
    TResponseSitDown r;
    unsigned long long allocs = g_allocs;
    for (auto _ : state) {
        nuv::KroInputStream<nuv::BufferReader> is(os.getBuffer(), os.getLength());
        r.readFrom(is);
        benchmark::DoNotOptimize(r.vecViewers.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * os.getLength());
    state.counters["allocs/decode"] =
        benchmark::Counter(static_cast<double>(g_allocs - allocs) / state.iterations());
}
BENCHMARK(BM_DecodeSitDownReused);

}  // namespace
