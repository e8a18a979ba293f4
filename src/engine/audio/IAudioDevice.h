// Where mixed audio goes: a sound card, or nowhere (positions then follow the engine clock).
#pragma once

#include <string>

namespace engine {

class AudioMixer;

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    // Starts pulling audio from the mixer, after telling it the output rate. False when
    // there is no output; the device then advances positions by the engine clock instead.
    virtual bool Start(AudioMixer& mixer) = 0;
    // Stops pulling; after it returns the mixer is no longer called.
    virtual void Stop() = 0;
    // True when sound really plays (and positions follow what was played).
    virtual bool HasOutput() const = 0;
    // Called once per engine frame with its dt on the main thread.
    virtual void OnEngineFrame(AudioMixer& mixer, float dt) = 0;
    virtual std::string GetDescription() const = 0;
    // Seconds on the clock that stamps the device's calls to Mix, read on the main thread
    // to interpolate heard positions. A device without callbacks has no such clock.
    virtual double Now() const { return 0.0; }
};

}  // namespace engine
