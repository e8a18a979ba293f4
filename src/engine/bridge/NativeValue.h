// The values that cross the device bridge: arguments and results of native calls, as the
// phone's Java bridge carries them (no value, boolean, int, long, float, double, text,
// or a native object).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// A native object held by the bridge; empty when no object.
struct NativeHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const NativeHandle&) const = default;
};

// A text literal becomes a std::string (never a bool); a Java long is long long.
using NativeValue =
    std::variant<std::monostate, bool, int, long long, float, double, std::string, NativeHandle>;

inline bool NativeIsNone(const NativeValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

inline std::optional<bool> NativeAsBool(const NativeValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    return std::nullopt;
}

// int or long.
inline std::optional<long long> NativeAsInteger(const NativeValue& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* l = std::get_if<long long>(&v)) return *l;
    return std::nullopt;
}

// Any of the four number types.
inline std::optional<double> NativeAsNumber(const NativeValue& v) {
    if (auto i = NativeAsInteger(v)) return static_cast<double>(*i);
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}

// The text, or null for any other value (a Java null string arrives as no value).
inline const std::string* NativeAsString(const NativeValue& v) {
    return std::get_if<std::string>(&v);
}

inline NativeHandle NativeAsHandle(const NativeValue& v) {
    if (auto* h = std::get_if<NativeHandle>(&v)) return *h;
    return {};
}

// Outcome of a native call: a value, or a failure with its reason. Implementations
// return NoSuchMethod() for a name they do not know; the bridge words the log line.
struct NativeResult {
    bool ok = false;
    NativeValue value;
    std::string error;
    bool noSuchMethod = false;

    explicit operator bool() const { return ok; }

    static NativeResult Ok(NativeValue value = {}) { return {true, std::move(value), {}, false}; }
    static NativeResult Fail(std::string error) { return {false, {}, std::move(error), false}; }
    static NativeResult NoSuchMethod() { return {false, {}, "no such method", true}; }

    std::optional<bool> AsBool() const { return ok ? NativeAsBool(value) : std::nullopt; }
    std::optional<long long> AsInteger() const { return ok ? NativeAsInteger(value) : std::nullopt; }
    std::optional<double> AsNumber() const { return ok ? NativeAsNumber(value) : std::nullopt; }
    const std::string* AsString() const { return ok ? NativeAsString(value) : nullptr; }
    NativeHandle AsHandle() const { return ok ? NativeAsHandle(value) : NativeHandle{}; }
};

}  // namespace engine
