// Fitting the orthographic camera, root canvases and stretched sprites to the screen's
// aspect ratio against the 1024 x 2048 design.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/GameScene.h"
#include "game/camera/AdaptUICamera.h"
#include "game/camera/MainCameraAdapt.h"
#include "game/camera/NoteAdapt.h"
#include "game/flow/GlobalGameData.h"

namespace CarGame {
namespace {

// CameraFactor and the installed scene are global, so both are reset around each test. A test's
// own host is gone by the time TearDown runs, and clearing the scene keeps its pointer from
// reaching the next test.
class ScreenFitTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalGameData::CameraFactor = 1.0f; }
    void TearDown() override {
        GlobalGameData::CameraFactor = 1.0f;
        GameScene::Install(nullptr);
    }
};

TEST_F(ScreenFitTest, FitsEveryPartToTheScreenSize) {
    // The factor is the screen's height over width divided by the design's 2: 2340 / 1080 is
    // 2.1667, giving 1.08333. The orthographic size is 10.24 times that, 11.0933. The match is 0
    // for screens taller than the design's ratio and 1 otherwise, the design itself included.
    struct Case {
        int w, h;
        float size;    // orthographic size
        float factor;  // CameraFactor
        float match;   // canvas scaler: 0 width, 1 height
    } cases[] = {
        {1080, 2340, 11.0933f, 1.08333f, 0.0f},  // the headless screen: taller than the design
        {1024, 2048, 10.24f, 1.0f, 1.0f},        // the design itself
        {1440, 2560, 9.10222f, 0.888889f, 1.0f}, {1600, 900, 2.88f, 0.28125f, 1.0f},  // a wide desktop window
        {720, 1600, 11.3778f, 1.11111f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::HeadlessHost host({.screenWidth = c.w, .screenHeight = c.h});
        engine::Scene& scene = host.GetScene();
        // The scene is installed before the components are added, because they do their fitting
        // while being added: the values below are checked without running a frame.
        GameScene::Install(&scene);

        engine::GameObject* camGo = scene.CreateGameObject("UICamera");
        auto* cam = camGo->AddComponent<engine::Camera>();
        cam->orthographic = true;
        auto* adapt = camGo->AddComponent<MainCameraAdapt>();
        EXPECT_EQ(adapt->mainCamera, cam);
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-3f);
        // Each case overwrites the factor left by the one before, so the cases do not depend on
        // their order.
        EXPECT_NEAR(GlobalGameData::CameraFactor, c.factor, 1e-4f);

        engine::GameObject* canvasGo = scene.CreateGameObject("Panel");
        canvasGo->AddComponent<engine::Canvas>();
        canvasGo->AddComponent<AdaptUICamera>();
        // No scaler was added by the test, so AdaptUICamera must have created this one.
        auto* scaler = canvasGo->GetComponent<engine::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_EQ(scaler->uiScaleMode, engine::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(scaler->screenMatchMode, engine::ScreenMatchMode::MatchWidthOrHeight);
        EXPECT_FLOAT_EQ(scaler->referenceResolution.x, 1024.0f);
        EXPECT_FLOAT_EQ(scaler->referenceResolution.y, 2048.0f);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
        // The design's width (narrow screens) or height (the rest) fills the screen.
        const float expectedScale = c.match == 0.0f ? c.w / 1024.0f : c.h / 2048.0f;
        // At 1080 x 2340 the width decides, 1080 / 1024 or about 1.0547; at 1600 x 900 the height
        // does, 900 / 2048 or about 0.4395.
        EXPECT_NEAR(scaler->GetScaleFactor(), expectedScale, 1e-4f);

        engine::GameObject* noteGo = scene.CreateGameObject("Note");
        auto* sprite = noteGo->AddComponent<engine::SpriteRenderer>();
        sprite->size = {2.0f, 3.0f};
        // Added after the sprite has its size, as a template would set it.
        auto* note = noteGo->AddComponent<NoteAdapt>();
        note->OnInit();
        // NoteAdapt has to work from the original size: at a factor of 1.08333 the height 3
        // becomes 3.25, and stretching that again would give about 3.52.
        note->OnInit();  // a second call does not compound
        EXPECT_FLOAT_EQ(sprite->size.x, 2.0f);
        // The height follows the factor MainCameraAdapt stored earlier in this round, while the
        // width stays as it was.
        EXPECT_NEAR(sprite->size.y, 3.0f * c.factor, 1e-4f);
    }
}

TEST_F(ScreenFitTest, AScalerAlreadyOnTheCanvasIsReusedAndRefitted) {
    engine::HeadlessHost host;  // 1080 x 2340
    GameScene::Install(&host.GetScene());
    engine::GameObject* go = host.GetScene().CreateGameObject("Panel");
    go->AddComponent<engine::Canvas>();
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    // The mode and match start out different from the fitted values, so the checks below can tell
    // that the existing scaler was really changed.
    scaler->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    scaler->matchWidthOrHeight = 0.5f;
    go->AddComponent<AdaptUICamera>();
    // The same pointer shows that the canvas still answers with its own scaler and not a
    // replacement.
    EXPECT_EQ(go->GetComponent<engine::CanvasScaler>(), scaler);
    EXPECT_EQ(scaler->uiScaleMode, engine::ScaleMode::ScaleWithScreenSize);
    // 2340 / 1080 is about 2.17, taller than the design's 2, so the width is matched.
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, AdaptUICamera::kMatchWidth);

    // The window was resized: the canvas refits before the next frame is drawn, and
    // again when it goes back.
    host.GetScene().GetScreen().SetSize(1600, 900);
    // Resizing alone is not checked; one frame has to run for the canvas to notice. At 1600 x 900
    // the ratio is about 0.56, which switches the match to height.
    host.RunFrame();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, AdaptUICamera::kMatchHeight);
    // A different size from the first, but at 1200 / 540, about 2.22, again on the tall side. This
    // shows the refit works in both directions.
    host.GetScene().GetScreen().SetSize(540, 1200);
    host.RunFrame();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, AdaptUICamera::kMatchWidth);
}

// Each adapter is put on an object lacking the part it adjusts. It must carry on without that part
// and say so in the log.
TEST_F(ScreenFitTest, MissingPartsAreLoggedAndLeftAlone) {
    engine::HeadlessHost host;
    GameScene::Install(&host.GetScene());
    engine::Scene& scene = host.GetScene();

    ::testing::internal::CaptureStdout();
    engine::GameObject* noCanvas = scene.CreateGameObject("NoCanvas");
    noCanvas->AddComponent<AdaptUICamera>();
    scene.CreateGameObject("NoCamera")->AddComponent<MainCameraAdapt>();
    auto* note = scene.CreateGameObject("NoSprite")->AddComponent<NoteAdapt>();
    note->OnInit();
    // Fetching the text also ends the capture, so output from the checks below appears normally.
    const std::string log = ::testing::internal::GetCapturedStdout();

    // A missing canvas must not lead to a scaler being added on its own.
    EXPECT_EQ(noCanvas->GetComponent<engine::CanvasScaler>(), nullptr);
    // Without a camera to fit, the factor keeps the 1 given by SetUp.
    EXPECT_FLOAT_EQ(GlobalGameData::CameraFactor, 1.0f);
    EXPECT_NE(log.find("NoCanvas"), std::string::npos);
    EXPECT_NE(log.find("NoSprite"), std::string::npos);
    // This message is found by the component's name, the two above by the name of the object.
    EXPECT_NE(log.find("MainCameraAdapt"), std::string::npos);
}

}  // namespace
}  // namespace CarGame
