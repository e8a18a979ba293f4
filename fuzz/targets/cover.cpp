// A song's cover picture through the bounded decoder the content service uses for pictures
// from outside, with the game's limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/NetworkManager.h"
#include "engine/assets/BoundedPng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::bounded_png::Limits limits;
    limits.maxPixels = CarGame::NetworkManager::kMaxCoverPixels;
    limits.fitSide = CarGame::NetworkManager::kCoverSide;
    std::string error;
    (void)engine::bounded_png::DecodeBounded(data, size, limits, &error);
    return 0;
}
