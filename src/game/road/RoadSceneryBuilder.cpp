/*
 * Assembles the road and scenery controllers in code and hands them to the game root.
 * RegisterTemplates fills the loader, and Build later looks the templates up there by address.
 * Each controller is put on an inactive object and given its references; then scenery is activated
 * before road, and both are stored in the root.
 */
#include "game/road/RoadSceneryBuilder.h"

#include <memory>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/Tools.h"
#include "game/flow/GameRoot.h"
#include "game/road/BeatPulse.h"
#include "game/road/RoadCtrl.h"
#include "game/road/RoadTemplates.h"
#include "game/road/SceneryTemplates.h"
#include "game/road/SenceCtrl.h"
#include "game/road/WorldBend.h"

namespace CarGame {

namespace {

// A missing loader or template is logged and yields null, which callers treat differently: the id
// lists skip it, while single references such as m_StageObj are simply left null.
std::shared_ptr<const engine::Prefab> Template(engine::AssetLoader* loader, std::string_view address) {
    std::shared_ptr<const engine::Prefab> prefab;
    if (loader != nullptr)
        prefab = loader->LoadNow(std::string(address), engine::AssetKind::Template).GetTemplate();
    if (!prefab) Tools::Debug(GlobalEnum::DebugColor::Yellow, "没有找到模板：" + std::string(address));
    return prefab;
}

// Particles travel 40 x 0.8 = 32 units in their lifetime, so those starting at x 30 die near x -2.
// The cap of 64 just holds the highest rate used here, 80 x 0.8 = 64 alive at once; a higher rate
// or a longer life needs a larger cap.
engine::ParticleSystem* Wind(engine::GameObject& parent, const char* name, float rate, engine::Color color) {
    engine::GameObject* go = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
    go->GetTransform().SetLocalPosition({30.0f, 3.0f, 0.0f});
    go->GetTransform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});  // blowing toward the car
    auto* fx = go->AddComponent<engine::ParticleSystem>();
    // Without this, all three winds would start blowing as soon as the scenery object is
    // activated.
    fx->main.playOnAwake = false;
    fx->main.maxParticles = 64;
    fx->main.startLifetime = 0.8f;
    fx->main.startSpeed = 40.0f;
    fx->main.startSize = {0.05f, 0.15f};
    fx->main.startColor = color;
    fx->emission.rateOverTime = rate;
    fx->shape.radius = 6.0f;
    return fx;
}

}  // namespace

void RoadSceneryBuilder::RegisterTemplates(engine::AssetLoader& loader) {
    RoadTemplates::Register(loader);
    SceneryTemplates::Register(loader);
}

void RoadSceneryBuilder::Build(engine::Scene& scene, GameRoot& root) {
    engine::AssetLoader* loader = scene.GetService<engine::AssetLoader>();
    root.SceneBuildingMoveSpeed = kSceneBuildingMoveSpeed;

    // Inactive while the references are set, so the controllers wake with them in place.
    engine::GameObject* roadObj = scene.CreateGameObject("RoadCtrl");
    roadObj->SetActive(false);
    auto* road = roadObj->AddComponent<RoadCtrl>();
    for (int id : RoadTemplates::kRoadIds)
        if (auto t = Template(loader, std::to_string(id))) road->m_RoadObjList.push_back(std::move(t));
    road->m_EndRoadObj = Template(loader, RoadTemplates::kEndRoad);
    road->m_EndRoadBroken = Template(loader, RoadTemplates::kEndRoadBroken);
    road->m_FxLightObj = Template(loader, RoadTemplates::kRoadLight);
    road->m_StageObj = Template(loader, RoadTemplates::kStage);
    road->m_EndRoadColorList.assign(RoadTemplates::kEndRoadColors.begin(),
                                    RoadTemplates::kEndRoadColors.end());

    engine::GameObject* sceneryObj = scene.CreateGameObject("SenceCtrl");
    sceneryObj->SetActive(false);
    auto* scenery = sceneryObj->AddComponent<SenceCtrl>();
    for (int id : SceneryTemplates::kSceneIds)
        if (auto t = Template(loader, std::to_string(id))) scenery->m_SceneObjList.push_back(std::move(t));
    scenery->m_EndSceneObj = Template(loader, SceneryTemplates::kEndScene);
    // The state has no clip: the controller serves to carry the integer parameter. Its name is
    // read from the scenery's own field, so the two cannot drift apart, and WorldBend is handed
    // the same animator.
    auto curved = std::make_shared<engine::AnimatorController>();
    curved->name = "Curved";
    curved->AddState("Curved", nullptr);
    curved->AddParameter(scenery->m_CurvedAnimtorParam, engine::AnimatorControllerParameterType::Int, 0.0f);
    scenery->m_CurvedAnimator = sceneryObj->AddComponent<engine::Animator>();
    scenery->m_CurvedAnimator->SetController(curved);
    sceneryObj->AddComponent<WorldBend>()->m_Animator = scenery->m_CurvedAnimator;
    sceneryObj->AddComponent<BeatPulse>();
    scenery->m_FxSpeedWind = Wind(*sceneryObj, "FxSpeedWind", 60.0f, engine::Color(0.8f, 0.95f, 1.0f, 0.8f));
    scenery->m_FxEndSpeedWind =
        Wind(*sceneryObj, "FxEndSpeedWind", 80.0f, engine::Color(1.0f, 0.9f, 0.5f, 0.8f));
    scenery->m_FxWind = Wind(*sceneryObj, "FxWind", 12.0f, engine::Color(1.0f, 1.0f, 1.0f, 0.4f));

    // Activation comes before the root receives its pointers, so code that runs while the
    // controllers wake cannot yet find them through the root's fields.
    sceneryObj->SetActive(true);
    roadObj->SetActive(true);
    root.m_SenceCtrl = scenery;
    root.m_RoadCtrl = road;
}

}  // namespace CarGame
