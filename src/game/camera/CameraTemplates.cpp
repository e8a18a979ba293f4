#include "game/camera/CameraTemplates.h"

#include <memory>

#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "foundation/RendererTextureMgr.h"
#include "game/camera/CameraCtrl.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/CameraShake.h"
#include "game/previews/CarPreviewView.h"
#include "game/previews/MusicListPanelCarCtrl.h"
#include "game/previews/SettlementPanelCarCtrl.h"
#include "game/previews/StorePanelCarCtrl.h"

namespace CarGame {

namespace {

// Panels draw through the UI camera; the 3D cameras leave their layers out.
uint32_t WorldCullingMask() {
    uint32_t mask = engine::Camera::kEverything;
    for (const char* name : {"UI", "UI2D", "DisUI"})
        mask &= ~engine::Camera::LayerBit(engine::Layers::NameToLayer(name));
    return mask;
}

// The lead-in: a swoop from high behind the car down to the driving view, as long as
// the lead-in itself, so the hand-over to the main camera does not jump.
std::shared_ptr<const engine::AnimatorController> ReadyController(const CameraCtrl& views) {
    auto clip = std::make_shared<engine::AnimationClip>(CameraCtrl::kReadyState, CameraCtrl::kReadyTime);
    clip->AddCurve("", engine::AnimatedProperty::LocalPosition,
                   {{0.0f, {-9.0f, 6.0f, 3.0f}},
                    {1.5f, {-6.0f, 3.5f, 1.0f}},
                    {CameraCtrl::kReadyTime, views.m_SourcePos}});
    clip->AddCurve("", engine::AnimatedProperty::LocalEulerAngles,
                   {{0.0f, {35.0f, 110.0f, 0.0f}}, {CameraCtrl::kReadyTime, views.m_SourceRote}});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState(CameraCtrl::kReadyState, clip);
    controller->SetDefaultState(CameraCtrl::kReadyState);
    return controller;
}

// The settlement's car view: the car sits beside the view camera's axis (the screen
// shows it off-centre), seen slightly from above, against a clear background.
SettlementPanelCarCtrl* BuildSettlementCarView(engine::GameObject& root, uint32_t cullingMask) {
    engine::Scene& scene = root.GetScene();
    const CarPreviewView v = CarPreviewView::Build(root.GetTransform(), "SettlementCarView",
                                                   {0.0f, kSettlementCarViewY, 0.0f}, {0.0f, 1.6f, -6.0f}, cullingMask);
    engine::GameObject* view = v.view;
    engine::Camera* camera = v.camera;
    // The shared texture exists once the root has woken; the view attaches it again
    // whenever it shows, in case it was made afresh since.
    if (auto* textures = scene.FindObjectOfType<RendererTextureMgr>())
        camera->targetTexture = textures->OnGetRt();

    auto* ctrl = view->AddComponent<SettlementPanelCarCtrl>();
    ctrl->m_CarParent = v.carParent;
    ctrl->m_RtCamera = camera;
    view->SetActive(false);
    return ctrl;
}

void BuildCameraRig(engine::GameObject& root) {
    engine::Scene& scene = root.GetScene();
    auto* ctrl = root.AddComponent<CameraCtrl>();

    engine::GameObject* mainGo = scene.CreateGameObject("MainCamera", &root.GetTransform());
    mainGo->GetTransform().SetPosition(ctrl->m_InitCameraPos);
    mainGo->GetTransform().SetEulerAngles(ctrl->m_InitCameraRote);
    mainGo->AddComponent<CameraFollow>();
    // The lens: the camera itself, on the shake's offset from where the views put it.
    engine::GameObject* lensGo = scene.CreateGameObject("Lens", &mainGo->GetTransform());
    auto* main = lensGo->AddComponent<engine::Camera>();
    main->fieldOfView = ctrl->m_InitCameraFov;
    main->cullingMask = WorldCullingMask();
    lensGo->AddComponent<CameraShake>();

    engine::GameObject* readyGo = scene.CreateGameObject("ReadyCamera", &root.GetTransform());
    auto* ready = readyGo->AddComponent<engine::Camera>();
    ready->fieldOfView = ctrl->m_SourceFov;
    ready->cullingMask = main->cullingMask;
    ready->depth = main->depth + 1.0f;  // over the main camera should both ever be on
    auto* animator = readyGo->AddComponent<engine::Animator>();
    animator->SetController(ReadyController(*ctrl));
    readyGo->SetActive(false);

    ctrl->MainCamera = main;
    ctrl->m_CameraMount = &mainGo->GetTransform();
    ctrl->m_ReadyAnimtor = animator;
    ctrl->m_SettlementCarCtrl = BuildSettlementCarView(root, main->cullingMask);
    ctrl->m_HomeCarCtrl = MusicListPanelCarCtrl::BuildView(root, main->cullingMask);
    ctrl->m_StoreCarCtrl = StorePanelCarCtrl::Build(root.GetTransform());
}

}  // namespace

void RegisterCameraTemplates(engine::AssetLoader& loader) {
    loader.RegisterTemplate(kCameraRigAddress, engine::Prefab{kCameraRigAddress, &BuildCameraRig});
}

}  // namespace CarGame
