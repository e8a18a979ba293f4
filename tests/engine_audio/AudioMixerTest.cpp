// The mixer on its own: resampling, pitch, loops, streamed voices against decoded ones,
// seeking a stream, running dry, and the audio thread racing the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "AudioFixtures.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace {

using audio_test::AudioFixtures;
using audio_test::Fixtures;
using engine::AudioClip;
using engine::AudioLoadType;
using engine::AudioMixer;
using engine::VoiceState;

// Uses EXPECT because ASSERT can only be used in functions that return void; a failed load is
// reported here and the null clip is handed on.
std::shared_ptr<AudioClip> Load(const std::string& path, AudioLoadType type) {
    auto clip = AudioClip::Load(path, type);
    EXPECT_TRUE(clip) << path;
    return clip;
}

// Playing is set last, so that an audio thread already mixing does not sound the voice before its
// clip and settings are in place.
AudioMixer::VoiceId Start(AudioMixer& mixer, std::shared_ptr<AudioClip> clip, engine::VoiceSettings s = {}) {
    const AudioMixer::VoiceId v = mixer.AcquireVoice();
    mixer.SetVoiceClip(v, std::move(clip));
    mixer.SetVoiceSettings(v, s);
    mixer.SetVoiceState(v, VoiceState::Playing);
    return v;
}

// Mixes frames in chunks, refilling streams before each chunk as the decoder thread would.
std::vector<float> MixFrames(AudioMixer& mixer, int frames, int chunk, bool decode = true) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int done = 0; done < frames; done += chunk) {
        // Without this a streamed voice finds its ring empty; one test turns it off for just that
        // purpose.
        if (decode) mixer.DecodeAhead();
        // The last chunk may be shorter: 24500 frames in chunks of 1000 end with one of 500.
        // Offsets are doubled because the output is stereo.
        mixer.Mix(out.data() + 2 * done, std::min(chunk, frames - done));
    }
    return out;
}

// A three-second stereo stream: longer than a voice's ring, so the ring wraps many times.
const std::string& LongStereo() {
    static const std::string path = [] {
        // Static so that the folder, and the file in it, outlives this lambda; a plain local would
        // remove it before the path was used.
        static audio_test::TempFolder dir;
        const auto left = audio_test::Sine(48000, 1, 3.0, 300.0);
        // Another pitch and another level than the left side, so that mixed-up channels are
        // noticed.
        const auto right = audio_test::Sine(48000, 1, 3.0, 700.0, 0.3f);
        std::vector<float> lr(left.size() * 2);
        for (size_t i = 0; i < left.size(); ++i) {
            lr[2 * i] = left[i];
            lr[2 * i + 1] = right[i];
        }
        const std::string p = dir.File("long.ogg");
        audio_test::WriteBytes(p, audio_test::EncodeOggVorbis(lr, 2, 48000));
        return p;
    }();
    return path;
}

TEST(AudioMixer, Resamples32kHzTo48kHzKeepingDurationAndPitch) {
    auto clip = Load(Fixtures().mono32, AudioLoadType::DecompressOnLoad);
    AudioMixer mixer(48000);
    const auto v = Start(mixer, clip);
    std::vector<float> out;
    float frame[2];
    int frames = 0;
    // Mixes single frames to find exactly where the voice ends. The upper bound keeps a voice that
    // never ends from hanging the test.
    while (mixer.GetVoiceStatus(v).state == VoiceState::Playing && frames < 100000) {
        mixer.Mix(frame, 1);
        out.insert(out.end(), frame, frame + 2);
        ++frames;
    }
    EXPECT_TRUE(mixer.GetVoiceStatus(v).ended);
    // 16000 clip frames x 48000 / 32000 = 24000 output frames.
    EXPECT_NEAR(frames, 24000, 2);  // 0.5 s at the output rate, not 16000 frames
    EXPECT_NEAR(audio_test::ZeroCrossings(out, 2, 0), AudioFixtures::kMonoHz, 3);
    EXPECT_NEAR(audio_test::ZeroCrossings(out, 2, 1), AudioFixtures::kMonoHz, 3);  // mono on both sides
    // Every output frame lies on the line between the two clip frames around it.
    const auto& d = clip->GetData();
    // Output frame 1 sits at clip position 0.667, two thirds of the way from d[0] to d[1]. Frame
    // 23997 maps to 15998, the last position whose right-hand neighbour, 15999, still exists.
    for (int i : {0, 1, 2, 3, 1000, 23997}) {
        const double pos = i * 32000.0 / 48000.0;
        const auto k = static_cast<size_t>(pos);
        const double expected = d[k] + (d[k + 1] - d[k]) * (pos - k);
        EXPECT_NEAR(out[2 * i], expected, 1e-5) << "frame " << i;
    }
}

