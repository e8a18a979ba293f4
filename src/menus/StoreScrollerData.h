// One row of a store list: a car or a colour of the catalogue, and which of the two it is.
#pragma once

#include "content/BaseTable.h"
#include "content/CarColorTable.h"
#include "content/CarTable.h"
#include "foundation/GlobalEnum.h"

#include <vector>

namespace CarGame {

struct StoreScrollerData {
    GlobalEnum::StoreItemType ItemType = GlobalEnum::StoreItemType::Car;
    // The catalogue's CarTable or CarColorTable row (by ItemType); not owned.
    const BaseTable* Table = nullptr;

    // The row as its own type, or none when it is of the other one.
    const CarTable* Car() const {
        return ItemType == GlobalEnum::StoreItemType::Car ? static_cast<const CarTable*>(Table) : nullptr;
    }
    const CarColorTable* Color() const {
        return ItemType == GlobalEnum::StoreItemType::CarColor ? static_cast<const CarColorTable*>(Table)
                                                               : nullptr;
    }

    // Every car (tab 0) or every colour (any other tab) of the catalogue in its order,
    // in place of what out held. Colours are not tied to a car: their tab lists them all.
    static void ListCatalogue(int tab, std::vector<StoreScrollerData>& out);
};

}  // namespace CarGame
