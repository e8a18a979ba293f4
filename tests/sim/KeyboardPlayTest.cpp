// A whole song played by keyboard alone, through the engine's input path and the real
// screens: Enter through the guide, Escape to pause and Enter to continue, Left/Right
// taps to change lanes around obstacles onto the notes, and the settlement reached, with
// nothing allocated by the steering.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "foundation/GlobalEnum.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameDataMgr.h"
#include "sim/SimSession.h"
#include "support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/settlement/SettlementPanel.h"

namespace sim {
namespace {

using engine::KeyCode;
using EM = CarGame::EventManager;
using State = CarGame::GlobalEnum::PlayingPanelState;

// Obstacles stand in the car's lane three times; the notes lie on the lanes it must
// change to, one, two and three lanes away. A car whose taps do nothing loses its only
// heart on the first obstacle.
nlohmann::json LaneChangeChart() {
    nlohmann::json rows = nlohmann::json::array();
    int id = 0;
    auto row = [&](int kind, int st, int lane) {
        rows.push_back({{"ID", ++id}, {"t", kind}, {"st", st}, {"et", 0}, {"v", 0}, {"b", 0}, {"l", lane}, {"y", 0}});
    };
    row(0, 2000, 3);
    row(1, 3000, 3);  // Left: to lane 4
    row(0, 3500, 4);
    row(0, 4000, 4);
    row(1, 5000, 4);  // Left: to lane 5
    row(0, 5500, 5);
    row(1, 6500, 5);  // Right three times: to lane 2
    row(0, 7000, 2);
    row(3, 7500, 2);
    row(0, 8000, 2);
    return rows;
}
constexpr int kNotes = 6;

struct EndProbe {
    int ends = 0, fails = 0;
    void OnEnd() { ++ends; }
    void OnFail() { ++fails; }
    EndProbe() {
        EM::OnEndGame.AddEventHandler(CarGame::Action<>::Bind(this, &EndProbe::OnEnd));
        EM::OnGameFail.AddEventHandler(CarGame::Action<>::Bind(this, &EndProbe::OnFail));
    }
    ~EndProbe() {
        EM::OnEndGame.RemoveEventHandler(CarGame::Action<>::Bind(this, &EndProbe::OnEnd));
        EM::OnGameFail.RemoveEventHandler(CarGame::Action<>::Bind(this, &EndProbe::OnFail));
    }
};

template <class T>
T* OpenPanel() {
    CarGame::UIManager* ui = CarGame::UIManager::Instance();
    T* panel = ui != nullptr ? ui->GetPanel<T>() : nullptr;
    return panel != nullptr && ui->IsOpen(panel) ? panel : nullptr;
}

struct KeyboardPlay : ::testing::Test {
    TempFolder folder{"quorrand-keyboard-play"};
    fs::path data = folder.path / "data";
    fs::path content = folder.path / "content";
    void SetUp() override { WriteContentWithChart(content, LaneChangeChart()); }
};

// Keys pressed now and let go a frame later, as a quick tap.
struct Keyboard {
    engine::Input& input;
    std::vector<KeyCode> down;
    void Tap(KeyCode key) {
        input.Post(engine::InputEvent::KeyDown(key));
        down.push_back(key);
    }
    // Before each frame: lets go of the keys tapped before the last frame.
    void Release() {
        for (KeyCode k : down) input.Post(engine::InputEvent::KeyUp(k));
        down.clear();
    }
};

TEST_F(KeyboardPlay, AWholeSongIsPlayedByKeysAloneAndCompleted) {
    SimSession s(data, content);
    // As in a window: the mouse is a finger, and its pointer rests where it was left,
    // over the pause button, without being pressed.
    s.host.GetInput().SetMouseActsAsTouch(true);
    ASSERT_TRUE(s.RunStartUp());
    EndProbe end;
    Keyboard keys{s.host.GetInput()};
    bool mouseParked = false;
    // Lane taps at moments of the game clock, a little before each obstacle.
    struct Taps {
        int ms;
        std::vector<KeyCode> keys;
    };
    std::vector<Taps> taps = {{2300, {KeyCode::Left}},
                              {4300, {KeyCode::A}},
                              {5800, {KeyCode::Right, KeyCode::D, KeyCode::Right}}};
    size_t nextTap = 0, nextKeyOfTap = 0;
    bool paused = false, resumed = false;
    int heartsAtSettlement = -1, notesAtSettlement = -1;
    std::vector<State> statesPressed;
    int waitFrames = 0;
    size_t allocationsInRun = 0;
    bool pauseCounted = false;

    for (int frame = 0; frame < 60 * 60 && heartsAtSettlement < 0; ++frame) {
        keys.Release();
        if (OpenPanel<CarGame::SettlementPanel>() != nullptr) {
            heartsAtSettlement = CarGame::GameDataMgr::Instance()->HeartNum();
            notesAtSettlement = CarGame::GameDataMgr::Instance()->StoneNum();
            break;
        }
        CarGame::PlayingPanel* playing = OpenPanel<CarGame::PlayingPanel>();
        if (playing != nullptr && waitFrames-- <= 0) {
            const State state = playing->m_PanelState;
            const float clock = s.root->GameTimer;
            if (state == State::GuideReady || state == State::Ready) {
                keys.Tap(frame % 2 == 0 ? KeyCode::Enter : KeyCode::Space);  // Try it, then Start
                statesPressed.push_back(state);
                waitFrames = 10;
            } else if (state == State::GamePause) {
                keys.Tap(KeyCode::Enter);  // Continue
                resumed = true;
                waitFrames = 10;
            } else if (s.root->IsBeginGame && !mouseParked) {
                engine::Button* pause = engine::UiAutomation::FindButton(s.host.GetScene(), "PauseBtn");
                ASSERT_NE(pause, nullptr);
                s.host.GetInput().Post(engine::InputEvent::MouseMove(
                    engine::RectTransform::GetScreenRectOf(pause->GetGameObject()).Center()));
                mouseParked = true;
            } else if (s.root->IsBeginGame && !paused && clock > 1.0f) {
                keys.Tap(KeyCode::Escape);
                paused = true;
                waitFrames = 10;
            } else if (s.root->IsBeginGame && nextTap < taps.size() &&
                       clock * 1000.0f >= static_cast<float>(taps[nextTap].ms)) {
                keys.Tap(taps[nextTap].keys[nextKeyOfTap]);
                if (++nextKeyOfTap == taps[nextTap].keys.size()) {
                    ++nextTap;
                    nextKeyOfTap = 0;
                }
                waitFrames = 1;  // the key goes up in the next frame, then the next tap
            }
        }
        // Frames of the run are counted, as the runner counts its allocations; but not
        // the frame that presses the pause button, a click like any other.
        const bool inRun = s.root->IsBeginGame && !(paused && !pauseCounted);
        if (paused) pauseCounted = true;
        if (inRun) testing_support::AllocationCounter::Start();
        s.host.RunFrame();
        if (inRun) allocationsInRun += testing_support::AllocationCounter::Stop();
    }
    ASSERT_GE(heartsAtSettlement, 0) << "the settlement was never reached";
    EXPECT_FALSE(statesPressed.empty());
    EXPECT_TRUE(paused && resumed) << "Escape paused the run and Enter continued it";
    EXPECT_EQ(nextTap, taps.size());
    EXPECT_EQ(end.fails, 0) << "no obstacle was hit";
    EXPECT_EQ(end.ends, 1) << "the song was completed";
    EXPECT_EQ(notesAtSettlement, kNotes) << "every note on the changed lanes was collected";
    EXPECT_EQ(heartsAtSettlement, 1);
    EXPECT_EQ(allocationsInRun, 0u) << "steering by keys allocates nothing";
}

}  // namespace
}  // namespace sim
