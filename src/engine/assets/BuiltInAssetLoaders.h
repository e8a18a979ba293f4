// The loaders of the kinds the engine reads itself: text, pictures, sprites and atlases.
// Each finds its file through the locator and fails with a reason, never a throw.
#pragma once

#include <cstddef>

#include "engine/assets/AssetLocator.h"
#include "engine/assets/AssetResult.h"

namespace engine {

// How pictures are loaded: decoded, or (headless runs, where nothing draws) as
// placeholders sized from the file's header.
// Decode: pixels at once; SizeOnly: a placeholder of the header's size (headless runs);
// DecodeOnUpload: the header's size and the file, decoded by the renderer at first upload.
enum class PictureMode { Decode, SizeOnly, DecodeOnUpload };

class BuiltInAssetLoaders {
public:
    static constexpr size_t kMaxTextBytes = size_t{16} << 20;
    static constexpr size_t kMaxPictureBytes = size_t{64} << 20;

    static AssetResult LoadText(const AssetLocator& locator);
    static AssetResult LoadTexture(const AssetLocator& locator, PictureMode mode = PictureMode::Decode);
    static AssetResult LoadSprite(const AssetLocator& locator, PictureMode mode = PictureMode::Decode);
    // Atlas description (JSON):
    //   { "texture": "StoreAtlas.png",               // beside the description, or below it
    //     "sprites": [ { "name": "car_1", "x": 0, "y": 0, "width": 64, "height": 64,
    //                    "pivot": [0.5, 0.5] } ] }     // pivot optional
    // Rectangles are in pixels, origin top-left, and must lie inside the picture.
    static AssetResult LoadAtlas(const AssetLocator& locator, PictureMode mode = PictureMode::Decode);
};

}  // namespace engine
