// Pool sizes from time spans: the most objects out at one moment.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/PoolSizing.h"

namespace CarGame {
namespace {

using Span = PoolSizing::Span;

TEST(PoolSizingTest, MostAtOnceCountsTheSpansSharingOneMoment) {
    struct Case {
        const char* what;
        std::vector<Span> spans;
        int most;
    };
    // Both ends belong to a span, so {0, 10} and {10, 20} share moment 10. In the burst case {10,
    // 15}, {12, 13}, {12, 14} and the zero-length {12, 12} all cover moment 12, which gives 4.
    const std::vector<Case> cases = {
        {"none", {}, 0},
        {"one", {{5, 9}}, 1},
        {"one after another", {{0, 9}, {10, 19}, {20, 29}}, 1},
        {"touching ends overlap", {{0, 10}, {10, 20}}, 2},
        {"nested, out of order", {{50, 60}, {0, 100}, {20, 30}, {25, 55}}, 3},
        {"a burst among a steady flow", {{0, 5}, {10, 15}, {12, 13}, {12, 14}, {12, 12}, {20, 25}}, 4},
        {"a backward span counts as its start", {{10, 0}, {10, 10}}, 2},
        {"an open end", {{0, 1 << 30}, {100, 200}, {300, 400}}, 2},
    };
    // The case is copied, so the call gets a vector it may change while the const table stays as
    // written.
    for (Case c : cases) EXPECT_EQ(PoolSizing::MostAtOnce(c.spans), c.most) << c.what;
}

}  // namespace
}  // namespace CarGame
