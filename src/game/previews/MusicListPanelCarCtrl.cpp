/*
 * Shows the chosen car on the song list page and swaps it with a slide. Opening the page activates
 * the view and asks for the current car; later choices arrive through OnHomeCreateCarNotify, which
 * is heard only while the view is enabled. m_Car decides the path: when null, a new car comes in
 * at once, otherwise the shown one slides out and its completion callback fetches the next.
 * Disabling the view gives the car back to its pool.
 */
#include "game/previews/MusicListPanelCarCtrl.h"

#include <string>

#include "content/StoreDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/RendererTextureMgr.h"
#include "foundation/Tools.h"
#include "game/car/CarEntity.h"
#include "game/previews/CarPreviewView.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {

MusicListPanelCarCtrl* MusicListPanelCarCtrl::BuildView(engine::GameObject& root, uint32_t cullingMask) {
    // Seen from the front and a little above, far enough back for a car sliding in.
    const CarPreviewView v = CarPreviewView::Build(root.GetTransform(), "MusicListCarView", {0.0f, kViewY, 0.0f},
                                                   {0.0f, 1.8f, -7.0f}, cullingMask);
    auto* ctrl = v.view->AddComponent<MusicListPanelCarCtrl>();
    ctrl->m_CarParent = v.carParent;
    ctrl->m_RtCamera = v.camera;
    // Stays hidden until OnMusicListPanelIsOpen(true) activates it; by then the car parent and
    // camera are set.
    v.view->SetActive(false);
    return ctrl;
}

void MusicListPanelCarCtrl::OnEnable() {
    // The flag pairs each registration with one removal, so a choice is never handled twice.
    if (m_Listening) return;
    m_Listening = true;
    EventManager::OnHomeCreateCarNotify.AddEventHandler(
        Action<int>::Bind(this, &MusicListPanelCarCtrl::OnHomeCreateCarNotify));
}

void MusicListPanelCarCtrl::OnDisable() {
    if (m_Listening) {
        m_Listening = false;
        EventManager::OnHomeCreateCarNotify.RemoveEventHandler(
            Action<int>::Bind(this, &MusicListPanelCarCtrl::OnHomeCreateCarNotify));
    }
    ReturnCar();
}

void MusicListPanelCarCtrl::OnMusicListPanelIsOpen(bool open) {
    // Hiding needs nothing more here: deactivation leads to OnDisable, which returns the car.
    GetGameObject().SetActive(open);
    if (!open) return;
    // If a car is already showing, this goes through the slide-out like any other choice.
    OnHomeCreateCarNotify(PlayerDataMgr::Instance()->CurCarId());
    if (m_RtCamera != nullptr)
        if (RendererTextureMgr* textures = RendererTextureMgr::Instance())
            m_RtCamera->targetTexture = textures->OnGetRt();
}

void MusicListPanelCarCtrl::StopCarTweens() {
    if (m_Car == nullptr) return;
    // Tweens are found by the transform they move, so this stops a slide in as well as a slide
    // out.
    if (auto* tweens = GetScene().GetService<engine::TweenManager>()) tweens->Kill(&m_Car->GetTransform());
}

void MusicListPanelCarCtrl::ReturnCar(bool stopTweens) {
    if (m_Car == nullptr) return;
    // Its slide (and the next car waiting on it) ends with it.
    if (stopTweens) StopCarTweens();
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) pools->ReturnObjectToPool(m_Car);
    m_Car = nullptr;
}

void MusicListPanelCarCtrl::OnHomeCreateCarNotify(int carId) {
    if (m_Car == nullptr) {
        OnCreateCarObj(carId);
        return;
    }
    // A car chosen while another slides out replaces the one that was waiting.
    StopCarTweens();
    // Without a tween service no completion would ever come, so the cars are swapped at once.
    auto* tweens = GetScene().GetService<engine::TweenManager>();
    if (tweens == nullptr) {
        ReturnCar();
        OnCreateCarObj(carId);
        return;
    }
    // Starts from where the car stands: one stopped at x -3 while coming in travels on to +6 in
    // the same 0.5 seconds. The id is captured by value because the callback runs after this
    // method has returned.
    tweens->LocalMoveX(m_Car->GetTransform(), kSlideX, kSlideTime).OnComplete([this, carId] {
        ReturnCar(false);  // the slide that ends here is the car's last tween
        OnCreateCarObj(carId);
    });
}

void MusicListPanelCarCtrl::OnCreateCarObj(int carId) {
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    m_Car = pools != nullptr ? pools->GetObjectFromPool(std::to_string(carId)) : nullptr;
    // m_Car stays null here, so the next choice skips the slide-out and tries its own pool
    // directly.
    if (m_Car == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     "MusicListPanelCarCtrl: no pooled car " + std::to_string(carId) + " to show");
        return;
    }
    engine::Transform& t = m_Car->GetTransform();
    t.SetParent(m_CarParent, false);
    t.SetLocalPosition({-kSlideX, 0.0f, 0.0f});
    t.SetLocalRotation(engine::Quaternion::Identity());
    if (auto* tweens = GetScene().GetService<engine::TweenManager>()) tweens->LocalMoveX(t, 0.0f, kSlideTime);
    if (CarEntity* car = m_Car->GetComponent<CarEntity>()) {
        StoreDataMgr* store = StoreDataMgr::Instance();
        const CarTable* table = store->GetCarTableById(carId);
        car->OnInit(table);
        const PlayerStoreItemData* owned = PlayerDataMgr::Instance()->OnGetPlayerStoreItemDataByCarId(carId);
        // The player's own colour comes first, then the table's default for a car not owned, and 0
        // when the car has no table row either.
        const int colorId = owned != nullptr   ? owned->ColorUsedId
                            : table != nullptr ? table->defaul_color_id
                                               : 0;
        car->OnChangeCarColor(store->GetColorTableById(colorId));
        car->OnSetExhaustFx(false);
    }
}

}  // namespace CarGame
