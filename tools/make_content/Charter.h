// Writes a song's chart from its composed score: notes on the melody and the beat in the
// lanes its pitch leads to, obstacles clear of that path, doors where sections change,
// cups, keys and gold on the path, diving platforms over held notes and road breaks on
// the music's breaks.
#pragma once

#include <vector>

#include "make_content/Score.h"
#include "make_content/SongPlan.h"

namespace composer {

// One chart row, in the chart's own fields (milliseconds, lanes 1 to 5).
struct ChartRow {
    int t = 0, st = 0, et = 0, v = 0, b = 0, l = 3, y = 0;
};

class Charter {
public:
    // The game's road speed factor: a beat spans this many road units a second times
    // the beat's length.
    static constexpr double kPropMoveSpeed = 30.0;
    // A diving platform lies this far beyond its row's place, and the car meets a prop
    // this far ahead of its own place.
    static constexpr double kPlatformOffset = 3.0;
    static constexpr double kCarReachAhead = 0.2;

    // The rows in time order.
    static std::vector<ChartRow> Write(const SongPlan& plan, const Score& score);
};

}  // namespace composer
