// A headless game scene with the UI side built, stepped by hand at 50 frames a second
// (one physics step per frame), over a chosen assets folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/GameScene.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISceneBuilder.h"

namespace CarGame::uitest {

namespace fs = std::filesystem;

inline constexpr int kFramesPerSecond = 50;

// A folder of its own per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Path = fs::temp_directory_path() / ("quorrand-ui-" + std::to_string(::getpid()) + "-" +
                                              info->test_suite_name() + "-" + info->name());
        fs::remove_all(m_Path);
        fs::create_directories(m_Path);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return m_Path; }
    void Write(const fs::path& relative, const std::string& text) const {
        fs::create_directories((m_Path / relative).parent_path());
        std::ofstream(m_Path / relative, std::ios::binary) << text;
    }

private:
    fs::path m_Path;
};

class UiScene {
public:
    explicit UiScene(const std::string& assetsDir, const std::string& dataDir = {})
        : host(engine::HeadlessConfig{
              .framesPerSecond = kFramesPerSecond, .assetsDir = assetsDir, .dataDir = dataDir}) {
        GameScene::ResetDataManagersForTests();
        GameScene::Install(&host.GetScene());
        manager = UISceneBuilder::Build(host.GetScene());
    }
    ~UiScene() { GameScene::Install(nullptr); }

    engine::Scene& Scene() { return host.GetScene(); }
    void Run(int frames) { host.RunFrames(frames); }
    // Runs until the panel is showing: at most 10 frames.
    bool RunUntilOpen(const UIBasePanel* panel) {
        return host.RunUntil([&] { return manager->IsOpen(panel); }, 10);
    }
    // Runs until the panel has its root (the template arrived or failed): at most 10 frames.
    bool RunUntilLoaded(const UIBasePanel* panel) {
        return host.RunUntil([&] { return panel->mPanelRoot != nullptr; }, 10);
    }

    engine::HeadlessHost host;
    UIManager* manager = nullptr;
};

}  // namespace CarGame::uitest
