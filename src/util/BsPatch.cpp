#include "util/BsPatch.h"

#include <android/log.h>
#include <bzlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "atomicfile/AtomicFile.h"

namespace {

const char* const TAG = "apkRestore";
constexpr int64_t MAX_VALUE = 0x7fffffff;  // sizes and offsets of the format are 32-bit
constexpr size_t IO_CHUNK = 1u << 20;

#define PATCH_LOG(...) __android_log_print(ANDROID_LOG_INFO, TAG, __VA_ARGS__)

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// One bzip2 stream of the patch, read only within its own byte range of the file.
class BlockReader {
  public:
    BlockReader() = default;
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;
    ~BlockReader() {
        if (m_open) BZ2_bzDecompressEnd(&m_bz);
    }

    bool open(const char* path, int64_t offset, int64_t length) {
        m_file.reset(std::fopen(path, "rb"));
        if (!m_file || fseeko(m_file.get(), offset, SEEK_SET) != 0) return false;
        m_left = length;
        std::memset(&m_bz, 0, sizeof m_bz);
        if (BZ2_bzDecompressInit(&m_bz, 0, 0) != BZ_OK) return false;
        m_open = true;
        m_in.resize(64 * 1024);
        return true;
    }

    // Exactly n bytes, or false (stream ended early, damaged, or the file is short).
    bool readExactly(unsigned char* out, size_t n) {
        m_bz.next_out = reinterpret_cast<char*>(out);
        while (n > 0) {
            if (m_ended) return false;
            const unsigned int want = n > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(n);
            m_bz.avail_out = want;
            if (m_bz.avail_in == 0 && m_left > 0) {
                const size_t ask = static_cast<size_t>(
                    m_left < static_cast<int64_t>(m_in.size()) ? m_left : m_in.size());
                const size_t got = std::fread(m_in.data(), 1, ask, m_file.get());
                if (got == 0) return false;
                m_left -= static_cast<int64_t>(got);
                m_bz.next_in = m_in.data();
                m_bz.avail_in = static_cast<unsigned int>(got);
            }
            const bool noMoreInput = m_bz.avail_in == 0 && m_left == 0;
            const int rc = BZ2_bzDecompress(&m_bz);
            const size_t made = want - m_bz.avail_out;
            n -= made;
            if (rc == BZ_STREAM_END) {
                m_ended = true;
            } else if (rc != BZ_OK) {
                return false;
            } else if (made == 0 && noMoreInput) {
                return false;  // truncated stream
            }
        }
        return true;
    }

    // False when the stream was cut short after the bytes taken from it: it neither goes on
    // (data past what the patch needs is allowed, as the format and Debian's bspatch allow it)
    // nor ends whole with its checksum.
    bool notTruncated() {
        unsigned char probe;
        if (m_ended) return true;
        return readExactly(&probe, 1) || m_ended;
    }

  private:
    File m_file;
    bz_stream m_bz{};
    bool m_open = false;
    bool m_ended = false;
    int64_t m_left = 0;
    std::vector<char> m_in;
};

// The new file, built beside its final place and renamed over it once complete.
class Output {
  public:
    explicit Output(const std::string& path) : m_writer(path) { m_buf.reserve(IO_CHUNK); }

    bool isOpen() const { return m_writer.isOpen(); }

    // Room for up to IO_CHUNK bytes at the end of the buffer.
    unsigned char* reserve(size_t n) {
        if (m_buf.size() + n > IO_CHUNK && !flush()) return nullptr;
        const size_t at = m_buf.size();
        m_buf.resize(at + n);
        return m_buf.data() + at;
    }

    bool commit() { return flush() && m_writer.commit(); }

  private:
    bool flush() {
        const bool ok = m_writer.write(m_buf.data(), m_buf.size());
        m_buf.clear();
        return ok;
    }

