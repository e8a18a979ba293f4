/*
 * Turns single JSON values into field values, holds numbers to a record's range and words the
 * errors. A Read here changes its field only when it succeeds; on a mismatch it sets the error and
 * returns false, which keeps the caller from going on to Bound. Bound then accepts the number,
 * clamps it with a note or refuses it. Child and Index build the paths that the messages start
 * with, such as "cars[2].level".
 */
#include "content/JsonFieldReader.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>

namespace CarGame {

bool JsonFieldReader::Read(const nlohmann::json& value, int& out, const std::string& path, std::string& error,
                           Notes) {
    // Asked first, because is_number_integer is also true for unsigned values, and a huge one
    // would turn negative as a signed 64-bit number. 2147483647 passes here and 2147483648 is
    // refused.
    if (value.is_number_unsigned()) {
        auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            error = path + ": " + std::to_string(n) + " is outside the 32-bit integer range";
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    if (value.is_number_integer()) {
        auto n = value.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            error = path + ": " + std::to_string(n) + " is outside the 32-bit integer range";
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    // A number written with a fraction, even 3.0, is held as floating point and ends up here.
    return Fail(value, "an integer", path, error);
}

bool JsonFieldReader::Read(const nlohmann::json& value, float& out, const std::string& path, std::string& error,
                           Notes) {
    // Integers are taken too and rounded to the nearest float: 16777217 becomes 16777216.
    if (!value.is_number()) return Fail(value, "a number", path, error);
    double d = value.get<double>();
    // Converting a double beyond the float range is undefined, so it is refused here.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        error = path + ": " + value.dump() + " is outside the single-precision range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonFieldReader::Read(const nlohmann::json& value, bool& out, const std::string& path, std::string& error,
                           Notes) {
    if (!value.is_boolean()) return Fail(value, "true or false", path, error);
    out = value.get<bool>();
    return true;
}

bool JsonFieldReader::Read(const nlohmann::json& value, std::string& out, const std::string& path,
                           std::string& error, Notes) {
    if (value.is_null()) {
        out.clear();
        return true;
    }
    if (!value.is_string()) return Fail(value, "a string", path, error);
    out = value.get<std::string>();
    return true;
}

bool JsonFieldReader::Read(const nlohmann::json& value, std::optional<std::string>& out,
                           const std::string& path, std::string& error, Notes) {
    // Null gives nullopt and "" gives an empty string, so the two stay apart, unlike in the plain
    // string overload.
    if (value.is_null()) {
        out.reset();
        return true;
    }
    if (!value.is_string()) return Fail(value, "a string", path, error);
    out = value.get<std::string>();
    return true;
}

namespace {

// "3.5", "3e+38": a float in six significant digits, for the notes and errors.
std::string Shown(float value) {
    // %g needs at most 12 characters for a finite float, as in -3.40282e+38, so the text is not
    // cut short.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

bool JsonFieldReader::Bound(int& field, const IntRange& range, const std::string& path, std::string& error,
                            Notes notes) {
    if (field >= range.min && field <= range.max) return true;
    // Built before the clamp overwrites the field, as the text names the value that was read.
    const std::string outside = path + ": " + std::to_string(field) + " is outside " + std::to_string(range.min) +
                                ".." + std::to_string(range.max);
    if (range.outside == OutOfRange::Refuse) {
        // The field keeps its out-of-range value, so the record is not to be used once an error is
        // set.
        error = outside;
        return false;
    }
    field = field < range.min ? range.min : range.max;
    if (notes != nullptr) notes->push_back(outside + ", read as " + std::to_string(field));
    return true;
}

bool JsonFieldReader::Bound(float& field, const FloatRange& range, const std::string& path, std::string& error,
                            Notes notes) {
    if (field >= range.min && field <= range.max) return true;
    const std::string outside = path + ": " + Shown(field) + " is outside " + Shown(range.min) + ".." +
                                Shown(range.max);
    if (range.outside == OutOfRange::Refuse) {
        error = outside;
        return false;
    }
    // With a range of 0..10, 12.5 becomes 10 and the note ends "12.5 is outside 0..10, read as
    // 10".
    field = field < range.min ? range.min : range.max;
    if (notes != nullptr) notes->push_back(outside + ", read as " + Shown(field));
    return true;
}

bool JsonFieldReader::Fail(const nlohmann::json& value, std::string_view expected, const std::string& path,
                           std::string& error) {
    error = (path.empty() ? std::string("top level") : path) + ": expected " + std::string(expected) +
            ", got " + value.type_name();
    // The result is always false, so a reader can report and give up in one return statement.
    return false;
}

std::string JsonFieldReader::Child(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// At the root, where path is empty, element 3 is named "[3]".
std::string JsonFieldReader::Index(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

}  // namespace CarGame
