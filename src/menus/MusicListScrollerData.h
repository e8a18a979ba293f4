// One row of a song list: the daily-song entry or an ordinary song entry, and its song.
#pragma once

namespace CarGame {

struct MusicData;

struct MusicListScrollerData {
    static constexpr int kSongRow = 0;
    static constexpr int kDailyRow = 1;

    int DataType = kSongRow;
    // A song of the music catalogue; not owned, valid until the catalogue is parsed again.
    const MusicData* musicData = nullptr;
};

}  // namespace CarGame
