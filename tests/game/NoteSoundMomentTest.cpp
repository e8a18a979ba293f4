// A note's sound starts a fixed time after the moment the car touched it within the frame,
// so the frame rate does not move it, and the car touches it on its beat: the first
// level's chart replaced by notes in the car's lane, played on a sound card whose output
// the test keeps, at two frame rates.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio_fx/EffectsAudioMgr.h"
#include "audio_fx/MusicAudioData.h"
#include "audio_fx/MusicAudioMgr.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/flow/GameSceneBuilder.h"
#include "game/props/PropEntity.h"
#include "progress/PlayerDataMgr.h"
#include "sdk/ContentService.h"

namespace CarGame {
namespace {

namespace fs = std::filesystem;
const fs::path kShare = QUORRAND_TEST_SHARE_DIR;

constexpr int kRate = 48000;
constexpr int kBufferFrames = 1024;

// A card on the test's clock that keeps the left channel of everything it mixed.
class RecordingCard : public engine::IAudioDevice {
public:
    bool Start(engine::AudioMixer& mixer) override {
        m_Mixer = &mixer;
        mixer.SetOutputRate(kRate);
        mixer.SetOutputLatency(static_cast<double>(kBufferFrames) / kRate);
        return true;
    }
    void Stop() override { m_Mixer = nullptr; }
    bool HasOutput() const override { return m_Mixer != nullptr; }
    void OnEngineFrame(engine::AudioMixer&, float) override {}
    std::string GetDescription() const override { return "recording card"; }
    double Now() const override { return m_Now; }

    // Moves the clock to t, mixing every buffer due by then (streams decoded first, so no
    // mix waits on the decoder thread).
    void AdvanceTo(double t) {
        m_Now = t;
        while (m_Mixer != nullptr && m_NextCallback <= m_Now) {
            m_Mixer->DecodeAhead();  // streams filled before each mix, as a steady decoder would
            m_Mixer->Mix(m_Buffer, kBufferFrames, m_NextCallback);
            for (int i = 0; i < kBufferFrames; ++i) recording.push_back(m_Buffer[2 * i]);
            m_NextCallback = static_cast<double>(recording.size()) / kRate;
        }
    }

