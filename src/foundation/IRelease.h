// Something that can undo a registration it stands for (an event handler, for now).
#pragma once

namespace CarGame {

class IRelease {
public:
    virtual ~IRelease() = default;
    virtual void Release() = 0;
};

}  // namespace CarGame
