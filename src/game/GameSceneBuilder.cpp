/*
 * Installs the scene first, so it is already the game scene when GameRoot is added to its object.
 */
#include "game/GameSceneBuilder.h"

#include "engine/core/Scene.h"
#include "foundation/GameScene.h"
#include "game/GameRoot.h"

namespace CarGame {

GameRoot* GameSceneBuilder::Build(engine::Scene& scene) {
    GameScene::Install(&scene);
    engine::GameObject* root = scene.CreateGameObject("GameRoot");
    return root->AddComponent<GameRoot>();
}

}  // namespace CarGame
