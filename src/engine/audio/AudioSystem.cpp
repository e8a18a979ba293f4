#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"

namespace engine {

namespace {
// A ring holds at least 0.17 s (192 kHz stereo), so refilling this often never runs dry.
constexpr auto kDecodePeriod = std::chrono::milliseconds(5);
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<IAudioDevice> device)
    : m_Mixer(std::make_unique<AudioMixer>()),
      m_Device(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {
    // Sources register when they first play: room up front keeps a run's first sounds
    // off the heap.
    m_Sources.reserve(256);
    if (m_Device->Start(*m_Mixer)) m_Decoder = std::thread([this] { DecoderLoop(); });
}

AudioSystem::~AudioSystem() {
    if (m_Decoder.joinable()) {
        {
            std::lock_guard lock(m_WakeLock);
            m_Quit = true;
        }
        m_Wake.notify_one();
        m_Decoder.join();
    }
    m_Device->Stop();
    // Sources that outlive the system (a scene torn down after it) must not call back.
    for (AudioSource* s : m_Sources) s->DetachFromSystem();
}

void AudioSystem::OnFrame(FramePhase phase, float dt) {
    if (phase != FramePhase::FrameStart) return;
    m_Device->OnEngineFrame(*m_Mixer, dt);
    m_FrameNow = m_Device->Now();
    for (AudioSource* s : m_Sources) s->SyncFromMixer(m_FrameNow);
}

void AudioSystem::WakeDecoder() {
    if (!m_Decoder.joinable()) return;
    {
        std::lock_guard lock(m_WakeLock);
        m_WakeRequested = true;
    }
    m_Wake.notify_one();
}

void AudioSystem::Register(AudioSource* source) {
    if (std::find(m_Sources.begin(), m_Sources.end(), source) == m_Sources.end()) m_Sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    m_Sources.erase(std::remove(m_Sources.begin(), m_Sources.end(), source), m_Sources.end());
}

void AudioSystem::DecoderLoop() {
    while (true) {
        {
            std::unique_lock lock(m_WakeLock);
            m_Wake.wait_for(lock, kDecodePeriod, [this] { return m_Quit || m_WakeRequested; });
            if (m_Quit) return;
            m_WakeRequested = false;
        }
        m_Mixer->DecodeAhead();
    }
}

}  // namespace engine
