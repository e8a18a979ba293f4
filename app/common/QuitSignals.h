// SIGTERM and SIGINT as a request to quit. The first sets a flag that the main loop reads
// every frame; the loop then quits the game, which saves once, and the process ends. A
// second signal ends the process at once, without saving (the last save stands), with
// the status a shell gives a process killed by that signal (128 + its number).
#pragma once

namespace app {

// Exit status of a headless run whose last save failed (the progress was not written).
inline constexpr int kExitSaveFailed = 6;

class QuitSignals {
public:
    // Installs the handlers (for the whole process) and clears the flag.
    static void Install();
    // A quit was asked for by a signal.
    static bool Requested();
};

}  // namespace app
