// Every screen drawn by the real renderers, reached by clicking as a player would: the
// pages of the home screen (song list, search, car store, settings, rating prompt,
// calibration screen, debug page) and those of a level (loading, guide card and guide, ready screen and its
// car store, run, pause, countdown, fail, settlement). Each frame must be a picture (not one flat colour) and
// is written as a PNG for a person to look at: under the build folder (engine_gl/pages/), or in
// QUORRAND_PAGE_SHOTS_DIR when that is set. A colour tapped in the car store must show on the store's car as
// drawn. Every car is also pictured as the store shows it beside the road's car in two colours
// (cars/<id>.png).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "GlTestContext.h"
#include "LevelScene.h"
#include "content/StoreDataMgr.h"
#include "engine/assets/PngDecoder.h"
#include "engine/input/Input.h"
#include "engine/render/PngWriter.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/GlobalEnum.h"
#include "game/car/CarCtrl.h"
#include "game/flow/GameRoot.h"
#include "game/previews/StorePanelCarCtrl.h"
#include "menus/HomePanel.h"
#include "menus/MusicLibraryCtrl.h"
#include "menus/StoreCellView.h"
#include "menus/StoreItem.h"
#include "menus/StorePanel.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIKeyboardNav.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UINotice.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/settlement/SettlementPanel.h"
#include "ui/widgets/UIButton.h"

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
    fs::path folder =
        std::getenv("QUORRAND_PAGE_SHOTS_DIR") != nullptr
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
        EXPECT_TRUE(engine::PngWriter::Write((folder / (name + ".png")).string(), kW, kH, f.rgba, error))
            << error;
    }
    // Runs frames until a button of that name is on an active object.
    bool WaitFor(const char* name, int frames) {
        return game->host->RunUntil(
            [&] { return engine::UiAutomation::FindButton(game->GetScene(), name) != nullptr; }, frames);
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
    // From a level, home and on to the car store; its turning car held still, so every
    // picture shows the same view of it.
    void OpenStoreHeldStill(CarGame::StorePanel*& page, CarGame::StorePanelCarCtrl*& turntable) {
        CarGame::EventManager::OnSwitchPlayingPanelState.BroadCastEvent(
            CarGame::GlobalEnum::PlayingPanelState::CloseToHome);
        ASSERT_TRUE(WaitForHome());
        ASSERT_TRUE(Click("HomeStoreBtn"));
        game->host->RunFrames(30);
        engine::Scene& scene = game->GetScene();
        page = scene.FindObjectOfType<CarGame::StorePanel>();
        turntable = scene.FindObjectOfType<CarGame::StorePanelCarCtrl>();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(turntable, nullptr);
        ASSERT_NE(page->m_CarRawImage, nullptr);
        turntable->m_RotateSpeed = 0.0f;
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
    if (CarGame::PlayerDataMgr::Instance()->IsGuide())
        CarGame::PlayerDataMgr::Instance()->OnChangeGuideState();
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

    ASSERT_TRUE(s.Click("CalibrateBtn"));
    s.game->host->RunFrames(10);
    s.Shoot("calibration");
    ASSERT_TRUE(s.Click("CalibrationCloseBtn"));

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

// Tab puts a ring the player can see around the focused button: pixels of the ring's
// colour on all four sides just outside the button, where there were none before.
TEST(PageShots, TheFocusRingIsDrawnAroundTheFocusedButton) {
    Shooter s;
    REQUIRE_GL(s.ctx);
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.game->BuildLevel(false));
    ASSERT_TRUE(s.WaitFor("GuidePlayBtn", 300));
    s.game->host->RunFrames(30);
    engine::Scene& scene = s.game->GetScene();
    engine::GameObject* keys = scene.Find("UIKeyboardNav");
    ASSERT_NE(keys, nullptr);
    auto* nav = keys->GetComponent<CarGame::UIKeyboardNav>();
    // Ring-coloured pixels on each side of the rectangle, a few pixels outside it.
    auto sides = [&](const engine::Rect& r) {
        s.scene3d.Render(scene, Shooter::kW, Shooter::kH);
        s.ui.Render(scene, Shooter::kW, Shooter::kH);
        const Frame f = Frame::Read(Shooter::kW, Shooter::kH);
        auto ring = [&](float x, float y) {
            const uint8_t* p = f.AtBottomUp(int(x), int(y));
            return p[0] > 200 && p[1] > 170 && p[2] < 120;
        };
        const float out = CarGame::UIKeyboardNav::kRingMargin + CarGame::UIKeyboardNav::kRingWidth * 0.5f;
        const engine::Vector2 c = r.Center();
        return int(ring(c.x, r.y - out)) + int(ring(c.x, r.y + r.height + out)) + int(ring(r.x - out, c.y)) +
               int(ring(r.x + r.width + out, c.y));
    };
    engine::Button* play = engine::UiAutomation::FindButton(scene, "GuidePlayBtn");
    ASSERT_NE(play, nullptr);
    const engine::Rect r = engine::RectTransform::GetScreenRectOf(play->GetGameObject());
    EXPECT_EQ(sides(r), 0) << "no ring before Tab";
    engine::Input& input = s.game->host->GetInput();
    for (int i = 0; i < 10 && nav->GetFocused() != play; ++i) {
        input.Post(engine::InputEvent::KeyDown(engine::KeyCode::Tab));
        s.game->host->RunFrame();
        input.Post(engine::InputEvent::KeyUp(engine::KeyCode::Tab));
        s.game->host->RunFrames(2);
    }
    ASSERT_EQ(nav->GetFocused(), play);
    EXPECT_EQ(sides(r), 4);
    s.Shoot("focus_ring");
}

// The player's own songs: My music with a library song's entry and its remove button,
// and the bar of an import running beside the game.
TEST(PageShots, TheSongLibraryPagesAreDrawn) {
    Shooter s;
    REQUIRE_GL(s.ctx);
    ASSERT_TRUE(s.Start());
    // A library song, laid out as an import leaves it: built-in song 2 under a library id.
    const fs::path share = QUORRAND_TEST_SHARE_DIR;
    const fs::path library = s.game->DataDir() / "library";
    for (const char* folder : {"audio", "charts", "covers"}) fs::create_directories(library / folder);
    fs::copy_file(share / "content" / "audio" / "2.ogg", library / "audio" / "1000002.ogg");
    fs::copy_file(share / "content" / "charts" / "2.json", library / "charts" / "1000002.json");
    fs::copy_file(share / "content" / "covers" / "2.png", library / "covers" / "1000002.png");
    std::ofstream(library / "songs.json")
        << R"([{"id":1000002,"level":0,"name":"Evening Ride","singer":"My Band",)"
        << R"("hard":2,"tag":1,"bpm":124.0,"speed":1.0,"card_type":[1],"cover":1000002}])";
    ASSERT_TRUE(s.game->BuildLevel(false));
    ASSERT_TRUE(s.WaitFor("GuidePlayBtn", 300));
    CarGame::EventManager::OnSwitchPlayingPanelState.BroadCastEvent(State::CloseToHome);
    ASSERT_TRUE(s.WaitForHome());
    ASSERT_TRUE(s.Click("TabMyMusic"));
    s.game->host->RunFrames(30);
    ASSERT_NE(engine::UiAutomation::FindButton(s.game->GetScene(), "RemoveBtn"), nullptr)
        << "the library song's entry has its remove button";
    s.Shoot("home_my_music");

    s.game->host->GetMessages().Post(
        std::string(CarGame::MusicLibraryCtrl::kObjectName),
        std::string(CarGame::MusicLibraryCtrl::kOnImportProgress),
        R"({"index":2,"count":3,"file":"/music/Evening Ride.mp3","share":0.6,"step":"checking the chart"})");
    s.game->host->RunFrames(3);
    ASSERT_TRUE(CarGame::MusicLibraryCtrl::Instance()->BarShown());
    s.Shoot("import_progress");
}

// The store's turning car, drawn into the shared render texture and shown on the page,
// takes the colour tapped in the colours tab: its pixels in the page's car view take
// that colour's hue.
TEST(PageShots, AColourTappedInTheStoreRepaintsTheCarOnThePage) {
    Shooter s;
    REQUIRE_GL(s.ctx);
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.game->BuildLevel(false));
    ASSERT_TRUE(s.WaitFor("GuidePlayBtn", 300));
    CarGame::StorePanel* page = nullptr;
    CarGame::StorePanelCarCtrl* turntable = nullptr;
    ASSERT_NO_FATAL_FAILURE(s.OpenStoreHeldStill(page, turntable));
    engine::Scene& scene = s.game->GetScene();
    ASSERT_TRUE(s.Click("StoreColorTabBtn"));
    s.game->host->RunFrames(2);

    // Pixels of the page's car view in a hue: a lit rust body is well redder than green
    // or blue, a lit teal one well greener and bluer than red; the white body, black
    // tyres and the dark backdrop are neither.
    const engine::Rect view = engine::RectTransform::GetScreenRectOf(page->m_CarRawImage->GetGameObject());
    ASSERT_FALSE(view.IsEmpty());
    using Hue = bool (*)(int r, int g, int b);
    const Hue rust = [](int r, int g, int b) { return r > 80 && r > std::max(g, b) + 40; };
    const Hue teal = [](int r, int g, int b) { return std::min(g, b) > 80 && std::min(g, b) > r + 40; };
    auto pixels = [&](Hue hue) {
        s.scene3d.Render(scene, Shooter::kW, Shooter::kH);
        s.ui.Render(scene, Shooter::kW, Shooter::kH);
        const Frame f = Frame::Read(Shooter::kW, Shooter::kH);
        int n = 0;
        for (int y = std::max(0, int(view.y)); y < std::min(Shooter::kH, int(view.y + view.height)); ++y)
            for (int x = std::max(0, int(view.x)); x < std::min(Shooter::kW, int(view.x + view.width)); ++x) {
                const uint8_t* p = f.AtBottomUp(x, y);
                n += hue(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    };
    auto tapColour = [&](int id) -> ::testing::AssertionResult {
        for (engine::ScrollListCellView* c : page->StoreScroller->GetActiveCellViews())
            if (auto* row = dynamic_cast<CarGame::StoreCellView*>(c))
                for (CarGame::StoreItem* e : row->rowCellViews)
                    if (e != nullptr && e->Id() == id && e->m_PreviewBtn != nullptr) {
                        engine::UiAutomation::ClickResult r =
                            engine::UiAutomation::Click(scene, *e->m_PreviewBtn);
                        s.game->host->RunFrames(2);
                        if (r) return ::testing::AssertionSuccess();
                        return ::testing::AssertionFailure() << r.message;
                    }
        return ::testing::AssertionFailure() << "no colour entry " << id << " in view";
    };
    const int rustBefore = pixels(rust);
    const int tealBefore = pixels(teal);
    ASSERT_TRUE(tapColour(1102));  // Rust Ember
    const int rusty = pixels(rust);
    s.Shoot("home_store_recoloured");
    ASSERT_TRUE(tapColour(1106));  // Frost Teal
    const int teals = pixels(teal);
    const int rustLeft = pixels(rust);
    EXPECT_GT(rusty, rustBefore + 500) << "rust before " << rustBefore << ", after " << rusty;
    EXPECT_GT(teals, tealBefore + 500) << "teal before " << tealBefore << ", after " << teals;
    EXPECT_LT(rustLeft, rusty / 4) << "the rust is painted over";
}

// Each car of the table in two colours (its default one and a second one), as the store
// shows it and on the road, side by side in one picture per car: its store picture, then
// for each colour the store page's turning car in that colour beside the road's car in it
// (the driving view two seconds into a run, the 3D scene alone). The store's car and the
// road's car must each take both colours.
TEST(PageShots, EachCarInTheStoreAndOnTheRoadInTwoColours) {
    Shooter s;
    REQUIRE_GL(s.ctx);
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.game->BuildLevel(false));
    ASSERT_TRUE(s.Click("GuidePlayBtn", 300));
    ASSERT_TRUE(s.Click("GuideStartBtn"));
    CarGame::GameRoot* root = s.game->root;
    ASSERT_TRUE(s.game->host->RunUntil([&] { return root->IsBeginGame && root->GameTimer > 2.0f; }, 600));
    CarGame::StoreDataMgr* store = CarGame::StoreDataMgr::Instance();
    const std::vector<CarGame::CarColorTable>& colours = *store->ColorTableList();
    ASSERT_GE(colours.size(), 2u);
    struct CarShots {
        int id;
        const CarGame::CarColorTable* colour[2];
        Frame road[2];
        Frame preview[2];
    };
    std::vector<CarShots> cars;
    for (const CarGame::CarTable& car : *store->CarTableList()) {
        const CarGame::CarColorTable* first = store->GetColorTableById(car.defaul_color_id);
        ASSERT_NE(first, nullptr) << car.id;
        const CarGame::CarColorTable* second = &colours[(static_cast<size_t>(car.id) + 3) % colours.size()];
        if (second->id == first->id) second = &colours[0];
        cars.push_back({car.id, {first, second}, {}, {}});
    }
    // The lower half of the frame, where the car stands.
    constexpr int kCrop = Shooter::kH / 2;
    // The event hands the car a record it does not change.
    auto roadView = [&](int carId, const CarGame::CarColorTable* colour) {
        CarGame::EventManager::OnStoreCreateCarNotify.BroadCastEvent(carId);
        CarGame::EventManager::OnStorePreviewCarColorNotify.BroadCastEvent(
            const_cast<CarGame::CarColorTable*>(colour));
        s.game->host->RunFrames(2);
        s.scene3d.Render(s.game->GetScene(), Shooter::kW, Shooter::kH);
        return Frame::Read(Shooter::kW, Shooter::kH);
    };
    for (CarShots& car : cars) {
        SCOPED_TRACE(car.id);
        for (int k = 0; k < 2; ++k) car.road[k] = roadView(car.id, car.colour[k]);
        ASSERT_NE(s.game->root->m_CarCtrl->m_CurCarEntify, nullptr);
        EXPECT_NE(car.road[0].rgba, car.road[1].rgba) << "the second colour shows on the road's car";
    }

    // The store page's turning car, held still, in the same colours.
    CarGame::StorePanel* page = nullptr;
    CarGame::StorePanelCarCtrl* turntable = nullptr;
    ASSERT_NO_FATAL_FAILURE(s.OpenStoreHeldStill(page, turntable));
    engine::Scene& scene = s.game->GetScene();
    const engine::Rect view = engine::RectTransform::GetScreenRectOf(page->m_CarRawImage->GetGameObject());
    ASSERT_FALSE(view.IsEmpty());
    for (CarShots& car : cars) {
        SCOPED_TRACE(car.id);
        for (int k = 0; k < 2; ++k) {
            turntable->OnStoreCreateCarNotify(car.id);
            turntable->OnStorePreviewCarColorNotify(const_cast<CarGame::CarColorTable*>(car.colour[k]));
            s.game->host->RunFrames(2);
            s.scene3d.Render(scene, Shooter::kW, Shooter::kH);
            s.ui.Render(scene, Shooter::kW, Shooter::kH);
            car.preview[k] = Frame::Read(Shooter::kW, Shooter::kH);
        }
        EXPECT_NE(car.preview[0].rgba, car.preview[1].rgba) << "the second colour shows on the store's car";
    }

    // The page's car view, at most kCrop high, from a frame read bottom-up.
    const int viewX = std::clamp(int(view.x), 0, Shooter::kW - 1);
    const int viewW = std::clamp(int(view.width), 1, Shooter::kW - viewX);
    const int viewH = std::min(int(view.height), kCrop);
    const int viewY = std::clamp(int(view.y + (view.height - viewH) * 0.5f), 0, Shooter::kH - viewH);
    fs::create_directories(s.folder / "cars");
    for (const CarShots& car : cars) {
        SCOPED_TRACE(car.id);
        std::ifstream file(fs::path(QUORRAND_TEST_SHARE_DIR) / "assets" / "pictures" / "cars" /
                               (std::to_string(car.id) + ".png"),
                           std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::string error;
        const std::shared_ptr<engine::Texture> picture = engine::PngDecoder::Decode(bytes, "car", error);
        ASSERT_NE(picture, nullptr) << error;

        // The store picture on a dark panel, then per colour the store's car view and the
        // road view's lower half.
        const int width = picture->width + 2 * (viewW + Shooter::kW);
        std::vector<uint8_t> out(static_cast<size_t>(width) * kCrop * 4, 40);
        for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
        auto at = [&](int x, int y) { return &out[(static_cast<size_t>(y) * width + x) * 4]; };
        for (int y = 0; y < std::min(picture->height, kCrop); ++y)
            for (int x = 0; x < picture->width; ++x) {
                const uint8_t* p = &picture->pixels[(static_cast<size_t>(y) * picture->width + x) * 4];
                uint8_t* q = at(x, y + (kCrop - picture->height) / 2);
                for (int c = 0; c < 3; ++c)
                    q[c] = static_cast<uint8_t>((p[c] * p[3] + q[c] * (255 - p[3])) / 255);
            }
        for (int k = 0; k < 2; ++k) {
            const int left = picture->width + k * (viewW + Shooter::kW);
            for (int y = 0; y < viewH; ++y)
                std::copy_n(car.preview[k].AtBottomUp(viewX, viewY + viewH - 1 - y), viewW * 4,
                            at(left, (kCrop - viewH) / 2 + y));
            for (int y = 0; y < kCrop; ++y)
                std::copy_n(car.road[k].At(0, kCrop + y), Shooter::kW * 4, at(left + viewW, y));
        }
        EXPECT_TRUE(engine::PngWriter::Write((s.folder / "cars" / (std::to_string(car.id) + ".png")).string(),
                                             width, kCrop, out, error))
            << error;
    }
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
