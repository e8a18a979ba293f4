// Base of panel controllers: keeps the event registrations a panel made while opening,
// so that putting the panel away releases them all together.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/IRelease.h"

namespace CarGame {

class UIFEventAutoRelease : public engine::Component {
public:
    UIFEventAutoRelease() = default;

    // Keeps release until RemoveAllListener; typically AutoRelease(EventManager::X.Subscribe(h)).
    void AutoRelease(std::unique_ptr<IRelease> release);
    // Releases every kept registration in the order they were kept.
    void RemoveAllListener();
    // Run whenever the panel is put away; panel controllers extend it.
    virtual void Disabled();

protected:
    // A controller destroyed while its panel is still open must not leave handlers on
    // the catalogue pointing at it.
    void OnDestroy() override;

    std::vector<std::unique_ptr<IRelease>> releaseIDList;
};

}  // namespace CarGame
