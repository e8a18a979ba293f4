// One game session for the runner's scenario tests: the host with the desktop SDK
// services, the game scene, and a data folder that outlives the session so a second
// session plays as a returning player. Mirrors the runner's own set-up.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/CommandLine.h"
#include "common/SdkServices.h"
#include "content/MusicData.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "menus/HomePanel.h"
#include "menus/HomePanelCtrl.h"
#include "menus/MusicItem.h"
#include "menus/MusicListPanel.h"
#include "menus/MusicListScrollerData.h"
#include "progress/PlayerDataMgr.h"
#include "sdk/AdService.h"
#include "sdk/AnalyticsService.h"
#include "sdk/ContentService.h"
#include "sdk/DeviceTools.h"
#include "sim/LevelRunner.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/loading/LoadingPanel.h"
#include "ui/widgets/UIButton.h"

namespace sim {

namespace fs = std::filesystem;

inline const fs::path kShare = QUORRAND_TEST_SHARE_DIR;

// A private folder under the temporary directory, removed with the object.
struct TempFolder {
    fs::path path;
    explicit TempFolder(const std::string& name)
        : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

struct SimSession {
    engine::HeadlessHost host;
    std::shared_ptr<sdk::ContentService> content;
    std::shared_ptr<sdk::AdService> ads;
    std::shared_ptr<sdk::AnalyticsService> analytics;
    std::shared_ptr<sdk::DeviceTools> tools;
    CarGame::GameRoot* root = nullptr;
    sdk::AdStandInScreen* adScreen = nullptr;  // the desktop set-up's only

    SimSession(const fs::path& dataDir, const fs::path& contentDir, bool adReady = false,
               const fs::path& assetsDir = kShare / "assets")
        : host({.framesPerSecond = 60, .assetsDir = assetsDir.string(), .dataDir = dataDir.string()}) {
        CarGame::GameScene::ResetDataManagersForTests();
        sdk::ContentServiceConfig contentConfig{contentDir.string()};
        contentConfig.libraryDir = (dataDir / "library").string();
        content = sdk::ContentService::Register(host.GetBridge(), host.GetMessages(), contentConfig);
        sdk::AdServiceConfig config;
        config.ready = adReady;
        ads = sdk::AdService::Register(host.GetBridge(), host.GetMessages(), host.GetMainLoop(), config);
        analytics = sdk::AnalyticsService::Register(host.GetBridge(), *host.GetDataFolder());
        tools = sdk::DeviceTools::Register(host.GetBridge(), &host.GetUrlOpener());
        root = CarGame::GameSceneBuilder::Build(host.GetScene());
    }
    // The SDK stand-ins as the game itself sets them up for the desktop, from its command line.
    SimSession(const fs::path& dataDir, const app::Options& desktop)
        : host({.framesPerSecond = 60,
                .assetsDir = (kShare / "assets").string(),
                .dataDir = dataDir.string()}) {
        CarGame::GameScene::ResetDataManagersForTests();
        app::SdkServices services(host, desktop);
        content = services.content;
        ads = services.ads;
        analytics = services.analytics;
        tools = services.tools;
        adScreen = services.adScreen;
        root = CarGame::GameSceneBuilder::Build(host.GetScene());
    }
    ~SimSession() {
        host.Quit();
        CarGame::GameScene::Install(nullptr);
    }

    // Runs the start-up (the loading screen opens and closes); false when it does not end.
    bool RunStartUp(int maxFrames = 3000) {
        bool seen = false;
        for (int i = 0; i < maxFrames; ++i) {
            auto* ui = CarGame::UIManager::Instance();
            auto* loading = ui != nullptr ? ui->GetPanel<CarGame::LoadingPanel>() : nullptr;
            const bool open = loading != nullptr && ui->IsOpen(loading);
            if (seen && !open) return true;
            seen = seen || open;
            host.RunFrame();
        }
        return false;
    }

    // Presses the play button of the song's entry in the home screen's song list, once
    // the home screen is up (scrolling the entry into view); false when it never can.
    bool PlaySongFromList(int id, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            auto* ui = CarGame::UIManager::Instance();
            auto* home = ui != nullptr ? ui->GetPanel<CarGame::HomePanel>() : nullptr;
            CarGame::MusicListPanel* list = home != nullptr && ui->IsOpen(home) && home->m_Ctrl != nullptr
                                                ? home->m_Ctrl->MusicListPanel
                                                : nullptr;
            if (list != nullptr && list->MusicListScroller != nullptr &&
                list->GetGameObject().ActiveInHierarchy()) {
                for (engine::ScrollListCellView* cell : list->MusicListScroller->GetActiveCellViews()) {
                    auto* entry = dynamic_cast<CarGame::MusicItem*>(cell);
                    if (entry != nullptr && entry->MusicId() == id && entry->m_PlayGameBtn != nullptr &&
                        engine::UiAutomation::Click(host.GetScene(), *entry->m_PlayGameBtn))
                        return true;
                }
                for (size_t row = 0; row < list->_data.size(); ++row)
                    if (list->_data[row].DataType == CarGame::MusicListScrollerData::kSongRow &&
                        list->_data[row].musicData != nullptr && list->_data[row].musicData->id == id)
                        list->MusicListScroller->JumpToDataIndex(static_cast<int>(row), 0.5f, 0.5f);
            }
            host.RunFrame();
        }
        return false;
    }

    // Runs frames until the button can be clicked, then clicks it.
    bool ClickWhenReady(const char* name, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (engine::UiAutomation::ClickByName(host.GetScene(), name)) return true;
            host.RunFrame();
        }
        return false;
    }
};

// Makes the data folder a returning player's: the first song played by autoplay to its
// settlement (the guide done, a record saved) in a session of its own.
inline ::testing::AssertionResult PlayFirstSong(const fs::path& dataDir, const fs::path& contentDir) {
    SimSession first(dataDir, contentDir);
    SimOptions o;
    o.autoplay = true;
    LevelRunner runner(first.host, *first.root, first.ads.get(), o, nullptr);
    if (runner.Run() == LevelRunner::Outcome::Settled) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the first song did not reach its settlement: " << runner.Message();
}

// The save file of a data folder, parsed; null when missing or broken.
inline nlohmann::json ReadSave(const fs::path& dataDir) {
    std::ifstream in(dataDir / "QuorrandGame.json");
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
}

// The analytics events written so far, in order.
inline std::vector<std::string> AnalyticsEvents(const fs::path& dataDir) {
    std::vector<std::string> names;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("event")) names.push_back(j["event"].get<std::string>());
    }
    return names;
}

// A short chart on the middle lane: a note at each of noteTimes (ms) and, when cupAt is
// above 0, a cup there; every row's other keys at 0.
inline nlohmann::json MiddleLaneChart(std::initializer_list<int> noteTimes, int cupAt = 0) {
    nlohmann::json rows = nlohmann::json::array();
    int id = 0;
    auto row = [&](int kind, int st) {
        rows.push_back(
            {{"ID", ++id}, {"t", kind}, {"st", st}, {"et", 0}, {"v", 0}, {"b", 0}, {"l", 3}, {"y", 0}});
    };
    for (int st : noteTimes) row(0, st);
    if (cupAt > 0) row(3, cupAt);
    return rows;
}

// A copy of the built-in content whose first song has the given chart rows.
inline void WriteContentWithChart(const fs::path& dir, const nlohmann::json& chart) {
    fs::copy(kShare / "content", dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(dir / "charts" / "1.json", std::ios::trunc) << chart.dump();
}

}  // namespace sim
