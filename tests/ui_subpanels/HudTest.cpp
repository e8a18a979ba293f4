// The HUD following the level's counters through their events, its speed-up meter and
// pause button, the combo digits, the flying star and key, and no heap use while it
// updates during a run.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/StoreDataMgr.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/TimeMgr.h"
#include "game/flow/GameDataMgr.h"
#include "support/AllocationCounter.h"
#include "ui/screens/playing/GamePanel.h"
#include "ui/widgets/CombeNum.h"
#include "ui/widgets/UIButton.h"
#include "ui_subpanels/SubPanelFixture.h"

namespace CarGame {
namespace {

using uitest::EventLog;
using uitest::kFramesPerSecond;
using State = GlobalEnum::PlayingPanelState;

// Frames of a flight at 50 frames a second: it lasts 0.667 s, so it is still under way
// after 30 frames and over after 35.
constexpr int kFramesMidFlight = 30;
// At 50 frames a second 0.667 s is 33.35 frames, so the flight ends on the 34th and this leaves
// one to spare. Tests that look midway run 30 frames first and then the difference of 5.
constexpr int kFramesPastFlight = 35;

// Tests change the counters in the data managers and read the result from the HUD's images and
// texts, so the events between them are exercised too. Frames and ClickButton are public because
// ExpectTheSpeedUpHeld is a free function and drives the fixture through them.
class HudTest : public uitest::SubPanelFixture {
public:
    void Frames(int n) { ui->Run(n); }
    bool ClickButton(const char* name) { return Click(name); }

protected:
    // Entering Game shows the HUD, and for a heart car that can add a heart, so set the starting
    // hearts before calling this. A null HUD is reported but still returned.
    GamePanel* Drive(PlayingPanel* p) {
        p->OnPanelState(State::Game);
        GamePanel* hud = p->m_Ctrl->GamePanel;
        EXPECT_NE(hud, nullptr);
        return hud;
    }
    // Where an element's pivot sits relative to the HUD's centre (the screen's centre).
    static engine::Vector2 Place(const GamePanel* hud, const engine::Component* c) {
        // Resolving against the HUD gives elements with different parents a common frame, so a
        // flyer and its target slot can be compared directly.
        engine::RectTransform::Space space;
        EXPECT_TRUE(
            engine::RectTransform::ResolveSpaceUnder(c->GetGameObject(), hud->GetGameObject(), space));
        return space.offset;
    }
    // The tolerance of 0.01 leaves room for float rounding along the chain of transforms.
    static void ExpectAt(const GamePanel* hud, const engine::Component* c, engine::Vector2 at) {
        const engine::Vector2 p = Place(hud, c);
        EXPECT_NEAR(p.x, at.x, 1e-2f);
        EXPECT_NEAR(p.y, at.y, 1e-2f);
    }
    // Key slots 1 to 3 (slot 0 is not a key slot).
    static std::vector<float> KeyAlphas(const GamePanel* hud) {
        // Needs a list with at least one slot, because begin() + 1 is not valid on an empty
        // vector.
        std::vector<float> a = Alphas(hud->m_HaveKeyList);
        return std::vector<float>(a.begin() + 1, a.end());
    }
    static float ScaleOf(const engine::Component* c) { return c->GetTransform().GetLocalScale().x; }
    static std::vector<float> Alphas(const std::vector<engine::Image*>& slots) {
        // The alphas are copied out, so a result kept from before a flight does not change when
        // the slots do.
        std::vector<float> a;
        for (const engine::Image* s : slots) a.push_back(s->color.a);
        return a;
    }
};

// Counts speed-up starts and keeps the argument of each end in order, from the moment it is
// constructed. The subscriptions hold its address, so it must stay where it was built and not be
// copied or moved.
struct SpeedUpLog {
    int starts = 0;
    std::vector<float> ends;
    std::vector<std::unique_ptr<IRelease>> subs;
    SpeedUpLog() {
        subs.push_back(EventManager::OnCarUiSpeedUpNotify.Subscribe(Action<>::Bind(this, &SpeedUpLog::OnStart)));
        subs.push_back(EventManager::OnCarSpeedUpEndNotify.Subscribe(Action<float>::Bind(this, &SpeedUpLog::OnEnd)));
    }
    ~SpeedUpLog() {
        // Releasing here stops the events from calling into this log once its scope has ended.
        for (auto& s : subs) s->Release();
    }
    void OnStart() { ++starts; }
    void OnEnd(float t) { ends.push_back(t); }
};

TEST_F(HudTest, TheTextsAndSlotsFollowTheCountersEvents) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    GameDataMgr* data = GameDataMgr::Instance();
    // Only the data manager is touched, so correct texts show that the HUD heard the change
    // events.
    data->OnChangeGameTotalScoreNum(1234);
    data->OnChangeHeartNum(3);
    data->OnChangeGameCupNum(2);
    ui->Run(kFramesPastFlight);  // the slots change when the flying star lands
    EXPECT_EQ(hud->m_TotleScoreNumText->text, "1234");
    EXPECT_EQ(hud->m_HeartNumText->text, "3");
    ASSERT_EQ(hud->m_ProgressImageList.size(), 3u);
    EXPECT_EQ(hud->m_ProgressImageList[1]->color.a, 1.0f);
    EXPECT_EQ(hud->m_ProgressImageList[2]->color.a, 0.0f);

