/*
 * Builds the small object tree that a car preview hangs on and hands back pointers to its parts;
 * the scene owns the objects, and the caller still has to set the camera's target texture.
 */
#include "game/previews/CarPreviewView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace CarGame {

CarPreviewView CarPreviewView::Build(engine::Transform& parent, const std::string& name,
                                     const engine::Vector3& viewPosition, const engine::Vector3& cameraPosition,
                                     uint32_t cullingMask) {
    engine::Scene& scene = parent.GetGameObject().GetScene();
    CarPreviewView v;
    v.view = scene.CreateGameObject(name, &parent);
    v.view->GetTransform().SetLocalPosition(viewPosition);
    v.carParent = &scene.CreateGameObject("CarParent", &v.view->GetTransform())->GetTransform();
    engine::GameObject* cameraGo = scene.CreateGameObject("RtCamera", &v.view->GetTransform());
    cameraGo->GetTransform().SetLocalPosition(cameraPosition);
    // Pitched 12 degrees down: from 1.8 up and 7 back, the view line drops about 1.5 and crosses
    // the car's place roughly 0.3 above its origin.
    cameraGo->GetTransform().SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
    v.camera = cameraGo->AddComponent<engine::Camera>();
    v.camera->fieldOfView = 35.0f;
    v.camera->farClipPlane = 30.0f;
    v.camera->cullingMask = cullingMask;
    v.camera->clearFlags = engine::CameraClearFlags::SolidColor;
    // Zero alpha leaves the texture see-through around the car.
    v.camera->backgroundColor = {0.0f, 0.0f, 0.0f, 0.0f};
    v.camera->depth = -1.0f;  // the texture is drawn before the screen shows it
    return v;
}

}  // namespace CarGame
