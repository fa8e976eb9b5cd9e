/*
 * Walks a zip archive through minizip, one current entry at a time. open() leaves the first entry
 * current; its name, size and link flag can be asked before its data is opened, and
 * goToNextEntry() moves on. Two members carry the state: the archive handle, null while nothing is
 * open, and m_entryOpen, which pairs a successful openCurrentEntry() with one close.
 */
#include "engine/ZipReader.h"

#include <sys/stat.h>
#include <unzip.h>

#include <vector>

namespace engine {

ZipReader::~ZipReader() {
    close();
}

// An archive already open is closed first, so a failed open leaves the reader empty, not on the
// old one.
bool ZipReader::open(const std::string& path) {
    close();
    m_handle = unzOpen64(path.c_str());
    return m_handle != nullptr;
}

void ZipReader::close() {
    if (!m_handle) return;
    if (m_entryOpen) unzCloseCurrentFile(m_handle);
    unzClose(m_handle);
    m_handle = nullptr;
    m_entryOpen = false;
}

long ZipReader::getEntryCount() const {
    if (!m_handle) return -1;
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(m_handle, &info) != UNZ_OK) return -1;
    return static_cast<long>(info.number_entry);
}

bool ZipReader::getCurrentEntryName(std::string& name) const {
    name.clear();
    if (!m_handle) return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // The first query gives only the name's length; the extra byte makes room for the terminator.
    std::vector<char> buf(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(m_handle, &info, buf.data(), buf.size(), nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return false;
    name.assign(buf.data(), info.size_filename);
    return true;
}

long long ZipReader::getCurrentEntrySize() const {
    if (!m_handle) return -1;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return -1;
    return static_cast<long long>(info.uncompressed_size);
}

bool ZipReader::isCurrentEntryLink() const {
    if (!m_handle) return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // The high byte of "version made by" names the system; only Unix (3) keeps a file mode, in
    // the high half of the external attributes.
    constexpr unsigned kUnix = 3;
    // An attribute field of 0xA1FF0000 gives mode 0xA1FF, octal 0120777: a link.
    const unsigned long mode = info.external_fa >> 16;
    return (info.version >> 8) == kUnix && (mode & S_IFMT) == S_IFLNK;
}

bool ZipReader::openCurrentEntry() {
    if (!m_handle || m_entryOpen) return false;
    m_entryOpen = unzOpenCurrentFile(m_handle) == UNZ_OK;
    return m_entryOpen;
}

// 0 means the entry's end; a negative minizip code becomes -1.
int ZipReader::readCurrentEntry(void* buffer, unsigned int length) {
    if (!m_handle || !m_entryOpen) return -1;
    int n = unzReadCurrentFile(m_handle, buffer, length);
    return n < 0 ? -1 : n;
}

bool ZipReader::closeCurrentEntry() {
    if (!m_handle || !m_entryOpen) return false;
    m_entryOpen = false;
    // Once the data has been read to its end, minizip compares the checksum here, so false can
    // mean damaged data.
    return unzCloseCurrentFile(m_handle) == UNZ_OK;
}

ZipReader::Step ZipReader::goToNextEntry() {
    if (!m_handle) return Step::Error;
    if (m_entryOpen) closeCurrentEntry();
    int rc = unzGoToNextFile(m_handle);
    if (rc == UNZ_OK) return Step::Moved;
    return rc == UNZ_END_OF_LIST_OF_FILE ? Step::End : Step::Error;
}

}  // namespace engine
