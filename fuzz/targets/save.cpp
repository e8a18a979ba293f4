// The save text as the game reads it. A record that reads must write a text that reads
// back to the same record: otherwise the next start would lose what was kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "progress/PlayerDataJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using CarGame::PlayerDataJson;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CarGame::PlayerDataReadResult read = PlayerDataJson::FromJson(text);
    if (!read.data) return 0;
    const std::string written = PlayerDataJson::ToJson(*read.data, read.unknownKeys);
    CarGame::PlayerDataReadResult again = PlayerDataJson::FromJson(written);
    if (!again.data) std::abort();
    if (PlayerDataJson::ToJson(*again.data, again.unknownKeys) != written) std::abort();
    return 0;
}
