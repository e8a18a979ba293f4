// How many pooled objects a level needs of one kind: the most that are out at once over
// the level, found from the time spans in which each one is out, plus a margin for what
// the spans cannot foresee (frame steps, a pass placed a little early).
#pragma once

#include <vector>

namespace CarGame {

class PoolSizing {
public:
    // A time span (ms, both ends included) in which one object is out of its pool.
    struct Span {
        int begin = 0;
        int end = 0;
    };

    static constexpr int kMargin = 4;

    // The most spans that share one moment; 0 for none. Reorders spans.
    static int MostAtOnce(std::vector<Span>& spans);
    // The pool size for that many out at once: a quarter more, and kMargin more again.
    static constexpr int WithMargin(int mostAtOnce) { return mostAtOnce + mostAtOnce / 4 + kMargin; }
};

}  // namespace CarGame
