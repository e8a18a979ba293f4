/*
 * Builds the window's list of renderers, at present one.
 */
#include "quorrand/Renderers.h"

#include "quorrand/GameRenderer.h"

namespace app {

WindowRenderers MakeRenderers(std::optional<float> renderScale) {
    WindowRenderers renderers;
    auto game = std::make_unique<GameRenderer>(renderScale);
    // Taken before the move empties game; the object itself stays put.
    renderers.game = game.get();
    renderers.all.push_back(std::move(game));
    return renderers;
}

}  // namespace app
