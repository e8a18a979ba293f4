// A headless game scene with the settings page instantiated from its packaged layout on
// a canvas beneath the managed panels (where the home screen puts it), a player whose
// save goes to a folder of the test's own, and the desktop SDK's device tools, adverts
// and analytics, so store pages, banners, documents and events can be observed.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "menus/SettingOnePanel.h"
#include "menus/SettingPanel.h"
#include "menus/SettingTwoPanel.h"
#include "platform/VelbriskADManager.h"
#include "progress/PlayerDataMgr.h"
#include "sdk/AdService.h"
#include "sdk/AnalyticsService.h"
#include "sdk/DeviceTools.h"
#include "ui/UiSceneFixture.h"

namespace CarGame::settingstest {

// Builds a fresh scene for each test with the settings page already shown, and gives tests ways to
// click it and to see what it caused. SetUp creates the folder, the scene and its services first,
// then the player, the canvas and the page, since showing the page already sends an event. Click
// acts on the scene, while SavedRecord, Events and Opened read the results back from the save
// file, the analytics file and the URL opener. The page and canvas pointers belong to the scene
// and must not be used after TearDown resets it.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<uitest::TempFolder>();
        ui = std::make_unique<uitest::UiScene>(QUORRAND_TEST_SHARE_DIR "/assets", folder->Path().string());
        engine::HeadlessHost& host = ui->host;
        tools = sdk::DeviceTools::Register(host.GetBridge(), &host.GetUrlOpener());
        ads = sdk::AdService::Register(host.GetBridge(), host.GetMessages(), host.GetMainLoop());
        analytics = sdk::AnalyticsService::Register(host.GetBridge(), *host.GetDataFolder());
        VelbriskADManager::Create(ui->Scene());
        PlayerDataMgr* player = PlayerDataMgr::Instance();
        player->OnInit("");
        // Set before the page exists, so whatever the page or a test saves goes to the temporary
        // folder.
        player->SetDataFolder(folder->Path().string());

        // Beneath the managed panels, as the home screen is: the prompts open above it.
        canvasObject = ui->Scene().CreateGameObject("HomeCanvas");
        canvasObject->AddComponent<engine::RectTransform>();
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->sortingOrder = -1;
        auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1024.0f, 2048.0f};

        auto prefab =
            host.GetAssets().WaitForCompletion("ui/SettingPanel", engine::AssetKind::Template).GetTemplate();
        // A fatal failure in SetUp keeps the test body from running, so tests can use the page and
        // both sub-pages without checking them for null.
        ASSERT_NE(prefab, nullptr) << "the settings layout loads";
        engine::GameObject* root = ui->Scene().Instantiate(*prefab, &canvasObject->GetTransform());
        ASSERT_NE(root, nullptr);
        page = root->GetComponent<SettingPanel>();
        ASSERT_NE(page, nullptr);
        page->OnShowPanel(true);
        ui->Run(1);
        ASSERT_NE(page->m_OnePanel, nullptr);
        ASSERT_NE(page->m_TwoPanel, nullptr);
    }
    void TearDown() override {
        // The scene goes before the folder it was given, and while the fixture still holds the
        // tools, adverts and analytics.
        ui.reset();
        folder.reset();
    }

    ::testing::AssertionResult Click(const char* name) {
        // The automation's message is kept in the result, so a failed ASSERT_TRUE tells why.
        // EXPECT_FALSE passes on whatever made the click fail, a mistyped name included.
        engine::UiAutomation::ClickResult r = engine::UiAutomation::ClickByName(ui->Scene(), name);
        if (r) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << ": " << r.message;
    }
    // A failed tap ends only this helper, not the test that called it.
    void ClickTimes(const char* name, int times) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(Click(name)) << "tap " << i + 1;
    }

    // The save file as written now.
    nlohmann::json SavedRecord() {
        // Saving first makes the file match the player's values in memory, even if the action
        // under test did not save.
        EXPECT_TRUE(PlayerDataMgr::Instance()->SaveData());
        std::ifstream in(PlayerDataMgr::Instance()->SaveFilePath());
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, text that is not JSON gives a discarded value instead of
        // throwing.
        return nlohmann::json::parse(text.str(), nullptr, false);
    }

    // The analytics events sent so far, by name.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        std::ifstream in(analytics->GetFilePath());
        for (std::string line; std::getline(in, line);) {
            // The file holds one JSON value per line. A line that does not parse is no object, so
            // it is skipped.
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("event")) names.push_back(j["event"].get<std::string>());
        }
        return names;
    }

    // A reference to the opener's own list, which changes with later clicks; copy the size before
    // clicking.
    const std::vector<std::string>& Opened() { return ui->host.GetUrlOpener().GetOpened(); }

    // Both flags are checked, so two sub-pages showing at once, or none, count as neither page.
    // They are the sub-pages' own flags and can hold while the whole page is hidden.
    bool OnFirstPage() const {
        return page->m_OnePanel->GetGameObject().ActiveSelf() &&
               !page->m_TwoPanel->GetGameObject().ActiveSelf();
    }
    bool OnAboutPage() const {
        return !page->m_OnePanel->GetGameObject().ActiveSelf() &&
               page->m_TwoPanel->GetGameObject().ActiveSelf();
    }

    std::unique_ptr<uitest::TempFolder> folder;
    std::unique_ptr<uitest::UiScene> ui;
    std::shared_ptr<sdk::DeviceTools> tools;
    std::shared_ptr<sdk::AdService> ads;
    std::shared_ptr<sdk::AnalyticsService> analytics;
    engine::GameObject* canvasObject = nullptr;
    SettingPanel* page = nullptr;
};

}  // namespace CarGame::settingstest
