// The song list page as the home screen holds it: the built game scene (pools of every
// car, the camera rig with the page's car view, the UI), the built-in content service for
// song previews, a catalogue of 30 songs, the packaged car tables and a new player; the
// page made from its packaged layout under a screen-sized canvas and shown.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "audio_fx/MusicAudioMgr.h"
#include "content/MusicData.h"
#include "content/MusicListDataMgr.h"
#include "content/StoreDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine_ui/UiTestHelpers.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "foundation/IRelease.h"
#include "game/camera/CameraCtrl.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "menus/MusicListPanel.h"
#include "progress/PlayerDataMgr.h"
#include "sdk/ContentService.h"
#include "support/EventRecorders.h"
#include "ui/UiSceneFixture.h"

namespace CarGame::songlisttest {

inline const std::string kShare = QUORRAND_TEST_SHARE_DIR;
inline constexpr int kSongs = 30;

using testing_support::Scoped;
using testing_support::Recorder;

inline std::string ReadAsset(const std::string& name) {
    std::ifstream in(kShare + "/assets/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Songs 1 to 30. The first three have audio in the built-in content. Names and singers
// chosen for the search: "Lovely Day", "Glove Box", and a singer "Love Crew" on a song
// whose name lacks the text. Tags: 2 (hot) on every 7th song and song 1, 1 (new) on
// every 4th; hard cycles 1, 2, 3.
inline std::string Catalogue() {
    nlohmann::json rows = nlohmann::json::array();
    for (int id = 1; id <= kSongs; ++id) {
        std::string name = "Track " + std::to_string(id);
        std::string singer = "Singer " + std::to_string(id);
        if (id == 1) name = "Lovely Day";
        if (id == 2) name = "Glove Box";
        if (id == 3) singer = "Love Crew";
        const int tag = id == 1 || id % 7 == 0 ? 2 : id % 4 == 0 ? 1 : 0;
        rows.push_back({{"id", id},
                        {"level", id},
                        {"name", name},
                        {"singer", singer},
                        {"unlock_type", 0},
                        {"hard", 1 + (id - 1) % 3},
                        {"tag", tag},
                        {"bpm", 120}});
    }
    return rows.dump();
}

class SongListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<uitest::TempFolder>();
        host = std::make_unique<engine::HeadlessHost>(
            engine::HeadlessConfig{.framesPerSecond = uitest::kFramesPerSecond,
                                   .assetsDir = kShare + "/assets",
                                   .dataDir = (folder->Path() / "data").string()});
        GameScene::ResetDataManagersForTests();
        MusicListDataMgr::Instance()->OnInit(Catalogue());
        StoreDataMgr::Instance()->OnInitCarTableList(ReadAsset("car_table.json"));
        StoreDataMgr::Instance()->OnInitColorTableList(ReadAsset("car_color_table.json"));
        PlayerDataMgr* player = PlayerDataMgr::Instance();
        player->OnInit("");
        player->SetDataFolder((folder->Path() / "data").string());
        // The content service first: the content bridge looks for it when it is made.
        content =
            sdk::ContentService::Register(host->GetBridge(), host->GetMessages(), {kShare + "/content"});
        root = GameSceneBuilder::Build(Scene(), {.startUpLoading = false});
        host->RunFrame();

        canvas = ::uitest::MakeCanvas(Scene(), "Canvas", 0);
        canvas->GetComponent<engine::RectTransform>()->sizeDelta = {1080.0f, 2340.0f};
        auto* assets = Scene().GetService<engine::AssetLoader>();
        std::shared_ptr<const engine::Prefab> prefab =
            assets->WaitForCompletion("ui/MusicListPanel", engine::AssetKind::Template).GetTemplate();
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* o = Scene().Instantiate(*prefab, &canvas->GetTransform());
        ASSERT_NE(o, nullptr);
        page = o->GetComponent<MusicListPanel>();
        ASSERT_NE(page, nullptr);
        Show(true);
        ASSERT_NE(page->MusicListScroller, nullptr);
    }
    void TearDown() override {
        page = nullptr;
        GameScene::Install(nullptr);
        host.reset();
        folder.reset();
    }

    engine::Scene& Scene() { return host->GetScene(); }
    void Run(int frames) { host->RunFrames(frames); }

    // What the home screen's song list button does, then a frame.
    void Show(bool shown) {
        page->OnShowPanel(shown);
        EventManager::OnMusicListPanelIsOpen.BroadCastEvent(shown);
        host->RunFrame();
    }

    engine::EventSystem& Events() { return *Scene().GetService<engine::EventSystem>(); }

    // Presses and releases at the centre of an object, as a finger would.
    void Tap(const engine::GameObject& o) {
        const engine::Rect r = engine::RectTransform::GetScreenRectOf(o);
        const engine::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        Events().PointerDown(at, 7);
        Events().PointerUp(at, 7);
        host->RunFrame();
    }

    // Drags a finger up the screen over the list by dy pixels, one frame per step.
    void DragUp(float dy, int steps = 10) {
        const engine::Vector2 from{540.0f, 600.0f};
        Events().PointerDown(from, 7);
        for (int k = 1; k <= steps; ++k) {
            Events().PointerMove({from.x, from.y + dy * static_cast<float>(k) / static_cast<float>(steps)},
                                 7);
            host->RunFrame();
        }
        Events().PointerUp({from.x, from.y + dy}, 7);
        host->RunFrame();
    }

    // The ids of the rows of the current view.
    std::vector<int> RowIds() const {
        std::vector<int> ids;
        for (const MusicListScrollerData& row : page->_data) ids.push_back(row.musicData->id);
        return ids;
    }

    // The first object of that name below the object.
    static engine::GameObject* Child(engine::GameObject& from, const std::string& name) {
        for (engine::Transform* t : from.GetTransform().GetChildren()) {
            engine::GameObject& c = t->GetGameObject();
            if (c.GetName() == name) return &c;
            if (engine::GameObject* deeper = Child(c, name)) return deeper;
        }
        return nullptr;
    }

    static bool LoopPlaying(int id) {
        const auto& loops = MusicAudioMgr::Instance()->NameToLoopAudioDatas();
        auto it = loops.find(std::to_string(id));
        return it != loops.end() && it->second->AudioSource() != nullptr &&
               it->second->AudioSource()->IsPlaying();
    }

    std::unique_ptr<uitest::TempFolder> folder;
    std::unique_ptr<engine::HeadlessHost> host;
    GameRoot* root = nullptr;
    std::shared_ptr<sdk::ContentService> content;
    engine::GameObject* canvas = nullptr;
    MusicListPanel* page = nullptr;
};

}  // namespace CarGame::songlisttest
