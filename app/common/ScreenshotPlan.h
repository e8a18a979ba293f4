// The screenshots a window run was asked for: one picture (--screenshot, --screenshot-at)
// or a burst of them (--screenshot-burst), each with its moment on the game clock and its
// file. The main loop asks for the next one whose moment has come, one a frame, so a burst
// of COUNT always writes COUNT files, each on the first frame at or after its moment
// (later ones follow frame by frame when frames run longer than the step).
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

    // The next shot not yet asked for whose moment is at or before now, marked as asked;
    // null when none is due.
    const Shot* Due(double now);
    // Every shot whose moment is at or before t has been asked for.
    bool AskedUpTo(double t) const;
    const std::vector<Shot>& Shots() const { return m_Shots; }
    size_t Asked() const { return m_Next; }

    // FILE with the picture's number (from 1, at least two digits) before its extension:
    // "out/note.png", 3 → "out/note-03.png".
    static std::string NumberedFile(const std::string& file, int number);

private:
    std::vector<Shot> m_Shots;  // in time order
    size_t m_Next = 0;
};

}  // namespace app
