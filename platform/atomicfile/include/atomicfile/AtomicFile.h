#pragma once
// Replacing a file so that a crash, a kill or a full disk leaves either the old or the new
// content, never a mix: the bytes go to a temporary file in the same folder (a name no other
// writer uses), which is flushed, synced and renamed over the old file; then the folder is
// synced so that the rename itself survives a power cut.
#include <cstddef>
#include <string>
#include <string_view>

namespace atomicfile {

class Writer {
  public:
    // Opens the temporary file beside path; isOpen() tells whether that worked. A symbolic
    // link is followed; anything but a regular file (a device, a folder) is never replaced.
    explicit Writer(std::string path);
    // Removes the temporary file unless commit() succeeded.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // False once any write failed; the commit then fails too.
    bool write(const void* data, size_t size);
    bool write(std::string_view data) { return write(data.data(), data.size()); }
    // Syncs the temporary file, renames it over the target and syncs the folder. False (and the
    // target untouched) when anything failed.
    bool commit();
    // Drops what was written; the target stays as it was.
    void discard();

    const std::string& path() const { return m_path; }
    const std::string& tempPath() const { return m_temp; }

  private:
    std::string m_path;
    std::string m_temp;
    int m_fd = -1;
    bool m_failed = false;
};

// Replaces path with the given bytes through a Writer.
bool replaceFile(const std::string& path, const void* data, size_t size);
inline bool replaceFile(const std::string& path, std::string_view data) {
    return replaceFile(path, data.data(), data.size());
}

// Renames from over to (both in one file system) and syncs the folder of to.
bool moveFile(const std::string& from, const std::string& to);

// Removes the temporary files that writers of path killed before their commit left behind
// (a commit does this itself).
void removeStaleTemps(const std::string& path);

// Makes the entries of a folder (creations, renames, removals) durable.
bool syncFolder(const std::string& dir);

// The folder part of path ("." for a bare name).
std::string folderOf(const std::string& path);

}  // namespace atomicfile
