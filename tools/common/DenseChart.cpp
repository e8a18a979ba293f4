#include "common/DenseChart.h"

#include <nlohmann/json.hpp>

namespace tools {

std::string DenseChart(int& rows) {
    nlohmann::json chart = nlohmann::json::array();
    int id = 1;
    int note = 0;
    for (int st = 2000; st < kDenseChartEndMs; st += 90, ++note) {
        const int lane = 1 + (st / 450) % 5;
        // Every tenth note lights the road: several lights sweep at once.
        chart.push_back({{"ID", id++}, {"t", 0}, {"st", st}, {"l", lane}, {"b", note % 10 == 0 ? 1 : 0}});
        if (st % 1000 < 90) {
            const int kind = 1 + (st / 1000) % 14;  // 1..14: every other kind in turn
            const int et = (kind == 2 || kind == 5) ? st + 600 : 0;
            chart.push_back(
                {{"ID", id++}, {"t", kind}, {"st", st}, {"et", et}, {"v", 2}, {"l", lane == 5 ? 1 : lane + 1}});
        } else if (note % 4 == 0) {
            // Between them, doors of every kind in turn, three a second.
            const int door = 6 + (note / 4) % 8;  // OneChangeCar .. TwoChangeCarColor
            chart.push_back({{"ID", id++}, {"t", door}, {"st", st}, {"v", 1 + note % 3}, {"l", 1 + (lane + 1) % 5}});
        }
    }
    rows = id - 1;
    return chart.dump();
}

}  // namespace tools
