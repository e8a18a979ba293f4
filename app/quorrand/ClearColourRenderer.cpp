/*
 * Fills the window with the colour given at construction and clears depth with it; the scene is
 * ignored and Init cannot fail.
 */
#include "quorrand/ClearColourRenderer.h"

#include <epoxy/gl.h>

namespace app {

bool ClearColourRenderer::Init(std::string& error) {
    (void)error;
    return true;
}

void ClearColourRenderer::Render(engine::Scene& scene, int width, int height) {
    (void)scene;
    glViewport(0, 0, width, height);
    glClearColor(m_Colour.r, m_Colour.g, m_Colour.b, m_Colour.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace app
