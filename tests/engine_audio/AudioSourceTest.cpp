// Sources on the headless host: the null device moves play positions by the engine's
// frame time, so ends, pauses, loops and pitch are exact frame counts.
#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::HeadlessHost;

// seconds of a constant level at 8 kHz mono: cheap, and its mix is easy to predict.
std::shared_ptr<AudioClip> Level(double seconds, float level = 0.5f, int rate = 8000) {
    // The count is cut to a whole number of samples, which for one channel is also the frame
    // count: 0.01 s at 8000 Hz gives 80.
    return AudioClip::FromSamples("level", rate, 1,
                                  std::vector<float>(static_cast<size_t>(seconds * rate), level));
}

// The scene holds the source, so the returned pointer is good only while the host lives and the
// object has not been destroyed.
AudioSource* MakeSource(HeadlessHost& host, std::shared_ptr<AudioClip> clip, const char* name = "speaker") {
    auto* source = host.GetScene().CreateGameObject(name)->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    return source;
}

// Each row follows frames = seconds * fps / pitch, rounded up to a whole frame. 1.0 s at 60 fps
// and pitch 0.5 takes 120 frames, while 0.01 s at 50 fps is half a frame and so ends on the first
// one.
TEST(AudioSourceClock, AOneShotStopsAfterExactlyItsLengthOfFrames) {
    struct Case {
        int fps;
        double seconds;
        float pitch;
        int frames;  // frames after Play until it has ended
    } cases[] = {
        {50, 2.0, 1.0f, 100}, {60, 2.0, 1.0f, 120}, {30, 0.5, 1.0f, 15},
        {50, 2.0, 2.0f, 50},  {60, 1.0, 0.5f, 120}, {50, 0.01, 1.0f, 1},
    };
    for (const auto& c : cases) {
        HeadlessHost host({.framesPerSecond = c.fps});
        AudioSource* source = MakeSource(host, Level(c.seconds));
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        // Stopping one frame short and then stepping once pins the end to a single frame, so both
        // an early and a late stop fail. In the one-frame row this runs no frames at all.
        host.RunFrames(c.frames - 1);
        EXPECT_TRUE(source->IsPlaying()) << c.fps << " fps, " << c.seconds << " s, pitch " << c.pitch;
        host.RunFrame();
        EXPECT_FALSE(source->IsPlaying()) << c.fps << " fps, " << c.seconds << " s, pitch " << c.pitch;
        // Reaching the end rewinds the source: the time reads 0, not the clip's length.
        EXPECT_EQ(source->GetTime(), 0.0f);
    }
}

TEST(AudioSourceClock, AStreamedSongEndsByTheClockWithoutBeingDecoded) {
    HeadlessHost host({.framesPerSecond = 60});
    AudioSource* source =
        MakeSource(host, AudioClip::Load(audio_test::Fixtures().stereo48, engine::AudioLoadType::Streaming));
    ASSERT_TRUE(source->GetClip());
    source->Play();
    // 29 frames are 29/60 s, still inside the song; the 30th reaches 0.5 s and must end it. A
    // fixture of another length would break these counts.
    host.RunFrames(29);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 29.0 / 60.0, 1e-5);
    host.RunFrame();
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSourceClock, TimeAdvancesByFrameTimeTimesPitch) {
    HeadlessHost host({.framesPerSecond = 50});
    AudioSource* source = MakeSource(host, Level(10.0));
    source->SetPitch(1.5f);
    source->Play();
    // Ten frames at 50 fps are 0.2 s of engine time, so pitch 1.5 moves the position by 0.3 s.
    // Pitch 0.5 then adds 0.1 s, and pitch 0 holds it at 0.4 s.
    host.RunFrames(10);
    EXPECT_NEAR(source->GetTime(), 0.3, 1e-5);
    source->SetPitch(0.5f);
    host.RunFrames(10);
    EXPECT_NEAR(source->GetTime(), 0.4, 1e-5);
    source->SetPitch(0.0f);
    host.RunFrames(10);
    EXPECT_NEAR(source->GetTime(), 0.4, 1e-5);
    source->SetPitch(50.0f);  // clamped
    EXPECT_EQ(source->GetPitch(), engine::AudioMixer::kMaxPitch);
}

