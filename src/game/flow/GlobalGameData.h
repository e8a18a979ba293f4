// Game-wide values measured at run time that several scene objects read.
#pragma once

namespace CarGame {

class GlobalGameData {
public:
    // How much taller the screen is than the 1024 x 2048 design, relative to its width:
    // the orthographic size fitted to the screen over the design's size. Set by
    // MainCameraAdapt; 1 until then.
    static inline float CameraFactor = 1.0f;
};

}  // namespace CarGame
