// A manager stepped by hand and a few plain values to tween, with a log of callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace tween_test {

class TweenFixture : public ::testing::Test {
protected:
    engine::TweenManager tweens;
    float value = 0.0f;
    float other = 0.0f;
    int writes = 0;  // setter calls on value
    std::vector<std::string> log;

    // A linear tween of value (or other) to end.
    engine::Tween Value(float end, float duration) {
        return tweens
            .To<float>(
                &value, [this] { return value; },
                [this](float f) {
                    value = f;
                    ++writes;
                },
                end, duration)
            .SetEase(engine::Ease::Linear);
    }
    engine::Tween Other(float end, float duration) {
        return tweens
            .To<float>(
                &other, [this] { return other; }, [this](float f) { other = f; }, end, duration)
            .SetEase(engine::Ease::Linear);
    }

    // Every callback of the tween appends "name:event" to the log.
    template <class H>
    H& Logged(H& h, const std::string& name) {
        h.OnStart([this, name] { log.push_back(name + ":start"); })
            .OnComplete([this, name] { log.push_back(name + ":complete"); })
            .OnKill([this, name] { log.push_back(name + ":kill"); });
        return h;
    }

    void Step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) tweens.Update(dt);
    }
};

}  // namespace tween_test
