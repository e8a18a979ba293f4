// The playing screen's start, guide, pause and resume-countdown sub-panels, driven by
// clicks on their buttons as a player would.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameDataMgr.h"
#include "progress/PlayerDataMgr.h"
#include "ui/screens/playing/GameCountDownPanel.h"
#include "ui/screens/playing/GamePausePanel.h"
#include "ui/screens/playing/GuideReadyPanel.h"
#include "ui/screens/playing/ReadyPanel.h"
#include "ui/widgets/UIButton.h"
#include "ui_subpanels/SubPanelFixture.h"

namespace CarGame {
namespace {

using uitest::EventLog;
using State = GlobalEnum::PlayingPanelState;

// Exercises the sub-panels through the real event path: a test opens the playing screen, presses
// buttons by object name or sets the panel state, then reads the state, widget visibility and the
// broadcasts counted by an EventLog. A log counts only while it is alive, so it has to be created
// before the click it is to observe. The countdown tests move time by running an exact number of
// frames, and check both sides of the frame on which a second ends.
class StartPanelsTest : public uitest::SubPanelFixture {};

TEST_F(StartPanelsTest, TheReadyStartButtonReadiesTheGameAndLeavesTheReadyScreen) {
    PlayingPanel* p = Open();
    ASSERT_EQ(p->m_PanelState, State::Ready);
    EventLog log;
    EXPECT_TRUE(Click("ReadyStartBtn"));
    EXPECT_EQ(log.readyGame, 1);
    EXPECT_EQ(p->m_PanelState, State::None);
    EXPECT_FALSE(Shown(p->m_Ctrl->ReadyPanel));
    EXPECT_FALSE(Click("ReadyStartBtn")) << "a hidden button cannot be pressed";
    // Still one: the refused click raised no second broadcast.
    EXPECT_EQ(log.readyGame, 1);
}

TEST_F(StartPanelsTest, TheReadyBackHomeButtonClosesToHome) {
    PlayingPanel* p = Open();
    EventLog log;
    EXPECT_TRUE(Click("BackHomeBtn"));
    // Comparing the whole vector checks the number of switches as well as the target, so an extra
    // switch before or after it fails too.
    EXPECT_EQ(log.switches, std::vector<State>{State::CloseToHome});
    EXPECT_FALSE(ui->manager->IsOpen(p));
}

TEST_F(StartPanelsTest, TheStoreButtonHidesTheHintAndTheHeartsButtonAndStartClosesTheStoreFirst) {
    PlayingPanel* p = Open();
    ReadyPanel* ready = p->m_Ctrl->ReadyPanel;
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(Shown(ready->AdHeartBtn)) << "offered at every ready screen";
    EXPECT_TRUE(Shown(ready->m_TipsGuides));
    EXPECT_TRUE(Click("StoreBtn"));
    EXPECT_TRUE(ready->m_OpenReadyStorePanel);
    EXPECT_FALSE(Shown(ready->StoreBtn));
    EXPECT_FALSE(Shown(ready->m_TipsGuides));
    EXPECT_FALSE(Shown(ready->AdHeartBtn));

    // Samples the store flag during the ready broadcast itself. Once the click has returned, the
    // flag is false whichever came first, so the order can only be seen from inside the callback.
    struct Closed {
        int n = 0;
        // Starts true so that the later check also fails if OnReady is never called.
        bool openAtReady = true;
        ReadyPanel* ready = nullptr;
        void OnClose() { ++n; }
        void OnReady() { openAtReady = ready->m_OpenReadyStorePanel; }
    } closed{0, true, ready};
    auto a = EventManager::OnCloseReadyStoreNotify.Subscribe(Action<>::Bind(&closed, &Closed::OnClose));
    auto b = EventManager::OnReadyGame.Subscribe(Action<>::Bind(&closed, &Closed::OnReady));
    EXPECT_TRUE(Click("ReadyStartBtn"));
    // Both subscriptions point at the local closed object, so they are released before it goes out
    // of scope.
    a->Release();
    b->Release();
    EXPECT_EQ(closed.n, 1);
    EXPECT_FALSE(closed.openAtReady) << "the store is closed before the game is readied";
    EXPECT_TRUE(Shown(ready->AdHeartBtn)) << "closing the store offers the hearts again with one heart";
}

TEST_F(StartPanelsTest, WithoutAnAdvertTheHeartsButtonChangesNothing) {
    PlayingPanel* p = Open();
    const int hearts = GameDataMgr::Instance()->HeartNum();
    // The click itself succeeds, as the button is visible; the checks after it show that hearts,
    // button and state stay as they were.
    EXPECT_TRUE(Click("AdHeartBtn"));
    EXPECT_EQ(GameDataMgr::Instance()->HeartNum(), hearts);
    EXPECT_TRUE(Shown(p->m_Ctrl->ReadyPanel->AdHeartBtn));
    EXPECT_EQ(p->m_PanelState, State::Ready);
}

TEST_F(StartPanelsTest, TheReadyScreenShowsTheBestScoreAndTheMileageSteps) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // Raised before Open so that the ready screen already finds a mileage of 3 when it is shown.
    for (int i = 0; i < 3; ++i) player->OnChangeMileageNum(player->MileageNum() + 1);
    ASSERT_EQ(player->MileageNum(), 3);
    PlayingPanel* p = Open();
    ReadyPanel* ready = p->m_Ctrl->ReadyPanel;
    ASSERT_EQ(ready->m_MileageImageList.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        ASSERT_NE(ready->m_MileageImageList[i], nullptr);
        // With a mileage of 3, images 0, 1 and 2 are opaque and images 3 and 4 fully transparent.
        // Steps are hidden by alpha, not by scale, so Shown would not tell them apart.
        EXPECT_EQ(ready->m_MileageImageList[i]->color.a, i < 3 ? 1.0f : 0.0f) << i;
    }
    ASSERT_NE(ready->BestNumText, nullptr);
    EXPECT_EQ(ready->BestNumText->text, "0") << "a song never played has no best score";
}

TEST_F(StartPanelsTest, TheGuideShowsItsPictureThenTheStartButtonWhichReadiesTheGame) {
    // Passing false leaves the guide state untouched, which makes the screen open at the guide and
    // not at the ready panel.
    PlayingPanel* p = Open(false);
    ASSERT_EQ(p->m_PanelState, State::GuideReady);
    GuideReadyPanel* guide = p->m_Ctrl->GuideReadyPanel;
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(Shown(guide->GuideRect));
    EXPECT_FALSE(Click("GuideStartBtn")) << "hidden behind the guide picture at first";
    EXPECT_TRUE(Click("GuidePlayBtn"));
    EXPECT_FALSE(Shown(guide->GuideRect));
    // Created after the picture is dismissed, so the one ready event counted below belongs to the
    // start button.
    EventLog log;
    EXPECT_TRUE(Click("GuideStartBtn"));
    EXPECT_EQ(log.readyGame, 1);
    EXPECT_EQ(p->m_PanelState, State::None);
}

class PauseAndCountdownTest : public uitest::SubPanelFixture {};

TEST_F(PauseAndCountdownTest, PauseContinueGoesToTheCountdownAndBackGoesToTheSettlement) {
    struct Case {
        const char* button;
        State to;
    };
    // Both cases run in one scene, so the panel pointer is fetched again from Open on each pass
    // and the state is set back to Game before pausing.
    for (const Case& c : {Case{"PauseContinueBtn", State::GameCountDown}, Case{"PauseBackBtn", State::CloseToSettlement}}) {
        SCOPED_TRACE(c.button);
        PlayingPanel* p = Open();
        p->OnPanelState(State::Game);
        // The pause panel is reached through the application-pause broadcast; no button is pressed
        // to get there.
        EventManager::OnApplicationPauseNotify.BroadCastEvent();
        ASSERT_EQ(p->m_PanelState, State::GamePause);
        // Subscribed after the pause, so the list can hold only switches caused by the button.
        EventLog log;
        EXPECT_TRUE(Click(c.button));
        EXPECT_EQ(log.switches, std::vector<State>{c.to});
        EXPECT_EQ(p->m_PanelState, c.to);
    }
}

TEST_F(PauseAndCountdownTest, TheCountdownShowsThreeTwoOneASecondEachThenFinishesOnce) {
    PlayingPanel* p = Open();
    GameCountDownPanel* cd = p->m_Ctrl->GameCountDownPanel;
    ASSERT_NE(cd, nullptr);
    ASSERT_EQ(cd->m_CountDownSpriteList.size(), 0u) << "read on the first showing";
    EventLog log;
    p->OnPanelState(State::GameCountDown);
    ASSERT_EQ(cd->m_CountDownSpriteList.size(), 3u);
    // The sprite index is the remaining time less one: 3 shows index 2, 2 shows index 1 and 1
    // shows index 0.
    EXPECT_EQ(cd->ShownSpriteIndex(), 2);
    EXPECT_GE(CountdownSounds(), 1);
    const int perSecond = uitest::kFramesPerSecond;
    // One frame short of a second must change nothing; the next single frame takes the time from 3
    // to 2. The same pair of runs brackets the finish below, at exactly three seconds' worth of
    // frames.
    ui->Run(perSecond - 1);
    EXPECT_EQ(cd->m_Time, 3);
    ui->Run(1);
    EXPECT_EQ(cd->m_Time, 2);
    EXPECT_EQ(cd->ShownSpriteIndex(), 1);
    ui->Run(perSecond);
    EXPECT_EQ(cd->ShownSpriteIndex(), 0);
    EXPECT_EQ(log.countdownFinished, 0);
    ui->Run(perSecond - 1);
    EXPECT_EQ(log.countdownFinished, 0);
    ui->Run(1);
    EXPECT_EQ(log.countdownFinished, 1);
    EXPECT_EQ(p->m_PanelState, State::Game);
    // Five more seconds would expose a timer that keeps repeating after the finish.
    ui->Run(5 * perSecond);
    EXPECT_EQ(log.countdownFinished, 1) << "the timer is gone";
}

TEST_F(PauseAndCountdownTest, ShowingTheCountdownAgainRestartsFromThreeWithOneTimer) {
    PlayingPanel* p = Open();
    GameCountDownPanel* cd = p->m_Ctrl->GameCountDownPanel;
    EventLog log;
    p->OnPanelState(State::GameCountDown);
    // Two seconds in, the first timer has one second left when the pause interrupts it.
    ui->Run(2 * uitest::kFramesPerSecond);
    EXPECT_EQ(cd->m_Time, 1);
    EventManager::OnApplicationPauseNotify.BroadCastEvent();
    EXPECT_TRUE(Click("PauseContinueBtn"));
    EXPECT_EQ(cd->m_Time, 3);
    EXPECT_EQ(cd->ShownSpriteIndex(), 2);
    // A surviving first timer would have finished one second into this run, well before the new
    // countdown's last frame, so a count of zero here proves it is gone.
    ui->Run(3 * uitest::kFramesPerSecond - 1);
    EXPECT_EQ(log.countdownFinished, 0) << "the earlier timer was removed";
    ui->Run(1);
    EXPECT_EQ(log.countdownFinished, 1);
    // Another full countdown's length passes without a second finish, so the restart left a single
    // timer behind.
    ui->Run(3 * uitest::kFramesPerSecond);
    EXPECT_EQ(log.countdownFinished, 1);
}

}  // namespace
}  // namespace CarGame