TEST(AudioSourceClock, PauseHoldsUnPauseCarriesOnStopRewinds) {
    HeadlessHost host({.framesPerSecond = 50});
    AudioSource* source = MakeSource(host, Level(2.0));
    source->Play();
    host.RunFrames(25);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // 200 frames are 4 s, twice the clip's length, so a pause that let time leak through would
    // show up as a moved or ended source.
    host.RunFrames(200);
    EXPECT_NEAR(source->GetTime(), 0.5, 1e-5);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    host.RunFrames(25);
    EXPECT_NEAR(source->GetTime(), 1.0, 1e-5);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
    EXPECT_EQ(source->GetTime(), 0.0f);
    // Frames run after the stop show that the position stays at 0 and is not merely reset once.
    host.RunFrames(10);
    EXPECT_EQ(source->GetTime(), 0.0f);
    source->UnPause();  // nothing to carry on from
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSourceClock, ALoopWrapsAndKeepsPlaying) {
    HeadlessHost host({.framesPerSecond = 50});
    AudioSource* source = MakeSource(host, Level(2.0));
    source->SetLoop(true);
    source->Play();
    // 125 frames are 2.5 s: one full pass of 2 s, then 0.5 s into the next. The remainder has to
    // survive the wrap.
    host.RunFrames(125);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.5, 1e-5);
    source->SetLoop(false);  // the current pass is the last
    // With looping off at 0.5 s, 1.5 s or 75 frames remain, so the source still plays after 74 and
    // ends on the next.
    host.RunFrames(74);
    EXPECT_TRUE(source->IsPlaying());
    host.RunFrame();
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSourceClock, PlayStartsAtZeroUnlessATimeWasSet) {
    HeadlessHost host({.framesPerSecond = 50});
    AudioSource* source = MakeSource(host, Level(2.0));
    source->SetTime(1.5f);
    EXPECT_FLOAT_EQ(source->GetTime(), 1.5f);
    source->Play();
    EXPECT_FLOAT_EQ(source->GetTime(), 1.5f);
    // From 1.5 s only 0.5 s is left, which is 25 frames.
    host.RunFrames(24);
    EXPECT_TRUE(source->IsPlaying());
    host.RunFrame();
    EXPECT_FALSE(source->IsPlaying());

    // Paused, then played again: from the start.
    source->Play();
    // Moves the position to 0.4 s first, so that the zero read after the second Play proves a
    // restart.
    host.RunFrames(20);
    source->Pause();
    source->Play();
    EXPECT_EQ(source->GetTime(), 0.0f);

    // Paused, moved, resumed: from where it was moved to (how a song resumes at the
    // level's clock after a pause).
    host.RunFrames(20);
    source->Pause();
    source->SetTime(1.25f);
    source->UnPause();
    // Five frames add 0.1 s to the 1.25 s set during the pause.
    host.RunFrames(5);
    EXPECT_NEAR(source->GetTime(), 1.35, 1e-5);

    // Set while playing: a seek. Beyond the end: clamped to it, and the clip ends.
    source->SetTime(0.5f);
    EXPECT_FLOAT_EQ(source->GetTime(), 0.5f);
    host.RunFrame();
    EXPECT_NEAR(source->GetTime(), 0.52, 1e-5);
    source->SetTime(99.0f);
    EXPECT_FLOAT_EQ(source->GetTime(), 2.0f);
    host.RunFrame();
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSourceMix, VolumeMuteAndMasterScaleTheMix) {
    // The expected level is 0.8 * volume * master, or 0 when muted. A volume of 7 must give the
    // same 0.8 as a volume of 1.
    struct Case {
        float volume, master;
        bool mute;
        float expected;
    } cases[] = {
        {1.0f, 1.0f, false, 0.8f}, {0.5f, 1.0f, false, 0.4f}, {0.5f, 0.5f, false, 0.2f},
        {1.0f, 0.0f, false, 0.0f}, {1.0f, 1.0f, true, 0.0f},  {7.0f, 1.0f, false, 0.8f},
    };
    for (const auto& c : cases) {
        // A fresh host for each row keeps one row's master volume and playing source out of the
        // next.
        HeadlessHost host;
        AudioSource* source = MakeSource(host, Level(1.0, 0.8f, 48000));
        source->SetVolume(c.volume);
        source->SetMute(c.mute);
        host.GetAudio().SetMasterVolume(c.master);
        source->Play();
        // Two floats per frame, left and right. The loop below checks both, so the mono clip has
        // to reach each side at the full expected level.
        float out[2 * 64];
        host.GetAudio().GetMixer().Mix(out, 64);
        for (float s : out) ASSERT_FLOAT_EQ(s, c.expected) << "volume " << c.volume << " master " << c.master;
    }
}

