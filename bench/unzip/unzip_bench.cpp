// Unpacking an archive of 20,000 small entries (a resource package of many little files)
// into a folder that already holds an older copy of every entry, the way an update lands.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zip.h>

#include <filesystem>
#include <string>

#include "util/Utils.h"

namespace {

// Times Utils::unCompressFile on an archive built on the spot, inside a fresh temporary folder
// that is deleted at the end. Building the archive happens before the timed loop, so only
// unpacking is measured. The output folder is not emptied between iterations, so a later pass
// meets the files of the earlier one.
constexpr int kEntries = 20'000;

std::string makeArchive(const std::string& dir) {
    const std::string path = dir + "/many.zip";
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    auto add = [&](const std::string& name, const std::string& data) {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0);
        if (!data.empty()) zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size()));
        zipCloseFileInZip(zf);
    };
    // With empty data no write is made, which leaves a zero-length entry whose trailing slash
    // marks a folder.
    add("res/", "");
    for (int i = 0; i < kEntries; ++i)
        add("res/" + std::to_string(i) + ".conf", "entry " + std::to_string(i));
    zipClose(zf, nullptr);
    return path;
}

void BM_UnpackManySmallEntries(benchmark::State& state) {
    char tmpl[] = "/tmp/zoro_bench_unzip_XXXXXX";
    const std::string root = mkdtemp(tmpl);
    const std::string zip = makeArchive(root);
    const std::string dest = root + "/out/";
    std::filesystem::create_directories(dest);
    // The folder entry counts too: 20,000 files plus "res/" make 20,001.
    Utils::setUnCompressEntryCountLimit(kEntries + 1);
    for (auto _ : state) {
        if (!Utils::unCompressFile(zip.c_str(), dest.c_str())) state.SkipWithError("refused");
    }
    state.counters["entries"] = kEntries + 1;
    std::filesystem::remove_all(root);
}
// Wall time, since file work can wait outside the CPU.
BENCHMARK(BM_UnpackManySmallEntries)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