    ASSERT_EQ(hud->m_HaveKeyList.size(), 4u);
    // Called directly, this sets the slots at once with no key flight. Two keys light slots 1 and
    // 2 and leave 3 clear.
    hud->OnSetKeyState(2);
    EXPECT_EQ(hud->m_HaveKeyList[1]->color.a, 1.0f);
    EXPECT_EQ(hud->m_HaveKeyList[2]->color.a, 1.0f);
    EXPECT_EQ(hud->m_HaveKeyList[3]->color.a, 0.0f);
}

TEST_F(HudTest, ThePauseButtonPausesAndTheEndingStageHidesItUntilTheHudShowsAgain) {
    PlayingPanel* p = Open();
    Drive(p);
    EXPECT_TRUE(Click("PauseBtn"));
    EXPECT_EQ(p->m_PanelState, State::GamePause);
    p->OnPanelState(State::Game);
    EventManager::OnCreateStageNotify.BroadCastEvent();
    // A hidden button cannot be clicked, so the click reports false and the state has to stay at
    // Game.
    EXPECT_FALSE(Click("PauseBtn"));
    EXPECT_EQ(p->m_PanelState, State::Game);
    // The state is Game already; entering it again counts as a new showing of the HUD, which
    // brings the pause button back.
    p->OnPanelState(State::Game);
    EXPECT_TRUE(Click("PauseBtn"));
}

TEST_F(HudTest, AFullMeterStartsTheSpeedUpAndTenSecondsLaterEndsItAndEmptiesTheMeter) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    GameDataMgr* data = GameDataMgr::Instance();
    SpeedUpLog log;
    // 25 notes fill half the meter, so nothing may start yet. The next change uses the full count
    // and must start exactly one speed-up.
    data->OnChangeSpeedUpNum(25);
    EXPECT_FLOAT_EQ(hud->m_SpeedUpImage->fillAmount, 0.5f);
    EXPECT_FALSE(Shown(hud->m_AcceleratingImage));
    EXPECT_EQ(log.starts, 0);

    data->OnChangeSpeedUpNum(GameDataMgr::SpeedUpNeedNoteNum);
    EXPECT_EQ(log.starts, 1);
    EXPECT_TRUE(Shown(hud->m_AcceleratingImage));
    EXPECT_EQ(hud->m_SpeedUpImage->color, hud->m_SpeedUpColor);
    // Ten seconds are 500 frames. After 499 the speed-up must still run, and the next frame ends
    // it.
    ui->Run(10 * kFramesPerSecond - 1);
    EXPECT_TRUE(log.ends.empty());
    ui->Run(1);
    // The HUD's own timed end carries 1.0, which sets it apart from the 0.5 a later test sends for
    // a landing.
    EXPECT_EQ(log.ends, std::vector<float>{1.0f});
    EXPECT_EQ(data->SpeedUpNum(), 0) << "the meter empties";
}

// The HUD's scheduled speed-up ends.
int SpeedUpEndTasks(GamePanel* hud) {
    // An Action bound to the same object and method compares equal to the one the HUD scheduled,
    // so a fresh one is enough to pick its tasks out of the shared list.
    const Action<> end = Action<>::Bind(hud, &GamePanel::OnSpeedUpTimeOut);
    const std::vector<TimeTask>& tasks = TimeMgr::Instance()->GetTaskList();
    return static_cast<int>(
        std::count_if(tasks.begin(), tasks.end(), [&](const TimeTask& t) { return t.timeTaskCallBack() == end; }));
}

