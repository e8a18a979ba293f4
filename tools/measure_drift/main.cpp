// quorrand-measure-drift: how far the chart clock strays from the song the player hears.
// Plays a built-in song through the music player while a chart clock follows it the way a
// level's does (SongClock: each frame's time, then a gentle pull toward the song's heard
// position, a snap past 50 ms), and reports the gap between the two at every frame as
// mean, 99th percentile and worst, and the largest correction made in one frame.
//
// Two devices: SDL's (real time; SDL_AUDIODRIVER picks the driver, dummy by default), or
// a simulated card (as fast as it runs). --ppm sets how far the card's clock is off from
// the game's: the simulated card runs that much fast; with SDL's the game's frame times
// are scaled the other way, which gives the two clocks the same disagreement. --jitter
// makes frames uneven (each 1/60 s plus up to +-MS, seeded). For --seconds longer than
// the song, a click track of that length made here is played instead.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio_fx/MusicAudioData.h"
#include "audio_fx/MusicAudioMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "foundation/GameScene.h"
#include "foundation/TimeMgr.h"
#include "game/flow/SongClock.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

struct Options {
    fs::path content;
    std::string song = "1";
    double seconds = 0.0;  // 0: the whole song once
    double ppm = 0.0;
    double jitterMs = 0.0;
    bool simulated = false;
    unsigned seed = 1;
};

struct Figures {
    std::string device;
    double seconds = 0.0;
    double mean = 0.0, p99 = 0.0, worst = 0.0;  // gap, seconds
    double largestCorrection = 0.0;
    int snaps = 0;
};

class Jitter {
public:
    explicit Jitter(unsigned seed) : m_State(seed) {}
    // Evenly within -1..1.
    double Next() {
        m_State = m_State * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(m_State >> 11) / 4503599627370496.0 - 1.0;
    }

private:
    std::uint64_t m_State;
};

Figures Measure(const Options& o, const fs::path& songFile) {
    Figures figures;
    std::unique_ptr<engine::IAudioDevice> device;
    engine::SimulatedAudioDevice* card = nullptr;
    if (o.simulated) {
        auto simulated = std::make_unique<engine::SimulatedAudioDevice>(
            engine::SimulatedAudioConfig{.rate = 48000, .bufferFrames = 1024, .clockErrorPpm = o.ppm});
        card = simulated.get();
        device = std::move(simulated);
    } else {
        device = std::make_unique<engine::SdlAudioDevice>();
    }
    auto scene = std::make_unique<engine::Scene>();
    engine::MainLoop loop(*scene);
    engine::AudioSystem audio(std::move(device));
    figures.device = audio.GetDevice().GetDescription();
    scene->SetService<engine::AudioSystem>(&audio);
    loop.AddHook(engine::FramePhase::FrameStart, &audio);
    CarGame::GameScene::Install(scene.get());

    // A simulated card runs faster than real time: the song is decoded whole first.
    std::string error;
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(
        songFile.string(), o.simulated ? engine::AudioLoadType::DecompressOnLoad : engine::AudioLoadType::Streaming,
        &error);
    if (!clip) {
        std::fprintf(stderr, "cannot load %s: %s\n", songFile.string().c_str(), error.c_str());
        std::exit(1);
    }
    const double runSeconds = o.seconds > 0.0 ? o.seconds : clip->GetLengthSeconds() - 0.5;
    if (runSeconds > clip->GetLengthSeconds() - 0.5) {
        // Longer than the song: a click track of that length, made here, stands in for it.
        const int rate = 48000;
        std::vector<float> samples(static_cast<size_t>((runSeconds + 1.0) * rate), 0.0f);
        for (size_t i = 0; i < samples.size(); i += rate / 2)
            for (size_t k = 0; k < 240 && i + k < samples.size(); ++k) samples[i + k] = 0.3f;
        clip = engine::AudioClip::FromSamples("clicks", rate, 1, std::move(samples));
        figures.device += ", a click track in place of the song";
    }
    CarGame::TimeMgr::Instance();
    CarGame::MusicAudioMgr* music = CarGame::MusicAudioMgr::Instance();
    music->Play(clip, false);
    engine::AudioSource* source = music->NameToAudioDatas().at(clip->GetName())->AudioSource();
    // Heard from its start as the clock starts, as a level does it.
    source->SetTime(static_cast<float>(audio.GetMixer().GetOutputLatency()));

    CarGame::SongClock follow;
    Jitter jitter(o.seed);
    std::vector<double> gaps;
    gaps.reserve(static_cast<size_t>(runSeconds / kFrame) + 16);
    const double scale = o.simulated ? 1.0 : 1.0 - o.ppm * 1e-6;
    double clock = 0.0;
    const double startHeard = source->GetHeardTime();
    bool started = false;
    Clock::time_point last = Clock::now();
    while (clock < runSeconds) {
        double dt = kFrame + jitter.Next() * o.jitterMs / 1000.0;
        if (o.simulated) {
            card->AdvanceTime(dt);
        } else {
            std::this_thread::sleep_until(last + std::chrono::duration<double>(dt));
            const Clock::time_point now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count() * scale;
            last = now;
        }
        loop.RunFrame(static_cast<float>(dt));
        const double heard = source->GetHeardTime();
        if (!started) {
            if (heard <= startHeard) continue;  // the clock starts when the song is heard to move
            started = true;
            clock = std::max(clock, heard);
        } else {
            clock = follow.Advance(clock, dt, source->IsPlaying(), heard);
        }
        gaps.push_back(std::fabs(heard - clock));
    }
    music->StopAll();
    CarGame::GameScene::Install(nullptr);
    scene.reset();

    figures.seconds = clock;
    figures.largestCorrection = follow.GetLargestCorrection();
    figures.snaps = follow.GetSnaps();
    if (!gaps.empty()) {
        double sum = 0.0;
        for (double g : gaps) sum += g;
        figures.mean = sum / static_cast<double>(gaps.size());
        std::sort(gaps.begin(), gaps.end());
        figures.worst = gaps.back();
        figures.p99 = gaps[std::min(gaps.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(gaps.size())))];
    }
    return figures;
}

