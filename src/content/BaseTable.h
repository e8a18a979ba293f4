// Base of the table rows and progress entries: the row's key, unique within its table.
#pragma once

#include "content/JsonRecord.h"

namespace CarGame {

struct BaseTable {
    int id = 0;

    bool operator==(const BaseTable&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        f("id", self.id);  // only compared and printed: any int
    }
};

}  // namespace CarGame
