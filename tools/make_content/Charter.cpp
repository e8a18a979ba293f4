#include "make_content/Charter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace composer {

namespace {

enum Kind {
    kNote = 0,
    kObstacle = 1,
    kPlatform = 2,
    kCup = 3,
    kGold = 4,
    kRoadBreak = 5,
    kOneCar = 6,
    kOneColour = 7,
    kSpeedUp = 8,
    kSlowDown = 9,
    kMultiply = 10,
    kDivide = 11,
    kTwoCar = 12,
    kTwoColour = 13,
    kKey = 14,
};

// Faster than this between two notes, the path moves one lane; slower, up to two.
constexpr double kQuickGap = 0.35;
constexpr double kSame = 0.001;  // seconds: moments this close are one moment

int Ms(double seconds) {
    return static_cast<int>(std::lround(seconds * 1000.0));
}

// Something the car is meant to collect: the path the notes lead along.
struct PathItem {
    double time;
    int lane;
    int kind = kNote;
    int y = 0;
    int b = 0;
    int platform = -1;  // the row of the platform this item rides over or takes off from
};

class Writer {
public:
    Writer(const SongPlan& plan, const Score& score) : m_Plan(plan), m_Score(score), m_Rng(plan.seed * 7u + 5u) {
        m_Speed = Charter::kPropMoveSpeed * score.beat;
    }

    std::vector<ChartRow> Run() {
        LayPath();
        SmoothPath();
        MarkCollectibles();
        LayDoors();
        LayObstacles();
        std::vector<ChartRow> rows = m_Rows;
        for (const PathItem& p : m_Path) {
            ChartRow r;
            r.t = p.kind;
            r.st = Ms(p.time);
            r.l = p.lane;
            r.y = p.y;
            r.b = p.kind == kNote ? p.b : 0;
            rows.push_back(r);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const ChartRow& a, const ChartRow& b) { return a.st < b.st; });
        return rows;
    }

private:
    double Beat() const { return m_Score.beat; }
    double BarTime(int bar, double beat = 0) const { return m_Score.BarStart(bar) + beat * Beat(); }

    void Add(int kind, double time, int lane, int et = 0, int v = 0) {
        ChartRow r;
        r.t = kind;
        r.st = Ms(time);
        r.et = et;
        r.l = lane;
        r.v = v;
        m_Rows.push_back(r);
        if (kind != kRoadBreak && kind != kObstacle) m_Quiet.push_back(time);
    }

    // Notes: on the melody in verses and choruses, on the chords' beats elsewhere.
    void LayPath() {
        size_t cue = 0;
        for (const Section& s : m_Score.sections) {
            while (cue < m_Score.lead.size() && m_Score.lead[cue].time < s.start - kSame) ++cue;
            switch (s.kind) {
                case SectionKind::Verse:
                case SectionKind::Chorus:
                    for (; cue < m_Score.lead.size() && m_Score.lead[cue].time < s.end - kSame; ++cue)
                        m_Path.push_back({m_Score.lead[cue].time, m_Score.lead[cue].lane});
                    break;
                case SectionKind::Lift:
                    if (cue < m_Score.lead.size()) LayLift(s, m_Score.lead[cue++]);
                    break;
                case SectionKind::Intro: {
                    // The first bar is left empty: the run starts with the song.
                    size_t k = 0;
                    for (int b = 1; b < s.bars; ++b)
                        for (int half = 0; half < 2; ++half, ++k) {
                            const int lane = k < m_Plan.introLanes.size()
                                                 ? m_Plan.introLanes[k]
                                                 : m_Score.barLane[static_cast<size_t>(s.firstBar + b)];
                            m_Path.push_back({BarTime(s.firstBar + b, 2.0 * half), lane});
                        }
                    break;
                }
                case SectionKind::Break:
                    Add(kRoadBreak, s.start, 3, Ms(s.end));
                    [[fallthrough]];
                case SectionKind::Outro:
                    for (int b = 0; b < s.bars; ++b)
                        for (int half = 0; half < 2; ++half)
                            m_Path.push_back({BarTime(s.firstBar + b, 2.0 * half),
                                              m_Score.barLane[static_cast<size_t>(s.firstBar + b)]});
                    break;
            }
        }
    }

