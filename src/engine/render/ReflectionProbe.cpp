/*
 * Picks the resolution by doubling from the minimum: 100 gives 128, 5000 gives 2048.
 */
#include "engine/render/ReflectionProbe.h"

namespace engine {

void ReflectionProbe::SetResolution(int resolution) {
    int r = kMinResolution;
    while (r < resolution && r < kMaxResolution) r *= 2;
    m_Resolution = r;
}

}  // namespace engine
