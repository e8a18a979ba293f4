// Effect sounds: the sixteen packaged clips, the pool of sources with their end timers,
// the sound-effect setting, and no heap use while effects play during a run.
#include <gtest/gtest.h>

#include <set>

#include "audio_fx/AudioClipResource.h"
#include "audio_fx/EffectsAudioMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "foundation/ResourceMgr.h"
#include "level_sound/SoundFixture.h"
#include "support/AllocationCounter.h"

namespace CarGame {
namespace {

using Type = GlobalEnum::EffectAudioType;

// Checks how effect sounds are played through a growing pool of audio sources. Play finds the clip
// by its path, takes a free source or adds one, and lists the sound under its clip; when the
// clip's time is up, the source returns to the free list. Time passes only when a test steps the
// host, so a test decides exactly which sounds overlap. Playing() looks at the sources themselves,
// while the other checks read the manager's own lists, and the two must agree.
class EffectsAudioMgrTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        effects = EffectsAudioMgr::Instance();
    }
    // Sources of the pool that are playing now.
    int Playing() const {
        int n = 0;
        // The pool's sources are components of the manager's single scene object, so its component
        // list is searched for them.
        for (const auto& c : host->GetScene().Find("EffectsAudioMgr")->GetComponents())
            if (auto* s = dynamic_cast<engine::AudioSource*>(c.get())) n += s->IsPlaying() ? 1 : 0;
        return n;
    }
    EffectsAudioMgr* effects = nullptr;
};

TEST_F(EffectsAudioMgrTest, TheSixteenPackagedClipsLoadByNumber) {
    effects->Preload();
    for (int n = 1; n <= EffectsAudioMgr::kEffectCount; ++n) {
        SCOPED_TRACE(n);
        // The enum's values are the clip numbers, so a plain cast from 1 to kEffectCount reaches
        // the paths Audio/1 to Audio/16.
        const std::string& path = EffectsAudioMgr::PathOf(static_cast<Type>(n));
        EXPECT_EQ(path, "Audio/" + std::to_string(n));
        EXPECT_TRUE(effects->ContainsClip(path));
        auto clip =
            ResourceMgr::GetManager(LoadType::Resource)->Load<engine::AudioClip>(path, AssetType::AudioClip);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->GetName(), std::to_string(n));
        EXPECT_FALSE(clip->IsStreamed()) << "effects are decoded whole";
        EXPECT_GT(clip->GetLength(), 0.03f);
        EXPECT_LT(clip->GetLength(), 2.0f);
    }
    // Preloading also prepares the sources, and they start out free.
    EXPECT_EQ(effects->AudioSourceCount(), EffectsAudioMgr::kPreparedSources);
    EXPECT_EQ(static_cast<int>(effects->FreeAudioSources().size()), EffectsAudioMgr::kPreparedSources);
}

TEST_F(EffectsAudioMgrTest, OverlappingEffectsUseTwoSourcesAndBothComeBackToBeReused) {
    effects->Play(Type::Gold);
    RunSeconds(0.05);
    // The first coin still sounds after 0.05 s, so the second needs a source of its own instead of
    // cutting the first one off.
    effects->Play(Type::Gold);
    ASSERT_EQ(effects->AudioSourceCount(), 2);
    EXPECT_EQ(Playing(), 2);
    EXPECT_TRUE(effects->FreeAudioSources().empty());
    RunSeconds(0.5);  // longer than the clip
    ASSERT_EQ(effects->FreeAudioSources().size(), 2u);
    EXPECT_EQ(Playing(), 0);

    // A set drops duplicates, so its size of 2 shows that two different sources came back, not one
    // source twice.
    const std::set<engine::AudioSource*> freed(effects->FreeAudioSources().begin(),
                                               effects->FreeAudioSources().end());
    effects->Play(Type::Note);
    effects->Play(Type::Click);
    EXPECT_EQ(effects->AudioSourceCount(), 2) << "the pool did not grow";
    EXPECT_TRUE(effects->FreeAudioSources().empty());
    EXPECT_EQ(Playing(), 2);
    EXPECT_EQ(freed.size(), 2u);
}

TEST_F(EffectsAudioMgrTest, APlayedEffectIsListedUnderItsClipUntilItEnds) {
    effects->Play(Type::Progress);
    effects->Play(Type::Progress);
    // The loader caches the clip, so this is the one the manager plays.
    auto clip = ResourceMgr::GetManager(LoadType::Resource)
                    ->Load<engine::AudioClip>("Audio/11", AssetType::AudioClip);
    ASSERT_NE(clip, nullptr);
    const std::vector<AudioData*>* list = effects->PlayingEffects(clip.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), 2u);
    RunSeconds(clip->GetLength() + 0.1);
    // The list is emptied, not removed, when its last sound ends, so the pointer taken earlier can
    // still be read here.
    EXPECT_TRUE(list->empty());
}

TEST_F(EffectsAudioMgrTest, TheSoundEffectSettingSilencesNewEffects) {
    // The call flips the setting: this one turns effects off and the second one turns them on
    // again.
    PlayerDataMgr::Instance()->OnSetEffectSound();
    ASSERT_FALSE(PlayerDataMgr::Instance()->IsOpenEffectSound());
    effects->Play(Type::Collect);
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(effects->AudioSourceCount(), 0) << "no source is held for an effect nobody hears";
    PlayerDataMgr::Instance()->OnSetEffectSound();
    effects->Play(Type::Collect);
    EXPECT_EQ(Playing(), 1);
}

TEST_F(EffectsAudioMgrTest, APathWithoutAClipIsLoggedOnceAndPlaysNothing) {
    soundtest::StdoutCapture out;
    effects->Play("Audio/99");
    // The failed load must be remembered, or the second call would try again and log another line.
    effects->Play("Audio/99");
    const std::string text = out.Take();
    EXPECT_FALSE(effects->ContainsClip("Audio/99"));
    EXPECT_EQ(effects->AudioSourceCount(), 0);
    size_t lines = 0;
    for (size_t at = text.find("音效加载失败：Audio/99"); at != std::string::npos;
         at = text.find("音效加载失败：Audio/99", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST_F(EffectsAudioMgrTest, PlayingEffectsDuringARunAllocatesNothingAfterPreloading) {
    effects->Preload();
    host->RunFrame();

    testing_support::CountAllocations count;
    for (int frame = 0; frame < 240; ++frame) {
        if (frame % 10 == 0) effects->Play(Type::Note);
        // The three rhythms overlap, so sources are taken and given back throughout the count and
        // the prepared ones have to suffice.
        if (frame % 25 == 0) effects->Play(Type::Gold);
        if (frame % 60 == 0) effects->Play(Type::Boom);
        host->RunFrame();
    }
    EXPECT_EQ(count.Stop(), 0u);
    EXPECT_EQ(effects->AudioSourceCount(), EffectsAudioMgr::kPreparedSources);
    // The last note starts at frame 230 and the last coin at 225. When the loop ends at 240, the
    // shorter note has already returned its source and the coin has not.
    EXPECT_EQ(static_cast<int>(effects->FreeAudioSources().size()), EffectsAudioMgr::kPreparedSources - 1)
        << "only the last gold coin still plays";
}

}  // namespace
}  // namespace CarGame
