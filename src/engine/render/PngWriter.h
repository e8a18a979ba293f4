// Writes RGBA pictures (rows top-down) as PNG files: screenshots and test frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    // False with the reason when the size does not match the pixels or the file cannot
    // be written.
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string& error);
};

}  // namespace engine
