// The command line both executables share, plus each one's own options. Unknown
// options and malformed values are reported, never guessed at.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string contentDir;  // empty: the built-in content beside the executable
    std::string dataDir;     // empty: the XDG data home
    std::string assetsDir;   // empty: the packaged assets beside the executable
    bool headless = false;
    long long frames = -1;   // -1: until the game quits
    int fps = 60;
    std::optional<unsigned> seed;
    bool help = false;
    bool version = false;
    bool verbose = false;    // the game's debug lines on the console too, not only in the log file
    bool noRewards = false;  // rewarded adverts are never ready

    // The window's size; 0 when not given (the remembered window, else the default one).
    // Headless, the virtual screen is the game's part of a window of that size.
    int windowWidth = 0;
    int windowHeight = 0;
    // The window; each of these is refused with --headless.
    bool fullscreen = false;
    bool autoplay = false;          // the game plays itself, song after song
    std::string steerFile;          // as autoplay, but steered by this script (quorrand-sim's --steer)
    std::string screenshotFile;     // empty: no screenshot
    double screenshotAt = 0.0;      // seconds of the game clock after start
    // A burst in place of the one picture: count pictures, the first at first seconds of
    // game time after start (or, onSongClock, on the first frame of a run whose clock has
    // reached first) and then one every step seconds (ScreenshotPlan names the files).
    struct ScreenshotBurst {
        double first = 0.0;
        int count = 0;
        double step = 0.0;
        bool onSongClock = false;
    };
    std::optional<ScreenshotBurst> screenshotBurst;
    std::optional<double> quitAfter;  // seconds of the game clock; none: until the player quits
    std::optional<float> renderScale;  // the 3D scene's fixed render scale; none: automatic
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line parsed
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText(const std::string& program);

}  // namespace app
