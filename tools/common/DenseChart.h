// A dense chart for measuring a level at its busiest: three minutes of notes every 90 ms
// flowing across the lanes, every tenth lighting the road, with every other prop kind in
// turn once a second and doors of every kind three times a second between them. The
// benchmark and the runner's allocation check play it.
#pragma once

#include <string>

namespace tools {

// The chart as JSON text (the chart rows of a song); rows receives the number of rows.
std::string DenseChart(int& rows);

// The chart's length: its last row is just before this moment (ms).
constexpr int kDenseChartEndMs = 180000;

}  // namespace tools
