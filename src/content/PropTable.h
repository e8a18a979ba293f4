// One prop template ("prop") and the chart row kinds it serves.
#pragma once

#include <vector>

#include "content/BaseTable.h"

namespace CarGame {

// `id` names the object template and its pool, in decimal. A row of kind k uses the last
// prop row, in table order, whose `t` contains k.
struct PropTable : BaseTable {
    std::vector<int> t;  // GlobalEnum::NoteType values

    bool operator==(const PropTable&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        BaseTable::MapJson(f, self);
        f("t", self.t);
    }
};

}  // namespace CarGame
