#include "game/road/RoadTemplates.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "game/road/RoadEntity.h"
#include "game/road/RoadLightEntity.h"
#include "game/road/ending/EndRoadEntity.h"
#include "game/road/ending/StageEntity.h"

namespace CarGame {

namespace {

using engine::Color;

uint8_t Byte(float v) {
    return static_cast<uint8_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f);
}

// A tiling road picture: asphalt in the set's tint with five lanes of dashed lines.
std::shared_ptr<engine::Texture> RoadTexture(const std::string& name, Color asphalt, Color line) {
    auto tex = std::make_shared<engine::Texture>();
    tex->name = name;
    tex->width = 20;
    tex->height = 16;
    tex->pixels.resize(static_cast<size_t>(tex->width * tex->height * 4));
    for (int y = 0; y < tex->height; ++y)
        for (int x = 0; x < tex->width; ++x) {
            // u across the road: an edge line on both sides, dashes between the lanes.
            const bool edge = x == 0 || x == tex->width - 1;
            const bool dash = x % 4 == 0 && y < tex->height / 2;
            const Color c = edge || dash ? line : asphalt;
            uint8_t* p = &tex->pixels[static_cast<size_t>((y * tex->width + x) * 4)];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
            p[3] = 255;
        }
    return tex;
}

std::shared_ptr<engine::Material> MakeMaterial(const std::string& shader, const std::string& name,
                                               std::initializer_list<std::pair<const char*, Color>> colors) {
    auto m = std::make_shared<engine::Material>(shader, name);
    for (const auto& [prop, c] : colors) m->SetColor(prop, c);
    return m;
}

// Mesh and material on the root itself: pooled pieces have no children, so taking one
// out of its pool during a run walks nothing.
engine::MeshRenderer* AddMesh(engine::GameObject& go, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
    go.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = go.AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
}

void RegisterSegment(engine::AssetLoader& loader, int roadId, Color asphaltBase, Color lineBase) {
    const std::string name = std::to_string(roadId);
    auto mesh = engine::MeshPrimitives::RoadStrip(RoadTemplates::kSegmentMeshLength,
                                                  RoadTemplates::kRoadWidth, 4, 1.0f);
    auto material = MakeMaterial("Road", "Road_" + name, {{"_Color", Color::White()}});
    // One texture per colour set, tinted like the scenery of that set.
    const Color tints[3] = {Color(0.55f, 0.70f, 1.00f), Color(1.00f, 0.65f, 0.55f),
                            Color(0.75f, 0.62f, 1.00f)};
    std::vector<std::shared_ptr<engine::Texture>> textures;
    for (int i = 0; i < 3; ++i) {
        // A dark road under the lights: a hint of the set's tint, lines well below white.
        const Color asphalt = Color::Lerp(asphaltBase, tints[i], 0.06f);
        textures.push_back(
            RoadTexture(name + "_" + std::to_string(i), asphalt, Color::Lerp(lineBase, tints[i], 0.3f)));
    }
    material->SetTexture("_MainTex", textures[0]);
    loader.RegisterTemplate(name, engine::Prefab{name, [mesh, material, textures](engine::GameObject& root) {
                                                     auto* r = AddMesh(root, mesh, material);
                                                     auto* e = root.AddComponent<RoadEntity>();
                                                     e->m_Rnderer = r;
                                                     e->m_TexList = textures;
                                                 }});
}

}  // namespace

