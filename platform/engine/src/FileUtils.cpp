/*
 * Finds files by name in an ordered list of search directories and reads them whole into memory.
 * The readers resolve names through fullPathForFilename(), where the first directory that has the
 * name wins; absolute paths skip the search. A missing file and an empty one both read as empty.
 */
#include "engine/FileUtils.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace engine {

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() = default;

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths = paths;
    // The glyph cache compares this number to learn that font names may now resolve to other
    // files.
    ++m_searchPathsSerial;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        m_searchPaths.insert(m_searchPaths.begin(), path);
    else
        m_searchPaths.push_back(path);
    ++m_searchPathsSerial;
}

// Stricter than fullPathForFilename(), which also accepts directories: only a regular file counts
// here.
bool FileUtils::isFileExist(const std::string& path) const {
    struct stat st {};
    std::string full = isAbsolutePath(path) ? path : fullPathForFilename(path);
    return !full.empty() && ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    struct stat st {};
    if (isAbsolutePath(filename)) return ::stat(filename.c_str(), &st) == 0 ? filename : "";
    for (const std::string& dir : m_searchPaths) {
        std::string candidate = dir;
        // "res" and "res/" both give "res/a.png"; an empty entry leaves the name relative to the
        // working directory.
        if (!candidate.empty() && candidate.back() != '/') candidate += '/';
        candidate += filename;
        if (::stat(candidate.c_str(), &st) == 0) return candidate;
    }
    return "";
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return {};
    std::ifstream in(full, std::ios::binary);
    if (!in) return {};
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    if (m_writablePath.empty() || m_writablePath.back() == '/') return m_writablePath;
    return m_writablePath + "/";
}

}  // namespace engine
