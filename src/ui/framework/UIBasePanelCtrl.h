// The component on a panel's root: the panel's display flags and the references its
// template sets (buttons, texts, images), plus the event registrations the panel made
// while open, released together when the panel is put away.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "foundation/GlobalStaticVariable.h"
#include "foundation/UIFEventAutoRelease.h"

namespace engine {
class Canvas;
class CanvasScaler;
class GameObject;
}  // namespace engine

namespace CarGame {

class UIBasePanelCtrl : public UIFEventAutoRelease {
public:
    // Taken from the same object when the object is created.
    engine::Canvas* ctrlCanvas = nullptr;
    engine::CanvasScaler* ctrlCanvasScaler = nullptr;
    // Written to the scaler when the object is created.
    engine::Vector2 m_ReferenceResolution{GlobalStaticVariable::StandardW, GlobalStaticVariable::StandardH};
    // The shared dimming mask goes behind this panel.
    bool m_Mask = false;
    // Close does nothing for this panel.
    bool m_AlwaysShow = false;
    // Drawn at sorting order 999 and never stacked.
    bool m_ShowTop = false;
    // The first load only parks the panel hidden.
    bool m_PreLoad = false;
    // The screen-fitting component is added to the root at initialisation.
    bool NeedAdapt = false;

    // Releases every registration handed to this Ctrl and makes its object inactive.
    void Disabled() override;

    // Takes the canvas and scaler, sets the reference resolution and resolves the
    // references the template named; runs once, when the object is created or when the
    // panel first takes its Ctrl, whichever comes first.
    void Bind();

    // A reference named by the object's path below the panel root ("Bar/Fill"); the
    // empty path names the root. assign receives the object, or null when none is there.
    void AddReference(std::string path, std::function<void(engine::GameObject* found)> assign);

protected:
    void Awake() override;
    // A panel's own Ctrl checks its references after they are resolved.
    virtual void OnBound() {}

private:
    struct PendingReference {
        std::string path;
        std::function<void(engine::GameObject*)> assign;
    };
    std::vector<PendingReference> m_References;
    bool m_Bound = false;
};

}  // namespace CarGame
