/*
 * Builds the prop prefabs in code and registers them with the asset loader. A prop id is turned
 * into a kind, the kind picks shape, colour and glow, and the result is a name plus a builder that
 * fills a root object. Meshes and materials are made outside the builder and captured by it, so
 * copies share them, while each run creates its own child objects and components. Registration
 * forms a prop's address from its prefab name, so that name has to stay the id in decimal.
 */
#include "game/props/PropTemplates.h"

#include <memory>

#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/GlobalEnum.h"
#include "game/props/BrokenEntity.h"
#include "game/props/DivingPlatformPropEntity.h"
#include "game/props/PropDoorEntity.h"
#include "game/props/PropEntity.h"

namespace CarGame {

namespace {
using NoteType = GlobalEnum::NoteType;
using engine::Color;
using engine::Vector3;

constexpr std::string_view kShader = "Standard";

int Kind(NoteType t) {
    return static_cast<int>(t);
}

// What a template is made of: meshes and materials shared by all its copies.
struct Part {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
    Vector3 position;
    Vector3 euler;
};

// Sets the colour and emission names that PropEntity::ApplyLooks also writes to its block. A
// renderer given that block shows the entity's colours; one without it shows these.
std::shared_ptr<engine::Material> MakeMaterial(std::string name, const Color& color,
                                               const Color& emission = Color::Black()) {
    auto m = std::make_shared<engine::Material>(std::string(kShader), std::move(name));
    m->SetColor(PropEntity::kColorPropertyName, color);
    m->SetColor(PropEntity::kEmissionColorPropertyName, emission);
    return m;
}

engine::MeshRenderer* AddPart(engine::GameObject& root, const char* name, const Part& part) {
    engine::GameObject* child = root.GetScene().CreateGameObject(name, &root.GetTransform());
    child->GetTransform().SetLocalPosition(part.position);
    child->GetTransform().SetLocalEulerAngles(part.euler);
    child->AddComponent<engine::MeshFilter>()->sharedMesh = part.mesh;
    auto* renderer = child->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(part.material);
    return renderer;
}

// A world-space UI text facing the car (which looks along +x).
engine::Text* AddLabel(engine::GameObject& root, const Vector3& position, float width) {
    engine::GameObject* label =
        root.GetScene().CreateGameObject(std::string(PropTemplates::kLabelName), &root.GetTransform());
    label->GetTransform().SetLocalPosition(position);
    label->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // One canvas unit becomes 0.01 world units, which is why the rect uses width * 100: a width of
    // 1 gives a rect of 100 by 60, or 1 by 0.6 in the root's space.
    label->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* rect = label->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {width * 100.0f, 60.0f};
    label->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 48;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = Color::White();
    text->raycastTarget = false;
    return text;
}

// The plain look of a small prop: one body whose colour is set per copy.
engine::Prefab SmallProp(int propId, int kind, std::shared_ptr<engine::Mesh> mesh, Vector3 offset,
                         Vector3 euler, std::vector<Part> extras = {}) {
    const Color color = PropTemplates::ColorOf(kind);
    const Color emission = PropTemplates::EmissionOf(kind);
    Part body{std::move(mesh), MakeMaterial(std::to_string(propId), color, emission), offset, euler};
    return {std::to_string(propId), [body, extras, color, emission](engine::GameObject& root) {
                auto* prop = root.AddComponent<PropEntity>();
                prop->m_Rnderer = AddPart(root, "Body", body);
                prop->m_Color = color;
                prop->m_EmissionColor = emission;
                // Extras get no property block, so their materials must already carry the kind's
                // colour and glow.
                for (const Part& extra : extras) AddPart(root, "Detail", extra);
            }};
}

// A door: two posts, a top bar and a face; speed doors write their text on the face,
// change doors show a picture there.
engine::Prefab Door(int propId, int kind, bool picture) {
    const Color frameColor = PropTemplates::ColorOf(kind);
    const float width = 1.0f;
    const float height = 1.2f;
    auto post = engine::MeshPrimitives::Cube({0.08f, height, 0.08f});
    // Long enough to cap both posts: they stand at z -0.5 and 0.5 and are 0.08 thick, so their
    // outer sides are 1.08 apart.
    auto bar = engine::MeshPrimitives::Cube({0.08f, 0.08f, width + 0.08f});
    auto face = engine::MeshPrimitives::Quad(width, height);
    const Color frameGlow = PropTemplates::EmissionOf(kind);
    auto frame = MakeMaterial(std::to_string(propId), frameColor, frameGlow);
    Color faceTint = frameColor;
    // A speed door's face is see-through at 0.45. A picture face stays white, since the Standard
    // shader multiplies the texture by this colour and a tint would alter the picture.
    faceTint.a = picture ? 1.0f : 0.45f;
    auto faceMaterial = MakeMaterial(std::to_string(propId) + "_face", picture ? Color::White() : faceTint);
    faceMaterial->renderQueue = engine::Material::kTransparentQueue;
    const Part left{post, frame, {0.0f, height * 0.5f, -width * 0.5f}, {}};
    const Part right{post, frame, {0.0f, height * 0.5f, width * 0.5f}, {}};
    const Part top{bar, frame, {0.0f, height, 0.0f}, {}};
    const Part facePart{face, faceMaterial, {0.0f, height * 0.5f, 0.0f}, {0.0f, 90.0f, 0.0f}};
    // The builder runs after Door has returned, so it holds copies of the parts, whose shared
    // pointers keep the meshes and materials alive.
    return {std::to_string(propId), [=](engine::GameObject& root) {
                auto* door = root.AddComponent<PropDoorEntity>();
                // Only this post gets the entity's property block. The rest of the frame relies on
                // the shared material, so a different m_Color would recolour the left post alone.
                door->m_Rnderer = AddPart(root, "PostLeft", left);
                door->m_Color = frameColor;
                door->m_EmissionColor = frameGlow;
                AddPart(root, "PostRight", right);
                AddPart(root, "Top", top);
                engine::MeshRenderer* faceRenderer = AddPart(root, "Face", facePart);
                // One of the two pointers is set and the other stays null, which PropDoorEntity
                // checks before writing a picture or a text. The label sits 0.02 toward the car,
                // in front of the face.
                if (picture)
                    door->m_Mesh = faceRenderer;
                else
                    door->m_Text = AddLabel(root, {-0.02f, height * 0.5f, 0.0f}, width);
            }};
}

engine::Prefab Platform(int propId) {
    const float length = 6.0f;  // from the row's position to 6 units beyond it
    Part ramp{engine::MeshPrimitives::Wedge({length, 0.6f, 0.75f}),
              MakeMaterial(std::to_string(propId), DivingPlatformPropEntity::GameColor),
              {0.0f, 0.3f, 0.0f},
              {}};
    return {std::to_string(propId), [ramp](engine::GameObject& root) {
                auto* platform = root.AddComponent<DivingPlatformPropEntity>();
                // This builder leaves m_Rnderer unset, and PropEntity::ApplyLooks does nothing
                // while that is null.
                platform->m_BackdropRender = AddPart(root, "Ramp", ramp);
            }};
}
}  // namespace

std::string PropTemplates::PropAddress(int propId) {
    return std::string(kPropAddressPrefix) + std::to_string(propId);
}

// Ids 2001 and 2002 do not follow the offset of the others, so they are matched first. The rest
// need NoteType to number its kinds in id order: 2004 gives 3, the cup. An unknown id gives -1.
int PropTemplates::KindOf(int propId) {
    if (propId == 2001) return Kind(NoteType::RedObstacles);
    if (propId == 2002) return Kind(NoteType::CommonNote);
    if (propId >= 2003 && propId <= 2015) return propId - 2001;  // 2003 -> 2 ... 2015 -> 14
    return -1;
}

Color PropTemplates::ColorOf(int kind) {
    switch (static_cast<NoteType>(kind)) {
        case NoteType::CommonNote:
            return {0.3f, 0.95f, 1.0f, 1.0f};
        case NoteType::RedObstacles:
            return {0.95f, 0.08f, 0.08f, 1.0f};
        case NoteType::DivingPlatform:
            return DivingPlatformPropEntity::GameColor;
        case NoteType::Cup:
            return {1.0f, 0.92f, 0.55f, 1.0f};
        case NoteType::Gold:
            return {1.0f, 0.84f, 0.0f, 1.0f};
        case NoteType::RoadBreak:
            return {0.08f, 0.08f, 0.1f, 1.0f};
        case NoteType::OneChangeCar:
        case NoteType::TwoChangeCar:
            return {0.6f, 0.3f, 1.0f, 1.0f};
        case NoteType::OneChangeCarColor:
        case NoteType::TwoChangeCarColor:
            return {1.0f, 0.4f, 0.75f, 1.0f};
        case NoteType::SpeedUp:
        case NoteType::SpeedUpMultiply:
            return {0.2f, 1.0f, 0.3f, 1.0f};
        case NoteType::SlowDown:
        case NoteType::SlowDownDivide:
            return {1.0f, 0.55f, 0.1f, 1.0f};
        case NoteType::Keys:
            return {1.0f, 0.65f, 0.2f, 1.0f};
    }
    return Color::White();
}

Color PropTemplates::EmissionOf(int kind) {
    switch (static_cast<NoteType>(kind)) {
        case NoteType::CommonNote:
            return {0.35f, 1.5f, 1.8f, 1.0f};
        case NoteType::RedObstacles:
            return {0.9f, 0.0f, 0.02f, 1.0f};
        case NoteType::Cup:
            return {1.2f, 1.1f, 0.6f, 1.0f};
        case NoteType::Gold:
            return {1.6f, 1.1f, 0.1f, 1.0f};
        case NoteType::Keys:
            return {1.6f, 0.8f, 0.15f, 1.0f};
        case NoteType::OneChangeCar:
        case NoteType::TwoChangeCar:
        case NoteType::OneChangeCarColor:
        case NoteType::TwoChangeCarColor:
        case NoteType::SpeedUp:
        case NoteType::SpeedUpMultiply:
        case NoteType::SlowDown:
        case NoteType::SlowDownDivide: {
            // A door glows at 60 percent of its own colour, so a change in ColorOf changes both:
            // 0.2, 1.0, 0.3 for a speed-up gives 0.12, 0.6, 0.18.
            const Color c = ColorOf(kind);
            return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.0f};
        }
        case NoteType::DivingPlatform:
        case NoteType::RoadBreak:
            break;
    }
    return Color::Black();
}

