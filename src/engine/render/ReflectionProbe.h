// A reflection probe as scene data: the renderer captures the surroundings from the
// probe's position into a cube map of `resolution` pixels a side, when its refresh mode
// says, and surfaces inside its box reflect it.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class ReflectionProbeRefreshMode { OnAwake, EveryFrame, ViaScripting };

class ReflectionProbe : public Component {
public:
    static constexpr int kMinResolution = 16;
    static constexpr int kMaxResolution = 2048;

    ReflectionProbeRefreshMode refreshMode = ReflectionProbeRefreshMode::OnAwake;
    Vector3 size{10.0f, 10.0f, 10.0f};  // the box it affects, centred on center
    Vector3 center;
    float intensity = 1.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;

    int GetResolution() const { return m_Resolution; }
    // Cube maps come in powers of two: the value is rounded up to one, within 16..2048.
    void SetResolution(int resolution);

    // Asks for a capture (ViaScripting probes capture only then); the renderer takes it.
    void RenderProbe() { ++m_RenderRequests; }
    // Called by the renderer: how many captures were asked for since the last call.
    int TakeRenderRequests() {
        const int n = m_RenderRequests;
        m_RenderRequests = 0;
        return n;
    }

private:
    int m_Resolution = 128;
    int m_RenderRequests = 0;
};

}  // namespace engine
