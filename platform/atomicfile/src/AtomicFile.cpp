#include "atomicfile/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace atomicfile {

namespace {

std::atomic<unsigned long> g_serial{0};

bool writeFully(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// "dir/name" writes through "dir/.name.tmp.<pid>.<serial>": hidden from listings, and the pid
// tells a writer that is gone.
std::string tempPrefix(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, base) + "." + path.substr(base) + ".tmp.";
}

}  // namespace

void removeStaleTemps(const std::string& path) {
    const std::string prefix = tempPrefix(path);
    const size_t slash = prefix.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
    const std::string start = prefix.substr(slash == std::string::npos ? 0 : slash + 1);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const pid_t self = ::getpid();
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.compare(0, start.size(), start) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + start.size(), &end, 10);
        if (end == name.c_str() + start.size() || *end != '.' || pid <= 0) continue;
        // Only a writer that no longer runs leaves a temporary file for good.
        if (pid == self || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink((dir + name).c_str());
    }
    ::closedir(d);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool syncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

Writer::Writer(std::string path) : m_path(std::move(path)) {
    if (m_path.empty() || m_path.back() == '/') return;
    // A link is followed, so that the file it names is replaced, not the link. Only a regular
    // file is ever replaced: a device or a pipe is no stored file.
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(m_path.c_str(), nullptr);
        if (!real) return;
        m_path = real;
        std::free(real);
    }
    const bool exists = ::stat(m_path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return;
    // Process id and a per-process serial keep concurrent writers (threads or processes) apart;
    // a name left behind by a killed writer is skipped over.
    for (int attempt = 0; attempt < 64 && m_fd < 0; ++attempt) {
        m_temp = tempPrefix(m_path) + std::to_string(::getpid()) + "." +
                 std::to_string(g_serial.fetch_add(1));
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST) break;
    }
    if (m_fd < 0) {
        m_temp.clear();
        return;
    }
    // The new file keeps the permissions of the one it replaces.
    if (exists) ::fchmod(m_fd, st.st_mode & 07777);
}

Writer::~Writer() {
    discard();
}

bool Writer::write(const void* data, size_t size) {
    if (m_fd < 0 || m_failed) return false;
    if (size == 0) return true;
    if (!data || !writeFully(m_fd, static_cast<const char*>(data), size)) m_failed = true;
    return !m_failed;
}

bool Writer::commit() {
    if (m_fd < 0) return false;
    bool ok = !m_failed && ::fsync(m_fd) == 0;
    ok = ::close(m_fd) == 0 && ok;
    m_fd = -1;
    if (!ok || std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return false;
    }
    m_temp.clear();
    // The new content is in place; a folder that cannot be synced does not undo that.
    syncFolder(folderOf(m_path));
    removeStaleTemps(m_path);
    return true;
}

void Writer::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool replaceFile(const std::string& path, const void* data, size_t size) {
    Writer w(path);
    return w.write(data, size) && w.commit();
}

bool moveFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    syncFolder(folderOf(to));
    return true;
}

}  // namespace atomicfile
