// One row of a song's chart: a prop of kind `t` placed on lane `l` at moment `st` (ms).
#pragma once

namespace CarGame {

// Keyed by `ID` (the row number), so it carries no `id` of its own.
struct MusicScore {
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
        f("ID", self.ID);
        f("t", self.t);
        f("st", self.st);
        f("et", self.et);
        f("v", self.v);
        f("b", self.b);
        f("l", self.l);
        f("y", self.y);
    }
};

}  // namespace CarGame