const char* kUsage =
    "usage: quorrand-measure-drift [options] [CONTENT_DIR] [SONG_ID]\n"
    "Plays a song while a chart clock follows it as a level's does, and prints the gap\n"
    "between the song being heard and the chart clock.\n"
    "\n"
    "  --seconds N     play N seconds (default: the whole song; longer than the song: a\n"
    "                  click track of that length instead)\n"
    "  --ppm P         the sound card's clock is off from the game's by P parts per million\n"
    "  --jitter MS     uneven frames: each 1/60 s plus up to +-MS milliseconds (seeded)\n"
    "  --seed N        seed of the jitter (default 1)\n"
    "  --simulated     a simulated sound card, as fast as it runs, instead of SDL's in real\n"
    "                  time (SDL_AUDIODRIVER picks SDL's driver; dummy when unset)\n"
    "\n"
    "Prints one line: the device, the seconds played, the gap's mean, 99th percentile and\n"
    "worst in ms, the largest correction of one frame in ms, and the snaps.\n";

bool Number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const fs::path exeDir = fs::canonical(fs::path(argv[0])).parent_path();
    o.content = exeDir.parent_path() / "share/quorrand/content";
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](double& out, double min) {
            if (i + 1 >= argc || !Number(argv[i + 1], out) || out < min) {
                std::fprintf(stderr, "quorrand-measure-drift: %s needs a number of at least %g\n%s", a.c_str(), min,
                             kUsage);
                std::exit(2);
            }
            ++i;
        };
        double seed = 1.0;
        if (a == "--help") {
            std::printf("%s", kUsage);
            return 0;
        } else if (a == "--seconds") {
            value(o.seconds, 1.0);
        } else if (a == "--ppm") {
            value(o.ppm, -10000.0);
        } else if (a == "--jitter") {
            value(o.jitterMs, 0.0);
            if (o.jitterMs >= kFrame * 1000.0) {
                std::fprintf(stderr, "quorrand-measure-drift: --jitter must stay below a frame (16.7 ms)\n");
                return 2;
            }
        } else if (a == "--seed") {
            value(seed, 0.0);
            o.seed = static_cast<unsigned>(seed);
        } else if (a == "--simulated") {
            o.simulated = true;
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "quorrand-measure-drift: unknown option '%s'\n%s", a.c_str(), kUsage);
            return 2;
        } else if (positional == 0) {
            o.content = a;
            ++positional;
        } else if (positional == 1) {
            o.song = a;
            ++positional;
        } else {
            std::fprintf(stderr, "quorrand-measure-drift: too many arguments\n%s", kUsage);
            return 2;
        }
    }
    const fs::path song = o.content / "audio" / (o.song + ".ogg");
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // a machine without a sound card still runs it
    engine::SetLogThreshold(engine::LogLevel::Error);

    const Figures f = Measure(o, song);
    std::printf(
        "%s: %.1f s, %+.0f ppm, jitter %.1f ms: gap mean %.2f ms, p99 %.2f ms, worst %.2f ms; largest "
        "correction %.3f ms; %d snaps\n",
        f.device.c_str(), f.seconds, o.ppm, o.jitterMs, f.mean * 1000.0, f.p99 * 1000.0, f.worst * 1000.0,
        f.largestCorrection * 1000.0, f.snaps);
    return 0;
}
