// The 3D frame at a render scale: the scene drawn into a smaller target and filtered up
// over the whole window, its world-space canvases inside it behind nearer geometry, the
// screen's UI at the window's own resolution; and the frame fence that keeps the GL
// queue two frames deep.
#include <memory>

#include "SceneFixture.h"
#include "engine/render/gl/GlFrameFence.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/SceneTarget.h"
#include "engine/ui/Image.h"
#include "engine_ui/UiTestHelpers.h"

namespace engine_gl_test {
namespace {

constexpr Color kRed{1, 0, 0};
constexpr Color kGreen{0, 1, 0};
constexpr Color kBlue{0, 0, 1};
constexpr Color kWhite{1, 1, 1};

class SceneTargetTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        ASSERT_TRUE(target.Init(error)) << error;
        AddCamera(kBlue);
        // A red cube ahead, covering the middle of the frame.
        AddMesh(engine::MeshPrimitives::Cube(), {0, 0, 3.0f}, kRed);
    }
    Frame DrawAt(float scale) {
        target.DrawFrame(*scene3d, *ui, scene, kWidth, kHeight, scale);
        ui->RenderScreenCanvases(scene, kWidth, kHeight);
        return Frame::Read(kWidth, kHeight);
    }
    // Pixels that are neither the cube's red nor the sky's blue: the filter's blend at edges.
    static int Blended(const Frame& f) {
        return f.width * f.height - f.Count(0, 0, f.width, f.height, kRed, 8) -
               f.Count(0, 0, f.width, f.height, kBlue, 8);
    }

    engine::SceneTarget target;
};

TEST_F(SceneTargetTest, AtHalfScaleTheSceneFillsTheWindowFilteredAndTheUiStaysSharp) {
    // A one-pixel white column of the screen's UI.
    engine::GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    uitest::MakeImage(scene, canvas, "Line", 10, 0, 1, kHeight)->GetComponent<engine::Image>()->color =
        kWhite;

    const Frame full = DrawAt(1.0f);
    EXPECT_EQ(target.GetFramebuffer(), 0u) << "at full scale the scene goes straight into the window";
    const Frame half = DrawAt(0.5f);
    EXPECT_EQ(target.GetWidth(), kWidth / 2);
    EXPECT_EQ(target.GetHeight(), kHeight / 2);

    // The same picture over the whole window: sky in the corners, the cube as large.
    EXPECT_TRUE(half.Is(2, 2, kBlue)) << Describe(half, 2, 2);
    EXPECT_TRUE(half.Is(kWidth - 3, kHeight - 3, kBlue)) << Describe(half, kWidth - 3, kHeight - 3);
    EXPECT_TRUE(half.Is(kWidth / 2, kHeight / 2, kRed)) << Describe(half, kWidth / 2, kHeight / 2);
    const int redFull = full.Count(0, 0, kWidth, kHeight, kRed, 8);
    const int redHalf = half.Count(0, 0, kWidth, kHeight, kRed, 8);
    EXPECT_NEAR(redHalf, redFull, redFull / 5);
    // Filtered up: its edges blend, where the full-scale frame has hard edges.
    EXPECT_LE(Blended(full), kHeight) << "only the UI's column is neither";
    EXPECT_GT(Blended(half), kHeight + 20);
    // The UI's column is one window pixel wide at either scale.
    for (const Frame* f : {&full, &half}) {
        EXPECT_EQ(f->Count(10, 0, 11, kHeight, kWhite), kHeight);
        EXPECT_EQ(f->Count(9, 0, 10, kHeight, kWhite), 0);
        EXPECT_EQ(f->Count(11, 0, 12, kHeight, kWhite), 0);
    }

    // Back at full scale the target's memory is given back.
    DrawAt(1.0f);
    EXPECT_EQ(target.GetFramebuffer(), 0u);
    EXPECT_EQ(engine::SceneTarget::ScaledSide(64, 0.73f), 47);
    EXPECT_EQ(engine::SceneTarget::ScaledSide(1, 0.5f), 1);
}

// A world canvas (a label in the road) belongs to the 3D frame: drawn into the scaled
// scene, nearer geometry hides it as at full scale.
TEST_F(SceneTargetTest, WorldCanvasesDrawIntoTheScaledSceneBehindNearerGeometry) {
    engine::GameObject* world = scene.CreateGameObject("Label");
    world->GetTransform().SetPosition({0.0f, 0.0f, 4.5f});
    world->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    world->AddComponent<engine::RectTransform>()->sizeDelta = {300.0f, 300.0f};
    world->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    uitest::MakeImage(scene, world, "Fill", 0, 0, 300, 300)->GetComponent<engine::Image>()->color = kGreen;

    for (float scale : {0.5f, 1.0f}) {
        SCOPED_TRACE(scale);
        const Frame f = DrawAt(scale);
        EXPECT_TRUE(f.Is(kWidth / 2, kHeight / 2, kRed))
            << "the cube in front: " << Describe(f, kWidth / 2, kHeight / 2);
        EXPECT_TRUE(f.Is(kWidth / 2, kHeight / 2 - 14, kGreen))
            << "the label around it: " << Describe(f, kWidth / 2, kHeight / 2 - 14);
        EXPECT_TRUE(f.Is(kWidth / 2, 2, kBlue)) << "the sky beyond: " << Describe(f, kWidth / 2, 2);
    }
}

// Frames far slower to draw than to send: many full-window blended triangles at a size
// software GL takes a long while over. Each frame's own fence goes in just before the
// frame fence's, so once the frame fence has waited for the frame before last, that
// frame's own fence must have passed too.
TEST(GlFrameFence, BeforeAFrameTheFrameBeforeLastIsFinished) {
    constexpr int kSide = 1024;
    GlContext ctx(kSide, kSide);
    REQUIRE_GL(ctx);
    engine::GlProgram program;
    std::string error;
    ASSERT_TRUE(program.Build("cover", R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)",
                              R"(
uniform float uShade;
out vec4 oColor;
void main() { oColor = vec4(sin(gl_FragCoord.x * uShade), cos(gl_FragCoord.y * uShade), uShade, 0.5); }
)",
                              error))
        << error;
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    program.Use();
    glViewport(0, 0, kSide, kSide);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    engine::GlFrameFence fence;
    constexpr int kFrames = 6;
    GLsync own[kFrames] = {};
    for (int frame = 0; frame < kFrames; ++frame) {
        fence.WaitForFrameBeforeLast();
        if (frame >= 2) {
            const GLenum status = glClientWaitSync(own[frame - 2], 0, 0);
            EXPECT_TRUE(status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED)
                << "frame " << frame - 2 << " still drawing when frame " << frame << " begins";
        }
        for (int layer = 0; layer < 40; ++layer) {
            glUniform1f(program.Uniform("uShade"), 0.01f * static_cast<float>(layer + frame));
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        own[frame] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        fence.EndFrame();
    }
    glFinish();
    for (GLsync s : own) glDeleteSync(s);
    glDeleteVertexArrays(1, &vao);
}

}  // namespace
}  // namespace engine_gl_test
