// What a built-in song is: its catalogue record, its key, chords, form and the feel of
// its parts. The composer makes the music from it and the charter the chart.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace composer {

enum class SectionKind { Intro, Verse, Lift, Chorus, Break, Outro };

// How the drums and the bass move.
enum class Feel { Backbeat, FourOnFloor, Breakbeat };

// The lead's sound.
enum class LeadTone { Flute, Saw, Square };

struct SectionPlan {
    SectionKind kind;
    int bars;
};

struct SongPlan {
    // The song list record.
    int id;
    std::string name;
    std::string singer;
    int unlockType;  // 0 free, 3 extra, 4 unlocked with gold or an advert
    int unlockNum;
    int hard;  // 1 easy, 2 hard, 3 expert
    int tag;   // 0 normal, 1 new, 2 hot
    float bpm;
    std::vector<int> cardType;

    // Key: the tonic (MIDI) and the mode's semitones.
    int tonic;
    std::array<int, 7> scale;
    // Chord root of each bar as a scale degree (0 is the tonic), cycled through a section.
    std::vector<int> verseChords;
    std::vector<int> chorusChords;
    int liftChord;  // the chord held under a lift's long note

    std::vector<SectionPlan> form;
    Feel feel;
    LeadTone lead;
    // Lead rhythms, one 16-step bar a string ('x' a note starts, '-' it holds, '.' rest),
    // cycled through the bars of a section.
    std::vector<std::string> verseRhythm;
    std::vector<std::string> chorusRhythm;
    // Notes of the intro: one lane a half bar (empty: the lanes follow the chords).
    std::vector<int> introLanes;

    // Obstacles: every obstacleEvery bars on the beats listed (0 to 3), kept obstacleMargin
    // lanes away from where the notes lead; with pairs, a second one where there is room.
    int obstacleEvery;
    std::vector<int> obstacleBeats;
    int obstacleMargin;
    bool obstaclePairs;

    unsigned seed;
    std::array<unsigned char, 3> coverFrom, coverTo;
};

// The songs the game ships with, in catalogue order.
const std::vector<SongPlan>& BuiltInSongs();

}  // namespace composer
