// A simple particle system that simulates with or without a renderer: particles are born
// by rate and by bursts over a cycle of `duration` seconds (repeated when looping), fly
// with their start speed under gravity (slowed by drag), change size and colour over
// their lifetime, and die when their lifetime runs out. Everything
// random comes from the system's own generator seeded by `randomSeed`, so a run repeats
// exactly. Particles live in an array of main.maxParticles slots made before play; the
// frame step allocates nothing.
//
// States: stopped -> Play -> playing (emitting, then, once emission ends or Stop is
// called, only its remaining particles) -> stopped again when the last particle has died.
// At that moment, once per play, main.stopAction runs (Callback: onStopped is called).
// Deactivating the object stops and clears the system without that notification. With
// main.playOnAwake it starts by itself in its first frame after becoming active (so the
// fields can still be set after AddComponent), unless it was played, stopped or
// simulated by hand first.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSystemShapeType { Cone, Sphere, Box };

// A value picked uniformly between min and max for each particle (a constant when equal).
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr ParticleRange() = default;
    // Implicit on purpose: `startSpeed = 5.0f` reads as the constant range it is.
    // NOLINTNEXTLINE(google-explicit-constructor)
    constexpr ParticleRange(float constant) : min(constant), max(constant) {}
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

// `count` particles at `time` seconds into each cycle, repeated cycleCount times every
// repeatInterval seconds (within the cycle).
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycleCount = 1;
    float repeatInterval = 0.01f;
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    Color color;        // now: the start colour times the colour over lifetime
    float size = 1.0f;  // now: the start size times the size over lifetime
    Color startColor;
    float startSize = 1.0f;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
};

class ParticleSystem : public Component {
public:
    static constexpr float kGravity = 9.81f;

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        ParticleRange startLifetime = 5.0f;
        ParticleRange startSpeed = 5.0f;
        ParticleRange startSize = 1.0f;
        Color startColor = Color::White();  // read at each particle's birth: set it before a play
        float gravityModifier = 0.0f;       // times 9.81 m/s^2 down the world's y
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1.0f;
        bool playOnAwake = true;
        int maxParticles = 1000;  // the slots are (re)made, to this size exactly, when a play starts
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.0f;              // cone: the widest angle from local +z, degrees
        float radius = 1.0f;              // cone: base radius; sphere: radius
        Vector3 scale{1.0f, 1.0f, 1.0f};  // box: its size, centred on the object; particles fly along +z
    };
    // Linear over each particle's life, from start (at birth) to end (at death).
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::White();  // multiplies the start colour
        Color end = Color::White();
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1.0f;  // multiplies the start size
        float end = 1.0f;
    };
    // A burst that flies out fast and then hangs: the speed falls by the fraction drag
    // every second (v' = -drag * v).
    struct LimitVelocityOverLifetimeModule {
        bool enabled = false;
        float drag = 0.0f;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    LimitVelocityOverLifetimeModule limitVelocityOverLifetime;
    uint32_t randomSeed = 1;
    // Called once when a play has ended and its last particle died, with main.stopAction
    // Callback.
    std::function<void(ParticleSystem&)> onStopped;

    // withChildren: the same call on every particle system in the object's children.
    // Starts playing; a paused system resumes where it was; one still playing keeps on.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Ends emission; its particles live out their lifetimes unless the behaviour clears them.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every particle at once.
    void Clear(bool withChildren = true);
    // Advances by t seconds at once (from time 0 with a fresh generator when restart is
    // set) and leaves the system paused there: Simulate(0, true, true) then Play() is a
    // restart from the beginning.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    // Emits count particles now; a stopped system runs until they have died.
    void Emit(int count);
    // Makes the particle slots for main.maxParticles now, as a play would: a system set
    // up after it was added holds just what it needs, made before its first play.
    void Prepare() { EnsureCapacity(); }

    // Running: emitting or with particles still alive, and not paused.
    bool IsPlaying() const { return m_State == State::Playing; }
    bool IsPaused() const { return m_State == State::Paused; }
    bool IsStopped() const { return m_State == State::Stopped; }
    bool IsEmitting() const { return m_Emitting; }
    // Emitting or with particles alive (paused or not).
    bool IsAlive() const { return m_Emitting || m_Count > 0; }
    int GetParticleCount() const { return m_Count; }
    // Seconds into the current cycle.
    float GetTime() const { return m_CycleTime; }
    // The live particles, for a renderer. Their colour and size for their age are worked
    // out here, when someone looks, not at every step (headless runs never look).
    std::span<const Particle> GetParticles() const {
        if (m_LooksStale) ApplyLifetimeLooks();
        return {m_Particles.data(), static_cast<size_t>(m_Count)};
    }

    // Advances a playing system by dt seconds of scene time (times main.simulationSpeed).
    // The scene calls it through Update; public for stepping by hand.
    void Step(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };

    template <class Fn>
    void ForEachInChildren(Fn&& fn);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void SimulateSelf(float t, bool restart);
    void ResetToStart();
    void EnsureCapacity();
    void Advance(float dt);
    void EmitOverInterval(float dt);
    void EmitOne();
    // The live particles' colour and size for their age.
    void ApplyLifetimeLooks() const;
    void CheckStopped();
    float Random01();
    float Sample(const ParticleRange& r);

    // Mutable for the looks worked out when the particles are read.
    mutable std::vector<Particle> m_Particles;
    mutable bool m_LooksStale = false;
    int m_Count = 0;
    State m_State = State::Stopped;
    bool m_Emitting = false;
    bool m_StopReported = true;
    bool m_AutoPlayPending = false;
    float m_CycleTime = 0.0f;
    float m_RateRemainder = 0.0f;
    uint32_t m_Rng = 1;
};

}  // namespace engine
