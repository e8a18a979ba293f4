/*
 * Turns a static native call into a held pair of bridge and handle, and forwards later instance
 * calls through it. Obtain checks the bridge, then the class, then the returned object, and gives
 * a valid pair only when all three are there. Otherwise the default pair comes back, which Call
 * and CallWithStrings detect through IsValid and answer with a failed result.
 */
#include "platform/NativeObjectRef.h"

#include "foundation/Tools.h"

namespace CarGame {

NativeObjectRef NativeObjectRef::Obtain(engine::NativeBridge* bridge, std::string_view className,
                                        std::string_view staticMethod, std::string_view owner) {
    // Copied because a string_view cannot be joined to the log text with +.
    const std::string who(owner);
    if (bridge == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, who + ": no device bridge; its native calls do nothing");
        return {};
    }
    if (!bridge->IsClassAvailable(className)) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     who + ": no native class " + std::string(className) + "; its native calls do nothing");
        return {};
    }
    // The bridge itself logs a failing call; only a call that succeeds without an object
    // needs a line of its own.
    engine::NativeResult result = bridge->CallStatic(className, staticMethod);
    const engine::NativeHandle handle = result.AsHandle();
    if (!handle) {
        if (result.ok)
            Tools::Debug(GlobalEnum::DebugColor::Yellow, who + ": " + std::string(className) + "." +
                                                             std::string(staticMethod) + " gave no object");
        return {};
    }
    return NativeObjectRef(bridge, handle);
}

engine::NativeResult NativeObjectRef::Call(std::string_view method,
                                           const engine::NativeBridge::Args& args) const {
    if (!IsValid()) return engine::NativeResult::Fail("no native object");
    return m_Bridge->Call(m_Handle, method, args);
}

// Each view is copied into a string of its own, in the order given, and the list then goes out as
// in Call.
engine::NativeResult NativeObjectRef::CallWithStrings(std::string_view method,
                                                      std::initializer_list<std::string_view> args) const {
    if (!IsValid()) return engine::NativeResult::Fail("no native object");
    engine::NativeBridge::Args values;
    values.reserve(args.size());
    for (std::string_view a : args) values.emplace_back(std::string(a));
    return m_Bridge->Call(m_Handle, method, values);
}

// An empty answer becomes false, so a caller cannot tell a real "no" from a failed call.
bool NativeObjectRef::CallBool(std::string_view method, std::initializer_list<std::string_view> args) const {
    return CallWithStrings(method, args).AsBool().value_or(false);
}

}  // namespace CarGame
