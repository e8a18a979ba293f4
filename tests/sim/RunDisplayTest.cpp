// What the screens show of a run, played through the real level by the runner's autoplay
// and going on from the settlement to the next song: the settlement's star slots show the
// stars earned and no more, with confetti falling as they fill in, and the next run
// starts with no combo left from the last.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "game/flow/GameDataMgr.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/playing/GamePanel.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/playing/PlayingPanelCtrl.h"
#include "ui/screens/settlement/SettlementPanel.h"
#include "ui/screens/settlement/SettlementPanelCtrl.h"
#include "ui/widgets/CombeNum.h"
#include "ui/widgets/ConfettiRain.h"

namespace sim {
namespace {

using EM = CarGame::EventManager;

template <class Panel>
Panel* OpenPanel() {
    auto* ui = CarGame::UIManager::Instance();
    auto* p = ui != nullptr ? ui->GetPanel<Panel>() : nullptr;
    return p != nullptr && ui->IsOpen(p) ? p : nullptr;
}

// The combo digits the HUD draws, as visible ('8') or hidden ('.') per digit image.
std::string ComboDigits() {
    const CarGame::PlayingPanel* playing = OpenPanel<CarGame::PlayingPanel>();
    if (playing == nullptr || playing->m_Ctrl == nullptr || playing->m_Ctrl->GamePanel == nullptr ||
        playing->m_Ctrl->GamePanel->m_CombeNum == nullptr)
        return "no HUD";
    std::string s;
    for (const engine::Image* digit : playing->m_Ctrl->GamePanel->m_CombeNum->PerfectNumList)
        s += digit != nullptr && digit->color.a > 0.0f ? '8' : '.';
    return s;
}

// The settlement's star slots as drawn: a star over its slot ('*') or none ('-').
std::string SettlementStars() {
    const CarGame::SettlementPanel* settlement = OpenPanel<CarGame::SettlementPanel>();
    if (settlement == nullptr || settlement->m_Ctrl == nullptr) return "no settlement";
    std::string s;
    for (const engine::Animator* cup : settlement->m_Ctrl->CupAnimList)
        s += cup != nullptr && cup->GetTransform().GetLocalScale().x > 0.5f ? '*' : '-';
    return s;
}

struct BeginCounter {
    int begins = 0;
    void OnBegin() { ++begins; }
    BeginCounter() { EM::OnBeginGame.AddEventHandler(CarGame::Action<>::Bind(this, &BeginCounter::OnBegin)); }
    ~BeginCounter() {
        EM::OnBeginGame.RemoveEventHandler(CarGame::Action<>::Bind(this, &BeginCounter::OnBegin));
    }
};

TEST(RunDisplay, TheSettlementShowsTheStarsEarnedAndTheNextRunStartsWithoutACombo) {
    TempFolder folder{"quorrand-run-display"};
    // Two middle-lane notes and a cup: the car keeps to the lane and earns one star.
    WriteContentWithChart(folder.path / "content", MiddleLaneChart({1500, 2500}, 3500));
    SimSession s(folder.path / "data", folder.path / "content");
    SimOptions options;
    options.autoplay = true;
    LevelRunner runner(s.host.GetScene(), *s.root, s.ads.get(), options, nullptr);
    runner.SetNextSongAtSettlement(true);
    BeginCounter counter;

    // Runs frames until done, at most maxFrames; false when not done or the runner stopped.
    auto step = [&](auto done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (runner.BeforeFrame().has_value()) return false;
            s.host.RunFrame();
        }
        return done();
    };
    // Runs n frames; false when the runner stopped.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            if (runner.BeforeFrame().has_value()) return false;
            s.host.RunFrame();
        }
        return true;
    };

    ASSERT_TRUE(step([] { return OpenPanel<CarGame::SettlementPanel>() != nullptr; }, 60 * 60))
        << runner.Message();
    EXPECT_EQ(ComboDigits(), "no HUD");
    // Confetti falls over the settlement as the star fills in, and is gone after its time.
    const CarGame::ConfettiRain* confetti =
        OpenPanel<CarGame::SettlementPanel>()->mPanelRoot->GetComponent<CarGame::ConfettiRain>();
    ASSERT_NE(confetti, nullptr);
    ASSERT_TRUE(frames(30)) << runner.Message();
    EXPECT_TRUE(confetti->IsRaining());
    const float before = confetti->PieceRect(0)->anchoredPosition.y;
    ASSERT_TRUE(frames(10)) << runner.Message();
    EXPECT_LT(confetti->PieceRect(0)->anchoredPosition.y, before) << "falling";
    EXPECT_TRUE(confetti->PieceRect(0)->GetGameObject().ActiveInHierarchy());
    // Each slot turns 0.25 s after the last; a second later all have settled.
    ASSERT_TRUE(frames(50)) << runner.Message();
    EXPECT_EQ(runner.Report().stars, 1);
    EXPECT_GE(runner.Report().combo, 2) << "the run left a combo behind";
    EXPECT_EQ(SettlementStars(), "*--") << "one star earned: one filled slot, two empty";
    ASSERT_TRUE(frames(static_cast<int>(CarGame::ConfettiRain::kSeconds * 60.0f))) << runner.Message();
    EXPECT_FALSE(confetti->IsRaining());
    EXPECT_FALSE(confetti->PieceRect(0)->GetGameObject().ActiveInHierarchy());

    ASSERT_TRUE(step([&] { return counter.begins == 2; }, 60 * 60)) << runner.Message();
    ASSERT_TRUE(frames(2)) << runner.Message();
    EXPECT_EQ(CarGame::GameDataMgr::Instance()->GameCombeNum(), 0);
    const std::string digits = ComboDigits();
    EXPECT_EQ(digits, std::string(digits.size(), '.')) << "the last song's combo is not shown";
    EXPECT_FALSE(digits.empty());
}

}  // namespace
}  // namespace sim
