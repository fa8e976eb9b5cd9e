// Applying a bsdiff 4 patch between two 50 MB files: our patcher beside Debian's bspatch on the
// same files, each run in a process of its own so that its time and peak memory (maximum
// resident set) are its alone. The pair is made at start: a random base, and a new file with
// scattered edits, small insertions and deletions and one inserted 1 MB block; the patch
// is written in the shape bsdiff gives (diff bytes mostly zero, insertions as extra bytes).
// Debian's bsdiff itself would need about 17 bytes of memory per input byte and minutes.
#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "util/BsPatch.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr size_t kSize = 50u << 20;

// Eight bytes, lowest first, with the sign in the top bit instead of two's complement: -5 is
// written as 05, six zero bytes, 80.
void putOffset(Bytes& out, int64_t v) {
    uint64_t m = static_cast<uint64_t>(v < 0 ? -v : v);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(m >> (8 * i)));
    if (v < 0) out.back() |= 0x80;
}

Bytes bz2(const Bytes& in) {
    // Room for bzip2's worst case, 1% growth plus 600 bytes. The call replaces cap with the real
    // length.
    unsigned int cap = static_cast<unsigned int>(in.size() + in.size() / 100 + 600);
    Bytes out(cap);
    char none = 0;
    // bzlib refuses a null source, which data() may return for an empty vector.
    char* src = in.empty() ? &none : reinterpret_cast<char*>(const_cast<unsigned char*>(in.data()));
    if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &cap, src,
                                 static_cast<unsigned int>(in.size()), 9, 0, 0) != BZ_OK)
        std::abort();
    out.resize(cap);
    return out;
}

void writeFile(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

struct Files {
    std::string dir, oldPath, patchPath, newPath;
    Bytes expected;
};

const Files& files() {
    // Built once on the first call; main makes that call before the benchmarks, so the cost stays
    // out of the timings.
    static const Files f = [] {
        Files out;
        out.dir = (std::filesystem::temp_directory_path() / "zoro_bspatch_bench").string();
        std::filesystem::create_directories(out.dir);
        out.oldPath = out.dir + "/old";
        out.patchPath = out.dir + "/patch";
        out.newPath = out.dir + "/new";
        std::mt19937 rng(2024);
        Bytes old(kSize);
        for (auto& c : old) c = static_cast<unsigned char>(rng());
        Bytes ctrl, diff, extra, fresh;
        fresh.reserve(kSize + (2u << 20));
        size_t oldPos = 0;
        bool bigInserted = false;
        while (oldPos < old.size()) {
            // Blocks hold 200,000 to 1,999,999 bytes, cut short at the end of the old file.
            const size_t x = std::min<size_t>(old.size() - oldPos, 200000 + rng() % 1800000);
            for (size_t i = 0; i < x; ++i) {
                // About one edited byte in 4,000, as a rebuilt package has.
                unsigned char d =
                    (rng() % 4000 == 0) ? static_cast<unsigned char>(1 + rng() % 255) : 0;
                diff.push_back(d);
                // The sum wraps modulo 256: 250 + 10 is stored as 4.
                fresh.push_back(static_cast<unsigned char>(old[oldPos + i] + d));
            }
            size_t y = rng() % 64;
            // Once, past the 25 MiB mark, the small insertion of 0 to 63 bytes is replaced by 1
            // MiB.
            if (!bigInserted && fresh.size() > kSize / 2) {
                y = 1u << 20;
                bigInserted = true;
            }
            for (size_t i = 0; i < y; ++i) {
                unsigned char e = static_cast<unsigned char>(rng());
                extra.push_back(e);
                fresh.push_back(e);
            }
            const int64_t z = static_cast<int64_t>(rng() % 128);
            putOffset(ctrl, static_cast<int64_t>(x));
            putOffset(ctrl, static_cast<int64_t>(y));
            putOffset(ctrl, z);
            // z skips up to 127 old bytes, which are then missing from the new file. In the last
            // round this can step past the end, which just stops the loop.
            oldPos += x + static_cast<size_t>(z);
        }
        Bytes cz = bz2(ctrl), dz = bz2(diff), ez = bz2(extra);
        // The header is 32 bytes: the magic, the packed sizes of the control and diff blocks, and
        // the size of the new file. The extra block's size is not stored, since it runs to the
        // end.
        Bytes patch = {'B', 'S', 'D', 'I', 'F', 'F', '4', '0'};
        putOffset(patch, static_cast<int64_t>(cz.size()));
        putOffset(patch, static_cast<int64_t>(dz.size()));
        putOffset(patch, static_cast<int64_t>(fresh.size()));
        patch.insert(patch.end(), cz.begin(), cz.end());
        patch.insert(patch.end(), dz.begin(), dz.end());
        patch.insert(patch.end(), ez.begin(), ez.end());
        writeFile(out.oldPath, old);
        writeFile(out.patchPath, patch);
        out.expected = std::move(fresh);
        return out;
    }();
    return f;
}

std::string g_self;

// Runs argv in a child; its wall time in seconds and peak resident memory in MB.
bool runChild(std::vector<std::string> args, double& seconds, double& peakMb) {
    std::vector<char*> argv;
    // argv points into args, a by-value copy that lives until the child has been waited for, so
    // args must not change after this.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    // execv returns only on failure. _exit then leaves without running the parent's exit handlers,
    // and status 127 makes runChild return false.
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage ru{};
    // wait4 reports on this one child; getrusage would give the maximum over all children waited
    // for.
    if (pid < 0 || ::wait4(pid, &status, 0, &ru) != pid) return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool sameAsExpected(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Bytes got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return got == files().expected;
}

void run(benchmark::State& state, bool ours) {
    const Files& f = files();
    double peak = 0;
    for (auto _ : state) {
        // Without this an output left by an earlier iteration could pass the final check.
        std::filesystem::remove(f.newPath);
        double seconds = 0;
        std::vector<std::string> args;
        // Our patcher is this same program started again, so both sides pay for a fork and an
        // exec.
        if (ours)
            args = {g_self, "--zoro-apply", f.oldPath, f.newPath, f.patchPath};
        else
            args = {"/usr/bin/bspatch", f.oldPath, f.newPath, f.patchPath};
        if (!runChild(args, seconds, peak)) {
            state.SkipWithError("the patcher failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    // Compared after the loop, outside the measured time; this sees the last iteration's output.
    if (!sameAsExpected(f.newPath)) state.SkipWithError("wrong output");
    state.counters["peak_rss_MB"] = peak;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.expected.size()));
}

void BM_Patch_Ours(benchmark::State& state) {
    run(state, true);
}
void BM_Patch_DebianBspatch(benchmark::State& state) {
    run(state, false);
}
// UseManualTime reports the child's wall time given to SetIterationTime rather than the time spent
// in this process.
BENCHMARK(BM_Patch_Ours)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Patch_DebianBspatch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // The child's role. It is handled first so that the child neither builds the files nor starts
    // the benchmark library.
    if (argc == 5 && std::strcmp(argv[1], "--zoro-apply") == 0) {
        char name[] = "restoreApk";
        char* args[] = {name, argv[2], argv[3], argv[4]};
        return bspatch(4, args);
    }
    // run needs this path to start the program again, so it is set before the benchmarks.
    g_self = std::filesystem::read_symlink("/proc/self/exe").string();
    files();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(files().dir);
    return 0;
}
