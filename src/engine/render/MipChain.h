// The smaller levels of a picture's mipmap chain, made on the CPU. Software GL builds
// them with shaders it compiles on first use, which stalls a frame for tens of
// milliseconds per picture; a box filter here costs microseconds and looks the same.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The next level of an RGBA8 picture of w x h (both at least 1): max(1, w / 2) by
// max(1, h / 2), each pixel the mean of the 2 x 2 (or 2 x 1, 1 x 2) block it covers;
// an odd last row or column folds into the block beside it. out is resized and reused.
void HalveRgba(const uint8_t* src, int w, int h, std::vector<uint8_t>& out);

// How many levels a full chain of w x h has, level 0 included: 1 + floor(log2(max(w, h))).
int MipLevelCount(int w, int h);

}  // namespace engine