engine::Prefab PropTemplates::MakePropTemplate(int propId) {
    const int kind = KindOf(propId);
    using engine::MeshPrimitives;
    switch (static_cast<NoteType>(kind)) {
        case NoteType::RedObstacles:
            // The offset lifts the body by half its height so that it rests on y 0: 0.7 high,
            // raised 0.35.
            return SmallProp(propId, kind, MeshPrimitives::Cube({0.5f, 0.7f, 0.5f}), {0.0f, 0.35f, 0.0f}, {});
        case NoteType::CommonNote:
            return SmallProp(propId, kind, MeshPrimitives::Cylinder(0.2f, 0.5f, 16), {0.0f, 0.25f, 0.0f}, {});
        case NoteType::DivingPlatform:
            return Platform(propId);
        case NoteType::Cup: {
            // The base fills y 0 to 0.06, and the body, 0.4 high and centred at 0.26, stands on it
            // from 0.06 to 0.46.
            Part base{MeshPrimitives::Cube({0.3f, 0.06f, 0.3f}),
                      MakeMaterial("2004_base", ColorOf(kind), EmissionOf(kind)),
                      {0.0f, 0.03f, 0.0f},
                      {}};
            return SmallProp(propId, kind, MeshPrimitives::Cylinder(0.16f, 0.4f, 16), {0.0f, 0.26f, 0.0f}, {},
                             {base});
        }
        case NoteType::Gold:  // a coin standing on edge, its face toward the car
            // The 90 degree turn about z lays the cylinder's axis along x. With radius 0.22 around
            // y 0.3, the coin floats from 0.08 to 0.52.
            return SmallProp(propId, kind, MeshPrimitives::Cylinder(0.22f, 0.06f, 20), {0.0f, 0.3f, 0.0f},
                             {0.0f, 0.0f, 90.0f});
        case NoteType::RoadBreak:
            // Raised 0.01 so that it does not share a plane with a road surface at y 0, which
            // would flicker.
            return SmallProp(propId, kind, MeshPrimitives::Plane(2.0f, 3.2f), {0.0f, 0.01f, 0.0f}, {});
        case NoteType::OneChangeCar:
        case NoteType::OneChangeCarColor:
        case NoteType::TwoChangeCar:
        case NoteType::TwoChangeCarColor:
            return Door(propId, kind, true);
        case NoteType::SpeedUp:
        case NoteType::SlowDown:
        case NoteType::SpeedUpMultiply:
        case NoteType::SlowDownDivide:
            return Door(propId, kind, false);
        case NoteType::Keys: {
            // The shaft spans y 0.03 to 0.33 and the head, radius 0.12 around 0.42, starts at
            // 0.30, so the two overlap by 0.03 and look joined.
            Part shaft{MeshPrimitives::Cube({0.06f, 0.3f, 0.06f}),
                       MakeMaterial("2015_shaft", ColorOf(kind), EmissionOf(kind)),
                       {0.0f, 0.18f, 0.0f},
                       {}};
            return SmallProp(propId, kind, MeshPrimitives::Cylinder(0.12f, 0.05f, 12), {0.0f, 0.42f, 0.0f},
                             {0.0f, 0.0f, 90.0f}, {shaft});
        }
    }
    return {};
}