    std::vector<float> recording;  // sample i was mixed at i / kRate seconds

private:
    engine::AudioMixer* m_Mixer = nullptr;
    float m_Buffer[2 * kBufferFrames] = {};
    double m_Now = 0.0;
    double m_NextCallback = 0.0;
};

// Notes in the middle lane (where the car stands) at moments that fall at different
// places within frames of either rate.
const std::vector<int> kNoteTimes = {2011, 2937, 3863, 4789, 5731};

std::string Chart() {
    std::string rows = "[";
    for (size_t i = 0; i < kNoteTimes.size(); ++i)
        rows += std::string(i ? "," : "") + "{\"ID\":" + std::to_string(i + 1) +
                ",\"t\":0,\"st\":" + std::to_string(kNoteTimes[i]) + ",\"et\":0,\"v\":0,\"b\":0,\"l\":3,\"y\":0}";
    return rows + "]";
}

// The first sample of each sound after a stretch of silence, from the run's start.
std::vector<long> Onsets(const std::vector<float>& rec, size_t from) {
    std::vector<long> out;
    size_t quiet = 4800;
    for (size_t i = from; i < rec.size(); ++i) {
        if (rec[i] == 0.0f) {
            ++quiet;
            continue;
        }
        if (quiet >= 4800) out.push_back(static_cast<long>(i - from));
        quiet = 0;
    }
    return out;
}

// Plays the chart at fps frames a second; the run begins at 8 s on the card's clock (a
// frame's start at every rate used). The note sounds' first samples from that moment.
std::vector<long> NoteSoundStarts(int fps) {
    GameScene::ResetDataManagersForTests();
    const fs::path dir = fs::temp_directory_path() / ("quorrand-notemoment-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(kShare / "content", dir / "content", fs::copy_options::recursive);
    std::ofstream(dir / "content" / "charts" / "1.json") << Chart();
    std::vector<long> starts;
    {
        auto device = std::make_unique<RecordingCard>();
        RecordingCard* card = device.get();
        card->recording.reserve(static_cast<size_t>(20 * kRate));
        engine::HeadlessHost host({.framesPerSecond = fps,
                                   .assetsDir = (kShare / "assets").string(),
                                   .dataDir = (dir / "data").string()},
                                  std::move(device));
        auto service = sdk::ContentService::Register(host.GetBridge(), host.GetMessages(),
                                                     {(dir / "content").string()});
        testing::internal::CaptureStdout();
        GameRoot* root = GameSceneBuilder::Build(host.GetScene());
        root->m_EndingSafetyNet = false;
        const double frame = 1.0 / fps;
        long n = 0;
        auto step = [&] {
            ++n;
            card->AdvanceTo(static_cast<double>(n) / fps);
            host.GetMainLoop().RunFrame(static_cast<float>(frame));
        };
        const long begin = 8L * fps;
        while (n < begin) step();
        const std::string song = std::to_string(PlayerDataMgr::Instance()->CurPlayMusicId());
        const auto it = MusicAudioMgr::Instance()->NameToAudioDatas().find(song);
        EXPECT_NE(it, MusicAudioMgr::Instance()->NameToAudioDatas().end()) << "the song has loaded by 8 s";
        // At its driving place, where the lead-in leaves it.
        EXPECT_NE(root->m_CarCtrl->m_CurCarEntify, nullptr) << "the level is built by 8 s";
        if (CarEntity* car = root->m_CarCtrl->m_CurCarEntify)
            car->GetTransform().SetPosition({CarEntity::kDrivePosX, 0.0f, 0.0f});
        const size_t runStart = static_cast<size_t>(8 * kRate);  // the sample of the run's start
        EventManager::OnBeginGame.BroadCastEvent();
        // The music is left out of the recording: only the effects are heard.
        if (it != MusicAudioMgr::Instance()->NameToAudioDatas().end() && it->second->AudioSource() != nullptr)
            it->second->AudioSource()->SetMute(true);
        GameDataMgr::Instance()->OnChangeHeartNum(1 << 20);
        while (n < begin + 13L * fps / 2) step();  // past the last note, before the ending
        EXPECT_EQ(GameDataMgr::Instance()->GameCombeNum(), static_cast<int>(kNoteTimes.size()))
            << fps << " fps: every note touched";
        starts = Onsets(card->recording, runStart);
        testing::internal::GetCapturedStdout();
        GameScene::Install(nullptr);
    }
    GameScene::ResetDataManagersForTests();  // the next test starts without this player
    fs::remove_all(dir);
    return starts;
}

TEST(NoteSoundMoment, ANoteSoundsAFixedTimeAfterItsBeatAtAnyFrameRate) {
    const std::vector<long> at50 = NoteSoundStarts(50);
    const std::vector<long> at144 = NoteSoundStarts(144);
    ASSERT_EQ(at50.size(), kNoteTimes.size());
    ASSERT_EQ(at144.size(), kNoteTimes.size());
    for (size_t i = 0; i < kNoteTimes.size(); ++i) {
        EXPECT_NEAR(at50[i], at144[i], 2) << "note at " << kNoteTimes[i] << " ms: samples from the run's start";
        // The car meets the note on its beat; its sound is then due the look-back and a
        // device period later. The song starts a period after the run begins and is heard
        // (so the chart clock reads it) a buffer after it is mixed: its beat is mixed
        // kNoteTimes[i] ms after the run's start, its note sound two periods and the
        // look-back after that.
        const long beat = kNoteTimes[i] * kRate / 1000;
        const long delay = 2 * kBufferFrames + std::lround(engine::AudioSource::kMomentDelay * kRate);
        EXPECT_NEAR(at144[i], beat + delay, 3) << "note at " << kNoteTimes[i] << " ms";
    }
}

}  // namespace
}  // namespace CarGame