TEST(AudioMixer, AtTheClipRateAndPitchOneTheOutputIsTheClip) {
    auto clip = Load(Fixtures().stereo48, AudioLoadType::DecompressOnLoad);
    AudioMixer mixer(48000);
    const auto v = Start(mixer, clip);
    // Asks for exactly the clip's length, so the voice must report its end with the last frame and
    // not one call later.
    const std::vector<float> out = MixFrames(mixer, 24000, 480);
    EXPECT_EQ(out, clip->GetData());
    EXPECT_TRUE(mixer.GetVoiceStatus(v).ended);
}

TEST(AudioMixer, PitchChangesTheRateAndLoopsWrapToTheStart) {
    auto clip = Load(Fixtures().stereo48, AudioLoadType::DecompressOnLoad);
    const auto& d = clip->GetData();
    {
        AudioMixer mixer(48000);
        const auto v = Start(mixer, clip, {.pitch = 2.0f});
        const std::vector<float> out = MixFrames(mixer, 12000, 1000);
        // At pitch 2 output frame i is clip frame 2i; the + 1 picks the right channel. No position
        // falls between two frames, so the values match exactly.
        for (int i : {0, 1, 5000, 11999}) EXPECT_EQ(out[2 * i + 1], d[2 * (2 * i) + 1]) << "frame " << i;
        EXPECT_TRUE(mixer.GetVoiceStatus(v).ended);  // half the frames, done
    }
    {
        AudioMixer mixer(48000);
        const auto v = Start(mixer, clip, {.loop = true});
        const std::vector<float> out = MixFrames(mixer, 24000 + 500, 1000);
        for (int k : {0, 1, 499})
            EXPECT_EQ(out[2 * (24000 + k)], d[2 * k]) << "frame " << k << " after the loop";
        const auto status = mixer.GetVoiceStatus(v);
        EXPECT_EQ(status.state, VoiceState::Playing);
        // The time reported is the position within the clip, so after the wrap it is 500 frames
        // and not 24500.
        EXPECT_NEAR(status.seconds, 500.0 / 48000.0, 1e-9);
    }
}

TEST(AudioMixer, AStreamedVoiceMixesExactlyAsADecodedOne) {
    // Resampled, off-unity pitch, looping past the end, through a ring that wraps.
    auto whole = Load(LongStereo(), AudioLoadType::DecompressOnLoad);
    auto streamed = Load(LongStereo(), AudioLoadType::Streaming);
    // Each output frame advances 1.3 x 48000 / 44100 = 1.415 clip frames. Four seconds of output
    // use 5.2 s of the 3 s clip, so playback passes the loop point once.
    const engine::VoiceSettings s{.loop = true, .pitch = 1.3f};
    AudioMixer a(44100), b(44100);
    Start(a, whole, s);
    const auto v = Start(b, streamed, s);
    const int frames = 44100 * 4;
    const std::vector<float> expected = MixFrames(a, frames, 441);
    const std::vector<float> got = MixFrames(b, frames, 441);
    // Checked first because a ring that ran dry would insert silence and explain a mismatch below.
    EXPECT_EQ(b.GetUnderrunFrames(), 0u);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(got, expected);
    // Voice 0 is the first and only voice taken from mixer a.
    EXPECT_NEAR(b.GetVoiceStatus(v).seconds, a.GetVoiceStatus(0).seconds, 1e-12);
}

