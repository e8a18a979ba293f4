/*
 * Plays songs back to back through one LevelRunner, a main-loop frame at a time, until a signal,
 * the wall clock, the song count, a song's simulated time limit or the runner itself ends the
 * loop. When the runner's settlement count passes the summary's, a focus loss is provoked, the
 * save file is compared before and after it, and one JSON line goes to the sink. The same figures
 * build up in the summary, whose end, halfway point and stop reason are filled in only as Run
 * returns, so it is to be read after that.
 */
#include "sim/Soak.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "common/QuitSignals.h"
#include "engine/host/HeadlessHost.h"
#include "progress/PlayerDataMgr.h"
#include "sim/AllocationWatch.h"

namespace sim {

namespace {

// The save file as it stands: a save replaces it through a rename, so a written save is
// a new file (another inode) even when its text did not change.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};

    static FileStamp Of(const std::string& path) {
        FileStamp s;
        struct stat st {};
        // A file that cannot be read leaves the default stamp, so two missing files compare equal.
        if (::stat(path.c_str(), &st) != 0) return s;
        s.exists = true;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.modified = st.st_mtim;
        return s;
    }
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

// The number of kB on a "Name:   1234 kB" line of /proc/self/status.
long long StatusKb(const std::string& line) {
    const size_t colon = line.find(':');
    // atoll skips the blanks after the colon and stops at the unit: "VmRSS:   1234 kB" gives 1234.
    return colon == std::string::npos ? 0 : std::atoll(line.c_str() + colon + 1);
}

}  // namespace

ProcessFigures ProcessFigures::Read() {
    ProcessFigures f;
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0) f.rssKb = StatusKb(line);
            if (line.rfind("VmHWM:", 0) == 0) f.hwmKb = StatusKb(line);
        }
    }
    std::error_code ec;
    // The error_code forms keep an unreadable directory from throwing; the count then stays at
    // what was reached, zero if the listing never opened.
    for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec))
        ++f.openFiles;
    // The listing itself holds one open while it reads.
    if (f.openFiles > 0) --f.openFiles;
    return f;
}

std::optional<double> SoakSummary::GrowthFrom(const ProcessFigures& from, double fromWallSeconds) const {
    // A rise from 100000 kB at 600 s to 100500 kB at 2400 s is 500 kB in 1800 s, so 1000 kB per
    // hour. The result is negative when memory shrank. The span test also keeps the division from
    // a zero divisor.
    const double span = wallSeconds - fromWallSeconds;
    if (songs < 2 || span <= 0.0) return std::nullopt;
    return static_cast<double>(end.rssKb - from.rssKb) / span * 3600.0;
}

std::string SoakSummary::ToJson() const {
    // The ordered variant writes the keys in the order they are set here; the plain json type
    // would sort them by name.
    nlohmann::ordered_json j;
    j["soak"] = "summary";
    j["stopped"] = stopped;
    j["wall_s"] = wallSeconds;
    j["songs"] = songs;
    j["completed"] = completed;
    j["failed"] = failed;
    j["rss_start_kb"] = start.rssKb;
    j["rss_first_song_kb"] = afterFirst.rssKb;
    j["rss_end_kb"] = end.rssKb;
    // A rate that could not be worked out is written as null, which a reader can tell from a
    // measured growth of zero.
    const auto orNull = [](std::optional<double> v) { return v ? nlohmann::ordered_json(*v) : nullptr; };
    j["rss_growth_kb_per_hour"] = orNull(GrowthKbPerHour());
    j["rss_halfway_kb"] = halfway.rssKb;
    j["rss_growth_second_half_kb_per_hour"] = orNull(SecondHalfGrowthKbPerHour());
    j["hwm_kb"] = end.hwmKb;
    j["open_files_start"] = start.openFiles;
    j["max_open_files"] = maxOpenFiles;
    j["saves"] = saves;
    j["save_failures"] = saveFailures;
    j["last_save_failure"] = lastSaveFailure;
    j["quit_save"] = quitSave;
    j["allocs_in_run"] = allocsInRun;
    return j.dump();
}

// The wall clock starts here and not in Run, so time spent between the two counts toward
// soakSeconds. The starting figures also seed maxOpenFiles, which can then only rise.
Soak::Soak(engine::HeadlessHost& host, CarGame::GameRoot& root, sdk::AdService* ads,
           const SimOptions& options, const SteerScript* steer, LineSink sink)
    : m_Host(host),
      m_Options(options),
      m_Runner(host, root, ads, options, steer),
      m_Sink(std::move(sink)),
      m_Start(Clock::now()) {
    m_Runner.SetNextSongAtSettlement(true);
    m_Runner.SetEverySecondSongFromHome(true);
    m_Summary.start = ProcessFigures::Read();
    m_Summary.maxOpenFiles = m_Summary.start.openFiles;
}

double Soak::WallSeconds() const {
    return std::chrono::duration<double>(Clock::now() - m_Start).count();
}

