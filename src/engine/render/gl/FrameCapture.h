// Reads back what was drawn into the bound framebuffer, for screenshots and tests.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class FrameCapture {
public:
    // The bottom-left width x height pixels of the framebuffer bound for reading (the
    // window's after a frame), as RGBA rows top-down like engine textures.
    static std::vector<uint8_t> ReadPixels(int width, int height);
};

}  // namespace engine
