// The playing screen's state machine: the opening state, the sub-panel shown for each
// state, the state each event leads to, the speed-up counting, and the two closings
// that clear the level once and ask for the next screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/EventManager.h"
#include "game/flow/GameDataMgr.h"
#include "menus/HomePanel.h"
#include "progress/PlayerDataMgr.h"
#include "support/EventRecorders.h"
#include "ui/UiSceneFixture.h"
#include "ui/screens/playing/GameCountDownPanel.h"
#include "ui/screens/playing/GameFailPanel.h"
#include "ui/screens/playing/GamePanel.h"
#include "ui/screens/playing/GamePausePanel.h"
#include "ui/screens/playing/GuideReadyPanel.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/playing/PlayingPanelCtrl.h"
#include "ui/screens/playing/ReadyPanel.h"

namespace CarGame {
namespace {

using State = GlobalEnum::PlayingPanelState;
using EM = EventManager;

using testing_support::Scoped;

// Each test opens the real playing screen in its own UiScene, moves it by broadcasting the global
// EventManager events or by calling OnPanelState directly, and then reads back m_PanelState, the
// scales of the sub-panels and the counters of the data singletons. Open runs the scene until the
// panel is open, and Shown turns the six scales into one comparable string. PlayerDataMgr is
// initialised again before each test, but GameDataMgr is not, so tests that count either set their
// own starting values or compare with a reading taken earlier. Event subscriptions made by a test
// live only as long as its local Scoped object.
class PlayingPanelTest : public ::testing::Test {
protected:
    // The manager belongs to the new scene, so the playing panels are registered again for each
    // test. OnInit puts the PlayerDataMgr singleton back to its starting record; the first-time
    // test depends on IsGuide() being true after it.
    void SetUp() override {
        ui = std::make_unique<uitest::UiScene>(QUORRAND_TEST_SHARE_DIR "/assets");
        RegisterPlayingPanels(*ui->manager);
        PlayerDataMgr::Instance()->OnInit("");
    }
    void TearDown() override { ui.reset(); }

    PlayingPanel* Open() {
        PlayingPanel* p = ui->manager->OpenPanel<PlayingPanel>();
        // EXPECT rather than ASSERT, because an ASSERT macro cannot be used in a function that
        // returns a value. A failed opening is recorded and the pointer is still handed back.
        EXPECT_TRUE(ui->RunUntilOpen(p));
        return p;
    }
    // A player who has finished the guide sees the ready screen first.
    PlayingPanel* OpenAsReturningPlayer() {
        // Must come before Open(): the opening state is picked while the panel opens, so marking
        // the guide done later would still give GuideReady.
        PlayerDataMgr::Instance()->OnChangeGuideState();
        return Open();
    }
    // The one sub-panel at scale one, or "" when none is.
    std::string Shown(const PlayingPanel* p) const {
        const PlayingPanelCtrl* c = p->m_Ctrl;
        std::string shown;
        // The table order is the order in which names are joined. If GamePanel and GamePausePanel
        // were both left at one, the result would be "GamePanel+GamePausePanel" and no comparison
        // with a single name would pass.
        const std::pair<const char*, const engine::Component*> subs[] = {
            {"GuideReadyPanel", c->GuideReadyPanel},
            {"ReadyPanel", c->ReadyPanel},
            {"GamePanel", c->GamePanel},
            {"GamePausePanel", c->GamePausePanel},
            {"GameFailPanel", c->GameFailPanel},
            {"GameCountDownPanel", c->GameCountDownPanel}};
        for (const auto& [name, rect] : subs) {
            EXPECT_NE(rect, nullptr) << name;
            // The null has already been recorded as a failure; skipping it lets the remaining
            // sub-panels be checked instead of crashing here.
            if (rect == nullptr) continue;
            const float s = rect->GetTransform().GetLocalScale().x;
            // The exact comparison is deliberate: sub-panels are switched by setting the scale to
            // 0 or 1, so a value in between, such as 0.5, counts as a failure.
            EXPECT_TRUE(s == 0.0f || s == 1.0f) << name;
            if (s == 1.0f) shown += shown.empty() ? name : std::string("+") + name;
        }
        return shown;
    }

