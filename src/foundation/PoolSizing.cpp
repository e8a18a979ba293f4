#include "foundation/PoolSizing.h"

#include <algorithm>

namespace CarGame {

int PoolSizing::MostAtOnce(std::vector<Span>& spans) {
    std::vector<int> ends;
    ends.reserve(spans.size());
    for (Span& span : spans) {
        if (span.end < span.begin) span.end = span.begin;
        ends.push_back(span.end);
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    std::sort(ends.begin(), ends.end());
    // Walk the beginnings in time order; every span that ended before one begins is back.
    int out = 0, most = 0;
    size_t ended = 0;
    for (const Span& span : spans) {
        while (ended < ends.size() && ends[ended] < span.begin) {
            ++ended;
            --out;
        }
        most = std::max(most, ++out);
    }
    return most;
}

}  // namespace CarGame
