// Date helpers of the midnight countdown and the daily reset.
#include <gtest/gtest.h>

#include "foundation/GameClock.h"

namespace CarGame {
namespace {

// Checks the time left to local midnight, the text forms of a day and a duration, and a clock
// pinned to a chosen instant.
TEST(GameClock, SecondsUntilMidnightAndFormats) {
    auto t = GameClock::MakeLocal(2026, 12, 31, 23, 59, 30);
    EXPECT_NEAR(GameClock::SecondsUntilNextLocalMidnight(t), 30.0, 1e-6) << "across a year end";
    // From 18:56:51 to 24:00:00 is 5 h 3 min 9 s, or 18189 s, the same amount the first format
    // case uses.
    EXPECT_NEAR(GameClock::SecondsUntilNextLocalMidnight(GameClock::MakeLocal(2026, 2, 28, 18, 56, 51)),
                5 * 3600 + 3 * 60 + 9, 1e-6);
    EXPECT_EQ(GameClock::FormatLocalDay(t), "31-12-2026");
    // 59.6 s carries into the minutes, and a negative duration shows as zero.
    struct Case {
        double s;
        const char* text;
    } cases[] = {{18189, "05:03:09"}, {0, "00:00:00"}, {59.6, "00:01:00"}, {-3, "00:00:00"}, {86399, "23:59:59"}};
    for (auto& c : cases) EXPECT_EQ(GameClock::FormatHms(c.s), c.text) << c.s;
}

TEST(GameClock, PinnedNowForTests) {
    auto t = GameClock::MakeLocal(2026, 6, 1, 12, 0, 0);
    GameClock::SetNowForTests(t);
    EXPECT_EQ(GameClock::Now(), t);
    // An empty optional removes the pin; left in place, it would hold the clock still for later
    // tests in the process.
    GameClock::SetNowForTests(std::nullopt);
    EXPECT_NE(GameClock::Now(), t);
}

}  // namespace
}  // namespace CarGame
