// Screen particle effects by kind: one object per kind, moved, sorted and restarted on
// each play, stopped by deactivation, and the one-shot ripple switching itself off.
#include <gtest/gtest.h>

#include "audio_fx/EffectPlayer.h"
#include "audio_fx/EffectTemplates.h"
#include "audio_fx/EffectsMgr.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "level_sound/SoundFixture.h"

namespace CarGame {
namespace {

using Kind = GlobalEnum::EffectsType;

// Plays, moves, sorts, restarts and stops the particle effect objects that EffectsMgr keeps by
// kind, and reads back their state. SetUp builds the headless scene first, then registers the
// effect templates in its assets, and only then fetches the manager that the tests share through
// one pointer. A test plays a kind, lets RunSeconds advance the frames, and inspects the player
// that Find returns: its object's active state and position, its particle systems and their
// renderers' sorting order.
class EffectsMgrTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        RegisterEffectTemplates(host->GetAssets());
        effects = EffectsMgr::Instance();
    }
    EffectsMgr* effects = nullptr;
};

TEST_F(EffectsMgrTest, EveryKindHasOneInactivePlayerUntilPlayed) {
    // The loop below only looks up the kinds in kKinds, so this count is what catches an extra
    // entry in the list. It has to change with the number of kinds.
    ASSERT_EQ(effects->m_EffectList.size(), 4u);
    for (Kind kind : EffectsMgr::kKinds) {
        EffectPlayer* player = effects->Find(kind);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->EffectsType, kind);
        EXPECT_FALSE(player->GetGameObject().ActiveSelf());
        EXPECT_FALSE(player->m_ParticleList.empty());
    }
}

