// One level scene ("scene"): which road template the level lays.
#pragma once

#include "content/BaseTable.h"

namespace CarGame {

// `id` equals the id of the scenery set (SceneResTable) the level uses.
struct SceneTable : BaseTable {
    int road_id = 0;  // the road template's address, in decimal

    bool operator==(const SceneTable&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        BaseTable::MapJson(f, self);
        f("road_id", self.road_id);
    }
};

}  // namespace CarGame
