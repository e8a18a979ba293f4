// The built-in songs. The first is free and gentle: quarter notes, slow lane changes and
// obstacles kept two lanes clear, with a first obstacle to steer around in its intro.
#include "make_content/SongPlan.h"

namespace composer {

namespace {
// Semitones above the tonic for scale degrees 0 to 6. In a song with tonic 60, degree 4 is 60 + 7
// = 67.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
// Differs from kMinor only at index 5, a sixth of 9 semitones instead of 8.
constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};
using K = SectionKind;
}  // namespace

// The list is built on the first call and lives until the program ends, so references to its plans
// stay valid. Its order matters: main numbers the levels by position and picks each cover's motif
// from it.
const std::vector<SongPlan>& BuiltInSongs() {
    // Each entry is filled by position, so the values must follow the field order of SongPlan. The
    // first form adds up to 4 + 8 + 2 + 8 + 4 + 2 + 8 + 3 = 39 bars, which at four beats a bar and
    // 92 beats a minute is about 101.7 seconds.
    static const std::vector<SongPlan> songs = {
        {1, "Sunrise Avenue", "Quorrand Band", 0, 0, 1, 1, 92.0f, {1},
         60, kMajor, {0, 4, 5, 3}, {5, 3, 0, 4}, 4,
         {{K::Intro, 4}, {K::Verse, 8}, {K::Lift, 2}, {K::Chorus, 8}, {K::Break, 4}, {K::Lift, 2}, {K::Chorus, 8},
          {K::Outro, 3}},
         Feel::Backbeat, LeadTone::Flute,
         {"x---x---x---x---", "x---x---x-------", "x---x---x---x---", "x-------x-------"},
         {"x---x---x---x---", "x---x---x-------", "x---x---x---x---", "x-----------x---"},
         {3, 3, 2, 1, 1, 1},
         2, {1}, 2, false,
         11u, {{255, 150, 70}}, {{235, 80, 120}}},
        {2, "Copper Lights", "The Lane Changers", 3, 0, 2, 2, 124.0f, {3, 4},
         57, kMinor, {0, 5, 2, 6}, {5, 6, 4, 0}, 6,
         {{K::Intro, 4}, {K::Verse, 8}, {K::Lift, 2}, {K::Chorus, 8}, {K::Break, 4}, {K::Verse, 4}, {K::Lift, 2},
          {K::Chorus, 8}, {K::Outro, 4}},
         Feel::FourOnFloor, LeadTone::Saw,
         {"x---x---x-x-x---", "x---x-x-x-------", "x---x---x-x-x---", "x-x-x-------x---"},
         {"x-x-x---x-x-x---", "x-x-x-x-x-------", "x-x-x---x-x-x-x-", "x---x---x-------"},
         {},
         1, {1, 3}, 1, false,
         23u, {{40, 170, 170}}, {{200, 110, 50}}},
        {3, "Midnight Relay", "Quorrand Band", 4, 300, 3, 0, 160.0f, {3},
         52, kDorian, {0, 0, 6, 3}, {2, 6, 3, 0}, 6,
         {{K::Intro, 4}, {K::Verse, 8}, {K::Lift, 2}, {K::Chorus, 8}, {K::Break, 4}, {K::Verse, 8}, {K::Lift, 2},
          {K::Chorus, 16}, {K::Outro, 4}},
         Feel::Breakbeat, LeadTone::Square,
         {"x--x--x-x---x-x-", "x-x-x---x--x----", "x--x--x-x---x-x-", "x-x-x-x-x-------"},
         {"x-x-x-x-x-x-x-x-", "x-x-x--x--x-x---", "x-x-x-x-x-x-x-x-", "x-x-x-x-x-------"},
         {},
         1, {1, 3}, 1, true,
         37u, {{30, 40, 120}}, {{150, 60, 220}}},
    };
    return songs;
}

}  // namespace composer
