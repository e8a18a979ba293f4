// Every screen drawn by the real renderers, reached by clicking as a player would: the
// pages of the home screen (song list, search, car store, settings, rating prompt, debug
// page) and those of a level (loading, guide card and guide, ready screen and its car
// store, run, pause, countdown, fail, settlement). Each frame must be a picture (not one
// flat colour) and is written as a PNG for a person to look at: under the build folder
// (engine_gl/pages/), or in QUORRAND_PAGE_SHOTS_DIR when that is set.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "GlTestContext.h"
#include "LevelScene.h"
#include "engine/render/PngWriter.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/GlobalEnum.h"
#include "game/flow/GameRoot.h"
#include "menus/HomePanel.h"
#include "progress/PlayerDataMgr.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/settlement/SettlementPanel.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UINotice.h"

namespace engine_gl_test {
namespace {

namespace fs = std::filesystem;
using State = CarGame::GlobalEnum::PlayingPanelState;

struct Shooter {
    static constexpr int kW = 540, kH = 1080;
    GlContext ctx{kW, kH};
    std::unique_ptr<LevelScene> game;
    engine::GlTextureCache textures;
    engine::SceneRenderer scene3d{textures};
    engine::UiRenderer ui{textures};
    fs::path folder = std::getenv("QUORRAND_PAGE_SHOTS_DIR") != nullptr
                          ? fs::path(std::getenv("QUORRAND_PAGE_SHOTS_DIR"))
                          : fs::path(QUORRAND_TEST_SHARE_DIR).parent_path().parent_path() / "engine_gl" / "pages";

    // Sets up both renderers, then the game (a new player starting up); false, with the
    // reason, when a renderer cannot start.
    bool Start() {
        std::string error;
        if (!scene3d.Init(error) || !ui.Init(error)) {
            ADD_FAILURE() << error;
            return false;
        }
        game = std::make_unique<LevelScene>(QUORRAND_TEST_SHARE_DIR, kW, kH);
        return true;
    }

