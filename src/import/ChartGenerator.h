// Writes a chart for a song from outside the game: from its audio analysis alone, or
// around notes a person placed by hand (a community song folder). The chart uses every
// prop kind the way the built-in charts do: notes on the beat grid in lanes that follow
// the melody, obstacles in the gaps, gold on off-beats, three cups, keys, doors at the
// section changes and diving platforms over long held sounds.
#pragma once

#include <string>
#include <vector>

#include "music_analysis/Analysis.h"

namespace CarGame {

enum class ImportDifficulty { Easy, Normal, Hard };

// A note placed by hand: seconds from the start of the audio, lane 1..5; sustainEnd is
// time when the note is not held; special marks a phrase worth a diving platform.
struct HandNote {
    double time;
    int lane;
    double sustainEnd;
    bool special;
};

struct ChartRequest {
    const music_analysis::Analysis* analysis;
    ImportDifficulty difficulty;
    std::vector<HandNote> handNotes;  // empty: the notes come from the analysis's onsets
    int simplify = 0;                 // 0.. each step: fewer obstacles, fewer notes, smaller lane jumps
};

// The chart's text and what it holds, by kind (doors of every kind together).
struct GeneratedChart {
    std::string json;  // a chart file exactly as content/charts/<id>.json
    int notes = 0;
    int obstacles = 0;
    int gold = 0;
    int cups = 0;
    int keys = 0;
    int doors = 0;
    int platforms = 0;
};

// The chart for the request; empty (no json) when it has no analysis. A silent analysis
// still gives a playable chart of notes on a steady beat, without obstacles.
GeneratedChart GenerateChart(const ChartRequest& request);

}  // namespace CarGame
