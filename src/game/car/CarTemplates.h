// The car templates, one per car of the car table: each its own silhouette of primitive
// meshes (body, cabin, wheels, nose and wing where it has them) with the effect objects
// the car body drives, registered on the asset loader under the car's id in decimal.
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
