// The car store's 3D preview: the previewed car stands on a turntable in its colour,
// still (no wheel spin, no exhaust), on the layer only this object's camera draws, and
// the camera draws it into the shared render texture that the store page shows.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class ReflectionProbe;
class Transform;
}  // namespace engine

namespace CarGame {

class CarEntity;
struct CarColorTable;

class StorePanelCarCtrl : public engine::Component {
public:
    // The layer the previewed car is put on while shown, named at the view's build when
    // the game has not named it yet.
    static constexpr const char* kCarLayerName = "Car";
    static constexpr int kCarLayer = 10;
    static constexpr const char* kDefaultLayerName = "Default";
    // Where the car stands on the turntable.
    static constexpr engine::Vector3 kCarLocalPosition{0.5f, 0.05f, 0.0f};
    // Cube-map resolution of the reflections: halved on small-memory devices.
    static constexpr int kProbeResolution = 1024;
    static constexpr int kSmallMemoryProbeResolution = 512;
    // Where the view sits: far from the road and from the settlement's view, so that no
    // other camera reaches its car.
    static constexpr engine::Vector3 kViewPosition{0.0f, -6000.0f, 0.0f};

    engine::Transform* m_CarParent = nullptr;  // the turntable
    float m_RotateSpeed = 30.0f;               // degrees per second
    engine::ReflectionProbe* m_Probe = nullptr;
    engine::Camera* m_Camera = nullptr;
    // The car shown, taken from the object pools; none while hidden.
    engine::GameObject* m_Car = nullptr;
    CarEntity* m_CarEntity = nullptr;
    // Tablets do without the reflections.
    bool m_IsIpad = false;

    // true: shows the car in use in its colour in use and draws it into the shared
    // texture; false: gives the car back and hides this object.
    void OnStorePanelIsOpen(bool open);
    // Replaces the car shown by car carId (the previewed car changed).
    void OnStoreCreateCarNotify(int carId);
    // Paints the car shown in the previewed colour, without rebuilding it.
    void OnStorePreviewCarColorNotify(CarColorTable* table);
    void OnCreateCarObj(int carId);
    // Puts the car shown and everything under it on the named layer.
    void OnChangeCarLayer(const std::string& layerName);

    // Whether a device model name is a tablet's: it contains "pad", in any letter case,
    // spaces around it ignored.
    static bool IsPadModel(std::string_view model);

    // Builds the view under parent: this controller (inactive), its turntable
    // "CarParent", the camera "RtCamera" drawing only the car layer into the shared
    // texture, and the reflection probe "Probe".
    static StorePanelCarCtrl* Build(engine::Transform& parent);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ReturnCar();
    bool m_Listening = false;
};

}  // namespace CarGame
