#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "atomicfile/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/ZipReader.h"
#include "env/ServerEnv.h"
#include "util/CCrypt.h"
#include "util/ImageConverter.h"
#include "util/PictureCheck.h"
#include "util/Utils.h"

#ifndef ZORO_RES_FILE_KEY
#error "ZORO_RES_FILE_KEY names the resource-file key (see src/util/files.cmake)"
#endif

namespace {

unsigned char g_resFileKey[16];
bool g_resFileKeySet = false;

engine::FileUtils* files() {
    return engine::FileUtils::getInstance();
}

std::string storageBase() {
    std::string base = files()->getSDCardPath();
    return base.empty() ? files()->getWritablePath() : base;
}

// Absolute names and ".." components would reach outside the target folder.
bool isSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Defaults of the unpacking limits: far above any resource package, far below what fills a
// device.
uint64_t g_unzipTotalLimit = 256ull << 20;
uint64_t g_unzipEntryLimit = 64ull << 20;
uint64_t g_unzipCountLimit = 10'000;

constexpr char kStagingPrefix[] = ".unzip.";

// A uniquely named folder inside the target, removed with whatever is left in it; beside it,
// made when first needed, the folder that keeps the target's replaced files until the whole
// archive is in place.
class StagingDir {
  public:
    explicit StagingDir(const std::string& dest) {
        removeStale(dest);
        static std::atomic<unsigned> serial{0};
        for (int attempt = 0; attempt < 16 && m_path.empty(); ++attempt) {
            std::string dir = dest + kStagingPrefix + std::to_string(::getpid()) + "." +
                              std::to_string(serial.fetch_add(1));
            if (::mkdir(dir.c_str(), 0777) == 0) {
                m_path = dir + "/";
                m_kept = dir + ".old/";
            }
        }
    }
    ~StagingDir() {
        if (!m_path.empty()) files()->removeDirectory(m_path);
        if (m_keptMade) files()->removeDirectory(m_kept);
    }
    bool ok() const { return !m_path.empty(); }
    // Ends with "/".
    const std::string& path() const { return m_path; }

    // Makes the staged files' data durable: one sync of their file system, not one per file.
    bool syncStaged() const {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::syncfs(fd) == 0;
        ::close(fd);
        return ok;
    }

    // Folders are made and files renamed into dest, in archive order. When any step fails,
    // every step before it is undone (made folders removed, added files removed, replaced
    // files put back): the target is left as it was.
    bool moveInto(const std::string& dest, const std::vector<std::pair<std::string, bool>>& names) {
        std::vector<Step> done;
        std::set<std::string> touched;  // folders whose entries changed
        bool ok = true;
        for (const auto& [name, folder] : names) {
            ok = folder ? makeFolders(dest, name.substr(0, name.size() - 1), done, touched)
                        : placeFile(dest, name, done, touched);
            if (!ok) break;
        }
        if (!ok) undo(done);
        for (const std::string& dir : touched) atomicfile::syncFolder(dir);
        return ok;
    }

  private:
    struct Step {
        enum Kind { MadeFolder, AddedFile, ReplacedFile } kind;
        std::string target;
        std::string kept;  // where the replaced file waits
    };

    // Each missing folder of the path in turn, so that undoing removes exactly those.
    static bool makeFolders(const std::string& dest, const std::string& name,
                            std::vector<Step>& done, std::set<std::string>& touched) {
        for (size_t pos = name.find('/');; pos = name.find('/', pos + 1)) {
            const std::string dir = dest + name.substr(0, pos);
            struct stat st {};
            if (::lstat(dir.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) return false;  // a file (or link) stands there
            } else {
                if (::mkdir(dir.c_str(), 0755) != 0) return false;
                done.push_back({Step::MadeFolder, dir, {}});
                touched.insert(atomicfile::folderOf(dir));
            }
            if (pos == std::string::npos) return true;
        }
    }

    bool placeFile(const std::string& dest, const std::string& name, std::vector<Step>& done,
                   std::set<std::string>& touched) {
        const std::string target = dest + name;
        struct stat st {};
        Step step{Step::AddedFile, target, {}};
        if (::lstat(target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) return false;  // a file never replaces a folder
            // A second name for the old file keeps it while the new one takes its place in one
            // rename, so the target never lacks the file.
            if (!m_keptMade) m_keptMade = ::mkdir(m_kept.c_str(), 0700) == 0;
            if (!m_keptMade) return false;
            step = {Step::ReplacedFile, target, m_kept + std::to_string(done.size())};
            if (::link(target.c_str(), step.kept.c_str()) != 0) return false;
        }
        if (std::rename((m_path + name).c_str(), target.c_str()) != 0) {
            if (step.kind == Step::ReplacedFile) ::unlink(step.kept.c_str());
            return false;
        }
        done.push_back(std::move(step));
        touched.insert(atomicfile::folderOf(target));
        return true;
    }

