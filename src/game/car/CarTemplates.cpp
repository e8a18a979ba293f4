/*
 * Turns car designs into templates the asset loader can hand out by id. The costly part, extruding
 * outlines into meshes and making materials, happens once per design in Build; the template's
 * build function then only creates objects and points them at those shared looks. BuildCar also
 * fills in the references of the CarEntity it adds, so that component finds its animators,
 * particles and renderers without searching. Animator controllers are shared more widely still, by
 * the cars of every design.
 */
#include "game/car/CarTemplates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Text.h"
#include "game/car/CarDesigns.h"
#include "game/car/CarEntity.h"
#include "game/car/WheelsRotation.h"

namespace CarGame {

namespace {

using engine::GameObject;
using engine::Vector3;

std::shared_ptr<engine::Material> MakeMaterial(const char* shader, const char* name,
                                               const engine::Color& color) {
    auto material = std::make_shared<engine::Material>(shader, name);
    material->SetColor("_Color", color);
    return material;
}

// A child drawing a mesh with a material.
GameObject* AddMeshChild(GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                         std::shared_ptr<engine::Material> material, const Vector3& localPos) {
    GameObject* child = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
    child->GetTransform().SetLocalPosition(localPos);
    // Mesh and material are shared with every other body of the same design, so changing either
    // through one car changes them all. What differs per car, such as the paint colour, belongs in
    // a property block.
    child->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    child->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return child;
}

GameObject* AddChild(GameObject& parent, const char* name, const Vector3& localPos = Vector3::Zero()) {
    GameObject* child = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
    child->GetTransform().SetLocalPosition(localPos);
    return child;
}

engine::Animator* AddAnimator(GameObject& owner,
                              std::shared_ptr<const engine::AnimatorController> controller) {
    auto* animator = owner.AddComponent<engine::Animator>();
    animator->SetController(std::move(controller));
    return animator;
}

engine::ParticleSystem* AddParticles(GameObject& parent, const char* name, const Vector3& localPos,
                                     bool playOnAwake) {
    GameObject* child = AddChild(parent, name, localPos);
    auto* ps = child->AddComponent<engine::ParticleSystem>();
    // The limit leaves room to spare: 40 particles a second living 0.4 seconds make about 16 alive
    // at once, half of the 32 allowed.
    ps->main.maxParticles = 32;
    ps->main.startLifetime = 0.4f;
    ps->main.startSpeed = 1.5f;
    ps->main.startSize = 0.08f;
    ps->main.playOnAwake = playOnAwake;
    ps->emission.rateOverTime = 40.0f;
    return ps;
}

// One controller per state set, shared by every car. The first state is the default.
std::shared_ptr<const engine::AnimatorController> MakeController(
    std::initializer_list<std::pair<const char*, float>> states, const char* intParameter = nullptr) {
    // Each state gets a clip of the same name that carries just a length. The integer parameter
    // starts at 0, which is CarEntity::kJumpGround, so a new car begins on the ground.
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const auto& [name, length] : states)
        controller->AddState(name, std::make_shared<engine::AnimationClip>(name, length));
    if (intParameter != nullptr)
        controller->AddParameter(intParameter, engine::AnimatorControllerParameterType::Int, 0.0f);
    return controller;
}

// State and parameter names here must match the ones CarEntity uses: "JumpState", "Car_quan",
// "SpeedUp" and "SpeedDown" are the defaults of its name fields. Renaming one side alone leaves
// the other asking for a name that is not there. Idle states are listed first because the first
// state is the one a car starts in.
struct SharedControllers {
    std::shared_ptr<const engine::AnimatorController> jump = MakeController(
        {{"Car_Idle", 1.0f}, {"Car_Jump_Up", 0.4f}, {"Car_Jump_Down", 0.4f}, {"Car_Land", 0.5f}},
        "JumpState");
    std::shared_ptr<const engine::AnimatorController> ring =
        MakeController({{"Car_Ring_Idle", 1.0f}, {"Car_Ring", 0.6f}});
    std::shared_ptr<const engine::AnimatorController> flash =
        MakeController({{"Car_quan_Idle", 1.0f}, {"Car_quan", 0.3f}});
    std::shared_ptr<const engine::AnimatorController> shield = MakeController({{"Car_Shield", 1.0f}});
    std::shared_ptr<const engine::AnimatorController> speed =
        MakeController({{"Speed_Idle", 1.0f}, {"SpeedUp", 0.5f}, {"SpeedDown", 0.5f}});
    std::shared_ptr<const engine::AnimatorController> moveLight = MakeController({{"Car_MoveLight", 1.0f}});
};

const SharedControllers& Controllers() {
    // Built on the first call and kept until the program ends; it is const because every car's
    // animators point at the same controllers.
    static const SharedControllers controllers;
    return controllers;
}

// What all bodies of one design have in common. The tyre and rim lists run parallel to the
// design's axles, so entry i of each belongs to axle i.
struct CarLooks {
    std::shared_ptr<engine::Material> paint;
    std::shared_ptr<engine::Material> glass;
    std::shared_ptr<engine::Material> trim;
    std::shared_ptr<engine::Material> headLamp;
    std::shared_ptr<engine::Material> rearLamp;
    std::shared_ptr<engine::Material> tyre;
    std::shared_ptr<engine::Material> rim;
    std::shared_ptr<engine::Material> light;
    std::shared_ptr<engine::Mesh> paintMesh;
    std::shared_ptr<engine::Mesh> glassMesh;
    std::shared_ptr<engine::Mesh> trimMesh;
    std::shared_ptr<engine::Mesh> headLampMesh;
    std::shared_ptr<engine::Mesh> rearLampMesh;
    // Per axle, in axle order.
    std::vector<std::shared_ptr<engine::Mesh>> tyreMeshes;
    std::vector<std::shared_ptr<engine::Mesh>> rimMeshes;
    std::shared_ptr<engine::Mesh> quadMesh;
};

engine::Color ToColor(CarDesign::Rgb c) {
    // Dividing by a float keeps the fraction: 51 becomes 0.2 and 255 becomes 1. Alpha is not
    // given, so the colour type's default applies.
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
}

// One triangle with its own vertices and flat normal, wound so its front faces outward.
void AddFace(engine::Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c) {
    // The order of the corners decides the normal's direction: swapping two of them turns the face
    // inside out. The corners must not lie on one line, since the cross product is then zero and
    // gives no direction.
    const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    for (const Vector3& v : {a, b, c}) {
        // The index goes in before its vertex, while the vertex count is still the index the new
        // vertex will get: an empty mesh yields 0, 1, 2.
        mesh.triangles.push_back(mesh.GetVertexCount());
        mesh.vertices.push_back(v);
        mesh.normals.push_back(n);
    }
}

// Every piece of one role pushed out across the road into one solid mesh: a side at
// each half width and a face along every edge of the outline.
std::shared_ptr<engine::Mesh> ExtrudePieces(const CarDesign& design, CarDesign::Role role, const char* name) {
    // A piece with n outline points adds 2(n - 2) side triangles and 2n edge triangles, so a
    // four-cornered piece gives 12 triangles and, as no corners are shared, 36 vertices. The
    // normals point outward only if the outline runs counter-clockwise, seen with x to the right
    // and y up. A role without pieces gives an empty mesh, not null.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    for (const CarDesign::Piece& piece : design.pieces) {
        // Fewer than three points enclose no area, and skipping them here also keeps front() below
        // away from an empty outline.
        if (piece.role != role || piece.outline.size() < 3) continue;
        float lo = piece.outline.front().y, hi = lo;
        for (const CarDesign::Point& p : piece.outline) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        // The width changes evenly from the piece's lowest point to its highest: with y from 0.2
        // to 0.6 and half widths of 0.8 below and 0.6 above, y = 0.4 gives t = 0.5 and 0.7. Being
        // linear in y, it keeps each side flat even when the piece tapers. An outline of no height
        // would divide by zero, so it takes the bottom width.
        auto halfWidth = [&](float y) {
            const float t = hi > lo ? (y - lo) / (hi - lo) : 0.0f;
            return piece.halfWidthBottom + (piece.halfWidthTop - piece.halfWidthBottom) * t;
        };
        // The index wraps round, so the edge that starts at the last point closes the outline at
        // point 0.
        auto at = [&](size_t i, float side) {
            const CarDesign::Point& p = piece.outline[i % piece.outline.size()];
            return Vector3(p.x, p.y, side * halfWidth(p.y));
        };
        const size_t n = piece.outline.size();
        // Each side is a fan from point 0, which fills the outline properly only if every other
        // point can be seen from there, as in any convex shape. The second face swaps its last two
        // corners so that it looks toward negative z.
        for (size_t i = 1; i + 1 < n; ++i) {
            AddFace(*mesh, at(0, 1.0f), at(i, 1.0f), at(i + 1, 1.0f));
            AddFace(*mesh, at(0, -1.0f), at(i + 1, -1.0f), at(i, -1.0f));
        }
        for (size_t i = 0; i < n; ++i) {
            AddFace(*mesh, at(i, 1.0f), at(i + 1, -1.0f), at(i + 1, 1.0f));
            AddFace(*mesh, at(i, 1.0f), at(i, -1.0f), at(i + 1, -1.0f));
        }
    }
    return mesh;
}

