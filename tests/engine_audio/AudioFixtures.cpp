/*
 * Builds the shared audio fixtures and offers a simple way to measure a tone's pitch. The first
 * call to Fixtures encodes two sine signals, writes them to a temporary folder and keeps the same
 * bytes in memory, so file and memory loads can be compared exactly. Later calls return that one
 * object. ZeroCrossings works on decoded samples and needs no fixtures.
 */
#include "AudioFixtures.h"

#include <algorithm>

namespace audio_test {

namespace {

AudioFixtures* Make() {
    auto* f = new AudioFixtures();
    auto mono = EncodeOggVorbis(Sine(32000, 1, AudioFixtures::kSeconds, AudioFixtures::kMonoHz), 1, 32000);
    const auto left = Sine(48000, 1, AudioFixtures::kSeconds, AudioFixtures::kLeftHz);
    const auto right = Sine(48000, 1, AudioFixtures::kSeconds, AudioFixtures::kRightHz);
    std::vector<float> lr(left.size() * 2);
    // Interleaves the two tones: left on even positions, right on odd ones.
    for (size_t i = 0; i < left.size(); ++i) {
        lr[2 * i] = left[i];
        lr[2 * i + 1] = right[i];
    }
    auto stereo = EncodeOggVorbis(lr, 2, 48000);
    f->mono32 = f->folder.File("mono32.ogg");
    f->stereo48 = f->folder.File("stereo48.ogg");
    WriteBytes(f->mono32, mono);
    WriteBytes(f->stereo48, stereo);
    // The bytes are moved away here, so the files must have been written before this point.
    f->mono32Bytes = std::make_shared<const std::vector<unsigned char>>(std::move(mono));
    f->stereo48Bytes = std::make_shared<const std::vector<unsigned char>>(std::move(stereo));
    return f;
}

}  // namespace

const AudioFixtures& Fixtures() {
    // Kept for the whole process (its folder goes at exit with the object).
    static const std::unique_ptr<AudioFixtures> fixtures(Make());
    return *fixtures;
}

int ZeroCrossings(const std::vector<float>& interleaved, int channels, int channel, size_t begin,
                  size_t end) {
    // Limits the end to the frames present, which also turns the huge default into "up to the last
    // frame".
    end = std::min(end, interleaved.size() / static_cast<size_t>(channels));
    int crossings = 0;
    int last = 0;
    for (size_t i = begin; i < end; ++i) {
        const float s = interleaved[i * channels + channel];
        // A small dead band keeps codec noise around zero from counting twice.
        const int sign = s > 1e-3f ? 1 : s < -1e-3f ? -1 : 0;
        // Samples inside the dead band leave the last sign as it was: 0.5, 0.0005, -0.5 counts as
        // one crossing. The first clear sign only sets the starting point.
        if (sign != 0) {
            if (last != 0 && sign != last) ++crossings;
            last = sign;
        }
    }
    return crossings;
}

}  // namespace audio_test
