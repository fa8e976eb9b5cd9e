// Package patches are downloaded: any bytes must patch or fail with an answer, never end the
// process, and a success must leave exactly the announced number of bytes.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "util/BsPatch.h"

namespace {
// A file in memory, reached by path like any other.
std::string memFile(const char* name, const void* data, size_t size) {
    int fd = ::memfd_create(name, 0);
    if (fd < 0) std::abort();
    if (size && ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string oldPath = [] {
        unsigned char old[4096];
        for (size_t i = 0; i < sizeof old; ++i) old[i] = static_cast<unsigned char>(i * 7);
        return memFile("old", old, sizeof old);
    }();
    static const std::string dir = [] {
        char tmpl[] = "/tmp/bspatch_fuzz_XXXXXX";
        if (!::mkdtemp(tmpl)) std::abort();
        return std::string(tmpl);
    }();
    const std::string patchPath = memFile("patch", data, size);
    const std::string newPath = dir + "/new";
    std::string o = oldPath, n = newPath, p = patchPath;
    char name[] = "restoreApk";
    char* argv[] = {name, o.data(), n.data(), p.data()};
    const int rc = bspatch(4, argv);
    ::close(std::atoi(patchPath.c_str() + std::strlen("/proc/self/fd/")));
    struct stat st {};
    const bool exists = ::stat(newPath.c_str(), &st) == 0;
    if (rc == 0) {
        if (!exists || size < 32 || st.st_size != readPatchOffset64(data + 24)) std::abort();
        ::unlink(newPath.c_str());
    } else if (exists) {
        std::abort();
    }
    return 0;
}
