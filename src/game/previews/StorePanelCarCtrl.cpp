/*
 * Runs the car store's turntable. Opening the page activates the view, puts the current car on it
 * and points the camera at the shared texture; choosing another car swaps it at once, and a colour
 * preview repaints the one shown. The car is moved to a layer of its own while on show, because
 * the view's camera draws only that layer, and is moved back before it returns to its pool. Each
 * frame the turntable turns and, except on pads, the reflection probe follows the camera's
 * mirrored position.
 */
#include "game/previews/StorePanelCarCtrl.h"

#include <cctype>
#include <string>

#include "content/StoreDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/tween/TweenManager.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/RendererTextureMgr.h"
#include "foundation/Tools.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameRoot.h"
#include "game/previews/CarPreviewView.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {

namespace {

// A layer belongs to one object and is not inherited, so each child must be set too or parts of
// the car would be missing from the view.
void SetLayerRecursively(engine::GameObject& o, int layer) {
    o.SetLayer(layer);
    for (engine::Transform* child : o.GetTransform().GetChildren())
        SetLayerRecursively(child->GetGameObject(), layer);
}

}  // namespace

// Looks for "pad" anywhere in the model, ignoring case: "iPad13,4" becomes "ipad13,4" and matches,
// "iPhone14,2" does not, and an empty model gives false. The casts to unsigned char matter because
// isspace and tolower are undefined for negative values.
bool StorePanelCarCtrl::IsPadModel(std::string_view model) {
    while (!model.empty() && std::isspace(static_cast<unsigned char>(model.front()))) model.remove_prefix(1);
    while (!model.empty() && std::isspace(static_cast<unsigned char>(model.back()))) model.remove_suffix(1);
    std::string lower(model);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("pad") != std::string::npos;
}

void StorePanelCarCtrl::Awake() {
    // Asked once and kept; OnEnable and Update go by this flag to leave the probe alone on pads.
    m_IsIpad = IsPadModel(GetScene().GetApplication().GetDeviceModel());
    if (m_IsIpad && m_Probe != nullptr) m_Probe->GetGameObject().SetActive(false);
}

void StorePanelCarCtrl::OnEnable() {
    // Both handlers share one flag, so they must be added and removed together.
    if (!m_Listening) {
        m_Listening = true;
        EventManager::OnStoreCreateCarNotify.AddEventHandler(
            Action<int>::Bind(this, &StorePanelCarCtrl::OnStoreCreateCarNotify));
        EventManager::OnStorePreviewCarColorNotify.AddEventHandler(
            Action<CarColorTable*>::Bind(this, &StorePanelCarCtrl::OnStorePreviewCarColorNotify));
    }
    if (!m_IsIpad && m_Probe != nullptr) {
        // Looked up, not created: without a root (tests of this view alone) the device is
        // taken for a large one.
        const GameRoot* root = GetScene().FindObjectOfType<GameRoot>();
        const bool small = root != nullptr && root->IsSmallMemory;
        // Set at each enabling, so a probe assigned after an earlier one still gets its
        // resolution.
        m_Probe->SetResolution(small ? kSmallMemoryProbeResolution : kProbeResolution);
    }
}

void StorePanelCarCtrl::OnDisable() {
    if (m_Listening) {
        m_Listening = false;
        EventManager::OnStoreCreateCarNotify.RemoveEventHandler(
            Action<int>::Bind(this, &StorePanelCarCtrl::OnStoreCreateCarNotify));
        EventManager::OnStorePreviewCarColorNotify.RemoveEventHandler(
            Action<CarColorTable*>::Bind(this, &StorePanelCarCtrl::OnStorePreviewCarColorNotify));
    }
    // Closing the page only deactivates the object, so the car's way back to its pool is here.
    ReturnCar();
}

void StorePanelCarCtrl::OnStorePanelIsOpen(bool open) {
    GetGameObject().SetActive(open);
    if (!open) return;
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    const int carId = player->CurCarId();
    OnStoreCreateCarNotify(carId);
    // Runs after the car is created, so this colour replaces the one OnCreateCarObj chose. The
    // entity is null when the pool had no such car.
    if (m_CarEntity != nullptr)
        m_CarEntity->OnChangeCarColor(
            StoreDataMgr::Instance()->GetColorTableById(player->GetCarUsedColor(carId)));
    if (m_Camera != nullptr)
        if (RendererTextureMgr* textures = RendererTextureMgr::Instance())
            m_Camera->targetTexture = textures->OnGetRt();
}

void StorePanelCarCtrl::OnStoreCreateCarNotify(int carId) {
    // The old car goes back first, even if the id is the same; OnCreateCarObj overwrites m_Car and
    // would otherwise lose it.
    ReturnCar();
    OnCreateCarObj(carId);
}

void StorePanelCarCtrl::ReturnCar() {
    if (m_Car == nullptr) return;
    // Back on the layer every other camera draws, for whoever takes it from the pool next.
    OnChangeCarLayer(kDefaultLayerName);
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) pools->ReturnObjectToPool(m_Car);
    m_Car = nullptr;
    // The entity is a component of the returned car, so it must not outlive m_Car here: later
    // colour previews would repaint a car now in the pool.
    m_CarEntity = nullptr;
}