TEST(AudioMixer, SeekingAStreamPlaysFromTheNewPosition) {
    auto whole = Load(LongStereo(), AudioLoadType::DecompressOnLoad);
    auto streamed = Load(LongStereo(), AudioLoadType::Streaming);
    AudioMixer mixer(48000);
    const auto v = Start(mixer, streamed);
    // Fills the ring with audio from the start, which the seeks below must discard and not play
    // on.
    MixFrames(mixer, 5000, 500);
    // Forwards, backwards, and close to the end: the clip has 144000 frames, so playing 500 from
    // 143000 leaves 500, fewer than the 2000 mixed after the loop.
    for (long long target : {100000LL, 12000LL, 143000LL}) {
        mixer.SeekVoice(v, target / 48000.0);
        const std::vector<float> out = MixFrames(mixer, 500, 250);
        const std::vector<float> expected(whole->GetData().begin() + 2 * target,
                                          whole->GetData().begin() + 2 * (target + 500));
        EXPECT_EQ(out, expected) << "after a seek to frame " << target;
    }
    // The stream ends at the clip's end even though the ring was refilled after seeks.
    MixFrames(mixer, 2000, 500);
    EXPECT_TRUE(mixer.GetVoiceStatus(v).ended);
}

TEST(AudioMixer, AStreamNotYetDecodedStaysSilentAndHoldsItsPosition) {
    auto streamed = Load(Fixtures().stereo48, AudioLoadType::Streaming);
    AudioMixer mixer(48000);
    const auto v = Start(mixer, streamed);
    const std::vector<float> silent = MixFrames(mixer, 480, 480, /*decode=*/false);
    EXPECT_EQ(silent, std::vector<float>(960, 0.0f));
    EXPECT_EQ(mixer.GetVoiceStatus(v).seconds, 0.0);
    // Each output frame that lacked data counts, and the position does not move, so no audio is
    // skipped once decoding catches up.
    EXPECT_EQ(mixer.GetUnderrunFrames(), 480u);
    const std::vector<float> played = MixFrames(mixer, 480, 480);
    EXPECT_NE(played, silent);
    // 480 frames at 48 kHz are 0.01 s, counted from the held position.
    EXPECT_NEAR(mixer.GetVoiceStatus(v).seconds, 0.01, 1e-9);
}

TEST(AudioMixer, AStreamWhoseFileHasGoneEndsInsteadOfHanging) {
    audio_test::TempFolder dir;
    const std::string path = dir.File("gone.ogg");
    std::filesystem::copy_file(Fixtures().stereo48, path);
    auto streamed = Load(path, AudioLoadType::Streaming);
    // Removed after loading, so the clip is valid and only the voice's own stream meets the
    // missing file.
    std::filesystem::remove(path);
    AudioMixer mixer(48000);
    const auto v = Start(mixer, streamed);
    // This covers 0.01 s of a clip of 0.5 s, so the end reported below can only come from the
    // failed stream.
    MixFrames(mixer, 480, 480);
    EXPECT_TRUE(mixer.GetVoiceStatus(v).ended);
}

TEST(AudioMixer, VoicesRunOutAndComeBack) {
    AudioMixer mixer;
    std::vector<AudioMixer::VoiceId> voices;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) voices.push_back(mixer.AcquireVoice());
    EXPECT_EQ(std::count(voices.begin(), voices.end(), AudioMixer::kNoVoice), 0);
    EXPECT_EQ(mixer.AcquireVoice(), AudioMixer::kNoVoice);
    mixer.ReleaseVoice(voices[17]);
    // With the pool full, the released voice is the only free one, so the same id must come back.
    EXPECT_EQ(mixer.AcquireVoice(), voices[17]);
}

