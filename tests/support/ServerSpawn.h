#pragma once
// Starts the local game server program as a child process and reads the port it announces
// ("listening on 127.0.0.1:N") from its standard output.
#include <poll.h>
#include <spawn.h>
#include <sys/types.h>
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

}  // namespace zorotest
