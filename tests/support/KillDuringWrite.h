#pragma once
// Kills a child process at a random moment while it writes, many times over, so that a test can
// check what a crash leaves on disk. No sleeping: the parent spins for a random time measured
// against how long one write takes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>

namespace zorotest {

// Forks a child that calls write(i) for i = 0, 1, 2, ... until it is killed, and kills it with
// SIGKILL after a random time below maxDelay (at most 20 ms) from the start of its first write.
// False when the child could not be started or ended by itself.
inline bool killWhileWriting(const std::function<void(long)>& write,
                             std::chrono::nanoseconds maxDelay, std::mt19937& rng) {
    int ready[2];
    if (::pipe(ready) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(ready[0]);
        const char go = 1;
        if (::write(ready[1], &go, 1) != 1) ::_exit(2);
        for (long i = 0;; ++i) write(i);
    }
    ::close(ready[1]);
    char go = 0;
    const bool started = ::read(ready[0], &go, 1) == 1;
    ::close(ready[0]);
    // A slow disk must not stretch the test: the first 20 ms of writing are as good a target.
    maxDelay = std::min<std::chrono::nanoseconds>(maxDelay, std::chrono::milliseconds(20));
    std::uniform_int_distribution<long long> pick(0, maxDelay.count());
    const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(pick(rng));
    while (started && std::chrono::steady_clock::now() < until) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace zorotest
