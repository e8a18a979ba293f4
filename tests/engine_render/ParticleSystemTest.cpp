// The particle simulation stepped through real frames: bursts and rate, lifetimes, loop
// and one-shot cycles, the stop notification, restarts from time 0, repeatable runs from
// a seed, and frames that allocate nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// One fixed step for the whole suite, so the frame counts in the tests convert to exact times: 30
// frames are 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

class ParticleTest : public ::testing::Test {
protected:
    // A still system: no rate, no shape spread, long-lived particles, not playing on its own.
    ParticleSystem* MakeSystem(const char* name = "Fx", Transform* parent = nullptr) {
        // The settings are written after AddComponent and still count, because an automatic start
        // waits for the first frame. Switching playOnAwake off here therefore comes in time.
        GameObject* o = scene.CreateGameObject(name, parent);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.loop = false;
        ps->main.duration = 1.0f;
        // Ten seconds outlast the runs that keep this value, so in the burst cases the live count
        // equals the number emitted.
        ps->main.startLifetime = 10.0f;
        ps->main.startSpeed = 0.0f;
        ps->emission.rateOverTime = 0.0f;
        return ps;
    }
    void RunSeconds(float seconds) {
        // Rounds to whole frames. Plain truncation could lose one when the float quotient lands
        // just below a whole number, for example 5 frames instead of 6 for 0.1 s.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
            loop.RunFrame(kFrame);
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame(kFrame);
    }

    // The loop is built from the scene, so the scene has to be declared first: members are
    // initialised in declaration order and destroyed in reverse.
    Scene scene;
    MainLoop loop{scene};
};

}  // namespace

// Because no particle dies during these runs, the live count shows how many were born, limited by
// maxParticles.
TEST_F(ParticleTest, BurstsAndRateEmitTheirCounts) {
    struct Case {
        const char* name;
        ParticleBurst burst;
        float duration;
        bool loop;
        int maxParticles;
        float seconds;
        int expected;
    };
    // A burst reads as time, count, repeats and interval. Three repeats of 10 fall at 0, 0.1 and
    // 0.2 s and give 30. The looping case has 0.5 s cycles, so in 1.2 s its burst of 5 comes at 0,
    // 0.5 and 1.0 s and gives 15. The last case asks for 50 but has 20 slots.
    const Case cases[] = {
        {"one burst at the start", {0.0f, 25, 1, 0.0f}, 1.0f, false, 1000, 0.1f, 25},
        {"three repeats 0.1 s apart", {0.0f, 10, 3, 0.1f}, 1.0f, false, 1000, 0.5f, 30},
        {"a late burst, not yet due", {0.5f, 7, 1, 0.0f}, 1.0f, false, 1000, 0.4f, 0},
        {"a late burst, due", {0.5f, 7, 1, 0.0f}, 1.0f, false, 1000, 0.6f, 7},
        {"repeated each loop", {0.0f, 5, 1, 0.0f}, 0.5f, true, 1000, 1.2f, 15},
        {"once without looping", {0.0f, 5, 1, 0.0f}, 0.5f, false, 1000, 1.2f, 5},
        {"capped by the slots", {0.0f, 50, 1, 0.0f}, 1.0f, false, 20, 0.1f, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = MakeSystem(c.name);
        ps->main.duration = c.duration;
        ps->main.loop = c.loop;
        ps->main.maxParticles = c.maxParticles;
        ps->emission.bursts = {c.burst};
        ps->Play();
        RunSeconds(c.seconds);
        EXPECT_EQ(ps->GetParticleCount(), c.expected);
        // The cases share one scene, so a finished system is switched off to keep it from running
        // on through the cases that follow.
        ps->GetGameObject().SetActive(false);
    }

    ParticleSystem* rate = MakeSystem("rate");
    rate->emission.rateOverTime = 30.0f;
    // Five seconds keep the run inside one cycle, so the count is 30 per second times 1 s. The
    // tolerance of one allows for rounding in the summed frame times.
    rate->main.duration = 5.0f;
    rate->Play();
    RunSeconds(1.0f);
    EXPECT_NEAR(rate->GetParticleCount(), 30, 1);
}

TEST_F(ParticleTest, ParticlesDieWhenTheirLifetimeRunsOut) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 0.5f;
    ps->emission.bursts = {{0.0f, 10, 1, 0.0f}};
    ps->emission.rateOverTime = 0.0f;
    ps->Play();
    RunFrames(1);  // the burst is born at the end of this frame
    ASSERT_EQ(ps->GetParticleCount(), 10);
    // Particles born at the end of a frame have not aged yet, so the full lifetime is left.
    EXPECT_FLOAT_EQ(ps->GetParticles()[0].remainingLifetime, 0.5f);
    // 28 frames are 0.467 s, just short of the 0.5 s lifetime, and the 3 after them make 0.517 s.
    // The checks stay clear of frame 30, where float rounding would decide whether the particles
    // are still alive.
    RunFrames(28);
    EXPECT_EQ(ps->GetParticleCount(), 10);
    EXPECT_NEAR(ps->GetParticles()[0].remainingLifetime, 0.5f - 28 * kFrame, 1e-4f);
    RunFrames(3);
    EXPECT_EQ(ps->GetParticleCount(), 0);

    // Mixed lifetimes leave the long-lived ones.
    ParticleSystem* mixed = MakeSystem("mixed");
    mixed->main.startLifetime = {0.2f, 2.0f};
    // Emit adds particles without a Play, and the frames still age them. Lifetimes spread evenly
    // from 0.2 to 2.0 s leave about 1.0 / 1.8 of the 200, near 111, after one second, so the
    // bounds of 40 and 160 are wide enough not to depend on the seed.
    mixed->Emit(200);
    RunSeconds(1.0f);
    EXPECT_GT(mixed->GetParticleCount(), 40);
    EXPECT_LT(mixed->GetParticleCount(), 160);
    for (const Particle& p : mixed->GetParticles()) EXPECT_GT(p.startLifetime, 1.0f);
}

