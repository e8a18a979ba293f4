// The headless level runner's command line. Other programs depend on these flags, so
// unknown ones and malformed values are refused, never guessed at.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

struct SimOptions {
    std::string contentDir;      // empty: the built-in content beside the executable
    std::string dataDir;         // empty: the XDG data home
    std::string assetsDir;       // empty: the packaged assets beside the executable
    std::optional<int> song;     // none: the new player's song, or the first of the list
    int fps = 60;
    double jitterMs = 0.0;       // each frame lasts 1/fps +- up to this, from the seed
    std::string steerFile;       // empty: no script
    bool autoplay = false;
    int revives = 0;             // revives to take before giving up on a fail
    std::optional<unsigned> seed;
    bool adReady = false;
    double maxSeconds = 900.0;   // simulated seconds before giving up (in a soak: on one song)
    std::optional<double> soakSeconds;  // songs back to back for this long (wall clock)
    std::optional<int> maxSongs;        // a soak also stops after this many songs
    bool help = false;
    bool version = false;
    bool verbose = false;  // the game's debug lines on the console too, not only in the log file
};

struct SimParseResult {
    SimOptions options;
    std::string error;  // empty when the line parsed
};

SimParseResult ParseSimCommandLine(const std::vector<std::string>& args);
std::string SimUsageText();

}  // namespace sim
