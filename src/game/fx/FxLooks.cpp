/*
 * Turns plain look descriptions into particle systems, and lists of looks into prefabs that build
 * one object per look. AddSystem copies a look into a system and its renderer, taking the particle
 * limit from Capacity and the drawing from Material, which in turn asks SpriteTexture for the
 * picture. Pictures and materials live in function statics, so a change made to one of them shows
 * in every effect that uses it. OneShot defers all of this to a builder function that the prefab
 * carries, and hands the first system to an FxEntity.
 */
#include "game/fx/FxLooks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Texture.h"
#include "game/props/FxEntity.h"

namespace CarGame {

namespace {

constexpr int kSpriteSize = 32;

// A white picture whose alpha is shape(dx, dy), dx and dy from -1 to 1 across it.
template <class Shape>
std::shared_ptr<engine::Texture> MakeSprite(const char* name, Shape shape) {
    // The picture is white throughout, even where alpha is 0, so only the alpha shapes it and
    // blending between texels brings no dark fringe.
    auto tex = std::make_shared<engine::Texture>();
    tex->name = name;
    tex->width = tex->height = kSpriteSize;
    tex->pixels.resize(kSpriteSize * kSpriteSize * 4);
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) {
            // Samples texel centres, so the picture is symmetric: x = 0 gives -0.96875 and x = 31
            // gives 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / (kSpriteSize * 0.5f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (kSpriteSize * 0.5f) - 1.0f;
            const float a = std::clamp(shape(dx, dy), 0.0f, 1.0f);
            uint8_t* p = &tex->pixels[static_cast<size_t>((y * kSpriteSize + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(255.0f * a));
        }
    return tex;
}

}  // namespace

// The four pictures are painted on the first call, whichever sprite it asks for, and kept for the
// rest of the program.
std::shared_ptr<engine::Texture> FxLooks::SpriteTexture(FxSprite sprite) {
    static const std::shared_ptr<engine::Texture> square = MakeSprite("FxSquare", [](float dx, float dy) {
        // Alpha is full until 0.875 of the way out and reaches 0 at the edge; the outermost texel,
        // at 0.96875, gets 0.25.
        return (1.0f - std::max(std::abs(dx), std::abs(dy))) * 8.0f;  // hard-edged, a little soft
    });
    static const std::shared_ptr<engine::Texture> ring = MakeSprite("FxRing", [](float dx, float dy) {
        const float r = std::sqrt(dx * dx + dy * dy);
        // Brightest at radius 0.8 and gone 1/7 to either side, from about 0.66 to 0.94, so the
        // band never touches the picture's border.
        return 1.0f - std::abs(r - 0.8f) * 7.0f;
    });
    static const std::shared_ptr<engine::Texture> star = MakeSprite("FxStar", [](float dx, float dy) {
        // A four-pointed twinkle: two thin crossing rays over a small bright core.
        const float rays = std::max(1.0f - std::abs(dx) * 12.0f - std::abs(dy) * 1.1f,
                                    1.0f - std::abs(dy) * 12.0f - std::abs(dx) * 1.1f);
        const float core = 1.0f - std::sqrt(dx * dx + dy * dy) * 3.0f;
        return std::max(rays, core);
    });
    static const std::shared_ptr<engine::Texture> pad = MakeSprite("FxPad", [](float dx, float dy) {
        // Each axis is full over its inner two thirds and ramps down over the last third; the
        // product softens the corners as well.
        return std::min(1.0f, (1.0f - std::abs(dx)) * 3.0f) * std::min(1.0f, (1.0f - std::abs(dy)) * 3.0f);
    });
    switch (sprite) {
        case FxSprite::Pad:
            return pad;
        case FxSprite::Dot:
            return nullptr;  // the renderer's own soft dot
        case FxSprite::Square:
            return square;
        case FxSprite::Ring:
            return ring;
        case FxSprite::Star:
            return star;
    }
    return nullptr;
}

std::shared_ptr<engine::Material> FxLooks::Material(FxBlend blend, FxSprite sprite) {
    // Indexed by the enum values, so a new blend or sprite needs a larger array here.
    static std::shared_ptr<engine::Material> cache[2][5];
    // A reference into the cache: assigning m below fills the slot for the next caller.
    auto& m = cache[static_cast<int>(blend)][static_cast<int>(sprite)];
    if (m) return m;
    m = std::make_shared<engine::Material>(
        blend == FxBlend::Light ? "Particles/Additive" : "Particles/Alpha Blended", "LevelFx");
    m->renderQueue = engine::Material::kTransparentQueue;
    // The particle shaders double the tint: half grey draws the particles' own colours.
    m->SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 0.5f});
    if (auto tex = SpriteTexture(sprite)) m->SetTexture("_MainTex", std::move(tex));
    return m;
}

