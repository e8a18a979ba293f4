// The road's object templates: one segment per road template id, the ending piece, the
// road light and the finishing stage, registered on the asset loader under their
// addresses (which are also their pool names).
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {
class AssetLoader;
}

namespace CarGame {

class RoadTemplates {
public:
    // The road templates the scene table names (road_id).
    static constexpr std::array<int, 2> kRoadIds = {3101, 3102};
    static constexpr std::string_view kEndRoad = "EndRoad";
    static constexpr std::string_view kRoadLight = "RoadLight";
    static constexpr std::string_view kStage = "Stage";
    // How high the road places the stage (its centre in the design); the stage's deck is
    // built that far below its origin, level with the road.
    static constexpr float kStagePlacedHeight = 1.2f;
    // The smashable board's template belongs with the props; the road pools it under
    // this address.
    static constexpr std::string_view kEndRoadBroken = "EndRoadBroken";

    // Colour steps of the ending run-out: cool at the start, hot at the high multipliers.
    static constexpr std::array<engine::Color, 4> kEndRoadColors = {
        engine::Color(0.20f, 0.85f, 1.00f), engine::Color(0.35f, 1.00f, 0.45f),
        engine::Color(1.00f, 0.85f, 0.15f), engine::Color(1.00f, 0.25f, 0.55f)};
    // The road light's colour per colour index: the light shows the set it brings in.
    // Kept dim: a band passes right under the camera, where at full strength its light
    // flooded half the screen; on a beat it rises to about full and blooms.
    static constexpr std::array<engine::Color, 3> kLightColors = {engine::Color(0.18f, 0.32f, 0.40f),
                                                                  engine::Color(0.40f, 0.24f, 0.16f),
                                                                  engine::Color(0.32f, 0.24f, 0.40f)};
    // How much a road light brightens on a beat (its emission x (1 + this x the pulse)).
    static constexpr float kLightPulse = 1.5f;
    // Road length in mesh units: a segment scaled 8 along x covers the 32 between segments.
    static constexpr float kSegmentMeshLength = 4.0f;
    static constexpr float kRoadWidth = 7.0f;
    static constexpr float kEndPieceLength = 8.0f;

    static void Register(engine::AssetLoader& loader);
};

}  // namespace CarGame
