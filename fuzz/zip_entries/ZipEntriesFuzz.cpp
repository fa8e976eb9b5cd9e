// Downloaded archives are unpacked entry by entry (Utils::unCompressFile): any bytes must
// unpack or be refused cleanly, and nothing may land outside the destination folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "util/Utils.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path work =
        fs::temp_directory_path() / ("zoro_zip_entries_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(work, ec);
    const fs::path dest = work / "out";
    fs::create_directories(dest);
    const fs::path zip = work / "in.zip";
    {
        std::ofstream out(zip, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Utils::unCompressFile(zip.c_str(), (dest.string() + "/").c_str());
    // Only the archive and the destination may be in the work folder, and below the
    // destination only plain folders and files.
    for (const auto& e : fs::directory_iterator(work))
        if (e.path() != zip && e.path() != dest) std::abort();
    for (const auto& e : fs::recursive_directory_iterator(dest))
        if (e.is_symlink() || !(e.is_regular_file() || e.is_directory())) std::abort();
    fs::remove_all(work, ec);
    return 0;
}
