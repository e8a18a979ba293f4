// Plays a freshly made chart once through the headless level runner's autopilot, in a
// process of its own on a scratch content and data folder, so neither the game's
// singletons nor the runner's save on quit can touch the player's data.
#pragma once

#include <string>
#include <vector>

namespace CarGame {

struct ValidationResult {
    bool ran = false;         // the runner started and printed its report
    bool completed = false;   // settled without a revive and without losing a heart
    std::string result;       // the report's "result"
    int hearts = 0;
    int revives = 0;
    int notes = 0;
    int score = 0;
    std::string error;        // why it did not run, or what the runner said
};

class ValidationRun {
public:
    // Runs `runner --content contentDir --data-dir dataDir --song id --autoplay --seed 1`
    // (no shell: every path is an argument of its own) and reads the JSON report of its
    // last line. startHearts: the hearts a new player's run starts with.
    static ValidationResult Run(const std::string& runner, const std::string& contentDir, const std::string& dataDir,
                                int id, int startHearts = 1);

    // The child's standard output, its exit status in status (-1 when it did not start).
    static std::string RunProgram(const std::vector<std::string>& argv, int& status);
};

}  // namespace CarGame
