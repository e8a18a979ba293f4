// One scenery set ("ScenesResTable"): its template id and the colour schemes it cycles.
#pragma once

#include <vector>

#include "content/BaseTable.h"
#include "content/LightData.h"
#include "content/SceneObjMat.h"
#include "content/SceneSettingData.h"

namespace CarGame {

// `id` names the scenery template in decimal; its last digit is the world-bend setting.
struct SceneResTable : BaseTable {
    SceneSettingData sceneSettingData;
    LightData lightData;
    std::vector<SceneObjMat> sceneObjMatList;  // one per colour index, in order

    bool operator==(const SceneResTable&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        BaseTable::MapJson(f, self);
        f("sceneSettingData", self.sceneSettingData);
        f("lightData", self.lightData);
        f("sceneObjMatList", self.sceneObjMatList);
    }
};

}  // namespace CarGame