TEST_F(ParticleTest, OneShotEndsAfterItsDurationWhileALoopKeepsGoing) {
    ParticleSystem* once = MakeSystem("once");
    ParticleSystem* looping = MakeSystem("looping");
    for (ParticleSystem* ps : {once, looping}) {
        ps->main.startLifetime = 0.2f;
        ps->emission.rateOverTime = 20.0f;
        ps->Play();
    }
    // Set after Play but before the first frame, so the two systems share their first cycle and
    // part only when it ends at 1 s.
    looping->main.loop = true;
    RunSeconds(0.9f);
    EXPECT_TRUE(once->IsEmitting());
    EXPECT_FLOAT_EQ(once->GetTime(), looping->GetTime());
    // Now at 1.1 s: the one-shot stopped emitting at 1.0 s, but particles born in its last 0.2 s
    // are still alive. By 1.4 s those are gone too and it counts as stopped.
    RunSeconds(0.2f);
    EXPECT_FALSE(once->IsEmitting());
    EXPECT_TRUE(once->IsPlaying()) << "its last particles are still alive";
    EXPECT_NEAR(looping->GetTime(), 0.1f, 1e-3f) << "the loop started a new cycle";
    RunSeconds(0.3f);
    EXPECT_TRUE(once->IsStopped());
    EXPECT_EQ(once->GetParticleCount(), 0);
    RunSeconds(3.0f);
    EXPECT_TRUE(looping->IsEmitting());
    EXPECT_GT(looping->GetParticleCount(), 0);
}

