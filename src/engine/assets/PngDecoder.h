// Decodes the game's own packaged PNG pictures into RGBA8 textures (stb_image), refusing
// anything that is not a PNG or is implausibly large before any pixels are allocated.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class PngDecoder {
public:
    static constexpr int kMaxSide = 8192;

    // A texture named name, or null with error set.
    static std::shared_ptr<Texture> Decode(std::string_view bytes, std::string name, std::string& error);
    // The picture's size from its header (the first chunk) alone, checked as Decode
    // checks it; false with error set. No pixels are read.
    static bool ReadSize(std::string_view bytes, int& width, int& height, std::string& error);
    // A placeholder texture of the header's size, without pixels, or null with error set.
    static std::shared_ptr<Texture> Placeholder(std::string_view bytes, std::string name, std::string& error);
    // A texture of the header's size holding the file (Texture::encoded) for DecodeEncoded
    // at its first upload, or null with error set.
    static std::shared_ptr<Texture> Deferred(std::string bytes, std::string name, std::string& error);
    // Decodes a deferred texture's file into its pixels and drops the file; false with
    // error set when it does not decode to the size its header gave (no pixels then).
    static bool DecodeEncoded(Texture& texture, std::string& error);
};

}  // namespace engine
