#pragma once
// A desktop host run as a child process with `--stdin`: commands are written to its standard
// input as the test goes ("22", "shot FILE", "quit"), and its log (standard error and output,
// with ZORO_LOG=1) is read line by line as it comes, each line with the time it arrived, so that
// a test waits for events instead of guessing how long the host takes.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zorotest {

class HostProcess {
  public:
    using Clock = std::chrono::steady_clock;

    HostProcess() = default;
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    ~HostProcess() { stop(SIGKILL); }

    // Starts program with args; env entries ("NAME=value") are added to this process's own.
    bool start(const std::string& program, std::vector<std::string> args,
               const std::vector<std::string>& env = {}) {
        // Close-on-exec: another host started later must not hold this one's pipes open.
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return false;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> vars = env;
        for (char** e = environ; *e; ++e) vars.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        const int rc =
            posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        if (rc != 0) {
            m_pid = -1;
            close(in[1]);
            close(out[0]);
            return false;
        }
        m_in = in[1];
        m_out = out[0];
        m_reader = std::thread([this] { readLines(); });
        return true;
    }

    // One command line; false when the host no longer reads.
    bool send(const std::string& line) {
        if (m_in < 0) return false;
        const std::string l = line + "\n";
        return write(m_in, l.data(), l.size()) == static_cast<ssize_t>(l.size());
    }

    // The index of the first line at or after from that holds text, waiting up to seconds;
    // -1 when none came in time or the host's output ended first.
    int waitFor(const std::string& text, double seconds, size_t from = 0) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(seconds));
        size_t i = from;
        for (;;) {
            for (; i < m_lines.size(); ++i)
                if (m_lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
            if (m_ended) return -1;
            if (m_changed.wait_until(lock, until) == std::cv_status::timeout) {
                for (; i < m_lines.size(); ++i)
                    if (m_lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
                return -1;
            }
        }
    }

    size_t lineCount() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines.size();
    }
    std::string line(size_t i) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return i < m_lines.size() ? m_lines[i].text : std::string();
    }
    Clock::time_point lineTime(size_t i) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return i < m_lines.size() ? m_lines[i].at : Clock::time_point{};
    }
    // Every line so far, for failure messages.
    std::string log() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string all;
        for (const Line& l : m_lines) all += l.text + "\n";
        return all;
    }

    // Sends sig (SIGKILL: no goodbye at all) and reaps the process; its exit status, or -1.
    int stop(int sig) {
        if (m_pid <= 0) return -1;
        if (sig != 0) kill(m_pid, sig);
        return reap();
    }
    // Ends the input (the host quits) and waits for the exit; the exit status, or -1.
    int finish() {
        if (m_in >= 0) {
            close(m_in);
            m_in = -1;
        }
        return reap();
    }

  private:
    struct Line {
        std::string text;
        Clock::time_point at;
    };

    int reap() {
        int status = 0;
        const pid_t pid = m_pid;
        m_pid = -1;
        const bool reaped = pid > 0 && waitpid(pid, &status, 0) == pid;
        if (m_in >= 0) close(m_in);
        m_in = -1;
        if (m_reader.joinable()) m_reader.join();
        if (m_out >= 0) close(m_out);
        m_out = -1;
        return reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void readLines() {
        std::string partial;
        char buf[4096];
        for (;;) {
            const ssize_t n = read(m_out, buf, sizeof buf);
            if (n <= 0) break;
            partial.append(buf, static_cast<size_t>(n));
            size_t nl;
            std::lock_guard<std::mutex> lock(m_mutex);
            while ((nl = partial.find('\n')) != std::string::npos) {
                m_lines.push_back({partial.substr(0, nl), Clock::now()});
                partial.erase(0, nl + 1);
            }
            m_changed.notify_all();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!partial.empty()) m_lines.push_back({partial, Clock::now()});
        m_ended = true;
        m_changed.notify_all();
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::thread m_reader;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Line> m_lines;
    bool m_ended = false;
};

}  // namespace zorotest
