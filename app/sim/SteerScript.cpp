/*
 * Turns a steering text into points sorted by time and answers where the car should head at a
 * given moment. Load reads a file and hands its text to Parse, which resolves lanes to road
 * positions at once, so TargetAt deals only in positions. TargetAt relies on the sorting that
 * Parse does last.
 */
#include "sim/SteerScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "common/ParseNumber.h"
#include "game/props/PropLanes.h"

namespace sim {

using app::ParseNumber;

// Stops at the first bad line; out then holds the points read before it, unsorted, so it is usable
// only when this returns true.
bool SteerScript::Parse(const std::string& text, SteerScript& out, std::string& error) {
    out.m_Points.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline leaves the carriage return of a CRLF file on the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        std::string when, where, extra;
        words >> when >> where >> extra;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why + " ('" + line + "')";
            return false;
        };
        SteerPoint p;
        if (!ParseNumber(std::string_view(when), p.ms) || p.ms < 0)
            return fail("the moment must be a non-negative whole number of milliseconds");
        // A third word is refused, so a comment cannot follow a point on its line.
        if (where.empty() || !extra.empty()) return fail("expected '<ms> <lane>' or '<ms> z=<z>'");
        if (where.rfind("z=", 0) == 0) {
            if (!ParseNumber(std::string_view(where).substr(2), p.z) || !std::isfinite(p.z))
                return fail("z= needs a number");
        } else {
            int lane = 0;
            if (!ParseNumber(std::string_view(where), lane) || !CarGame::PropLanes::IsLane(lane))
                return fail("the lane must be 1 to 5");
            p.z = CarGame::PropLanes::GetPosZ(lane);
        }
        out.m_Points.push_back(p);
    }
    // Lines may come in any order; among equal moments the later line stays later and is the one
    // TargetAt picks.
    std::stable_sort(out.m_Points.begin(), out.m_Points.end(),
                     [](const SteerPoint& a, const SteerPoint& b) { return a.ms < b.ms; });
    return true;
}

bool SteerScript::Load(const std::string& path, SteerScript& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the steering file '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read the steering file '" + path + "'";
        return false;
    }
    if (!Parse(text.str(), out, error)) {
        error = path + ", " + error;
        return false;
    }
    return true;
}

bool SteerScript::TargetAt(int ms, float& z) const {
    // Finds the first point after ms and steps back one. With points at 0 and 1000, 999 gives the
    // first and 1000 the second. Before the first point z is left untouched.
    auto after = std::upper_bound(m_Points.begin(), m_Points.end(), ms,
                                  [](int t, const SteerPoint& p) { return t < p.ms; });
    if (after == m_Points.begin()) return false;
    z = std::prev(after)->z;
    return true;
}

}  // namespace sim
