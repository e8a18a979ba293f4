/*
 * Averages blocks of RGBA bytes to make each next smaller mipmap level, and counts the levels down
 * to 1 x 1. src must not point into out, which is resized before src is read.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace engine {

void HalveRgba(const uint8_t* src, int w, int h, std::vector<uint8_t>& out) {
    const int ow = std::max(1, w / 2);
    const int oh = std::max(1, h / 2);
    out.resize(static_cast<size_t>(ow) * static_cast<size_t>(oh) * 4);
    for (int y = 0; y < oh; ++y) {
        // The last block takes the odd row (or, for a height of 1, is that one row).
        const int y0 = std::min(y * 2, h - 1);
        const int y1 = y == oh - 1 ? h - 1 : y0 + 1;
        for (int x = 0; x < ow; ++x) {
            const int x0 = std::min(x * 2, w - 1);
            // For a width of 5 the output has 2 columns: the first averages columns 0 and 1, the
            // second 2 to 4.
            const int x1 = x == ow - 1 ? w - 1 : x0 + 1;
            const int count = (y1 - y0 + 1) * (x1 - x0 + 1);
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int sy = y0; sy <= y1; ++sy)
                    for (int sx = x0; sx <= x1; ++sx) sum += src[(static_cast<size_t>(sy) * w + sx) * 4 + c];
                // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 9 / 4 =
                // 2.
                out[(static_cast<size_t>(y) * ow + x) * 4 + c] = static_cast<uint8_t>((sum + count / 2) / count);
            }
        }
    }
}

int MipLevelCount(int w, int h) {
    int levels = 1;
    // A 5 x 3 picture steps through 5, 2, 1, giving 3 levels.
    for (int size = std::max(w, h); size > 1; size /= 2) ++levels;
    return levels;
}

}  // namespace engine