void StorePanelCarCtrl::OnCreateCarObj(int carId) {
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    m_Car = pools != nullptr ? pools->GetObjectFromPool(std::to_string(carId)) : nullptr;
    if (m_Car == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     "StorePanelCarCtrl: no pooled car " + std::to_string(carId) + " to show");
        return;
    }
    engine::Transform& t = m_Car->GetTransform();
    t.SetParent(m_CarParent, false);
    t.SetLocalPosition(kCarLocalPosition);
    t.SetLocalRotation(engine::Quaternion::Identity());
    m_CarEntity = m_Car->GetComponent<CarEntity>();
    // A tween still running on this transform would pull the car away from the place just set.
    if (auto* tweens = GetScene().GetService<engine::TweenManager>()) tweens->Kill(&t);
    if (m_CarEntity != nullptr) {
        StoreDataMgr* store = StoreDataMgr::Instance();
        const CarTable* table = store->GetCarTableById(carId);
        m_CarEntity->OnInit(table);
        const PlayerStoreItemData* owned = PlayerDataMgr::Instance()->OnGetPlayerStoreItemDataByCarId(carId);
        // An owned car wears its used colour, one not owned the table's default, and 0 stands in
        // when there is no table row.
        const int colorId = owned != nullptr   ? owned->ColorUsedId
                            : table != nullptr ? table->defaul_color_id
                                               : 0;
        m_CarEntity->OnChangeCarColor(store->GetColorTableById(colorId));
    }
    // Until this step the view's camera, which sees only this layer, does not draw the car.
    OnChangeCarLayer(kCarLayerName);
    if (m_CarEntity != nullptr) {
        m_CarEntity->OnSetCarWheels(false);
        m_CarEntity->OnSetExhaustFx(false);
    }
}

void StorePanelCarCtrl::OnStorePreviewCarColorNotify(CarColorTable* table) {
    // Nothing is saved here, so a previewed colour lasts until the next colour change or car.
    if (m_CarEntity != nullptr) m_CarEntity->OnChangeCarColor(table);
}

void StorePanelCarCtrl::OnChangeCarLayer(const std::string& layerName) {
    if (m_Car == nullptr) return;
    const int layer = engine::Layers::NameToLayer(layerName);
    // An unknown name leaves the car on the layer it has.
    if (layer < 0) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "StorePanelCarCtrl: no layer named " + layerName);
        return;
    }
    SetLayerRecursively(*m_Car, layer);
}

void StorePanelCarCtrl::Update() {
    if (m_CarParent != nullptr) {
        const float degrees = m_RotateSpeed * GetScene().GetTime().GetDeltaTime();
        // Adds this frame's turn to the rotation so far, scaled by frame time so the speed does
        // not depend on the frame rate: 30 degrees a second over 0.02 seconds gives 0.6 degrees.
        m_CarParent->SetLocalRotation(engine::Quaternion::AngleAxis(degrees, engine::Vector3::Up()) *
                                      m_CarParent->GetLocalRotation());
    }
    if (m_IsIpad || m_Probe == nullptr || m_Camera == nullptr || m_Car == nullptr) return;
    // The camera mirrored about the car's height: the probe sees what the body reflects.
    const engine::Vector3 camera = m_Camera->GetTransform().GetLocalPosition();
    const float carY = m_Car->GetTransform().GetLocalPosition().y;
    // With the camera at y 0.8 and a car at y 0, the probe sits at y -0.8, with x and z unchanged.
    // The car's height is local to the car parent and the camera's to the view; the two agree
    // because the parent is built without an offset and turns only about the up axis.
    m_Probe->GetTransform().SetLocalPosition({camera.x, 2.0f * carY - camera.y, camera.z});
}

StorePanelCarCtrl* StorePanelCarCtrl::Build(engine::Transform& parent) {
    // The name must exist before the culling mask is made below, since a negative index gives no
    // usable layer bit. A layer already so named is kept, whatever its index.
    if (engine::Layers::NameToLayer(kCarLayerName) < 0)
        engine::Layers::SetLayerName(kCarLayer, kCarLayerName);
    engine::Scene& scene = parent.GetGameObject().GetScene();
    // Close enough that the car, about a metre long, fills a good part of the page's view.
    const CarPreviewView v =
        CarPreviewView::Build(parent, "StoreCarView", kViewPosition, {0.5f, 0.8f, -2.8f},
                              engine::Camera::LayerBit(engine::Layers::NameToLayer(kCarLayerName)));
    engine::GameObject* view = v.view;
    engine::Camera* camera = v.camera;

    engine::GameObject* probeGo = scene.CreateGameObject("Probe", &view->GetTransform());
    auto* probe = probeGo->AddComponent<engine::ReflectionProbe>();
    // The car turns all the time, so a reflection captured once would soon be out of date.
    probe->refreshMode = engine::ReflectionProbeRefreshMode::EveryFrame;

    auto* ctrl = view->AddComponent<StorePanelCarCtrl>();
    ctrl->m_CarParent = v.carParent;
    ctrl->m_Camera = camera;
    ctrl->m_Probe = probe;
    // OnStorePanelIsOpen(true) activates the view later, with the parent, camera and probe already
    // assigned.
    view->SetActive(false);
    return ctrl;
}

}  // namespace CarGame
