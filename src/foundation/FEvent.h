// An event of the catalogue: a handler list whose broadcast anyone may raise.
#pragma once

#include "foundation/FEventRegister.h"

namespace CarGame {

template <class... Args>
class FEvent : public FEventRegister<Args...> {
public:
    constexpr FEvent() = default;

    // Calls every registered handler with args, in registration order, at once.
    void BroadCastEvent(Args... args) { this->_BroadCastEvent(args...); }
};

}  // namespace CarGame
