#include "game/car/CarFxTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/car/CarCtrl.h"
#include "game/props/FxEntity.h"

namespace CarGame {

engine::Prefab CarFxTemplates::Burst(const char* name, engine::Color color, int count, float lifetime, float speed) {
    return engine::Prefab{name, [=](engine::GameObject& root) {
                              auto* ps = root.AddComponent<engine::ParticleSystem>();
                              ps->main.duration = lifetime;
                              ps->main.loop = false;
                              ps->main.startLifetime = engine::ParticleRange(lifetime * 0.6f, lifetime);
                              ps->main.startSpeed = engine::ParticleRange(speed * 0.5f, speed);
                              ps->main.startSize = engine::ParticleRange(0.1f, 0.25f);
                              ps->main.startColor = color;
                              ps->main.gravityModifier = 0.3f;
                              ps->main.maxParticles = count;
                              ps->main.playOnAwake = false;
                              ps->emission.rateOverTime = 0.0f;
                              ps->emission.bursts = {engine::ParticleBurst{0.0f, count, 1, 0.01f}};
                              ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
                              ps->shape.radius = 0.2f;
                              auto* fx = root.AddComponent<FxEntity>();
                              fx->m_Par = ps;
                          }};
}

void CarFxTemplates::Assign(CarCtrl& ctrl) {
    ctrl.m_CommonNoteFx = Burst("CommonNoteFx", {0.3f, 0.9f, 1.0f, 1.0f}, 12, 0.15f, 4.0f);
    ctrl.m_GoldFx = Burst("GoldFx", {1.0f, 0.82f, 0.2f, 1.0f}, 20, 0.6f, 3.5f);
    ctrl.m_DieFx = Burst("DieFx", {1.0f, 0.35f, 0.1f, 1.0f}, 48, 1.2f, 5.0f);
    ctrl.m_BoomFx = Burst("BoomFx", {0.9f, 0.9f, 0.9f, 1.0f}, 32, 0.8f, 6.0f);
}

}  // namespace CarGame
