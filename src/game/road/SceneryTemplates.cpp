/*
 * Builds the meshes and materials of each scenery once and registers a prefab whose function
 * assembles the objects for every instance. RegisterScenery turns a Look into materials, five
 * building shapes and an optional backdrop animation; the prefab function captures these by value,
 * so the shared pointers keep them alive and all instances use the same ones. It also fills in the
 * fields that SceneEntity reads later in OnInit and Update. RegisterEndScene does the same for a
 * simpler set of pillars. Template names must equal the record id in decimal, because SenceCtrl
 * looks sceneries up by that text.
 */
#include "game/road/SceneryTemplates.h"

#include <algorithm>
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
    // Its decimal text becomes the template's name, and its last digit the variant that mixes
    // shapes and positions.
    int id;
    std::vector<std::pair<const char*, const char*>> building;  // property, "#RRGGBB"
    Color sky;
    // When true, the backdrop gets an Animator; otherwise m_BackdropAnimator stays null and
    // SceneEntity plays nothing.
    bool animatedBackdrop;
    Color windows;  // the lit windows' colour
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

// A flat quad centred on c, spanning ±right and ±up, facing Cross(up, right).
void AddQuad(engine::Mesh& mesh, const Vector3& c, const Vector3& right, const Vector3& up) {
    // Indices are counted from the vertices already in the mesh, so many quads can be added to one
    // mesh. Each quad brings its own four corners and shares none with its neighbours.
    const int first = mesh.GetVertexCount();
    for (const Vector3& v : {c - right - up, c - right + up, c + right + up, c + right - up}) {
        mesh.vertices.push_back(v);
        mesh.normals.push_back(Vector3::Cross(up, right).Normalized());
    }
    // Two triangles share the diagonal from corner 0 to corner 2. Their winding agrees with the
    // stored normal, so swapping right and up would turn both around together.
    for (int i : {0, 1, 2, 0, 2, 3}) mesh.triangles.push_back(first + i);
}

// The windows of a block sizeX by height by sizeZ standing on the ground at base, one
// quad per window on each of its four walls, rows of them a floor apart; about two in
// three are lit, in a pattern fixed by seed.
void AddWindows(engine::Mesh& mesh, const Vector3& base, float sizeX, float sizeZ, float height, int seed) {
    constexpr float kFloor = 2.2f, kLift = 0.03f;
    // The cast drops a partial floor: a height of 10 gives 8.5 / 2.2 = 3.86, so three rows,
    // centred at 1.6, 3.8 and 6.0. A height of 3 gives none, so the narrow top of a 10 high tower
    // has no windows.
    const int floors = static_cast<int>((height - 1.5f) / kFloor);
    // width is the wall's own length and depth is the block's extent along the wall's normal,
    // which is why sizeX and sizeZ trade places for the side walls.
    struct Wall {
        Vector3 normal, right;
        float width, depth;
    };
    // Each right vector is chosen so that Cross(up, right) equals the wall's normal; with the
    // opposite sign the windows would face into the building.
    const Wall walls[] = {{{0, 0, -1}, {1, 0, 0}, sizeX, sizeZ},
                          {{0, 0, 1}, {-1, 0, 0}, sizeX, sizeZ},
                          {{-1, 0, 0}, {0, 0, -1}, sizeZ, sizeX},
                          {{1, 0, 0}, {0, 0, 1}, sizeZ, sizeX}};
    // The arithmetic is unsigned, so overflow wraps in a defined way and the same seed gives the
    // same windows on every run.
    unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1u;
    for (const Wall& wall : walls) {
        // An 8 wide wall gets 4 columns with a pitch of 2, centred at -3, -1, 1 and 3. The minimum
        // of one keeps a wall narrower than 1.8 from dividing by zero below.
        const int columns = std::max(1, static_cast<int>(wall.width / 1.8f));
        const float pitch = wall.width / static_cast<float>(columns);
        for (int f = 0; f < floors; ++f)
            for (int k = 0; k < columns; ++k) {
                // The generator advances for dark windows as well and carries on from wall to
                // wall, so the four walls don't repeat one pattern.
                state = state * 1664525u + 1013904223u;
                // Uses the high bits, because the low bits of a generator like this repeat after
                // short cycles.
                if ((state >> 16) % 3 == 0) continue;  // a dark window
                const float along = -wall.width * 0.5f + pitch * (static_cast<float>(k) + 0.5f);
                // kLift puts the window slightly in front of the wall; in the same plane the two
                // surfaces would flicker against each other.
                const Vector3 centre = base + wall.normal * (wall.depth * 0.5f + kLift) + wall.right * along +
                                       Vector3(0.0f, 1.6f + kFloor * static_cast<float>(f), 0.0f);
                // AddQuad takes half sizes, so a window covers 0.6 of the pitch in width and is
                // 1.2 high, which leaves gaps between columns and between floors.
                AddQuad(mesh, centre, wall.right * (pitch * 0.3f), {0.0f, 0.6f, 0.0f});
            }
    }
}

// One building outline: its solid shape and its windows, each one mesh shared by every
// piece that stands as it.
struct BuildingShape {
    std::shared_ptr<engine::Mesh> solid;
    std::shared_ptr<engine::Mesh> windows;
};