TEST_F(ParticleTest, StopNotificationComesOnceAfterTheLastParticleDies) {
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 0.2f;
    ps->main.startLifetime = 1.0f;
    ps->main.stopAction = ParticleSystemStopAction::Callback;
    ps->emission.bursts = {{0.0f, 5, 1, 0.0f}};
    int calls = 0;
    // Starts at -1 so that a callback that never ran cannot pass for one that saw 0 particles.
    int countAtCall = -1;
    int frame = 0;
    int frameAtCall = -1;
    ps->onStopped = [&](ParticleSystem& s) {
        ++calls;
        countAtCall = s.GetParticleCount();
        // The loop below uses this same variable as its counter, so the callback records the frame
        // during which it was called.
        frameAtCall = frame;
    };
    ps->Play();
    int lastFrameWithParticles = -1;
    for (frame = 0; frame < 200; ++frame) {
        loop.RunFrame(kFrame);
        if (ps->GetParticleCount() > 0) lastFrameWithParticles = frame;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(countAtCall, 0);
    // The notification comes in the very frame that removes the last particle, not one later.
    // Emission ended long before, at 0.2 s, while the burst lives for 1 s.
    EXPECT_EQ(frameAtCall, lastFrameWithParticles + 1);
    EXPECT_FALSE(ps->IsPlaying());

    // Each play reports its own end; a stop of a loop waits for its particles.
    ps->main.loop = true;
    ps->Play();
    RunSeconds(0.5f);
    // A plain Stop ends emission only. The last burst came at about 0.4 s and lives until about
    // 1.4 s, so no call is due at 1.0 s and the second has come by 2.0 s.
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_GT(ps->GetParticleCount(), 0);
    RunSeconds(0.5f);
    EXPECT_EQ(calls, 1);
    RunSeconds(1.0f);
    EXPECT_EQ(calls, 2);

    // Stop and clear reports at the next frame; deactivation stops silently.
    ps->Play();
    RunFrames(2);
    // The particles go at once, but the third call is expected only after a frame has run, so code
    // that stops a system this way must not count on onStopped inside the call.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->GetParticleCount(), 0);
    RunFrames(1);
    EXPECT_EQ(calls, 3);
    ps->Play();
    RunFrames(2);
    ps->GetGameObject().SetActive(false);
    EXPECT_TRUE(ps->IsStopped());
    // With playOnAwake off, becoming active again does not restart the system, and the play cut
    // short by the deactivation is not reported later either.
    ps->GetGameObject().SetActive(true);
    RunSeconds(2.0f);
    EXPECT_EQ(calls, 3);

    // Without the Callback action the callback is not called; Disable switches the object off.
    ps->main.loop = false;
    // onStopped is still assigned here, so the unchanged count shows that the stop action decides
    // whether it is called.
    ps->main.stopAction = ParticleSystemStopAction::Disable;
    ps->Play();
    RunSeconds(2.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(ps->GetGameObject().ActiveSelf());
}

TEST_F(ParticleTest, RestartFromZeroReplaysTheBeginning) {
    ParticleSystem* ps = MakeSystem();
    ps->main.loop = true;
    ps->main.duration = 2.0f;
    // A range makes each particle draw its speed at random. Matching velocities after the restart
    // then show that the random sequence began again, not just the clock.
    ps->main.startSpeed = {1.0f, 3.0f};
    ps->emission.bursts = {{0.0f, 8, 1, 0.0f}};
    ps->Play();
    RunFrames(1);
    // Copied out by value, because the restart clears the system and fills it with new particles.
    std::vector<Particle> first(ps->GetParticles().begin(), ps->GetParticles().end());
    RunSeconds(0.7f);
    ASSERT_NEAR(ps->GetTime(), 0.7f + kFrame, 1e-3f);

    // A zero-length step with restart clears the particles, sets the time to 0 and leaves the
    // system paused. The burst due at time 0 is not born yet; it waits for the first frame after
    // Play.
    ps->Simulate(0.0f, true, true);
    EXPECT_EQ(ps->GetParticleCount(), 0);
    EXPECT_FLOAT_EQ(ps->GetTime(), 0.0f);
    EXPECT_TRUE(ps->IsPaused());
    RunFrames(3);
    EXPECT_EQ(ps->GetParticleCount(), 0) << "paused until played";
    ps->Play();
    RunFrames(1);
    ASSERT_EQ(ps->GetParticleCount(), 8);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(ps->GetParticles()[i].velocity, first[i].velocity) << i;
        EXPECT_EQ(ps->GetParticles()[i].position, first[i].position) << i;
    }

    // Simulate can also jump ahead: the burst, then 0.5 s of flight.
    ps->main.startSpeed = 2.0f;
    ps->shape.enabled = false;
    ps->Simulate(0.5f, true, true);
    ASSERT_EQ(ps->GetParticleCount(), 8);
    // With a fixed speed and no shape the particle flies straight along z. It is born at the end
    // of the first step and does not move in it, so 1/30 s of the jump is not flown: 2 * 0.4667 =
    // 0.933.
    EXPECT_NEAR(ps->GetParticles()[0].position.z, 2.0f * (0.5f - 1.0f / 30.0f), 1e-4f);
    EXPECT_NEAR(ps->GetTime(), 0.5f, 1e-4f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameRun) {
    // Lifetime, speed and size are ranges and the cone has an angle, so many random draws go into
    // each particle. One extra or missing draw would shift those that follow and show up in the
    // exact comparisons below.
    auto configure = [](ParticleSystem* ps, uint32_t seed) {
        ps->randomSeed = seed;
        ps->main.loop = true;
        ps->main.startLifetime = {0.3f, 1.5f};
        ps->main.startSpeed = {1.0f, 4.0f};
        ps->main.startSize = {0.1f, 0.5f};
        ps->main.gravityModifier = 0.5f;
        ps->emission.rateOverTime = 40.0f;
        ps->emission.bursts = {{0.1f, 12, 2, 0.2f}};
        ps->shape.angle = 30.0f;
        ps->Play();
    };
    ParticleSystem* a = MakeSystem("a");
    ParticleSystem* b = MakeSystem("b");
    ParticleSystem* c = MakeSystem("c");
    // The three systems advance side by side in the same frames. If they drew from one shared
    // random sequence, a and b would differ despite their equal seeds.
    configure(a, 7);
    configure(b, 7);
    configure(c, 8);
    b->GetTransform().SetPosition({5, 0, 0});  // local space: where it stands does not matter
    RunSeconds(2.0f);
    ASSERT_GT(a->GetParticleCount(), 20);
    ASSERT_EQ(a->GetParticleCount(), b->GetParticleCount());
    // Different counts already settle the question. This also protects the loop: c is indexed only
    // while cDiffers is false, which means it has as many particles as a.
    bool cDiffers = c->GetParticleCount() != a->GetParticleCount();
    for (int i = 0; i < a->GetParticleCount(); ++i) {
        const Particle& pa = a->GetParticles()[static_cast<size_t>(i)];
        const Particle& pb = b->GetParticles()[static_cast<size_t>(i)];
        EXPECT_EQ(pa.position, pb.position);
        EXPECT_EQ(pa.velocity, pb.velocity);
        EXPECT_EQ(pa.size, pb.size);
        EXPECT_EQ(pa.remainingLifetime, pb.remainingLifetime);
        if (!cDiffers && c->GetParticles()[static_cast<size_t>(i)].position != pa.position) cDiffers = true;
    }
    EXPECT_TRUE(cDiffers) << "another seed gives another run";
}

TEST_F(ParticleTest, SimulationSpaceGravityAndStartColour) {
    ParticleSystem* world = MakeSystem("world");
    ParticleSystem* local = MakeSystem("local");
    for (ParticleSystem* ps : {world, local}) {
        ps->shape.enabled = false;
        ps->main.gravityModifier = 1.0f;
        ps->main.startColor = {1, 0.5f, 0, 1};
        ps->GetTransform().SetPosition({10, 0, 0});
        ps->GetTransform().SetEulerAngles({0, 0, 90});
        ps->emission.bursts = {{0.0f, 1, 1, 0.0f}};
        ps->Play();
    }
    // Changed after Play but before the first frame, so it is in force when the particle is born.
    world->main.simulationSpace = ParticleSystemSimulationSpace::World;
    RunFrames(1);
    ASSERT_EQ(world->GetParticleCount(), 1);
    // The particle is born at the end of the frame, before gravity has moved it, so the positions
    // can be compared exactly: the object's place in world space, the origin in local space.
    EXPECT_EQ(world->GetParticles()[0].position, Vector3(10, 0, 0));
    EXPECT_EQ(local->GetParticles()[0].position, Vector3(0, 0, 0));
    EXPECT_EQ(world->GetParticles()[0].color, Color(1, 0.5f, 0, 1));
    RunSeconds(1.0f);
    // Gravity pulls down the world's y; the frame rolled 90 degrees has its x axis up, so
    // in local terms the pull is along -x.
    EXPECT_NEAR(world->GetParticles()[0].velocity.y, -9.81f, 0.01f);
    EXPECT_NEAR(local->GetParticles()[0].velocity.x, -9.81f, 0.01f);
    EXPECT_NEAR(local->GetParticles()[0].velocity.y, 0.0f, 1e-3f);

    // The start colour is read at birth: a new colour applies to the next play's particles.
    world->main.startColor = Color::White();
    // The restart removes the old particle, so index 0 below is certain to be one born with the
    // new colour.
    world->Simulate(0.0f, true, true);
    world->Play();
    RunFrames(1);
    EXPECT_EQ(world->GetParticles()[0].color, Color::White());
}

TEST_F(ParticleTest, PlayOnAwakeChildrenAndPause) {
    ParticleSystem* parent = MakeSystem("parent");
    ParticleSystem* child = MakeSystem("child", &parent->GetTransform());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    parent->Pause();
    EXPECT_TRUE(child->IsPaused());
    // No frame ran between Play and Pause, so the time is still 0 and a burst added now is still
    // due. It stays unborn through the five paused frames and comes in the first one after Play.
    child->emission.bursts = {{0.0f, 3, 1, 0.0f}};
    RunFrames(5);
    EXPECT_EQ(child->GetParticleCount(), 0);
    parent->Play();
    RunFrames(1);
    EXPECT_EQ(child->GetParticleCount(), 3);
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child->GetParticleCount(), 0);

    // A system that plays on awake starts in its first frame, with the fields set after
    // it was added, and again from the start each time its object becomes active.
    GameObject* fx = scene.CreateGameObject("auto");
    auto* ps = fx->AddComponent<ParticleSystem>();
    // The burst asks for 4, so a count of 3 shows that the limit written after AddComponent was
    // used for the automatic start.
    ps->main.maxParticles = 3;
    ps->emission.bursts = {{0.0f, 4, 1, 0.0f}};
    ps->emission.rateOverTime = 0.0f;
    EXPECT_FALSE(ps->IsPlaying());
    RunFrames(1);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->GetParticleCount(), 3);
    fx->SetActive(false);
    EXPECT_EQ(ps->GetParticleCount(), 0);
    fx->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(ps->GetParticleCount(), 3);
    // Stopped by hand before its first frame, it stays stopped.
    fx->SetActive(false);
    fx->SetActive(true);
    // Becoming active had a start waiting for the next frame; this Stop has to cancel it.
    ps->Stop();
    RunFrames(2);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(ps->GetParticleCount(), 0);
}

