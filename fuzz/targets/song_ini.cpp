// A community folder's song.ini.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "import/SongFolder.h"

// Parse may refuse the text, and that is a normal outcome, so result and error are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)CarGame::SongIni::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
