#include "import/ChartGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/GlobalEnum.h"

namespace CarGame {

namespace {

using Kind = GlobalEnum::NoteType;

// The road's speed factor of the game root: a beat spans this many road units a second
// times the beat's length.
constexpr double kPropMoveSpeed = 30.0;
// A diving platform lies this far beyond its row's place, and the car meets a prop this
// far ahead of its own place (road units).
constexpr double kPlatformOffset = 3.0;
constexpr double kCarReachAhead = 0.2;
// Notes start after the count-in has left the road, and the last leaves time for the
// ending platforms.
constexpr double kFirstNote = 1.5;
constexpr double kTailRoom = 0.3;
// The car steers at most 12 road units a second and lanes are 0.6 apart: a lane takes
// 0.05 s. A jump is reachable at a quarter of that speed, so the car has time to settle.
constexpr double kSecondsPerLane = 0.2;
// Faster than this between two notes, the path moves one lane at a time.
constexpr double kQuickGap = 0.35;
constexpr double kSame = 0.002;
constexpr double kMinPlatformSeconds = 1.2;
constexpr double kMinDoorSpacing = 6.0;
constexpr int kDefaultBpm = 120;
// Onsets weaker than this share of the song's strongest make no note; between beats, where
// cymbals and ornaments sound, only the clearly strong ones do.
constexpr float kMinNoteStrength = 0.08f;
constexpr float kMinOffBeatStrength = 0.3f;
// From this simplify step on, a chart has no obstacles at all.
constexpr int kNoObstaclesFrom = 5;
// No obstacle between two notes closer than this (seconds).
constexpr double kMinObstacleGap = 0.4;

int Ms(double seconds) {
    return static_cast<int>(std::lround(seconds * 1000.0));
}

struct Row {
    Kind t = Kind::CommonNote;
    double st = 0;
    int et = 0;  // ms
    int v = 0;
    int b = 0;
    int l = 3;
    int y = 0;
};

// What the car is led along: notes and the collectibles that replace some of them.
struct PathItem {
    double time;
    int lane;
    float pitch = 0.5f;
    float strength = 0;
    Kind kind = Kind::CommonNote;
    int y = 0;
    int b = 0;
    bool hand = false;
    bool offBeat = false;
};

struct Profile {
    double minGap;      // seconds between notes
    int subdivision;    // grid points a beat: 1 beats, 2 halves, 4 quarters
    int obstacleEvery;  // beats at least between two obstacles
    bool obstaclePairs;
    int maxReach;  // lanes between quick notes
    int platforms;
    float offBeatWeight;  // an onset between beats counts this share of its strength
};

// How dense and how wide a chart of each difficulty is; `beat` is the song's in seconds.
Profile ProfileFor(ImportDifficulty difficulty, int simplify, double beat) {
    Profile p{};
    switch (difficulty) {
        case ImportDifficulty::Easy:
            p = {std::max(0.45, 0.95 * beat), 1, 4, false, 1, 2, 1.0f};
            break;
        case ImportDifficulty::Normal:
            p = {std::max(0.25, 0.45 * beat), 2, 2, false, 1, 3, 0.6f};
            break;
        case ImportDifficulty::Hard:
            p = {std::max(0.17, 0.24 * beat), 4, 1, true, 2, 4, 0.8f};
            break;
    }
    const int s = std::max(0, simplify);
    p.minGap *= 1.0 + 0.5 * s;
    if (s >= 2) p.subdivision = std::max(1, p.subdivision / 2);
    p.obstacleEvery <<= std::min(s, 8);
    if (s >= 1) p.obstaclePairs = false;
    if (s >= 1) p.maxReach = 1;
    return p;
}

class Generator {
public:
    Generator(const ChartRequest& request, int maxObstacles)
        : m_MaxObstacles(maxObstacles),
          m_A(*request.analysis),
          m_Hand(request.handNotes),
          m_P(ProfileFor(request.difficulty, request.simplify,
                         60.0 / (request.analysis->bpm > 0 ? request.analysis->bpm : kDefaultBpm))),
          m_Simplify(std::max(0, request.simplify)),
          m_Difficulty(request.difficulty) {}

