// The audio analysis on odd audio, and a chart generated from what it finds. The input:
// one byte of form (bit 0: samples are raw floats, NaN and infinities included, else
// 16-bit integers; the other bits: how many times the samples repeat, so short inputs
// make songs of some seconds), four bytes of sample rate, then the samples.
#include "music_analysis/Analysis.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "import/ChartGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const bool floats = data[0] & 1;
    const int repeats = 1 + (data[0] >> 1);
    std::uint32_t rate = 0;
    std::memcpy(&rate, data + 1, 4);
    const std::size_t width = floats ? 4 : 2;
    const std::size_t count = (size - 5) / width;
    std::vector<float> samples;
    samples.reserve(count * static_cast<std::size_t>(repeats));
    for (int r = 0; r < repeats; ++r)
        for (std::size_t i = 0; i < count; ++i) {
            const uint8_t* p = data + 5 + i * width;
            if (floats) {
                float f = 0;
                std::memcpy(&f, p, 4);
                samples.push_back(f);
            } else {
                std::int16_t s = 0;
                std::memcpy(&s, p, 2);
                samples.push_back(s / 32768.0f);
            }
        }
    const music_analysis::Analysis a =
        music_analysis::Analyze(samples.data(), samples.size(), static_cast<int>(rate & 0x7fffffff));
    (void)CarGame::GenerateChart({&a, CarGame::ImportDifficulty::Hard, {}});
    return 0;
}
