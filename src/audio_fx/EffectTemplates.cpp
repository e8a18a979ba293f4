/*
 * Builds the screen effects in code. RegisterEffectTemplates describes each as a list of
 * SystemLook records, and MakeEffect packs them into a prefab whose build function creates the
 * objects later, so registering makes none. AddSystem turns a record into a particle system with
 * its renderer, and an EffectPlayer on the root collects the systems to sort and restart them. The
 * address and the player's kind must come from the same enum value.
 */
#include "audio_fx/EffectTemplates.h"

#include <memory>
#include <string>

#include "audio_fx/EffectPlayer.h"
#include "audio_fx/EffectsMgr.h"
#include "audio_fx/ParticleSystemEvents.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace CarGame {

namespace {

using Kind = GlobalEnum::EffectsType;

// One additive particle material per tint, shared by every copy of the template.
std::shared_ptr<engine::Material> Glow(const engine::Color& tint) {
    auto material = std::make_shared<engine::Material>("Particles/Additive", "EffectGlow");
    material->renderQueue = engine::Material::kTransparentQueue;
    material->SetColor("_TintColor", tint);
    return material;
}

// A field left out of a record keeps the default given here, so Motes loops, emits from a sphere
// and is capped at 100 particles. The records use designated initialisers, which C++ wants in
// declaration order, so reordering these fields can break them.
struct SystemLook {
    std::string name;
    bool loop = true;
    float duration = 2.0f;
    engine::ParticleRange lifetime = 1.0f;
    engine::ParticleRange speed = 1.0f;
    engine::ParticleRange size = 0.5f;
    engine::Color color = engine::Color::White();
    float rate = 10.0f;
    int burst = 0;  // particles at time 0
    engine::ParticleSystemShapeType shape = engine::ParticleSystemShapeType::Sphere;
    float radius = 1.0f;
    int maxParticles = 100;
};

engine::ParticleSystem* AddSystem(engine::GameObject& go, const SystemLook& look,
                                  const std::shared_ptr<engine::Material>& material) {
    auto* system = go.AddComponent<engine::ParticleSystem>();
    // Activating the object does not start the system through this setting; EffectPlayer::Play
    // starts it when called without isLoop.
    system->main.playOnAwake = false;
    system->main.loop = look.loop;
    system->main.duration = look.duration;
    system->main.startLifetime = look.lifetime;
    system->main.startSpeed = look.speed;
    system->main.startSize = look.size;
    system->main.startColor = look.color;
    system->main.maxParticles = look.maxParticles;
    // Particles already emitted stay where they are when the player moves the object to a new
    // position.
    system->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    system->emission.rateOverTime = look.rate;
    if (look.burst > 0) system->emission.bursts.push_back({0.0f, look.burst, 1, 0.01f});
    system->shape.shapeType = look.shape;
    system->shape.radius = look.radius;
    auto* renderer = go.AddComponent<engine::ParticleSystemRenderer>();
    renderer->SetSharedMaterial(material);
    // The sorting order that EffectPlayer sets later ranks the system within this layer.
    renderer->sortingLayerName = "Effect";
    return system;
}

// The root carries the player (and the first system); further systems are children.
engine::Prefab MakeEffect(Kind kind, const std::string& name, std::vector<SystemLook> looks,
                          bool endsItself) {
    engine::Prefab prefab;
    prefab.name = name;
    // The records are moved into the closure because the build function outlives this call. It
    // only reads them, so one prefab can be built repeatedly from the same values.
    prefab.build = [kind, looks = std::move(looks), endsItself](engine::GameObject& root) {
        auto* player = root.AddComponent<EffectPlayer>();
        player->EffectsType = kind;
        for (size_t i = 0; i < looks.size(); ++i) {
            engine::GameObject* go = &root;
            // The first record goes on the root and its name is not used; later ones get a child
            // object of that name. For MusicLoadingFx, Glow sits on the root and Sparks on a
            // child.
            if (i > 0) go = root.GetScene().CreateGameObject(looks[i].name, &root.GetTransform());
            player->m_ParticleList.push_back(AddSystem(*go, looks[i], Glow(looks[i].color)));
        }
        // A one-shot effect switches itself off when its first system has finished.
        if (endsItself) root.AddComponent<ParticleSystemEvents>();
    };
    return prefab;
}

}  // namespace

