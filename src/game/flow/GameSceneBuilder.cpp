#include "game/flow/GameSceneBuilder.h"

#include "audio_fx/EffectTemplates.h"
#include "content/VelbriskMusicManager.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Scene.h"
#include "foundation/GameScene.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/TimeMgr.h"
#include "game/car/CarSeams.h"
#include "game/flow/GameRoot.h"
#include "game/flow/LevelSceneBuilder.h"
#include "platform/VelbriskADManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISceneBuilder.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/settlement/SettlementPanel.h"

namespace CarGame {

GameRoot* GameSceneBuilder::Build(engine::Scene& scene, const GameSceneOptions& options) {
    GameScene::Install(&scene);
    // Templates built in code are served by address like the packaged ones.
    if (auto* assets = scene.GetService<engine::AssetLoader>()) RegisterEffectTemplates(*assets);
    // The content bridge first: the SDK's answers are addressed to its object by name.
    // The scene's managers exist from the start, so nothing is created during a run.
    TimeMgr::Instance();
    ObjectPoolMgr::Instance();
    VelbriskMusicManager::Create(scene);
    VelbriskADManager::Create(scene);
    if (UIManager* ui = UISceneBuilder::Build(scene)) {
        RegisterPlayingPanels(*ui);
        RegisterSettlementPanels(*ui);
    }
    // The car's store previews run only while the playing screen shows.
    CarSeams::GetHooks().isPlayingPanelOpen = [] {
        UIManager* m = UIManager::Instance();
        return m != nullptr && m->IsOpen(m->GetPanel<PlayingPanel>());
    };
    engine::GameObject* root = scene.CreateGameObject("GameRoot");
    GameRoot* gameRoot = root->AddComponent<GameRoot>();
    gameRoot->m_StartUpLoading = options.startUpLoading;
    if (options.levelControllers) LevelSceneBuilder::Build(scene, *gameRoot);
    return gameRoot;
}

}  // namespace CarGame
