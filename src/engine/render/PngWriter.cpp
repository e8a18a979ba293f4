/*
 * Checks that the buffer matches the stated size, hands it to stb_image_write and reports failure
 * through the return value and error.
 */
#include "engine/render/PngWriter.h"

#include <stb_image_write.h>

namespace engine {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string& error) {
    // Widening before multiplying keeps a large picture from overflowing int; a 2 x 2 one needs
    // exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "PNG '" + path + "': " + std::to_string(rgba.size()) + " bytes do not make a " +
                std::to_string(width) + " x " + std::to_string(height) + " RGBA picture";
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = "PNG '" + path + "': cannot write the file";
        return false;
    }
    return true;
}

}  // namespace engine