TEST_F(HudTest, AReturnWithTheMeterStillFullKeepsOneSpeedUpAndItsOneEnd) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    GameDataMgr* data = GameDataMgr::Instance();
    SpeedUpLog log;
    data->OnChangeSpeedUpNum(GameDataMgr::SpeedUpNeedNoteNum);
    ui->Run(4 * kFramesPerSecond);
    // Each round trip shows the HUD again with a full meter. A showing that treated this as a
    // fresh fill would raise the start count and schedule another end. No frames run in between,
    // so the speed-up still has six seconds left.
    for (int i = 0; i < 2; ++i) {
        p->OnPanelState(State::GamePause);
        p->OnPanelState(State::Game);
    }
    EXPECT_EQ(log.starts, 1);
    EXPECT_EQ(SpeedUpEndTasks(hud), 1);
    EXPECT_TRUE(Shown(hud->m_AcceleratingImage)) << "the full meter is still drawn as full";
    EXPECT_EQ(hud->m_SpeedUpImage->color, hud->m_SpeedUpColor);

    ui->Run(6 * kFramesPerSecond);
    EXPECT_EQ(log.ends, std::vector<float>{1.0f}) << "ten seconds after the meter filled";
    EXPECT_EQ(data->SpeedUpNum(), 0);
    // Refilled at 11 s: its speed-up ends at 21 s, and nothing ends it before.
    ui->Run(kFramesPerSecond);
    data->OnChangeSpeedUpNum(GameDataMgr::SpeedUpNeedNoteNum);
    EXPECT_EQ(log.starts, 2);
    // An extra end scheduled by the returns at 4 s would fall due at 14 s, inside this stretch
    // from 11 s to 20 s, and would empty the refilled meter early.
    ui->Run(9 * kFramesPerSecond);
    EXPECT_EQ(log.ends.size(), 1u);
    EXPECT_EQ(data->SpeedUpNum(), GameDataMgr::SpeedUpNeedNoteNum) << "the refilled meter stays full";
    ui->Run(kFramesPerSecond);
    EXPECT_EQ(log.ends.size(), 2u);
    EXPECT_EQ(data->SpeedUpNum(), 0);
}

