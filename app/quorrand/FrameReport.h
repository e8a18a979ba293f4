// The window's end-of-run figures in one line: frames and frame rate, each frame's work
// (median, 99th percentile, mean, most), the frames late (work over the frame-rate
// target's period) and very late (over 50 ms), and the render scale the run drew at.
#pragma once

#include <string>

namespace engine {
class SdlHost;
}

namespace app {

class GameRenderer;

std::string FrameReport(const engine::SdlHost& host, const GameRenderer& renderer);

}  // namespace app
