// What makes a type a JSON record: a static MapJson(visitor, self) listing its fields with
// their JSON keys and, for numbers that arithmetic or placement depends on, the range a
// file may give them. The one list serves both reading (JsonFieldReader) and writing
// (JsonFieldWriter), so a key and its range are spelled in exactly one place.
#pragma once

#include <limits>
#include <string_view>

namespace CarGame {

// What the reader does with a value outside its range: hold it to the nearer end (with a
// log line), or refuse the record it is in (the row, or the whole table or save that
// holds it when that cannot lose one row).
enum class OutOfRange { Clamp, Refuse };

// Both ends included.
struct IntRange {
    int min;
    int max;
    OutOfRange outside;
};

struct FloatRange {
    float min;
    float max;
    OutOfRange outside;
};

// A count, balance or price: never below zero, clamped to the int range's top.
inline constexpr IntRange kCountRange{0, std::numeric_limits<int>::max(), OutOfRange::Clamp};

// Visitor contract of MapJson: field(key, value) or field(key, value, range) for every
// field, AlwaysNull(key) for a key that is written as null and never read.
struct JsonFieldProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
    template <class T, class Range>
    void operator()(std::string_view, T&, const Range&) {}
    void AlwaysNull(std::string_view) {}
};

template <class T>
concept JsonRecord = requires(JsonFieldProbe& probe, T& record) {
    T::MapJson(probe, record);
};

}  // namespace CarGame
