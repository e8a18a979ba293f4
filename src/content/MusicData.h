// One song of the catalogue, as the content service's song list gives it.
#pragma once

#include <string>
#include <vector>

#include "content/BaseTable.h"

namespace CarGame {

// A song entry refused by a range is skipped; the others stay in the catalogue. Ids,
// `level`, kinds and tags are only compared or printed, so any int will do.
struct MusicData : BaseTable {
    // Beats per minute a song may have: the road speed follows 60 / bpm, so a tempo near
    // zero or beyond any music would make the road crawl or fly out of the float range.
    static constexpr float kMinBpm = 1.0f;
    static constexpr float kMaxBpm = 1000.0f;
    // Songs the player imported into the library have ids from here on; the game's own
    // songs have small ids.
    static constexpr int kFirstLibraryId = 1000000;

    int level = 0;  // position in catalogue order
    std::string name;
    std::string singer;
    int section = 0;
    int song_type = 0;
    int unlock_type = 0;  // GlobalEnum::MusicType
    int unlock_num = 0;   // gold price of a NeedUnLock song
    int hard = 0;         // 1 Easy, 2 Hard, 3 Expert
    int tag = 0;          // 0 Normal, 1 New, 2 Hot
    float bpm = 0.0f;     // sets the road speed
    float speed = 0.0f;
    std::vector<int> card_type;
    int cover = 0;  // cover picture id; 0 keeps the default picture

    bool operator==(const MusicData&) const = default;
    bool IsLibrarySong() const { return id >= kFirstLibraryId; }

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        BaseTable::MapJson(f, self);
        f("level", self.level);
        f("name", self.name);
        f("singer", self.singer);
        f("section", self.section);
        f("song_type", self.song_type);
        f("unlock_type", self.unlock_type);
        f("unlock_num", self.unlock_num, kCountRange);
        f("hard", self.hard);
        f("tag", self.tag);
        f("bpm", self.bpm, FloatRange{kMinBpm, kMaxBpm, OutOfRange::Refuse});
        f("speed", self.speed);
        f("card_type", self.card_type);
        f("cover", self.cover);
    }
};

}  // namespace CarGame
