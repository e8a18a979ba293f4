// Runs a piece of a test in a child process, so a call that might hang (a FIFO opened
// for reading, a signal handler) fails its test after a generous limit instead of
// stopping the whole test executable. The limit is a safety net, not a measurement.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

struct ChildOutcome {
    bool finished = false;  // false: it was still running at the limit and was killed
    bool exited = false;    // ended through exit (status below), not by a signal
    int status = -1;        // the exit status, when exited
    int signal = 0;         // the signal that ended it, otherwise
};

// The child runs body and exits with what it returns (it never returns to the test).
inline ChildOutcome RunInChild(const std::function<int()>& body, std::chrono::seconds limit = std::chrono::seconds(30)) {
    ChildOutcome outcome;
    const pid_t pid = ::fork();
    if (pid < 0) return outcome;
    if (pid == 0) ::_exit(body());
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int wstatus = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.finished = true;
    outcome.exited = WIFEXITED(wstatus);
    if (outcome.exited) outcome.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) outcome.signal = WTERMSIG(wstatus);
    return outcome;
}

}  // namespace testing_support