// The outlines a scenery set builds from: a setback tower (a narrower top storey and a
// mast), a block with a round crown, and a slab with a lower wing. Each set mixes them in
// its own order and heights.
BuildingShape MakeBuildingShape(int outline, float h, int seed) {
    // The primitives are made once and only copied from; Append places a scaled copy into each
    // shape's own mesh.
    static const auto cube = engine::MeshPrimitives::Cube();
    static const auto cylinder = engine::MeshPrimitives::Cylinder(0.5f, 1.0f, 12);
    const engine::Quaternion still = engine::Quaternion::Identity();
    BuildingShape shape{std::make_shared<engine::Mesh>(), std::make_shared<engine::Mesh>()};
    engine::Mesh& solid = *shape.solid;
    engine::Mesh& windows = *shape.windows;
    solid.name = "Building_" + std::to_string(outline) + "_" + std::to_string(static_cast<int>(h));
    windows.name = solid.name + "_Windows";
    // Outlines beyond 2 wrap around, so callers can pass any non-negative number; 4 gives the
    // block with the round crown.
    switch (outline % 3) {
        case 0: {
            const float top = h * 0.3f;
            solid.Append(*cube, {0.0f, h * 0.5f, 0.0f}, still, {8.0f, h, 8.0f});
            solid.Append(*cube, {0.0f, h + top * 0.5f, 0.0f}, still, {5.0f, top, 5.0f});
            // For h = 10 the upper storey is 3 high and ends at 13. The mast is 4 long and centred
            // at 15, so it stands on that roof.
            solid.Append(*cylinder, {0.0f, h + top + 2.0f, 0.0f}, still, {0.3f, 4.0f, 0.3f});
            AddWindows(windows, Vector3::Zero(), 8.0f, 8.0f, h, seed);
            // The base is raised to h so the window rows start at the upper storey's foot. The
            // next seed gives it a pattern of its own.
            AddWindows(windows, {0.0f, h, 0.0f}, 5.0f, 5.0f, top, seed + 1);
            break;
        }
        case 1:
            solid.Append(*cube, {0.0f, h * 0.5f, 0.0f}, still, {8.0f, h, 8.0f});
            solid.Append(*cylinder, {0.0f, h + 0.75f, 0.0f}, still, {6.0f, 1.5f, 6.0f});
            AddWindows(windows, Vector3::Zero(), 8.0f, 8.0f, h, seed);
            break;
        default: {
            const float wing = h * 0.55f;
            solid.Append(*cube, {0.0f, h * 0.5f, -1.5f}, still, {9.0f, h, 5.0f});
            // The slab reaches from z = -4 to 1 and the wing from 0 to 4, so they overlap by 1 and
            // join without a gap.
            solid.Append(*cube, {0.0f, wing * 0.5f, 2.0f}, still, {6.0f, wing, 4.0f});
            AddWindows(windows, {0.0f, 0.0f, -1.5f}, 9.0f, 5.0f, h, seed);
            AddWindows(windows, {0.0f, 0.0f, 2.0f}, 6.0f, 4.0f, wing, seed + 1);
            break;
        }
    }
    return shape;
}

// Building pieces on both sides of the road, spread evenly between the wrap-around
// bounds so the skyline never shows a hole; each piece is a solid and its lit windows.
void AddBuildings(GameObject& root, std::vector<engine::Transform*>& list,
                  const std::vector<BuildingShape>& shapes, const std::shared_ptr<engine::Material>& material,
                  const std::shared_ptr<engine::Material>& windowMaterial, int variant) {
    const float span = SceneryTemplates::kBuildingStartPosX - SceneryTemplates::kBuildingEndPosX;
    const int n = SceneryTemplates::kBuildingsPerSide;
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < n; ++k) {
            // The span of 280 is divided into 6 steps of about 46.7. The left side starts at -60
            // and the other side half a step later, at about -36.7, so the two rows are staggered.
            // No piece starts at 220, because that is the same place in the loop as -60.
            const float x =
                SceneryTemplates::kBuildingEndPosX + span * (static_cast<float>(k) + 0.5f * side) / n;
            // Distances from the road cycle through 16, 21 and 26; with variant 1 the first three
            // pieces of a side stand at 21, 26 and 16.
            const float z =
                (side == 0 ? -1.0f : 1.0f) * (16.0f + static_cast<float>((k + variant) % 3) * 5.0f);
            // With the five shapes RegisterScenery makes, stepping by 7 reaches all of them before
            // repeating: variant 1 gives 1, 3, 0, 2, 4, 1 on the first side. shapes must not be
            // empty, since its size is the divisor.
            const size_t pick = static_cast<size_t>(k * 7 + side * 3 + variant) % shapes.size();
            GameObject* piece = Child(root, "Building_" + std::to_string(side * n + k), {x, 0.0f, z});
            AddMesh(*piece, shapes[pick].solid, material);
            // The windows sit on a child object, so they move with the piece, while SceneEntity
            // recolours only the renderer on the piece itself.
            AddMesh(*Child(*piece, "Windows", Vector3::Zero()), shapes[pick].windows, windowMaterial);
            // Only the piece is listed; listing the child as well would move the windows twice.
            list.push_back(&piece->GetTransform());
        }
}

