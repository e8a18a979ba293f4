/*
 * Builds the window's renderer list afresh on each call and hands ownership of its single
 * GameRenderer to the caller.
 */
#include "quorrand/Renderers.h"

#include "quorrand/GameRenderer.h"

namespace app {

std::vector<std::unique_ptr<engine::IFrameRenderer>> MakeRenderers() {
    std::vector<std::unique_ptr<engine::IFrameRenderer>> renderers;
    renderers.push_back(std::make_unique<GameRenderer>());
    return renderers;
}

}  // namespace app
