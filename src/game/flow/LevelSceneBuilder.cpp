/*
 * Registers the level's templates with the asset loader, then creates the scenery, road, props,
 * car, effects and camera, and stores the controllers in GameRoot for its life-cycle handlers.
 * Registration comes first because the camera rig is later loaded by address from the same loader.
 */
#include "game/flow/LevelSceneBuilder.h"

#include "engine/assets/AssetLoader.h"
#include "engine/core/Scene.h"
#include "foundation/Tools.h"
#include "game/camera/CameraCtrl.h"
#include "game/camera/CameraTemplates.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarFxTemplates.h"
#include "game/car/CarKeySteering.h"
#include "game/car/CarTemplates.h"
#include "game/flow/GameRoot.h"
#include "game/fx/StageConfetti.h"
#include "game/fx/WorldFxCtrl.h"
#include "game/props/PropCtrl.h"
#include "game/props/PropTemplates.h"
#include "game/road/RoadSceneryBuilder.h"

namespace CarGame {

void LevelSceneBuilder::Build(engine::Scene& scene, GameRoot& root) {
    engine::AssetLoader* assets = scene.GetService<engine::AssetLoader>();
    if (assets == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "LevelSceneBuilder: no asset loader, the level has no templates");
        // Nothing has been created at this point, so the root's controller pointers stay as they
        // were; GameRoot checks them for null before use.
        return;
    }
    RegisterPropTemplates(*assets);
    RegisterCarTemplates(*assets);
    RegisterCameraTemplates(*assets);
    RoadSceneryBuilder::RegisterTemplates(*assets);
    // The ending road takes its boards by their pool name.
    assets->RegisterTemplate(std::string(PropTemplates::kBrokenBoardName), PropTemplates::MakeBrokenBoard());

    // Scenery and road (they set root.m_SenceCtrl and root.m_RoadCtrl).
    RoadSceneryBuilder::Build(scene, root);

    // Controllers whose template lists are set before they wake, as the editor would.
    engine::GameObject* props = scene.CreateGameObject("PropCtrl");
    // The object is inactive while the component is added, so PropCtrl does not wake until its
    // template list is filled.
    props->SetActive(false);
    PropCtrl* propCtrl = props->AddComponent<PropCtrl>();
    propCtrl->m_PropObjList = PropTemplates::MakeAll();
    props->SetActive(true);
    root.m_PropCtrl = propCtrl;

    engine::GameObject* car = scene.CreateGameObject("CarCtrl");
    car->SetActive(false);
    CarCtrl* carCtrl = car->AddComponent<CarCtrl>();
    carCtrl->m_CarObjList = CarTemplates::All();
    CarFxTemplates::Assign(*carCtrl);
    car->AddComponent<CarKeySteering>();
    // Activated only after the car list, the effect templates and the key steering are in place.
    car->SetActive(true);
    root.m_CarCtrl = carCtrl;
    engine::GameObject* fx = scene.CreateGameObject("WorldFxCtrl");
    fx->AddComponent<WorldFxCtrl>();
    carCtrl->m_Fireworks.push_back(StageConfetti::Build(scene, &fx->GetTransform()));

    std::shared_ptr<const engine::Prefab> rig = assets->LoadNow(kCameraRigAddress, engine::AssetKind::Template).GetTemplate();
    if (rig == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "LevelSceneBuilder: the camera rig template is missing");
        // The other controllers stay wired; only m_CameraCtrl remains unset, and GameRoot then
        // skips its camera steps.
        return;
    }
    engine::GameObject* camera = scene.Instantiate(*rig);
    root.m_CameraCtrl = camera != nullptr ? camera->GetComponent<CameraCtrl>() : nullptr;
}

}  // namespace CarGame