TEST_F(HudTest, ASpeedUpEndedByALandingTakesItsPendingEndWithIt) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    GameDataMgr* data = GameDataMgr::Instance();
    SpeedUpLog log;
    data->OnChangeSpeedUpNum(GameDataMgr::SpeedUpNeedNoteNum);
    ui->Run(5 * kFramesPerSecond);
    // The test sends the end event itself, as a landing would. The HUD must answer by emptying the
    // meter and dropping its scheduled end.
    EventManager::OnCarSpeedUpEndNotify.BroadCastEvent(0.5f);  // the car lands from a jump
    EXPECT_EQ(data->SpeedUpNum(), 0);
    EXPECT_EQ(SpeedUpEndTasks(hud), 0);

    ui->Run(kFramesPerSecond);
    data->OnChangeSpeedUpNum(GameDataMgr::SpeedUpNeedNoteNum);
    EXPECT_EQ(log.starts, 2);
    EXPECT_EQ(SpeedUpEndTasks(hud), 1);
    // The second fill comes at 6 s and runs to 16 s. The first speed-up's own end was due at 10 s,
    // so if it had survived it would show up here as an extra entry.
    ui->Run(10 * kFramesPerSecond - 1);
    EXPECT_EQ(log.ends, std::vector<float>{0.5f}) << "the first speed-up's end does not end the second";
    EXPECT_EQ(data->SpeedUpNum(), GameDataMgr::SpeedUpNeedNoteNum);
    ui->Run(1);
    EXPECT_EQ(log.ends, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(HudTest, AHeartCarGetsItsHeartAtTheLevelsFirstShowingAndAfterARevive) {
    StoreDataMgr::Instance()->OnInitCarTableList(
        R"([{"id":1002,"name":"Copper Fox","level":2,"unlock_type":1,"unlock_num":800,)"
        R"("defaul_color_id":1102,"skill_type":3,"skill_num":0.5,"tag":6}])");
    PlayerDataMgr::Instance()->OnChangeTheCarUsed(1002);
    GameDataMgr* data = GameDataMgr::Instance();
    // Goes through the pause screen and the resume countdown, ending the countdown by its event so
    // that no frames are needed. The ASSERT leaves only the lambda, not the test that calls it.
    auto pauseAndResume = [](PlayingPanel* p) {
        p->OnPanelState(State::GamePause);
        p->OnPanelState(State::GameCountDown);
        EventManager::OnGameCountdownFinished.BroadCastEvent();
        ASSERT_EQ(p->m_PanelState, State::Game);
    };

    PlayingPanel* p = Open();
    // Set before Drive so that the level's heart and the car's add up: 1 + 1 = 2 at the first
    // showing.
    data->OnChangeHeartNum(1);
    GamePanel* hud = Drive(p);
    EXPECT_EQ(data->HeartNum(), 2);
    for (int i = 0; i < 3; ++i) pauseAndResume(p);
    EXPECT_EQ(data->HeartNum(), 2) << "a return from the pause screen gives nothing";
    EXPECT_EQ(hud->m_HeartNumText->text, "2");

    // From zero, the revive and the HUD's next showing must leave one heart between them. The
    // pause and resume that follow must not add a second.
    data->OnChangeHeartNum(0);
    EventManager::OnGameFail.BroadCastEvent();
    EXPECT_TRUE(Click("ReviveBtn"));
    EventManager::OnGameCountdownFinished.BroadCastEvent();
    EXPECT_EQ(data->HeartNum(), 1) << "the revive's heart";
    pauseAndResume(p);
    EXPECT_EQ(data->HeartNum(), 1);

    // The next level: the playing screen opens again.
    p->Close(nullptr);
    data->OnChangeHeartNum(1);
    // Opening again starts a new level, so the car's heart is due once more. The hud pointer from
    // the first opening must not be used after this.
    p = Open();
    Drive(p);
    EXPECT_EQ(data->HeartNum(), 2);
}

// The ten seconds of a speed-up count only running play: the pause screen and the fail
// screen hold them, through the resume countdown too, and driving again finishes what was
// left. seconds: how long the screen shows (the fail screen gives up after six); goOn:
// its button that goes on.
void ExpectTheSpeedUpHeld(HudTest& t, PlayingPanel* p, FEvent<>& hold, int seconds, const char* goOn) {
    GameDataMgr* data = GameDataMgr::Instance();
    SpeedUpLog log;
    data->OnChangeSpeedUpNum(GameDataMgr::SpeedUpNeedNoteNum);
    // The ASSERTs here return from this helper only; the calling test goes on, but is marked as
    // failed.
    ASSERT_EQ(log.starts, 1);
    // Uses up four of the ten seconds, so six must be left once the hold is over.
    t.Frames(4 * kFramesPerSecond);
    hold.BroadCastEvent();
    t.Frames(seconds * kFramesPerSecond);
    ASSERT_TRUE(t.ClickButton(goOn));
    // Three seconds of countdown plus one frame. Driving may already have resumed within the last
    // of these, so the checks below allow a few frames either way.
    t.Frames(3 * kFramesPerSecond + 1);  // the resume countdown
    ASSERT_EQ(p->m_PanelState, State::Game);
    EXPECT_TRUE(log.ends.empty()) << "held";
    // Six seconds are 300 frames. Nothing may end after 297, and the end must have come by 301. A
    // clock that restarted at the full ten seconds would miss this window, and one that ran on
    // during the hold would have ended before it.
    t.Frames(6 * kFramesPerSecond - 3);
    EXPECT_TRUE(log.ends.empty());
    t.Frames(4);
    ASSERT_FALSE(log.ends.empty()) << "six seconds were left";
    EXPECT_EQ(data->SpeedUpNum(), 0);
}

TEST_F(HudTest, ThePauseScreenHoldsTheSpeedUpsTenSeconds) {
    PlayingPanel* p = Open();
    Drive(p);
    // Twenty seconds on the pause screen is twice the whole speed-up, so a clock that kept running
    // would be noticed.
    ExpectTheSpeedUpHeld(*this, p, EventManager::OnApplicationPauseNotify, 20, "PauseContinueBtn");
}

TEST_F(HudTest, TheFailScreenHoldsTheSpeedUpsTenSeconds) {
    PlayingPanel* p = Open();
    Drive(p);
    // Five seconds stay under the six at which the fail screen gives up. With the four before and
    // the three of the countdown that makes twelve, still more than the ten a running clock would
    // need.
    ExpectTheSpeedUpHeld(*this, p, EventManager::OnGameFail, 5, "ReviveBtn");
}

TEST_F(HudTest, TheComboShowsItsDigitsAtTheirStepsAndZeroLeavesThemInPlace) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    CombeNum* combo = hud->m_CombeNum;
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->PerfectNumList.size(), 4u);
    GameDataMgr* data = GameDataMgr::Instance();
    // Three digits leave the fourth image clear. Centred on the pivot they stand at -1, 0 and 1
    // steps, which is the k - 1 checked below.
    data->OnChangeGameCombeNum(123);
    auto x = [&](int k) {
        return combo->PerfectNumList[static_cast<size_t>(k)]->GetGameObject().GetComponent<engine::RectTransform>()
            ->anchoredPosition.x;
    };
    // A step apart, the number centred on the combo's place (under the car).
    ASSERT_TRUE(combo->m_Centre);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(combo->PerfectNumList[static_cast<size_t>(k)]->color.a, 1.0f) << k;
        EXPECT_FLOAT_EQ(x(k), combo->m_StartPosX * static_cast<float>(k - 1)) << k;
    }
    EXPECT_EQ(combo->PerfectNumList[3]->color.a, 0.0f);
    // An even number of digits has none on the pivot, so the two stand half a step to either side.
    data->OnChangeGameCombeNum(45);
    EXPECT_FLOAT_EQ(x(0), -combo->m_StartPosX * 0.5f);
    EXPECT_FLOAT_EQ(x(1), combo->m_StartPosX * 0.5f);
    // Without centring the first digit stands one step right of the pivot.
    combo->m_Centre = false;
    // The number is sent again because the digits take their places when a combo is drawn; the
    // flag is only read then.
    data->OnChangeGameCombeNum(123);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(x(k), combo->m_StartPosX * static_cast<float>(k + 1)) << k;
    data->OnChangeGameCombeNum(0);
    EXPECT_EQ(combo->PerfectNumList[2]->color.a, 1.0f) << "a miss keeps the last digits";
    // After the zero left 123 in place, a one-digit combo must light the first image and clear the
    // ones no longer needed.
    data->OnChangeGameCombeNum(7);
    EXPECT_EQ(combo->PerfectNumList[0]->color.a, 1.0f);
    EXPECT_EQ(combo->PerfectNumList[1]->color.a, 0.0f);
}

