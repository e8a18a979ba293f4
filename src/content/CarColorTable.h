// One car colour ("car_color_table"), usable on every car.
#pragma once

#include <string>

#include "content/BaseTable.h"

namespace CarGame {

// Colours are kept as written in the table (six hex digits RRGGBB, no "#"); the car body
// and the exhaust convert them where they apply them.
struct CarColorTable : BaseTable {
    std::string name;
    int unlock_type = 0;  // 0 Free, 1 Gold, 2 Ad
    int unlock_num = 0;   // gold price or number of adverts
    std::string decal_color;
    std::string pearlescent_color;
    std::string exhaust_color;

    bool operator==(const CarColorTable&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        BaseTable::MapJson(f, self);
        f("name", self.name);
        f("unlock_type", self.unlock_type);
        f("unlock_num", self.unlock_num, kCountRange);
        f("decal_color", self.decal_color);
        f("pearlescent_color", self.pearlescent_color);
        f("exhaust_color", self.exhaust_color);
    }
};

}  // namespace CarGame