TEST_F(ParticleTest, FramesAllocateNothing) {
    ParticleSystem* ps = MakeSystem();
    ps->main.loop = true;
    ps->main.maxParticles = 50;
    ps->main.startLifetime = {0.2f, 0.6f};
    // 200 per second with a mean life of 0.4 s would keep about 80 alive, well over the 50 slots.
    // The counted frames therefore also cover births turned away by a full system.
    ps->emission.rateOverTime = 200.0f;
    ps->emission.bursts = {{0.0f, 10, 3, 0.05f}};
    int stops = 0;
    ps->main.stopAction = ParticleSystemStopAction::Callback;
    ps->onStopped = [&stops](ParticleSystem&) { ++stops; };
    ps->Play();
    RunFrames(2);  // first frames: pending starts settle
    testing_support::CountAllocations counter;
    // Two seconds cover two full cycles of the 1 s duration, so the loop's wrap and the repeated
    // bursts fall inside the count.
    RunFrames(120);
    ps->Simulate(0.0f, true, true);
    ps->Play();
    RunFrames(30);
    ps->Stop();
    // 60 frames outlast the longest lifetime of 0.6 s, so the last particle dies and the callback
    // runs while allocations are still counted. The restart above must not report a stop, hence
    // exactly one.
    RunFrames(60);
    EXPECT_EQ(counter.Stop(), 0);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(ps->GetParticleCount(), 0);
}

