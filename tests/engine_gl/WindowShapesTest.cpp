// Every screen of a player's way through a level fits every window shape: at 540 x 1080,
// 1280 x 720, 1920 x 1080, 800 x 800 and 1080 x 2400 the home page, the calibration
// screen, the ready screen, a run, the pause screen, the fail screen and the settlement
// are reached by clicks; on
// each, its named controls and every other button it shows lie inside the game's screen
// (the window's column or band), and in the run the HUD's score, hearts and pause button
// (and, a moment after a note, a milestone and a hit, the pop-ups, the combo and the flash)
// show. Each is drawn as the window draws it (the renderers into the screen's part, the
// compositor around it) and written as a PNG for a person to look at: under the build
// folder (engine_gl/shapes/WxH/), or in QUORRAND_SHAPE_SHOTS_DIR when that is set.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "GlTestContext.h"
#include "LevelScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/PngWriter.h"
#include "engine/render/gl/ColumnCompositor.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/EventManager.h"
#include "foundation/GlobalEnum.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "menus/HomePanel.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/settlement/SettlementPanel.h"

namespace engine_gl_test {
namespace {

namespace fs = std::filesystem;
using State = CarGame::GlobalEnum::PlayingPanelState;

struct Shape {
    int w, h;
};
constexpr Shape kShapes[] = {{540, 1080}, {1280, 720}, {1920, 1080}, {800, 800}, {1080, 2400}};

template <class T>
bool IsOpen() {
    auto* ui = CarGame::UIManager::Instance();
    T* p = ui != nullptr ? ui->GetPanel<T>() : nullptr;
    return p != nullptr && ui->IsOpen(p);
}

class Window {
public:
    explicit Window(Shape shape) : m_Shape(shape), m_Ctx(shape.w, shape.h) {}

    bool Start() {
        std::string error;
        if (!m_Scene3d.Init(error) || !m_Ui.Init(error) || !m_Compositor.Init(error)) {
            ADD_FAILURE() << error;
            return false;
        }
        game = std::make_unique<LevelScene>(QUORRAND_TEST_SHARE_DIR, m_Shape.w, m_Shape.h, true);
        return true;
    }
    GlContext& Context() { return m_Ctx; }
    engine::Scene& Scene() { return game->GetScene(); }

    // Draws the frame as the window host does and writes it as <name>.png.
    void Shoot(const std::string& name) {
        const engine::Screen& screen = Scene().GetScreen();
        m_Compositor.Begin(screen);
        m_Scene3d.Render(Scene(), screen.GetWidth(), screen.GetHeight());
        m_Ui.Render(Scene(), screen.GetWidth(), screen.GetHeight());
        m_Compositor.End(screen);
        const Frame f = Frame::Read(m_Shape.w, m_Shape.h);
        const char* dir = std::getenv("QUORRAND_SHAPE_SHOTS_DIR");
        const fs::path folder =
            (dir != nullptr
                 ? fs::path(dir)
                 : fs::path(QUORRAND_TEST_SHARE_DIR).parent_path().parent_path() / "engine_gl" / "shapes") /
            (std::to_string(m_Shape.w) + "x" + std::to_string(m_Shape.h));
        fs::create_directories(folder);
        std::string error;
        EXPECT_TRUE(engine::PngWriter::Write((folder / (name + ".png")).string(), m_Shape.w, m_Shape.h,
                                             f.rgba, error))
            << error;
    }

