// A sound card simulated on a clock its owner moves: it pulls buffers from the mixer as a
// real card's callbacks would, at its nominal rate off by a chosen error (parts per
// million), and can stall. Nothing is played. For tests and the drift measurement, which
// need a device with output whose timing they control.
#pragma once

#include <memory>

#include "engine/audio/IAudioDevice.h"

namespace engine {

struct SimulatedAudioConfig {
    int rate = 48000;
    int bufferFrames = 1024;
    double clockErrorPpm = 0.0;  // > 0: the card consumes samples faster than nominal
};

class SimulatedAudioDevice : public IAudioDevice {
public:
    explicit SimulatedAudioDevice(const SimulatedAudioConfig& config = {});

    bool Start(AudioMixer& mixer) override;
    void Stop() override { m_Mixer = nullptr; }
    bool HasOutput() const override { return m_Mixer != nullptr; }
    // The device keeps its own time; the engine's frames do not move it.
    void OnEngineFrame(AudioMixer&, float) override {}
    std::string GetDescription() const override;
    double Now() const override { return m_Now; }

    // Moves the device's clock on, calling the mixer for every buffer due meanwhile. A
    // stalled device calls nothing, and afterwards carries on from the new time.
    void AdvanceTime(double seconds, bool stalled = false);
    double GetLatency() const;

private:
    SimulatedAudioConfig m_Config;
    AudioMixer* m_Mixer = nullptr;
    std::unique_ptr<float[]> m_Buffer;
    double m_Now = 0.0;
    double m_NextCallback = 0.0;
};

}  // namespace engine
