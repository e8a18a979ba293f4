// The building blocks of the level's particle effects: one look per particle system
// (what it emits, how its particles fly, fade and shrink, how they are drawn), and
// one-shot effect templates made of several such systems that return themselves to
// their pool (FxEntity) when the last particle has died. Materials and sprite pictures
// are made once and shared by every copy.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vector3.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class GameObject;
class Material;
struct Texture;
}  // namespace engine

namespace CarGame {

// How a system's particles add to the picture: light (additive, they glow and bloom) or
// matter (alpha-blended: smoke, pieces).
enum class FxBlend { Light, Matter };
// The picture each particle is drawn with.
// Pad: a soft-edged rectangle, for glows laid on a surface.
enum class FxSprite { Dot, Square, Ring, Star, Pad };

struct FxSystemLook {
    const char* name = "Fx";
    FxBlend blend = FxBlend::Light;
    FxSprite sprite = FxSprite::Dot;
    engine::Color color = engine::Color::White();
    int burst = 0;      // particles at the start
    float rate = 0.0f;  // and per second while it emits
    float duration = 0.1f;
    bool loop = false;
    engine::ParticleRange lifetime = 0.5f;
    engine::ParticleRange speed = 2.0f;
    engine::ParticleRange size = 0.2f;
    float gravity = 0.0f;  // times 9.81 down; negative rises
    float drag = 0.0f;
    engine::ParticleSystemShapeType shape = engine::ParticleSystemShapeType::Sphere;
    float angle = 25.0f;  // cone
    float radius = 0.2f;  // cone, sphere
    engine::Vector3 box{1.0f, 1.0f, 1.0f};
    engine::Vector3 euler{0.0f, 0.0f, 0.0f};   // the shape's turn (a cone opens along its +z)
    engine::Vector3 offset{0.0f, 0.0f, 0.0f};  // from the effect's position
    // Over each particle's life: the colour is multiplied from white to colorEnd, the size
    // from 1 to sizeEnd.
    engine::Color colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    float sizeEnd = 1.0f;
    bool stretched = false;
    float lengthScale = 0.04f;
    bool world = true;  // simulated in world space (false: follows its object)
    uint32_t seed = 1;
};

class FxLooks {
public:
    // Adds a particle system with its renderer to go, as the look says.
    static engine::ParticleSystem* AddSystem(engine::GameObject& go, const FxSystemLook& look);
    // A pooled one-shot effect under name: the first look on the root (the one FxEntity
    // tints), the others on children; it shows lift above the point it is played at.
    static engine::Prefab OneShot(const char* name, std::vector<FxSystemLook> looks, float lift = 0.0f);
    // The picture of a sprite (null for the dot: the renderer's own).
    static std::shared_ptr<engine::Texture> SpriteTexture(FxSprite sprite);
    // The shared particle material of a blend and a sprite.
    static std::shared_ptr<engine::Material> Material(FxBlend blend, FxSprite sprite);
    // Room for every particle the look can have alive at once.
    static int Capacity(const FxSystemLook& look);
};

}  // namespace CarGame