    // The controls of that name are shown and lie inside the screen, and so does every
    // other button the screen shows (those of a scrolling list only where its clip lets
    // them show).
    void ExpectInside(const std::string& screenName, const std::vector<std::string>& names) {
        SCOPED_TRACE(screenName);
        const engine::Screen& screen = Scene().GetScreen();
        const engine::Rect bounds{0.0f, 0.0f, static_cast<float>(screen.GetWidth()),
                                  static_cast<float>(screen.GetHeight())};
        std::set<std::string> seen;
        for (auto& o : Scene().GetObjects()) {
            if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
            const bool named = std::find(names.begin(), names.end(), o->GetName()) != names.end();
            if (!named && o->GetComponent<engine::Button>() == nullptr) continue;
            engine::Rect r = engine::RectTransform::GetScreenRectOf(*o);
            if (r.IsEmpty()) continue;  // hidden by a zero scale
            if (engine::Rect clip; engine::RectMask2D::GetClipRectFor(*o, clip)) {
                const float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
                const float x1 = std::min(r.XMax(), clip.XMax()), y1 = std::min(r.YMax(), clip.YMax());
                if (x1 <= x0 || y1 <= y0) continue;  // scrolled out of its list's view
                r = {x0, y0, x1 - x0, y1 - y0};
            }
            if (named) seen.insert(o->GetName());
            constexpr float kSlack = 0.5f;
            EXPECT_TRUE(r.x >= bounds.x - kSlack && r.y >= bounds.y - kSlack &&
                        r.XMax() <= bounds.XMax() + kSlack && r.YMax() <= bounds.YMax() + kSlack)
                << o->GetName() << " at (" << r.x << ", " << r.y << ") size " << r.width << " x " << r.height
                << " is not inside the " << bounds.width << " x " << bounds.height << " screen";
        }
        for (const std::string& name : names) EXPECT_TRUE(seen.count(name) == 1) << name << " is not shown";
    }

    bool Click(const char* name, int frames = 120) {
        engine::UiAutomation::ClickResult r;
        for (int i = 0; i < frames; ++i) {
            r = engine::UiAutomation::ClickByName(Scene(), name);
            if (r) return true;
            game->host->RunFrame();
        }
        ADD_FAILURE() << r.message;
        return false;
    }

    std::unique_ptr<LevelScene> game;

private:
    Shape m_Shape;
    GlContext m_Ctx;
    engine::GlTextureCache m_Textures;
    engine::SceneRenderer m_Scene3d{m_Textures};
    engine::UiRenderer m_Ui{m_Textures};
    engine::ColumnCompositor m_Compositor;
};

TEST(WindowShapes, EveryScreenFitsEveryWindow) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        Window win(shape);
        REQUIRE_GL(win.Context());
        ASSERT_TRUE(win.Start());
        auto& host = *win.game->host;
        const engine::Screen& screen = win.Scene().GetScreen();
        EXPECT_EQ(screen.GetArea(), engine::FitScreen(shape.w, shape.h));

        // A new player is taken into the first song; its way home leads to the home page.
        ASSERT_TRUE(win.game->BuildLevel(false));
        ASSERT_TRUE(win.Click("GuidePlayBtn", 300));
        CarGame::EventManager::OnSwitchPlayingPanelState.BroadCastEvent(State::CloseToHome);
        ASSERT_TRUE(host.RunUntil([] { return IsOpen<CarGame::HomePanel>(); }, 300));
        host.RunFrames(30);
        win.ExpectInside("home",
                         {"HomeMusicListBtn", "HomeStoreBtn", "HomeSettingBtn", "SearchBtn", "PlayBtn"});
        win.Shoot("home");

        // The calibration screen, from the settings page, and back to the song list.
        ASSERT_TRUE(win.Click("HomeSettingBtn"));
        ASSERT_TRUE(win.Click("CalibrateBtn"));
        host.RunFrames(10);
        win.ExpectInside("calibration", {"CalibrationTapBtn", "Ring", "CalibrationMinusBtn", "CalibrationResetBtn",
                                         "CalibrationPlusBtn", "CalibrationCloseBtn"});
        win.Shoot("calibration");
        ASSERT_TRUE(win.Click("CalibrationCloseBtn"));
        ASSERT_TRUE(win.Click("HomeMusicListBtn"));
        host.RunFrames(30);

        // A returning player: a song's play button, the ready screen.
        CarGame::PlayerDataMgr* player = CarGame::PlayerDataMgr::Instance();
        if (player->IsGuide()) player->OnChangeGuideState();
        ASSERT_TRUE(win.Click("PlayBtn"));
        ASSERT_TRUE(host.RunUntil(
            [&] { return engine::UiAutomation::FindButton(win.Scene(), "ReadyStartBtn") != nullptr; }, 600));
        host.RunFrames(30);
        win.ExpectInside("ready", {"ReadyStartBtn", "AdHeartBtn", "StoreBtn", "BackHomeBtn"});
        win.Shoot("ready");

