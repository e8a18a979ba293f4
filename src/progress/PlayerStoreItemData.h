// A car owned by the player, with its advert counter and its colours; an entry of the save.
#pragma once

#include <optional>
#include <vector>

#include "content/BaseTable.h"
#include "progress/PlayerCarColorData.h"

namespace CarGame {

struct PlayerStoreItemData : BaseTable {  // id: the car id
    int AdNum = 0;
    int ColorUsedId = 0;  // colour in use on this car
    // Colours owned for this car; absent when the saved list was null or missing.
    std::optional<std::vector<PlayerCarColorData>> ColorIdList;

    bool operator==(const PlayerStoreItemData&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        BaseTable::MapJson(f, self);
        f("AdNum", self.AdNum);
        f("ColorUsedId", self.ColorUsedId);
        f("ColorIdList", self.ColorIdList);
    }
};

}  // namespace CarGame