void RegisterEffectTemplates(engine::AssetLoader& loader) {
    const engine::Color blue{0.45f, 0.75f, 1.0f, 1.0f};
    const engine::Color pink{1.0f, 0.45f, 0.8f, 1.0f};
    const engine::Color amber{1.0f, 0.7f, 0.2f, 1.0f};
    const engine::Color white{1.0f, 1.0f, 1.0f, 0.8f};

    // About 16 x 1.5 = 24 Glow and 24 x 1.2 = 29 Sparks particles live at once at most, well under
    // the default cap of 100. Both loop, so nothing here ends the effect.
    loader.RegisterTemplate(EffectsMgr::AddressOf(Kind::MusicLoadingFx),
                            MakeEffect(Kind::MusicLoadingFx, "MusicLoadingFx",
                                       {{.name = "Glow",
                                         .lifetime = 1.5f,
                                         .speed = 0.3f,
                                         .size = {0.8f, 1.4f},
                                         .color = blue,
                                         .rate = 16.0f,
                                         .radius = 1.5f},
                                        {.name = "Sparks",
                                         .lifetime = {0.6f, 1.2f},
                                         .speed = {1.0f, 2.0f},
                                         .size = {0.05f, 0.15f},
                                         .color = white,
                                         .rate = 24.0f,
                                         .radius = 0.5f}},
                                       false));
    // Slow and long-lived: 6 motes a second, each living up to 5 seconds, keep at most about 30 in
    // view.
    loader.RegisterTemplate(EffectsMgr::AddressOf(Kind::Home), MakeEffect(Kind::Home, "HomeFx",
                                                                          {{.name = "Motes",
                                                                            .duration = 4.0f,
                                                                            .lifetime = {3.0f, 5.0f},
                                                                            .speed = {0.1f, 0.4f},
                                                                            .size = {0.1f, 0.3f},
                                                                            .color = pink,
                                                                            .rate = 6.0f,
                                                                            .radius = 4.0f}},
                                                                          false));
    // The 30 particles at time 0 come on top of the steady 12 a second.
    loader.RegisterTemplate(EffectsMgr::AddressOf(Kind::Energy),
                            MakeEffect(Kind::Energy, "EnergyFx",
                                       {{.name = "Burst",
                                         .duration = 1.0f,
                                         .lifetime = {0.4f, 0.8f},
                                         .speed = {3.0f, 5.0f},
                                         .size = {0.1f, 0.25f},
                                         .color = amber,
                                         .rate = 12.0f,
                                         .burst = 30,
                                         .shape = engine::ParticleSystemShapeType::Cone,
                                         .radius = 0.3f}},
                                       false));
    // With rate 0 the burst is the only source of particles, and maxParticles must not fall below
    // it (16 and 16 here) or some would be missing. Each flies 2.0 x 0.35 = 0.7 units. Switching
    // itself off relies on loop being false, since a looping system does not finish.
    loader.RegisterTemplate(EffectsMgr::AddressOf(Kind::UiClick), MakeEffect(Kind::UiClick, "UiClickFx",
                                                                             {{.name = "Ripple",
                                                                               .loop = false,
                                                                               .duration = 0.3f,
                                                                               .lifetime = 0.35f,
                                                                               .speed = 2.0f,
                                                                               .size = 0.12f,
                                                                               .color = white,
                                                                               .rate = 0.0f,
                                                                               .burst = 16,
                                                                               .radius = 0.05f,
                                                                               .maxParticles = 16}},
                                                                             true));
}

}  // namespace CarGame