        // The run, with its HUD.
        ASSERT_TRUE(win.Click("ReadyStartBtn"));
        CarGame::GameRoot* root = win.game->root;
        ASSERT_TRUE(host.RunUntil([&] { return root->IsBeginGame && root->GameTimer > 4.0f; }, 900));
        win.ExpectInside("run", {"PauseBtn", "TotleScoreNumText", "HeartIcon", "HeartNumText"});
        win.Shoot("run");

        // The run's feedback a few frames into it: a note's "+5" at the car, the combo and
        // its milestone pop, a heart-costing hit's edge flash, and a star and a key flying
        // from the car to their slots.
        CarGame::GameDataMgr* data = CarGame::GameDataMgr::Instance();
        data->OnChangeHeartNum(data->HeartNum() + 1);
        data->OnChangeGameCombeNum(49);
        const CarGame::CarEntity* car = root->m_CarCtrl->m_CurCarEntify;
        ASSERT_NE(car, nullptr);
        CarGame::EventManager::OnCommonNoteNotify.BroadCastEvent(car->GetTransform().GetPosition() +
                                                                 engine::Vector3{1.5f, 0.0f, 0.0f});
        data->OnChangeGameCombeNum(50);
        data->OnChangeHeartNum(data->HeartNum() - 1);
        data->OnChangeGameCupNum(data->GameCupNum() + 1);
        player->OnChangeHasKeysNum(1);
        host.RunFrames(6);
        win.ExpectInside("run-feedback",
                         {"Combe", "ComboPop", "Score0", "EdgeFlash", "GetTrophyImage", "GetKeyImage"});
        win.Shoot("run-feedback");

        ASSERT_TRUE(win.Click("PauseBtn"));
        host.RunFrames(5);
        win.ExpectInside("pause", {"PauseContinueBtn", "PauseBackBtn"});
        win.Shoot("pause");
        ASSERT_TRUE(win.Click("PauseContinueBtn"));

        // Nobody steers: the car meets an obstacle sooner or later.
        auto state = [] {
            auto* ui = CarGame::UIManager::Instance();
            auto* p = ui->GetPanel<CarGame::PlayingPanel>();
            return p != nullptr && ui->IsOpen(p) ? p->m_PanelState : State::None;
        };
        ASSERT_TRUE(host.RunUntil([&] { return state() == State::GameFail; }, 60 * 120));
        host.RunFrames(20);
        win.ExpectInside("fail", {"ReviveBtn", "NoThanksBtn"});
        win.Shoot("fail");

        ASSERT_TRUE(win.Click("NoThanksBtn"));
        ASSERT_TRUE(host.RunUntil([] { return IsOpen<CarGame::SettlementPanel>(); }, 300));
        host.RunFrames(60);
        win.ExpectInside("settlement", {"NextBtn", "ReplayBtn", "BackHomeBtn"});
        win.Shoot("settlement");
    }
}

// The window changes shape while a screen shows (a resize, a switch to fullscreen): the
// screen refits at once, its list and buttons inside the new shape, and back again.
TEST(WindowShapes, AResizeRefitsTheScreenThatShows) {
    Window win({540, 1080});
    REQUIRE_GL(win.Context());
    ASSERT_TRUE(win.Start());
    auto& host = *win.game->host;
    ASSERT_TRUE(win.game->BuildLevel(false));
    ASSERT_TRUE(win.Click("GuidePlayBtn", 300));
    CarGame::EventManager::OnSwitchPlayingPanelState.BroadCastEvent(State::CloseToHome);
    ASSERT_TRUE(host.RunUntil([] { return IsOpen<CarGame::HomePanel>(); }, 300));
    host.RunFrames(30);
    for (const Shape& shape : {Shape{1920, 1080}, Shape{800, 800}, Shape{1080, 2400}, Shape{540, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        win.Scene().GetScreen().SetWindowSize(shape.w, shape.h);
        host.RunFrame();
        win.ExpectInside("home", {"HomeMusicListBtn", "HomeStoreBtn", "HomeSettingBtn", "SearchBtn", "PlayBtn"});
    }
}

}  // namespace
}  // namespace engine_gl_test
