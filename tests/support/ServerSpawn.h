#pragma once
// Starts the local game server program as a child process and reads the port it announces
// ("listening on 127.0.0.1:N") from its standard output.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace zorotest {

// program: the server's path; args: its arguments. pid and out (the read end of its standard
// output) are set when it started; the port, or -1.
inline int spawnLocalServer(const std::string& program, std::vector<std::string> args, pid_t& pid,
                            int& out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out = fds[0];
    if (rc != 0) {
        pid = -1;
        return -1;
    }
    std::string line;
    char c = 0;
    pollfd pfd{out, POLLIN, 0};
    while (line.find('\n') == std::string::npos) {
        if (poll(&pfd, 1, 10000) <= 0 || read(out, &c, 1) != 1) return -1;
        line += c;
    }
    const size_t colon = line.rfind(':');
    return colon == std::string::npos ? -1 : std::atoi(line.c_str() + colon + 1);
}

// The server program as a child of the test: stopped (SIGTERM, waited for) by stop() and at
// the end of the object.
class LocalServer {
  public:
    LocalServer() = default;
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    ~LocalServer() { stop(); }
    // The port it listens on, or -1.
    int start(const std::string& program, std::vector<std::string> args) {
        stop();
        return spawnLocalServer(program, std::move(args), m_pid, m_out);
    }
    void stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
        if (m_out >= 0) close(m_out);
        m_out = -1;
    }

  private:
    pid_t m_pid = -1;
    int m_out = -1;
};

}  // namespace zorotest
