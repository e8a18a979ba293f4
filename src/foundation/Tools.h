// The game's small toolbox: colour-tagged debug lines, a guarded callback notifier, the
// one shared random source, and two ways of re-parenting scene objects.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "foundation/Action.h"
#include "foundation/GlobalEnum.h"

namespace engine {
class Transform;
}

namespace CarGame {

class Tools {
public:
    // Prefix of every debug line; its second word is "debug:".
    static constexpr std::string_view kDebugPrefix = "Quorrand debug: ";
    // Turns a local path into an address for the web loader.
    static constexpr std::string_view filelink = "file://";

    // One line on standard output: the prefix and str, wrapped in colour markup unless
    // Normal.
    static void Debug(GlobalEnum::DebugColor dc, std::string_view str);
    // The same line of two pieces, text then a value, joined without building a string:
    // lines logged while a run is active touch no heap.
    static void Debug(GlobalEnum::DebugColor dc, std::string_view str, std::string_view value);
    static std::string FormatDebug(GlobalEnum::DebugColor dc, std::string_view str);
    // A failure (a file that cannot be read or written, a song that cannot load, a
    // start-up that gives up): the same red line as Debug, but an error line, which the
    // console shows too; Debug lines go to the log file only unless asked for.
    static void Error(std::string_view str, std::string_view value = {});

    // Calls each subscriber in turn; one that throws is skipped silently and the next is
    // still called.
    static void Notify(const Action<>& action);
    static void Notify(std::span<const Action<>> subscribers);
    static void Notify(std::initializer_list<Action<>> subscribers) {
        Notify(std::span<const Action<>>(subscribers.begin(), subscribers.size()));
    }

    // The next draw of the shared random source in [min, max); min when max <= min.
    static int SysRandom(int min, int max);
    // Re-seeds the shared source (the --seed flag), for reproducible runs.
    static void SeedRandom(uint32_t seed);
    // Ticks (100 ns) at first use, and the seed derived from them unless re-seeded.
    static int64_t tick();
    static uint32_t Seed();

    // Child of parent with local position and rotation zero; scale kept.
    static void SetParentKeepScale(engine::Transform& self, engine::Transform* parent);
    // As SetParentKeepScale, then local scale one.
    static void SetParent(engine::Transform& self, engine::Transform* parent);
};

}  // namespace CarGame
