// Builds the game scene: the root object with GameRoot and the managers and controllers
// it references, wired as the game's editor would have placed them.
#pragma once

namespace engine {
class Scene;
}

namespace CarGame {

class GameRoot;

class GameSceneBuilder {
public:
    // Installs scene as the game scene and fills it. Returns the root manager.
    static GameRoot* Build(engine::Scene& scene);
};

}  // namespace CarGame
