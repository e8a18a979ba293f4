#include "game/road/SceneryTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "game/road/HtmlColor.h"
#include "game/road/Move_UV.h"
#include "game/road/SceneEntity.h"
#include "game/road/ending/EndSenceEntity.h"

namespace CarGame {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The first colour set of each scenery record, which the templates wear until the first
// colour change (the same values as the table's first entry).
struct Look {
    int id;
    std::vector<std::pair<const char*, const char*>> building;  // property, "#RRGGBB"
    Color sky;
    bool animatedBackdrop;
};

GameObject* Child(GameObject& parent, const std::string& name, const Vector3& pos) {
    GameObject* go = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
    go->GetTransform().SetLocalPosition(pos);
    return go;
}

engine::MeshRenderer* AddMesh(GameObject& go, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
    go.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = go.AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
}

// Building pieces on both sides of the road: a block and a lit crown, spread evenly
// between the wrap-around bounds so the skyline never shows a hole.
void AddBuildings(GameObject& root, std::vector<engine::Transform*>& list,
                  const std::shared_ptr<engine::Material>& material, int variant) {
    auto block = engine::MeshPrimitives::Cube({8.0f, 1.0f, 8.0f});
    auto crown = engine::MeshPrimitives::Cylinder(2.5f, 1.0f, 12);
    // One mesh per height (a block and a lit crown), so each piece is a single object.
    std::vector<std::shared_ptr<engine::Mesh>> shapes;
    for (int level = 0; level < 5; ++level) {
        const float h = 10.0f + static_cast<float>(level) * 6.0f;
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->name = "Building_" + std::to_string(level);
        mesh->Append(*block, {0.0f, h * 0.5f, 0.0f}, engine::Quaternion::Identity(), {1.0f, h, 1.0f});
        mesh->Append(*crown, {0.0f, h + 0.5f, 0.0f});
        shapes.push_back(std::move(mesh));
    }
    const float span = SceneryTemplates::kBuildingStartPosX - SceneryTemplates::kBuildingEndPosX;
    const int n = SceneryTemplates::kBuildingsPerSide;
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < n; ++k) {
            const float x =
                SceneryTemplates::kBuildingEndPosX + span * (static_cast<float>(k) + 0.5f * side) / n;
            const float z =
                (side == 0 ? -1.0f : 1.0f) * (16.0f + static_cast<float>((k + variant) % 3) * 5.0f);
            const int level = (k * 7 + side * 3 + variant) % 5;
            GameObject* piece = Child(root, "Building_" + std::to_string(side * n + k), {x, 0.0f, z});
            AddMesh(*piece, shapes[static_cast<size_t>(level)], material);
            list.push_back(&piece->GetTransform());
        }
}

