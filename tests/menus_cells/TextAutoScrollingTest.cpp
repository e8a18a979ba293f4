// The text roller: a name that fits never moves; a longer one swings between its left-
// and right-aligned positions with its pauses, one roll per text however often it is
// rebound, no heap work while it rolls, and no roll while hidden.
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MusicItem.h"
#include "menus/TextAutoScrolling.h"
#include "menus_cells/CellFixture.h"
#include "support/AllocationCounter.h"

namespace CarGame {
namespace {

using namespace celltest;

class TextAutoScrollingTest : public CellFixture {
protected:
    void SetUp() override {
        CellFixture::SetUp();
        item = Make<MusicItem>("MusicItem");
        ASSERT_NE(item, nullptr);
        roller = item->m_MusicName;
        ASSERT_NE(roller, nullptr);
        ui->Run(1);
    }
    float X() const { return roller->m_Text->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x; }
    // Runs seconds of frames.
    void Seconds(float s) { ui->Run(static_cast<int>(s * uitest::kFramesPerSecond + 0.5f)); }

    MusicItem* item = nullptr;
    TextAutoScrolling* roller = nullptr;
};

const std::string kLong(40, 'W');

TEST_F(TextAutoScrollingTest, ANameThatFitsStaysAtTheLeftEdge) {
    roller->m_Text->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {-50.0f, 3.0f};
    roller->OnInit("Short");
    ASSERT_LE(roller->TextWidth(), roller->FrameWidth());
    EXPECT_EQ(X(), 0.0f);
    EXPECT_FALSE(roller->IsRolling());
    Seconds(10);
    EXPECT_EQ(X(), 0.0f);
}

TEST_F(TextAutoScrollingTest, ALongNameWaitsThenSwingsBetweenItsEnds) {
    roller->OnInit(kLong);
    const float end = -(roller->TextWidth() - roller->FrameWidth());
    ASSERT_LT(end, 0.0f);
    Seconds(4.4f);
    EXPECT_EQ(X(), 0.0f) << "3 s move to where it is, 1.5 s stay";
    Seconds(1.5f);  // 5.9 s: half-way through the move out
    EXPECT_NEAR(X(), end * 0.5f, -end * 0.05f);
    Seconds(1.7f);  // 7.6 s: at the right-aligned end, staying
    EXPECT_NEAR(X(), end, 1e-3f);
    Seconds(1.5f + 3.0f);  // 12.1 s: moved back
    EXPECT_NEAR(X(), 0.0f, -end * 0.05f);
    Seconds(4.5f);  // 16.6 s: out again
    EXPECT_NEAR(X(), end, 1e-3f);
}

TEST_F(TextAutoScrollingTest, RebindingLeavesOneRollAndHidingStopsIt) {
    engine::TweenManager& tweens = ui->host.GetTweens();
    const int before = tweens.GetActiveCount();
    for (int i = 0; i < 5; ++i) {
        roller->OnInit(kLong + std::to_string(i));
        Seconds(0.5f);
    }
    EXPECT_EQ(tweens.GetActiveCount(), before + 1);
    roller->OnInit("Short");
    EXPECT_EQ(tweens.GetActiveCount(), before) << "a name that fits stops the roll";

    roller->OnInit(kLong);
    item->GetGameObject().SetActive(false);
    EXPECT_EQ(tweens.GetActiveCount(), before);
    item->GetGameObject().SetActive(true);
    EXPECT_TRUE(roller->IsRolling()) << "shown again, the name rolls again";
    EXPECT_EQ(tweens.GetActiveCount(), before + 1);
}

TEST_F(TextAutoScrollingTest, RollingAndRebindingTouchNoHeap) {
    roller->OnInit(kLong);
    Seconds(10);  // one whole swing and the start of the next, so every pool is warm
    testing_support::CountAllocations count;
    Seconds(20);  // more than two swings, each rebuilt at its end
    EXPECT_EQ(count.Stop(), 0u);
}

}  // namespace
}  // namespace CarGame