// Sums the burst, what the rate emits within one longest lifetime, and one spare. A system that
// does not loop stops emitting after its duration, so the shorter of the two counts: burst 6, rate
// 7, duration 3 and lifetime up to 3 give 6 + 21 + 1 = 28.
int FxLooks::Capacity(const FxSystemLook& look) {
    const float longest = std::max(look.lifetime.min, look.lifetime.max);
    const float cycle = look.loop ? longest : std::min(longest, std::max(look.duration, 0.0f));
    return std::max(1, look.burst + static_cast<int>(std::ceil(look.rate * cycle)) + 1);
}

engine::ParticleSystem* FxLooks::AddSystem(engine::GameObject& go, const FxSystemLook& look) {
    auto* ps = go.AddComponent<engine::ParticleSystem>();
    // Nothing plays by being switched on; whoever owns the system has to start it.
    ps->main.playOnAwake = false;
    ps->main.loop = look.loop;
    ps->main.duration = look.duration;
    ps->main.startLifetime = look.lifetime;
    ps->main.startSpeed = look.speed;
    ps->main.startSize = look.size;
    ps->main.startColor = look.color;
    ps->main.gravityModifier = look.gravity;
    ps->main.maxParticles = Capacity(look);
    ps->main.simulationSpace = look.world ? engine::ParticleSystemSimulationSpace::World
                                          : engine::ParticleSystemSimulationSpace::Local;
    ps->emission.rateOverTime = look.rate;
    // The burst sits at time 0. With a burst of 0 the list is left alone, so code that edits
    // bursts[0] afterwards needs a look with a burst.
    if (look.burst > 0) ps->emission.bursts = {engine::ParticleBurst{0.0f, look.burst, 1, 0.01f}};
    ps->shape.shapeType = look.shape;
    ps->shape.angle = look.angle;
    ps->shape.radius = look.radius;
    ps->shape.scale = look.box;
    ps->colorOverLifetime = {true, engine::Color::White(), look.colorEnd};
    ps->sizeOverLifetime = {look.sizeEnd != 1.0f, 1.0f, look.sizeEnd};
    ps->limitVelocityOverLifetime = {look.drag > 0.0f, look.drag};
    ps->randomSeed = look.seed;
    auto* renderer = go.AddComponent<engine::ParticleSystemRenderer>();
    renderer->SetSharedMaterial(Material(look.blend, look.sprite));
    renderer->sortingLayerName = "Effect";
    renderer->renderMode = look.stretched ? engine::ParticleRenderMode::StretchedBillboard
                                          : engine::ParticleRenderMode::Billboard;
    renderer->lengthScale = look.lengthScale;
    ps->Prepare();
    return ps;
}

engine::Prefab FxLooks::OneShot(const char* name, std::vector<FxSystemLook> looks, float lift) {
    // The looks move into the builder, so each copy is built from the same list. Their names are
    // plain pointers and must outlive the prefab, as string literals do.
    return engine::Prefab{name, [looks = std::move(looks), lift](engine::GameObject& root) {
                              engine::ParticleSystem* first = nullptr;
                              for (size_t i = 0; i < looks.size(); ++i) {
                                  engine::GameObject* go = &root;
                                  // The first look goes on the root itself, so its offset is not
                                  // used, while its turn also carries over to the children placed
                                  // under it.
                                  if (i > 0) {
                                      go = root.GetScene().CreateGameObject(looks[i].name,
                                                                            &root.GetTransform());
                                      go->GetTransform().SetLocalPosition(looks[i].offset);
                                  }
                                  go->GetTransform().SetLocalEulerAngles(looks[i].euler);
                                  engine::ParticleSystem* ps = AddSystem(*go, looks[i]);
                                  if (first == nullptr) first = ps;
                              }
                              auto* fx = root.AddComponent<FxEntity>();
                              fx->m_Par = first;
                              fx->m_Offset = {0.0f, lift, 0.0f};
                          }};
}

}  // namespace CarGame
