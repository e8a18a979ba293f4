// A packaged text file (a configuration table, a layout) as loaded by address.
#pragma once

#include <string>

namespace engine {

struct TextAsset {
    std::string name;  // the address's last segment
    std::string text;
};

}  // namespace engine
