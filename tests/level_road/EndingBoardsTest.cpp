// The ending road's smashable boards as the road lays them: each shows its multiplier,
// breaks when it reaches the car, and a board reused by the next level breaks again.
#include <gtest/gtest.h>

#include <algorithm>

#include "RoadLevel.h"
#include "engine/ui/Text.h"
#include "foundation/TimeMgr.h"
#include "game/props/BrokenEntity.h"

namespace CarGame::testing_road {
namespace {

struct BoomCounter {
    int booms = 0;
    void OnBoom() { ++booms; }
    BoomCounter() { EventManager::OnBoomNotify.AddEventHandler(Action<>::Bind(this, &BoomCounter::OnBoom)); }
    ~BoomCounter() {
        EventManager::OnBoomNotify.RemoveEventHandler(Action<>::Bind(this, &BoomCounter::OnBoom));
    }
};

class EndingBoardsTest : public RoadLevel {
protected:
    EndingBoardsTest() { m_RealBoards = true; }

    // The labels of the boards under the road, nearest first.
    std::vector<std::string> Labels() const {
        std::vector<BrokenEntity*> boards = Below<BrokenEntity>(*road);
        std::sort(boards.begin(), boards.end(), [](auto* a, auto* b) {
            return a->GetTransform().GetPosition().x < b->GetTransform().GetPosition().x;
        });
        std::vector<std::string> out;
        for (BrokenEntity* b : boards) out.push_back(b->m_Text != nullptr ? b->m_Text->text : "(no text)");
        return out;
    }
};

TEST_F(EndingBoardsTest, EachLevelsBoardsShowTheirMultiplierAndBreakAtTheCar) {
    (void)TimeMgr::Instance();
    const std::vector<std::string> marks = {"x2.0", "x3.0", "x4.0", "x5.0", "x6.0", "x7.0", "x8.0", "x9.0"};
    BoomCounter counter;
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        BuildLevel(3001);
        EventManager::OnCreateEndingNotify.BroadCastEvent();
        EXPECT_EQ(Labels(), marks);
        for (BrokenEntity* b : Below<BrokenEntity>(*road)) EXPECT_FALSE(b->m_IsBool);

        // The run drives the whole ending road past the car.
        const int before = counter.booms;
        BeginRun();
        host.RunFrames(50 * 30);
        EXPECT_EQ(counter.booms - before, 8) << "every board breaks";
        // The level ends and is torn down; the next starts its clock from 0.
        root->IsBeginGame = false;
        root->GameTimer = 0.0f;
        scenery->OnDestroyObj({});
        road->OnDestroyObj({});
    }
}

}  // namespace
}  // namespace CarGame::testing_road
