#include "engine/assets/PngDecoder.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

namespace engine {

namespace {
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::string Reason() {
    const char* reason = stbi_failure_reason();
    return reason != nullptr ? reason : "unknown fault";
}
}  // namespace

std::shared_ptr<Texture> PngDecoder::Decode(std::string_view bytes, std::string name, std::string& error) {
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        error = "not a PNG picture";
        return nullptr;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "picture file too large";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        error = "unreadable PNG header: " + Reason();
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " outside 1.." +
                std::to_string(kMaxSide);
        return nullptr;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = "corrupt PNG: " + Reason();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->width = width;
    texture->height = height;
    texture->pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    texture->releasePixelsAfterUpload = true;
    return texture;
}

}  // namespace engine
