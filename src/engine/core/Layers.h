// Names of the engine layers (0-31), as the game's editor set them up: "Default" is 0.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // The layer of that name, or -1 when none is named so.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Names a layer (used once at start-up by the host or the game's scene set-up).
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
