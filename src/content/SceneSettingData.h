// Fog settings of a scenery set; carried with the table, not applied by the level.
#pragma once

#include <vector>

namespace CarGame {

struct SceneSettingData {
    std::vector<float> fogColor;  // channels as written (r, g, b[, a])
    float fogEndDistance = 0.0f;
    float fogStartDistance = 0.0f;

    bool operator==(const SceneSettingData&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        f("fogColor", self.fogColor);
        f("fogEndDistance", self.fogEndDistance);
        f("fogStartDistance", self.fogStartDistance);
    }
};

}  // namespace CarGame
