// The screenshots a window run was asked for: one picture (--screenshot, --screenshot-at)
// or a burst of them (--screenshot-burst), each with its moment in game time after start
// and its file. The main loop asks for the next one whose moment has come, one a frame, so
// a burst of COUNT always writes COUNT files, each on the first frame at or after its
// moment (later ones follow frame by frame when frames run longer than the step).
// A burst on the song's clock (--screenshot-burst-song) has no moments until it begins:
// on the first frame of a run whose clock has reached its first moment, which lands
// wherever the start-up and the screens before the run took their time; from there its
// pictures follow in game time, on through a fail or the finish, when that clock stops.
#pragma once

#include <string>
#include <vector>

#include "common/CommandLine.h"

namespace app {

class ScreenshotPlan {
public:
    struct Shot {
        double at;  // seconds of the game clock after start
        std::string file;
    };

    explicit ScreenshotPlan(const Options& options);

    // The next shot not yet asked for whose moment is at or before now (game time after
    // start), marked as asked; null when none is due. songClock is the run's clock and
    // running whether a run is under way, for a burst on the song's clock.
    const Shot* Due(double now, double songClock = 0.0, bool running = false);
    // Every shot whose moment is at or before t has been asked for. A burst on the song's
    // clock that has not begun has nothing due yet; once begun, it is due whole.
    bool AskedUpTo(double t) const;
    const std::vector<Shot>& Shots() const { return m_Shots; }
    size_t Asked() const { return m_Next; }

    // FILE with the picture's number (from 1, at least two digits) before its extension:
    // "out/note.png", 3 → "out/note-03.png".
    static std::string NumberedFile(const std::string& file, int number);

private:
    std::vector<Shot> m_Shots;  // in time order
    size_t m_Next = 0;
    // A burst on the song's clock: its first moment there, and whether it has begun (its
    // shots' moments are offsets from the start until it has).
    double m_SongFirst = 0.0;
    bool m_OnSongClock = false;
    bool m_WaitsForSong = false;
};

}  // namespace app
