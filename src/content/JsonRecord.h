// What makes a type a JSON record: a static MapJson(visitor, self) listing its fields with
// their JSON keys. The one list serves both reading (JsonFieldReader) and writing
// (JsonFieldWriter), so a key is spelled in exactly one place.
#pragma once

#include <string_view>

namespace CarGame {

// Visitor contract of MapJson: field(key, value) for every field, AlwaysNull(key) for a
// key that is written as null and never read.
struct JsonFieldProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
    void AlwaysNull(std::string_view) {}
};

template <class T>
concept JsonRecord = requires(JsonFieldProbe& probe, T& record) {
    T::MapJson(probe, record);
};

}  // namespace CarGame
