// Resolves a reference that a settings layout names by its path below the component's
// object, once the children exist; a path that reaches nothing usable is logged.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "foundation/Tools.h"
#include "foundation/TypeName.h"
#include "ui/UIPath.h"

namespace CarGame {

// Sets into from path and clears path, so each path is looked up once; an empty path
// leaves into as it is.
template <class T>
void ResolveLayoutPath(engine::GameObject& self, std::string& path, T*& into) {
    if (path.empty()) return;
    engine::GameObject* found = UIPath::Find(self, path);
    into = found == nullptr ? nullptr : found->GetComponent<T>();
    if (into == nullptr)
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     self.GetName() + ": no " + std::string(TypeName<T>()) + " at '" + path + "'");
    path.clear();
}

}  // namespace CarGame
