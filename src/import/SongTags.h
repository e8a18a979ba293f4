// The title, artist and embedded cover picture of a song file, read through TagLib. The
// file's kind is told from its first bytes, never from its name. Every text is cleaned
// for showing (SongLibrary::CleanText) and the cover's bytes are bounded; a file without
// tags, or with tags TagLib refuses, gives empty fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TagLib {
class IOStream;
}

namespace CarGame {

struct SongTags {
    static constexpr size_t kMaxCoverBytes = size_t{16} << 20;

    std::string title;
    std::string artist;
    std::vector<uint8_t> cover;  // the picture file's bytes (JPEG or PNG), empty for none
};

class SongTagReader {
public:
    static SongTags Read(const std::string& path);
    // The same from a file's bytes held in memory (the fuzz target's way in).
    static SongTags ReadBytes(const uint8_t* data, size_t size);

private:
    static SongTags ReadStream(TagLib::IOStream& stream);
};

}  // namespace CarGame