    // A diving platform under the held note: the car takes off as the note starts and
    // lands half a beat before the section ends; notes hang in the air along the flight.
    void LayLift(const Section& s, const Cue& held) {
        const double takeOff = s.start;
        const double flight = (s.end - s.start) - Beat() / 2;
        const double platformAt = takeOff - (Charter::kPlatformOffset + Charter::kCarReachAhead) / m_Speed;
        const int platform = static_cast<int>(m_Rows.size());
        Add(kPlatform, platformAt, held.lane, Ms(platformAt) + Ms(flight));
        m_Path.push_back({takeOff, held.lane, kNote, 0, 0, platform});
        for (double t = takeOff + Beat(); t < s.end - kSame; t += Beat()) {
            const double meet = t + Charter::kCarReachAhead / m_Speed;
            if (meet >= takeOff + 0.25 * flight && meet <= takeOff + 0.75 * flight)
                m_Path.push_back({t, held.lane, kNote, 1, 0, platform});
        }
        m_Flights.push_back({platformAt, s.end});
    }

    // No leap the car cannot make in comfort: a lane at a time between quick notes. A
    // platform takes the lane its take-off note ends up in (one of the middle three, the
    // platform's own lanes there), and the notes over it stay in line.
    void SmoothPath() {
        std::stable_sort(m_Path.begin(), m_Path.end(), [](const PathItem& a, const PathItem& b) { return a.time < b.time; });
        for (size_t i = 0; i < m_Path.size(); ++i) {
            PathItem& p = m_Path[i];
            const int prev = i > 0 ? m_Path[i - 1].lane : 3;  // the car starts in the middle
            if (p.platform >= 0 && p.y > 0) {
                p.lane = prev;
                continue;
            }
            const int reach = i > 0 && p.time - m_Path[i - 1].time < kQuickGap ? 1 : i > 0 ? 2 : 0;
            p.lane = prev + std::clamp(p.lane - prev, -reach, reach);
            if (p.platform >= 0) {
                p.lane = std::clamp(p.lane, 2, 4);
                m_Rows[static_cast<size_t>(p.platform)].l = p.lane;
            }
        }
    }

    PathItem* At(double time) {
        for (PathItem& p : m_Path)
            if (std::fabs(p.time - time) < kSame && p.y == 0) return &p;
        return nullptr;
    }
    PathItem* LastIn(const Section& s) {
        PathItem* last = nullptr;
        for (PathItem& p : m_Path)
            if (p.time >= s.start - kSame && p.time < s.end - kSame && p.y == 0) last = &p;
        return last;
    }
    PathItem* FirstIn(const Section& s) {
        for (PathItem& p : m_Path)
            if (p.time >= s.start - kSame && p.time < s.end - kSame && p.y == 0) return &p;
        return nullptr;
    }
    const Section* Find(SectionKind kind, int occurrence) const {
        for (const Section& s : m_Score.sections)
            if (s.kind == kind && s.occurrence == occurrence) return &s;
        return nullptr;
    }

    // Gold on the chorus's odd downbeats, road lights on its phrase starts, cups at the
    // end of the first verse, of the first chorus and of the song, keys in the breaks.
    void MarkCollectibles() {
        for (const Section& s : m_Score.sections) {
            if (s.kind == SectionKind::Chorus)
                for (int b = 0; b < s.bars; ++b)
                    if (PathItem* p = At(BarTime(s.firstBar + b))) {
                        if (b % 2 == 1) p->kind = kGold;
                        if (b % 4 == 0) p->b = 1;
                    }
            if (s.kind == SectionKind::Break)
                if (PathItem* p = FirstIn(s)) p->kind = kKey;
        }
        if (const Section* v = Find(SectionKind::Verse, 0))
            if (PathItem* p = LastIn(*v)) p->kind = kCup;
        if (const Section* c = Find(SectionKind::Chorus, 0))
            if (PathItem* p = LastIn(*c)) p->kind = kCup;
        if (m_Plan.hard >= 2)
            if (const Section* o = Find(SectionKind::Outro, 0))
                if (PathItem* p = FirstIn(*o)) p->kind = kKey;
        // The song ends on a cup at its last downbeat and a note after it.
        const Section& last = m_Score.sections.back();
        const int finalBar = last.firstBar + last.bars - 1;
        if (PathItem* p = At(BarTime(finalBar))) p->kind = kCup;
    }

