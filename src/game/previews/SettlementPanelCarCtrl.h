// The settlement screen's car view: while the settlement shows, the mileage car sits under
// this object in its colour, still (no wheel spin, no exhaust), and this object's camera
// draws it into the shared render texture that the screen displays.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace CarGame {

class SettlementPanelCarCtrl : public engine::Component {
public:
    // Where the car sits relative to its parent, beside the camera's axis.
    static constexpr float kCarOffsetX = 1.2f;

    engine::Transform* m_CarParent = nullptr;
    engine::Camera* m_RtCamera = nullptr;
    // The car shown, taken from the object pools; none while hidden.
    engine::GameObject* m_Car = nullptr;

    // true: takes the mileage car from the pools and shows it; false: gives it back and
    // hides this object. The name is the one the camera controller forwards to.
    void OnStorePanelIsOpen(bool isOpen);

private:
    void ReturnCar();
};

}  // namespace CarGame
