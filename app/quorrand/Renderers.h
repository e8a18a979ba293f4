// The renderers the window draws each frame, in order: the one place that says what the
// game's window shows.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/IFrameRenderer.h"

namespace app {

class GameRenderer;

struct WindowRenderers {
    std::vector<std::unique_ptr<engine::IFrameRenderer>> all;
    // The game's renderer among them, for its end-of-run figures.
    const GameRenderer* game = nullptr;
};

// renderScale: the 3D scene's fixed render scale; none, automatic.
WindowRenderers MakeRenderers(std::optional<float> renderScale);

}  // namespace app
