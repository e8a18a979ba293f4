// Integer sums, products and quotients that stop at the ends of the int range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "foundation/Saturating.h"

namespace CarGame {
namespace {

// A plain function pointer lets one table hold all four operations, called with a and b in that
// order.
struct Case {
    int (*op)(int, int);
    const char* name;
    int a, b, expected;
};

TEST(Saturating, StopsAtTheEndsOfTheIntRange) {
    // The rows sit on both sides of the limits: 46341 * 46340 still fits, and -1 - INT_MIN is
    // exactly INT_MAX, while 0 - INT_MIN is one more and stops there. Division by zero gives 0,
    // and -7 / 2 is cut towards zero.
    const Case cases[] = {
        {Saturating::Add, "add", INT_MAX, 1, INT_MAX},
        {Saturating::Add, "add", INT_MIN, -1, INT_MIN},
        {Saturating::Add, "add", INT_MAX, INT_MIN, -1},
        {Saturating::Sub, "sub", INT_MIN, 1, INT_MIN},
        {Saturating::Sub, "sub", 0, INT_MIN, INT_MAX},
        {Saturating::Sub, "sub", -1, INT_MIN, INT_MAX},
        {Saturating::Mul, "mul", 1'000'000'000, 10, INT_MAX},
        {Saturating::Mul, "mul", -1'000'000'000, 10, INT_MIN},
        {Saturating::Mul, "mul", -1'000'000'000, -10, INT_MAX},
        {Saturating::Mul, "mul", INT_MIN, -1, INT_MAX},
        {Saturating::Mul, "mul", 46341, 46340, 2147441940},
        {Saturating::Div, "div", INT_MIN, -1, INT_MAX},
        {Saturating::Div, "div", 7, 0, 0},
        {Saturating::Div, "div", -7, 2, -3},
    };
    for (const Case& c : cases) EXPECT_EQ(c.op(c.a, c.b), c.expected) << c.a << " " << c.name << " " << c.b;
}

TEST(Saturating, FloatsBeyondTheIntRangeStopAtItsEnds) {
    EXPECT_EQ(Saturating::FromFloat(3e9), INT_MAX);
    EXPECT_EQ(Saturating::FromFloat(static_cast<double>(INT_MAX) * 11.0f), INT_MAX);
    EXPECT_EQ(Saturating::FromFloat(-1e30), INT_MIN);
    // NaN compares false with both limits, so a range check alone would not catch it; the expected
    // answer is 0.
    EXPECT_EQ(Saturating::FromFloat(std::nan("")), 0);
    EXPECT_EQ(Saturating::FromFloat(-2.9), -2);
}

}  // namespace
}  // namespace CarGame
