// What an address is loaded as; the kind decides which files an address maps to and
// what the result holds.
#pragma once

#include <string_view>

namespace engine {

enum class AssetKind {
    Text,         // TextAsset: <address>, <address>.json or <address>.txt
    Texture,      // Texture: <address> or <address>.png
    Sprite,       // Sprite covering a whole picture: <address> or <address>.png
    SpriteAtlas,  // SpriteAtlas: <address> or <address>.atlas.json, naming its picture
    Template,     // Prefab: registered in code, or a file read by a registered template loader
    AudioClip,    // no built-in loader: the audio module registers one
};

constexpr std::string_view AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text:
            return "text";
        case AssetKind::Texture:
            return "texture";
        case AssetKind::Sprite:
            return "sprite";
        case AssetKind::SpriteAtlas:
            return "sprite atlas";
        case AssetKind::Template:
            return "template";
        case AssetKind::AudioClip:
            return "audio clip";
    }
    return "asset";
}

}  // namespace engine
