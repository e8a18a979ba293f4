// The door pictures chosen by the car catalogue.
#include "content/StoreDataMgr.h"
#include "foundation/GameSpriteCtrl.h"

namespace CarGame {

// The catalogue picks anew on each call and its row only lends the id: a row with id 1001 becomes
// the picture named "1001".
std::shared_ptr<const engine::Sprite> GameSpriteCtrl::GetRandomCarSprite() {
    const CarTable* car = StoreDataMgr::Instance()->GetRandomCarTable();
    return car == nullptr ? nullptr : GetCarSprite(car->id);
}

std::shared_ptr<const engine::Sprite> GameSpriteCtrl::GetRandomCarColorSprite() {
    const CarColorTable* color = StoreDataMgr::Instance()->GetRandomCarColorTable();
    // The null test comes first because color->id needs a row.
    return color == nullptr ? nullptr : GetCarColorSprite(color->id);
}

}  // namespace CarGame
