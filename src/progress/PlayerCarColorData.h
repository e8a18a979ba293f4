// A colour owned for one car, with its advert counter; an entry of the save record.
#pragma once

#include "content/BaseTable.h"

namespace CarGame {

struct PlayerCarColorData : BaseTable {  // id: the colour id
    int AdNum = 0;

    bool operator==(const PlayerCarColorData&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        BaseTable::MapJson(f, self);
        f("AdNum", self.AdNum);
    }
};

}  // namespace CarGame
