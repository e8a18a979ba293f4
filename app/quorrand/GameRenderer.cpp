/*
 * Passes each call on to the scene renderer first and the UI renderer second.
 */
#include "quorrand/GameRenderer.h"

namespace app {

GameRenderer::GameRenderer() : m_Scene(m_Textures), m_Ui(m_Textures) {}

bool GameRenderer::Init(std::string& error) {
    // Stops at the first failure, so error keeps that renderer's reason.
    if (!m_Scene.Init(error)) return false;
    return m_Ui.Init(error);
}

void GameRenderer::Render(engine::Scene& scene, int width, int height) {
    m_Scene.Render(scene, width, height);
    m_Ui.Render(scene, width, height);
}

}  // namespace app
