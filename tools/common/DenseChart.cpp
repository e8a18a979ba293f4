/*
 * Builds the chart from arithmetic on the time alone, so every call returns the same rows.
 */
#include "common/DenseChart.h"

#include <nlohmann/json.hpp>

namespace tools {

std::string DenseChart(int& rows) {
    nlohmann::json chart = nlohmann::json::array();
    int id = 1;
    for (int st = 2000; st < kDenseChartEndMs; st += 90) {
        const int lane = 1 + (st / 450) % 5;
        chart.push_back({{"ID", id++}, {"t", 0}, {"st", st}, {"l", lane}, {"b", st % 8000 == 0 ? 1 : 0}});
        // Steps are 90 ms apart, so exactly one falls in the first 90 ms of each second: 2000
        // passes, 2090 does not.
        if (st % 1000 < 90) {
            const int kind = 1 + (st / 1000) % 14;  // 1..14: every other kind in turn
            const int et = (kind == 2 || kind == 5) ? st + 600 : 0;
            chart.push_back(
                {{"ID", id++}, {"t", kind}, {"st", st}, {"et", et}, {"v", 2}, {"l", lane == 5 ? 1 : lane + 1}});
        }
    }
    rows = id - 1;
    return chart.dump();
}

}  // namespace tools
