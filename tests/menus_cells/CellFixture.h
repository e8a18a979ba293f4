// A headless UI scene with the song entries' layouts, the built-in content service (songs
// 1 to 3 with audio and covers), the analytics file, and a new player.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio_fx/MusicAudioMgr.h"
#include "content/MusicData.h"
#include "content/MusicListDataMgr.h"
#include "content/VelbriskMusicManager.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine_ui/UiTestHelpers.h"
#include "foundation/FEventRegister.h"
#include "foundation/IRelease.h"
#include "progress/PlayerDataMgr.h"
#include "sdk/AnalyticsService.h"
#include "sdk/ContentService.h"
#include "support/EventRecorders.h"
#include "ui/UiSceneFixture.h"

namespace CarGame::celltest {

// Builds the scene in which song entries are tested, and gives tests helpers to make entries, read
// logged events and find preview loops. SetUp starts with a temporary folder, because the scene
// and the player both get its data subfolder; the services, the player and the canvas follow. Make
// puts a layout under that canvas, so it works only between SetUp and TearDown.
inline const std::string kShare = QUORRAND_TEST_SHARE_DIR;

using testing_support::Scoped;
using testing_support::Recorder;

// Handlers are bound by address, so declare the counter before its subscription: locals are
// destroyed in reverse order.
struct Counter {
    int calls = 0;
    void On() { ++calls; }
};

// Level and both texts follow from the id: Song(2, 4) gives level 2, "Song 2", "Singer 2" and
// unlock type 4, with hard 1, no tag and no cover.
inline MusicData Song(int id, int unlockType = 0, int hard = 1, int tag = 0, int cover = 0) {
    MusicData d;
    d.id = id;
    d.level = id;
    d.name = "Song " + std::to_string(id);
    d.singer = "Singer " + std::to_string(id);
    d.unlock_type = unlockType;
    d.hard = hard;
    d.tag = tag;
    d.cover = cover;
    return d;
}

class CellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<uitest::TempFolder>();
        ui = std::make_unique<uitest::UiScene>(kShare + "/assets", (folder->Path() / "data").string());
        content = sdk::ContentService::Register(ui->host.GetBridge(), ui->host.GetMessages(), {kShare + "/content"});
        analytics = sdk::AnalyticsService::Register(ui->host.GetBridge(), *ui->host.GetDataFolder());
        VelbriskMusicManager::Create(ui->Scene());
        PlayerDataMgr* player = PlayerDataMgr::Instance();
        player->OnInit("");
        player->SetDataFolder((folder->Path() / "data").string());
        canvas = ::uitest::MakeCanvas(ui->Scene(), "Canvas", 0);
        canvas->GetComponent<engine::RectTransform>()->sizeDelta = {1080.0f, 2340.0f};
    }
    void TearDown() override {
        // The scene is destroyed while the folder it was given still exists.
        ui.reset();
        folder.reset();
    }

    // A new entry from its packaged layout, at the top of the screen.
    template <class T>
    T* Make(const std::string& layout) {
        auto* assets = ui->Scene().GetService<engine::AssetLoader>();
        std::shared_ptr<const engine::Prefab> prefab =
            assets->WaitForCompletion("ui/" + layout, engine::AssetKind::Template).GetTemplate();
        // EXPECT, not ASSERT: a fatal assertion returns void, which does not compile in a function
        // that returns a pointer. The caller gets null instead.
        EXPECT_NE(prefab, nullptr) << layout;
        if (prefab == nullptr) return nullptr;
        engine::GameObject* o = ui->Scene().Instantiate(*prefab, &canvas->GetTransform());
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }

    // The analytics events written so far, one JSON text each.
    std::vector<std::string> Events() const {
        std::ifstream in(folder->Path() / "data" / "analytics.jsonl");
        std::vector<std::string> lines;
        // A file that does not exist yet gives an empty list, so a test can check that nothing was
        // logged.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The source now playing the preview loop of the song, or null.
    static engine::AudioSource* LoopSource(int id) {
        const auto& loops = MusicAudioMgr::Instance()->NameToLoopAudioDatas();
        // Loops are keyed by the id as decimal text, so song 2 is found under "2". A paused loop
        // is returned too; LoopPlaying tells the two apart.
        auto it = loops.find(std::to_string(id));
        return it != loops.end() ? it->second->AudioSource() : nullptr;
    }
    static bool LoopPlaying(int id) {
        engine::AudioSource* s = LoopSource(id);
        return s != nullptr && s->IsPlaying();
    }

    std::unique_ptr<uitest::TempFolder> folder;
    std::unique_ptr<uitest::UiScene> ui;
    std::shared_ptr<sdk::ContentService> content;
    std::shared_ptr<sdk::AnalyticsService> analytics;
    // Owned by the scene, so it is invalid once TearDown has reset ui.
    engine::GameObject* canvas = nullptr;
};

}  // namespace CarGame::celltest