engine::Prefab PropTemplates::MakeBrokenBoard() {
    Part board{engine::MeshPrimitives::Cube({0.15f, 1.0f, 3.2f}),
               MakeMaterial("EndRoadBroken", {0.7f, 0.5f, 0.3f, 1.0f}),
               {0.0f, 0.5f, 0.0f},
               {}};
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "EndRoadBroken";
    controller->AddState(
        std::string(BrokenEntity::kEmptyAnim),
        std::make_shared<engine::AnimationClip>(std::string(BrokenEntity::kEmptyAnim), 0.1f, true));
    // The clip takes its length from BrokenEntity::kPutAwayDelay, so the two stay equal when that
    // delay is changed.
    controller->AddState(std::string(BrokenEntity::kBoomAnim),
                         std::make_shared<engine::AnimationClip>(std::string(BrokenEntity::kBoomAnim),
                                                                 BrokenEntity::kPutAwayDelay, false));
    return {std::string(kBrokenBoardName), [board, controller](engine::GameObject& root) {
                auto* entity = root.AddComponent<BrokenEntity>();
                AddPart(root, "Board", board);
                // The board is 0.15 thick, so its near side is at x -0.075 and the label sits
                // 0.025 in front of it. Width 3 stays inside the 3.2 wide board.
                entity->m_Text = AddLabel(root, {-0.1f, 0.5f, 0.0f}, 3.0f);
                entity->m_Animtor = root.AddComponent<engine::Animator>();
                entity->m_Animtor->SetController(controller);
            }};
}

// Keeps the order of kPropIds. An id added there also needs a mapping in KindOf and a case in
// MakePropTemplate, or its prefab comes out empty.
std::vector<engine::Prefab> PropTemplates::MakeAll() {
    std::vector<engine::Prefab> all;
    all.reserve(kPropIds.size());
    for (int id : kPropIds) all.push_back(MakePropTemplate(id));
    return all;
}

void RegisterPropTemplates(engine::AssetLoader& loader) {
    for (engine::Prefab& prefab : PropTemplates::MakeAll()) {
        // The name is read before the prefab is moved into the loader. The result must equal what
        // PropAddress gives for the same id, so the two change together.
        std::string address = std::string(PropTemplates::kPropAddressPrefix) + prefab.name;
        loader.RegisterTemplate(std::move(address), std::move(prefab));
    }
    loader.RegisterTemplate(std::string(PropTemplates::kBrokenBoardAddress),
                            PropTemplates::MakeBrokenBoard());
}

}  // namespace CarGame