    atomicfile::Writer m_writer;
    std::vector<unsigned char> m_buf;
};

int corrupt() {
    PATCH_LOG("Corrupt patch\n");
    return 1;
}

// Reads the old file whole: 2 when it cannot be opened or sized, 3 when it cannot be read.
int readOld(const char* path, std::vector<unsigned char>& old) {
    File f(std::fopen(path, "rb"));
    struct stat st {};
    if (!f || ::fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > MAX_VALUE) {
        PATCH_LOG("fopen failed");
        return 2;
    }
    try {
        old.resize(static_cast<size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        PATCH_LOG("fopen failed");
        return 2;
    }
    size_t got = old.empty() ? 0 : std::fread(old.data(), 1, old.size(), f.get());
    if (got != old.size() || std::fclose(f.release()) != 0) {
        PATCH_LOG("seek and malloc error");
        return 3;
    }
    return 0;
}

}  // namespace

int64_t readPatchOffset64(const unsigned char* buf) {
    uint64_t magnitude = buf[7] & 0x7F;
    for (int i = 6; i >= 0; --i) magnitude = (magnitude << 8) | buf[i];
    const int64_t v = static_cast<int64_t>(magnitude);
    return (buf[7] & 0x80) ? -v : v;
}

int readPatchOffset(const unsigned char* buf) {
    const uint32_t low = static_cast<uint32_t>(buf[0]) | static_cast<uint32_t>(buf[1]) << 8 |
                         static_cast<uint32_t>(buf[2]) << 16 | static_cast<uint32_t>(buf[3]) << 24;
    const int64_t v = (buf[7] & 0x80) ? -static_cast<int64_t>(low) : static_cast<int64_t>(low);
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

int bspatch(int argc, char* argv[]) {
    if (argc != 4 || !argv || !argv[1] || !argv[2] || !argv[3]) {
        PATCH_LOG("usage: %s oldfile newfile patchfile\n", argv && argv[0] ? argv[0] : "bspatch");
        return 1;
    }
    const char* oldPath = argv[1];
    const char* newPath = argv[2];
    const char* patchPath = argv[3];

    unsigned char header[32];
    int64_t ctrlLen = 0, diffLen = 0, newSize = 0, patchSize = 0;
    {
        File patch(std::fopen(patchPath, "rb"));
        if (!patch) {
            PATCH_LOG("fopen(%s)", patchPath);
            return 1;
        }
        struct stat st {};
        if (::fstat(fileno(patch.get()), &st) != 0) {
            PATCH_LOG("fopen(%s)", patchPath);
            return 1;
        }
        patchSize = st.st_size;
        if (std::fread(header, 1, 32, patch.get()) != 32) {
            if (std::feof(patch.get())) return corrupt();
            PATCH_LOG("fread(%s)", patchPath);
            return 1;
        }
    }
    if (std::memcmp(header, "BSDIFF40", 8) != 0) return corrupt();
    ctrlLen = readPatchOffset64(header + 8);
    diffLen = readPatchOffset64(header + 16);
    newSize = readPatchOffset64(header + 24);
    if (ctrlLen < 0 || diffLen < 0 || newSize < 0 || ctrlLen > MAX_VALUE || diffLen > MAX_VALUE ||
        newSize > MAX_VALUE || 32 + ctrlLen + diffLen > patchSize)
        return corrupt();

    BlockReader ctrl, diff, extra;
    if (!ctrl.open(patchPath, 32, ctrlLen) || !diff.open(patchPath, 32 + ctrlLen, diffLen) ||
        !extra.open(patchPath, 32 + ctrlLen + diffLen, patchSize - 32 - ctrlLen - diffLen)) {
        PATCH_LOG("BZ2_bzReadOpen, bz2err = %d", BZ_IO_ERROR);
        return 1;
    }

    std::vector<unsigned char> old;
    if (int rc = readOld(oldPath, old)) return rc;
    const int64_t oldSize = static_cast<int64_t>(old.size());

    Output out(newPath);
    if (!out.isOpen()) {
        PATCH_LOG("%s", newPath);
        return 1;
    }

    int64_t newPos = 0, oldPos = 0;
    while (newPos < newSize) {
        unsigned char triple[24];
        if (!ctrl.readExactly(triple, 24)) return corrupt();
        const int64_t x = readPatchOffset64(triple);
        const int64_t y = readPatchOffset64(triple + 8);
        const int64_t z = readPatchOffset64(triple + 16);
        if (x < 0 || y < 0 || x > MAX_VALUE || y > MAX_VALUE || z > MAX_VALUE || z < -MAX_VALUE)
            return corrupt();
        if (newPos + x > newSize) return corrupt();
        for (int64_t done = 0; done < x;) {
            const size_t n = static_cast<size_t>(
                x - done < static_cast<int64_t>(IO_CHUNK) ? x - done : IO_CHUNK);
            unsigned char* dst = out.reserve(n);
            if (!dst) {
                PATCH_LOG("%s", newPath);
                return 1;
            }
            if (!diff.readExactly(dst, n)) return corrupt();
            // Only where the old position lies inside the old file.
            const int64_t from = oldPos + done;
            int64_t lo = from < 0 ? -from : 0;
            int64_t hi = oldSize - from;
            if (hi > static_cast<int64_t>(n)) hi = static_cast<int64_t>(n);
            if (lo < hi) {
                const unsigned char* src = old.data() + from;
                for (int64_t i = lo; i < hi; ++i)
                    dst[i] = static_cast<unsigned char>(dst[i] + src[i]);
            }
            done += static_cast<int64_t>(n);
        }
        newPos += x;
        oldPos += x;
        if (newPos + y > newSize) return corrupt();
        for (int64_t done = 0; done < y;) {
            const size_t n = static_cast<size_t>(
                y - done < static_cast<int64_t>(IO_CHUNK) ? y - done : IO_CHUNK);
            unsigned char* dst = out.reserve(n);
            if (!dst) {
                PATCH_LOG("%s", newPath);
                return 1;
            }
            if (!extra.readExactly(dst, n)) return corrupt();
            done += static_cast<int64_t>(n);
        }
        newPos += y;
        // Stays far from overflow: at most 2^31 per step and one step per 24 control bytes,
        // but a hostile stream may try for ever.
        oldPos += z;
        if (oldPos > (int64_t{1} << 50) || oldPos < -(int64_t{1} << 50)) return corrupt();
    }
    // A patch cut short inside a stream's trailer would still have given every byte: a stream
    // is trusted when it goes on past what was needed or ends whole and checked.
    if (!ctrl.notTruncated() || !diff.notTruncated() || !extra.notTruncated()) return corrupt();
    if (!out.commit()) {
        PATCH_LOG("%s", newPath);
        return 1;
    }
    return 0;
}