void RoadTemplates::Register(engine::AssetLoader& loader) {
    RegisterSegment(loader, kRoadIds[0], Color(0.07f, 0.075f, 0.10f), Color(0.45f, 0.47f, 0.52f));
    RegisterSegment(loader, kRoadIds[1], Color(0.065f, 0.05f, 0.09f), Color(0.28f, 0.70f, 0.60f));

    {
        auto mesh = engine::MeshPrimitives::RoadStrip(kEndPieceLength, kRoadWidth, 1, kEndPieceLength);
        auto material = MakeMaterial("Unlit", "EndRoad", {{"_Color", Color::White()}});
        const std::string name(kEndRoad);
        loader.RegisterTemplate(name, engine::Prefab{name, [mesh, material](engine::GameObject& root) {
                                                         auto* e = root.AddComponent<EndRoadEntity>();
                                                         e->m_Rnderer = AddMesh(root, mesh, material);
                                                     }});
    }
    {
        // A thin glowing band across the road, 1 long (the road scales it to 7): it gives
        // off its colour set's light, brighter on each beat.
        auto mesh = engine::MeshPrimitives::Cube({1.0f, 0.05f, kRoadWidth});
        auto material =
            MakeMaterial("Additive", "RoadLight",
                         {{"_Color", Color(0, 0, 0, 0.45f)}, {"_EmissionColor", kLightColors[0]}});
        material->SetFloat(engine::Material::kEmissionPulse, kLightPulse);
        material->renderQueue = engine::Material::kTransparentQueue;
        const std::string name(kRoadLight);
        loader.RegisterTemplate(name, engine::Prefab{name, [mesh, material](engine::GameObject& root) {
                                                         auto* e = root.AddComponent<RoadLightEntity>();
                                                         e->m_Render = AddMesh(root, mesh, material);
                                                         e->LightColorList.assign(kLightColors.begin(),
                                                                                  kLightColors.end());
                                                     }});
    }
    {
        // The finishing stage the final jump lands on: a dark deck level with the road
        // (the stage stands kStagePlacedHeight up, so the deck is built that far down),
        // glowing rims and bars, gold lamp posts along both sides and a gate at the far
        // end. Nothing stands across the middle at the camera's height, so the view never
        // ends inside the stage. The stage comes to rest with its middle about 11 ahead
        // of the car: the deck reaches far back under the car and the camera, and the
        // gate, about 26 ahead of the finishing camera, is narrow and low enough to stand
        // whole in its view in every window shape from 9:21 to 3:4 (no post or beam cut
        // by the picture's edges). Its animator pulses it on landing.
        const float down = -kStagePlacedHeight;
        // The deck stands this much above the ending road it covers, so the two never
        // fight over the same depth.
        constexpr float kDeckLift = 0.03f;
        constexpr float kDeckBack = -24.0f, kDeckFront = 12.0f;
        constexpr float kDeckLength = kDeckFront - kDeckBack, kDeckMiddle = (kDeckFront + kDeckBack) * 0.5f;
        constexpr float kGateX = 10.5f, kGateSide = 3.2f, kGateHeight = 5.6f;
        const engine::Quaternion still = engine::Quaternion::Identity();
        const auto cube = engine::MeshPrimitives::Cube();
        const auto post = engine::MeshPrimitives::Cylinder(0.5f, 1.0f, 10);
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->name = "Stage";
        auto deck = std::make_shared<engine::Mesh>();
        deck->name = "StageDeck";
        deck->Append(*cube, {kDeckMiddle, down + kDeckLift - 0.2f, 0.0f}, still, {kDeckLength, 0.4f, 12.0f});
        constexpr std::array<float, 5> kLampX{-21.0f, -15.0f, -9.0f, -3.0f, 3.0f};
        for (float side : {-1.0f, 1.0f})
            for (float x : kLampX)
                mesh->Append(*post, {x, down + 2.0f, side * 5.6f}, still, {0.35f, 4.0f, 0.35f});
        auto gate = std::make_shared<engine::Mesh>();
        gate->name = "StageGate";
        for (float side : {-1.0f, 1.0f})
            gate->Append(*cube, {kGateX, down + kGateHeight * 0.5f, side * kGateSide}, still,
                         {1.2f, kGateHeight, 1.2f});
        gate->Append(*cube, {kGateX, down + kGateHeight + 0.4f, 0.0f}, still,
                     {1.4f, 0.8f, 2.0f * kGateSide + 1.2f});
        gate->Append(*cube, {kGateX - 0.75f, down + kGateHeight + 0.4f, 0.0f}, still,
                     {0.1f, 0.4f, 2.0f * kGateSide - 0.6f});
        auto glow = std::make_shared<engine::Mesh>();
        glow->name = "StageGlow";
        for (float side : {-1.0f, 1.0f}) {
            glow->Append(*cube, {kDeckMiddle, down + kDeckLift + 0.04f, side * 5.85f}, still,
                         {kDeckLength, 0.1f, 0.3f});
            for (float x : kLampX)
                glow->Append(*post, {x, down + 4.15f, side * 5.6f}, still, {0.7f, 0.3f, 0.7f});
        }
        glow->Append(*cube, {kDeckBack + 0.1f, down + kDeckLift - 0.04f, 0.0f}, still, {0.3f, 0.1f, 12.0f});
        // Bars across the deck, leading to the gate.
        for (float x = -20.0f; x <= 8.0f; x += 4.0f)
            glow->Append(*cube, {x, down + kDeckLift + 0.005f, 0.0f}, still, {0.25f, 0.02f, 10.0f});
        auto material = MakeMaterial(
            "Standard", "Stage",
            {{"_Color", Color(0.95f, 0.80f, 0.30f)}, {"_EmissionColor", Color(0.3f, 0.2f, 0.05f)}});
        auto deckMaterial = MakeMaterial("Standard", "StageDeck", {{"_Color", Color(0.16f, 0.13f, 0.24f)}});
        auto glowMaterial = MakeMaterial("Unlit", "StageGlow", {{"_Color", Color(1.0f, 0.95f, 0.75f)}});
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->name = "Stage";
        controller->AddState(StageEntity::kIdleState,
                             std::make_shared<engine::AnimationClip>("Stage_Idle", 1.0f, true));
        auto pulse = std::make_shared<engine::AnimationClip>("Stage_End", 0.6f, false);
        pulse->AddCurve(
            "", engine::AnimatedProperty::LocalScale,
            {{0.0f, engine::Vector3::One()}, {0.3f, {1.05f, 1.2f, 1.05f}}, {0.6f, engine::Vector3::One()}});
        controller->AddState(StageEntity::kEndState, pulse);
        const std::string name(kStage);
        loader.RegisterTemplate(
            name,
            engine::Prefab{name, [mesh, material, gate, deck, deckMaterial, glow, glowMaterial,
                                  controller](engine::GameObject& root) {
                               AddMesh(root, mesh, material);
                               AddMesh(*root.GetScene().CreateGameObject("StageGate", &root.GetTransform()),
                                       gate, material);
                               AddMesh(*root.GetScene().CreateGameObject("StageDeck", &root.GetTransform()),
                                       deck, deckMaterial);
                               engine::GameObject* lights =
                                   root.GetScene().CreateGameObject("StageGlow", &root.GetTransform());
                               AddMesh(*lights, glow, glowMaterial);
                               root.AddComponent<engine::Animator>()->SetController(controller);
                               root.AddComponent<StageEntity>();
                           }});
    }
}

}  // namespace CarGame
