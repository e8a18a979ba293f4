// Small helpers for tests that listen to the game's events: a subscription released at
// the end of its scope (the events outlive tests) and a recorder of what was heard.
#pragma once

#include <memory>
#include <vector>

#include "foundation/IRelease.h"

namespace testing_support {

struct Scoped {
    std::unique_ptr<CarGame::IRelease> release;
    ~Scoped() {
        if (release) release->Release();
    }
};

template <class T>
struct Recorder {
    std::vector<T> calls;
    void On(T v) { calls.push_back(v); }
};

}  // namespace testing_support