TEST_F(EffectsMgrTest, PlayingAKindMovesSortsAndStartsItsSystems) {
    struct Case {
        Kind kind;
        int order;
        engine::Vector3 pos;
    };
    // The four orders differ, so a renderer that missed its own play's order cannot match by
    // chance.
    for (const Case& c : {Case{Kind::MusicLoadingFx, 21, {0, 3, 0}}, Case{Kind::Home, 11, {0, 0, 0}},
                          Case{Kind::Energy, 31, {1.5f, -0.5f, 0}}, Case{Kind::UiClick, 99, {-2, 4, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        effects->PlayEffects(c.kind, c.order, c.pos, false);
        EffectPlayer* player = effects->Find(c.kind);
        EXPECT_TRUE(player->GetGameObject().ActiveSelf());
        const engine::Vector3 at = player->GetGameObject().GetTransform().GetPosition();
        EXPECT_FLOAT_EQ(at.x, c.pos.x);
        EXPECT_FLOAT_EQ(at.y, c.pos.y);
        // A kind may own several systems, and the play has to start and sort each of them, not
        // just the first.
        for (engine::ParticleSystem* system : player->m_ParticleList) {
            EXPECT_TRUE(system->IsPlaying());
            auto* renderer = system->GetGameObject().GetComponent<engine::ParticleSystemRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_EQ(renderer->sortingOrder, c.order);
        }
    }
    // Each kind played its own object: the others are untouched by a later play.
    EXPECT_TRUE(effects->Find(Kind::MusicLoadingFx)->GetGameObject().ActiveSelf());
}

TEST_F(EffectsMgrTest, PlayingARunningKindAgainMovesTheSameObjectAndRestartsIt) {
    effects->PlayEffects(Kind::Energy, 5, {0, 0, 0}, false);
    // Half a second is 30 frames, so the system's time is well past the 0.3 checked below before
    // the second play.
    RunSeconds(0.5);
    EffectPlayer* player = effects->Find(Kind::Energy);
    engine::ParticleSystem* system = player->m_ParticleList.front();
    EXPECT_GT(system->GetTime(), 0.3f);
    effects->PlayEffects(Kind::Energy, 6, {2, 1, 0}, false);
    EXPECT_EQ(effects->Find(Kind::Energy), player);
    // No frame has run since the second play, so a time of exactly zero can only come from the
    // restart.
    EXPECT_FLOAT_EQ(system->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(player->GetGameObject().GetTransform().GetPosition().x, 2.0f);
    EXPECT_EQ(player->GetGameObject().GetComponent<engine::ParticleSystemRenderer>()->sortingOrder, 6);
}

TEST_F(EffectsMgrTest, ALoopedPlayOnlyResortsWhatIsRunning) {
    effects->PlayEffects(Kind::Home, 3, {0, 0, 0}, false);
    RunSeconds(0.5);
    engine::ParticleSystem* system = effects->Find(Kind::Home)->m_ParticleList.front();
    const float time = system->GetTime();
    // The last argument is what differs from the restart test: with true, a running system keeps
    // its time and only takes the new order. No frame runs between the two readings, so the times
    // can be compared as equal.
    effects->PlayEffects(Kind::Home, 8, {0, 0, 0}, true);
    EXPECT_FLOAT_EQ(system->GetTime(), time);
    EXPECT_EQ(system->GetGameObject().GetComponent<engine::ParticleSystemRenderer>()->sortingOrder, 8);
}

TEST_F(EffectsMgrTest, StoppingDeactivatesAndStoppingAnIdleKindChangesNothing) {
    // Home has not been played in this test, so this stop meets an object that is already
    // inactive.
    effects->StopEffects(Kind::Home);
    EXPECT_FALSE(effects->Find(Kind::Home)->GetGameObject().ActiveSelf());
    effects->PlayEffects(Kind::MusicLoadingFx, 2, {0, 3, 0}, false);
    RunSeconds(0.2);
    effects->StopEffects(Kind::MusicLoadingFx);
    EffectPlayer* player = effects->Find(Kind::MusicLoadingFx);
    EXPECT_FALSE(player->GetGameObject().ActiveSelf());
    // The stop also removes the particles already emitted. They are counted without another frame,
    // so they cannot simply have died of age.
    for (engine::ParticleSystem* system : player->m_ParticleList) EXPECT_EQ(system->GetParticleCount(), 0);
}

TEST_F(EffectsMgrTest, TheTouchRippleSwitchesItselfOffWhenItHasFinished) {
    effects->PlayEffects(Kind::UiClick, 99, {1, 1, 0}, false);
    EffectPlayer* ripple = effects->Find(Kind::UiClick);
    RunSeconds(0.1);
    EXPECT_TRUE(ripple->GetGameObject().ActiveSelf());
    EXPECT_GT(ripple->m_ParticleList.front()->GetParticleCount(), 0);
    // With the 6 frames above this makes 66 frames, and nothing calls StopEffects: the ripple
    // deactivates its own object.
    RunSeconds(1.0);
    EXPECT_FALSE(ripple->GetGameObject().ActiveSelf());
    // And plays again from the start next time.
    effects->PlayEffects(Kind::UiClick, 99, {0, 0, 0}, false);
    // Three frames, short enough that the ripple cannot yet have switched itself off again.
    RunSeconds(0.05);
    EXPECT_TRUE(ripple->GetGameObject().ActiveSelf());
    EXPECT_GT(ripple->m_ParticleList.front()->GetParticleCount(), 0);
}

TEST_F(EffectsMgrTest, AKindWithoutAPlayerIsLoggedAndIgnored) {
    // An emptied list leaves Energy without a player, so both calls below have to return without
    // one. The log is searched once for both, so it does not tell which of them wrote the line.
    effects->m_EffectList.clear();
    soundtest::StdoutCapture out;
    effects->PlayEffects(Kind::Energy, 1, {0, 0, 0}, false);
    effects->StopEffects(Kind::Energy);
    EXPECT_NE(out.Take().find("Effects/Energy"), std::string::npos);
}

}  // namespace
}  // namespace CarGame