CarLooks MakeLooks(const CarDesign& d) {
    CarLooks looks;
    // The paint stays white in the shared material because each car's own colours come from the
    // block CarEntity puts on its renderer.
    looks.paint = MakeMaterial("CarPaint", "CarPaint", engine::Color::White());
    looks.paint->SetColor(CarTemplates::kDecalColorProperty, engine::Color::White());
    looks.paint->SetColor(CarTemplates::kPearlescentColorProperty, engine::Color::White());
    looks.glass = MakeMaterial("Standard", "CarGlass", ToColor(kCarGlass));
    looks.trim = MakeMaterial("Standard", "CarTrim", ToColor(d.trim));
    looks.headLamp = MakeMaterial("Standard", "CarHeadLamp", ToColor(kCarHeadLamp));
    looks.headLamp->SetColor("_EmissionColor", ToColor(kCarHeadLamp));
    looks.rearLamp = MakeMaterial("Standard", "CarRearLamp", ToColor(kCarRearLamp));
    looks.rearLamp->SetColor("_EmissionColor", ToColor(kCarRearLamp));
    looks.tyre = MakeMaterial("Standard", "CarTyre", ToColor(kCarTyre));
    looks.rim = MakeMaterial("Standard", "CarRim", ToColor(kCarRim));
    looks.light = MakeMaterial("Additive", "CarMoveLight", {0.6f, 0.9f, 1.0f, 0.6f});
    looks.light->SetFloat("_Speed", 1.0f);
    // Drawn with the transparent things, after the solid ones, so the light is added on top of the
    // road already in the picture.
    looks.light->renderQueue = engine::Material::kTransparentQueue;
    looks.paintMesh = ExtrudePieces(d, CarDesign::Role::Paint, "CarPaint");
    looks.glassMesh = ExtrudePieces(d, CarDesign::Role::Glass, "CarGlass");
    looks.trimMesh = ExtrudePieces(d, CarDesign::Role::Trim, "CarTrim");
    looks.headLampMesh = ExtrudePieces(d, CarDesign::Role::HeadLamp, "CarHeadLamp");
    looks.rearLampMesh = ExtrudePieces(d, CarDesign::Role::RearLamp, "CarRearLamp");
    for (const CarDesign::Axle& a : d.axles) {
        looks.tyreMeshes.push_back(engine::MeshPrimitives::Cylinder(a.radius, a.width, 16));
        // The rim is smaller than the tyre but sticks out 0.01 on each side: a tyre of radius 0.3
        // and width 0.2 gets a rim of 0.18 and 0.22. With equal widths their end faces would lie
        // in one plane and flicker.
        looks.rimMeshes.push_back(engine::MeshPrimitives::Cylinder(a.radius * 0.6f, a.width + 0.02f, 12));
    }
    looks.quadMesh = engine::MeshPrimitives::Quad(d.Length(), d.HalfWidth() * 2.0f);
    return looks;
}

