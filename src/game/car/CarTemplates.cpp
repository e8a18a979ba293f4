#include "game/car/CarTemplates.h"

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
#include "engine/ui/Text.h"
#include "game/car/CarEntity.h"
#include "game/car/WheelsRotation.h"

namespace CarGame {

namespace {

using engine::GameObject;
using engine::Vector3;

// What sets one car's silhouette apart from the others'. The car faces +x (down the
// road); z is across, y up.
struct CarShape {
    int id;
    Vector3 body;        // length, height, width of the lower body
    Vector3 cabin;       // the same for the cabin on top
    float cabinOffsetX;  // cabin centre along the body, from the body's centre
    float wheelRadius;
    float wheelWidth;
    float wheelInsetX;    // how far in from the body's ends the axles sit
    bool nose;            // a sloped nose in front of the body
    float spoilerHeight;  // 0: no rear wing
    engine::Color trim;   // cabin and wing colour
};

constexpr CarShape kShapes[] = {
    // A small, round-roofed hatch.
    {1001,
     {1.3f, 0.35f, 0.70f},
     {0.60f, 0.30f, 0.62f},
     -0.10f,
     0.17f,
     0.12f,
     0.22f,
     false,
     0.00f,
     {0.15f, 0.18f, 0.22f}},
    // A low coupe with a long nose and a lip wing.
    {1002,
     {1.5f, 0.30f, 0.72f},
     {0.55f, 0.24f, 0.60f},
     -0.25f,
     0.16f,
     0.12f,
     0.25f,
     true,
     0.10f,
     {0.10f, 0.10f, 0.12f}},
    // A slim, long sports car with a tall wing.
    {1003,
     {1.7f, 0.26f, 0.68f},
     {0.50f, 0.22f, 0.56f},
     -0.20f,
     0.15f,
     0.11f,
     0.28f,
     true,
     0.25f,
     {0.05f, 0.05f, 0.08f}},
    // A tall, boxy off-roader on big wheels.
    {1004,
     {1.4f, 0.50f, 0.80f},
     {0.85f, 0.38f, 0.76f},
     -0.15f,
     0.24f,
     0.16f,
     0.22f,
     false,
     0.00f,
     {0.20f, 0.20f, 0.20f}},
    // A wedge-shaped racer with a cab-forward cabin.
    {1005,
     {1.6f, 0.24f, 0.76f},
     {0.45f, 0.20f, 0.50f},
     0.15f,
     0.15f,
     0.13f,
     0.26f,
     true,
     0.18f,
     {0.90f, 0.75f, 0.20f}},
    // A grand tourer: long body, set-back cabin, no wing.
    {1006,
     {1.8f, 0.32f, 0.74f},
     {0.70f, 0.26f, 0.64f},
     -0.35f,
     0.17f,
     0.12f,
     0.30f,
     true,
     0.00f,
     {0.70f, 0.85f, 0.95f}},
    // A short, wide bruiser with a high wing.
    {1007,
     {1.2f, 0.42f, 0.86f},
     {0.55f, 0.30f, 0.74f},
     -0.05f,
     0.21f,
     0.18f,
     0.18f,
     false,
     0.30f,
     {0.12f, 0.12f, 0.10f}},
};

const CarShape* FindShape(int id) {
    for (const CarShape& shape : kShapes)
        if (shape.id == id) return &shape;
    return nullptr;
}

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
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const auto& [name, length] : states)
        controller->AddState(name, std::make_shared<engine::AnimationClip>(name, length));
    if (intParameter != nullptr)
        controller->AddParameter(intParameter, engine::AnimatorControllerParameterType::Int, 0.0f);
    return controller;
}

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
    static const SharedControllers controllers;
    return controllers;
}

struct CarLooks {
    std::shared_ptr<engine::Material> paint;
    std::shared_ptr<engine::Material> trim;
    std::shared_ptr<engine::Material> tyre;
    std::shared_ptr<engine::Material> light;
    std::shared_ptr<engine::Mesh> bodyMesh;
    std::shared_ptr<engine::Mesh> cabinMesh;
    std::shared_ptr<engine::Mesh> noseMesh;
    std::shared_ptr<engine::Mesh> wheelMesh;
    std::shared_ptr<engine::Mesh> wingMesh;
    std::shared_ptr<engine::Mesh> strutMesh;
    std::shared_ptr<engine::Mesh> quadMesh;
};