    GeneratedChart Run() {
        MakeGrid();
        if (m_Hand.empty()) {
            LayNotesFromOnsets();
            FillGaps();
            FollowContour();
        } else {
            LayHandNotes();
            if (m_Path.empty()) Insert({std::min(kFirstNote, m_End), 3});  // no hand note within the song
        }
        LayPlatforms();
        MarkCollectibles();
        LayDoors();
        LayObstacles();
        return Write();
    }

private:
    double Beat() const { return m_Beat; }

    // Beats from the analysis, else a steady grid at its tempo (or 120 beats a minute),
    // extended over the whole song at the local beat length.
    void MakeGrid() {
        const double bpm = m_A.bpm > 0 ? m_A.bpm : kDefaultBpm;
        m_Beat = 60.0 / bpm;
        m_Speed = kPropMoveSpeed * m_Beat;
        m_End = std::max(m_A.duration - kTailRoom, kFirstNote + m_Beat);
        std::vector<double> beats = m_A.beats;
        if (beats.size() < 2) {
            beats.clear();
            for (double t = kFirstNote; t < m_End; t += m_Beat) beats.push_back(t);
        } else {
            while (beats.front() - m_Beat > 0) beats.insert(beats.begin(), beats.front() - m_Beat);
            while (beats.back() + m_Beat < m_End) beats.push_back(beats.back() + m_Beat);
        }
        for (std::size_t i = 0; i + 1 < beats.size(); ++i)
            for (int k = 0; k < 4; ++k) m_Grid.push_back({beats[i] + (beats[i + 1] - beats[i]) * k / 4.0, k});
        m_Grid.push_back({beats.back(), 0});
    }

    // The grid point nearest t at the profile's subdivision; level 0 is a beat.
    bool Snap(double t, double& snapped, bool& offBeat) const {
        const int step = 4 / m_P.subdivision;
        auto it = std::lower_bound(m_Grid.begin(), m_Grid.end(), t,
                                   [](const GridPoint& g, double x) { return g.t < x; });
        double best = 1e9;
        for (auto j = it == m_Grid.begin() ? it : it - std::min<std::ptrdiff_t>(8, it - m_Grid.begin());
             j != m_Grid.end() && j->t < t + Beat(); ++j) {
            if (j->quarter % step != 0) continue;
            if (std::fabs(j->t - t) < std::fabs(best - t)) {
                best = j->t;
                offBeat = j->quarter != 0;
            }
        }
        if (best > 1e8 || std::fabs(best - t) > 0.5 * Beat() / m_P.subdivision + 0.02) return false;
        snapped = best;
        return true;
    }

    bool InRange(double t) const { return t >= kFirstNote - kSame && t <= m_End; }

    // Notes on the strongest onsets (those on a beat first), each on its grid point, no two
    // closer than the difficulty's gap.
    void LayNotesFromOnsets() {
        std::vector<PathItem> candidates;
        for (const music_analysis::Onset& o : m_A.onsets) {
            double t = 0;
            bool off = false;
            if (!Snap(o.time, t, off) || !InRange(t)) continue;
            const float strength = off ? o.strength * m_P.offBeatWeight : o.strength;
            if (strength < (off ? kMinOffBeatStrength : kMinNoteStrength)) continue;
            PathItem p{t, 3, o.pitch, strength};
            p.offBeat = off;
            candidates.push_back(p);
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const PathItem& a, const PathItem& b) { return a.strength > b.strength; });
        for (const PathItem& c : candidates)
            if (!NearPath(c.time, m_P.minGap - kSame)) Insert(c);
    }

