/*
 * Shows the mileage car standing still on the settlement screen. Showing takes the car from its
 * pool, places and colours it, points the camera at the shared texture and only then activates the
 * view; hiding runs the other way round. No events or tweens are involved, so OnStorePanelIsOpen
 * is the only way a car comes or goes.
 */
#include "game/previews/SettlementPanelCarCtrl.h"

#include <string>

#include "content/StoreDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/RendererTextureMgr.h"
#include "foundation/Tools.h"
#include "game/car/CarEntity.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {

void SettlementPanelCarCtrl::OnStorePanelIsOpen(bool isOpen) {
    if (!isOpen) {
        // Returned by hand, since this class has no OnDisable that would do it.
        ReturnCar();
        GetGameObject().SetActive(false);
        return;
    }
    // Shown twice without hiding: the earlier car goes back first, so none is left behind.
    ReturnCar();
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    const int carId = player->MileageCarId();
    m_Car = ObjectPoolMgr::Instance()->GetObjectFromPool(std::to_string(carId));
    // A missing car is only logged: the view still opens, with nothing in it.
    if (m_Car == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     "SettlementPanelCarCtrl: no pooled car " + std::to_string(carId) + " to show");
    } else {
        engine::Transform& t = m_Car->GetTransform();
        t.SetParent(m_CarParent, false);
        t.SetLocalPosition({kCarOffsetX, 0.0f, 0.0f});
        t.SetLocalRotation(engine::Quaternion::Identity());
        if (CarEntity* car = m_Car->GetComponent<CarEntity>()) {
            StoreDataMgr* store = StoreDataMgr::Instance();
            const CarTable* table = store->GetCarTableById(carId);
            car->OnInit(table);
            const PlayerStoreItemData* owned = player->OnGetPlayerStoreItemDataByCarId(carId);
            // Used colour if the car is owned, else the table's default, else 0.
            const int colorId = owned != nullptr ? owned->ColorUsedId : table != nullptr ? table->defaul_color_id : 0;
            car->OnChangeCarColor(store->GetColorTableById(colorId));
            car->OnSetCarWheels(false);
            car->OnSetExhaustFx(false);
        }
    }
    if (m_RtCamera != nullptr) m_RtCamera->targetTexture = RendererTextureMgr::Instance()->OnGetRt();
    GetGameObject().SetActive(true);
}

void SettlementPanelCarCtrl::ReturnCar() {
    if (m_Car == nullptr) return;
    ObjectPoolMgr::Instance()->ReturnObjectToPool(m_Car);
    // Cleared so that a second hide does not return the same car twice.
    m_Car = nullptr;
}

}  // namespace CarGame
