// Records the loading progress and finish broadcasts while it lives.
#pragma once

#include <vector>

#include "foundation/EventManager.h"

namespace testing_support {

struct LoadProgressRecorder {
    std::vector<float> progress;
    int finishes = 0;

    void OnProgress(float p) { progress.push_back(p); }
    void OnFinish() { ++finishes; }

    LoadProgressRecorder() {
        // Both bindings hold this object's address, so they must be removed before it dies.
        CarGame::EventManager::OnLoadProgressNotify.AddEventHandler(Progress());
        CarGame::EventManager::OnLoadingFinishNotify.AddEventHandler(Finish());
    }
    ~LoadProgressRecorder() {
        // Removal binds again instead of keeping the first actions, so the helpers must name the
        // same object and method both times.
        CarGame::EventManager::OnLoadProgressNotify.RemoveEventHandler(Progress());
        CarGame::EventManager::OnLoadingFinishNotify.RemoveEventHandler(Finish());
    }
    // A copy would skip the subscribing constructor yet still unsubscribe in its destructor, and
    // its recorded calls would part from the original's.
    LoadProgressRecorder(const LoadProgressRecorder&) = delete;
    LoadProgressRecorder& operator=(const LoadProgressRecorder&) = delete;

private:
    CarGame::Action<float> Progress() { return CarGame::Action<float>::Bind(this, &LoadProgressRecorder::OnProgress); }
    CarGame::Action<> Finish() { return CarGame::Action<>::Bind(this, &LoadProgressRecorder::OnFinish); }
};

}  // namespace testing_support