    std::unique_ptr<uitest::UiScene> ui;
};

TEST_F(PlayingPanelTest, AFirstTimePlayerStartsAtTheGuideWithoutAdvancingTheReadyCounter) {
    // Read before opening, since an opening that lands on the ready screen advances this counter.
    const int before = GameDataMgr::Instance()->ReadyGameNum();
    PlayingPanel* p = Open();
    EXPECT_EQ(p->m_PanelState, State::GuideReady);
    EXPECT_EQ(Shown(p), "GuideReadyPanel");
    EXPECT_EQ(GameDataMgr::Instance()->ReadyGameNum(), before);
    EXPECT_TRUE(PlayerDataMgr::Instance()->IsGuide());

    // The two events follow the normal path, GuideReady to None to Game. The guide flag is checked
    // only after the second one.
    EM::OnReadyGame.BroadCastEvent();
    EM::OnBeginGame.BroadCastEvent();
    EXPECT_EQ(p->m_PanelState, State::Game);
    EXPECT_FALSE(PlayerDataMgr::Instance()->IsGuide()) << "the first begin marks the guide done";
}

TEST_F(PlayingPanelTest, AReturningPlayerStartsAtTheReadyScreenAndTheCounterAdvancesEachOpening) {
    PlayingPanel* p = OpenAsReturningPlayer();
    EXPECT_EQ(p->m_PanelState, State::Ready);
    EXPECT_EQ(Shown(p), "ReadyPanel");
    const int first = GameDataMgr::Instance()->ReadyGameNum();
    p->OnPanelState(State::CloseToHome);
    Open();
    // Reads the pointer from the first opening on purpose: it holds Ready again only if the
    // manager reopened the same panel object, because the close left it at CloseToHome.
    EXPECT_EQ(p->m_PanelState, State::Ready) << "each opening starts again";
    // The counter runs from 1 to MaxReadyGameNum and then wraps. If the maximum were 3, a first
    // reading of 2 would lead to 3, and a first reading of 3 would lead to 1.
    EXPECT_EQ(GameDataMgr::Instance()->ReadyGameNum(), first == GameDataMgr::MaxReadyGameNum ? 1 : first + 1);
}

TEST_F(PlayingPanelTest, EachEventLeadsToItsState) {
    struct Case {
        const char* name;
        State from;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they
        // reach the screen only through the static events.
        void (*raise)();
        State to;
        const char* shown;
    };
    const Case cases[] = {
        {"ready from guide", State::GuideReady, [] { EM::OnReadyGame.BroadCastEvent(); }, State::None, ""},
        {"ready", State::Ready, [] { EM::OnReadyGame.BroadCastEvent(); }, State::None, ""},
        {"begin", State::None, [] { EM::OnBeginGame.BroadCastEvent(); }, State::Game, "GamePanel"},
        {"pause in game", State::Game, [] { EM::OnApplicationPauseNotify.BroadCastEvent(); },
         State::GamePause, "GamePausePanel"},
        {"pause during the start move", State::None, [] { EM::OnApplicationPauseNotify.BroadCastEvent(); },
         State::GamePause, "GamePausePanel"},
        {"pause on the fail screen", State::GameFail, [] { EM::OnApplicationPauseNotify.BroadCastEvent(); },
         State::GamePause, "GamePausePanel"},
        {"pause ignored at ready", State::Ready, [] { EM::OnApplicationPauseNotify.BroadCastEvent(); },
         State::Ready, "ReadyPanel"},
        {"pause ignored at the guide", State::GuideReady,
         [] { EM::OnApplicationPauseNotify.BroadCastEvent(); }, State::GuideReady, "GuideReadyPanel"},
        {"fail", State::Game, [] { EM::OnGameFail.BroadCastEvent(); }, State::GameFail, "GameFailPanel"},
        {"revive", State::GameFail, [] { EM::OnReviveNotify.BroadCastEvent(); }, State::GameCountDown,
         "GameCountDownPanel"},
        {"countdown over", State::GameCountDown, [] { EM::OnGameCountdownFinished.BroadCastEvent(); },
         State::Game, "GamePanel"},
        {"regain", State::GamePause, [] { EM::OnRegainGameNotify.BroadCastEvent(); }, State::Game,
         "GamePanel"},
        {"switch to pause's countdown", State::GamePause,
         [] { EM::OnSwitchPlayingPanelState.BroadCastEvent(State::GameCountDown); }, State::GameCountDown,
         "GameCountDownPanel"},
        {"switch to the same state", State::Game,
         [] { EM::OnSwitchPlayingPanelState.BroadCastEvent(State::Game); }, State::Game, "GamePanel"},
    };
    PlayingPanel* p = OpenAsReturningPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forces the starting state directly, so no row depends on where the row before it ended,
        // although all rows share one open panel.
        p->OnPanelState(c.from);
        c.raise();
        EXPECT_EQ(p->m_PanelState, c.to);
        EXPECT_EQ(Shown(p), c.shown);
        // None of these transitions may close the screen, not even the ones to None, where no
        // sub-panel is visible.
        EXPECT_TRUE(ui->manager->IsOpen(p));
    }
}

TEST_F(PlayingPanelTest, TheCountdownEndRegainsTheGameForEveryListener) {
    PlayingPanel* p = OpenAsReturningPlayer();
    p->OnPanelState(State::GameCountDown);
    struct Sink {
        int n = 0;
        void On() { ++n; }
    } regained;
    // Declared after the sink it points to, so it is destroyed first and the bound pointer does
    // not outlive the object.
    Scoped sub{EM::OnRegainGameNotify.Subscribe(Action<>::Bind(&regained, &Sink::On))};
    EM::OnGameCountdownFinished.BroadCastEvent();
    // The test raises only OnGameCountdownFinished, so this one call shows that the screen answers
    // it by broadcasting OnRegainGameNotify, exactly once.
    EXPECT_EQ(regained.n, 1);
    EXPECT_EQ(p->m_PanelState, State::Game);
}

TEST_F(PlayingPanelTest, CommonNotesFillTheSpeedUpMeterUpToFiftyAndTheEndingStageEmptiesIt) {
    OpenAsReturningPlayer();
    GameDataMgr* data = GameDataMgr::Instance();
    // GameDataMgr keeps its values between tests, so both counters are set to zero by hand. The
    // panel is still in the Ready state here: the notes are counted without entering Game first.
    data->OnChangeSpeedUpNum(0);
    data->OnAddStoneNum(0);
    // One note more than the meter needs, to tell the two counters apart: after 51 notes the meter
    // has stopped at 50 while the stone count stands at 51.
    for (int i = 0; i < GameDataMgr::SpeedUpNeedNoteNum + 1; ++i)
        EM::OnCommonNoteCollidedNotify.BroadCastEvent();
    EXPECT_EQ(data->SpeedUpNum(), GameDataMgr::SpeedUpNeedNoteNum) << "the 51st note leaves it at 50";
    EXPECT_EQ(data->StoneNum(), GameDataMgr::SpeedUpNeedNoteNum + 1) << "every note is counted";
    EM::OnCreateStageNotify.BroadCastEvent();
    EXPECT_EQ(data->SpeedUpNum(), 0);
}

// Counts the level clear-ups the playing screen asks for.
struct ClearCounter {
    int n = 0;
    void On() { ++n; }
};

TEST_F(PlayingPanelTest, ClosingToSettlementClearsTheLevelOnceAndAsksForTheSettlement) {
    struct Case {
        const char* name;
        State from;
        void (*raise)();
    };
    const Case cases[] = {
        {"finished song", State::Game,
         [] { EM::OnSwitchPlayingPanelState.BroadCastEvent(State::CloseToSettlement); }},
        {"pause screen's back button", State::GamePause,
         [] { EM::OnSwitchPlayingPanelState.BroadCastEvent(State::CloseToSettlement); }},
        {"fail screen's no-thanks", State::GameFail,
         [] { EM::OnSwitchPlayingPanelState.BroadCastEvent(State::CloseToSettlement); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case marks the guide done, and that stays in PlayerDataMgr for the rest of the
        // test, so later cases only need to open the screen again.
        PlayingPanel* p = c.from == cases[0].from ? OpenAsReturningPlayer() : Open();
        p->OnPanelState(c.from);
        // A new counter for each case, so the expected 1 means one clear-up per closing and not a
        // running total.
        ClearCounter cleared;
        Scoped sub{EM::OnClearGameNotify.Subscribe(Action<>::Bind(&cleared, &ClearCounter::On))};
        // Capture covers just the closing event. It has to be ended by GetCapturedStdout before
        // the next case starts another one, as gtest allows one stdout capture at a time.
        testing::internal::CaptureStdout();
        c.raise();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(cleared.n, 1);
        EXPECT_EQ(p->m_PanelState, State::CloseToSettlement);
        EXPECT_FALSE(ui->manager->IsOpen(p));
        EXPECT_EQ(Shown(p), "");
        // The settlement screen cannot be loaded in this scene, so the printed load failure that
        // names it is the evidence that it was asked for.
        EXPECT_NE(out.find("SettlementPanel界面加载失败"), std::string::npos) << "asked for by name: " << out;

        // Closed: none of its handlers runs any more.
        EM::OnApplicationPauseNotify.BroadCastEvent();
        EM::OnGameFail.BroadCastEvent();
        EXPECT_EQ(p->m_PanelState, State::CloseToSettlement);
        EXPECT_EQ(cleared.n, 1);
    }
}

TEST_F(PlayingPanelTest, ClosingToHomeClearsTheLevelOnceAndAsksForTheHomeScreen) {
    PlayingPanel* p = OpenAsReturningPlayer();
    ClearCounter cleared;
    Scoped sub{EM::OnClearGameNotify.Subscribe(Action<>::Bind(&cleared, &ClearCounter::On))};
    testing::internal::CaptureStdout();
    EM::OnSwitchPlayingPanelState.BroadCastEvent(State::CloseToHome);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(cleared.n, 1);
    EXPECT_FALSE(ui->manager->IsOpen(p));
    EXPECT_NE(ui->manager->GetPanel<HomePanel>(), nullptr) << "the home screen is asked for";
    // The other closing prints a failed load of SettlementPanel, so its absence shows that the two
    // closings ask for different screens.
    EXPECT_EQ(out.find("SettlementPanel"), std::string::npos) << out;
}

TEST_F(PlayingPanelTest, OpeningAnOpenPanelAgainDoesNotDoubleItsHandlers) {
    PlayingPanel* p = OpenAsReturningPlayer();
    // Opened a second time without a close in between, which is where handlers could be subscribed
    // twice.
    ui->manager->OpenPanel<PlayingPanel>();
    p->OnPanelState(State::Game);
    GameDataMgr* data = GameDataMgr::Instance();
    data->OnChangeSpeedUpNum(0);
    EM::OnCommonNoteCollidedNotify.BroadCastEvent();
    // With doubled handlers a single note would count as 2. The clear-up count below checks the
    // same thing for the closing path.
    EXPECT_EQ(data->SpeedUpNum(), 1);
    ClearCounter cleared;
    Scoped sub{EM::OnClearGameNotify.Subscribe(Action<>::Bind(&cleared, &ClearCounter::On))};
    EM::OnSwitchPlayingPanelState.BroadCastEvent(State::CloseToSettlement);
    EXPECT_EQ(cleared.n, 1);
}

TEST_F(PlayingPanelTest, OpensByItsName) {
    UIBasePanel* p = ui->manager->OpenPanelByName("PlayingPanel");
    // The lookup returns the base type, so the cast proves that the name is tied to PlayingPanel.
    // ASSERT stops the test before a null pointer is passed on.
    ASSERT_NE(dynamic_cast<PlayingPanel*>(p), nullptr);
    EXPECT_TRUE(ui->RunUntilOpen(p));
}

}  // namespace
}  // namespace CarGame
