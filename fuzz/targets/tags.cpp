// A song file's tags through the importer's tag reader (TagLib, the kind told from the
// bytes), and an embedded cover it finds through the bounded cover decoder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "import/SongCover.h"
#include "import/SongTags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CarGame::SongTags tags = CarGame::SongTagReader::ReadBytes(data, size);
    if (!tags.cover.empty()) {
        std::string error;
        (void)CarGame::SongCover::Decode(tags.cover, error);
    }
    return 0;
}
