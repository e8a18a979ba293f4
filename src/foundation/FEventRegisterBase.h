// Untyped bookkeeping shared by every event register: which broadcasts are running, so
// that a handler removed in the middle of one is still called by it and is erased from
// the list only once no broadcast of that event is walking it.
#pragma once

#include <cstdint>
#include <limits>

#include "foundation/IRelease.h"

namespace CarGame {

class FEventRegisterBase {
public:
    // Undoes one Subscribe: removes an equal handler from the register it came from, as
    // RemoveEventHandler does. Destroying it without Release() leaves the handler in.
    template <class... Args>
    class HandlerRemover;

    FEventRegisterBase(const FEventRegisterBase&) = delete;
    FEventRegisterBase& operator=(const FEventRegisterBase&) = delete;

protected:
    // Each broadcast takes the next stamp when it starts. A handler removed while a
    // broadcast runs is stamped with the latest stamp handed out, so exactly the
    // broadcasts that had started by then (start <= removal stamp) still call it.
    using Stamp = std::uint64_t;
    static constexpr Stamp kNotRemoved = std::numeric_limits<Stamp>::max();

    constexpr FEventRegisterBase() = default;
    ~FEventRegisterBase() = default;

    Stamp BeginBroadcast() {
        ++m_Running;
        return ++m_Stamp;
    }
    // True when the outermost broadcast has ended with removals left to erase.
    bool EndBroadcast() { return --m_Running == 0 && m_HasRemoved; }

    bool IsBroadcasting() const { return m_Running > 0; }
    Stamp RemovalStamp() const { return m_Stamp; }
    void SetHasRemoved(bool hasRemoved) { m_HasRemoved = hasRemoved; }

private:
    Stamp m_Stamp = 0;
    int m_Running = 0;
    bool m_HasRemoved = false;
};

}  // namespace CarGame
