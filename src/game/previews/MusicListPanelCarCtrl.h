// The song list page's 3D car: while the page shows, the car the strip names sits under
// this object, sliding in from the side, and this object's camera draws it into the
// shared render texture the page displays. A new car sends the shown one out first.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace CarGame {

class MusicListPanelCarCtrl : public engine::Component {
public:
    // A car slides in from local x -kSlideX to 0 and out from where it is to +kSlideX.
    static constexpr float kSlideX = 6.0f;
    static constexpr float kSlideTime = 0.5f;
    // Where the view sits: far below the road and apart from the settlement's view, so
    // only its own camera sees its car.
    static constexpr float kViewY = -6000.0f;

    engine::Transform* m_CarParent = nullptr;
    engine::Camera* m_RtCamera = nullptr;
    // The car shown, taken from the object pools; none while hidden.
    engine::GameObject* m_Car = nullptr;

    // Shows this object with the car in use, drawing into the shared texture, or hides it.
    void OnMusicListPanelIsOpen(bool open);
    // The strip chose a car: shown at once, or after the shown one has slid out.
    void OnHomeCreateCarNotify(int carId);
    // Takes the car from the pools, colours it as the player has it and slides it in.
    void OnCreateCarObj(int carId);

    // Makes the view under root ("MusicListCarView" with "CarParent" and "RtCamera"),
    // inactive; the camera sees the layers of cullingMask.
    static MusicListPanelCarCtrl* BuildView(engine::GameObject& root, uint32_t cullingMask);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopCarTweens();
    void ReturnCar(bool stopTweens = true);

    bool m_Listening = false;
};

}  // namespace CarGame
