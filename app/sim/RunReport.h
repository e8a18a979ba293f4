// What the headless runner reports of one run: the settlement's figures, the level state
// at the settlement, and what the process spent. One JSON object on one line.
#pragma once

#include <string>

namespace sim {

struct RunReport {
    int song = 0;
    std::string result = "none";  // "completed", "failed" or "none"
    int revives = 0;
    int score = 0;
    int stars = 0;
    int gold = 0;
    int notes = 0;
    int goldProps = 0;
    int combo = 0;
    int hearts = 0;
    int keys = 0;
    double clockSeconds = 0.0;
    // Largest gap between the song's heard position and the chart clock during the run.
    double clockGapMsMax = 0.0;
    long long frames = 0;
    long long wallMs = 0;
    long long allocsInRun = 0;

    std::string ToJson() const;
};

}  // namespace sim
