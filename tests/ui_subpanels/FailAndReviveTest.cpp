// The fail screen: revive and no-thanks by click, the countdown that ends the run when
// the player does neither, the stars it shows, and any number of revives in one run.
#include <gtest/gtest.h>

#include "content/StoreDataMgr.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/AdaptUICamera.h"
#include "game/flow/GameDataMgr.h"
#include "ui/screens/playing/GameFailPanel.h"
#include "ui/widgets/UIButton.h"
#include "ui_subpanels/SubPanelFixture.h"

namespace CarGame {
namespace {

using uitest::EventLog;
using uitest::kFramesPerSecond;
using State = GlobalEnum::PlayingPanelState;

// Tests here open the playing screen, fail the run and then watch two things: the panel state, and
// an EventLog of revives and state switches. Time passes only as frames are run, so each wait is
// an exact number of frames.
class FailAndReviveTest : public uitest::SubPanelFixture {
protected:
    // Enters Game first so that the failure comes from a running drive, then returns the fail
    // panel read after the broadcast. EXPECT does not stop the test, so a wrong state still hands
    // back the pointer and a caller that depends on it has to check it.
    GameFailPanel* Fail(PlayingPanel* p) {
        p->OnPanelState(State::Game);
        // With no hearts left over, the single heart seen after a revive can only have come from
        // the revive.
        GameDataMgr::Instance()->OnChangeHeartNum(0);
        EventManager::OnGameFail.BroadCastEvent();
        EXPECT_EQ(p->m_PanelState, State::GameFail);
        return p->m_Ctrl->GameFailPanel;
    }
};

TEST_F(FailAndReviveTest, ReviveGivesOneHeartAndGoesToTheCountdownAsOftenAsThePlayerFails) {
    PlayingPanel* p = Open();
    // One log spans all three failures, so its revive count must equal the loop number. The moves
    // to the fail screen and to the countdown must leave no entry in switches.
    EventLog log;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        GameFailPanel* fail = Fail(p);
        ASSERT_NE(fail, nullptr);
        EXPECT_EQ(fail->m_Time, 5) << "each showing starts from the full ring";
        EXPECT_EQ(fail->m_CountdownImage->fillAmount, 1.0f);
        EXPECT_TRUE(Click("ReviveBtn"));
        EXPECT_EQ(log.revive, i);
        EXPECT_EQ(GameDataMgr::Instance()->HeartNum(), 1) << "not a heart car";
        EXPECT_EQ(p->m_PanelState, State::GameCountDown);
        EventManager::OnGameCountdownFinished.BroadCastEvent();
    }
    // Seven seconds is longer than the six a fail screen waits, so a timer left by one of the
    // three failures would fire in this stretch.
    ui->Run(7 * kFramesPerSecond);
    EXPECT_TRUE(log.switches.empty()) << "no countdown of an earlier failure ends the run";
    EXPECT_TRUE(ui->manager->IsOpen(p));
}

TEST_F(FailAndReviveTest, NoThanksEndsTheRunAtTheSettlementAndNoTimerOutlivesIt) {
    PlayingPanel* p = Open();
    Fail(p);
    EventLog log;
    // Two seconds here and six below make eight after the failure, past the sixth second at which
    // an uncancelled countdown would add a second switch.
    ui->Run(2 * kFramesPerSecond);
    EXPECT_TRUE(Click("NoThanksBtn"));
    EXPECT_EQ(log.switches, std::vector<State>{State::CloseToSettlement});
    EXPECT_FALSE(ui->manager->IsOpen(p));
    EXPECT_EQ(log.revive, 0);
    ui->Run(6 * kFramesPerSecond);
    EXPECT_EQ(log.switches.size(), 1u);
}

TEST_F(FailAndReviveTest, DoingNothingShrinksTheRingEachSecondAndEndsTheRunAtTheSixth) {
    PlayingPanel* p = Open();
    GameFailPanel* fail = Fail(p);
    ASSERT_NE(fail->m_CountdownImage, nullptr);
    EventLog log;
    for (int second = 1; second <= 5; ++second) {
        ui->Run(kFramesPerSecond);
        // The ring loses a fifth each second: 0.8 after the first, 0.4 after the third and 0 after
        // the fifth.
        EXPECT_FLOAT_EQ(fail->m_CountdownImage->fillAmount, (5.0f - second) / 5.0f) << second;
        EXPECT_GE(CountdownSounds(), 1) << second;
        EXPECT_TRUE(log.switches.empty()) << second;
    }
    // An empty ring does not end the run by itself; one more second has to pass. These frames stop
    // one short of it, so the single frame after them must bring the switch.
    ui->Run(kFramesPerSecond - 1);
    EXPECT_TRUE(log.switches.empty());
    ui->Run(1);
    EXPECT_EQ(log.switches, std::vector<State>{State::CloseToSettlement});
    EXPECT_FALSE(ui->manager->IsOpen(p));
}

TEST_F(FailAndReviveTest, RevivingWithTheRingEmptyStillRevives) {
    PlayingPanel* p = Open();
    GameFailPanel* fail = Fail(p);
    EventLog log;
    // This lands in the last second, when the ring is empty but the run has not ended. The two
    // seconds after the click go past the sixth, so the revive must also have cancelled the
    // pending end.
    ui->Run(5 * kFramesPerSecond);
    EXPECT_EQ(fail->m_Time, 0);
    EXPECT_TRUE(Click("ReviveBtn"));
    ui->Run(2 * kFramesPerSecond);
    EXPECT_EQ(log.revive, 1);
    EXPECT_TRUE(log.switches.empty());
}

TEST_F(FailAndReviveTest, TheStarsShowTheCupsCollectedAndTheNoThanksButtonSitsLow) {
    PlayingPanel* p = Open();
    // The count is set before the panel shows, so the first two stars must be lit by the showing
    // itself. The later change to three arrives while the panel is already up.
    GameDataMgr::Instance()->OnChangeGameCupNum(2);
    GameFailPanel* fail = Fail(p);
    ASSERT_EQ(fail->m_ProgressImageList.size(), 3u);
    EXPECT_EQ(fail->m_ProgressImageList[0]->color.a, 1.0f);
    EXPECT_EQ(fail->m_ProgressImageList[1]->color.a, 1.0f);
    EXPECT_EQ(fail->m_ProgressImageList[2]->color.a, 0.0f);
    GameDataMgr::Instance()->OnChangeGameCupNum(3);
    EventManager::OnUpdateCupNum.BroadCastEvent();
    EXPECT_EQ(fail->m_ProgressImageList[2]->color.a, 1.0f);
    EXPECT_EQ(fail->m_NoThanksBtn->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition.y,
              GameFailPanel::kNoThanksY);
    ASSERT_NE(fail->m_AdaptUICamera, nullptr) << "the screen is fitted while it shows";
    EXPECT_TRUE(fail->m_AdaptUICamera->IsActiveAndEnabled());
}

// The fitting the fail screen finds is the whole playing screen's: on a screen wider
// than the design it keeps matching the height after a revive, so the HUD stays whole.
TEST_F(FailAndReviveTest, AfterAReviveTheHudStillFitsAWideScreen) {
    // The size is set before the screen opens, so the first frame already fits it to the wide
    // shape.
    ui->Scene().GetScreen().SetSize(600, 800);
    PlayingPanel* p = Open();
    auto* scaler = p->mPanelRoot->GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    ui->Run(1);
    EXPECT_EQ(scaler->matchWidthOrHeight, AdaptUICamera::kMatchHeight);
    Fail(p);
    EXPECT_TRUE(Click("ReviveBtn"));
    // The frame gives the fitting a chance to write its value again. If hiding the fail panel had
    // switched the fitting off or removed it, the component checks below would catch it.
    ui->Run(1);
    EXPECT_EQ(scaler->matchWidthOrHeight, AdaptUICamera::kMatchHeight);
    ASSERT_NE(p->mPanelRoot->GetComponent<AdaptUICamera>(), nullptr);
    EXPECT_TRUE(p->mPanelRoot->GetComponent<AdaptUICamera>()->IsActiveAndEnabled());
}

TEST_F(FailAndReviveTest, AHeartCarShowsTwoHeartsAtTheFirstDriveAndResumesWithOneAfterARevive) {
    StoreDataMgr::Instance()->OnInitCarTableList(
        R"([{"id":1002,"name":"Copper Fox","level":2,"unlock_type":1,"unlock_num":800,)"
        R"("defaul_color_id":1102,"skill_type":3,"skill_num":0.5,"tag":6}])");
    PlayerDataMgr::Instance()->OnChangeTheCarUsed(1002);
    // Stops early if the loaded row does not make this a heart car, since the heart counts below
    // depend on it.
    ASSERT_TRUE(StoreDataMgr::Instance()->IsAddHeartCarById(PlayerDataMgr::Instance()->CurCarId()));
    PlayingPanel* p = Open();
    GameDataMgr* data = GameDataMgr::Instance();
    data->OnChangeHeartNum(1);
    p->OnPanelState(State::Game);
    EXPECT_EQ(data->HeartNum(), 2) << "one from the level, one from the car";
    // The failure is raised by hand because Fail would enter Game once more, and each showing of
    // the HUD matters to the heart count here.
    data->OnChangeHeartNum(0);
    EventManager::OnGameFail.BroadCastEvent();
    EXPECT_TRUE(Click("ReviveBtn"));
    // An ordinary car has one heart at this point. The heart car has none until the HUD shows
    // again, when 0 + 1 gives the same single heart.
    EXPECT_EQ(data->HeartNum(), 0) << "the HUD adds the car's heart when it shows again";
    EventManager::OnGameCountdownFinished.BroadCastEvent();
    EXPECT_EQ(p->m_PanelState, State::Game);
    EXPECT_EQ(data->HeartNum(), 1) << "every car continues with one heart";
}

}  // namespace
}  // namespace CarGame