void RegisterScenery(engine::AssetLoader& loader, const Look& look) {
    const std::string name = std::to_string(look.id);
    auto buildingMat = std::make_shared<engine::Material>("Building", "Building_" + name);
    // A colour that can't be parsed is skipped and the material keeps its default for that
    // property.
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
        // The curve sets the whole position, so it repeats the x of 420 that the prefab gives the
        // backdrop. First and last keys are equal, which lets the 8 second clip repeat without a
        // jump.
        clip->AddCurve(
            "", engine::AnimatedProperty::LocalPosition,
            {{0.0f, {420.0f, 60.0f, 0.0f}}, {4.0f, {420.0f, 66.0f, 0.0f}}, {8.0f, {420.0f, 60.0f, 0.0f}}});
        backdropAnim->AddState(SceneEntity::kBackdropAnimState, clip);
    }

    // 3001 gives 1 and 3002 gives 2, so the sceneries differ in outlines, heights and placement.
    const int variant = look.id % 10;
    // The lit windows give off their light, brighter on each beat; the buildings' own
    // glow follows the beat a little.
    auto windowMat = std::make_shared<engine::Material>("Unlit", "Windows_" + name);
    // The colour is shared equally between base and emission, and the pulse acts on the emission.
    // For a red of 1.0 the emission is 0.5, which a full pulse with kWindowPulse at 1.2 raises to
    // 1.1.
    const Color half(look.windows.r * 0.5f, look.windows.g * 0.5f, look.windows.b * 0.5f);
    windowMat->SetColor("_Color", half);
    windowMat->SetColor(engine::Material::kEmissionColor, half);
    windowMat->SetFloat(engine::Material::kEmissionPulse, SceneryTemplates::kWindowPulse);
    buildingMat->SetFloat(engine::Material::kEmissionPulse, SceneryTemplates::kBuildingPulse);
    std::vector<BuildingShape> shapes;
    // Multiplying by 3 before taking the remainder of 5 gives every level a different height.
    // Variant 1 yields 16, 34, 22, 10 and 28.
    for (int level = 0; level < 5; ++level)
        shapes.push_back(MakeBuildingShape(level + variant,
                                           10.0f + static_cast<float>((level * 3 + variant) % 5) * 6.0f,
                                           look.id * 10 + level));
    // The code above runs once per record, while the function below runs for each instance, so
    // only objects and components are created there.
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
                                 // Stands at 400, slightly nearer than the backdrop at 420, so the
                                 // band is drawn in front of it.
                                 GameObject* band = Child(root, "Band", {400.0f, 24.0f, 0.0f});
                                 band->GetTransform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
                                 AddMesh(*band, bandMesh, bandMat);
                                 auto* uv = band->AddComponent<Move_UV>();
                                 // 0.02 a second at a 120 BPM song's 15 units a second.
                                 uv->uv_x_Speed = 0.02f / 15.0f;
                                 uv->move_uv_material = {bandMat};
                                 AddBuildings(root, scenery->m_BuildingTransList, shapes, buildingMat,
                                              windowMat, variant);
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
                                 // k / 2 is an integer division, so pillars 0 and 1 share an x and
                                 // stand on opposite sides. Pairs are 35 apart, from -42.5 to
                                 // 202.5, which leaves the same 35 between last and first across
                                 // the wrap.
                                 for (int k = 0; k < 2 * n; ++k) {
                                     const float x = SceneryTemplates::kBuildingEndPosX +
                                                     span * (static_cast<float>(k / 2) + 0.5f) / n;
                                     const float z = k % 2 == 0 ? -9.0f : 9.0f;
                                     GameObject* p = Child(root, "Pillar_" + std::to_string(k), {x, 6.0f, z});
                                     // Scaled to 12 high and centred at 6, the pillar stands on
                                     // the ground.
                                     p->GetTransform().SetLocalScale({1.0f, 12.0f, 1.0f});
                                     AddMesh(*p, pillar, pillarMat);
                                     end->m_BuildingTransList.push_back(&p->GetTransform());
                                 }
                             }});
}

}  // namespace

void SceneryTemplates::Register(engine::AssetLoader& loader) {
    // The ids are written out here and also in kSceneIds, which this method doesn't read, so a new
    // record has to be added in both places.
    RegisterScenery(loader, {3001,
                             {{"_Color", "#3B6EA8"}, {"_EmissionColor", "#9FD3FF"}, {"_RimColor", "#F4F8FF"}},
                             Color(0.55f, 0.62f, 0.78f),
                             false,
                             Color(1.0f, 0.86f, 0.55f)});
    RegisterScenery(loader, {3002,
                             {{"_Color", "#1F5C4A"}, {"_EmissionColor", "#5CFFC8"}},
                             Color(0.18f, 0.12f, 0.25f),
                             true,
                             Color(0.55f, 1.0f, 0.85f)});
    RegisterEndScene(loader);
}

}  // namespace CarGame
