// The loaded game scene that scene-bound managers are looked up in and created into.
// Installing a new scene starts every scene-bound manager afresh.
#pragma once

namespace engine {
class Scene;
}

namespace CarGame {

class GameScene {
public:
    static engine::Scene* Get();
    // Makes scene the loaded scene (or none) and forgets every scene-bound manager of
    // the previous one, including their destroyed marks.
    static void Install(engine::Scene* scene);

    // Each Singleton<T> registers how to forget its instance, once per type.
    using ResetFn = void (*)();
    static void RegisterSceneReset(ResetFn reset);
    // Data managers live for the process; tests that need fresh ones call this.
    static void RegisterDataReset(ResetFn reset);
    static void ResetDataManagersForTests();
};

}  // namespace CarGame
