// The calibration screen in the real game, reached from the settings: a player who taps
// 40 ms late (give or take a little, by keys and by clicks on the tap area) gets an
// offset of 40 ms, saved; -, + and reset move it; Tab reaches its buttons; Escape closes
// the screen and its click track stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiAutomation.h"
#include "menus/CalibrationPanel.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "ui/framework/UIKeyboardNav.h"
#include "ui/framework/UIManager.h"

namespace sim {
namespace {

using CarGame::CalibrationPanel;
using engine::InputEvent;
using engine::KeyCode;

CalibrationPanel* OpenCalibration() {
    auto* ui = CarGame::UIManager::Instance();
    auto* p = ui != nullptr ? ui->GetPanel<CalibrationPanel>() : nullptr;
    return p != nullptr && ui->IsOpen(p) ? p : nullptr;
}

struct CalibrationScreen : ::testing::Test {
    TempFolder folder{"quorrand-calibration"};
    fs::path data = folder.path / "data";
    std::unique_ptr<SimSession> s;

    // A returning player on the calibration screen, its click track playing.
    void SetUp() override {
        ASSERT_TRUE(PlayFirstSong(data, kShare / "content"));
        s = std::make_unique<SimSession>(data, kShare / "content");
        ASSERT_TRUE(s->RunStartUp());
        ASSERT_TRUE(s->ClickWhenReady("HomeSettingBtn", 120));
        ASSERT_TRUE(s->ClickWhenReady("CalibrateBtn", 120));
        ASSERT_TRUE(s->host.RunUntil(
            [] { return OpenCalibration() != nullptr && OpenCalibration()->GetTrack() != nullptr; }, 60));
    }
    void TearDown() override { s.reset(); }

    engine::Input& in() { return s->host.GetInput(); }
    double Heard() const { return OpenCalibration()->GetTrack()->GetHeardTime(); }
    void Frame(double seconds) { s->host.GetMainLoop().RunFrame(static_cast<float>(seconds)); }

    // Runs frames until the click track is heard at time t (within a microsecond or so),
    // the last frame shortened to end there.
    void RunTo(double t) {
        while (t - Heard() > 1.0 / 60.0) Frame(1.0 / 60.0);
        if (t > Heard()) Frame(t - Heard());
    }
};

TEST_F(CalibrationScreen, TapsFortyMillisecondsLateGiveAFortyMillisecondOffsetWhichIsSaved) {
    engine::Input& in = s->host.GetInput();
    std::uint32_t lcg = 2027;  // each tap 40 ms late +- 10 ms, seeded
    for (int i = 0; i < CarGame::OffsetCalibration::kTapsNeeded; ++i) {
        lcg = lcg * 1664525u + 1013904223u;
        const double noise = ((lcg >> 8) / 16777216.0 - 0.5) * 0.020;
        const double beat = CalibrationPanel::kFirstBeat + (i + 2) * CalibrationPanel::kBeatPeriod;
        if (i % 2 == 0) {
            // Space, through the engine's input: heard in the frame that starts at the tap.
            RunTo(beat + 0.040 + noise - 1.0 / 60.0);
            in.Post(InputEvent::KeyDown(KeyCode::Space));
            Frame(beat + 0.040 + noise - Heard());
            in.Post(InputEvent::KeyUp(KeyCode::Space));
        } else {
            RunTo(beat + 0.040 + noise);
            ASSERT_TRUE(engine::UiAutomation::ClickByName(s->host.GetScene(), "CalibrationTapBtn"));
        }
        ASSERT_EQ(OpenCalibration()->GetCalibration().TapCount(), i + 1) << "tap " << i;
    }
    ASSERT_TRUE(OpenCalibration()->GetCalibration().IsComplete());
    const int offset = CarGame::PlayerDataMgr::Instance()->AudioOffsetMs();
    EXPECT_NEAR(offset, 40, 5);
    EXPECT_EQ(ReadSave(data).value("audioOffsetMs", 9999), offset);

    // -, + and reset, each saved.
    struct Step {
        const char* button;
        int expected;
    };
    for (const Step& step : {Step{"CalibrationPlusBtn", offset + 5}, Step{"CalibrationMinusBtn", offset},
                             Step{"CalibrationMinusBtn", offset - 5}, Step{"CalibrationResetBtn", 0}}) {
        ASSERT_TRUE(s->ClickWhenReady(step.button, 10)) << step.button;
        EXPECT_EQ(CarGame::PlayerDataMgr::Instance()->AudioOffsetMs(), step.expected) << step.button;
        EXPECT_EQ(ReadSave(data).value("audioOffsetMs", 9999), step.expected) << step.button;
    }
}

TEST_F(CalibrationScreen, TabReachesItsButtonsAndEscapeClosesItWithItsTrack) {
    auto press = [&](KeyCode key) {
        in().Post(InputEvent::KeyDown(key));
        s->host.RunFrame();
        in().Post(InputEvent::KeyUp(key));
        s->host.RunFrames(2);
    };
    auto* nav = s->host.GetScene().Find("UIKeyboardNav")->GetComponent<CarGame::UIKeyboardNav>();
    ASSERT_NE(nav, nullptr);
    std::vector<std::string> order;
    for (const engine::Button* b : nav->FocusOrder()) order.push_back(b->GetGameObject().GetName());
    for (const char* name : {"CalibrationTapBtn", "CalibrationMinusBtn", "CalibrationResetBtn",
                             "CalibrationPlusBtn", "CalibrationCloseBtn"})
        EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
    EXPECT_EQ(std::find(order.begin(), order.end(), "RateBtn"), order.end()) << "the page below is covered";

    for (size_t i = 0;
         i < order.size() && (nav->GetFocused() == nullptr ||
                              nav->GetFocused()->GetGameObject().GetName() != "CalibrationPlusBtn");
         ++i)
        press(KeyCode::Tab);
    press(KeyCode::Enter);
    EXPECT_EQ(CarGame::PlayerDataMgr::Instance()->AudioOffsetMs(), CalibrationPanel::kStepMs);

    const engine::AudioSource* track = OpenCalibration()->GetTrack();
    ASSERT_TRUE(track->IsPlaying());
    press(KeyCode::Escape);
    s->host.RunFrames(30);
    EXPECT_EQ(OpenCalibration(), nullptr);
    EXPECT_FALSE(track->IsPlaying());
}

}  // namespace
}  // namespace sim
