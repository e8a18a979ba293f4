#include "common/QuitSignals.h"

#include <signal.h>
#include <unistd.h>

namespace app {

namespace {

volatile sig_atomic_t g_Requested = 0;

// Only async-signal-safe work here: the flag, or _exit.
void OnQuitSignal(int signal) {
    if (g_Requested != 0) ::_exit(128 + signal);
    g_Requested = 1;
}

}  // namespace

void QuitSignals::Install() {
    g_Requested = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a call the signal interrupts returns, so nothing waits on past it.
    action.sa_flags = 0;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool QuitSignals::Requested() {
    return g_Requested != 0;
}

}  // namespace app
