// Shader property names interned to small integer ids, so materials and property blocks
// compare ints instead of strings and a per-frame write never builds a string. Ids are
// stable for the life of the process; the same name always gives the same id.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class ShaderProperty {
public:
    // The id of the name, interning it on first use (only that first call allocates).
    static int ToId(std::string_view name);
    // The name of an id given by ToId, or an empty string for any other number.
    static const std::string& GetName(int id);
};

}  // namespace engine
