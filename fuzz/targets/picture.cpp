// A packaged picture through both ways the asset loader reads one: decoded, and sized
// from its header alone (headless runs); when both accept it they agree on its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto decoded = engine::PngDecoder::Decode(bytes, "fuzz", error);
    auto placeholder = engine::PngDecoder::Placeholder(bytes, "fuzz", error);
    if (decoded && placeholder &&
        (placeholder->width != decoded->width || placeholder->height != decoded->height))
        std::abort();
    return 0;
}
