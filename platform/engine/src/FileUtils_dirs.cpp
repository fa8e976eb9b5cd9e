/*
 * Supplies the storage directories with a trailing slash, and tests, creates and removes
 * directories and files by the path as given, without the search paths.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/FileUtils.h"

namespace engine {

namespace {
std::string withSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}
}  // namespace

std::string FileUtils::getSDCardPath() const {
    return withSlash(m_sdCardPath);
}

// Falls back from the set path to the SD card path, then to the writable path, so the result is
// empty only if all three are.
std::string FileUtils::getPreviousVersionPath() const {
    if (!m_previousVersionPath.empty()) return withSlash(m_previousVersionPath);
    std::string sd = getSDCardPath();
    return sd.empty() ? getWritablePath() : sd;
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    if (isDirectoryExist(path)) return true;
    // Each prefix ending before a "/" is a parent that may be missing.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        // For "/a/b/c" this makes "/a" and "/a/b"; searching from index 1 skips the root slash.
        std::string parent = path.substr(0, pos);
        if (::mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    // EEXIST may also mean a plain file of that name, hence the last check.
    return isDirectoryExist(path);
}

bool FileUtils::removeFile(const std::string& path) const {
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    // A path that does not exist gives no error, so removing it counts as success.
    std::filesystem::remove_all(path, ec);
    return !ec && !isDirectoryExist(path);
}

}  // namespace engine
