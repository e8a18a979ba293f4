// The real game scene built headless up to a level ready to start (start-up, the new
// player's song loaded, scenery, road, props, car and camera in place), for frames of
// the renderers to be taken from. Shared by the level frame test and the render benchmark.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/BuiltInAssetLoaders.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "game/road/RoadEntity.h"
#include "sdk/ContentService.h"

namespace engine_gl_test {

class LevelScene {
public:
    // shareDir: the build's copy of the packaged assets and the built-in content. With
    // asWindow, width x height is a window the screen is fitted into, as the window host
    // fits it; otherwise it is the screen itself.
    LevelScene(const std::string& shareDir, int width, int height, bool asWindow = false)
        : m_Data(std::filesystem::temp_directory_path() / ("quorrand-render-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_Data);
        CarGame::GameScene::ResetDataManagersForTests();
        const std::filesystem::path share = shareDir;
        host = std::make_unique<engine::HeadlessHost>(engine::HeadlessConfig{.framesPerSecond = 60,
                                                                             .screenWidth = width,
                                                                             .screenHeight = height,
                                                                             .assetsDir = (share / "assets").string(),
                                                                             .dataDir = m_Data.string(),
                                                                             .windowWidth = asWindow ? width : 0,
                                                                             .windowHeight = asWindow ? height : 0});
        // These scenes are drawn: their pictures are decoded as a window's are.
        host->GetAssets().SetPictureMode(engine::PictureMode::DecodeOnUpload);
        sdk::ContentServiceConfig content{(share / "content").string()};
        content.libraryDir = (m_Data / "library").string();
        m_Content = sdk::ContentService::Register(host->GetBridge(), host->GetMessages(), content);
        root = CarGame::GameSceneBuilder::Build(host->GetScene());
    }
    ~LevelScene() {
        host.reset();
        CarGame::GameScene::Install(nullptr);
        std::filesystem::remove_all(m_Data);
    }
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    // Runs the game until the level stands built; then, with lead-in, into the run itself.
    bool BuildLevel(bool leadIn) {
        const bool built = host->RunUntil(
            [&] {
                return root->m_RoadCtrl != nullptr && root->GameTimer == 0.0f &&
                       host->GetScene().FindObjectOfType<CarGame::RoadEntity>() != nullptr;
            },
            3000);
        if (!built || !leadIn) return built;
        CarGame::EventManager::OnReadyGame.BroadCastEvent();
        return host->RunUntil([&] { return root->IsBeginGame && root->GameTimer > 0.5f; }, 600);
    }

    engine::Scene& GetScene() { return host->GetScene(); }
    // The game's data folder (its song library is library/ inside it).
    const std::filesystem::path& DataDir() const { return m_Data; }

    std::unique_ptr<engine::HeadlessHost> host;
    CarGame::GameRoot* root = nullptr;

private:
    std::filesystem::path m_Data;
    std::shared_ptr<sdk::ContentService> m_Content;
};

}  // namespace engine_gl_test
