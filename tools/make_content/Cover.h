// Paints a song's cover picture: the song's two colours as a sky, with one of three
// motifs over it (a rising sun, a road running into a grid, streaks of light).
#pragma once

#include <filesystem>

#include "make_content/SongPlan.h"

namespace composer {

class Cover {
public:
    static constexpr int kSize = 256;
    // Writes the cover as PNG; false when it cannot be written.
    static bool Write(const std::filesystem::path& path, const SongPlan& plan, int motif);
};

}  // namespace composer