    static void undo(const std::vector<Step>& done) {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            switch (it->kind) {
                case Step::MadeFolder:
                    ::rmdir(it->target.c_str());
                    break;
                case Step::AddedFile:
                    ::unlink(it->target.c_str());
                    break;
                case Step::ReplacedFile:
                    std::rename(it->kept.c_str(), it->target.c_str());
                    break;
            }
        }
    }

    // Folders of unpackings that were killed before they finished ("<prefix><pid>.<n>" of a
    // process that is gone, and its ".old" beside it).
    static void removeStale(const std::string& dest) {
        DIR* dir = ::opendir(dest.c_str());
        if (!dir) return;
        std::vector<std::string> stale;
        const size_t prefixLen = sizeof(kStagingPrefix) - 1;
        while (dirent* e = ::readdir(dir)) {
            const char* name = e->d_name;
            if (std::strncmp(name, kStagingPrefix, prefixLen) != 0) continue;
            char* end = nullptr;
            const long pid = std::strtol(name + prefixLen, &end, 10);
            if (end == name + prefixLen || *end != '.' || pid <= 0 || pid == ::getpid()) continue;
            if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) stale.emplace_back(name);
        }
        ::closedir(dir);
        for (const std::string& name : stale) files()->removeDirectory(dest + name);
    }

    std::string m_path;
    std::string m_kept;
    bool m_keptMade = false;
};