    void LayHandNotes() {
        std::vector<HandNote> notes = m_Hand;
        std::stable_sort(notes.begin(), notes.end(),
                         [](const HandNote& a, const HandNote& b) { return a.time < b.time; });
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const HandNote& n = notes[i];
            if (n.time < 0 || n.time > m_A.duration) continue;
            // A gentler chart keeps one note of a chord, then leaves out quick ones.
            if (m_Simplify >= 1 && !m_Path.empty() && std::fabs(m_Path.back().time - n.time) < kSame)
                continue;
            if (m_Simplify >= 2 && !m_Path.empty() && n.time - m_Path.back().time < m_P.minGap) continue;
            PathItem p{n.time, std::clamp(n.lane, 1, 5)};
            p.hand = true;
            m_Path.push_back(p);
            if (n.sustainEnd - n.time >= std::max(kMinPlatformSeconds, 2 * Beat()))
                m_Held.push_back({n.time, n.sustainEnd, p.lane});
        }
        // A run of special notes is a phrase: one held span from its first note to its last.
        for (std::size_t i = 0; i < notes.size();) {
            if (!notes[i].special) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j + 1 < notes.size() && notes[j + 1].special) ++j;
            const double end = std::max(notes[j].sustainEnd, notes[j].time);
            if (end - notes[i].time >= std::max(kMinPlatformSeconds, 2 * Beat()))
                m_Held.push_back({notes[i].time, end, std::clamp(notes[i].lane, 1, 5)});
            i = j + 1;
        }
    }

    // Where the music leaves long gaps, notes every other beat keep the road alive.
    void FillGaps() {
        const double step = 2 * Beat();
        std::vector<PathItem> extra;
        double prev = kFirstNote - step;
        auto fill = [&](double until) {
            for (double t = prev + step; t < until - step + kSame; t += step) {
                double s = 0;
                bool off = false;
                if (!Snap(t, s, off) || !InRange(s) || s <= prev + m_P.minGap) continue;
                PathItem p{s, 3};
                p.offBeat = off;
                extra.push_back(p);
                prev = s;
            }
        };
        for (const PathItem& p : m_Path) {
            if (p.time - prev > 3 * Beat()) fill(p.time);
            prev = std::max(prev, p.time);
        }
        fill(m_End + step);
        for (const PathItem& p : extra) Insert(p);
        if (m_Path.empty()) Insert({std::min(kFirstNote, m_End), 3});
    }

    // Lanes from the melody's height, moved toward only as far as the car can steer in
    // the time between notes.
    void FollowContour() {
        int prev = 3;  // the car starts in the middle
        double prevTime = 0;
        for (PathItem& p : m_Path) {
            const int target =
                m_Simplify >= 3 ? 3 : 1 + static_cast<int>(std::lround(std::clamp(p.pitch, 0.0f, 1.0f) * 4));
            const double gap = p.time - prevTime;
            int reach = gap < kQuickGap ? m_P.maxReach : 2;
            reach = std::min(reach, static_cast<int>(gap / kSecondsPerLane));
            if (m_Simplify >= 2) reach = std::min(reach, 1);
            p.lane = std::clamp(prev + std::clamp(target - prev, -reach, reach), 1, 5);
            if (m_Simplify >= 2) p.lane = std::clamp(p.lane, 2, 4);
            prev = p.lane;
            prevTime = p.time;
        }
    }

    // Diving platforms over long held sounds: the car takes off as the sound starts and
    // lands half a beat before it ends; notes over the platform hang in the air in line.
    void LayPlatforms() {
        std::vector<Held> held = m_Held;
        if (m_Hand.empty())
            for (const music_analysis::Sustain& s : m_A.sustains) held.push_back({s.start, s.end, 0});
        std::stable_sort(held.begin(), held.end(),
                         [](const Held& a, const Held& b) { return a.end - a.start > b.end - b.start; });
        const int allowed = std::max(0, m_P.platforms - m_Simplify);
        std::vector<Held> chosen;
        for (const Held& h : held) {
            if (static_cast<int>(chosen.size()) >= allowed) break;
            double start = 0;
            bool off = false;
            if (!Snap(h.start, start, off)) start = h.start;
            const double flight = std::min(h.end - start, 16 * Beat()) - Beat() / 2;
            if (flight < std::max(kMinPlatformSeconds, 2 * Beat()) - Beat() / 2) continue;
            const double platformAt = start - (kPlatformOffset + kCarReachAhead) / m_Speed;
            if (platformAt < kFirstNote || start + flight > m_End - 2 * Beat()) continue;
            bool clash = false;
            for (const Held& c : chosen)
                if (start < c.end + 2 * Beat() && c.start < start + flight + 2 * Beat()) clash = true;
            if (clash) continue;
            chosen.push_back({start, start + flight, h.lane});
        }
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const Held& a, const Held& b) { return a.start < b.start; });
        for (const Held& h : chosen) {
            const double flight = h.end - h.start;
            const double platformAt = h.start - (kPlatformOffset + kCarReachAhead) / m_Speed;
            // The take-off note decides the lane: one of the middle three, the platform's own.
            PathItem* take = At(h.start);
            int lane = h.lane > 0 ? h.lane : take != nullptr ? take->lane : LaneBefore(h.start);
            lane = std::clamp(lane, 2, 4);
            const double landing = h.start + flight + Beat() / 2;
            // Hand-made notes over the platform stay, in the air in its lane; made ones
            // give way to notes placed along the flight.
            for (PathItem& p : m_Path)
                if (p.hand && p.time > h.start + kSame && p.time < landing) {
                    p.y = 1;
                    p.lane = lane;
                }
            std::erase_if(m_Path, [&](const PathItem& p) {
                return !p.hand && p.time > h.start - m_P.minGap && p.time < landing;
            });
            if (PathItem* t = At(h.start))
                t->lane = lane;
            else
                Insert({h.start, lane});
            if (!m_Hand.empty()) {
                m_Rows.push_back(PlatformRow(platformAt, flight, lane));
                m_Quiet.push_back({platformAt - Beat(), landing + Beat()});
                continue;
            }
            m_Rows.push_back(PlatformRow(platformAt, flight, lane));
            m_Quiet.push_back({platformAt - Beat(), landing + Beat()});
            for (double t = h.start + Beat(); t < h.start + flight; t += Beat()) {
                const double meet = t + kCarReachAhead / m_Speed;
                if (meet >= h.start + 0.25 * flight && meet <= h.start + 0.75 * flight) {
                    PathItem air{t, lane};
                    air.y = 1;
                    Insert(air);
                }
            }
            // The notes leading to the take-off walk to its lane.
            KeepReachable();
        }
    }

    // Three cups over the song (a third in, two thirds in and the last note), keys at the
    // quietest section and toward the end, gold on off-beats, road lights at phrase starts.
    void MarkCollectibles() {
        auto ground = [&](double t) -> PathItem* {
            PathItem* best = nullptr;
            for (PathItem& p : m_Path)
                if (p.y == 0 && p.kind == Kind::CommonNote &&
                    (best == nullptr || std::fabs(p.time - t) < std::fabs(best->time - t)))
                    best = &p;
            return best;
        };
        const double first = m_Path.front().time, last = m_Path.back().time;
        if (PathItem* p = ground(last)) p->kind = Kind::Cup;
        for (double share : {1.0 / 3, 2.0 / 3})
            if (PathItem* p = ground(first + share * (last - first))) p->kind = Kind::Cup;
        const music_analysis::Section* quiet = Quietest();
        if (quiet != nullptr)
            if (PathItem* p = ground(quiet->start + Beat())) p->kind = Kind::Keys;
        if (m_Difficulty != ImportDifficulty::Easy)
            if (PathItem* p = ground(first + 0.85 * (last - first))) p->kind = Kind::Keys;
        // Gold: a note on an off-beat, or between two notes a beat apart in one lane.
        const int wanted = std::max(2, static_cast<int>((last - first) / 10.0));
        std::vector<PathItem> gold;
        int made = 0;
        double lastGold = -1e9;
        for (std::size_t i = 0; i + 1 < m_Path.size() && made < wanted; ++i) {
            PathItem& p = m_Path[i];
            const PathItem& q = m_Path[i + 1];
            if (p.time - lastGold < 8.0 || p.y != 0 || q.y != 0) continue;
            if (p.kind == Kind::CommonNote && p.offBeat && !p.hand) {
                p.kind = Kind::Gold;
            } else if (q.time - p.time >= kMinObstacleGap && std::abs(p.lane - q.lane) <= 1) {
                // Between the two, on the off-beat where the grid has one.
                double t = 0.5 * (p.time + q.time);
                double snapped = 0;
                bool off = false;
                const int saved = m_P.subdivision;
                m_P.subdivision = std::max(2, saved);
                if (Snap(t, snapped, off) && off && snapped > p.time + 0.15 && snapped < q.time - 0.15)
                    t = snapped;
                m_P.subdivision = saved;
                PathItem g{t, p.lane};
                g.kind = Kind::Gold;
                gold.push_back(g);
            } else {
                continue;
            }
            lastGold = p.time;
            ++made;
        }
        for (const PathItem& g : gold) Insert(g);
        for (const music_analysis::Section& s : m_A.sections)
            if (PathItem* p = ground(s.start)) p->b = 1;
        for (std::size_t i = 0; i < m_Path.size(); i += 16)
            if (m_Path[i].kind == Kind::CommonNote) m_Path[i].b = 1;
    }

    static Row PlatformRow(double at, double flight, int lane) {
        Row r;
        r.t = Kind::DivingPlatform;
        r.st = at;
        r.et = Ms(at) + Ms(flight);
        r.l = lane;
        return r;
    }

    const music_analysis::Section* Quietest() const {
        const music_analysis::Section* q = nullptr;
        for (const music_analysis::Section& s : m_A.sections)
            if (s.start > kFirstNote + 4 && s.end - s.start >= 6 && s.energy < 0.8f &&
                (q == nullptr || s.energy < q->energy))
                q = &s;
        return q;
    }

    // Doors where the music changes: a colour at the first note, then speeds, a choice of
    // cars, a multiplier, the quiet part's break with a divider, a single car door at the
    // middle and colours toward the end. Moments missing from the analysis are spread
    // over the song.
    void LayDoors() {
        const double first = m_Path.front().time, last = m_Path.back().time;
        std::vector<double> moments;
        for (const music_analysis::Section& s : m_A.sections)
            if (s.start > first + 2 * Beat() && s.start < last - 4 * Beat()) moments.push_back(s.start);
        for (double share : {0.15, 0.25, 0.35, 0.45, 0.55, 0.65, 0.75, 0.85}) {
            double t = 0;
            bool off = false;
            if (!Snap(first + share * (last - first), t, off)) continue;
            bool near = false;
            for (double m : moments) near = near || std::fabs(m - t) < kMinDoorSpacing;
            if (!near && t > first + 2 * Beat() && t < last - 4 * Beat()) moments.push_back(t);
        }
        std::sort(moments.begin(), moments.end());
        AddRow(Kind::OneChangeCarColor, first, 3);
        // The quiet part keeps its start for the break, the last change for the colours.
        const music_analysis::Section* quiet = Quietest();
        if (quiet != nullptr && quiet->start > first + 2 * Beat()) {
            AddRow(Kind::RoadBreak, quiet->start, 3, Ms(std::min(quiet->end, m_End)));
            AddRow(Kind::SlowDownDivide, quiet->start, 3, 0, 2);
        }
        std::vector<double> usable;
        for (double m : moments)
            if (!Quiet(m) && (usable.empty() || m - usable.back() >= kMinDoorSpacing)) usable.push_back(m);
        if (!usable.empty()) {
            AddRow(Kind::TwoChangeCarColor, usable.back(), 2);
            AddRow(Kind::TwoChangeCarColor, usable.back(), 4);
            usable.pop_back();
        }
        std::size_t k = 0;
        auto next = [&]() -> double { return k < usable.size() ? usable[k++] : -1.0; };
        if (double t = next(); t > 0) {
            AddRow(Kind::SpeedUp, t, 2, 0, 20);
            AddRow(Kind::SlowDown, t, 4, 0, 10);
        }
        if (double t = next(); t > 0) {
            AddRow(Kind::TwoChangeCar, t, 2);
            AddRow(Kind::TwoChangeCar, t, 4);
        }
        if (double t = next(); t > 0) AddRow(Kind::SpeedUpMultiply, t, 3, 0, 2);
        if (quiet == nullptr)
            if (double t = next(); t > 0) AddRow(Kind::SlowDownDivide, t, 3, 0, 2);
        const double middle = first + 0.5 * (last - first) - Beat();
        if (!Quiet(middle)) AddRow(Kind::OneChangeCar, middle, 3);
    }

    // Obstacles in the gaps between notes, clear of the path around them by two lanes: at
    // most one every so many beats, and no more than `m_MaxObstacles`, spread evenly.
    void LayObstacles() {
        if (m_A.silent || m_MaxObstacles == 0) return;
        struct Spot {
            double t;
            std::vector<int> free;
        };
        std::vector<Spot> spots;
        double lastAt = -1e9;
        for (std::size_t i = 0; i + 1 < m_Path.size(); ++i) {
            const PathItem& p = m_Path[i];
            const PathItem& q = m_Path[i + 1];
            if (q.time - p.time < kMinObstacleGap || p.time < kFirstNote + 2 * Beat()) continue;
            double at = 0.5 * (p.time + q.time);
            bool off = false;
            double snapped = 0;
            if (m_Hand.empty() && Snap(at, snapped, off) && snapped > p.time + 0.15 &&
                snapped < q.time - 0.15)
                at = snapped;
            if (at - lastAt < m_P.obstacleEvery * Beat() - kSame || Quiet(at)) continue;
            int lo = 0, hi = 0;
            if (!PathAround(at, lo, hi)) continue;
            Spot spot{at, {}};
            for (int lane = 1; lane <= 5; ++lane)
                if (lane <= lo - 2 || lane >= hi + 2) spot.free.push_back(lane);
            if (spot.free.empty()) continue;
            std::stable_sort(spot.free.begin(), spot.free.end(),
                             [](int a, int b) { return std::abs(a - 3) < std::abs(b - 3); });
            spots.push_back(spot);
            lastAt = at;
        }
        const std::size_t keep =
            m_MaxObstacles < 0 ? spots.size() : std::min<std::size_t>(spots.size(), m_MaxObstacles);
        int pairs = 0;
        for (std::size_t k = 0; k < keep; ++k) {
            const Spot& spot = spots[k * spots.size() / std::max<std::size_t>(1, keep)];
            AddRow(Kind::RedObstacles, spot.t, spot.free[0], 0, 0, false);
            if (m_P.obstaclePairs && spot.free.size() > 1 && ++pairs % 2 == 0)
                AddRow(Kind::RedObstacles, spot.t, spot.free[1], 0, 0, false);
        }
    }

    GeneratedChart Write() {
        std::vector<Row> rows = m_Rows;
        for (const PathItem& p : m_Path) {
            Row r;
            r.t = p.kind;
            r.st = p.time;
            r.l = p.lane;
            r.y = p.y;
            r.b = p.kind == Kind::CommonNote ? p.b : 0;
            rows.push_back(r);
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return Ms(a.st) < Ms(b.st); });
        GeneratedChart out;
        out.json = "[\n";
        int id = 1;
        char line[160];
        for (const Row& r : rows) {
            std::snprintf(line, sizeof line,
                          "%s {\"ID\":%d,\"t\":%d,\"st\":%d,\"et\":%d,\"v\":%d,\"b\":%d,\"l\":%d,\"y\":%d}",
                          id > 1 ? ",\n" : "", id, static_cast<int>(r.t), Ms(r.st), r.et, r.v, r.b, r.l, r.y);
            out.json += line;
            ++id;
            switch (r.t) {
                case Kind::CommonNote:
                    ++out.notes;
                    break;
                case Kind::RedObstacles:
                    ++out.obstacles;
                    break;
                case Kind::DivingPlatform:
                    ++out.platforms;
                    break;
                case Kind::Cup:
                    ++out.cups;
                    break;
                case Kind::Gold:
                    ++out.gold;
                    break;
                case Kind::Keys:
                    ++out.keys;
                    break;
                case Kind::RoadBreak:
                    break;
                default:
                    ++out.doors;
                    break;
            }
        }
        out.json += "\n]\n";
        return out;
    }

    void AddRow(Kind kind, double t, int lane, int et = 0, int v = 0, bool quiet = true) {
        Row r;
        r.t = kind;
        r.st = t;
        r.et = et;
        r.v = v;
        r.l = lane;
        m_Rows.push_back(r);
        if (quiet) m_Quiet.push_back({t - Beat() * 1.01, t + Beat() * 1.01});
    }

    bool Quiet(double t) const {
        for (const auto& [from, to] : m_Quiet)
            if (t > from && t < to) return true;
        return false;
    }

    bool NearPath(double t, double gap) const {
        for (const PathItem& p : m_Path)
            if (std::fabs(p.time - t) < gap) return true;
        return false;
    }

    void Insert(const PathItem& p) {
        auto it = std::upper_bound(m_Path.begin(), m_Path.end(), p.time,
                                   [](double t, const PathItem& q) { return t < q.time; });
        m_Path.insert(it, p);
    }

    PathItem* At(double t) {
        for (PathItem& p : m_Path)
            if (std::fabs(p.time - t) < kSame && p.y == 0) return &p;
        return nullptr;
    }

    int LaneBefore(double t) const {
        int lane = 3;
        for (const PathItem& p : m_Path)
            if (p.time < t) lane = p.lane;
        return lane;
    }

    // After a lane is fixed (a platform's), notes before it that would need a faster leap
    // than the car makes step toward it.
    void KeepReachable() {
        for (std::size_t i = m_Path.size(); i-- > 1;) {
            PathItem& later = m_Path[i];
            PathItem& earlier = m_Path[i - 1];
            if (earlier.hand) continue;
            const double gap = later.time - earlier.time;
            const int reach = std::max(gap < kQuickGap ? 1 : 2, 0);
            const int limit = std::min(reach, std::max(0, static_cast<int>(gap / kSecondsPerLane)));
            if (std::abs(earlier.lane - later.lane) > limit)
                earlier.lane = later.lane + std::clamp(earlier.lane - later.lane, -limit, limit);
        }
    }

    // Lanes of the path around a moment: from the last item before it to the first after.
    bool PathAround(double t, int& lo, int& hi) const {
        double before = -1e9, after = 1e9;
        for (const PathItem& p : m_Path) {
            if (p.time < t - kSame) before = std::max(before, p.time);
            if (p.time > t + kSame) after = std::min(after, p.time);
        }
        if (before < -1e8 || after > 1e8) return false;
        lo = 5;
        hi = 1;
        for (const PathItem& p : m_Path)
            if (p.time >= before - kSame && p.time <= after + kSame) {
                lo = std::min(lo, p.lane);
                hi = std::max(hi, p.lane);
            }
        return true;
    }

    struct GridPoint {
        double t;
        int quarter;  // 0 on the beat, 1..3 the beat's quarters after it
    };
    struct Held {
        double start, end;
        int lane;  // 0: from the path
    };

    int m_MaxObstacles;  // -1: as many as fit
    const music_analysis::Analysis& m_A;
    const std::vector<HandNote>& m_Hand;
    Profile m_P;
    int m_Simplify;
    ImportDifficulty m_Difficulty;
    double m_Beat = 0.5;
    double m_Speed = 15;
    double m_End = 0;
    std::vector<GridPoint> m_Grid;
    std::vector<PathItem> m_Path;
    std::vector<Held> m_Held;
    std::vector<Row> m_Rows;
    std::vector<std::pair<double, double>> m_Quiet;  // doors and flights: no obstacle or door there
};

}  // namespace

GeneratedChart GenerateChart(const ChartRequest& request) {
    if (request.analysis == nullptr) return {};
    // Each simplify step keeps at most half the obstacles of the step before, and the
    // gentlest steps none.
    int maxObstacles = -1;
    if (request.simplify >= kNoObstaclesFrom) {
        maxObstacles = 0;
    } else if (request.simplify > 0) {
        ChartRequest gentler = request;
        gentler.simplify = request.simplify - 1;
        maxObstacles = GenerateChart(gentler).obstacles / 2;
    }
    return Generator(request, maxObstacles).Run();
}

}  // namespace CarGame
