// The HUD following the level's counters through their events, its speed-up meter and
// pause button, the combo digits, and no heap use while it updates during a run.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameDataMgr.h"
#include "support/AllocationCounter.h"
#include "ui/CombeNum.h"
#include "ui/GamePanel.h"
#include "ui/UIButton.h"
#include "ui_subpanels/SubPanelFixture.h"

namespace CarGame {
namespace {

using uitest::EventLog;
using uitest::kFramesPerSecond;
using State = GlobalEnum::PlayingPanelState;

class HudTest : public uitest::SubPanelFixture {
protected:
    GamePanel* Drive(PlayingPanel* p) {
        p->OnPanelState(State::Game);
        GamePanel* hud = p->m_Ctrl->GamePanel;
        EXPECT_NE(hud, nullptr);
        return hud;
    }
};

struct SpeedUpLog {
    int starts = 0;
    std::vector<float> ends;
    std::vector<std::unique_ptr<IRelease>> subs;
    SpeedUpLog() {
        subs.push_back(EventManager::OnCarUiSpeedUpNotify.Subscribe(Action<>::Bind(this, &SpeedUpLog::OnStart)));
        subs.push_back(EventManager::OnCarSpeedUpEndNotify.Subscribe(Action<float>::Bind(this, &SpeedUpLog::OnEnd)));
    }
    ~SpeedUpLog() {
        for (auto& s : subs) s->Release();
    }
    void OnStart() { ++starts; }
    void OnEnd(float t) { ends.push_back(t); }
};

TEST_F(HudTest, TheTextsAndSlotsFollowTheCountersEvents) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    GameDataMgr* data = GameDataMgr::Instance();
    data->OnChangeGameTotalScoreNum(1234);
    data->OnChangeHeartNum(3);
    data->OnChangeGameCupNum(2);
    EXPECT_EQ(hud->m_TotleScoreNumText->text, "1234");
    EXPECT_EQ(hud->m_HeartNumText->text, "3");
    ASSERT_EQ(hud->m_ProgressImageList.size(), 3u);
    EXPECT_EQ(hud->m_ProgressImageList[1]->color.a, 1.0f);
    EXPECT_EQ(hud->m_ProgressImageList[2]->color.a, 0.0f);

    ASSERT_EQ(hud->m_HaveKeyList.size(), 4u);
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
    EXPECT_FALSE(Click("PauseBtn"));
    EXPECT_EQ(p->m_PanelState, State::Game);
    p->OnPanelState(State::Game);
    EXPECT_TRUE(Click("PauseBtn"));
}

TEST_F(HudTest, AFullMeterStartsTheSpeedUpAndTenSecondsLaterEndsItAndEmptiesTheMeter) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    GameDataMgr* data = GameDataMgr::Instance();
    SpeedUpLog log;
    data->OnChangeSpeedUpNum(25);
    EXPECT_FLOAT_EQ(hud->m_SpeedUpImage->fillAmount, 0.5f);
    EXPECT_FALSE(Shown(hud->m_AcceleratingImage));
    EXPECT_EQ(log.starts, 0);

    data->OnChangeSpeedUpNum(GameDataMgr::SpeedUpNeedNoteNum);
    EXPECT_EQ(log.starts, 1);
    EXPECT_TRUE(Shown(hud->m_AcceleratingImage));
    EXPECT_EQ(hud->m_SpeedUpImage->color, hud->m_SpeedUpColor);
    ui->Run(10 * kFramesPerSecond - 1);
    EXPECT_TRUE(log.ends.empty());
    ui->Run(1);
    EXPECT_EQ(log.ends, std::vector<float>{1.0f});
    EXPECT_EQ(data->SpeedUpNum(), 0) << "the meter empties";
}

TEST_F(HudTest, TheComboShowsItsDigitsAtTheirStepsAndZeroLeavesThemInPlace) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    CombeNum* combo = hud->m_CombeNum;
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->PerfectNumList.size(), 4u);
    GameDataMgr* data = GameDataMgr::Instance();
    data->OnChangeGameCombeNum(123);
    auto x = [&](int k) {
        return combo->PerfectNumList[static_cast<size_t>(k)]->GetGameObject().GetComponent<engine::RectTransform>()
            ->anchoredPosition.x;
    };
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(combo->PerfectNumList[static_cast<size_t>(k)]->color.a, 1.0f) << k;
        EXPECT_FLOAT_EQ(x(k), combo->m_StartPosX * static_cast<float>(k + 1)) << k;
    }
    EXPECT_EQ(combo->PerfectNumList[3]->color.a, 0.0f);
    data->OnChangeGameCombeNum(0);
    EXPECT_EQ(combo->PerfectNumList[2]->color.a, 1.0f) << "a miss keeps the last digits";
    data->OnChangeGameCombeNum(7);
    EXPECT_EQ(combo->PerfectNumList[0]->color.a, 1.0f);
    EXPECT_EQ(combo->PerfectNumList[1]->color.a, 0.0f);
}

TEST_F(HudTest, UpdatingTheHudDuringARunAllocatesNothing) {
    PlayingPanel* p = Open();
    GamePanel* hud = Drive(p);
    GameDataMgr* data = GameDataMgr::Instance();
    ui->Run(2);
    testing_support::CountAllocations count;
    for (int i = 1; i <= 200; ++i) {
        data->OnChangeGameTotalScoreNum(i * 1000003);
        data->OnChangeHeartNum(i % 5 + 1);
        data->OnChangeGameCombeNum(i * 37);
        data->OnChangeGameCupNum(i % 4);
        data->OnChangeSpeedUpNum(i % GameDataMgr::SpeedUpNeedNoteNum);
        EventManager::OnAddGameScoreNotify.BroadCastEvent(10);
        // The progress bar needs the game root, which the level run test covers.
        EventManager::OnCollectKeysNotify.BroadCastEvent();
    }
    const size_t allocations = count.Stop();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(hud->m_TotleScoreNumText->text, std::to_string(200 * 1000003));
    EXPECT_EQ(hud->m_HeartNumText->text, "1");
    EXPECT_EQ(hud->m_CombeNum->PerfectNumList[3]->color.a, 1.0f) << "7400 has four digits";
}

}  // namespace
}  // namespace CarGame
