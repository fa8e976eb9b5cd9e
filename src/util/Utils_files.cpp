#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/ZipReader.h"
#include "env/ServerEnv.h"
#include "util/CCrypt.h"
#include "util/ImageConverter.h"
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

bool writeAll(const unsigned char* buf, size_t len, const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(buf, 1, len, f) == len;
    ok = std::fclose(f) == 0 && ok;
    return ok;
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
        engine::Image image;
        if (!image.initWithImageFile(path) || !engine::Sprite::create(path)) {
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
    FILE* out = std::fopen(to, "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    unsigned char buf[8192];
    bool ok = true;
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        if (std::fwrite(buf, 1, n, out) != n) {
            ok = false;
            break;
        }
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

bool Utils::saveToFile(const unsigned char* buf, size_t len, const char* path) {
    if (!buf || !path || len < 4) return false;
    return writeAll(buf, len, path);
}

bool Utils::saveToImageFile(const unsigned char* buf, size_t len, const char* path) {
    if (!buf || !path || len < 4) return false;
    // A broken or empty file is removed by the check itself.
    if (isFileExist(path, true)) deleteFile(path);
    if (isGif(buf, len)) {
        gifToJpgFile(buf, path);
        return true;
    }
    if (isBmp(buf, len)) {
        bmpToJpgFile(buf, len, path);
        return true;
    }
    if (isPng(buf, len) || isJpg(buf, len) || isTiff(buf, len) || isWebp(buf, len))
        return writeAll(buf, len, path);
    return false;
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

bool Utils::unCompressFile(const char* zipPath, const char* destDir) {
    if (!zipPath || !destDir) return false;
    engine::ZipReader zip;
    if (!zip.open(zipPath)) return false;
    const long count = zip.getEntryCount();
    if (count < 0) return false;
    std::vector<unsigned char> chunk(8192);
    for (long i = 0; i < count; ++i) {
        std::string name;
        if (!zip.getCurrentEntryName(name)) return true;  // an unreadable header ends the walk
        if (name.size() > 512 || !isSafeEntryName(name)) return false;
        const std::string target = std::string(destDir) + name;
        if (name.back() == '/') {
            if (!files()->createDirectory(target)) return false;
        } else {
            if (!zip.openCurrentEntry()) return false;
            FILE* out = std::fopen(target.c_str(), "wb");
            if (!out) return false;
            bool ok = true;
            int n;
            while ((n = zip.readCurrentEntry(chunk.data(), static_cast<unsigned>(chunk.size()))) >
                   0)
                if (std::fwrite(chunk.data(), 1, static_cast<size_t>(n), out) !=
                    static_cast<size_t>(n)) {
                    ok = false;
                    break;
                }
            if (n < 0) ok = false;
            ok = std::fclose(out) == 0 && ok;
            // A damaged entry fails its check when it is closed.
            ok = zip.closeCurrentEntry() && ok;
            if (!ok) return false;
        }
        if (i + 1 < count && zip.goToNextEntry() != engine::ZipReader::Step::Moved) return false;
    }
    return true;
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