TEST_F(HudTest, ACollectedStarFliesToItsSlotAndTheSlotsChangeOnlyWhenItArrives) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    engine::Image* star = hud->m_GetTrophyImage;
    ASSERT_NE(star, nullptr);
    ASSERT_EQ(hud->m_ProgressImageList.size(), 3u);
    EXPECT_FALSE(Shown(star)) << "hidden until a star is collected";
    // Slots apart from the origin and from one another, so arriving proves where it went.
    ASSERT_GT(std::abs(Place(hud, hud->m_ProgressImageList[0]).x), 100.0f);
    ASSERT_GT(std::abs(Place(hud, hud->m_ProgressImageList[2]).x - Place(hud, hud->m_ProgressImageList[0]).x),
              100.0f);
    GameDataMgr* data = GameDataMgr::Instance();

    data->OnChangeGameCupNum(1);
    EXPECT_TRUE(Shown(star));
    // The flight starts at the HUD's centre, and the slots must not change before the star lands.
    ExpectAt(hud, star, {});
    EXPECT_EQ(Alphas(hud->m_ProgressImageList), (std::vector<float>{0, 0, 0}));
    ui->Run(kFramesMidFlight);
    EXPECT_EQ(Alphas(hud->m_ProgressImageList), (std::vector<float>{0, 0, 0})) << "still flying";
    // Between start and landing the alpha is on its way from 1 to kFlyAlpha, so midway it must lie
    // strictly between them.
    EXPECT_LT(star->color.a, 1.0f);
    EXPECT_GT(star->color.a, GamePanel::kFlyAlpha);
    ui->Run(kFramesPastFlight - kFramesMidFlight);
    EXPECT_EQ(Alphas(hud->m_ProgressImageList), (std::vector<float>{1, 0, 0}));
    // The star is hidden on arrival but keeps its last position, so its landing place can still be
    // read.
    ExpectAt(hud, star, Place(hud, hud->m_ProgressImageList[0]));
    EXPECT_FLOAT_EQ(star->color.a, GamePanel::kFlyAlpha);
    EXPECT_FALSE(Shown(star)) << "hidden on arrival";

    // The next flight starts from full size at the origin, with the alpha the last one left;
    // a third star midway stops it, and only the third one's arrival refreshes the slots.
    data->OnChangeGameCupNum(2);
    EXPECT_TRUE(Shown(star));
    ExpectAt(hud, star, {});
    EXPECT_FLOAT_EQ(star->color.a, GamePanel::kFlyAlpha);
    ui->Run(kFramesMidFlight);
    // The second star is 30 frames into its flight here. The third one must put the image back at
    // the centre and at full scale, not go on from where it was.
    data->OnChangeGameCupNum(3);
    ExpectAt(hud, star, {});
    EXPECT_FLOAT_EQ(ScaleOf(star), 1.0f);
    // By the end of this run 60 frames have passed since the second star started, far more than
    // the 34 it needed. Slots still showing one star prove that its arrival was cancelled.
    ui->Run(kFramesMidFlight);
    EXPECT_EQ(Alphas(hud->m_ProgressImageList), (std::vector<float>{1, 0, 0}))
        << "the stopped flight never lands";
    ui->Run(kFramesPastFlight - kFramesMidFlight);
    // The slots go from one lit to three in a single step: an arrival redraws them from the
    // current count and does not add one star at a time.
    EXPECT_EQ(Alphas(hud->m_ProgressImageList), (std::vector<float>{1, 1, 1}));
    ExpectAt(hud, star, Place(hud, hud->m_ProgressImageList[2]));
}

