// The CPU mip chain: block means with rounding, odd edges folded in, chain lengths.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MipChain.h"

namespace {

// A w x h picture whose channel c of pixel (x, y) is f(x, y) + c.
std::vector<uint8_t> Picture(int w, int h, int (*f)(int x, int y)) {
    std::vector<uint8_t> p(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) p[static_cast<size_t>((y * w + x) * 4 + c)] = static_cast<uint8_t>(f(x, y) + c);
    return p;
}

TEST(MipChain, EachPixelIsTheRoundedMeanOfTheBlockItCoversWithOddEdgesFoldedIn) {
    struct Case {
        const char* name;
        int w, h;
        int (*f)(int, int);
        std::vector<int> red;  // the red channel of the result, row by row
    };
    const Case cases[] = {
        // 0, 10, 20, 30 -> 15; 1, 2 -> 1.5 rounds to 2.
        {"2x2", 2, 2, [](int x, int y) { return x * 10 + y * 20; }, {15}},
        {"2x1 halves to 1x1", 2, 1, [](int x, int) { return x == 0 ? 1 : 2; }, {2}},
        // 4 x 2: two blocks.
        {"4x2", 4, 2, [](int x, int y) { return x * 10 + y; }, {6, 26}},
        // 3 x 3: one block of all nine (0..80 by 10 -> 40).
        {"3x3", 3, 3, [](int x, int y) { return (y * 3 + x) * 10; }, {40}},
        // 5 x 1: blocks {0,1} and {2,3,4}.
        {"5x1", 5, 1, [](int x, int) { return x * 10; }, {5, 30}},
        {"1x1 stays", 1, 1, [](int, int) { return 77; }, {77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> src = Picture(c.w, c.h, c.f);
        std::vector<uint8_t> out{9, 9, 9};  // reused storage is resized
        engine::HalveRgba(src.data(), c.w, c.h, out);
        ASSERT_EQ(out.size(), c.red.size() * 4);
        for (size_t i = 0; i < c.red.size(); ++i) {
            EXPECT_EQ(out[i * 4], c.red[i]) << "pixel " << i;
            EXPECT_EQ(out[i * 4 + 3], c.red[i] + 3) << "alpha of pixel " << i;
        }
    }
}

TEST(MipChain, AFullChainEndsAtOnePixel) {
    EXPECT_EQ(engine::MipLevelCount(1, 1), 1);
    EXPECT_EQ(engine::MipLevelCount(2, 1), 2);
    EXPECT_EQ(engine::MipLevelCount(256, 256), 9);
    EXPECT_EQ(engine::MipLevelCount(256, 160), 9);
    EXPECT_EQ(engine::MipLevelCount(20, 16), 5);
    EXPECT_EQ(engine::MipLevelCount(3, 300), 9);
}

}  // namespace
