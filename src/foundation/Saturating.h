// Integer arithmetic that stops at the ends of the int range instead of wrapping: the
// counters and balances fed by files and charts stay meaningful at any size.
#pragma once

#include <cmath>
#include <limits>

namespace CarGame {

class Saturating {
public:
    static constexpr int kMax = std::numeric_limits<int>::max();
    static constexpr int kMin = std::numeric_limits<int>::min();

    static constexpr int Add(int a, int b) {
        int sum = 0;
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        return b > 0 ? kMax : kMin;
    }
    static constexpr int Sub(int a, int b) {
        int difference = 0;
        if (!__builtin_sub_overflow(a, b, &difference)) return difference;
        return b < 0 ? kMax : kMin;
    }
    static constexpr int Mul(int a, int b) {
        int product = 0;
        if (!__builtin_mul_overflow(a, b, &product)) return product;
        return (a < 0) == (b < 0) ? kMax : kMin;
    }
    // Rounds toward zero; a zero divisor gives zero.
    static constexpr int Div(int a, int b) {
        if (b == 0) return 0;
        if (a == kMin && b == -1) return kMax;
        return a / b;
    }
    // Truncated toward zero, held to the int range; NaN gives zero.
    static int FromFloat(double value) {
        if (std::isnan(value)) return 0;
        if (value >= static_cast<double>(kMax)) return kMax;
        if (value <= static_cast<double>(kMin)) return kMin;
        return static_cast<int>(value);
    }
};

}  // namespace CarGame