void RegisterScenery(engine::AssetLoader& loader, const Look& look) {
    const std::string name = std::to_string(look.id);
    auto buildingMat = std::make_shared<engine::Material>("Building", "Building_" + name);
    for (const auto& [prop, hex] : look.building)
        if (auto c = HtmlColor::TryParse(hex)) buildingMat->SetColor(prop, *c);
    auto backdropMat = std::make_shared<engine::Material>("Unlit", "Backdrop_" + name);
    backdropMat->SetColor("_Color", look.sky);
    auto backdropMesh = engine::MeshPrimitives::Quad(480.0f, 160.0f);
    auto bandMat = std::make_shared<engine::Material>("Additive", "Band_" + name);
    bandMat->SetColor("_Color", Color(1, 1, 1, 0.35f));
    bandMat->SetVector("_MainTex_ST", {1.0f, 1.0f, 0.0f, 0.0f});
    auto bandMesh = engine::MeshPrimitives::Quad(480.0f, 30.0f);

    std::shared_ptr<engine::AnimatorController> backdropAnim;
    if (look.animatedBackdrop) {
        // The backdrop drifts up and down slowly; its pictures belong to the animation.
        backdropAnim = std::make_shared<engine::AnimatorController>();
        backdropAnim->name = "Backdrop_" + name;
        auto clip = std::make_shared<engine::AnimationClip>(SceneEntity::kBackdropAnimState, 8.0f, true);
        clip->AddCurve(
            "", engine::AnimatedProperty::LocalPosition,
            {{0.0f, {420.0f, 60.0f, 0.0f}}, {4.0f, {420.0f, 66.0f, 0.0f}}, {8.0f, {420.0f, 60.0f, 0.0f}}});
        backdropAnim->AddState(SceneEntity::kBackdropAnimState, clip);
    }

    const int variant = look.id % 10;
    loader.RegisterTemplate(
        name, engine::Prefab{name, [=](GameObject& root) {
                                 auto* scenery = root.AddComponent<SceneEntity>();
                                 scenery->m_BuildingEndPosX = SceneryTemplates::kBuildingEndPosX;
                                 scenery->m_BuildingStartPosX = SceneryTemplates::kBuildingStartPosX;
                                 GameObject* backdrop = Child(root, "Backdrop", {420.0f, 60.0f, 0.0f});
                                 backdrop->GetTransform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
                                 scenery->m_BackdropRender = AddMesh(*backdrop, backdropMesh, backdropMat);
                                 if (backdropAnim) {
                                     auto* animator = backdrop->AddComponent<engine::Animator>();
                                     animator->SetController(backdropAnim);
                                     scenery->m_BackdropAnimator = animator;
                                 }
                                 GameObject* band = Child(root, "Band", {400.0f, 24.0f, 0.0f});
                                 band->GetTransform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
                                 AddMesh(*band, bandMesh, bandMat);
                                 auto* uv = band->AddComponent<Move_UV>();
                                 uv->uv_x_Speed = 0.02f;
                                 uv->move_uv_material = {bandMat};
                                 AddBuildings(root, scenery->m_BuildingTransList, buildingMat, variant);
                             }});
}

void RegisterEndScene(engine::AssetLoader& loader) {
    const std::string name(SceneryTemplates::kEndScene);
    auto pillarMat = std::make_shared<engine::Material>("Standard", "EndScene");
    pillarMat->SetColor("_Color", Color(1.0f, 0.85f, 0.35f));
    pillarMat->SetColor("_EmissionColor", Color(0.6f, 0.3f, 0.1f));
    auto pillar = engine::MeshPrimitives::Cylinder(1.0f, 1.0f, 12);
    loader.RegisterTemplate(
        name, engine::Prefab{name, [=](GameObject& root) {
                                 auto* end = root.AddComponent<EndSenceEntity>();
                                 end->m_BuildingEndPosX = SceneryTemplates::kBuildingEndPosX;
                                 end->m_BuildingStartPosX = SceneryTemplates::kBuildingStartPosX;
                                 // Gold pillars lining the way to the stage.
                                 const int n = 8;
                                 const float span = SceneryTemplates::kBuildingStartPosX -
                                                    SceneryTemplates::kBuildingEndPosX;
                                 for (int k = 0; k < 2 * n; ++k) {
                                     const float x = SceneryTemplates::kBuildingEndPosX +
                                                     span * (static_cast<float>(k / 2) + 0.5f) / n;
                                     const float z = k % 2 == 0 ? -9.0f : 9.0f;
                                     GameObject* p = Child(root, "Pillar_" + std::to_string(k), {x, 6.0f, z});
                                     p->GetTransform().SetLocalScale({1.0f, 12.0f, 1.0f});
                                     AddMesh(*p, pillar, pillarMat);
                                     end->m_BuildingTransList.push_back(&p->GetTransform());
                                 }
                             }});
}

}  // namespace

void SceneryTemplates::Register(engine::AssetLoader& loader) {
    RegisterScenery(loader, {3001,
                             {{"_Color", "#3B6EA8"}, {"_EmissionColor", "#9FD3FF"}, {"_RimColor", "#F4F8FF"}},
                             Color(0.55f, 0.62f, 0.78f),
                             false});
    RegisterScenery(
        loader,
        {3002, {{"_Color", "#1F5C4A"}, {"_EmissionColor", "#5CFFC8"}}, Color(0.18f, 0.12f, 0.25f), true});
    RegisterEndScene(loader);
}

}  // namespace CarGame
