// An on/off control: a click flips it and tells its listeners; its graphic (a check mark)
// is enabled exactly while it is on. In a ToggleGroup, turning one on turns the others
// off, and a group that does not allow switching off keeps its last one on.
//
// isOn is read and written through IsOn/SetIsOn so that every change notifies;
// SetIsOnWithoutNotify is for code that mirrors a setting into the control.
#pragma once

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // Enabled while on, disabled while off; not owned.
    Graphic* graphic = nullptr;
    // Runs with the new value after every change (not for a refused switch-off).
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return m_IsOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* GetGroup() const { return m_Group; }
    // Joins a group (null leaves it); an on toggle joining an active group turns the
    // group's other toggles off.
    void SetGroup(ToggleGroup* group);

    // Flips the toggle when it is active and interactable; true when it did.
    bool Click();
    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ApplyGraphic();

    bool m_IsOn = false;
    ToggleGroup* m_Group = nullptr;
};

}  // namespace engine
