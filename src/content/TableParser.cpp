/*
 * Parses JSON text into typed rows in two layers: TryParse does the work and reports a reason, and
 * Parse adds the log line. Text first becomes a JSON tree, then a row vector, and the vector is
 * returned only if both steps succeed.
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

template <class Row>
std::optional<std::vector<Row>> TableParser::TryParse(std::string_view content, std::string& error) {
    error.clear();
    if (content.empty()) {
        error = "empty text";
        return std::nullopt;
    }
    std::optional<nlohmann::json> root = JsonText::Parse(content, error);
    if (!root) return std::nullopt;
    std::vector<Row> rows;
    if (!JsonFieldReader::ReadRecords(*root, rows, "", error)) return std::nullopt;
    return rows;
}

template <class Row>
std::optional<std::vector<Row>> TableParser::Parse(std::string_view tableName, std::string_view content) {
    // Returning before TryParse keeps its "empty text" error out of the log.
    if (content.empty()) return std::nullopt;
    std::string error;
    std::optional<std::vector<Row>> rows = TryParse<Row>(content, error);
    if (!rows) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "配表解析失败 [" + std::string(tableName) + "]: " + error);
    }
    return rows;
}

// The template bodies live in this source file, so other files can link only against the row types
// instantiated here. A new row type needs its own line in the list below.
#define CARGAME_TABLE_ROW(Row)                                                                            \
    template std::optional<std::vector<Row>> TableParser::Parse<Row>(std::string_view, std::string_view); \
    template std::optional<std::vector<Row>> TableParser::TryParse<Row>(std::string_view, std::string&);

CARGAME_TABLE_ROW(MusicData)
CARGAME_TABLE_ROW(MusicScore)
CARGAME_TABLE_ROW(CarTable)
CARGAME_TABLE_ROW(CarColorTable)
CARGAME_TABLE_ROW(SceneTable)
CARGAME_TABLE_ROW(PropTable)
CARGAME_TABLE_ROW(SceneResTable)

#undef CARGAME_TABLE_ROW

}  // namespace CarGame
