// Turns the JSON text of a configuration table, the song list or a chart into its rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CarGame {

// Row is one of MusicData, MusicScore, CarTable, CarColorTable, SceneTable, PropTable,
// SceneResTable (the instantiations the library provides).
class TableParser {
public:
    // The rows of `content`, a JSON array of objects, in file order. The empty text gives
    // nullopt without a log line (the owning catalogue logs its own message for it). A text
    // that cannot be read whole (broken JSON, a top level other than an array, a row that
    // is not an object, a value of the wrong type, too large or too deeply nested) also
    // gives nullopt, after one Red log line naming `tableName` and the reason: a table is
    // never half filled.
    template <class Row>
    static std::optional<std::vector<Row>> Parse(std::string_view tableName, std::string_view content);

    // As Parse, but silent: on failure `error` holds the reason. The empty text is a failure
    // here too ("empty text").
    template <class Row>
    static std::optional<std::vector<Row>> TryParse(std::string_view content, std::string& error);
};

}  // namespace CarGame
