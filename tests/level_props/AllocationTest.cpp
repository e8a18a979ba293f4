// A running level's props allocate nothing frame after frame: placing passes, moves,
// contact requests and touches, doors, misses, put-aways and the ending all reuse what
// the level build prepared.
#include "level_props/PropsFixture.h"
#include "support/AllocationCounter.h"

namespace CarGame::testing_props {
namespace {

class PropAllocationTest : public PropsFixture {};

TEST_F(PropAllocationTest, NoHeapAllocationWhileTheRunPlays) {
    std::vector<MusicScore> rows;
    int id = 1;
    // Twenty seconds of every kind on every lane, touched or passed by the car on lane 3.
    for (int st = 1000; st <= 20000; st += 250, ++id) {
        const int kind = id % 15;
        rows.push_back(Row(id, kind, st, 1 + (id / 4) % 5, 2, id % 2, st + 400));
    }
    data->OnChangeEndRoadLength(40.0f);
    BuildLevel(rows);
    Begin();
    host->RunFrames(1);

    testing_support::CountAllocations count;
    host->RunFrames(50 * 26);
    const size_t allocations = count.Stop();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(rec.endings, 1) << "the run went through to the ending";
    EXPECT_GT(rec.noteCollided, 0);
    EXPECT_GT(car.asked, 100);
}

}  // namespace
}  // namespace CarGame::testing_props
