/*
 * Builds and runs a timed particle show that is controlled only by switching its object on and
 * off. Build makes the systems once and leaves the root inactive, and Awake gathers them into
 * m_Systems. Each switching on places the root ahead of the current car and clears m_Started; the
 * first Update after that restarts every system. Later updates wait until none is alive and then
 * switch the object off, which leaves it ready for the next time.
 */
#include "game/fx/StageConfetti.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameRoot.h"
#include "game/fx/FxLooks.h"

namespace CarGame {

namespace {

using Shape = engine::ParticleSystemShapeType;

constexpr std::array<engine::Color, 5> kConfettiColors{{{1.0f, 0.3f, 0.45f, 1.0f},
                                                        {1.0f, 0.85f, 0.2f, 1.0f},
                                                        {0.3f, 0.85f, 1.0f, 1.0f},
                                                        {0.55f, 1.0f, 0.4f, 1.0f},
                                                        {0.8f, 0.45f, 1.0f, 1.0f}}};

// One burst: its place relative to the root, its colour, and the seconds from the start of the
// show until it goes off.
struct Firework {
    engine::Vector3 at;
    engine::Color color;
    float time;
};
constexpr std::array<Firework, 3> kFireworks{{{{5.0f, 3.5f, 2.2f}, {1.0f, 0.75f, 0.3f, 1.0f}, 0.1f},
                                              {{6.0f, 4.2f, -2.0f}, {1.0f, 0.4f, 0.75f, 1.0f}, 0.8f},
                                              {{4.0f, 4.8f, 0.3f}, {0.4f, 0.9f, 1.0f, 1.0f}, 1.5f}}};

}  // namespace

engine::GameObject* StageConfetti::Build(engine::Scene& scene, engine::Transform* parent) {
    // Made awake, then switched off: its systems' slots exist before the finish.
    engine::GameObject* root = scene.CreateGameObject("StageConfetti", parent);
    // Counts up through both loops, 111 to 115 for the confetti and 116 to 118 for the fireworks,
    // so no two systems share a random sequence.
    uint32_t seed = 111;
    for (const engine::Color& c : kConfettiColors) {
        engine::GameObject* go = scene.CreateGameObject("Confetti", &root->GetTransform());
        go->GetTransform().SetLocalPosition({0.0f, 3.0f, 0.0f});
        // The turn also lays the emitting box flat: its 7 stays along x, its 5 runs along z and
        // its 0.5 becomes the height.
        go->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // thrown downward
        // One system per colour. Emission lasts 3 seconds and a piece lives up to 3 more, so the
        // confetti ends about 6 seconds in, well after the last firework.
        FxLooks::AddSystem(*go, {.name = "Confetti",
                                 .blend = FxBlend::Matter,
                                 .sprite = FxSprite::Square,
                                 .color = c,
                                 .burst = 6,
                                 .rate = 7.0f,
                                 .duration = 3.0f,
                                 .lifetime = {2.2f, 3.0f},
                                 .speed = {0.5f, 1.5f},
                                 .size = {0.06f, 0.12f},
                                 .gravity = 0.12f,
                                 .drag = 0.8f,
                                 .shape = Shape::Box,
                                 .box = {7.0f, 5.0f, 0.5f},
                                 .colorEnd = {1.0f, 1.0f, 1.0f, 0.0f},
                                 .sizeEnd = 0.7f,
                                 .seed = seed++});
    }
    for (const Firework& f : kFireworks) {
        engine::GameObject* go = scene.CreateGameObject("Firework", &root->GetTransform());
        go->GetTransform().SetLocalPosition(f.at);
        // The duration of 2 seconds must stay above the latest time in kFireworks, 1.5, because a
        // system that does not loop emits nothing after its duration.
        engine::ParticleSystem* ps = FxLooks::AddSystem(*go, {.name = "Firework",
                                                              .color = f.color,
                                                              .burst = 30,
                                                              .duration = 2.0f,
                                                              .lifetime = {0.8f, 1.2f},
                                                              .speed = {3.5f, 5.0f},
                                                              .size = {0.07f, 0.11f},
                                                              .gravity = 0.25f,
                                                              .drag = 1.6f,
                                                              .radius = 0.1f,
                                                              .colorEnd = {1.0f, 0.6f, 0.5f, 0.0f},
                                                              .stretched = true,
                                                              .lengthScale = 0.06f,
                                                              .seed = seed++});
        // AddSystem puts the burst at time 0; this moves it to the firework's own moment. The
        // entry exists because the look asks for 30 particles.
        ps->emission.bursts[0].time = f.time;
    }
    // Added after the children, since Awake collects their systems and finds only those that exist
    // by then.
    root->AddComponent<StageConfetti>();
    root->SetActive(false);
    return root;
}

void StageConfetti::Awake() {
    GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(m_Systems, true);
}

// With the car at x = 40 the root goes to 42.5, and the first firework, 5 further on, bursts at
// 47.5. Without a car the root stays where it was.
void StageConfetti::OnEnable() {
    const GameRoot* root = GameRoot::Instance();
    const CarEntity* car =
        root != nullptr && root->m_CarCtrl != nullptr ? root->m_CarCtrl->m_CurCarEntify : nullptr;
    if (car != nullptr)
        GetTransform().SetPosition(car->GetTransform().GetPosition() +
                                   engine::Vector3{kAheadOfCar, 0.0f, 0.0f});
    m_Started = false;
}

bool StageConfetti::IsPlaying() const {
    return std::any_of(m_Systems.begin(), m_Systems.end(),
                       [](const engine::ParticleSystem* ps) { return ps->IsAlive(); });
}

void StageConfetti::Update() {
    // Started here, after the systems woke with the object (their OnEnable comes after
    // this one's when they are children).
    if (!m_Started) {
        // OnEnable clears this flag, so the systems are started once for each time the object is
        // switched on.
        m_Started = true;
        for (engine::ParticleSystem* ps : m_Systems) {
            ps->Simulate(0.0f, false, true);
            ps->Play(false);
        }
        // The check for the end waits for the next update, so the object is not switched off in
        // the frame that starts it.
        return;
    }
    if (!IsPlaying()) GetGameObject().SetActive(false);
}

}  // namespace CarGame
