// One native SDK object as the game's wrappers hold it: obtained once by its class's
// static no-argument call, then called by method name. When the bridge, the class or the
// object is missing, obtaining says so in one log line and every later call quietly
// does nothing, so a wrapper needs no checks of its own.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/bridge/NativeBridge.h"

namespace CarGame {

class NativeObjectRef {
public:
    NativeObjectRef() = default;

    // The object className's staticMethod hands out; `owner` names the wrapper in the
    // log line written when there is none.
    static NativeObjectRef Obtain(engine::NativeBridge* bridge, std::string_view className,
                                  std::string_view staticMethod, std::string_view owner);

    bool IsValid() const { return m_Bridge != nullptr && static_cast<bool>(m_Handle); }
    explicit operator bool() const { return IsValid(); }
    engine::NativeBridge* GetBridge() const { return m_Bridge; }
    engine::NativeHandle GetHandle() const { return m_Handle; }

    // The instance call; a failed result (no log line) when there is no object.
    engine::NativeResult Call(std::string_view method, const engine::NativeBridge::Args& args = {}) const;
    // The same with text arguments, the usual shape of the SDK's methods.
    engine::NativeResult CallWithStrings(std::string_view method,
                                         std::initializer_list<std::string_view> args) const;
    // A yes/no query; false when there is no object or the answer is not a boolean.
    bool CallBool(std::string_view method, std::initializer_list<std::string_view> args) const;

private:
    NativeObjectRef(engine::NativeBridge* bridge, engine::NativeHandle handle)
        : m_Bridge(bridge), m_Handle(handle) {}

    engine::NativeBridge* m_Bridge = nullptr;
    engine::NativeHandle m_Handle;
};

}  // namespace CarGame
