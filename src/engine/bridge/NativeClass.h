// What a native class implements to be reachable through the device bridge: static
// calls and fields, a constructor, and instance calls on the objects it makes. Answers
// that come later are posted to the MessageQueue, never called back directly.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/NativeValue.h"

namespace engine {

class NativeBridge;

// One call as the implementation sees it.
struct NativeCall {
    NativeBridge& bridge;  // to hand out objects (NativeBridge::Wrap)
    std::string_view className;
    std::string_view method;  // or the field name
    const std::vector<NativeValue>& args;

    size_t ArgCount() const { return args.size(); }
    const NativeValue& Arg(size_t i) const {
        static const NativeValue kNone;
        return i < args.size() ? args[i] : kNone;
    }
    const std::string* StringArg(size_t i) const { return NativeAsString(Arg(i)); }
    std::optional<long long> IntegerArg(size_t i) const { return NativeAsInteger(Arg(i)); }
    std::optional<double> NumberArg(size_t i) const { return NativeAsNumber(Arg(i)); }
    std::optional<bool> BoolArg(size_t i) const { return NativeAsBool(Arg(i)); }
    NativeHandle HandleArg(size_t i) const { return NativeAsHandle(Arg(i)); }
};

// An instance of a native class.
class NativeObject {
public:
    virtual ~NativeObject() = default;
    // Runs the named instance method; NativeResult::NoSuchMethod() for unknown names.
    virtual NativeResult Call(const NativeCall& call) = 0;
};

class NativeClass {
public:
    virtual ~NativeClass() = default;
    // Runs the named static method; NativeResult::NoSuchMethod() for unknown names.
    virtual NativeResult CallStatic(const NativeCall& call) {
        (void)call;
        return NativeResult::NoSuchMethod();
    }
    // Reads the static field named by call.method.
    virtual NativeResult GetStaticField(const NativeCall& call) {
        (void)call;
        return NativeResult::NoSuchMethod();
    }
    // The class's constructor: a new instance, or null with error set.
    virtual std::shared_ptr<NativeObject> NewObject(const NativeCall& call, std::string& error) {
        (void)call;
        error = "the class has no constructor";
        return nullptr;
    }
};

}  // namespace engine