// The stop conditions are tested before each frame, in this order: signal, wall time, the song's
// simulated time, the runner's own end. Stops by time or song count leave the outcome Settled and
// set the summary's reason directly; the others set a message and their own outcome.
LevelRunner::Outcome Soak::Run() {
    const double frameTime = m_Host.GetFrameTime();
    long long songFrames = 0;
    LevelRunner::Outcome outcome = LevelRunner::Outcome::Settled;
    for (;;) {
        if (app::QuitSignals::Requested()) {
            m_Message = "stopped by a signal";
            outcome = LevelRunner::Outcome::Interrupted;
            break;
        }
        if (m_Options.soakSeconds && WallSeconds() >= *m_Options.soakSeconds) {
            m_Summary.stopped = "time";
            break;
        }
        // Simulated time is frames times the nominal frame time, so jitter is not counted in it:
        // at 1/60 s a frame, 900 s is reached after about 54000 frames. The frame count restarts
        // with each song, which makes this a limit per song.
        if (static_cast<double>(songFrames) * frameTime >= m_Options.maxSeconds) {
            m_Message = "song " + std::to_string(m_Summary.songs + 1) + " gave up after " +
                        std::to_string(m_Options.maxSeconds) + " simulated seconds";
            outcome = LevelRunner::Outcome::TimedOut;
            break;
        }
        if (std::optional<LevelRunner::Outcome> ended = m_Runner.BeforeFrame()) {
            m_Message = m_Runner.Message();
            outcome = *ended;
            break;
        }
        // AfterSong raises the summary's song count by one, so each settlement is handled once
        // although this test runs every frame.
        if (m_Runner.Settlements() > m_Summary.songs) {
            AfterSong(songFrames);
            songFrames = 0;
            if (m_Options.maxSongs && m_Summary.songs >= *m_Options.maxSongs) {
                m_Summary.stopped = "songs";
                break;
            }
        }
        m_Host.GetMainLoop().RunFrame(m_Runner.NextFrameTime());
        ++songFrames;
    }
    // Counted before anything of the summary or the quit allocates in a song left under way.
    m_Summary.allocsInRun = AllocationWatch::Count();
    // Still empty only when the loop ended with a message, which then becomes the reason.
    if (m_Summary.stopped.empty()) m_Summary.stopped = m_Message;
    m_Summary.wallSeconds = WallSeconds();
    if (!m_PerSong.empty()) {
        // The middle song by count, rounded down: of five songs the third (index 2), of four the
        // second (index 1). With two songs it is the first, so both growth rates start from the
        // same point.
        const SongFigures& half = m_PerSong[(m_PerSong.size() - 1) / 2];
        m_Summary.halfway = half.figures;
        m_Summary.halfwayWallSeconds = half.wallSeconds;
    }
    m_Summary.end = ProcessFigures::Read();
    if (m_Summary.end.openFiles > m_Summary.maxOpenFiles) m_Summary.maxOpenFiles = m_Summary.end.openFiles;
    return outcome;
}

// The save comes first and the figures after it, so what saving leaves in memory or open is part
// of this song's numbers.
void Soak::AfterSong(long long songFrames) {
    CarGame::PlayerDataMgr* player = CarGame::PlayerDataMgr::Instance();
    const std::string savePath = player->SaveFilePath();
    const FileStamp before = FileStamp::Of(savePath);
    // As when the player switches to another window and back: the loss of focus saves.
    m_Host.SetFocus(false);
    m_Host.SetFocus(true);
    const FileStamp after = FileStamp::Of(savePath);
    std::string save = "ok";
    // A failure the player data reports wins over the file check. Without one, an unchanged stamp
    // still counts as a failure, because a save that happened would have left a new inode.
    if (!player->LastSaveFailure().empty())
        save = player->LastSaveFailure();
    else if (!after.exists || after == before)
        save = "the save file was not written";
    if (save == "ok") {
        ++m_Summary.saves;
    } else {
        ++m_Summary.saveFailures;
        m_Summary.lastSaveFailure = save;
    }

    const RunReport& song = m_Runner.Report();
    ++m_Summary.songs;
    // A result that is neither of these two raises only the song count, so completed and failed
    // need not add up to songs.
    if (song.result == "completed") ++m_Summary.completed;
    if (song.result == "failed") ++m_Summary.failed;
    const ProcessFigures now = ProcessFigures::Read();
    const double wall = WallSeconds();
    // This is the baseline for the overall growth rate; it leaves out what loading the first song
    // added.
    if (m_Summary.songs == 1) {
        m_Summary.afterFirst = now;
        m_Summary.afterFirstWallSeconds = wall;
    }
    if (now.openFiles > m_Summary.maxOpenFiles) m_Summary.maxOpenFiles = now.openFiles;
    m_PerSong.push_back({wall, now});

    nlohmann::ordered_json j;
    j["soak_song"] = m_Summary.songs;
    j["song"] = song.song;
    j["result"] = song.result;
    j["revives"] = song.revives;
    j["score"] = song.score;
    j["stars"] = song.stars;
    j["gold"] = song.gold;
    j["clock_s"] = song.clockSeconds;
    j["frames"] = songFrames;
    j["wall_s"] = wall;
    j["rss_kb"] = now.rssKb;
    j["hwm_kb"] = now.hwmKb;
    j["open_files"] = now.openFiles;
    j["save"] = save;
    j["saves"] = m_Summary.saves;
    j["allocs_in_run"] = AllocationWatch::Count();
    // dump without an indent gives a single line, which keeps the output at one JSON object per
    // line.
    m_Sink(j.dump());
}

}  // namespace sim
