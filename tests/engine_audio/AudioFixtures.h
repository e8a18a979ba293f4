// The Ogg Vorbis files the audio tests share, encoded once per test process.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OggEncoder.h"

namespace audio_test {

struct AudioFixtures {
    static constexpr double kSeconds = 0.5;
    static constexpr double kMonoHz = 1000.0;  // 32 kHz mono
    static constexpr double kLeftHz = 440.0;   // 48 kHz stereo, left
    static constexpr double kRightHz = 880.0;  // 48 kHz stereo, right

    TempFolder folder;
    std::string mono32;
    std::string stereo48;
    std::shared_ptr<const std::vector<unsigned char>> mono32Bytes;
    std::shared_ptr<const std::vector<unsigned char>> stereo48Bytes;
};

const AudioFixtures& Fixtures();

// Sign changes of one channel of interleaved frames (a sine of f Hz has 2f a second).
int ZeroCrossings(const std::vector<float>& interleaved, int channels, int channel, size_t begin = 0,
                  size_t end = static_cast<size_t>(-1));

}  // namespace audio_test
