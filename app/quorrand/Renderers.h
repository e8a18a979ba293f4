// The renderers the window draws each frame, in order: the one place that says what the
// game's window shows.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/IFrameRenderer.h"

namespace app {

std::vector<std::unique_ptr<engine::IFrameRenderer>> MakeRenderers();

}  // namespace app