TEST_F(HudTest, NoStarsHideTheFlyingStarAndStopItsFlight) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    engine::Image* star = hud->m_GetTrophyImage;
    GameDataMgr* data = GameDataMgr::Instance();
    data->OnChangeGameCupNum(2);
    ui->Run(kFramesMidFlight);
    // Dropping to zero in mid-flight must both hide the star and cancel its tween, or the tween's
    // later frames or its arrival could still change what is shown.
    data->OnChangeGameCupNum(0);
    EXPECT_FALSE(Shown(star));
    ui->Run(kFramesPastFlight);
    EXPECT_FALSE(Shown(star)) << "the stopped flight does not scale it back into view";
    EXPECT_EQ(Alphas(hud->m_ProgressImageList), (std::vector<float>{0, 0, 0}));
}

TEST_F(HudTest, ACollectedKeyFliesToSlotKMinusOneAndLightsTheKeySlotsOnArrival) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    engine::Image* key = hud->m_GetKeyImage;
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(hud->m_HaveKeyList.size(), 4u);
    PlayerDataMgr* player = PlayerDataMgr::Instance();

    struct Case {
        int held;
        std::vector<float> slotsAfter;  // key slots 1 to 3
    };
    // The last collects while three are held: the count stays 3 and the key flies to the
    // third slot's place again.
    for (const Case& c : {Case{1, {1, 0, 0}}, Case{2, {1, 1, 0}}, Case{3, {1, 1, 1}}, Case{3, {1, 1, 1}}}) {
        SCOPED_TRACE(c.held);
        // Taken before the key is collected, so each round compares with what the previous round
        // left lit.
        const std::vector<float> before = KeyAlphas(hud);
        player->OnChangeHasKeysNum(c.held);
        EXPECT_TRUE(Shown(key));
        ExpectAt(hud, key, {});
        ui->Run(kFramesMidFlight);
        EXPECT_EQ(KeyAlphas(hud), before) << "slots wait for the arrival";
        ui->Run(kFramesPastFlight - kFramesMidFlight);
        EXPECT_EQ(KeyAlphas(hud), c.slotsAfter);
        // The target and the lit slot differ by one index. Holding one key sends it to the place
        // of slot 0 while slot 1 lights up, and holding three sends it to slot 2.
        ExpectAt(hud, key, Place(hud, hud->m_HaveKeyList[static_cast<size_t>(c.held) - 1]));
        EXPECT_FALSE(Shown(key));
        EXPECT_FLOAT_EQ(key->color.a, GamePanel::kFlyAlpha);
    }

    // Losing the keys moves nothing: no flight, the slots stay until the next showing.
    player->OnChangeHasKeysNum(0);
    EXPECT_FALSE(Shown(key));
    EXPECT_EQ(KeyAlphas(hud), (std::vector<float>{1, 1, 1}));
}

