// A picture in memory: RGBA8 pixels, rows top-down. Render textures are textures whose
// pixels the renderer fills (none in headless runs). Headless runs load pictures as
// placeholders: the size read from the file's header, no pixels; a window's pictures keep
// their file until they are first drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, or empty for a render texture or placeholder
    bool isRenderTexture = false;
    bool isPlaceholder = false;   // size only: nothing draws it
    int depthBits = 0;            // render textures: depth-buffer bits
    // Raised by whoever rewrites the pixels in place, so a renderer uploads them again
    // (a change of size or of the pixel buffer is noticed without it).
    uint32_t revision = 0;
    // A picture nobody reads or rewrites once it is on the GPU (a decoded file): the
    // renderer frees its pixels after the upload, so the picture is held once, not twice.
    bool releasePixelsAfterUpload = false;
    // A picture file not decoded yet (a window's pictures until their first upload): the
    // renderer decodes it into pixels when it first uploads the texture, then drops it, so
    // pictures nobody draws are held only in their compressed form.
    std::string encoded;
};

}  // namespace engine