TEST_F(ParticleTest, SizeColourAndSpeedChangeOverEachParticlesLife) {
    ParticleSystem* ps = MakeSystem();
    ps->shape.enabled = false;
    ps->main.startLifetime = 1.0f;
    ps->main.startSpeed = 10.0f;
    ps->main.startSize = 2.0f;
    ps->main.startColor = {1.0f, 0.5f, 0.2f, 1.0f};
    // The two colours are factors on the start colour at birth and at death. Halfway, red is 1.0 *
    // 0.5 = 0.5, green stays 0.5 * 1 and alpha is 0.5; size goes from 2 to 2 * 0.5 = 1 in the same
    // way.
    ps->colorOverLifetime = {true, {1, 1, 1, 1}, {0, 1, 1, 0}};
    ps->sizeOverLifetime = {true, 1.0f, 0.0f};
    ps->limitVelocityOverLifetime = {true, 2.0f};
    ps->emission.bursts = {{0.0f, 1, 1, 0.0f}};
    ps->Play();
    RunFrames(1);
    ASSERT_EQ(ps->GetParticleCount(), 1);
    // Born this frame: the start looks.
    EXPECT_NEAR(ps->GetParticles()[0].size, 2.0f, 1e-4f);
    EXPECT_NEAR(ps->GetParticles()[0].color.a, 1.0f, 1e-4f);
    RunSeconds(0.5f);
    const Particle& half = ps->GetParticles()[0];
    EXPECT_NEAR(half.size, 1.0f, 0.05f);
    EXPECT_NEAR(half.color.r, 0.5f, 0.03f) << "red fades to 0 from the start colour's 1";
    EXPECT_NEAR(half.color.g, 0.5f, 1e-4f) << "a channel kept at 1 keeps the start colour";
    EXPECT_NEAR(half.color.a, 0.5f, 0.03f);
    // Drag 2: after half a second the speed is e^-1 of what it was.
    EXPECT_NEAR(half.velocity.Magnitude(), 10.0f * std::exp(-1.0f), 0.2f);
    EXPECT_LT(half.position.z, 10.0f * 0.5f) << "the drag slowed it down on its way";

    // Switched off, the looks are the start ones again for the next particles.
    ps->colorOverLifetime.enabled = false;
    ps->sizeOverLifetime.enabled = false;
    ps->Simulate(0.0f, true, true);
    ps->Play();
    RunSeconds(0.5f);
    // Half the life has passed here too, so the exact start values show that age no longer plays a
    // part.
    EXPECT_EQ(ps->GetParticles()[0].size, 2.0f);
    EXPECT_EQ(ps->GetParticles()[0].color, Color(1.0f, 0.5f, 0.2f, 1.0f));
}

