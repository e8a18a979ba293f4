// Turns the JSON text of a configuration table, the song list or a chart into its rows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CarGame {

// Row is one of MusicData, MusicScore, CarTable, CarColorTable, SceneTable, PropTable,
// SceneResTable (the instantiations the library provides). Each row kind's MapJson holds
// the range of every number a file may give it (the table of ranges); a value outside
// is clamped, with a Yellow log line naming the table and where, or refuses its row.
class TableParser {
public:
    // The rows of `content`, a JSON array of objects, in file order. The empty text gives
    // nullopt without a log line (the owning catalogue logs its own message for it). A text
    // that cannot be read whole (broken JSON, a top level other than an array, a row that
    // is not an object, a value of the wrong type or refused by its range, too large or
    // too deeply nested) also gives nullopt, after one Red log line naming `tableName` and
    // the reason: a packaged table is never half filled.
    template <class Row>
    static std::optional<std::vector<Row>> Parse(std::string_view tableName, std::string_view content);

    // As Parse, but silent: on failure `error` holds the reason. The empty text is a failure
    // here too ("empty text").
    template <class Row>
    static std::optional<std::vector<Row>> TryParse(std::string_view content, std::string& error);

    // For the content service's answers (the song list, a chart), where one bad row must
    // not cost the others: a row that is not an object, holds a value of the wrong type
    // or one its range refuses is skipped, with a Red log line naming `tableName`, the
    // row's index and the reason. Only a text that is not an array at all (or is empty,
    // as for Parse) gives nullopt. `skipped`, when given, receives the number of rows skipped.
    template <class Row>
    static std::optional<std::vector<Row>> ParseRows(std::string_view tableName, std::string_view content,
                                                     std::size_t* skipped = nullptr);
};

}  // namespace CarGame
