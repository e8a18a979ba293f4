// quorrand-measure-drift: how far a song's play position strays from the game clock.
// Plays a built-in song through the music player while a clock advances by each frame's
// time, with five pause-and-resume cycles (a pause holds the song and the clock; a resume
// seeks the song to the clock, as a level does), once on the null device and once on the
// SDL device, and prints the largest gap between the two. Not part of the tests: the SDL
// run takes real time.
//
//   quorrand-measure-drift [CONTENT_DIR] [SONG_ID]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "audio_fx/MusicAudioMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "foundation/GameScene.h"
#include "foundation/TimeMgr.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRunSeconds = 24.0;   // song time covered
constexpr double kFirstPauseAt = 3.0;  // clock time of the first pause
constexpr double kPauseEvery = 4.0;    // clock time between pauses
constexpr double kPauseSeconds = 0.5;  // how long each pause holds
constexpr int kPauses = 5;

struct Figures {
    double largestGap = 0.0;  // seconds
    double meanGap = 0.0;
    std::string device;
};

// realTime: frames paced by the wall clock and timed by it (a real device plays in real
// time); otherwise fixed frames as fast as they run.
Figures Measure(std::unique_ptr<engine::IAudioDevice> device, const fs::path& song, bool realTime) {
    Figures figures;
    auto scene = std::make_unique<engine::Scene>();
    engine::MainLoop loop(*scene);
    engine::AudioSystem audio(std::move(device));
    figures.device = audio.GetDevice().GetDescription();
    scene->SetService<engine::AudioSystem>(&audio);
    loop.AddHook(engine::FramePhase::FrameStart, &audio);
    CarGame::GameScene::Install(scene.get());

    std::string error;
    std::shared_ptr<engine::AudioClip> clip =
        engine::AudioClip::Load(song.string(), engine::AudioLoadType::Streaming, &error);
    if (!clip) {
        std::fprintf(stderr, "cannot load %s: %s\n", song.string().c_str(), error.c_str());
        std::exit(1);
    }
    const std::string name = clip->GetName();
    CarGame::TimeMgr::Instance();
    CarGame::MusicAudioMgr* music = CarGame::MusicAudioMgr::Instance();
    music->OnAddMusic(clip, false);
    music->Play(name, false);
    engine::AudioSource* source = music->NameToAudioDatas().at(name)->AudioSource();

    double clock = 0.0;
    double gapSum = 0.0;
    long long samples = 0;
    int pausesDone = 0;
    double pausedFor = -1.0;  // < 0 while playing
    Clock::time_point last = Clock::now();
    while (clock < kRunSeconds) {
        float dt = kFrame;
        if (realTime) {
            std::this_thread::sleep_until(last + std::chrono::duration<double>(kFrame));
            const Clock::time_point now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        loop.RunFrame(dt);
        if (pausedFor >= 0.0) {
            pausedFor += dt;
            if (pausedFor >= kPauseSeconds) {
                music->Resume(name, static_cast<float>(clock));
                pausedFor = -1.0;
            }
            continue;
        }
        clock += dt;
        const double gap = std::fabs(static_cast<double>(source->GetTime()) - clock);
        figures.largestGap = std::max(figures.largestGap, gap);
        gapSum += gap;
        ++samples;
        if (pausesDone < kPauses && clock >= kFirstPauseAt + kPauseEvery * pausesDone) {
            music->Pauce(name);
            pausedFor = 0.0;
            ++pausesDone;
        }
    }
    figures.meanGap = samples > 0 ? gapSum / static_cast<double>(samples) : 0.0;
    music->StopAll();
    CarGame::GameScene::Install(nullptr);
    scene.reset();
    return figures;
}

void Print(const char* label, const Figures& f) {
    std::printf("%-12s largest gap %.1f ms, mean gap %.1f ms (%s)\n", label, f.largestGap * 1000.0,
                f.meanGap * 1000.0, f.device.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--help") {
        std::printf("usage: quorrand-measure-drift [CONTENT_DIR] [SONG_ID]\n");
        return 0;
    }
    const fs::path exeDir = fs::canonical(fs::path(argv[0])).parent_path();
    const fs::path content = argc > 1 ? fs::path(argv[1]) : exeDir.parent_path() / "share/quorrand/content";
    const std::string songId = argc > 2 ? argv[2] : "1";
    const fs::path song = content / "audio" / (songId + ".ogg");
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // a machine without a sound card still runs it
    engine::SetLogThreshold(engine::LogLevel::Warning);

    std::printf("song %s, %.0f s of clock, %d pauses of %.1f s\n", song.string().c_str(), kRunSeconds,
                kPauses, kPauseSeconds);
    Print("null device", Measure(std::make_unique<engine::NullAudioDevice>(), song, false));
    Print("SDL device", Measure(std::make_unique<engine::SdlAudioDevice>(), song, true));
    return 0;
}