CarLooks MakeLooks(const CarShape& s) {
    CarLooks looks;
    looks.paint = MakeMaterial("CarPaint", "CarPaint", engine::Color::White());
    looks.paint->SetColor(CarTemplates::kDecalColorProperty, engine::Color::White());
    looks.paint->SetColor(CarTemplates::kPearlescentColorProperty, engine::Color::White());
    looks.trim = MakeMaterial("Standard", "CarTrim", s.trim);
    looks.tyre = MakeMaterial("Standard", "CarTyre", {0.08f, 0.08f, 0.08f});
    looks.light = MakeMaterial("Additive", "CarMoveLight", {0.6f, 0.9f, 1.0f, 0.6f});
    looks.light->SetFloat("_Speed", 1.0f);
    looks.light->renderQueue = engine::Material::kTransparentQueue;
    looks.bodyMesh = engine::MeshPrimitives::Cube(s.body);
    looks.cabinMesh = engine::MeshPrimitives::Cube(s.cabin);
    looks.noseMesh = engine::MeshPrimitives::Wedge({s.body.x * 0.25f, s.body.y * 0.8f, s.body.z * 0.95f});
    looks.wheelMesh = engine::MeshPrimitives::Cylinder(s.wheelRadius, s.wheelWidth, 16);
    looks.wingMesh = engine::MeshPrimitives::Cube({0.16f, 0.04f, s.body.z * 1.05f});
    looks.strutMesh = engine::MeshPrimitives::Cube({0.05f, s.spoilerHeight, 0.05f});
    looks.quadMesh = engine::MeshPrimitives::Quad(s.body.x, s.body.z);
    return looks;
}

