/*
 * Reads the framebuffer through glReadPixels and flips the rows; it needs a current GL context,
 * and a size of zero or less gives an empty vector.
 */
#include "engine/render/gl/FrameCapture.h"

#include <epoxy/gl.h>

#include <cstring>

namespace engine {

std::vector<uint8_t> FrameCapture::ReadPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom.
    std::vector<uint8_t> topDown(bottomUp.size());
    // For height 3, output row 0 comes from input row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    return topDown;
}

}  // namespace engine
