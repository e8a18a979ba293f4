// Packs named pictures into one atlas picture on shelves, and writes the engine's atlas
// description for it.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace makepictures {

struct AtlasCell {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

class Atlas {
public:
    // Pictures are placed in the order added, left to right, a new shelf when a row is full.
    static constexpr int kWidth = 1024;
    static constexpr int kPadding = 2;

    void Add(std::string name, const Canvas* picture);
    // Lays out and draws the atlas; false (with why) when a picture is wider than a shelf.
    bool Build(Canvas& out, std::vector<AtlasCell>& cells, std::string& why) const;
    // The description the engine reads: {"texture": ..., "sprites": [...]}.
    static std::string Describe(const std::string& textureFile, const std::vector<AtlasCell>& cells);

private:
    std::vector<std::pair<std::string, const Canvas*>> m_Pictures;
};

}  // namespace makepictures