    // Doors where the music changes: a choice of speeds as the first verse starts, a
    // choice of cars at the first chorus, colours at the intro and the outro.
    void LayDoors() {
        for (const Section& s : m_Score.sections) {
            switch (s.kind) {
                case SectionKind::Intro:
                    if (s.occurrence == 0) Add(kOneColour, BarTime(s.firstBar + 1), 3);
                    break;
                case SectionKind::Verse:
                    if (s.occurrence == 0) {
                        Add(kSpeedUp, s.start, 2, 0, 20);
                        Add(kSlowDown, s.start, 4, 0, 10);
                    }
                    break;
                case SectionKind::Chorus:
                    if (s.occurrence == 0) {
                        Add(kTwoCar, s.start, 2);
                        Add(kTwoCar, s.start, 4);
                    } else if (s.occurrence == 1) {
                        Add(kMultiply, s.start, 3, 0, 2);
                    }
                    break;
                case SectionKind::Break:
                    if (s.occurrence == 0) Add(kDivide, s.start, 3, 0, 2);
                    break;
                case SectionKind::Outro:
                    Add(kTwoColour, s.start, 2);
                    Add(kTwoColour, s.start, 4);
                    break;
                case SectionKind::Lift:
                    break;
            }
        }
        // A single car door before the song's second half: at the second verse, or the
        // second lift where there is none.
        const Section* s = Find(SectionKind::Verse, 1);
        if (s == nullptr) s = Find(SectionKind::Lift, 1);
        if (s != nullptr) Add(kOneCar, s->start - Beat(), 3);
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

    bool NearDoorOrFlight(double t) const {
        for (double q : m_Quiet)
            if (std::fabs(q - t) < Beat() * 1.01) return true;
        for (const auto& [from, to] : m_Flights)
            if (t > from - Beat() && t < to + Beat()) return true;
        return false;
    }

    // Obstacles on the off beats, clear of the path by the song's margin: the first as
    // near the middle of the road as that allows, a second elsewhere in harder songs.
    void LayObstacles() {
        for (const Section& s : m_Score.sections) {
            const bool intro = s.kind == SectionKind::Intro;
            if (s.kind != SectionKind::Verse && s.kind != SectionKind::Chorus && s.kind != SectionKind::Outro && !intro)
                continue;
            for (int b = intro ? 2 : 0; b < s.bars; ++b) {
                if (b % m_Plan.obstacleEvery != m_Plan.obstacleEvery - 1) continue;
                if (s.kind == SectionKind::Outro && b == s.bars - 1) continue;
                for (int beat : m_Plan.obstacleBeats) {
                    const double t = BarTime(s.firstBar + b, beat);
                    if (t - s.start < Beat() || NearDoorOrFlight(t)) continue;
                    int lo = 0, hi = 0;
                    if (!PathAround(t, lo, hi)) continue;
                    std::vector<int> free;
                    for (int lane = 1; lane <= 5; ++lane)
                        if (lane <= lo - m_Plan.obstacleMargin || lane >= hi + m_Plan.obstacleMargin) free.push_back(lane);
                    if (free.empty()) continue;
                    int first = free[0];
                    for (int lane : free)
                        if (std::abs(lane - 3) < std::abs(first - 3) ||
                            (std::abs(lane - 3) == std::abs(first - 3) && m_Rng.Below(2) == 0))
                            first = lane;
                    Add(kObstacle, t, first);
                    if (m_Plan.obstaclePairs && free.size() > 1 && m_Rng.Below(2) == 0) {
                        int second = first;
                        while (second == first) second = free[static_cast<size_t>(m_Rng.Below(static_cast<int>(free.size())))];
                        Add(kObstacle, t, second);
                    }
                }
            }
        }
    }

    const SongPlan& m_Plan;
    const Score& m_Score;
    Rng m_Rng;
    double m_Speed = 0;  // road units a second
    std::vector<PathItem> m_Path;
    std::vector<ChartRow> m_Rows;
    std::vector<double> m_Quiet;  // doors and platforms: no obstacle near them
    std::vector<std::pair<double, double>> m_Flights;
};

}  // namespace

std::vector<ChartRow> Charter::Write(const SongPlan& plan, const Score& score) {
    return Writer(plan, score).Run();
}

}  // namespace composer
