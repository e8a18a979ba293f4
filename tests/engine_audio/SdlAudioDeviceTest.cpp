// The SDL device: it opens with the dummy driver (the tests' SDL_AUDIODRIVER) and plays
// from what its callback mixes; with a driver that cannot exist it falls back to the
// engine clock and says so in one log line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioFixtures.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "support/LogRecorder.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

// A scene whose audio goes through the given system, stepped by hand.
struct World {
    explicit World(std::unique_ptr<engine::IAudioDevice> device) : audio(std::move(device)), loop(scene) {
        scene.SetService<AudioSystem>(&audio);
        loop.AddHook(engine::FramePhase::FrameStart, &audio);
    }
    AudioSource* Source(std::shared_ptr<AudioClip> clip) {
        auto* s = scene.CreateGameObject("speaker")->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }
    AudioSystem audio;  // outlives the scene's sources
    engine::Scene scene;
    engine::MainLoop loop;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_Old.empty())
            unsetenv(m_Name);
        else
            setenv(m_Name, m_Old.c_str(), 1);
    }

private:
    const char* m_Name;
    std::string m_Old;
};

TEST(SdlAudioDevice, OpensTheDummyDriverAndPositionsFollowWhatItPlays) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    World world(std::make_unique<engine::SdlAudioDevice>());
    ASSERT_TRUE(world.audio.HasOutput()) << world.audio.GetDevice().GetDescription();
    EXPECT_NE(world.audio.GetDevice().GetDescription().find("dummy"), std::string::npos);

    // A streamed song: it only moves once the decoder thread has filled its ring and the
    // callback has mixed it.
    std::string error;
    auto song = AudioClip::Load(audio_test::Fixtures().stereo48, engine::AudioLoadType::Streaming, &error);
    ASSERT_TRUE(song) << error;
    AudioSource* source = world.Source(song);
    // Counted before the play: the device may mix the song's first frames at once.
    const unsigned long long mixedAtPlay = world.audio.GetMixer().GetMixedFrames();
    source->Play();
    // The dummy driver pulls in real time; wait (with a generous bound) for a tenth of a
    // second of it.
    for (int i = 0; i < 1000 && source->GetTime() < 0.1f && source->IsPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        world.loop.RunFrame(0.0f);  // no engine time passes: only the device moves it
    }
    EXPECT_GE(source->GetTime(), 0.1f);
    const double mixed = static_cast<double>(world.audio.GetMixer().GetMixedFrames() - mixedAtPlay) /
                         world.audio.GetMixer().GetOutputRate();
    EXPECT_LE(source->GetTime(), mixed + 1e-6) << "it cannot be further on than what was mixed";
    // And it plays to its end by itself.
    for (int i = 0; i < 1000 && source->IsPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        world.loop.RunFrame(0.0f);
    }
    EXPECT_FALSE(source->IsPlaying());
}

TEST(SdlAudioDevice, WithoutAnyDeviceFallsBackToTheClockAndSaysSoOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testing::internal::CaptureStderr();
    World world(std::make_unique<engine::SdlAudioDevice>());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(world.audio.HasOutput());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("no sound device"), std::string::npos) << log;

    // Silent, but the game's clocks still see the song play and end.
    auto clip = AudioClip::FromSamples("level", 8000, 1, std::vector<float>(16000, 0.5f));
    AudioSource* source = world.Source(clip);
    testing::internal::CaptureStderr();
    source->Play();
    for (int i = 0; i < 99; ++i) world.loop.RunFrame(0.02f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 1.98, 1e-5);
    world.loop.RunFrame(0.02f);
    EXPECT_FALSE(source->IsPlaying());
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "") << "nothing more is said while playing";
}

// The sound library's side played by the test: a device that can be pulled out and
// plugged in again.
struct FakeOutput : engine::AudioOutput {
    struct State {
        int opens = 0;
        int closes = 0;
        bool gone = false;
        bool available = true;
    };
    explicit FakeOutput(State& s) : state(s) {}
    bool Init(std::string&) override { return true; }
    void Quit() override {}
    Opened Open(engine::AudioMixer& mixer, const engine::SdlAudioConfig&, std::string& error) override {
        if (!state.available) {
            error = "no device";
            return {};
        }
        ++state.opens;
        state.gone = false;
        mixer.SetOutputRate(48000);
        return {static_cast<std::uint32_t>(10 + state.opens), 48000, "fake output"};
    }
    void Close(std::uint32_t) override { ++state.closes; }
    bool IsGone(std::uint32_t) const override { return state.gone; }
    State& state;
};

TEST(SdlAudioDevice, ALostDevicePlaysOnByTheClockSaysSoOnceAndTheNextDeviceTakesOver) {
    FakeOutput::State output;
    auto owned = std::make_unique<engine::SdlAudioDevice>(engine::SdlAudioConfig{},
                                                          std::make_unique<FakeOutput>(output));
    engine::SdlAudioDevice* device = owned.get();
    World world(std::move(owned));
    ASSERT_TRUE(world.audio.HasOutput());
    device->OnDeviceAdded();  // SDL announces the devices already there at start
    auto clip = AudioClip::FromSamples("song", 8000, 1, std::vector<float>(8000 * 10, 0.5f));
    AudioSource* song = world.Source(clip);
    song->Play();
    world.loop.RunFrame(0.5f);
    EXPECT_EQ(output.opens, 1) << "an arrival with the device in place changes nothing";
    EXPECT_FLOAT_EQ(song->GetTime(), 0.0f) << "with a device, only what it plays moves the song";

    testing_support::LogRecorder log;
    device->OnDeviceRemoved(99);  // another device
    world.loop.RunFrame(0.0f);
    EXPECT_TRUE(world.audio.HasOutput());
    output.gone = true;  // unplugged
    for (int i = 0; i < 50; ++i) world.loop.RunFrame(0.02f);
    EXPECT_FALSE(world.audio.HasOutput());
    EXPECT_TRUE(device->IsLost());
    EXPECT_EQ(output.closes, 1);
    EXPECT_NEAR(song->GetTime(), 1.0, 1e-4) << "the song goes on by the clock, so the chart stays in step";
    EXPECT_TRUE(song->IsPlaying());
    ASSERT_EQ(log.lines.size(), 1u) << "said once";
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.lines[0].text.find("playing on silently"), std::string::npos) << log.lines[0].text;

    // A device arrives that cannot be opened, then one that can.
    output.available = false;
    device->OnDeviceAdded();
    world.loop.RunFrame(0.02f);
    EXPECT_FALSE(world.audio.HasOutput());
    output.available = true;
    device->OnDeviceAdded();
    world.loop.RunFrame(0.02f);
    EXPECT_TRUE(world.audio.HasOutput());
    EXPECT_FALSE(device->IsLost());
    EXPECT_EQ(output.opens, 2);
    const float resumedAt = song->GetTime();
    EXPECT_NEAR(resumedAt, 1.04, 1e-4);
    world.loop.RunFrame(0.5f);
    EXPECT_FLOAT_EQ(song->GetTime(), resumedAt) << "the new device plays it from there";
    for (size_t i = 1; i < log.lines.size(); ++i)
        EXPECT_LT(log.lines[i].level, engine::LogLevel::Warning)
            << "only the loss is said on the console: " << log.lines[i].text;

    // Removed by its event: the same again.
    device->OnDeviceRemoved(12);
    world.loop.RunFrame(0.02f);
    EXPECT_TRUE(device->IsLost());
}

}  // namespace
