// One colour scheme of a scenery set: the backdrop and the building colours it switches to.
#pragma once

#include <string>
#include <vector>

namespace CarGame {

struct SceneObjMat {
    bool backdropAnim = false;    // false: the backdrop picture is replaced
    std::string backdropTexName;  // address of the backdrop picture
    // Parallel lists: property name j takes HTML colour j ("#RRGGBB"). The scenery checks
    // that their lengths match before applying them.
    std::vector<std::string> builidingMatPropertyName;
    std::vector<std::string> builidingMatColor;

    bool operator==(const SceneObjMat&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        f("backdropAnim", self.backdropAnim);
        f("backdropTexName", self.backdropTexName);
        f("builidingMatPropertyName", self.builidingMatPropertyName);
        f("builidingMatColor", self.builidingMatColor);
    }
};

}  // namespace CarGame
