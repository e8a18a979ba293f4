// The 3D renderer against small scenes built in code, read back pixel by pixel.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/assets/PngDecoder.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SpriteRenderer.h"

namespace engine_gl_test {
namespace {

using engine::MeshPrimitives;

// The same constants colour the materials and cameras and are then looked for in the frame, so a
// wrong material, layer or camera shows up as a whole channel changed and not as a slight shade.
constexpr Color kRed{1, 0, 0};
constexpr Color kGreen{0, 1, 0};
constexpr Color kBlue{0, 0, 1};
constexpr Color kBlack{0, 0, 0};

TEST_F(RendererTest, CubeInFrontShowsItsColourAndBackgroundAroundIt) {
    AddCamera({0, 0, 1, 1});
    AddMesh(MeshPrimitives::Cube(), {0, 0, 5}, kRed);
    // Drawn once and probed twice: pixel (32, 32) is the middle of the view, where the cube stands
    // straight ahead, and (1, 1) is a corner it does not reach, so the camera's blue clear colour
    // must remain there.
    const Frame f = Draw();
    EXPECT_TRUE(f.Is(32, 32, kRed)) << Describe(f, 32, 32);
    EXPECT_TRUE(f.Is(1, 1, kBlue)) << Describe(f, 1, 1);
}

TEST_F(RendererTest, WhatIsBehindOrOutsideTheClipRangeIsNotDrawn) {
    // Each case leaves one reason for the cube to be missing. At z = -5 the far plane is 1000, so
    // only being behind the camera hides it; at z = 50 it is straight ahead, but past a far plane
    // of 20.
    struct Case {
        const char* what;
        Vector3 position;
        float farClip;
    } cases[] = {
        {"behind the camera", {0, 0, -5}, 1000.0f},
        {"beyond the far plane", {0, 0, 50}, 20.0f},
    };
    for (const Case& c : cases) {
        // A scene of its own for each case, so no cube or camera from the case before can add to
        // the count. It is passed to the renderer directly, because Draw() takes no scene.
        engine::Scene fresh;
        fresh.GetScreen().SetSize(kWidth, kHeight);
        auto* cam = fresh.CreateGameObject("Camera")->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = kBlack;
        cam->farClipPlane = c.farClip;
        auto material = std::make_shared<engine::Material>("Unlit");
        material->SetColor("_Color", kRed);
        engine::GameObject* go = fresh.CreateGameObject("Cube");
        go->GetTransform().SetPosition(c.position);
        go->AddComponent<engine::MeshFilter>()->sharedMesh = MeshPrimitives::Cube();
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        scene3d->Render(fresh, kWidth, kHeight);
        const Frame f = Frame::Read(kWidth, kHeight);
        // The whole frame is counted, not just the middle pixel, so a cube projected to a wrong
        // place would be caught too.
        EXPECT_EQ(f.Count(0, 0, kWidth, kHeight, kRed), 0) << c.what;
    }
}

TEST_F(RendererTest, CullingMaskDecidesWhichLayersACameraSees) {
    engine::Camera* cam = AddCamera();
    engine::MeshRenderer* cube = AddMesh(MeshPrimitives::Cube(), {0, 0, 5}, kRed);
    cube->GetGameObject().SetLayer(5);
    // First every layer but the cube's, then the cube's alone. The second draw proves that the
    // black of the first came from the mask and not from a cube that was never in view.
    cam->cullingMask = ~engine::Camera::LayerBit(5);
    EXPECT_TRUE(Draw().Is(32, 32, kBlack));
    cam->cullingMask = engine::Camera::LayerBit(5);
    EXPECT_TRUE(Draw().Is(32, 32, kRed));
}

TEST_F(RendererTest, InactiveObjectsAndDisabledRenderersAreSkipped) {
    AddCamera();
    engine::MeshRenderer* cube = AddMesh(MeshPrimitives::Cube(), {0, 0, 5}, kRed);
    cube->SetEnabled(false);
    EXPECT_TRUE(Draw().Is(32, 32, kBlack));
    // The renderer is enabled again before its object is switched off, so the second black frame
    // can only come from the inactive object.
    cube->SetEnabled(true);
    cube->GetGameObject().SetActive(false);
    EXPECT_TRUE(Draw().Is(32, 32, kBlack));
}

TEST_F(RendererTest, QuadShowsItsFrontAndHidesItsBack) {
    engine::Camera* cam = AddCamera();
    AddMesh(MeshPrimitives::Quad(2, 2), {0, 0, 5}, kRed);
    EXPECT_TRUE(Draw().Is(32, 32, kRed));
    // From beyond the quad looking back at it: only its back face is towards the camera.
    cam->GetTransform().SetPosition({0, 0, 10});
    // Half a turn about y makes the camera look down -z. From z = 10 the quad at z = 5 is again 5
    // units ahead and centred, so only the side it shows has changed.
    cam->GetTransform().SetEulerAngles({0, 180, 0});
    EXPECT_TRUE(Draw().Is(32, 32, kBlack));
}

TEST_F(RendererTest, PropertyBlockRecoloursOneRendererOfASharedMaterial) {
    AddCamera();
    auto shared = std::make_shared<engine::Material>("Unlit");
    shared->SetColor("_Color", kRed);
    engine::MeshRenderer* left = AddMesh(MeshPrimitives::Cube(), {-1.2f, 0, 5}, shared);
    AddMesh(MeshPrimitives::Cube(), {1.2f, 0, 5}, shared);
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", kGreen);
    // The block goes to the left renderer alone. Both cubes still share one red material, so a
    // block written through to that material would turn the right cube green as well.
    left->SetPropertyBlock(block);
    const Frame f = Draw();
    EXPECT_TRUE(f.Is(20, 32, kGreen)) << Describe(f, 20, 32);
    EXPECT_TRUE(f.Is(44, 32, kRed)) << Describe(f, 44, 32);
}

TEST_F(RendererTest, TextureIsUprightAndReuploadedOnlyWhenItChanges) {
    AddCamera();
    // Top half red, bottom half blue, as an engine texture lists rows top-down.
    auto tex = std::make_shared<engine::Texture>();
    tex->width = 1;
    tex->height = 8;
    for (int row = 0; row < 8; ++row)
        tex->pixels.insert(tex->pixels.end(),
                           {uint8_t(row < 4 ? 255 : 0), 0, uint8_t(row < 4 ? 0 : 255), 255});
    auto material = std::make_shared<engine::Material>("Unlit");
    material->SetTexture("_MainTex", tex);
    engine::MeshRenderer* quad = AddMesh(MeshPrimitives::Quad(4, 4), {0, 0, 3}, material);
    (void)quad;
    Frame f = Draw();
    // Rows are counted from the top of the frame here. The quad is larger than the view at this
    // distance, and rows 4 and 60 lie far from the border between the two colours in the middle.
    EXPECT_TRUE(f.Is(32, 4, kRed)) << Describe(f, 32, 4);
    EXPECT_TRUE(f.Is(32, 60, kBlue)) << Describe(f, 32, 60);
    const size_t uploads = textures->GetUploadCount();
    Draw();
    EXPECT_EQ(textures->GetUploadCount(), uploads) << "an unchanged texture is not sent again";
    for (size_t i = 0; i < tex->pixels.size(); i += 4)
        tex->pixels[i] = 0, tex->pixels[i + 1] = 255, tex->pixels[i + 2] = 0;
    // The pixels were overwritten in place with the size unchanged; raising the revision marks the
    // change, and exactly one more upload must follow.
    ++tex->revision;
    f = Draw();
    EXPECT_EQ(textures->GetUploadCount(), uploads + 1);
    EXPECT_TRUE(f.Is(32, 4, kGreen)) << Describe(f, 32, 4);
}

// A decoded picture is held once: its pixels go after the upload and it keeps showing
// from the GPU, frame after frame, without being sent again.
TEST_F(RendererTest, APictureReleasedAfterItsUploadKeepsShowing) {
    AddCamera();
    auto tex = std::make_shared<engine::Texture>();
    tex->width = tex->height = 2;
    for (int i = 0; i < 4; ++i) tex->pixels.insert(tex->pixels.end(), {255, 0, 0, 255});
    tex->releasePixelsAfterUpload = true;
    auto material = std::make_shared<engine::Material>("Unlit");
    material->SetTexture("_MainTex", tex);
    AddMesh(MeshPrimitives::Quad(4, 4), {0, 0, 3}, material);
    EXPECT_TRUE(Draw().Is(32, 32, kRed));
    EXPECT_TRUE(tex->pixels.empty()) << "the CPU copy is freed once the GPU has it";
    // Taken after the first draw, when the pixels are already gone. The three draws that follow
    // must not take the empty array for a changed picture and upload again.
    const size_t uploads = textures->GetUploadCount();
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(Draw().Is(32, 32, kRed)) << "frame " << frame;
    EXPECT_EQ(textures->GetUploadCount(), uploads);
    // New pixels (of the same size) are a new picture: sent and shown.
    tex->pixels.assign(16, 0);
    // The index starts at 1, the green byte of the first pixel, so i + 2 is that pixel's alpha:
    // each group of four becomes 0, 255, 0, 255. The revision is left alone here; refilling the
    // emptied array is enough to bring the upload.
    for (size_t i = 1; i < 16; i += 4) tex->pixels[i] = 255, tex->pixels[i + 2] = 255;
    EXPECT_TRUE(Draw().Is(32, 32, kGreen));
    EXPECT_EQ(textures->GetUploadCount(), uploads + 1);
}

// A window's pictures arrive as their files and are decoded only when first drawn: a
// picture nobody draws never holds pixels, and one that does not decode is drawn white.
TEST_F(RendererTest, AFilePictureIsDecodedAtItsFirstUploadAndHeldOnlyOnTheGpu) {
    // The process id in the name keeps test processes running at the same time from writing over
    // each other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quorrand-deferred-" + std::to_string(::getpid()) + ".png");
    std::string error;
    std::vector<uint8_t> red;
    for (int i = 0; i < 4; ++i) red.insert(red.end(), {255, 0, 0, 255});
    ASSERT_TRUE(engine::PngWriter::Write(file.string(), 2, 2, red, error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);

    struct Case {
        const char* what;
        std::string bytes;
        Color shown;
    };
    // A PNG opens with an 8-byte signature and a 25-byte header chunk, 33 bytes in all. Cutting at
    // 40 keeps the picture's size readable, so the width is still 2, but leaves no image data to
    // decode.
    const Case cases[] = {
        {"a whole file", bytes, kRed},
        {"a file cut after its header", bytes.substr(0, 40), Color{1, 1, 1}},
    };
    AddCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto tex = engine::PngDecoder::Deferred(c.bytes, "deferred", error);
        ASSERT_NE(tex, nullptr) << error;
        EXPECT_EQ(tex->width, 2);
        EXPECT_TRUE(tex->pixels.empty()) << "not decoded before it is drawn";
        auto material = std::make_shared<engine::Material>("Unlit");
        material->SetTexture("_MainTex", tex);
        engine::MeshRenderer* quad = AddMesh(MeshPrimitives::Quad(4, 4), {0, 0, 3}, material);
        for (int frame = 0; frame < 2; ++frame) {
            const Frame f = Draw();
            EXPECT_TRUE(f.Is(32, 32, c.shown)) << "frame " << frame << ": " << Describe(f, 32, 32);
        }
        EXPECT_TRUE(tex->encoded.empty()) << "the file goes once it is decoded";
        EXPECT_TRUE(tex->pixels.empty()) << "the pixels go once the GPU has them";
        // The next case puts its quad in the very same place; this one is hidden so that its red
        // cannot be seen instead of the white expected there.
        quad->GetGameObject().SetActive(false);
    }
}

TEST_F(RendererTest, CamerasDrawInDepthOrderWithinTheirViewportRects) {
    AddCamera({0, 0, 1, 1}, "Back");
    engine::Camera* front = AddCamera({0, 1, 0, 1}, "Front");
    front->depth = 1.0f;
    // The left half covers columns 0 to 31. Column 10 must take the front camera's green, while
    // column 54 stays blue, which also shows that a camera clears only its own rectangle.
    front->rect = {0.0f, 0.0f, 0.5f, 1.0f};
    const Frame f = Draw();
    EXPECT_TRUE(f.Is(10, 32, kGreen)) << Describe(f, 10, 32);
    EXPECT_TRUE(f.Is(54, 32, kBlue)) << Describe(f, 54, 32);
    front->depth = -1.0f;  // now drawn first, then covered by the full-screen camera
    EXPECT_TRUE(Draw().Is(10, 32, kBlue));
}

TEST_F(RendererTest, OrthographicCameraShowsTheSizeItIsGiven) {
    engine::Camera* cam = AddCamera();
    cam->orthographic = true;
    cam->orthographicSize = 2.0f;  // four units tall: a two-unit cube fills the middle half
    AddMesh(MeshPrimitives::Cube({2, 2, 2}), {0, 0, 5}, kRed);
    const Frame f = Draw();
    // Four units over 64 pixels is 16 pixels a unit, so the cube spans 16 to 48 both ways. Rows 18
    // and 12 lie either side of its top edge, columns 46 and 52 either side of its right edge.
    EXPECT_TRUE(f.Is(32, 18, kRed)) << Describe(f, 32, 18);
    EXPECT_TRUE(f.Is(32, 12, kBlack)) << Describe(f, 32, 12);
    EXPECT_TRUE(f.Is(46, 32, kRed));
    EXPECT_TRUE(f.Is(52, 32, kBlack));
}

TEST_F(RendererTest, LightingShadesFacesAndFogHidesFarThings) {
    AddCamera();
    engine::MeshRenderer* cube = AddMesh(MeshPrimitives::Cube(), {0, 0, 5}, Color::White(), "Standard");
    cube->GetTransform().SetEulerAngles({30, 45, 0});
    Frame f = Draw();
    // Lit faces differ from one another and from flat white.
    EXPECT_FALSE(f.Is(32, 32, Color::White(), 10));
    EXPECT_FALSE(f.Is(32, 32, kBlack, 10));

    settings.fog = true;
    settings.fogColor = kGreen;
    settings.fogStartDistance = 0.0f;
    // The cube is centred 5 units away, well past the end distance of 2, so the fog covers it
    // fully and its own shading must vanish.
    settings.fogEndDistance = 2.0f;
    f = Draw();
    EXPECT_TRUE(f.Is(32, 32, kGreen)) << Describe(f, 32, 32);
}

TEST_F(RendererTest, TransparentAndAdditiveMaterialsBlendOverWhatIsBehind) {
    AddCamera();
    AddMesh(MeshPrimitives::Quad(10, 10), {0, 0, 8}, kBlue);
    auto half = std::make_shared<engine::Material>("Unlit");
    half->SetColor("_Color", Color(1, 0, 0, 0.5f));
    // The transparent queue puts this quad after the opaque blue one, which has to be in the frame
    // already for the blend to have something to mix with.
    half->renderQueue = engine::Material::kTransparentQueue;
    AddMesh(MeshPrimitives::Quad(1, 1), {0, 0, 3}, half);
    auto glow = std::make_shared<engine::Material>("Additive");
    glow->SetColor("_Color", Color(0, 1, 0, 1));
    glow->renderQueue = engine::Material::kTransparentQueue;
    AddMesh(MeshPrimitives::Quad(1, 1), {1.5f, 0, 3}, glow);
    const Frame f = Draw();
    // Half red over blue gives 0.5 of each, which falls between two byte values, hence the
    // tolerance. The additive quad keeps the blue and adds its green, giving (0, 1, 1).
    EXPECT_TRUE(f.Is(32, 32, {0.5f, 0, 0.5f}, 4)) << Describe(f, 32, 32);
    // At distance 3 half the view is 3 x tan 30, about 1.73 units or 32 pixels. The quad reaches
    // from 1 to 2 units right, so it begins near column 50, and column 52 is just inside its left
    // edge.
    const int glowX = 32 + 20;  // 1.5 units right at distance 3 with a 60 degree lens
    EXPECT_TRUE(f.Is(glowX, 32, {0, 1, 1}, 4)) << Describe(f, glowX, 32);
}

TEST_F(RendererTest, SpritesAndParticlesAreDrawn) {
    AddCamera();
    engine::GameObject* spriteGo = scene.CreateGameObject("Sprite");
    spriteGo->GetTransform().SetPosition({-1, 0, 4});
    auto* sprite = spriteGo->AddComponent<engine::SpriteRenderer>();
    // No picture is given to the sprite, only a colour, so it must still be drawn, as a plain
    // green shape.
    sprite->color = kGreen;

    engine::GameObject* fx = scene.CreateGameObject("Fx");
    fx->GetTransform().SetPosition({1.5f, 0, 6});
    auto* system = fx->AddComponent<engine::ParticleSystem>();
    system->main.playOnAwake = false;
    system->main.startSpeed = 0.0f;
    system->main.startSize = 1.5f;
    system->main.startColor = kRed;
    // With no emission shape and no start speed, the single particle emitted by hand stays at the
    // object's own position, which projects to about column 46.
    system->shape.enabled = false;
    fx->AddComponent<engine::ParticleSystemRenderer>();
    system->Emit(1);

    const Frame f = Draw();
    // The two are counted in separate halves of the frame: the sprite left of the middle, the
    // particle right of it. The particle is held to a wider colour tolerance and a lower count.
    EXPECT_GT(f.Count(0, 0, 32, 64, kGreen), 50);
    EXPECT_GT(f.Count(32, 0, 64, 64, kRed, 40), 5) << "particle centre: " << Describe(f, 46, 32);
}

}  // namespace
}  // namespace engine_gl_test
