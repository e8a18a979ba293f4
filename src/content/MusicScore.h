// One row of a song's chart: a prop of kind `t` placed on lane `l` at moment `st` (ms).
#pragma once

#include "content/JsonRecord.h"

namespace CarGame {

// Keyed by `ID` (the row number), so it carries no `id` of its own. The ranges below
// refuse a row (it is skipped, the others play); rows starting more than a minute after
// the song's audio ends are dropped where the chart meets the clip (GameDataMgr).
struct MusicScore {
    // A day of music: far beyond any song, and st ± a look-ahead stays within int.
    static constexpr int kMaxTimeMs = 24 * 3600 * 1000;
    // The ending's platforms take the IDs after the last row's.
    static constexpr int kMaxId = 1'000'000'000;
    // A door's operand: "+", "-", "x" or "÷" and up to seven digits.
    static constexpr int kMaxDoorOperand = 1'000'000;
    // Height above the road, world units.
    static constexpr int kMaxHeight = 1000;

    int ID = 0;  // ascending through the chart; the highest is the last row
    int t = 0;   // GlobalEnum::NoteType
    int st = 0;  // start, ms from the start of the song
    int et = 0;  // end, ms; used by DivingPlatform and RoadBreak
    int v = 0;   // operand of a speed door
    int b = 0;   // 1: collecting this common note lights the road
    int l = 0;   // lane 1..5, 3 in the middle
    int y = 0;   // height above the road, world units

    bool operator==(const MusicScore&) const = default;

    template <class F, class Self>
    static void MapJson(F& f, Self& self) {
        constexpr OutOfRange refuse = OutOfRange::Refuse;
        f("ID", self.ID, IntRange{0, kMaxId, refuse});
        f("t", self.t);  // a kind no prop row lists is skipped by the spawner
        f("st", self.st, IntRange{0, kMaxTimeMs, refuse});
        f("et", self.et, IntRange{0, kMaxTimeMs, refuse});
        f("v", self.v, IntRange{-kMaxDoorOperand, kMaxDoorOperand, refuse});
        f("b", self.b);
        f("l", self.l);  // off the five lanes: placed in the middle by the spawner
        f("y", self.y, IntRange{-kMaxHeight, kMaxHeight, refuse});
    }
};

}  // namespace CarGame
