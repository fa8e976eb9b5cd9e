#pragma once
// Recent log lines kept in memory and, when the platform SDK reports a crash, the crash-log
// file "zorodari_crashlog.txt" in the data folder "file". The crash notice arrives on an SDK
// thread while the engine thread may be changing what the file shows, so everything the file
// is made of sits behind one lock.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Ref.h"

class LogReport : public engine::Ref {
  public:
    static LogReport* Get();
    ~LogReport() override;

    // The open id of the platform login ("" until one).
    void setOpenId(const std::string& openId);
    std::string getOpenId() const;
    // What the login manager and the login model publish for the file: the platform login
    // kind and the user's number.
    void setLoginType(int type);
    void setUin(unsigned int uin);

    // Over 2,000 kept lines drop the oldest 500 first.
    void addLog(const std::string& line);
    size_t getLogCount() const;
    // Forgets the kept lines (tests start each case afresh).
    void clearLog();

    // "%d%02d%02d_%02d%02d%02d%03d_%u": local date and time, milliseconds, user's number.
    std::string genLogFileName() const;
    std::string getCrashLogPath() const;
    // The file's text (header lines, then the newest lines that fit in 61,439 bytes).
    std::string buildLogText() const;
    // Writes the crash log (replacing the file at once) and returns its name line.
    std::string saveLogFile();
    // The whole file into content; its first line, or "" when unreadable or without a line break.
    std::string getLogContent(std::string& content) const;

    static constexpr size_t kMaxLines = 2000;
    static constexpr size_t kDropLines = 500;
    static constexpr size_t kMaxLogBytes = 0xEFFF;

  private:
    LogReport() = default;
    std::string fileNameLocked() const;

    mutable std::mutex m_mutex;
    std::string m_openId;
    std::vector<std::string> m_lines;
    int m_loginType = 0;
    unsigned int m_uin = 0;
};

// Formats a line (local time, version, tag), prints it to the Android log and keeps it.
void Log(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
