/*
 * Runs a particle effect on the CPU: a pool of particles is aged, moved and refilled by rate and
 * bursts. Update hands the frame time to Step, which runs Advance and then CheckStopped while the
 * state is Playing; the public controls change that state here and, on request, in the child
 * systems. Live particles fill the first m_Count slots of m_Particles, and their order changes as
 * others die. Advance and EmitOne only mark the looks stale, and ApplyLifetimeLooks works out
 * colour and size from age and clears the mark.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// A floor for the cycle length, so that each pass of the loop in EmitOverInterval can use up some
// time.
constexpr float kMinDuration = 1e-3f;
// Float sums may land just short of the cycle's end; within this margin the cycle counts as
// finished.
constexpr float kCycleEpsilon = 1e-6f;
constexpr float kSimulateStep = 1.0f / 30.0f;  // Simulate's sub-step: keeps long jumps accurate

uint32_t MixSeed(uint32_t seed) {
    // A seed spread over all bits (nearby seeds give unrelated streams); never zero,
    // which would stall the xorshift generator.
    uint32_t z = seed + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    return z != 0 ? z : 0x6D2B79F5u;
}
}  // namespace

// Visits the systems on all descendants, parents before their children, but not those on this
// object: callers handle themselves first. The callbacks must act on one system only, since the
// walk already reaches the deeper levels.
template <class Fn>
void ParticleSystem::ForEachInChildren(Fn&& fn) {
    // Recursion over the hierarchy; the calls made here run no user code, so the child
    // lists cannot change under the walk.
    struct Walker {
        Fn& fn;
        void Visit(Transform& t) {
            for (Transform* child : t.GetChildren()) {
                for (const auto& c : child->GetGameObject().GetComponents())
                    if (c->Is<ParticleSystem>()) fn(*static_cast<ParticleSystem*>(c.get()));
                Visit(*child);
            }
        }
    };
    Walker{fn}.Visit(GetTransform());
}

void ParticleSystem::Play(bool withChildren) {
    m_AutoPlayPending = false;
    PlaySelf();
    if (withChildren) ForEachInChildren([](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Pause(bool withChildren) {
    if (m_State == State::Playing) m_State = State::Paused;
    if (withChildren) ForEachInChildren([](ParticleSystem& ps) { ps.Pause(false); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    m_AutoPlayPending = false;
    StopSelf(behavior);
    if (withChildren) ForEachInChildren([behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    m_Count = 0;
    if (withChildren) ForEachInChildren([](ParticleSystem& ps) { ps.m_Count = 0; });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    m_AutoPlayPending = false;
    SimulateSelf(t, restart);
    if (withChildren) ForEachInChildren([t, restart](ParticleSystem& ps) { ps.SimulateSelf(t, restart); });
}

// Adds particles at once, whatever the emission settings. Those that find no free slot are
// dropped: with 95 of 100 slots in use, Emit(10) adds five. In a paused system they stay still
// until it resumes.
void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    if (m_State == State::Stopped) {
        // The particles must live out their time: run without emission until they die.
        EnsureCapacity();
        m_State = State::Playing;
        m_StopReported = false;
    }
    for (int i = 0; i < count && m_Count < static_cast<int>(m_Particles.size()); ++i) EmitOne();
}

// Resuming from a pause keeps the cycle time and the particles, and playing while already emitting
// changes nothing. Only a stopped system starts out empty.
void ParticleSystem::PlaySelf() {
    m_AutoPlayPending = false;
    switch (m_State) {
        case State::Paused:
            m_State = State::Playing;
            break;
        case State::Playing:
            // Still showing the particles of an ended emission: start a new cycle among them.
            if (!m_Emitting) {
                ResetToStart();
                m_Emitting = true;
            }
            break;
        case State::Stopped:
            m_Count = 0;
            ResetToStart();
            m_Emitting = true;
            m_State = State::Playing;
            m_StopReported = false;
            break;
    }
}

// Does not enter Stopped itself, even when it clears. The next Step finds no particles left and
// CheckStopped makes the change, so the stop action runs from there and not inside the caller's
// Stop.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    m_AutoPlayPending = false;
    if (m_State == State::Stopped) return;
    m_Emitting = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) m_Count = 0;
    // A stop ends a pause: what is left lives out its time and the stop is then reported.
    m_State = State::Playing;
}

// Moves the effect on by t seconds and leaves it paused there, so Update does not carry it further
// until Play. It calls Advance directly, so simulationSpeed does not apply and no stop action
// runs. A t of 0.05 becomes steps of about 0.033 and 0.017.
void ParticleSystem::SimulateSelf(float t, bool restart) {
    m_AutoPlayPending = false;
    if (restart || m_State == State::Stopped) {
        m_Count = 0;
        ResetToStart();
        m_Emitting = true;
        m_StopReported = false;
    }
    for (float left = std::max(t, 0.0f); left > 0.0f; left -= kSimulateStep)
        Advance(std::min(left, kSimulateStep));
    m_State = State::Paused;
}

// Reseeding makes each run with the same randomSeed draw the same numbers. Live particles are left
// alone, which lets PlaySelf begin a new cycle among them; callers that want none zero m_Count
// themselves.
void ParticleSystem::ResetToStart() {
    m_CycleTime = 0.0f;
    m_RateRemainder = 0.0f;
    m_Rng = MixSeed(randomSeed);
    EnsureCapacity();
}

void ParticleSystem::EnsureCapacity() {
    const size_t want = static_cast<size_t>(std::max(main.maxParticles, 0));
    if (m_Particles.size() == want) return;
    // Made anew rather than resized, so a smaller count also gives the memory back.
    m_Count = std::min(m_Count, static_cast<int>(want));
    std::vector<Particle> slots(want);
    std::copy_n(m_Particles.begin(), m_Count, slots.begin());
    m_Particles.swap(slots);
}

void ParticleSystem::Step(float dt) {
    if (m_State != State::Playing) return;
    Advance(dt * main.simulationSpeed);
    CheckStopped();
}

void ParticleSystem::Advance(float dt) {
    if (dt <= 0.0f) return;
    Vector3 gravity{0.0f, -kGravity * main.gravityModifier, 0.0f};
    // Local particles are stored in the object's frame, so world gravity is turned into that frame
    // to keep pulling down when the object is tilted.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = GetTransform().GetRotation().Inverse() * gravity;
    // Exponential decay gives the same drag however the time is split: a drag of 2 over half a
    // second keeps about 0.37 of the velocity, in one step or in ten.
    const float keep = limitVelocityOverLifetime.enabled
                           ? std::exp(-std::max(limitVelocityOverLifetime.drag, 0.0f) * dt)
                           : 1.0f;
    for (int i = 0; i < m_Count;) {
        Particle& p = m_Particles[static_cast<size_t>(i)];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) {
            p = m_Particles[static_cast<size_t>(--m_Count)];  // the last one takes the slot
            // The index stays put because the particle moved into this slot has not been aged yet.
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    m_LooksStale = true;
    // Emission comes after the movement, so new particles are neither aged nor moved in the step
    // that creates them.
    if (m_Emitting) EmitOverInterval(dt);
}

// Splits dt at the cycle ends so that bursts keep their place in each cycle. With a looping
// duration of 1, a cycle time of 0.9 and a dt of 0.3, it handles 0.1 up to the end and then 0.2 of
// the next cycle, where a burst at 0 fires again.
void ParticleSystem::EmitOverInterval(float dt) {
    const float duration = std::max(main.duration, kMinDuration);
    const int capacity = static_cast<int>(m_Particles.size());
    float left = dt;
    // Walks the cycles the interval crosses; the cap only guards against absurd inputs.
    for (int guard = 0; left > 0.0f && m_Emitting && guard < 100000; ++guard) {
        const float seg = std::clamp(duration - m_CycleTime, 0.0f, left);
        const float t0 = m_CycleTime;
        const float t1 = t0 + seg;
        if (emission.enabled) {
            // Bursts due in [t0, t1): a burst at 0 fires at the start of every cycle.
            for (const ParticleBurst& b : emission.bursts) {
                // Without an interval all repeats would fall on the same moment, so the burst
                // fires once.
                const int cycles = b.repeatInterval > 0.0f ? std::max(b.cycleCount, 1) : 1;
                for (int k = 0; k < cycles; ++k) {
                    const float at = b.time + static_cast<float>(k) * b.repeatInterval;
                    // The end is left out because the next segment starts there; counting it in
                    // both would fire the burst twice.
                    if (at >= t1) break;
                    if (at >= t0)
                        for (int i = 0; i < b.count && m_Count < capacity; ++i) EmitOne();
                }
            }
            // The fraction carries over between steps: at 10 per second and steps of 0.04 the sum
            // goes 0.4, 0.8, 1.2, which emits one and keeps 0.2.
            m_RateRemainder += std::max(emission.rateOverTime, 0.0f) * seg;
            const float whole = std::floor(m_RateRemainder);
            m_RateRemainder -= whole;
            // Limited while still a float, since a huge rate could exceed what an int holds.
            // Particles that do not fit are dropped, not owed.
            const int n = static_cast<int>(std::min(whole, static_cast<float>(capacity)));
            for (int i = 0; i < n && m_Count < capacity; ++i) EmitOne();
        }
        m_CycleTime = t1;
        left -= seg;
        if (m_CycleTime >= duration - kCycleEpsilon) {
            if (main.loop) {
                // Nothing is lost by restarting at zero, as the time beyond the end is still in
                // left.
                m_CycleTime = 0.0f;
            } else {
                m_CycleTime = duration;
                m_Emitting = false;
            }
        }
    }
}

// The order of the random draws is part of the result: moving or adding one changes how every
// seeded effect looks.
void ParticleSystem::EmitOne() {
    if (m_Count >= static_cast<int>(m_Particles.size())) return;
    const float lifetime = std::max(Sample(main.startLifetime), 0.0f);
    const float speed = Sample(main.startSpeed);
    const float size = Sample(main.startSize);
    Vector3 pos;
    Vector3 dir = Vector3::Forward();
    if (shape.enabled) {
        constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
        if (shape.shapeType == ParticleSystemShapeType::Cone) {
            // A point on the base disc; the farther out, the more the direction leans.
            const float frac = std::sqrt(Random01());
            const float around = kTwoPi * Random01();
            // The square root spreads points evenly over the disc's area. With an angle of 30, a
            // point on the rim leans 30 degrees and one at half the radius leans 15.
            const float lean = shape.angle * std::numbers::pi_v<float> / 180.0f * frac;
            const float r = shape.radius * frac;
            pos = {r * std::cos(around), r * std::sin(around), 0.0f};
            dir = {std::cos(around) * std::sin(lean), std::sin(around) * std::sin(lean), std::cos(lean)};
        } else if (shape.shapeType == ParticleSystemShapeType::Box) {
            pos = {shape.scale.x * (Random01() - 0.5f), shape.scale.y * (Random01() - 0.5f),
                   shape.scale.z * (Random01() - 0.5f)};
        } else {
            // An even z and an even angle around it give directions spread evenly over a sphere.
            // The start point lies along the same direction, so particles fly straight out from
            // the centre.
            const float z = 2.0f * Random01() - 1.0f;
            const float around = kTwoPi * Random01();
            const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {s * std::cos(around), s * std::sin(around), z};
            pos = dir * (shape.radius * Random01());
        }
    }
    Vector3 velocity = dir * speed;
    // World particles are placed once, at birth, so moving the object later does not drag them
    // along. The velocity is only rotated.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        pos = GetTransform().TransformPoint(pos);
        velocity = GetTransform().GetRotation() * velocity;
    }
    Particle& p = m_Particles[static_cast<size_t>(m_Count++)];
    p.position = pos;
    p.velocity = velocity;
    p.startColor = main.startColor;
    p.startSize = size;
    p.startLifetime = lifetime;
    p.remainingLifetime = lifetime;
    m_LooksStale = true;
}

// Works from the start values rather than the last result, so repeated calls do not compound the
// fade or the scaling.
void ParticleSystem::ApplyLifetimeLooks() const {
    m_LooksStale = false;
    for (int i = 0; i < m_Count; ++i) {
        Particle& p = m_Particles[static_cast<size_t>(i)];
        // Age runs from 0 at birth to 1 at death: 1 second left of 4 gives 0.75, and a size going
        // from 1 to 0 is then a quarter. A zero lifetime counts as 1 to avoid the division.
        const float age = p.startLifetime > 0.0f
                              ? std::clamp(1.0f - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f)
                              : 1.0f;
        p.color = p.startColor;
        if (colorOverLifetime.enabled) {
            const Color& a = colorOverLifetime.start;
            const Color& b = colorOverLifetime.end;
            p.color = {p.startColor.r * (a.r + (b.r - a.r) * age), p.startColor.g * (a.g + (b.g - a.g) * age),
                       p.startColor.b * (a.b + (b.b - a.b) * age),
                       p.startColor.a * (a.a + (b.a - a.a) * age)};
        }
        p.size = p.startSize;
        if (sizeOverLifetime.enabled)
            p.size *= sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * age;
    }
}

// Ends the run once emission is over and the last particle is gone. State and flag are set before
// the action, so an onStopped handler that calls Play starts a new run that nothing here
// overwrites.
void ParticleSystem::CheckStopped() {
    if (m_State != State::Playing || m_Emitting || m_Count > 0) return;
    m_State = State::Stopped;
    if (m_StopReported) return;
    m_StopReported = true;
    switch (main.stopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            GetGameObject().SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            GetScene().Destroy(&GetGameObject());
            break;
        case ParticleSystemStopAction::Callback:
            if (onStopped) onStopped(*this);
            break;
    }
}

float ParticleSystem::Random01() {
    m_Rng ^= m_Rng << 13;
    m_Rng ^= m_Rng >> 17;
    m_Rng ^= m_Rng << 5;
    // The top 24 bits fit a float exactly, so the result lies in 0..1 and never reaches 1.
    return static_cast<float>(m_Rng >> 8) * (1.0f / 16777216.0f);
}

// A fixed value draws no random number, so turning it into a range shifts all later draws.
float ParticleSystem::Sample(const ParticleRange& r) {
    if (r.min == r.max) return r.min;
    return r.min + (r.max - r.min) * Random01();
}

void ParticleSystem::Awake() {
    EnsureCapacity();
}

// Starting waits for the first Update, so a Play, Stop or Simulate called before then takes
// precedence by clearing the flag.
void ParticleSystem::OnEnable() {
    m_AutoPlayPending = true;
}

// Goes straight to Stopped without CheckStopped, so disabling does not trigger the stop action.
void ParticleSystem::OnDisable() {
    m_State = State::Stopped;
    m_Emitting = false;
    m_Count = 0;
    m_StopReported = true;
    m_AutoPlayPending = false;
}

void ParticleSystem::Update() {
    if (m_AutoPlayPending) {
        m_AutoPlayPending = false;
        // Played before Step, so the effect already emits for this frame's time.
        if (main.playOnAwake && m_State == State::Stopped) PlaySelf();
    }
    Step(GetScene().GetTime().GetDeltaTime());
}

}  // namespace engine
