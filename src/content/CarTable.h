// One car of the store ("car_table"); the first row is a new player's car.
#pragma once

#include <string>

#include "content/BaseTable.h"

namespace CarGame {

struct CarTable : BaseTable {
    // A skill at most multiplies what it adds to by eleven (+1000%).
    static constexpr float kMaxSkillNum = 10.0f;

    std::string name;
    int level = 0;            // GlobalEnum::StoreItemLevel
    int unlock_type = 0;      // 0 Free, 1 Gold, 2 Ad
    int unlock_num = 0;       // gold price or number of adverts
    int defaul_color_id = 0;  // a CarColorTable id
    int skill_type = 0;       // GlobalEnum::CarSkillType
    float skill_num = 0.0f;   // size of the skill's effect
    int tag = 0;              // store label

    bool operator==(const CarTable&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        BaseTable::MapJson(f, self);
        f("name", self.name);
        f("level", self.level);
        f("unlock_type", self.unlock_type);
        f("unlock_num", self.unlock_num, kCountRange);
        f("defaul_color_id", self.defaul_color_id);
        f("skill_type", self.skill_type);
        f("skill_num", self.skill_num, FloatRange{0.0f, kMaxSkillNum, OutOfRange::Clamp});
        f("tag", self.tag);
    }
};

}  // namespace CarGame
