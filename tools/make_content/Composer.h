// Composes a song from its plan: drums, bass, chords and a lead melody whose pitches map
// to lanes, so that the chart written from it flows across the road with the tune.
#pragma once

#include "make_content/Score.h"
#include "make_content/SongPlan.h"

namespace composer {

class Composer {
public:
    // Melodic positions run from the fifth below the tonic (0) to the sixth above (8).
    static constexpr int kTopPos = 8;
    static constexpr int LaneOfPos(int pos) { return 1 + (pos + 1) / 2; }

    static Score Compose(const SongPlan& plan);
};

}  // namespace composer
