// The car templates, one per car description (CarDesigns): the painted body, the glass
// and the trim each one solid mesh pushed out from the description's side outline, four
// wheels, and the effect objects the car body drives; registered on the asset loader
// under the car's id in decimal.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {
class AssetLoader;
}

namespace CarGame {

class CarTemplates {
public:
    // The body colours a colour record paints, set per car through its property block.
    static constexpr std::string_view kDecalColorProperty = "_DecalColor";
    static constexpr std::string_view kPearlescentColorProperty = "_PearlescentColor";
    // The colour the renderers draw a surface in; the paint's decal colour goes there too.
    static constexpr std::string_view kBaseColorProperty = "_Color";
    // How far ahead of the car's position its nose is (a prop's reach is 0.5).
    static constexpr float kNoseAhead = 0.4f;

    // The template of car id, named after it; an empty (invalid) template for an id
    // without a model.
    static engine::Prefab Build(int id);
    // Every car's template, in car id order.
    static std::vector<engine::Prefab> All();
    static bool HasCar(int id);
};

// Registers every car template under its address (the car id in decimal).
void RegisterCarTemplates(engine::AssetLoader& loader);

}  // namespace CarGame