    // Draws the frame, checks it is a picture and writes it as <name>.png.
    void Shoot(const std::string& name) {
        scene3d.Render(game->GetScene(), kW, kH);
        ui.Render(game->GetScene(), kW, kH);
        const Frame f = Frame::Read(kW, kH);
        std::set<uint32_t> colours;
        for (size_t i = 0; i < f.rgba.size(); i += 4)
            colours.insert((uint32_t(f.rgba[i]) << 16) | (uint32_t(f.rgba[i + 1]) << 8) | f.rgba[i + 2]);
        EXPECT_GT(colours.size(), 20u) << name << " is nearly one flat colour";
        std::string error;
        fs::create_directories(folder);
        EXPECT_TRUE(engine::PngWriter::Write((folder / (name + ".png")).string(), kW, kH, f.rgba, error)) << error;
    }
    // Runs frames until a button of that name is on an active object.
    bool WaitFor(const char* name, int frames) {
        return game->host->RunUntil([&] { return engine::UiAutomation::FindButton(game->GetScene(), name) != nullptr; },
                                    frames);
    }
    bool WaitForHome() {
        return game->host->RunUntil(
            [] {
                auto* ui = CarGame::UIManager::Instance();
                auto* home = ui->GetPanel<CarGame::HomePanel>();
                return home != nullptr && ui->IsOpen(home);
            },
            120);
    }
    bool Click(const char* name, int frames = 120) {
        for (int i = 0; i < frames; ++i) {
            if (engine::UiAutomation::ClickByName(game->GetScene(), name)) return true;
            game->host->RunFrame();
        }
        return false;
    }
};

TEST(PageShots, EveryHomePageIsDrawn) {
    Shooter s;
    REQUIRE_GL(s.ctx);
    ASSERT_TRUE(s.Start());
    // A new player is taken into the first song; the ready screen's way home leads to the
    // home screen.
    ASSERT_TRUE(s.game->BuildLevel(false));
    ASSERT_TRUE(s.WaitFor("GuidePlayBtn", 300));
    s.game->host->RunFrames(30);
    s.Shoot("guide_card");
    ASSERT_TRUE(s.Click("GuidePlayBtn"));
    s.game->host->RunFrames(5);
    s.Shoot("guide");
    CarGame::EventManager::OnSwitchPlayingPanelState.BroadCastEvent(State::CloseToHome);
    ASSERT_TRUE(s.WaitForHome());
    s.game->host->RunFrames(30);
    s.Shoot("home_song_list");

    // A song's play button leads a returning player to the ready screen and its car store.
    if (CarGame::PlayerDataMgr::Instance()->IsGuide()) CarGame::PlayerDataMgr::Instance()->OnChangeGuideState();
    ASSERT_FALSE(CarGame::PlayerDataMgr::Instance()->IsGuide());
    ASSERT_TRUE(s.Click("PlayBtn"));
    ASSERT_TRUE(s.WaitFor("ReadyStartBtn", 600));
    s.game->host->RunFrames(30);
    s.Shoot("ready");
    ASSERT_TRUE(s.Click("StoreBtn"));
    s.game->host->RunFrames(30);
    s.Shoot("ready_store");
    ASSERT_TRUE(s.Click("StoreCloseBtn"));
    ASSERT_TRUE(s.Click("BackHomeBtn"));
    ASSERT_TRUE(s.WaitForHome());
    s.game->host->RunFrames(30);

    ASSERT_TRUE(s.Click("SearchBtn"));
    s.game->host->RunFrames(10);
    s.Shoot("home_search");
    ASSERT_TRUE(s.Click("CloseSearchBtn"));

    ASSERT_TRUE(s.Click("HomeStoreBtn"));
    s.game->host->RunFrames(30);
    s.Shoot("home_store");

    ASSERT_TRUE(s.Click("HomeSettingBtn"));
    s.game->host->RunFrames(10);
    s.Shoot("home_settings");

    ASSERT_TRUE(s.Click("RateBtn"));
    s.game->host->RunFrames(10);
    s.Shoot("rating_prompt");
    ASSERT_TRUE(s.Click("RatingCloseBtn"));

    ASSERT_TRUE(s.Click("AboutUsBtn"));
    s.game->host->RunFrames(5);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(s.Click("VersionBtn")) << "tap " << i + 1;
    s.game->host->RunFrames(10);
    s.Shoot("debug_page");

    // The notice over whatever screen shows, here a save that failed on a full disk.
    CarGame::UINotice::Show(CarGame::GameRoot::SaveFailedNotice("disk full"));
    s.game->host->RunFrames(5);
    s.Shoot("notice");
}

TEST(PageShots, EveryScreenOfALevelIsDrawn) {
    Shooter s;
    REQUIRE_GL(s.ctx);
    ASSERT_TRUE(s.Start());
    s.game->host->RunFrames(3);
    s.Shoot("loading");
    ASSERT_TRUE(s.game->BuildLevel(false));
    ASSERT_TRUE(s.Click("GuidePlayBtn", 300));
    ASSERT_TRUE(s.Click("GuideStartBtn"));
    CarGame::GameRoot* root = s.game->root;
    ASSERT_TRUE(s.game->host->RunUntil([&] { return root->IsBeginGame && root->GameTimer > 4.0f; }, 600));
    s.Shoot("run");

    ASSERT_TRUE(s.Click("PauseBtn"));
    s.game->host->RunFrames(5);
    s.Shoot("pause");
    ASSERT_TRUE(s.Click("PauseContinueBtn"));
    s.game->host->RunFrames(30);
    s.Shoot("countdown");

    // Nobody steers: the car meets an obstacle sooner or later.
    auto state = [] {
        auto* ui = CarGame::UIManager::Instance();
        auto* p = ui->GetPanel<CarGame::PlayingPanel>();
        return p != nullptr && ui->IsOpen(p) ? p->m_PanelState : State::None;
    };
    ASSERT_TRUE(s.game->host->RunUntil([&] { return state() == State::GameFail; }, 60 * 120));
    s.game->host->RunFrames(20);
    s.Shoot("fail");
    ASSERT_TRUE(s.Click("NoThanksBtn"));
    ASSERT_TRUE(s.game->host->RunUntil(
        [] {
            auto* ui = CarGame::UIManager::Instance();
            auto* p = ui->GetPanel<CarGame::SettlementPanel>();
            return p != nullptr && ui->IsOpen(p);
        },
        120));
    s.game->host->RunFrames(60);
    s.Shoot("settlement");
}

}  // namespace
}  // namespace engine_gl_test