void BuildCar(GameObject& root, const CarShape& s, const CarLooks& looks) {
    const SharedControllers& controllers = Controllers();
    auto* car = root.AddComponent<CarEntity>();

    // The body moves with the jump animation, so it sits under the animated node.
    GameObject* jump = AddChild(root, "Jump");
    car->m_JumpAnimator = AddAnimator(*jump, controllers.jump);

    const float bodyY = s.wheelRadius + s.body.y * 0.5f;
    GameObject* body = AddMeshChild(*jump, "Body", looks.bodyMesh, looks.paint, {0.0f, bodyY, 0.0f});
    car->m_CarRenderer = body->GetComponent<engine::MeshRenderer>();
    AddMeshChild(*jump, "Cabin", looks.cabinMesh, looks.trim,
                 {s.cabinOffsetX, bodyY + (s.body.y + s.cabin.y) * 0.5f, 0.0f});
    if (s.nose) {
        // The wedge rises toward +x; turned about y it slopes down toward the front.
        GameObject* nose =
            AddMeshChild(*jump, "Nose", looks.noseMesh, looks.paint,
                         {s.body.x * 0.5f + s.body.x * 0.125f, s.wheelRadius + s.body.y * 0.4f, 0.0f});
        nose->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        car->m_CarPaintRenderers.push_back(nose->GetComponent<engine::MeshRenderer>());
    }
    if (s.spoilerHeight > 0.0f) {
        const float rearX = -s.body.x * 0.5f + 0.1f;
        const float top = bodyY + s.body.y * 0.5f;
        AddMeshChild(*jump, "WingStrutL", looks.strutMesh, looks.trim,
                     {rearX, top + s.spoilerHeight * 0.5f, s.body.z * 0.3f});
        AddMeshChild(*jump, "WingStrutR", looks.strutMesh, looks.trim,
                     {rearX, top + s.spoilerHeight * 0.5f, -s.body.z * 0.3f});
        AddMeshChild(*jump, "Wing", looks.wingMesh, looks.trim, {rearX, top + s.spoilerHeight, 0.0f});
    }

    struct WheelPlace {
        const char* name;
        float x;
        float z;
    };
    const float axleX = s.body.x * 0.5f - s.wheelInsetX;
    const float sideZ = s.body.z * 0.5f;
    const WheelPlace wheels[] = {{"WheelFL", axleX, sideZ},
                                 {"WheelFR", axleX, -sideZ},
                                 {"WheelRL", -axleX, sideZ},
                                 {"WheelRR", -axleX, -sideZ}};
    for (const WheelPlace& w : wheels) {
        // The spinning node turns about z (rolling along x); the tyre under it lies on
        // its side so its axle runs across the road.
        GameObject* wheel = AddChild(*jump, w.name, {w.x, s.wheelRadius, w.z});
        wheel->AddComponent<WheelsRotation>();
        GameObject* tyre = AddMeshChild(*wheel, "Tyre", looks.wheelMesh, looks.tyre, Vector3::Zero());
        tyre->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    }

    const float topY = bodyY + s.body.y * 0.5f + s.cabin.y;
    const float rearX = -s.body.x * 0.5f;

    car->m_Temp = &AddChild(root, "Temp", {-0.5f, 0.0f, 0.0f})->GetTransform();

    GameObject* speedNum = AddChild(root, "SpeedNum", {0.0f, topY + 0.4f, 0.0f});
    GameObject* speedText = AddChild(*speedNum, "SpeedNumText");
    car->m_SpeedNumText = speedText->AddComponent<engine::Text>();
    car->m_SpeedNumText->fontSize = 32;
    car->m_SpeedNumText->alignment = engine::TextAnchor::MiddleCenter;
    // Room for the longest counter up front, so writing it never allocates.
    car->m_SpeedNumText->text.reserve(15);

    car->m_NormalSpeedFx = AddParticles(root, "NormalSpeedFx", {rearX, 0.1f, 0.0f}, true);
    car->m_ExhaustFx.push_back(
        AddParticles(root, "ExhaustL", {rearX, s.wheelRadius, s.body.z * 0.25f}, true));
    car->m_ExhaustFx.push_back(
        AddParticles(root, "ExhaustR", {rearX, s.wheelRadius, -s.body.z * 0.25f}, true));
    car->m_SpeedUpFxList.push_back(AddParticles(root, "SpeedUpFxL", {rearX, bodyY, sideZ}, false));
    car->m_SpeedUpFxList.push_back(AddParticles(root, "SpeedUpFxR", {rearX, bodyY, -sideZ}, false));

    car->m_LightFx = AddMeshChild(root, "LightFx", looks.quadMesh, looks.light, {0.0f, 0.02f, 0.0f});
    car->m_LightFx->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    car->m_RiseFx = AddChild(root, "RiseFx");
    car->m_RiseFx->SetActive(false);

    GameObject* shield = AddChild(root, "Shield", {0.0f, bodyY, 0.0f});
    car->m_FxReviveAnimator = AddAnimator(*shield, controllers.shield);
    shield->SetActive(false);

    GameObject* moveLight = AddMeshChild(root, "MoveLight", looks.quadMesh, looks.light, {0.0f, 0.01f, 0.0f});
    moveLight->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    car->m_MoveLightAnimator = AddAnimator(*moveLight, controllers.moveLight);

    car->m_RingAnimator = AddAnimator(*AddChild(root, "Ring", {0.0f, 0.05f, 0.0f}), controllers.ring);
    car->m_FxAnimator = AddAnimator(*AddChild(root, "NoteFlash", {0.0f, bodyY, 0.0f}), controllers.flash);
    car->m_SpeedUpAnimator = AddAnimator(*AddChild(root, "SpeedAnim"), controllers.speed);
}

}  // namespace

engine::Prefab CarTemplates::Build(int id) {
    engine::Prefab prefab;
    prefab.name = std::to_string(id);
    const CarShape* shape = FindShape(id);
    if (shape == nullptr) return prefab;  // no builder: an invalid template
    auto looks = std::make_shared<const CarLooks>(MakeLooks(*shape));
    const CarShape s = *shape;
    prefab.build = [s, looks](GameObject& root) { BuildCar(root, s, *looks); };
    return prefab;
}

std::vector<engine::Prefab> CarTemplates::All() {
    std::vector<engine::Prefab> all;
    for (const CarShape& shape : kShapes) all.push_back(Build(shape.id));
    return all;
}

bool CarTemplates::HasCar(int id) {
    return FindShape(id) != nullptr;
}

void RegisterCarTemplates(engine::AssetLoader& loader) {
    for (engine::Prefab& prefab : CarTemplates::All()) {
        std::string address = prefab.name;
        loader.RegisterTemplate(std::move(address), std::move(prefab));
    }
}

}  // namespace CarGame
