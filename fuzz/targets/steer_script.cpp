// The headless runner's steering script, and the targets it gives along the clock.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/SteerScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sim::SteerScript script;
    std::string error;
    if (!sim::SteerScript::Parse(std::string(reinterpret_cast<const char*>(data), size), script, error))
        return 0;
    float z = 0.0f;
    for (const sim::SteerPoint& point : script.Points()) {
        (void)script.TargetAt(point.ms, z);
        (void)script.TargetAt(point.ms - 1, z);
    }
    (void)script.TargetAt(0x7fffffff, z);
    return 0;
}
