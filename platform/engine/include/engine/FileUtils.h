#pragma once
// File access for the engine: packaged files found through search paths, and the writable
// folder of the application.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace engine {

class FileUtils {
  public:
    static FileUtils* getInstance();

    // Packaged files are looked up in these folders, in order.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // Changes whenever the search paths do (names found earlier may stand for other files).
    uint64_t getSearchPathsSerial() const { return m_searchPathsSerial; }
    // Absolute paths are returned as they are when the file exists; "" when nothing is found.
    std::string fullPathForFilename(const std::string& filename) const;

    bool isFileExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    // Whole-file reads; empty when the file cannot be read.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;

    void setWritablePath(const std::string& path) { m_writablePath = path; }
    // Ends with "/" when set.
    std::string getWritablePath() const;

    // The device's external storage as the host reports it: ends with "/", or "" when there is
    // none.
    void setSDCardPath(const std::string& path) { m_sdCardPath = path; }
    std::string getSDCardPath() const;
    // Where earlier versions of the application kept their data. Unless the host sets it: the
    // SD-card path when there is one, else the writable path.
    void setPreviousVersionPath(const std::string& path) { m_previousVersionPath = path; }
    std::string getPreviousVersionPath() const;

    bool isDirectoryExist(const std::string& path) const;
    // Creates the directory and every missing parent; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    // Removes the directory with everything inside it; true when it is gone afterwards.
    bool removeDirectory(const std::string& path) const;

    // Property lists (XML, version 1.0): a missing or unreadable file reads as an empty map or
    // list; a document whose top level is of the other kind too.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    // Replace the file atomically; true when the new list is in place.
    bool writeToFile(const ValueMap& dict, const std::string& fullPath) const;
    bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const;
    bool writeValueVectorToFile(const ValueVector& list, const std::string& fullPath) const;

  private:
    FileUtils();
    std::vector<std::string> m_searchPaths;
    uint64_t m_searchPathsSerial = 0;
    std::string m_writablePath;
    std::string m_sdCardPath;
    std::string m_previousVersionPath;
};

}  // namespace engine
