/*
 * Keeps recent log lines in memory and writes them, under a short header with version, open id and
 * login kind, to a crash-log file that can be read back. Log() formats a line, prints it and hands
 * it to the single shared LogReport. One non-recursive mutex guards the lines and header fields;
 * file access happens outside it.
 */
#include "util/LogReport.h"

#include <android/log.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "util/Utils.h"

namespace {

const char* const kVersion = "V1.0.0.0";
const char* const kFileName = "zorodari_crashlog.txt";

// Local calendar time of a millisecond clock value.
std::tm localTime(uint64_t ms) {
    // localtime_r fills the caller's own struct, so threads that log at the same time do not share
    // a buffer.
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return tm;
}

}  // namespace

LogReport* LogReport::Get() {
    static LogReport instance;
    return &instance;
}

LogReport::~LogReport() = default;

void LogReport::setOpenId(const std::string& openId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openId = openId;
}

// Returns a copy made under the lock; a reference could change while the caller reads it.
std::string LogReport::getOpenId() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_openId;
}

void LogReport::setLoginType(int type) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loginType = type;
}

void LogReport::setUin(unsigned int uin) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_uin = uin;
}

void LogReport::addLog(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The check comes before the append, so up to 2,001 lines can be held; the next call drops 500
    // and leaves 1,502.
    if (m_lines.size() > kMaxLines)
        m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<long>(kDropLines));
    m_lines.push_back(line);
}

size_t LogReport::getLogCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines.size();
}

void LogReport::clearLog() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

// The caller must hold m_mutex; locking it again here would deadlock. At 14:07:09 and 12 ms, user
// 42's name ends in _140709012_42.
std::string LogReport::fileNameLocked() const {
    uint64_t now = Utils::getCurrentTime();
    std::tm tm = localTime(now);
    char name[96];
    std::snprintf(name, sizeof name, "%d%02d%02d_%02d%02d%02d%03d_%u", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(now % 1000), m_uin);
    return name;
}

std::string LogReport::genLogFileName() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return fileNameLocked();
}

std::string LogReport::getCrashLogPath() const {
    return Utils::getWritableDir("file") + kFileName;
}

std::string LogReport::buildLogText() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string text = fileNameLocked() + "\n";
    text += std::string("version:") + kVersion + "\n";
    text += "openid:" + m_openId + "\n";
    text += "platform:" + std::to_string(m_loginType) + "\n";
    // The newest lines that fit, oldest of them first.
    size_t bytes = 0;
    size_t first = m_lines.size();
    // Stops at the first line that does not fit, so the kept lines have no gaps. Header lines are
    // not counted in the limit.
    while (first > 0 && bytes + m_lines[first - 1].size() <= kMaxLogBytes) {
        bytes += m_lines[first - 1].size();
        --first;
    }
    for (size_t i = first; i < m_lines.size(); ++i) text += m_lines[i];
    return text;
}

std::string LogReport::saveLogFile() {
    std::string text = buildLogText();
    // Taken from the text, because generating the name again would give a later time than the file
    // shows.
    std::string name = text.substr(0, text.find('\n'));
    // Written through a temporary file and renamed, so a crash mid-write leaves the old log.
    Utils::saveToFile(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                      getCrashLogPath().c_str());
    return name;
}

std::string LogReport::getLogContent(std::string& content) const {
    std::vector<unsigned char> bytes;
    content.clear();
    if (!Utils::readFromFile(bytes, getCrashLogPath().c_str())) return "";
    content.assign(bytes.begin(), bytes.end());
    size_t eol = content.find('\n');
    if (eol == std::string::npos) return "";
    return content.substr(0, eol);
}

void Log(const char* tag, const char* format, ...) {
    uint64_t now = Utils::getCurrentTime();
    std::tm tm = localTime(now);
    char head[1024];
    std::snprintf(head, sizeof head, "%d-%02d-%02d %02d:%02d:%02d.%03d(%s) ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(now % 1000), kVersion);
    std::string line = head;
    if (tag && *tag) {
        char t[1024];
        std::snprintf(t, sizeof t, "%s,", tag);
        line += t;
    }
    // Longer messages are cut to 1,023 characters. The line break is added afterwards, so it
    // survives the cut; buildLogText joins lines without a separator and relies on it.
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    line += message;
    line += "\n";
    __android_log_write(ANDROID_LOG_DEBUG, tag ? tag : "", line.c_str());
    LogReport::Get()->addLog(line);
}
