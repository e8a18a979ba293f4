// Writes a record as a JSON object through the record's MapJson field list: every key is
// written, in declaration order; an absent text or list is written as null.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/JsonRecord.h"

namespace CarGame {

class JsonFieldWriter {
public:
    explicit JsonFieldWriter(nlohmann::ordered_json& object) : m_Object(object) {}

    template <class T>
    void operator()(std::string_view key, const T& field) {
        m_Object[std::string(key)] = Write(field);
    }
    // A range bounds what is read; a record's own value is written as it is.
    template <class T, class Range>
    void operator()(std::string_view key, const T& field, const Range&) {
        (*this)(key, field);
    }

    void AlwaysNull(std::string_view key) { m_Object[std::string(key)] = nullptr; }

    template <JsonRecord T>
    static nlohmann::ordered_json WriteRecord(const T& record) {
        // Starting from an explicit object makes a record without fields come out as {} and not
        // null.
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        JsonFieldWriter writer(object);
        T::MapJson(writer, record);
        return object;
    }

    // The record followed by the members of `extra` (an object) under keys the record
    // does not write itself: keys read from a file and not understood, written back.
    template <JsonRecord T>
    static nlohmann::ordered_json WriteRecord(const T& record, const nlohmann::json& extra) {
        nlohmann::ordered_json object = WriteRecord(record);
        if (!extra.is_object()) return object;
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            if (!object.contains(it.key())) object[it.key()] = nlohmann::ordered_json::parse(it.value().dump());
        }
        return object;
    }

private:
    static nlohmann::ordered_json Write(int value) { return value; }
    // Widening is exact, so 0.1f appears as 0.10000000149011612 and narrows back to the same
    // float.
    static nlohmann::ordered_json Write(float value) { return static_cast<double>(value); }
    static nlohmann::ordered_json Write(bool value) { return value; }
    static nlohmann::ordered_json Write(const std::string& value) { return value; }
    static nlohmann::ordered_json Write(const std::optional<std::string>& value) {
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    }

    template <JsonRecord T>
    static nlohmann::ordered_json Write(const T& record) {
        return WriteRecord(record);
    }

    template <class T>
    static nlohmann::ordered_json Write(const std::vector<T>& list) {
        // An empty list is written as [], not null.
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const T& item : list) array.push_back(Write(item));
        return array;
    }

    template <class T>
    static nlohmann::ordered_json Write(const std::optional<std::vector<T>>& list) {
        // Only an absent list becomes null; a present but empty one stays [].
        return list ? Write(*list) : nlohmann::ordered_json(nullptr);
    }

    nlohmann::ordered_json& m_Object;
};

}  // namespace CarGame
