// Scene-wide render settings as a scene service, their fog curve, and reflection-probe
// resolutions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

TEST(RenderSettings, FoundThroughTheSceneWhenRegistered) {
    Scene scene;
    EXPECT_EQ(RenderSettings::Of(scene), nullptr) << "a scene without settings stays valid";
    RenderSettings settings;
    // Of hands back the address registered here, so the colour written through it below lands in
    // this local object.
    scene.SetService<RenderSettings>(&settings);
    ASSERT_EQ(RenderSettings::Of(scene), &settings);
    RenderSettings::Of(scene)->fogColor = {0.1f, 0.2f, 0.3f, 1};
    EXPECT_EQ(settings.fogColor, Color(0.1f, 0.2f, 0.3f, 1));
}

TEST(RenderSettings, FogVisibilityByMode) {
    RenderSettings s;
    s.fogStartDistance = 10.0f;
    s.fogEndDistance = 30.0f;
    EXPECT_FLOAT_EQ(s.FogVisibility(100.0f), 1.0f) << "fog off";
    s.fog = true;
    struct Case {
        FogMode mode;
        float distance;
        float expected;
    };
    const Case cases[] = {
        {FogMode::Linear, 0.0f, 1.0f},
        {FogMode::Linear, 10.0f, 1.0f},
        {FogMode::Linear, 25.0f, 0.25f},
        {FogMode::Linear, 60.0f, 0.0f},
        {FogMode::Exponential, 50.0f, std::exp(-0.5f)},
        {FogMode::ExponentialSquared, 50.0f, std::exp(-0.25f)},
    };
    // Density matters to the two exponential modes. At distance 50 the product is 0.01 * 50 = 0.5,
    // which gives exp(-0.5), and squared it gives exp(-0.25). Linear mode works from the two
    // distances instead: at 25 it leaves (30 - 25) / (30 - 10) = 0.25.
    s.fogDensity = 0.01f;
    for (const Case& c : cases) {
        s.fogMode = c.mode;
        EXPECT_NEAR(s.FogVisibility(c.distance), c.expected, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
    // Start and end at the same place: a wall, not a division by zero.
    s.fogMode = FogMode::Linear;
    s.fogStartDistance = s.fogEndDistance = 20.0f;
    EXPECT_FLOAT_EQ(s.FogVisibility(19.0f), 1.0f);
    EXPECT_FLOAT_EQ(s.FogVisibility(21.0f), 0.0f);
}

TEST(ReflectionProbe, ResolutionIsAPowerOfTwoInRange) {
    Scene scene;
    auto* probe = scene.CreateGameObject("Probe")->AddComponent<ReflectionProbe>();
    // Each pair is the requested size and the expected one. A size rounds up to the next power of
    // two and is held within 16 to 2048, so 17 gives 32, 600 gives 1024, -5 gives 16 and 4096
    // gives 2048.
    const int cases[][2] = {{512, 512}, {1024, 1024}, {600, 1024}, {1, 16}, {-5, 16}, {4096, 2048}, {17, 32}};
    for (const auto& c : cases) {
        probe->SetResolution(c[0]);
        EXPECT_EQ(probe->GetResolution(), c[1]) << c[0];
    }
    probe->refreshMode = ReflectionProbeRefreshMode::ViaScripting;
    probe->RenderProbe();
    probe->RenderProbe();
    // Requests add up until they are taken, and taking them resets the count, so the second call
    // finds none.
    EXPECT_EQ(probe->TakeRenderRequests(), 2);
    EXPECT_EQ(probe->TakeRenderRequests(), 0);
}