TEST_F(ParticleTest, ABoxShapeEmitsInsideItsVolumeAlongZ) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startSpeed = 3.0f;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->shape.shapeType = ParticleSystemShapeType::Box;
    ps->shape.scale = {4.0f, 0.0f, 1.0f};
    ps->GetTransform().SetPosition({10.0f, 2.0f, 0.0f});
    ps->GetTransform().SetEulerAngles({0.0f, -90.0f, 0.0f});  // +z turned to -x
    ps->emission.bursts = {{0.0f, 50, 1, 0.0f}};
    ps->Play();
    RunFrames(1);
    ASSERT_EQ(ps->GetParticleCount(), 50);
    float minZ = 1e9f, maxZ = -1e9f;
    for (const Particle& p : ps->GetParticles()) {
        // The box's local x (4 long) lies along the world's z after the turn.
        EXPECT_NEAR(p.position.y, 2.0f, 1e-4f);
        // The box is 1 deep along its local z, which now lies on the world's x, giving 0.5 to
        // either side of 10. The bound is tight enough to need positions from the moment of birth:
        // one frame of travel at speed 3 would add 0.05.
        EXPECT_NEAR(p.position.x, 10.0f, 0.5f + 1e-4f);
        EXPECT_LE(std::abs(p.position.z), 2.0f + 1e-4f);
        EXPECT_NEAR(p.velocity.x, -3.0f, 1e-4f);
        minZ = std::min(minZ, p.position.z);
        maxZ = std::max(maxZ, p.position.z);
    }
    // The box is 4 long here, and 50 evenly spread births should reach close to both ends.
    EXPECT_GT(maxZ - minZ, 3.0f) << "spread over the box, not bunched";
}

