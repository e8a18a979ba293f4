/*
 * Builds coloured log lines, runs callbacks behind an exception guard, draws random integers and
 * attaches transforms to parents. Log text gets its opening markup from one colour lookup, and an
 * empty result there means the closing tag is left out too. The random functions share a single
 * lazily built state, so reseeding affects every later draw.
 */
#include "foundation/Tools.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace CarGame {

namespace {
struct RandomState {
    int64_t tick;
    uint32_t seed;
    std::mt19937 randomn;
    RandomState() {
        // Ticks of 100 ns since the epoch, as the seed's source.
        using namespace std::chrono;
        tick = duration_cast<duration<int64_t, std::ratio<1, 10000000>>>(system_clock::now().time_since_epoch())
                   .count();
        // Folds the high half of the tick into the low half: a tick of 0x200000005 gives 2 | 5, so
        // seed 7.
        seed = static_cast<uint32_t>(static_cast<uint64_t>(tick | (tick >> 32)) & 0xffffffffu);
        randomn.seed(seed);
    }
};

RandomState& State() {
    // Built on first use, which is when the clock is read.
    static RandomState state;
    return state;
}

std::string_view OpenMarkup(GlobalEnum::DebugColor dc) {
    switch (dc) {
        case GlobalEnum::DebugColor::Red: return "<color=#ff0000ff>";
        case GlobalEnum::DebugColor::Yellow: return "<color=#ffff00ff>";
        case GlobalEnum::DebugColor::Green: return "<color=#00ff00ff>";
        default: return "";
    }
}
}  // namespace

std::string Tools::FormatDebug(GlobalEnum::DebugColor dc, std::string_view str) {
    std::string line;
    std::string_view open = OpenMarkup(dc);
    // The 8 is the length of the closing tag.
    line.reserve(open.size() + kDebugPrefix.size() + str.size() + 8);
    line += open;
    line += kDebugPrefix;
    line += str;
    if (!open.empty()) line += "</color>";
    return line;
}

void Tools::Debug(GlobalEnum::DebugColor dc, std::string_view str) { Debug(dc, str, {}); }

void Tools::Debug(GlobalEnum::DebugColor dc, std::string_view str, std::string_view value) {
    // Handed over in pieces (the same text FormatDebug gives), so logging allocates nothing.
    const std::string_view open = OpenMarkup(dc);
    engine::LogApp(
        engine::LogLevel::Debug,
        {open, kDebugPrefix, str, value, open.empty() ? std::string_view() : std::string_view("</color>")});
}

void Tools::Error(std::string_view str, std::string_view value) {
    const std::string_view open = OpenMarkup(GlobalEnum::DebugColor::Red);
    engine::LogApp(engine::LogLevel::Error, {open, kDebugPrefix, str, value, "</color>"});
}

void Tools::Notify(const Action<>& action) {
    if (!action) return;
    try {
        action();
    } catch (...) {
        // A failing subscriber must not stop the caller (a timer tick, a completion).
    }
}

// An exception in one subscriber does not keep the next from running. The span views the caller's
// storage, so no callback may reallocate it during the walk.
void Tools::Notify(std::span<const Action<>> subscribers) {
    for (const Action<>& a : subscribers) Notify(a);
}

int Tools::SysRandom(int min, int max) {
    // An empty range returns min without advancing the generator; otherwise max is excluded, so
    // (0, 3) gives 0, 1 or 2.
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(State().randomn);
}

void Tools::SeedRandom(uint32_t seed) {
    // Only the seed is replaced; tick() still reports the clock reading.
    State().seed = seed;
    State().randomn.seed(seed);
}

int64_t Tools::tick() { return State().tick; }
uint32_t Tools::Seed() { return State().seed; }

void Tools::SetParentKeepScale(engine::Transform& self, engine::Transform* parent) {
    self.SetParent(parent, false);
    // Set after the parent, since local values are relative to it.
    self.SetLocalPosition(engine::Vector3::Zero());
    self.SetLocalRotation(engine::Quaternion::Identity());
}

void Tools::SetParent(engine::Transform& self, engine::Transform* parent) {
    SetParentKeepScale(self, parent);
    self.SetLocalScale(engine::Vector3::One());
}

}  // namespace CarGame
