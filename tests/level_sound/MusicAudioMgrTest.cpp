// The song player: one-shot songs with their end timer, pause and resume at the level's
// clock, looping previews, and the pool of audio sources.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "audio_fx/MusicAudioMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "level_sound/SoundFixture.h"

namespace CarGame {
namespace {

using soundtest::CallCounter;

// Builds a mono clip of constant level, so its length is exactly samples over rate: 0.5 s gives
// 4000 samples at 8000 Hz. The name matters, since the manager's maps are looked up by it in the
// tests.
std::shared_ptr<engine::AudioClip> Tone(const std::string& name, double seconds) {
    constexpr int kRate = 8000;
    std::vector<float> samples(static_cast<size_t>(seconds * kRate), 0.25f);
    return engine::AudioClip::FromSamples(name, kRate, 1, std::move(samples));
}

class MusicAudioMgrTest : public soundtest::SoundFixture {
protected:
    // The base runs first because it resets the data managers and installs the new scene; the
    // instance must be fetched after that.
    void SetUp() override {
        SoundFixture::SetUp();
        music = MusicAudioMgr::Instance();
    }
    MusicAudioMgr* music = nullptr;
};

TEST_F(MusicAudioMgrTest, OneShotSongEndingGivesItsSourceBackOnceAndStaysCached) {
    CallCounter ended;
    music->Play(Tone("7", 1.0), false, ended.AsAction());
    // The pointer is taken while the song plays, because the entry's source is null once the song
    // has ended.
    engine::AudioSource* source = music->NameToAudioDatas().at("7")->AudioSource();
    ASSERT_NE(source, nullptr);
    // 0.9 s is 54 frames, just short of the 60 the clip lasts; the 18 frames run below bring it to
    // 1.2 s, past the end.
    RunSeconds(0.9);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(ended.calls, 0);
    RunSeconds(0.3);
    EXPECT_EQ(ended.calls, 1);
    // An ASSERT, because front() on an empty pool would be undefined.
    ASSERT_EQ(music->FreeAudioSources().size(), 1u);
    EXPECT_EQ(music->FreeAudioSources().front(), source);
    EXPECT_NE(music->GetAudioClip("7", false), nullptr) << "the clip stays cached";
    EXPECT_EQ(music->NameToAudioDatas().at("7")->AudioSource(), nullptr);

    // A later stop of everything does not give the same source back a second time, so
    // two new entries get two different sources.
    music->StopAll();
    EXPECT_EQ(music->FreeAudioSources().size(), 1u);
    music->OnAddMusic(Tone("8", 1.0), false);
    music->OnAddMusic(Tone("9", 1.0), false);
    EXPECT_NE(music->NameToAudioDatas().at("8")->AudioSource(),
              music->NameToAudioDatas().at("9")->AudioSource());
    // The pool held one free source for two new entries, so one is reused and one is created: 1 +
    // 1 = 2. A source pooled twice would have been shared by both entries and left the count at 1.
    EXPECT_EQ(music->AudioSourceCount(), 2);
}

TEST_F(MusicAudioMgrTest, ReplayingAnEndedSongTakesASourceAgainAndEndsAgain) {
    CallCounter ended;
    music->Play(Tone("3", 0.5), false, ended.AsAction());
    RunSeconds(0.7);
    ASSERT_EQ(ended.calls, 1);
    // Played by name alone, the song takes its clip from the cache and keeps the end action given
    // in the first Play, which is why the counter reaches 2 below.
    music->Play("3", false);
    engine::AudioSource* source = music->NameToAudioDatas().at("3")->AudioSource();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(music->FreeAudioSources().empty());
    EXPECT_TRUE(source->IsPlaying());
    RunSeconds(0.7);
    EXPECT_EQ(ended.calls, 2);
    EXPECT_EQ(music->FreeAudioSources().size(), 1u);
}

TEST_F(MusicAudioMgrTest, ResumeSeeksToTheClockAndTheEndTimerFollowsThePlayTime) {
    CallCounter ended;
    music->Play(Tone("5", 20.0), false, ended.AsAction());
    engine::AudioSource* source = music->NameToAudioDatas().at("5")->AudioSource();
    RunSeconds(10.0);
    music->Pauce("5");
    const float pausedAt = source->GetTime();
    // The tolerance of 0.05 s is three frames at 60 frames per second.
    EXPECT_NEAR(pausedAt, 10.0f, 0.05f);
    // The pause is long enough to expose an end timer that keeps running: it would fire 7 s after
    // the resume instead of 10 s, well before the check for no call below.
    RunSeconds(3.0);
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FLOAT_EQ(source->GetTime(), pausedAt) << "a paused song holds its position";

    // The level resumes at its clock, which stood still during the pause.
    music->Resume("5", 10.0f);
    EXPECT_FLOAT_EQ(source->GetTime(), 10.0f);
    host->RunFrame();
    EXPECT_NEAR(source->GetTime(), 10.0f + host->GetFrameTime(), 1e-3f);

    // Twenty seconds of play in all: not ended 0.2 s before, ended 0.2 s after.
    RunSeconds(9.8 - 1.0 / 60.0);
    EXPECT_EQ(ended.calls, 0);
    RunSeconds(0.4);
    EXPECT_EQ(ended.calls, 1);
}

TEST_F(MusicAudioMgrTest, PlayingAMissingNameLogsAndPlaysNothing) {
    soundtest::StdoutCapture log;
    music->Play("404", false);
    // Pausing, resuming and stopping a name without an entry must do nothing; the count of zero at
    // the end shows that no source was made for it on the way.
    music->Pauce("404");
    music->Resume("404", 1.0f);
    music->StopLoopAudio("404");
    EXPECT_NE(log.Take().find("播放的音频找到不到acName：404"), std::string::npos);
    EXPECT_EQ(music->AudioSourceCount(), 0);
}

TEST_F(MusicAudioMgrTest, AddingTheSameClipTwiceKeepsOneEntryAndANullClipIsLogged) {
    auto clip = Tone("12", 1.0);
    music->OnAddMusic(clip, false);
    // The second add must neither replace the entry nor take another source from the pool.
    music->OnAddMusic(clip, false);
    EXPECT_EQ(music->NameToAudioDatas().size(), 1u);
    EXPECT_EQ(music->AudioSourceCount(), 1);
    soundtest::StdoutCapture log;
    music->OnAddMusic(nullptr, true);
    EXPECT_NE(log.Take().find("add AudioClip is null"), std::string::npos);
    EXPECT_TRUE(music->NameToLoopAudioDatas().empty());
}

TEST_F(MusicAudioMgrTest, AStoppedPreviewIsRestartedWhenAskedWhetherItPlaysAndAPausedOneIsNot) {
    music->Play(Tone("4", 1.0), true);
    engine::AudioSource* source = music->NameToLoopAudioDatas().at("4")->AudioSource();
    // The source is stopped directly, not through the manager, so the manager's entry for the
    // preview stays in place.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // The query has a side effect: a preview found stopped is started again, and the answer is
    // then true.
    EXPECT_TRUE(music->GetIsPlaying("4", true));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(music->GetIsPlaying("5", true));
    EXPECT_FALSE(music->GetIsPlaying("4", false)) << "the one-shot cache has no such song";

    // 150 frames are two and a half lengths of the one-second clip, so a source that did not loop
    // would be silent by now.
    RunSeconds(2.5);
    EXPECT_TRUE(source->IsPlaying()) << "a preview loops";

    music->PauceLoop("4");
    RunSeconds(0.5);
    // A paused preview still counts as playing for the caller, although its source stays paused.
    EXPECT_TRUE(music->GetIsPlaying("4", true));
    EXPECT_TRUE(source->IsPaused()) << "a paused preview is not started again";
    RunSeconds(0.5);
    EXPECT_TRUE(source->IsPaused());
}

TEST_F(MusicAudioMgrTest, StoppingAllPreviewsReturnsTheirSourcesForTheNextPreviews) {
    std::set<engine::AudioSource*> first;
    for (const char* name : {"1", "2", "3"}) {
        music->Play(Tone(name, 1.0), true);
        first.insert(music->NameToLoopAudioDatas().at(name)->AudioSource());
    }
    ASSERT_EQ(first.size(), 3u);
    music->StopAllLoop();
    EXPECT_TRUE(music->NameToLoopAudioDatas().empty());
    EXPECT_EQ(music->FreeAudioSources().size(), 3u);
    std::set<engine::AudioSource*> second;
    for (const char* name : {"4", "5", "6"}) {
        music->Play(Tone(name, 1.0), true);
        second.insert(music->NameToLoopAudioDatas().at(name)->AudioSource());
    }
    // Sets are compared because the order in which the pool hands its sources out does not matter,
    // just that no new one is made.
    EXPECT_EQ(second, first);
    EXPECT_EQ(music->AudioSourceCount(), 3);
}

TEST_F(MusicAudioMgrTest, TheMusicSettingPausesAndResumesTheCurrentSongsPreview) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // The preview is stored under the current song's id as text, so the setting finds it as the
    // current song's preview.
    const std::string name = std::to_string(player->CurPlayMusicId());
    music->Play(Tone(name, 5.0), true);
    engine::AudioSource* source = music->NameToLoopAudioDatas().at(name)->AudioSource();
    ASSERT_TRUE(player->IsOpenSound());
    // This call flips the setting, so the first one turns sound off and the second turns it on;
    // the ASSERT above fixes the starting state.
    player->OnSetSound();
    EXPECT_TRUE(source->IsPaused());
    player->OnSetSound();
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace CarGame