TEST(StretchedParticleQuadTest, AStreakReachesBackAlongItsMotionAndFacesTheCamera) {
    const Vector3 right = Vector3::Right(), up = Vector3::Up();
    struct Case {
        const char* what;
        Vector3 velocity;
        Vector3 camera;
        Vector3 center, halfRight, halfUp;
    };
    // In the first case the half length is 2 / 2 + 0.5 / 2 = 1.25, and the centre lies 1 behind
    // the particle, opposite to its motion. A still particle has no direction to stretch along,
    // and one flying straight at the camera shows no length, so both fall back to the camera's
    // right and up at half the size, 0.25.
    const Case cases[] = {
        // Moving along -x at 40, seen from above: 40 * 0.05 = 2 long, plus half the size each end.
        {"across the view", {-40, 0, 0}, {0, 10, 0}, {1, 0, 0}, {0, 0, -0.25f}, {-1.25f, 0, 0}},
        {"still: a plain billboard", {0, 0, 0}, {0, 10, 0}, {0, 0, 0}, {0.25f, 0, 0}, {0, 0.25f, 0}},
        {"straight at the camera: a plain billboard",
         {0, 5, 0},
         {0, 10, 0},
         {0, 0, 0},
         {0.25f, 0, 0},
         {0, 0.25f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParticleQuadAxes q =
            StretchedParticleQuad({0, 0, 0}, c.velocity, 0.5f, 0.05f, c.camera, right, up);
        for (auto [got, want] :
             {std::pair{q.center, c.center}, std::pair{q.right, c.halfRight}, std::pair{q.up, c.halfUp}})
            EXPECT_LT((got - want).Magnitude(), 1e-4f) << got.x << " " << got.y << " " << got.z;
    }
    // Seen from the side the streak's width turns to face the camera, its length does not.
    const ParticleQuadAxes side =
        StretchedParticleQuad({0, 0, 0}, {-40, 0, 0}, 0.5f, 0.05f, {0, 0, -10}, right, up);
    // The width axis may point either way along y, so its sign is left out of the check. The
    // length axis must still follow the motion, exactly as in the view from above.
    EXPECT_NEAR(std::abs(side.right.y), 0.25f, 1e-4f);
    EXPECT_NEAR(side.up.x, -1.25f, 1e-4f);
}

TEST_F(ParticleTest, APreparedSystemHoldsItsOwnSizeAndItsFirstPlayAllocatesNothing) {
    // Set up after AddComponent (whose waking made the default slots), as effect
    // templates are, then prepared before the run.
    ParticleSystem* ps = MakeSystem();
    ps->main.maxParticles = 8;
    ps->emission.bursts = {{0.0f, 20, 1, 0.0f}};
    // Called after maxParticles is set, so the storage is made for 8 before the counting starts.
    // Changing the limit after this call would leave the slots prepared for the old number.
    ps->Prepare();
    RunFrames(2);
    testing_support::CountAllocations counter;
    // Restart followed by Play is the system's first run, and the burst of 20 is born inside the
    // counted frames. It meets 8 slots, so the extra 12 are dropped instead of growing the
    // storage.
    ps->Simulate(0.0f, true, true);
    ps->Play();
    RunFrames(2);
    EXPECT_EQ(counter.Stop(), 0);
    EXPECT_EQ(ps->GetParticleCount(), 8) << "no more than its slots";
}
