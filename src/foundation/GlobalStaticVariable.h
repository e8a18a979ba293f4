// The portrait design resolution that screen fitting scales from.
#pragma once

namespace CarGame {

class GlobalStaticVariable {
public:
    static constexpr float StandardW = 1024.0f;
    static constexpr float StandardH = 2048.0f;
};

}  // namespace CarGame
