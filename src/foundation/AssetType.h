// What a synchronous load is asked for; it decides where the asset comes from.
#pragma once

namespace CarGame {

enum class AssetType {
    AudioClip = 0,
    TextAsset = 1,
    Material = 2,
    Template = 3,  // an object template: the load yields a named copy in the scene
    Sprite = 4,
    Atlas = 5,  // "<atlas path>/<sprite name>": one sprite of a resources atlas
};

}  // namespace CarGame
