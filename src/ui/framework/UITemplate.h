// Loads a template a panel needs at once (the cells it builds while it is being made).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Prefab.h"

namespace engine {
class Component;
}

namespace CarGame {

class UITemplate {
public:
    // The template at address through the owner's scene's asset loader, waiting for it;
    // null, with a log line naming the owner's object and what the template is for, when
    // there is no loader or the load fails. An empty address is null, silently.
    static std::shared_ptr<const engine::Prefab> LoadNow(const engine::Component& owner, std::string_view what,
                                                         const std::string& address);
};

}  // namespace CarGame
