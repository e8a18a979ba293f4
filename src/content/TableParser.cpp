/*
 * Turns the JSON text of a content table into a vector of typed rows, or into nullopt when the
 * text cannot be used. Parse and TryParse share ReadWhole, where a failed read rejects the whole
 * table; Parse logs the error, while TryParse hands it back to the caller. ParseRows reads record
 * by record instead and leaves out the ones that fail.
 */
#include "content/TableParser.h"

#include "content/CarColorTable.h"
#include "content/CarTable.h"
#include "content/JsonFieldReader.h"
#include "content/JsonText.h"
#include "content/MusicData.h"
#include "content/MusicScore.h"
#include "content/PropTable.h"
#include "content/SceneResTable.h"
#include "content/SceneTable.h"
#include "foundation/Tools.h"

namespace CarGame {

namespace {

template <class Row>
std::optional<std::vector<Row>> ReadWhole(std::string_view content, std::string& error,
                                          JsonFieldReader::Notes notes) {
    // Cleared first so that a string reused by the caller does not carry an old message into this
    // call.
    error.clear();
    if (content.empty()) {
        error = "empty text";
        return std::nullopt;
    }
    std::optional<nlohmann::json> root = JsonText::Parse(content, error);
    if (!root) return std::nullopt;
    std::vector<Row> rows;
    if (!JsonFieldReader::ReadRecords(*root, rows, "", error, notes)) return std::nullopt;
    return rows;
}

void LogClamped(std::string_view tableName, const std::vector<std::string>& notes) {
    for (const std::string& note : notes)
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "配表数值超出范围 [" + std::string(tableName) + "]: " + note);
}

}  // namespace

template <class Row>
std::optional<std::vector<Row>> TableParser::TryParse(std::string_view content, std::string& error) {
    return ReadWhole<Row>(content, error, nullptr);
}

template <class Row>
std::optional<std::vector<Row>> TableParser::Parse(std::string_view tableName, std::string_view content) {
    // Returns before ReadWhole can report "empty text", so an empty table gives nullopt without an
    // error in the log.
    if (content.empty()) return std::nullopt;
    std::string error;
    std::vector<std::string> notes;
    std::optional<std::vector<Row>> rows = ReadWhole<Row>(content, error, &notes);
    if (!rows) {
        Tools::Error("配表解析失败 [" + std::string(tableName) + "]: " + error);
        return rows;
    }
    LogClamped(tableName, notes);
    return rows;
}

template <class Row>
std::optional<std::vector<Row>> TableParser::ParseRows(std::string_view tableName, std::string_view content,
                                                       std::size_t* skipped) {
    // Set before the early returns, so the caller reads 0 even when the result is nullopt.
    if (skipped != nullptr) *skipped = 0;
    if (content.empty()) return std::nullopt;
    std::string error;
    std::optional<nlohmann::json> root = JsonText::Parse(content, error);
    // Valid JSON of another kind leaves no parse error, so the message is made here: {} gives "top
    // level: expected an array, got object".
    if (root && !root->is_array()) error = std::string("top level: expected an array, got ") + root->type_name();
    if (!root || !root->is_array()) {
        Tools::Error("配表解析失败 [" + std::string(tableName) + "]: " + error);
        return std::nullopt;
    }
    std::vector<Row> rows;
    rows.reserve(root->size());
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < root->size(); ++i) {
        Row row{};
        error.clear();
        // Collected per row, so the notes of a skipped row are dropped with it.
        std::vector<std::string> rowNotes;
        if (!JsonFieldReader::ReadRecord((*root)[i], row, JsonFieldReader::Index("", i), error, &rowNotes)) {
            Tools::Debug(GlobalEnum::DebugColor::Red,
                         "配表行已跳过 [" + std::string(tableName) + "] 第" + std::to_string(i) + "行: " + error);
            // With three records and the second bad, the log names row 1 (counted from 0), skipped
            // becomes 1 and the third record moves to position 1 of the result. If every record
            // fails, the result is an empty vector, not nullopt.
            if (skipped != nullptr) ++*skipped;
            continue;
        }
        notes.insert(notes.end(), rowNotes.begin(), rowNotes.end());
        rows.push_back(std::move(row));
    }
    LogClamped(tableName, notes);
    return rows;
}

// The template bodies are visible only in this source, so a row type missing from the list below
// fails to link when used elsewhere.
#define CARGAME_TABLE_ROW(Row)                                                                            \
    template std::optional<std::vector<Row>> TableParser::Parse<Row>(std::string_view, std::string_view); \
    template std::optional<std::vector<Row>> TableParser::TryParse<Row>(std::string_view, std::string&); \
    template std::optional<std::vector<Row>> TableParser::ParseRows<Row>(std::string_view, std::string_view, \
                                                                         std::size_t*);

CARGAME_TABLE_ROW(MusicData)
CARGAME_TABLE_ROW(MusicScore)
CARGAME_TABLE_ROW(CarTable)
CARGAME_TABLE_ROW(CarColorTable)
CARGAME_TABLE_ROW(SceneTable)
CARGAME_TABLE_ROW(PropTable)
CARGAME_TABLE_ROW(SceneResTable)

#undef CARGAME_TABLE_ROW

}  // namespace CarGame
