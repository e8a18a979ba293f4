// A steering script for the headless runner: from each moment of the game clock on, the
// car is dragged toward a lane or a position across the road.
#pragma once

#include <string>
#include <vector>

namespace sim {

struct SteerPoint {
    int ms = 0;      // game clock, milliseconds
    float z = 0.0f;  // position across the road
};

class SteerScript {
public:
    // Lines "<ms> <lane>" (lane 1 to 5, the small-prop lane positions) or "<ms> z=<z>";
    // blank lines and lines starting with '#' are skipped. False, with the line and the
    // reason in error, on anything else.
    static bool Parse(const std::string& text, SteerScript& out, std::string& error);
    static bool Load(const std::string& path, SteerScript& out, std::string& error);

    // The target at the game clock (ms): the last point at or before it; false before the
    // first point, when the car is left alone.
    bool TargetAt(int ms, float& z) const;

    const std::vector<SteerPoint>& Points() const { return m_Points; }

private:
    std::vector<SteerPoint> m_Points;  // sorted by ms (stable for equal moments)
};

}  // namespace sim
