/*
 * Turns steps of a hand-moved clock into the Mix calls a card would make, each stamped with its
 * due time rather than the time reached. Before Start and after Stop, AdvanceTime moves only the
 * clock.
 */
#include "engine/audio/SimulatedAudioDevice.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioMixer.h"

namespace engine {

SimulatedAudioDevice::SimulatedAudioDevice(const SimulatedAudioConfig& config) : m_Config(config) {
    m_Config.rate = std::max(m_Config.rate, 8000);
    m_Config.bufferFrames = std::clamp(m_Config.bufferFrames, 16, 16384);
}

bool SimulatedAudioDevice::Start(AudioMixer& mixer) {
    m_Mixer = &mixer;
    m_Buffer = std::make_unique<float[]>(2 * static_cast<size_t>(m_Config.bufferFrames));
    mixer.SetOutputRate(m_Config.rate);
    mixer.SetOutputLatency(GetLatency());
    m_NextCallback = m_Now;
    return true;
}

double SimulatedAudioDevice::GetLatency() const {
    return static_cast<double>(m_Config.bufferFrames) / m_Config.rate;
}

std::string SimulatedAudioDevice::GetDescription() const {
    char text[96];
    std::snprintf(text, sizeof text, "simulated card at %d Hz, %d frames a buffer, %+.0f ppm", m_Config.rate,
                  m_Config.bufferFrames, m_Config.clockErrorPpm);
    return text;
}

void SimulatedAudioDevice::AdvanceTime(double seconds, bool stalled) {
    // Negated so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0.0)) return;
    m_Now += seconds;
    if (m_Mixer == nullptr) return;
    if (stalled) {
        // Without this the next unstalled step would mix the whole backlog in a burst.
        m_NextCallback = m_Now;
        return;
    }
    const double period =
        static_cast<double>(m_Config.bufferFrames) / (m_Config.rate * (1.0 + m_Config.clockErrorPpm * 1e-6));
    // At the default settings, a first step of 0.05 s mixes three buffers, due at 0, 0.0213 and
    // 0.0427 s.
    while (m_NextCallback <= m_Now) {
        m_Mixer->Mix(m_Buffer.get(), m_Config.bufferFrames, m_NextCallback);
        m_NextCallback += period;
    }
}

}  // namespace engine