TEST(AudioMixer, TheAudioThreadRacingTheMainAndDecoderThreadsStaysConsistent) {
    auto whole = Load(LongStereo(), AudioLoadType::DecompressOnLoad);
    auto streamed = Load(LongStereo(), AudioLoadType::Streaming);
    AudioMixer mixer(48000);
    const auto song = Start(mixer, streamed, {.loop = true});
    std::atomic<bool> done{false};
    std::atomic<bool> outOfRange{false};
    std::thread audio([&] {
        // Room for 256 stereo frames, the size of one audio buffer.
        std::vector<float> buf(2 * 256);
        while (!done) {
            mixer.Mix(buf.data(), 256);
            // The condition is the negation of "in range", so a NaN, which fails both comparisons,
            // is caught as well.
            for (float s : buf)
                if (!(s >= -1.0f && s <= 1.0f)) outOfRange = true;
        }
    });
    std::thread decoder([&] {
        while (!done) mixer.DecodeAhead();
    });
    // Enough rounds that the audio thread has mixed hundreds of buffers among them.
    for (int i = 0; i < 2000 || mixer.GetMixedFrames() < 256 * 500; ++i) {
        // Targets run from 0 to 2.8 s, inside the three-second clip.
        mixer.SeekVoice(song, (i % 29) * 0.1);
        // A short-lived voice with a pitch from 0.5 to 2.5, released at the end of the round while
        // the audio thread may be mixing it. At most two voices are in use at once, so the pool
        // does not run out.
        const auto fx = Start(mixer, whole, {.volume = 0.5f, .pitch = 0.5f + (i % 5) * 0.5f});
        mixer.SetVoiceSettings(song, {.loop = i % 3 != 0, .volume = (i % 10) / 10.0f});
        // In every seven rounds the song is paused for the first three and set playing for the
        // other four, so seeks and settings also hit a paused voice.
        if (i % 7 == 0) mixer.SetVoiceState(song, VoiceState::Paused);
        if (i % 7 == 3) mixer.SetVoiceState(song, VoiceState::Playing);
        mixer.ReleaseVoice(fx);
    }
    // Must be set before the joins, since both threads loop until they see it.
    done = true;
    audio.join();
    decoder.join();
    EXPECT_FALSE(outOfRange);
    // After all that the stream still plays the right frames from a fresh seek.
    mixer.SetVoiceSettings(song, {});
    // The song may have ended in a round without looping, so it is set playing again before the
    // seek.
    mixer.SetVoiceState(song, VoiceState::Playing);
    mixer.SeekVoice(song, 1.0);
    // Both threads are gone, so MixFrames now does the decoding here. One second in is frame
    // 48000, and 300 frames reach to 48300.
    const std::vector<float> out = MixFrames(mixer, 300, 300);
    const std::vector<float> expected(whole->GetData().begin() + 2 * 48000,
                                      whole->GetData().begin() + 2 * 48300);
    EXPECT_EQ(out, expected);
}

}  // namespace

// A sound started at a moment goes into the buffer at that moment's frame, or waits for a
// later buffer, so the delay from starting it to hearing it does not depend on where in
// the device's cycle it was started; a moment the device's clock cannot place (0) starts
// at the next mix, and the heard position counts from the frame the sound went in at.
TEST(AudioMixer, AVoiceStartedAtAMomentGoesInAtThatFrameOfItsBuffer) {
    constexpr int kRate = 48000, kBuffer = 1024;
    const auto clip = AudioClip::FromSamples("dc", kRate, 1, std::vector<float>(kRate, 0.5f));
    struct Case {
        double callback;  // when the mix runs
        double due;       // when the sound is due; 0: no device clock
        int firstBuffer;  // the buffer (0, 1, ...) and frame its first sample lands in
        int firstFrame;
    };
    const double period = static_cast<double>(kBuffer) / kRate;
    for (const Case& c : {Case{1.0, 1.0, 0, 0}, Case{1.0, 1.0 + 100.0 / kRate, 0, 100},
                          Case{1.0, 1.0 + period + 10.0 / kRate, 1, 10}, Case{1.0, 0.5, 0, 0},
                          Case{1.0, 0.0, 0, 0}}) {
        AudioMixer mixer(kRate);
        const auto v = mixer.AcquireVoice();
        mixer.SetVoiceClip(v, clip);
        mixer.StartVoiceAt(v, c.due);
        mixer.SetVoiceState(v, VoiceState::Playing);
        std::vector<float> out(2 * kBuffer);
        int firstBuffer = -1, firstFrame = -1;
        for (int b = 0; b < 3 && firstBuffer < 0; ++b) {
            mixer.Mix(out.data(), kBuffer, c.callback + b * period);
            for (int f = 0; f < kBuffer; ++f)
                if (out[2 * f] != 0.0f) {
                    firstBuffer = b;
                    firstFrame = f;
                    break;
                }
        }
        EXPECT_EQ(firstBuffer, c.firstBuffer) << "due " << c.due;
        EXPECT_EQ(firstFrame, c.firstFrame) << "due " << c.due;
        // Heard from the frame it went in at: at that moment, the clip's start less latency.
        const double wentIn = c.callback + firstBuffer * period + static_cast<double>(firstFrame) / kRate;
        EXPECT_NEAR(mixer.GetVoiceStatus(v, wentIn + 0.002).heardSeconds, 0.002, 1e-6) << "due " << c.due;
    }
}
