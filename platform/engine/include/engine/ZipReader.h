#pragma once
// Reading ZIP archives entry by entry, in archive order.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class ZipReader {
  public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive and places the cursor on its first entry.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    // Number of entries the archive's directory announces; -1 when it cannot be read.
    long getEntryCount() const;

    // Whole name of the entry under the cursor; false when the entry's header cannot be read.
    bool getCurrentEntryName(std::string& name) const;
    // Uncompressed size of the entry under the cursor; -1 when unknown.
    long long getCurrentEntrySize() const;
    // True when the entry under the cursor is a symbolic link (its data is the link's text),
    // as an archive made on a Unix system marks it in the entry's file mode.
    bool isCurrentEntryLink() const;
    // Reading the entry under the cursor: read() gives the byte count, 0 at its end, -1 on error.
    bool openCurrentEntry();
    int readCurrentEntry(void* buffer, unsigned int length);
    // False when the entry's data failed its check (CRC).
    bool closeCurrentEntry();

    enum class Step { Moved, End, Error };
    Step goToNextEntry();

  private:
    void* m_handle = nullptr;
    bool m_entryOpen = false;
};

}  // namespace engine