TEST(AudioSourceMix, TwoSourcesAddAndTheSumIsClamped) {
    HeadlessHost host;
    MakeSource(host, Level(1.0, 0.3f, 48000), "a")->Play();
    AudioSource* b = MakeSource(host, Level(1.0, 0.4f, 48000), "b");
    b->Play();
    float out[2 * 8];
    // No frame is run between Play and Mix: a started source must be audible in the very next mix.
    // Here 0.3 + 0.4 gives 0.7; the third source would bring the sum to 1.6, which is held at 1.0.
    host.GetAudio().GetMixer().Mix(out, 8);
    EXPECT_FLOAT_EQ(out[0], 0.7f);
    MakeSource(host, Level(1.0, 0.9f, 48000), "c")->Play();
    host.GetAudio().GetMixer().Mix(out, 8);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(AudioSourceMix, DisabledDestroyedAndReclippedSourcesFallSilent) {
    HeadlessHost host;
    float out[2 * 4];
    // Mixes a new block into the shared buffer and returns its first sample. The mixer must write
    // zeros when nothing plays, or the level of the previous call would still be there.
    auto mixOne = [&] {
        host.GetAudio().GetMixer().Mix(out, 4);
        return out[0];
    };
    AudioSource* source = MakeSource(host, Level(1.0, 0.5f, 48000));

    source->Play();
    EXPECT_FLOAT_EQ(mixOne(), 0.5f);
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(mixOne(), 0.0f);
    source->Play();  // an inactive source cannot play
    EXPECT_FALSE(source->IsPlaying());
    source->GetGameObject().SetActive(true);

    source->Play();
    // The new clip's level differs from the old 0.5, so the mix after the next Play tells which of
    // the two is heard.
    source->SetClip(Level(1.0, 0.25f, 48000));  // another clip: stopped
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(mixOne(), 0.0f);
    source->Play();
    EXPECT_FLOAT_EQ(mixOne(), 0.25f);

    // Silence is checked only after a frame has run. The source pointer must not be used from here
    // on.
    host.GetScene().Destroy(&source->GetGameObject());
    host.RunFrame();
    EXPECT_FLOAT_EQ(mixOne(), 0.0f);
}

TEST(AudioSourceMix, ASceneWithoutAnAudioSystemCannotPlayAndSaysSo) {
    // A bare scene, unlike the host's, has no audio system registered with it.
    engine::Scene scene;
    auto* source = scene.CreateGameObject("lonely")->AddComponent<AudioSource>();
    source->SetClip(Level(1.0));
    testing::internal::CaptureStderr();
    source->Play();
    source->Play();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NE(log.find("no audio system"), std::string::npos) << log;
    // Equal first and last positions mean one occurrence in spite of two Play calls. The check
    // above is needed too, since both searches would also agree if the text were absent.
    EXPECT_EQ(log.find("no audio system"), log.rfind("no audio system")) << "said once: " << log;
}

}  // namespace
