#include "quorrand/Renderers.h"

#include "quorrand/ClearColourRenderer.h"

namespace app {

std::vector<std::unique_ptr<engine::IFrameRenderer>> MakeRenderers() {
    // The 3D scene, then the UI over it, once those renderers exist; until then the
    // window shows the game's background colour.
    std::vector<std::unique_ptr<engine::IFrameRenderer>> renderers;
    renderers.push_back(std::make_unique<ClearColourRenderer>(engine::Color{0.09f, 0.11f, 0.18f, 1.0f}));
    return renderers;
}

}  // namespace app
