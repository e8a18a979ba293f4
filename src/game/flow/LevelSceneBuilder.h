// Places the level's controllers in the game scene (scenery, road, props, car, camera)
// with their templates, and hands them to the root manager, as the editor placed them.
#pragma once

namespace engine {
class Scene;
}

namespace CarGame {

class GameRoot;

class LevelSceneBuilder {
public:
    static void Build(engine::Scene& scene, GameRoot& root);
};

}  // namespace CarGame