// Runs once for each car made from the template. Every object CarEntity is pointed at is a child
// of the same root, so the references last as long as the car does. Only the model hangs under the
// jump node; effects, lights and the speed number hang on the root and do not follow the jump
// animation.
void BuildCar(GameObject& root, const CarDesign& d, const CarLooks& looks) {
    const SharedControllers& controllers = Controllers();
    auto* car = root.AddComponent<CarEntity>();

    // The body moves with the jump animation, so it sits under the animated node.
    GameObject* jump = AddChild(root, "Jump");
    car->m_JumpAnimator = AddAnimator(*jump, controllers.jump);

    // The model stands behind the car's position with its nose just inside a prop's
    // reach, so what the car meets vanishes at its nose, not inside it.
    const float modelX = CarTemplates::kNoseAhead - d.FrontX();
    GameObject* model = AddChild(*jump, "Model", {modelX, 0.0f, 0.0f});
    GameObject* body = AddMeshChild(*model, "Body", looks.paintMesh, looks.paint, Vector3::Zero());
    car->m_CarRenderer = body->GetComponent<engine::MeshRenderer>();
    struct Part {
        const char* name;
        const std::shared_ptr<engine::Mesh>& mesh;
        const std::shared_ptr<engine::Material>& material;
    };
    // A design with no piece of some role has an empty mesh for it and gets no child. The parts
    // hold references into looks, which outlives the loop.
    for (const Part& part :
         {Part{"Glass", looks.glassMesh, looks.glass}, Part{"Trim", looks.trimMesh, looks.trim},
          Part{"HeadLamps", looks.headLampMesh, looks.headLamp},
          Part{"RearLamps", looks.rearLampMesh, looks.rearLamp}})
        if (part.mesh->GetTriangleCount() > 0)
            AddMeshChild(*model, part.name, part.mesh, part.material, Vector3::Zero());

    // The wheels' outer faces are flush with the body's widest side, so each tyre sits
    // half inside its arch.
    const float halfWidth = d.HalfWidth();
    for (size_t i = 0; i < d.axles.size(); ++i) {
        const CarDesign::Axle& a = d.axles[i];
        // With a half width of 0.9 and a tyre 0.2 wide, the wheel's centre lies at 0.8 and its
        // outer face at 0.9. Its height equals the radius, so the tyre just touches y = 0.
        for (float side : {1.0f, -1.0f}) {
            // The spinning node turns about z (rolling along x); the tyre under it lies
            // on its side so its axle runs across the road.
            GameObject* wheel =
                AddChild(*model, "Wheel", {a.x, a.radius, side * (halfWidth - a.width * 0.5f)});
            wheel->AddComponent<WheelsRotation>();
            GameObject* tyre = AddMeshChild(*wheel, "Tyre", looks.tyreMeshes[i], looks.tyre, Vector3::Zero());
            tyre->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            GameObject* rim = AddMeshChild(*wheel, "Rim", looks.rimMeshes[i], looks.rim, Vector3::Zero());
            rim->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        }
    }

    const float bodyY = d.Height() * 0.4f;
    const float sideZ = halfWidth;
    // front() must not be called on an empty list, so a design without axles gets a fixed exhaust
    // height.
    const float wheelY = d.axles.empty() ? 0.1f : d.axles.front().radius;
    const float topY = d.Height();
    // The effects hang on the root, so the model's shift has to be added here. It cancels the
    // design's front, leaving kNoseAhead minus the length: for a length of 2, the rear is 2 and
    // the middle 1 behind the nose.
    const float rearX = modelX + d.FrontX() - d.Length();
    const float midX = rearX + d.Length() * 0.5f;

    car->m_Temp = &AddChild(root, "Temp", {-0.5f, 0.0f, 0.0f})->GetTransform();

    GameObject* speedNum = AddChild(root, "SpeedNum", {0.0f, topY + 0.4f, 0.0f});
    GameObject* speedText = AddChild(*speedNum, "SpeedNumText");
    car->m_SpeedNumText = speedText->AddComponent<engine::Text>();
    car->m_SpeedNumText->fontSize = 32;
    car->m_SpeedNumText->font = engine::FontAtlas::kDisplayFontName;
    car->m_SpeedNumText->alignment = engine::TextAnchor::MiddleCenter;
    // Room for the longest counter up front, so writing it never allocates.
    car->m_SpeedNumText->text.reserve(15);

    car->m_NormalSpeedFx = AddParticles(root, "NormalSpeedFx", {rearX, 0.1f, 0.0f}, true);
    car->m_ExhaustFx.push_back(AddParticles(root, "ExhaustL", {rearX, wheelY, halfWidth * 0.5f}, true));
    car->m_ExhaustFx.push_back(AddParticles(root, "ExhaustR", {rearX, wheelY, -halfWidth * 0.5f}, true));
    // Unlike the exhaust and normal speed effects, these two do not play by themselves and wait
    // until they are started.
    car->m_SpeedUpFxList.push_back(AddParticles(root, "SpeedUpFxL", {rearX, bodyY, sideZ}, false));
    car->m_SpeedUpFxList.push_back(AddParticles(root, "SpeedUpFxR", {rearX, bodyY, -sideZ}, false));

    // Turned to lie flat under the car. This quad at 0.02 and the moving light at 0.01 keep clear
    // of y = 0 and of each other, so none of these surfaces share a plane.
    car->m_LightFx = AddMeshChild(root, "LightFx", looks.quadMesh, looks.light, {midX, 0.02f, 0.0f});
    car->m_LightFx->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    car->m_RiseFx = AddChild(root, "RiseFx");
    car->m_RiseFx->SetActive(false);

    GameObject* shield = AddChild(root, "Shield", {midX, bodyY, 0.0f});
    car->m_FxReviveAnimator = AddAnimator(*shield, controllers.shield);
    // Switched off only after its animator is in place; the car keeps no separate reference to
    // this object and reaches it through the animator.
    shield->SetActive(false);

    GameObject* moveLight = AddMeshChild(root, "MoveLight", looks.quadMesh, looks.light, {midX, 0.01f, 0.0f});
    moveLight->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    car->m_MoveLightAnimator = AddAnimator(*moveLight, controllers.moveLight);

    // These last three nodes carry an animator and nothing to draw.
    car->m_RingAnimator = AddAnimator(*AddChild(root, "Ring", {0.0f, 0.05f, 0.0f}), controllers.ring);
    car->m_FxAnimator = AddAnimator(*AddChild(root, "NoteFlash", {midX, bodyY, 0.0f}), controllers.flash);
    car->m_SpeedUpAnimator = AddAnimator(*AddChild(root, "SpeedAnim"), controllers.speed);
}

}  // namespace

