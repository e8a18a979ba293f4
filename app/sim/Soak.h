// The runner's soak: songs played back to back through the real screens for a given
// wall-clock time, with a focus loss after each settlement (the game saves then), and
// what the process holds after each song, resident memory and open files, so that a
// leak, a growth or a file left open shows over hundreds of songs and saves. One JSON
// line per song as it ends; the summary is the caller's to print once the game has quit.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/LevelRunner.h"
#include "sim/SimOptions.h"
#include "sim/SteerScript.h"

namespace engine {
class HeadlessHost;
}

namespace sdk {
class AdService;
}

namespace CarGame {
class GameRoot;
}

namespace sim {

// What the process holds now, from /proc/self (zero where it cannot be read).
struct ProcessFigures {
    long long rssKb = 0;  // resident memory (VmRSS)
    long long hwmKb = 0;  // its peak so far (VmHWM)
    int openFiles = 0;    // file descriptors open (entries of /proc/self/fd)

    static ProcessFigures Read();
};

struct SoakSummary {
    std::string stopped;  // "time", "songs", or why the runner stopped
    double wallSeconds = 0.0;
    int songs = 0;
    int completed = 0;
    int failed = 0;
    ProcessFigures start;       // before the first frame
    ProcessFigures afterFirst;  // after the first song's save
    double afterFirstWallSeconds = 0.0;
    ProcessFigures halfway;  // after the song halfway through (by count)
    double halfwayWallSeconds = 0.0;
    ProcessFigures end;  // when the soak stopped, before the quit
    int maxOpenFiles = 0;
    int saves = 0;         // focus losses after which the save file was written anew
    int saveFailures = 0;  // focus losses after which it was not
    std::string lastSaveFailure;
    std::string quitSave = "ok";  // the quit's save: "ok" or why it failed
    long long allocsInRun = 0;

    // Resident growth from after the first song to the end, per hour of wall time; none
    // before a second song ended. The first songs load and cache what later ones reuse,
    // so the growth from halfway to the end tells a leak from that warming up.
    std::optional<double> GrowthKbPerHour() const { return GrowthFrom(afterFirst, afterFirstWallSeconds); }
    std::optional<double> SecondHalfGrowthKbPerHour() const {
        return GrowthFrom(halfway, halfwayWallSeconds);
    }
    std::string ToJson() const;

private:
    std::optional<double> GrowthFrom(const ProcessFigures& from, double fromWallSeconds) const;
};

class Soak {
public:
    using LineSink = std::function<void(const std::string&)>;

    // steer and ads may be null, as for the runner; each song's line goes to sink.
    Soak(engine::HeadlessHost& host, CarGame::GameRoot& root, sdk::AdService* ads, const SimOptions& options,
         const SteerScript* steer, LineSink sink);

    // Plays until options.soakSeconds of wall-clock time have passed (the song under way
    // is left unfinished) or options.maxSongs songs ended. Settled then; otherwise the
    // runner's outcome (a song that outlasts options.maxSeconds of simulated time is
    // TimedOut). The caller then quits the game, which saves.
    LevelRunner::Outcome Run();

    SoakSummary& Summary() { return m_Summary; }
    const std::string& Message() const { return m_Message; }

private:
    using Clock = std::chrono::steady_clock;

    // At a settlement: the focus loss and its save, the figures, the song's line.
    void AfterSong(long long songFrames);
    double WallSeconds() const;

    engine::HeadlessHost& m_Host;
    SimOptions m_Options;
    LevelRunner m_Runner;
    LineSink m_Sink;
    Clock::time_point m_Start;
    SoakSummary m_Summary;
    struct SongFigures {
        double wallSeconds;
        ProcessFigures figures;
    };
    std::vector<SongFigures> m_PerSong;
    std::string m_Message;
};

}  // namespace sim
