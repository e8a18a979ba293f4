// Light settings of a scenery set; carried with the table, not applied by the level.
#pragma once

#include <vector>

namespace CarGame {

// The arrays stay as written: nothing applies them, so their lengths are not enforced.
struct LightData {
    std::vector<float> Position;
    std::vector<float> Rotation;
    std::vector<float> LightColor;
    float HaloStrength = 0.0f;

    bool operator==(const LightData&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        f("Position", self.Position);
        f("Rotation", self.Rotation);
        f("LightColor", self.LightColor);
        f("HaloStrength", self.HaloStrength);
    }
};

}  // namespace CarGame
