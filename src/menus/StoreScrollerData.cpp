/*
 * Turns the catalogue's cars or colours into store rows that point at its own tables.
 */
#include "menus/StoreScrollerData.h"

#include "content/StoreDataMgr.h"

namespace CarGame {

void StoreScrollerData::ListCatalogue(int tab, std::vector<StoreScrollerData>& out) {
    out.clear();
    StoreDataMgr* store = StoreDataMgr::Instance();
    if (tab == 0) {
        // The loop variable is a reference, so &car is the address of the catalogue's element
        // rather than of a passing copy.
        if (const auto& cars = store->CarTableList())
            for (const CarTable& car : *cars) out.push_back({GlobalEnum::StoreItemType::Car, &car});
    } else if (const auto& colors = store->ColorTableList()) {
        for (const CarColorTable& color : *colors) out.push_back({GlobalEnum::StoreItemType::CarColor, &color});
    }
}

}  // namespace CarGame
