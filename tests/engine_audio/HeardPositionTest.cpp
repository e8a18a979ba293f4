// The position of the sample being heard: from the last callback's time stamp, less the
// device's latency, never past what was mixed; a source keeps it from moving backward.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/host/HeadlessHost.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::VoiceState;

std::shared_ptr<AudioClip> Quiet(double seconds) {
    return AudioClip::FromSamples("quiet", 8000, 1,
                                  std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f));
}

TEST(HeardPosition, InterpolatesFromTheCallbackLessTheLatencyAndStopsAtWhatWasMixed) {
    struct Case {
        float pitch;
        double now;    // device seconds when asked; the mix below ran at 10 s
        double heard;  // expected clip seconds
    } cases[] = {
        {1.0f, 10.0, 1.0 - 0.05},          // at the callback: the mix's start, a latency ago
        {1.0f, 10.01, 1.0 - 0.04},         // moves on in real time between callbacks
        {1.0f, 9.0, 1.0 - 0.05},           // a clock read before the callback does not go back
        {1.0f, 10.5, 1.0 - 0.05 + 0.02},   // a late callback: held at the 0.02 s that were mixed
        {2.0f, 10.01, 1.0 - 0.10 + 0.02},  // at twice the pitch, twice as fast and twice the lag
    };
    for (const Case& c : cases) {
        AudioMixer mixer(48000);
        mixer.SetOutputLatency(0.05);
        const AudioMixer::VoiceId v = mixer.AcquireVoice();
        mixer.SetVoiceClip(v, Quiet(5.0));
        mixer.SetVoiceSettings(v, {.pitch = c.pitch});
        mixer.SeekVoice(v, 1.0);
        mixer.SetVoiceState(v, VoiceState::Playing);
        EXPECT_NEAR(mixer.GetVoiceStatus(v, 0.0).heardSeconds, 1.0 - 0.05 * c.pitch, 1e-9)
            << "nothing mixed yet: the seek's position, a latency later";
        std::vector<float> out(2 * 960);
        mixer.Mix(out.data(), 960, 10.0);  // 0.02 s of output
        EXPECT_NEAR(mixer.GetVoiceStatus(v, c.now).heardSeconds, c.heard, 1e-6)
            << "pitch " << c.pitch << ", asked at " << c.now;
        EXPECT_NEAR(mixer.GetVoiceStatus(v, c.now).seconds, 1.0 + 0.02 * c.pitch, 1e-6)
            << "the mixed position";
    }
}

TEST(HeardPosition, ASourceOnASimulatedCardMovesSmoothlyAndNeverBackward) {
    auto device = std::make_unique<engine::SimulatedAudioDevice>(
        engine::SimulatedAudioConfig{.rate = 48000, .bufferFrames = 1024, .clockErrorPpm = 0.0});
    engine::SimulatedAudioDevice* card = device.get();
    engine::HeadlessHost host({.framesPerSecond = 60}, std::move(device));
    auto* source = host.GetScene().CreateGameObject("speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(Quiet(10.0));
    source->Play();
    const double latency = 1024.0 / 48000.0;
    EXPECT_NEAR(source->GetHeardTime(), -latency, 1e-9) << "the first sample is heard a buffer later";
    double previous = source->GetHeardTime();
    // Frames of 7 ms and 29 ms in turn against callbacks every 21.3 ms: the heard time
    // follows real time, not the buffers' steps.
    double elapsed = 0.0;
    for (int i = 0; i < 200; ++i) {
        const double dt = i % 2 == 0 ? 0.007 : 0.029;
        card->AdvanceTime(dt);
        host.GetMainLoop().RunFrame(static_cast<float>(dt));
        elapsed += dt;
        ASSERT_GE(source->GetHeardTime(), previous) << "frame " << i;
        previous = source->GetHeardTime();
        EXPECT_NEAR(source->GetHeardTime(), elapsed - latency, 1e-6) << "frame " << i;
    }
}

}  // namespace
