/*
 * Keeps settings as strings in a map and stores them in one text file. The typed getters and
 * setters convert at the edge and go through lookup and store, which read the file on first use
 * once the writable path is known. Changes stay in memory until flush writes the whole map.
 * m_mutex guards the map and file state, m_flushMutex puts flushes in sequence, and a separate
 * mutex guards the single instance.
 */
#include "engine/UserDefault.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "android/log.h"
#include "atomicfile/AtomicFile.h"
#include "engine/FileUtils.h"

namespace engine {

namespace {
// Built on first use, so it does not depend on the order in which static objects of other files
// are set up.
std::unique_ptr<UserDefault>& slot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}
std::mutex& slotMutex() {
    static std::mutex m;
    return m;
}

// One "key<TAB>value" line per entry; backslash, tab, newline and CR are escaped.
std::string escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // No raw tab or newline is left afterwards, so the first tab of a line always separates key
    // from value and each entry stays on one line.
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Refuses a lone backslash at the end and unknown escapes. out may then hold part of the text and
// must not be used.
bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        switch (s[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

template <typename T>
bool parseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: "12x" and an empty string are refused, as are values
    // out of range for T.
    return ec == std::errc() && ptr == end;
}

template <typename T>
std::string formatNumber(T value) {
    char buf[64];
    // For float and double this form is the shortest that reads back as the same value, so 0.1f is
    // stored as "0.1".
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}
}  // namespace

// The lock covers creation and loading, so two threads cannot build two stores and none sees one
// half set up.
UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(slotMutex());
    if (!slot()) {
        slot().reset(new UserDefault());
        slot()->load();
    }
    return slot().get();
}

// Pointers obtained from getInstance before this call are invalid afterwards.
void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(slotMutex());
    slot().reset();
}

std::string UserDefault::getFilePath() {
    std::string dir = FileUtils::getInstance()->getWritablePath();
    // The name is appended as it is, so the writable path must end with a slash.
    return dir.empty() ? std::string() : dir + "UserDefault.kv";
}

void UserDefault::load() {
    std::lock_guard<std::mutex> lock(m_mutex);
    attachFile();
}

// Reads the file once its place is known. A store used before the writable path was set
// keeps the values set since, and gains the others from the file instead of writing over them.
void UserDefault::attachFile() {
    // A set path means that the file has been dealt with, even if it did not exist. Callers must
    // hold m_mutex.
    if (!m_path.empty()) return;
    m_path = getFilePath();
    // m_path is still empty here, so the next access tries again.
    if (m_path.empty()) return;
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) return;  // nothing stored yet
    std::ifstream in(m_path, std::ios::binary);
    // A directory can be opened as a stream on some systems, hence the check for a regular file.
    bool whole = in.is_open() && S_ISREG(st.st_mode);
    std::string line;
    while (in.is_open() && std::getline(in, line)) {
        size_t tab = line.find('\t');
        std::string key, value;
        if (tab == std::string::npos || !unescape(line.substr(0, tab), key) ||
            !unescape(line.substr(tab + 1), value)) {
            whole = false;  // what this line held would be lost by the next flush
            continue;
        }
        // emplace leaves an existing key alone: a value set before the file was read wins over the
        // stored one, and of two lines with the same key the first counts.
        m_values.emplace(std::move(key), std::move(value));
    }
    // getline ends the loop both at the end of the file and on a read error; only bad() tells the
    // error apart.
    if (in.bad()) whole = false;
    if (!whole) keepAside();
}

// The file could not be read whole: it is moved aside for whoever can still use it, so that
// no flush writes over it. When even that fails, nothing is flushed at all.
void UserDefault::keepAside() {
    for (int n = 1; n < 100; ++n) {
        const std::string aside = m_path + ".unreadable." + std::to_string(n);
        struct stat st {};
        // The first free number from 1 to 99 is taken, because rename would replace an earlier
        // copy. lstat also counts a dangling link as taken.
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (std::rename(m_path.c_str(), aside.c_str()) == 0) {
            __android_log_print(ANDROID_LOG_WARN, "UserDefault",
                                "settings file could not be read whole, kept as %s", aside.c_str());
            return;
        }
        // A failed rename is not tried with other numbers; flushing is blocked below instead.
        break;
    }
    m_blocked = true;
    __android_log_print(ANDROID_LOG_ERROR, "UserDefault",
                        "settings file %s could not be read whole nor moved aside; not writing it",
                        m_path.c_str());
}

bool UserDefault::lookup(const char* key, std::string& out) const {
    if (!key) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Even a read may be the first access that can load the file, so this const method has to
    // change the store.
    const_cast<UserDefault*>(this)->attachFile();
    auto it = m_values.find(key);
    if (it == m_values.end()) return false;
    out = it->second;
    return true;
}

void UserDefault::store(const char* key, std::string value) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    attachFile();
    m_values[key] = std::move(value);
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    std::string v;
    if (!lookup(key, v)) return defaultValue;
    // Only these exact words count; other stored text, such as "1", gives the default.
    if (v == "true") return true;
    if (v == "false") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    std::string v;
    int value = 0;
    // The default stands for a missing key as well as for text that is no int, such as "1.5" or
    // "3000000000".
    return lookup(key, v) && parseNumber(v, value) ? value : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) const {
    std::string v;
    float value = 0;
    return lookup(key, v) && parseNumber(v, value) ? value : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) const {
    std::string v;
    double value = 0;
    return lookup(key, v) && parseNumber(v, value) ? value : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    std::string v;
    return lookup(key, v) ? v : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    store(key, value ? "true" : "false");
}
void UserDefault::setIntegerForKey(const char* key, int value) {
    store(key, formatNumber(value));
}
void UserDefault::setFloatForKey(const char* key, float value) {
    store(key, formatNumber(value));
}
void UserDefault::setDoubleForKey(const char* key, double value) {
    store(key, formatNumber(value));
}
// Stored as given; escaping happens only when flush writes the file.
void UserDefault::setStringForKey(const char* key, const std::string& value) {
    store(key, value);
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The file is read before the erase, since a first read afterwards would bring the key back.
    attachFile();
    m_values.erase(key);
}

bool UserDefault::flush() {
    // One flush at a time, each taking the values as they are when it starts writing: a flush
    // that read the store earlier can never rename its older state over a newer one.
    std::lock_guard<std::mutex> flushing(m_flushMutex);
    std::string text, path;
    {
        // Held only while the text is built, so getters and setters in other threads do not wait
        // for the disk. It is taken inside m_flushMutex; the reverse order could deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        attachFile();
        // The old file could be neither read whole nor moved aside, and writing would destroy what
        // it still holds.
        if (m_blocked) return false;
        path = m_path;
        for (const auto& [key, value] : m_values) text += escape(key) + "\t" + escape(value) + "\n";
    }
    // No writable path yet: the values stay in memory and a later flush can store them.
    if (path.empty()) return false;
    return atomicfile::replaceFile(path, text);
}

}  // namespace engine
