// A GL context, the shared texture cache and both renderers, plus builders for small
// scenes: a camera and coloured meshes.
#pragma once

#include <memory>
#include <string>

#include "GlTestContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiRenderer.h"

namespace engine_gl_test {

using engine::Color;
using engine::Vector3;

// Gives each test its own GL context, scene and pair of renderers, so nothing drawn or cached by
// one test reaches the next. SetUp ties them together, a test fills the scene through the
// builders, and Draw turns it into a Frame to probe. Draw can be repeated: a test changes a
// component or the settings between calls and looks at the new frame.
class RendererTest : public ::testing::Test {
protected:
    // Square, so pixel (32, 32) lies on the camera's axis; with a 60 degree lens one unit at
    // distance d spans about 55/d pixels, 11 at distance 5.
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override {
        // Must come before anything that uses GL. A skip here returns from this function only, so
        // an overriding SetUp has to test IsSkipped() before building on it.
        REQUIRE_GL(ctx);
        textures = std::make_unique<engine::GlTextureCache>();
        scene3d = std::make_unique<engine::SceneRenderer>(*textures);
        ui = std::make_unique<engine::UiRenderer>(*textures);
        std::string error;
        ASSERT_TRUE(scene3d->Init(error)) << error;
        ASSERT_TRUE(ui->Init(error)) << error;
        scene.GetScreen().SetSize(kWidth, kHeight);
        scene.SetService<engine::RenderSettings>(&settings);
    }

    // A perspective camera at the origin looking along +z, clearing to the colour.
    engine::Camera* AddCamera(const Color& background = {0.0f, 0.0f, 0.0f, 1.0f}, const std::string& name = "Camera") {
        engine::GameObject* go = scene.CreateGameObject(name);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }

    // Makes a new material on every call; to share one between meshes, use the overload below.
    engine::MeshRenderer* AddMesh(std::shared_ptr<engine::Mesh> mesh, const Vector3& position,
                                  const Color& color, const std::string& shader = "Unlit") {
        auto material = std::make_shared<engine::Material>(shader);
        material->SetColor("_Color", color);
        return AddMesh(std::move(mesh), position, material);
    }
    engine::MeshRenderer* AddMesh(std::shared_ptr<engine::Mesh> mesh, const Vector3& position,
                                  std::shared_ptr<engine::Material> material) {
        engine::GameObject* go = scene.CreateGameObject("Mesh");
        go->GetTransform().SetPosition(position);
        go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    // The UI goes second so that overlay canvases land on top of the 3D picture.
    Frame Draw() {
        scene3d->Render(scene, kWidth, kHeight);
        ui->Render(scene, kWidth, kHeight);
        return Frame::Read(kWidth, kHeight);
    }

    // Members are destroyed in reverse order: the renderers before the cache they were built on,
    // and the cache before the context.
    GlContext ctx{kWidth, kHeight};
    engine::RenderSettings settings;
    engine::Scene scene;
    std::unique_ptr<engine::GlTextureCache> textures;
    std::unique_ptr<engine::SceneRenderer> scene3d;
    std::unique_ptr<engine::UiRenderer> ui;
};

}  // namespace engine_gl_test
