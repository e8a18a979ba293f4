// A song's cover picture through the decoder the content service hands it to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)engine::PngDecoder::Decode(std::string_view(reinterpret_cast<const char*>(data), size), "cover",
                                     error);
    return 0;
}
