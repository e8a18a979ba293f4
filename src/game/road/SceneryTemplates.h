// The scenery templates: one per scenery record (named by its id in decimal) and the
// end scenery, registered on the asset loader under their addresses.
#pragma once

#include <array>
#include <string_view>

namespace engine {
class AssetLoader;
}

namespace CarGame {

class SceneryTemplates {
public:
    static constexpr std::array<int, 2> kSceneIds = {3001, 3002};
    static constexpr std::string_view kEndScene = "EndScene";
    // Building pieces wrap from behind the car back to far ahead.
    static constexpr float kBuildingEndPosX = -60.0f;
    static constexpr float kBuildingStartPosX = 220.0f;
    static constexpr int kBuildingsPerSide = 6;
    // How much the lit windows and the buildings' glow brighten on a beat (emission x
    // (1 + this x the pulse)).
    static constexpr float kWindowPulse = 1.2f;
    static constexpr float kBuildingPulse = 0.4f;

    static void Register(engine::AssetLoader& loader);
};

}  // namespace CarGame
