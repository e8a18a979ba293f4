// The unqualified name of a type, as the compiler spells it ("GameRoot" for
// CarGame::GameRoot): the name a scene-bound manager's object is given.
#pragma once

#include <string_view>

namespace CarGame {

template <class T>
constexpr std::string_view TypeName() {
    std::string_view p = __PRETTY_FUNCTION__;  // "... [with T = CarGame::GameRoot; ...]"
    auto start = p.find("T = ") + 4;
    auto end = p.find_first_of(";]", start);
    std::string_view full = p.substr(start, end - start);
    auto colon = full.rfind("::");
    return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

}  // namespace CarGame