// A staged file: written once into the private staging folder, its data synced with all the
// others before anything moves. An existing name (a second entry of that name) is refused.
bool writeStaged(const std::string& path, engine::ZipReader& zip, std::vector<unsigned char>& chunk,
                 uint64_t limit, uint64_t& size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    int n = 0;
    while (ok &&
           (n = zip.readCurrentEntry(chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) {
        size += static_cast<uint64_t>(n);
        ok = size <= limit;
        for (size_t off = 0; ok && off < static_cast<size_t>(n);) {
            const ssize_t w = ::write(fd, chunk.data() + off, static_cast<size_t>(n) - off);
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            if (ok) off += static_cast<size_t>(w);
        }
    }
    if (n < 0) ok = false;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// A replaced file is never seen half written, even after a crash.
bool writeAll(const unsigned char* buf, size_t len, const char* path) {
    return atomicfile::replaceFile(path, buf, len);
}

}  // namespace

const unsigned char* Utils::getResFileKey() {
    if (!g_resFileKeySet) {
        static_assert(sizeof(ZORO_RES_FILE_KEY) == 17, "the resource-file key has 16 bytes");
        std::memcpy(g_resFileKey, ZORO_RES_FILE_KEY, 16);
        g_resFileKeySet = true;
    }
    return g_resFileKey;
}

bool Utils::setResFileKey(const std::string& key) {
    if (key.size() != 16) return false;
    std::memcpy(g_resFileKey, key.data(), 16);
    g_resFileKeySet = true;
    return true;
}

std::string Utils::getWritableDir(const char* name) {
    std::string dir = storageBase() + WRITEABLE_ROOT_DIR;
    if (name) dir += std::string(name) + "/";
    files()->createDirectory(dir);
    return dir;
}

std::string Utils::getOldWritableDir(const char* name) {
    std::string dir = files()->getPreviousVersionPath();
    if (name) dir += std::string(name) + "/";
    files()->createDirectory(dir);
    return dir;
}

bool Utils::isFileExist(const char* path, bool checkImage) {
    if (!path) return false;
    // A directory opens too, and must never be taken for an empty file and removed.
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bool empty = std::fgetc(f) == EOF;
    std::fclose(f);
    if (empty) {
        deleteFile(path);
        return false;
    }
    if (checkImage) {
        // A picture cut short keeps a good header: only decoding it to the end tells.
        engine::Image image;
        if (!image.initWithImageFile(path) || !PictureCheck::decodesWhole(path) ||
            !engine::Sprite::create(path)) {
            deleteFile(path);
            return false;
        }
    }
    return true;
}

bool Utils::deleteFile(const char* path) {
    return path && ::unlink(path) == 0;
}

bool Utils::copyFile(const char* from, const char* to) {
    if (!from || !to) return false;
    FILE* in = std::fopen(from, "rb");
    if (!in) return false;
    atomicfile::Writer out(to);
    unsigned char buf[8192];
    bool ok = out.isOpen();
    size_t n;
    while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) ok = out.write(buf, n);
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    return ok && out.commit();
}

bool Utils::saveToFile(const unsigned char* buf, size_t len, const char* path) {
    if (!buf || !path || len < 4) return false;
    return writeAll(buf, len, path);
}

bool Utils::saveToImageFile(const unsigned char* buf, size_t len, const char* path) {
    if (!buf || !path || len < 4) return false;
    // A broken or empty file is removed by the check itself.
    if (isFileExist(path, true)) deleteFile(path);
    // True only when a picture was written.
    if (isGif(buf, len)) return gifToJpgFile(buf, path) && isFileExist(path);
    if (isBmp(buf, len)) return bmpToJpgFile(buf, len, path) && isFileExist(path);
    if (isPng(buf, len) || isJpg(buf, len) || isTiff(buf, len) || isWebp(buf, len))
        return writeAll(buf, len, path);
    return false;
}

bool Utils::storePicture(const std::vector<char>& bytes, const std::string& path) {
    const auto* buf = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t len = bytes.size();
    bool stored = false;
    if (isGif(buf, len) || isBmp(buf, len)) {
        stored = saveToImageFile(buf, len, path.c_str());  // converted, which reads it whole
    } else if (isPng(buf, len) || isJpg(buf, len) || isTiff(buf, len) || isWebp(buf, len)) {
        // Decoded once, from the temporary file, before it replaces what the path held.
        atomicfile::Writer out(path);
        stored = out.write(buf, len) && PictureCheck::decodesWhole(out.tempPath()) && out.commit();
    }
    // An older picture at the path of a body that is none would be taken for this one.
    if (!stored) ::unlink(path.c_str());
    return stored;
}

bool Utils::bmpToJpgFile(const unsigned char* buf, size_t len, const char* path) {
    if (!buf || !path) return false;
    return ImageConverter::Bmp2Jpeg(buf, len, path);
}

bool Utils::gifToJpgFile(const unsigned char* buf, const char* path) {
    return buf && path;
}

bool Utils::isGif(const unsigned char* b, size_t len) {
    return b && len >= 7 && std::memcmp(b, "GIF", 3) == 0;
}

bool Utils::isBmp(const unsigned char* b, size_t len) {
    return b && len >= 5 && b[0] == 'B' && b[1] == 'M';
}

bool Utils::isPng(const unsigned char* b, size_t len) {
    static const unsigned char sig[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    return b && len >= 9 && std::memcmp(b, sig, 8) == 0;
}

bool Utils::isJpg(const unsigned char* b, size_t len) {
    return b && len >= 5 && b[0] == 0xFF && b[1] == 0xD8;
}

bool Utils::isTiff(const unsigned char* b, size_t len) {
    return b && len >= 5 &&
           (std::memcmp(b, "II\x2A\x00", 4) == 0 || std::memcmp(b, "MM\x00\x2A", 4) == 0);
}

bool Utils::isWebp(const unsigned char* b, size_t len) {
    return b && len >= 13 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WEBP", 4) == 0;
}

bool Utils::readFromFile(std::vector<unsigned char>& bytes, const char* path) {
    bytes.clear();
    if (!path) return false;
    // The file the engine reads: a relative name is looked up in its search paths.
    const std::string full = files()->fullPathForFilename(path);
    struct stat st {};
    if (full.empty() || ::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    bytes = files()->getDataFromFile(full);
    return bytes.size() == static_cast<size_t>(st.st_size);
}

std::vector<std::string> Utils::getFilesInDir(const char* path) {
    std::vector<std::string> names;
    if (!path) return names;
    DIR* dir = ::opendir(path);
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    return names;
}

void Utils::setUnCompressEntryCountLimit(uint64_t entries) {
    g_unzipCountLimit = entries;
}

uint64_t Utils::getUnCompressEntryCountLimit() {
    return g_unzipCountLimit;
}

void Utils::setUnCompressLimits(uint64_t totalBytes, uint64_t entryBytes) {
    g_unzipTotalLimit = totalBytes;
    g_unzipEntryLimit = entryBytes;
}

uint64_t Utils::getUnCompressTotalLimit() {
    return g_unzipTotalLimit;
}

uint64_t Utils::getUnCompressEntryLimit() {
    return g_unzipEntryLimit;
}

bool Utils::unCompressFile(const char* zipPath, const char* destDir) {
    if (!zipPath || !destDir) return false;
    engine::ZipReader zip;
    if (!zip.open(zipPath)) return false;
    // The count the central directory announces, before anything is written.
    const long count = zip.getEntryCount();
    if (count < 0 || static_cast<uint64_t>(count) > g_unzipCountLimit) return false;
    std::string dest(destDir);
    if (!dest.empty() && dest.back() != '/') dest += '/';

    // Everything is unpacked beside the target first and moved into place only when every
    // entry passed, so a refused archive leaves nothing behind.
    StagingDir staging(dest);
    if (!staging.ok()) return false;
    const uint64_t totalLimit = g_unzipTotalLimit;
    const uint64_t entryLimit = g_unzipEntryLimit;
    uint64_t total = 0;
    std::vector<std::pair<std::string, bool>> unpacked;  // name, is a folder
    std::unordered_set<std::string> seen;                // names without a folder's "/"
    std::vector<unsigned char> chunk(8192);
    for (long i = 0; i < count; ++i) {
        std::string name;
        if (!zip.getCurrentEntryName(name)) break;  // an unreadable header ends the walk
        if (name.size() > 512 || !isSafeEntryName(name)) return false;
        // A link would be unpacked as a file holding its text (or, followed, lead elsewhere).
        if (zip.isCurrentEntryLink()) return false;
        const bool folder = name.back() == '/';
        // Two entries of one name (a file and a folder of one name too) cannot both be placed.
        if (!seen.insert(folder ? name.substr(0, name.size() - 1) : name).second) return false;
        const std::string target = staging.path() + name;
        if (folder) {
            if (!files()->createDirectory(target)) return false;
            unpacked.emplace_back(name, true);
        } else {
            // The sizes the archive states are checked first, then the bytes that come out.
            const long long declared = zip.getCurrentEntrySize();
            if (declared < 0 || static_cast<uint64_t>(declared) > entryLimit ||
                static_cast<uint64_t>(declared) > totalLimit - total)
                return false;
            // A folder the target already has holds entries even without an entry of its own.
            const size_t slash = name.find_last_of('/');
            if (slash != std::string::npos) {
                const std::string parent = name.substr(0, slash);
                if (!files()->isDirectoryExist(staging.path() + parent) &&
                    files()->isDirectoryExist(dest + parent) &&
                    !files()->createDirectory(staging.path() + parent))
                    return false;
            }
            if (!zip.openCurrentEntry()) return false;
            uint64_t size = 0;
            bool ok =
                writeStaged(target, zip, chunk, std::min(entryLimit, totalLimit - total), size);
            // A damaged entry fails its check when it is closed.
            ok = zip.closeCurrentEntry() && ok;
            if (!ok) return false;
            total += size;
            unpacked.emplace_back(name, false);
        }
        if (i + 1 < count && zip.goToNextEntry() != engine::ZipReader::Step::Moved) return false;
    }
    return staging.syncStaged() && staging.moveInto(dest, unpacked);
}

std::string Utils::getResPath(const char* name) {
    if (!name) return "";
    std::string downloaded = getWritableDir(nullptr) + "Resources/" + name;
    struct stat st {};
    if (::stat(downloaded.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return downloaded;
    return files()->fullPathForFilename(name);
}

void Utils::getResConfContent(const char* name, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (!name) return;
    const std::string path = getResPath(name);
    std::vector<unsigned char> stored =
        path.empty() ? std::vector<unsigned char>() : files()->getDataFromFile(path);
    const std::string n(name);
    if (path.find(".ZorOdari/") != std::string::npos && n.find('/') == std::string::npos &&
        stringEndsWith(n, ".conf")) {
        decryptBytes(stored, bytes, getResFileKey());
        return;
    }
    bytes = std::move(stored);
}

bool Utils::stringEndsWith(const std::string& text, const std::string& suffix) {
    return text.ends_with(suffix);
}

bool Utils::encryptBytes(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                         const unsigned char* key) {
    out.clear();
    if (!key) return false;
    CCrypt crypt;
    crypt.SetArith(0, 0);
    crypt.SetKey(key, 16);
    const int n = static_cast<int>(in.size());
    const int size = crypt.FindEncryptSize(n);
    if (size <= 0) return false;
    out.resize(static_cast<size_t>(size));
    int outLen = 0;
    crypt.Encrypt(in.data(), n, out.data(), outLen);
    out.resize(static_cast<size_t>(outLen));
    return true;
}

bool Utils::decryptBytes(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                         const unsigned char* key) {
    out.clear();
    if (!key || in.size() > static_cast<size_t>(INT32_MAX)) return false;
    CCrypt crypt;
    crypt.SetArith(0, 0);
    crypt.SetKey(key, 16);
    std::vector<unsigned char> plain(in.size());
    int outLen = static_cast<int>(plain.size());
    if (!crypt.Decrypt(in.data(), static_cast<int>(in.size()), plain.data(), outLen)) return false;
    plain.resize(static_cast<size_t>(outLen));
    out = std::move(plain);
    return true;
}