TEST_F(HudTest, ClosingThePlayingScreenMidFlightHidesTheFlyers) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    GameDataMgr::Instance()->OnChangeGameCupNum(1);
    PlayerDataMgr::Instance()->OnChangeHasKeysNum(1);
    ui->Run(kFramesMidFlight);
    // Only the HUD's object is switched off, so its images can still be inspected afterwards.
    hud->GetGameObject().SetActive(false);
    ui->Run(kFramesPastFlight);
    EXPECT_FALSE(Shown(hud->m_GetTrophyImage));
    EXPECT_FALSE(Shown(hud->m_GetKeyImage));
    // Tweens are looked up by the transform they move. Being hidden is not enough: a flight still
    // registered could go on changing the image while the HUD is off.
    EXPECT_FALSE(ui->host.GetTweens().IsTweening(&hud->m_GetTrophyImage->GetTransform()));
    EXPECT_FALSE(ui->host.GetTweens().IsTweening(&hud->m_GetKeyImage->GetTransform()));
}

TEST_F(HudTest, UpdatingTheHudDuringARunAllocatesNothing) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    GameDataMgr* data = GameDataMgr::Instance();
    // The level build reserves the tween slots of the flying star before a run.
    ui->host.GetTweens().Reserve(64, 8);
    // Work still pending from opening the screen is given two frames to happen before the count
    // starts.
    ui->Run(2);
    testing_support::CountAllocations count;
    for (int i = 1; i <= 200; ++i) {
        // The largest value is 200 * 1000003 = 200000600, which fits a 32-bit int and makes the
        // score text grow from seven digits to nine.
        data->OnChangeGameTotalScoreNum(i * 1000003);
        data->OnChangeHeartNum(i % 5 + 1);
        data->OnChangeGameCombeNum(i * 37);
        // Runs through 0 to 3, so flights are started, replaced and cancelled by the zero, all
        // within the count.
        data->OnChangeGameCupNum(i % 4);
        // The remainder stays below the full count, so the meter moves but no speed-up begins.
        data->OnChangeSpeedUpNum(i % GameDataMgr::SpeedUpNeedNoteNum);
        EventManager::OnAddGameScoreNotify.BroadCastEvent(10);
        // The progress bar needs the game root, which the level run test covers.
        EventManager::OnCollectKeysNotify.BroadCastEvent();
    }
    // The count is stopped before the checks, because building strings and reporting results may
    // allocate.
    const size_t allocations = count.Stop();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(hud->m_TotleScoreNumText->text, std::to_string(200 * 1000003));
    // The last round has i = 200, and 200 % 5 + 1 is 1.
    EXPECT_EQ(hud->m_HeartNumText->text, "1");
    EXPECT_EQ(hud->m_CombeNum->PerfectNumList[3]->color.a, 1.0f) << "7400 has four digits";
}

TEST_F(HudTest, FlyingStarsAndKeysDuringARunAllocateNothing) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    // The level build reserves the tween slots before a run; this scene has no level.
    ui->host.GetTweens().Reserve(64, 8);
    GameDataMgr* data = GameDataMgr::Instance();
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    ui->Run(2);
    testing_support::CountAllocations count;
    for (int i = 0; i < 30; ++i) {
        // Both counters cycle through 1, 2 and 3, so a star and a key are in the air together.
        // Even rounds run 30 frames and are cut short; odd ones run 35 and land. The last round, i
        // = 29, sets 29 % 3 + 1 = 3 and lands, which gives the full slots checked at the end.
        data->OnChangeGameCupNum(i % 3 + 1);
        player->OnChangeHasKeysNum(i % 3 + 1);
        // Every other flight is cut short by the next one, the rest land.
        ui->Run(i % 2 == 0 ? kFramesMidFlight : kFramesPastFlight);
    }
    const size_t allocations = count.Stop();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(Alphas(hud->m_ProgressImageList), (std::vector<float>{1, 1, 1})) << "the last flights landed";
    EXPECT_EQ(KeyAlphas(hud), (std::vector<float>{1, 1, 1}));
}

}  // namespace
}  // namespace CarGame
