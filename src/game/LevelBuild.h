// The level build that song loading ends with (scenery, road, pools, car, camera). The
// game flow controller's own build is wired in here by the integrator; what the sound
// part needs ready before a run (effect clips and sources) is prepared here already.
#pragma once

#include <functional>

namespace CarGame {

class LevelBuild {
public:
    // Builds the level, then calls done once.
    static void Run(const std::function<void()>& done);
};

}  // namespace CarGame
