// Fills a record from a parsed JSON object through the record's MapJson field list.
// Unknown keys are ignored (UnknownKeys gathers them for a caller that keeps them) and
// missing keys keep the field's default; a declared key whose value has the wrong type is
// an error that names where it was found. Null stands for an
// absent text, list or object (its default, or nullopt where the field is optional); a
// null number or flag is an error. A number outside the range its record gives it is
// clamped (the note, naming where, goes to `notes` for the caller to log) or is an error,
// as the range says.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/JsonRecord.h"

namespace CarGame {

class JsonFieldReader {
public:
    // What the reader clamped, one line per value; null where nobody asks.
    using Notes = std::vector<std::string>*;

    // `path` locates `object` in error texts; `error` receives the first error and, once
    // set, makes every later field a no-op.
    JsonFieldReader(const nlohmann::json& object, std::string path, std::string& error, Notes notes = nullptr)
        : m_Object(object), m_Path(std::move(path)), m_Error(error), m_Notes(notes) {}

    template <class T>
    void operator()(std::string_view key, T& field) {
        if (!m_Error.empty()) return;
        auto it = m_Object.find(key);
        if (it == m_Object.end()) return;
        Read(*it, field, Child(m_Path, key), m_Error, m_Notes);
    }

    // A present value is held to `range`; a missing key keeps the field's default.
    template <class T, class Range>
    void operator()(std::string_view key, T& field, const Range& range) {
        if (!m_Error.empty()) return;
        auto it = m_Object.find(key);
        if (it == m_Object.end()) return;
        const std::string path = Child(m_Path, key);
        if (Read(*it, field, path, m_Error, m_Notes)) Bound(field, range, path, m_Error, m_Notes);
    }

    // A key kept only for the file's shape: written as null, never read into the record.
    // Its value must still be null or a list (the shape it once had).
    void AlwaysNull(std::string_view key) {
        if (!m_Error.empty()) return;
        auto it = m_Object.find(key);
        if (it == m_Object.end() || it->is_null() || it->is_array()) return;
        Fail(*it, "null or an array", Child(m_Path, key), m_Error);
    }

    // The members of `object` whose keys the record T does not declare, in an object of
    // their own (empty when `object` is not an object).
    template <JsonRecord T>
    static nlohmann::json UnknownKeys(const nlohmann::json& object) {
        nlohmann::json unknown = nlohmann::json::object();
        if (!object.is_object()) return unknown;
        KeyList keys;
        T probe{};
        T::MapJson(keys, probe);
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!keys.Has(it.key())) unknown[it.key()] = it.value();
        }
        return unknown;
    }

    // Reads a record from `value`, which must be an object. False with `error` set otherwise.
    template <JsonRecord T>
    static bool ReadRecord(const nlohmann::json& value, T& out, const std::string& path, std::string& error,
                           Notes notes = nullptr) {
        if (!value.is_object()) return Fail(value, "an object", path, error);
        JsonFieldReader reader(value, path, error, notes);
        T::MapJson(reader, out);
        return error.empty();
    }

    // Reads `value`, which must be an array of records, into a fresh list.
    template <JsonRecord T>
    static bool ReadRecords(const nlohmann::json& value, std::vector<T>& out, const std::string& path,
                            std::string& error, Notes notes = nullptr) {
        if (!value.is_array()) return Fail(value, "an array", path, error);
        return ReadList(value, out, path, error, notes);
    }

    // The location of element `index` of the list at `path`, as error texts name it.
    static std::string Index(const std::string& path, std::size_t index);

private:
    // The keys a record declares, gathered through its MapJson.
    struct KeyList {
        std::vector<std::string_view> keys;
        template <class T>
        void operator()(std::string_view key, T&) {
            keys.push_back(key);
        }
        template <class T, class Range>
        void operator()(std::string_view key, T&, const Range&) {
            keys.push_back(key);
        }
        void AlwaysNull(std::string_view key) { keys.push_back(key); }
        bool Has(std::string_view key) const {
            for (std::string_view k : keys)
                if (k == key) return true;
            return false;
        }
    };

    static bool Read(const nlohmann::json& value, int& out, const std::string& path, std::string& error, Notes);
    static bool Read(const nlohmann::json& value, float& out, const std::string& path, std::string& error, Notes);
    static bool Read(const nlohmann::json& value, bool& out, const std::string& path, std::string& error, Notes);
    static bool Read(const nlohmann::json& value, std::string& out, const std::string& path, std::string& error,
                     Notes);
    static bool Read(const nlohmann::json& value, std::optional<std::string>& out, const std::string& path,
                     std::string& error, Notes);

    template <JsonRecord T>
    static bool Read(const nlohmann::json& value, T& out, const std::string& path, std::string& error,
                     Notes notes) {
        if (value.is_null()) {
            out = T{};
            return true;
        }
        return ReadRecord(value, out, path, error, notes);
    }

    template <class T>
    static bool Read(const nlohmann::json& value, std::vector<T>& out, const std::string& path,
                     std::string& error, Notes notes) {
        out.clear();
        if (value.is_null()) return true;
        if (!value.is_array()) return Fail(value, "an array", path, error);
        return ReadList(value, out, path, error, notes);
    }

    template <class T>
    static bool Read(const nlohmann::json& value, std::optional<std::vector<T>>& out, const std::string& path,
                     std::string& error, Notes notes) {
        out.reset();
        if (value.is_null()) return true;
        if (!value.is_array()) return Fail(value, "an array", path, error);
        std::vector<T> list;
        if (!ReadList(value, list, path, error, notes)) return false;
        out = std::move(list);
        return true;
    }

    static bool Bound(int& field, const IntRange& range, const std::string& path, std::string& error, Notes notes);
    static bool Bound(float& field, const FloatRange& range, const std::string& path, std::string& error,
                      Notes notes);

    // Elements of a list must have the element type; null is not an element.
    template <class T>
    static bool ReadList(const nlohmann::json& array, std::vector<T>& out, const std::string& path,
                         std::string& error, Notes notes) {
        out.clear();
        out.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) {
            const nlohmann::json& element = array[i];
            std::string where = Index(path, i);
            if (element.is_null()) {
                error = where + ": null is not allowed in a list";
                return false;
            }
            T item{};
            if constexpr (JsonRecord<T>) {
                if (!ReadRecord(element, item, where, error, notes)) return false;
            } else {
                if (!Read(element, item, where, error, notes)) return false;
            }
            out.push_back(std::move(item));
        }
        return true;
    }

    static bool Fail(const nlohmann::json& value, std::string_view expected, const std::string& path,
                     std::string& error);
    static std::string Child(const std::string& path, std::string_view key);

    const nlohmann::json& m_Object;
    std::string m_Path;
    std::string& m_Error;
    Notes m_Notes;
};

}  // namespace CarGame
