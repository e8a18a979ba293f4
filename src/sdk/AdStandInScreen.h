// The stand-in advert's screen in the window: while a full-screen stand-in plays, a dark
// screen over every other says which advert it is and how long it has left, and takes the
// presses meant for the game beneath, as a real advert would.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace sdk {

class AdService;

class AdStandInScreen : public engine::Component {
public:
    // Above any canvas the game sorts.
    static constexpr int kSortingOrder = 30000;

    // Makes the screen in scene, hidden until service shows a stand-in; service must
    // outlive it.
    static AdStandInScreen* Create(engine::Scene& scene, const AdService& service);

    bool IsShown() const;
    const std::string& GetText() const;

protected:
    void Update() override;

private:
    void Build();

    const AdService* m_Service = nullptr;
    engine::GameObject* m_Panel = nullptr;
    engine::Text* m_Text = nullptr;
    int m_SecondsShown = -1;  // the whole seconds left that the text says; -1 hidden
};

}  // namespace sdk