// The template's name is the id in decimal, and the same text later serves as its address. An
// unknown id returns a template that has a name but no build function.
engine::Prefab CarTemplates::Build(int id) {
    engine::Prefab prefab;
    prefab.name = std::to_string(id);
    const CarDesign* design = FindCarDesign(id);
    if (design == nullptr) return prefab;  // no description: an invalid template
    auto looks = std::make_shared<const CarLooks>(MakeLooks(*design));
    // The looks are owned jointly by all copies of the template, but the design is held as a plain
    // pointer, so its record must stay in place as long as any copy can still build a car.
    prefab.build = [design, looks](GameObject& root) { BuildCar(root, *design, *looks); };
    return prefab;
}

std::vector<engine::Prefab> CarTemplates::All() {
    std::vector<engine::Prefab> all;
    // Build looks the design up again by id, so ids must be unique: two records with the same id
    // would both yield the one that is found.
    for (const CarDesign& design : CarDesigns()) all.push_back(Build(design.id));
    return all;
}

// Only looks the design up, without making meshes or materials as Build would.
bool CarTemplates::HasCar(int id) {
    return FindCarDesign(id) != nullptr;
}

void RegisterCarTemplates(engine::AssetLoader& loader) {
    for (engine::Prefab& prefab : CarTemplates::All()) {
        // The name is copied out first because the next line moves the prefab away, and the order
        // in which call arguments are evaluated is not fixed.
        std::string address = prefab.name;
        loader.RegisterTemplate(std::move(address), std::move(prefab));
    }
}

}  // namespace CarGame
