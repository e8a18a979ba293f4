// Builds the game scene: the root object with GameRoot and the managers and controllers
// it references, wired as the game's editor would have placed them.
#pragma once

namespace engine {
class Scene;
}

namespace CarGame {

class GameRoot;

struct GameSceneOptions {
    // The root opens the start-up loading screen on its first frame, as the game does.
    // Tests of one part of the level turn it off to run that part alone.
    bool startUpLoading = true;
    // The level's controllers (scenery, road, props, car, camera) with their templates.
    bool levelControllers = true;
};

class GameSceneBuilder {
public:
    // Installs scene as the game scene and fills it. Returns the root manager.
    static GameRoot* Build(engine::Scene& scene, const GameSceneOptions& options = {});
};

}  // namespace CarGame
