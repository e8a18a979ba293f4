// Which engine asset kind an object type is loaded as. A module with its own asset type
// (the audio module's clips) adds a specialisation next to that type:
//     template <> struct ResourceTraits<engine::AudioClip> {
//         static constexpr engine::AssetKind kind = engine::AssetKind::AudioClip;
//     };
#pragma once

#include "engine/assets/AssetKind.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace CarGame {

// Left undefined: loading a type nobody declared is a compile error, not a silent failure.
template <class T>
struct ResourceTraits;

template <>
struct ResourceTraits<engine::TextAsset> {
    static constexpr engine::AssetKind kind = engine::AssetKind::Text;
};
template <>
struct ResourceTraits<engine::Texture> {
    static constexpr engine::AssetKind kind = engine::AssetKind::Texture;
};
template <>
struct ResourceTraits<engine::Sprite> {
    static constexpr engine::AssetKind kind = engine::AssetKind::Sprite;
};
template <>
struct ResourceTraits<engine::SpriteAtlas> {
    static constexpr engine::AssetKind kind = engine::AssetKind::SpriteAtlas;
};
template <>
struct ResourceTraits<engine::Prefab> {
    static constexpr engine::AssetKind kind = engine::AssetKind::Template;
};

}  // namespace CarGame
