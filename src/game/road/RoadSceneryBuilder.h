// Places the road and scenery controllers in the game scene as the editor would: their
// template references resolved from the asset loader, their effects and the world-bend
// animator made, and the root's references and scenery speed set.
#pragma once

namespace engine {
class AssetLoader;
class Scene;
}  // namespace engine

namespace CarGame {

class GameRoot;

class RoadSceneryBuilder {
public:
    // Speed of the scenery's buildings, road units per second (GameRoot's editor value).
    static constexpr float kSceneBuildingMoveSpeed = 10.0f;

    // Registers every road and scenery template on the loader (the game's templates that
    // this builder's controllers use).
    static void RegisterTemplates(engine::AssetLoader& loader);
    // Creates "RoadCtrl" and "SenceCtrl" in the scene, with their pools, and wires them
    // into root. The templates must be registered on the scene's asset loader first.
    static void Build(engine::Scene& scene, GameRoot& root);
};

}  // namespace CarGame
