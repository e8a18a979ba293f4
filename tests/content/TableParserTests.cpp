// Reading table texts into rows: every key of every row kind, the strictness rules and
// the failure outcome (one log line, no table).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "content/CarColorTable.h"
#include "content/CarTable.h"
#include "content/JsonText.h"
#include "content/MusicData.h"
#include "content/MusicScore.h"
#include "content/PropTable.h"
#include "content/SceneResTable.h"
#include "content/SceneTable.h"
#include "content/TableParser.h"

namespace CarGame {
namespace {

// Result of one parse together with what it printed. An empty optional means the text was refused,
// while an engaged optional holding no rows is a valid empty table, so tests check the two
// separately.
template <class Row>
struct Parsed {
    std::optional<std::vector<Row>> rows;
    std::string log;
};

// Brackets the parse with gtest's stdout capture, which is how the tests see log lines. gtest
// allows one stdout capture at a time, so this must not be called while another is open.
template <class Row>
Parsed<Row> ParseCapturing(std::string_view table, std::string_view text) {
    testing::internal::CaptureStdout();
    Parsed<Row> p;
    p.rows = TableParser::Parse<Row>(table, text);
    p.log = testing::internal::GetCapturedStdout();
    return p;
}

// Counts newline characters, so a last line without a newline would not be counted.
int CountLines(const std::string& s) {
    int n = 0;
    for (char c : s) n += (c == '\n');
    return n;
}

// Compares the whole row with operator==, so a wrong value in any compared field fails. The empty
// log also shows that no value was clamped on the way. The ASSERT macros return from this helper
// alone; the calling test goes on to its next row kind.
template <class Row>
void ExpectSingleRow(std::string_view text, const Row& expected) {
    Parsed<Row> p = ParseCapturing<Row>("t", text);
    ASSERT_TRUE(p.rows.has_value()) << p.log;
    ASSERT_EQ(p.rows->size(), 1u);
    EXPECT_EQ(p.rows->front(), expected);
    EXPECT_EQ(p.log, "");
}

// One row with every key and a distinct value per field, so a misspelt key or a field
// mapped twice shows up as a wrong value.
TEST(TableParser, EveryKeyOfEveryRowKindIsRead) {
    MusicData song;
    song.id = 7;
    song.level = 3;
    song.name = "Lantern Walk";
    // These bytes are the UTF-8 form of the character written directly in the text below, so the
    // match needs that literal to be compiled as UTF-8 too.
    song.singer = "Ora \xE5\xB0\x8F";
    song.section = 11;
    song.song_type = 12;
    song.unlock_type = 4;
    song.unlock_num = 250;
    song.hard = 2;
    song.tag = 1;
    // Fractions here and in the other rows are exact in binary (128.5, 1.25, 0.75), which lets
    // operator== compare floats without a tolerance.
    song.bpm = 128.5f;
    song.speed = 1.25f;
    song.card_type = {1, 3};
    song.cover = 9001;
    ExpectSingleRow<MusicData>(
        R"([{"id":7,"level":3,"name":"Lantern Walk","singer":"Ora 小","section":11,"song_type":12,)"
        R"("unlock_type":4,"unlock_num":250,"hard":2,"tag":1,"bpm":128.5,"speed":1.25,"card_type":[1,3],)"
        R"("cover":9001}])",
        song);

    // The expected row is filled by position, ID, t, st, et, v, b, l, y, in the same order as the
    // keys in the text. Reordering the struct's fields would break this line without any parser
    // change.
    ExpectSingleRow<MusicScore>(R"([{"ID":4,"t":8,"st":1500,"et":1700,"v":20,"b":1,"l":5,"y":2}])",
                                MusicScore{4, 8, 1500, 1700, 20, 1, 5, 2});

    CarTable car;
    car.id = 1002;
    car.name = "Copper Fox";
    car.level = 2;
    car.unlock_type = 1;
    car.unlock_num = 800;
    // The key in the table text has this same spelling. Correcting it on one side alone would turn
    // the key into an unknown one, which is ignored, and the field would silently stay at its
    // default.
    car.defaul_color_id = 1102;
    car.skill_type = 3;
    car.skill_num = 0.5f;
    car.tag = 6;
    ExpectSingleRow<CarTable>(R"([{"id":1002,"name":"Copper Fox","level":2,"unlock_type":1,"unlock_num":800,)"
                              R"("defaul_color_id":1102,"skill_type":3,"skill_num":0.5,"tag":6}])",
                              car);

    CarColorTable colour;
    colour.id = 1103;
    colour.name = "Ink";
    colour.unlock_type = 2;
    colour.unlock_num = 3;
    colour.decal_color = "1B2440";
    colour.pearlescent_color = "4C5FA8";
    colour.exhaust_color = "6F8CFF";
    ExpectSingleRow<CarColorTable>(
        R"([{"id":1103,"name":"Ink","unlock_type":2,"unlock_num":3,"decal_color":"1B2440",)"
        R"("pearlescent_color":"4C5FA8","exhaust_color":"6F8CFF"}])",
        colour);

    SceneTable scene;
    scene.id = 3001;
    scene.road_id = 3101;
    ExpectSingleRow<SceneTable>(R"([{"id":3001,"road_id":3101}])", scene);

    PropTable prop;
    prop.id = 2009;
    prop.t = {8, 10};
    ExpectSingleRow<PropTable>(R"([{"id":2009,"t":[8,10]}])", prop);

    SceneResTable res;
    res.id = 3002;
    res.sceneSettingData.fogColor = {0.5f, 0.25f, 1.0f};
    res.sceneSettingData.fogEndDistance = 300.0f;
    res.sceneSettingData.fogStartDistance = 40.0f;
    res.lightData.Position = {1.0f, 2.0f, 3.0f};
    res.lightData.Rotation = {45.0f, 0.0f, -90.0f};
    res.lightData.LightColor = {1.0f, 0.75f, 0.5f, 1.0f};
    res.lightData.HaloStrength = 0.25f;
    SceneObjMat scheme;
    scheme.backdropAnim = true;
    scheme.backdropTexName = "Backdrop_A";
    scheme.builidingMatPropertyName = {"_Color", "_EmissionColor"};
    scheme.builidingMatColor = {"#112233", "#AABBCC"};
    // The second scheme is written as {} in the text: an empty object still counts as a list
    // element and yields a default SceneObjMat.
    res.sceneObjMatList = {scheme, SceneObjMat{}};
    ExpectSingleRow<SceneResTable>(
        R"([{"id":3002,"sceneSettingData":{"fogColor":[0.5,0.25,1],"fogEndDistance":300,"fogStartDistance":40},)"
        R"("lightData":{"Position":[1,2,3],"Rotation":[45,0,-90],"LightColor":[1,0.75,0.5,1],"HaloStrength":0.25},)"
        R"("sceneObjMatList":[{"backdropAnim":true,"backdropTexName":"Backdrop_A",)"
        R"("builidingMatPropertyName":["_Color","_EmissionColor"],"builidingMatColor":["#112233","#AABBCC"]},{}]}])",
        res);
}

TEST(TableParser, RowsKeepFileOrderAndAnEmptyArrayIsAnEmptyTable) {
    // The ids 5, 2, 9 are out of order on purpose: a parser that sorted or indexed by id would put
    // 2 first. The last row has no road_id and is still kept.
    auto p = ParseCapturing<SceneTable>("scene", R"([{"id":5,"road_id":1},{"id":2,"road_id":7},{"id":9}])");
    ASSERT_TRUE(p.rows);
    ASSERT_EQ(p.rows->size(), 3u);
    EXPECT_EQ((*p.rows)[0].id, 5);
    EXPECT_EQ((*p.rows)[1].road_id, 7);
    EXPECT_EQ((*p.rows)[2].id, 9);

    // Brackets with blanks around and between them are a table with no rows, unlike an empty text,
    // which gives no table.
    auto empty = ParseCapturing<SceneTable>("scene", " [ ] ");
    ASSERT_TRUE(empty.rows);
    EXPECT_TRUE(empty.rows->empty());
    EXPECT_EQ(empty.log, "");
}

TEST(TableParser, UnknownKeysAreIgnoredWhateverTheirValue) {
    // The keys are matched by case, so "ID":99 is as unknown as "colour" and id stays 1. The null
    // inside "extra" does no harm either, although a null element in a known list is refused.
    auto p = ParseCapturing<CarTable>(
        "car_table", R"([{"id":1,"colour":"red","extra":{"deep":[1,[2,{"x":null}]]},"level":2,"ID":99}])");
    ASSERT_TRUE(p.rows) << p.log;
    CarTable expected;
    expected.id = 1;
    expected.level = 2;
    EXPECT_EQ(p.rows->front(), expected);
}

TEST(TableParser, MissingKeysAndNullTextsListsObjectsTakeDefaults) {
    // A null stands for the default where the field is a text, a list or an object. It is still an
    // error for an integer or as a list element, as the NullForInt and NullListElement cases show.
    auto p = ParseCapturing<SceneResTable>(
        "ScenesResTable", R"([{"id":4},{"id":5,"sceneSettingData":null,"lightData":{"Position":null},)"
                          R"("sceneObjMatList":[{"backdropTexName":null}]}])");
    ASSERT_TRUE(p.rows) << p.log;
    ASSERT_EQ(p.rows->size(), 2u);
    SceneResTable bare;
    bare.id = 4;
    EXPECT_EQ((*p.rows)[0], bare);
    EXPECT_EQ((*p.rows)[1].sceneSettingData, SceneSettingData{});
    EXPECT_TRUE((*p.rows)[1].lightData.Position.empty());
    // The null belongs to a key inside the element, not to the element itself, so the list keeps
    // one default entry instead of being refused.
    ASSERT_EQ((*p.rows)[1].sceneObjMatList.size(), 1u);
    EXPECT_EQ((*p.rows)[1].sceneObjMatList[0], SceneObjMat{});

    auto song = ParseCapturing<MusicData>("songs", R"([{"id":3}])");
    ASSERT_TRUE(song.rows);
    // An absent bpm stays 0 although an explicit 0 is out of range for a song; the range applies
    // to keys that are present.
    EXPECT_EQ(song.rows->front().bpm, 0.0f);
    EXPECT_EQ(song.rows->front().name, "");
    EXPECT_TRUE(song.rows->front().card_type.empty());
}

TEST(TableParser, IntegersFitIntoFloatFields) {
    auto p = ParseCapturing<MusicData>("songs", R"([{"id":1,"bpm":120,"speed":-3}])");
    ASSERT_TRUE(p.rows);
    EXPECT_EQ(p.rows->front().bpm, 120.0f);
    EXPECT_EQ(p.rows->front().speed, -3.0f);
}

TEST(TableParser, Extreme32BitValuesAreKeptWhereTheFieldTakesAnyInt) {
    auto p = ParseCapturing<SceneTable>("scene", R"([{"id":2147483647,"road_id":-2147483648}])");
    ASSERT_TRUE(p.rows) << p.log;
    EXPECT_EQ(p.rows->front().id, 2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
    // literal would not give an int.
    EXPECT_EQ(p.rows->front().road_id, -2147483647 - 1);
}

// One refused text. The name becomes part of the gtest test name, so it must be unique within the
// suite and made of letters and digits. The text is a std::string because Nested builds one at run
// time.
struct FailureCase {
    const char* name;
    std::string text;
    const char* reasonPart;  // a piece of the logged reason
};

// gtest finds this by argument-dependent lookup and prints the case name instead of a dump of the
// struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class TableParserFailure : public testing::TestWithParam<FailureCase> {};

// Every failure gives no table at all (even when earlier rows were fine) and exactly one
// Red line naming the table and the reason.
TEST_P(TableParserFailure, GivesNoTableAndOneLogLine) {
    const FailureCase& c = GetParam();
    // SceneResTable is used for all cases because it has integer, float, bool, text, list and
    // nested object fields, so one row kind reaches every type check.
    auto p = ParseCapturing<SceneResTable>("ScenesResTable", c.text);
    EXPECT_FALSE(p.rows.has_value());
    EXPECT_EQ(CountLines(p.log), 1) << p.log;
    EXPECT_NE(p.log.find("<color=#ff0000ff>"), std::string::npos) << p.log;
    EXPECT_NE(p.log.find("ScenesResTable"), std::string::npos) << p.log;
    // A substring search, so a case can give the full path and reason, as in "[1].id: expected an
    // integer, got string", or just the telling part.
    EXPECT_NE(p.log.find(c.reasonPart), std::string::npos) << p.log;
}

// Builds one row whose unknown key "x" holds empty nested arrays. The outer array and the row
// object use two levels, so depth 4 gives [{"id":1,"x":[[]]}]. A depth below 2 would make the
// string length negative, which converts to a huge size and throws.
std::string Nested(int depth) {
    std::string inner(depth - 2, '[');
    return R"([{"id":1,"x":)" + inner + std::string(depth - 2, ']') + "}]";
}

// Paths in the reasons use zero-based indexes, so "[1].id" is the second row. In RowNotObject and
// StringForInt the first row is valid, which proves that one bad row discards the good ones too.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableParserFailure,
    testing::Values(
        FailureCase{"BrokenJson", R"([{"id":1},)", "parse error"},
        FailureCase{"TrailingGarbage", R"([{"id":1}] x)", "parse error"},
        FailureCase{"InvalidUtf8", "[{\"id\":1,\"backdropTexName\":\"\xC3\x28\"}]", "parse error"},
        FailureCase{"WhitespaceOnly", "   ", "parse error"},
        FailureCase{"TopLevelObject", R"({"id":1})", "top level: expected an array, got object"},
        FailureCase{"TopLevelNumber", "42", "top level: expected an array, got number"},
        FailureCase{"TopLevelNull", "null", "top level: expected an array, got null"},
        FailureCase{"RowNotObject", R"([{"id":1},3])", "[1]: expected an object, got number"},
        FailureCase{"NullRow", R"([null])", "[0]: null is not allowed in a list"},
        FailureCase{"StringForInt", R"([{"id":1},{"id":"2"}])", "[1].id: expected an integer, got string"},
        FailureCase{"FractionForInt", R"([{"id":1.5}])", "[0].id: expected an integer, got number"},
        FailureCase{"BoolForInt", R"([{"id":true}])", "[0].id: expected an integer, got boolean"},
        FailureCase{"NullForInt", R"([{"id":null}])", "[0].id: expected an integer, got null"},
        FailureCase{"IntTooLarge", R"([{"id":2147483648}])", "outside the 32-bit integer range"},
        FailureCase{"IntTooSmall", R"([{"id":-2147483649}])", "outside the 32-bit integer range"},
        FailureCase{"FloatTooLarge", R"([{"lightData":{"HaloStrength":1e39}}])", "single-precision range"},
        FailureCase{"StringForFloat", R"([{"lightData":{"HaloStrength":"0.5"}}])",
                    "[0].lightData.HaloStrength: expected a number, got string"},
        FailureCase{"IntForBool", R"([{"sceneObjMatList":[{"backdropAnim":1}]}])",
                    "[0].sceneObjMatList[0].backdropAnim: expected true or false, got number"},
        FailureCase{"NumberForString", R"([{"sceneObjMatList":[{"backdropTexName":5}]}])",
                    "expected a string, got number"},
        FailureCase{"ObjectForList", R"([{"sceneObjMatList":{}}])", "expected an array, got object"},
        FailureCase{"ArrayForObject", R"([{"lightData":[]}])",
                    "[0].lightData: expected an object, got array"},
        FailureCase{"WrongListElement", R"([{"sceneObjMatList":[{"builidingMatColor":["#000000",7]}]}])",
                    "builidingMatColor[1]: expected a string, got number"},
        FailureCase{"NullListElement", R"([{"lightData":{"Position":[1,null]}}])",
                    "Position[1]: null is not allowed in a list"},
        FailureCase{"TooDeep", Nested(JsonText::kMaxDepth + 1), "nesting deeper than"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The limit is inclusive: kMaxDepth levels pass here and the TooDeep case fails with one more.
// Depth counts even under a key the row does not know.
TEST(TableParser, NestingUpToTheLimitIsRead) {
    auto p = ParseCapturing<SceneTable>("scene", Nested(JsonText::kMaxDepth));
    ASSERT_TRUE(p.rows) << p.log;
    EXPECT_EQ(p.rows->front().id, 1);
}

TEST(TableParser, BracketsInsideStringsDoNotCountAsNesting) {
    // An escaped quote does not end the string, so the brackets after it stay text too.
    std::string deep(200, '[');
    std::string text = R"([{"id":2,"name":")" + deep + R"(\"\\)" + deep + R"("}])";
    auto p = ParseCapturing<CarTable>("car_table", text);
    ASSERT_TRUE(p.rows) << p.log;
    EXPECT_EQ(p.rows->front().name, deep + "\"\\" + deep);
}

TEST(TableParser, OversizedTextIsRefusedBeforeParsing) {
    // Two bytes over kMaxBytes, yet otherwise a valid empty array, so nothing but the size check
    // can refuse it.
    std::string text = "[" + std::string(JsonText::kMaxBytes, ' ') + "]";
    auto p = ParseCapturing<PropTable>("prop", text);
    EXPECT_FALSE(p.rows);
    EXPECT_NE(p.log.find("over the limit"), std::string::npos) << p.log;
}

// An empty text is silent in Parse, while one made of blanks is a logged parse error. TryParse
// still reports a reason, so its callers can tell an empty text from a broken one.
TEST(TableParser, EmptyTextGivesNoTableWithoutALogLine) {
    auto p = ParseCapturing<PropTable>("prop", "");
    EXPECT_FALSE(p.rows);
    EXPECT_EQ(p.log, "");

    std::string error;
    EXPECT_FALSE(TableParser::TryParse<PropTable>("", error));
    EXPECT_EQ(error, "empty text");
}

TEST(TableParser, TryParseReportsTheReasonSilently) {
    testing::internal::CaptureStdout();
    std::string error;
    auto rows = TableParser::TryParse<PropTable>(R"([{"id":2001,"t":[1,"2"]}])", error);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(rows);
    EXPECT_EQ(error, "[0].t[1]: expected an integer, got string");
    EXPECT_EQ(log, "");

    // Reuses the error string from the failed call to show that a success clears it.
    rows = TableParser::TryParse<PropTable>(R"([{"id":2001,"t":[1]}])", error);
    ASSERT_TRUE(rows);
    EXPECT_EQ(error, "");
}

// A chart as the content service answers it: rows in ID order, the fields a level reads.
TEST(TableParser, ChartRows) {
    auto p = ParseCapturing<MusicScore>("chart", R"([
        {"ID":1,"t":0,"st":1000,"et":1000,"v":0,"b":1,"l":3,"y":0},
        {"ID":2,"t":8,"st":1500,"et":1500,"v":20,"b":0,"l":1,"y":0},
        {"ID":3,"t":2,"st":4000,"et":5500,"l":3,"y":4}])");
    ASSERT_TRUE(p.rows) << p.log;
    ASSERT_EQ(p.rows->size(), 3u);
    const MusicScore& door = (*p.rows)[1];
    EXPECT_EQ(door.t, 8);
    EXPECT_EQ(door.v, 20);
    EXPECT_EQ(door.l, 1);
    const MusicScore& last = p.rows->back();
    EXPECT_EQ(last.ID, 3);
    EXPECT_EQ(last.et - last.st, 1500);
    // The third row leaves out v and b, so both read as 0.
    EXPECT_EQ(last.v, 0);
    EXPECT_EQ(last.b, 0);
    EXPECT_EQ(last.y, 4);
}

}  // namespace
}  // namespace CarGame

namespace CarGame {
namespace {

// One chart row that ParseRows must skip. The row is raw JSON text pasted between two good rows,
// so it can also be an array or null rather than an object.
struct RowCase {
    const char* name;
    const char* row;         // the middle of three chart rows
    const char* reasonPart;  // a piece of the logged reason
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class ChartRowRefused : public testing::TestWithParam<RowCase> {};

// The content service's chart: a row that cannot be played is skipped with one Red line
// naming its index and why; the rows around it are kept.
TEST_P(ChartRowRefused, OnlyThatRowIsSkippedAndItsIndexLogged) {
    const RowCase& c = GetParam();
    const std::string text = std::string(R"([{"ID":1,"st":1000},)") + c.row + R"(,{"ID":3,"st":3000}])";
    testing::internal::CaptureStdout();
    // ParseRows judges each row on its own: a wrong type or a number beyond 32 bits costs that
    // row, where Parse would refuse the whole text.
    std::optional<std::vector<MusicScore>> rows = TableParser::ParseRows<MusicScore>("chart", text);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(rows) << log;
    ASSERT_EQ(rows->size(), 2u) << log;
    EXPECT_EQ(rows->front().ID, 1);
    EXPECT_EQ(rows->back().ID, 3);
    EXPECT_EQ(CountLines(log), 1) << log;
    EXPECT_NE(log.find("<color=#ff0000ff>"), std::string::npos) << log;
    // Two rows come before the last good one, so the index of the skipped row is 1 in every case.
    EXPECT_NE(log.find("[1]"), std::string::npos) << log;
    EXPECT_NE(log.find(c.reasonPart), std::string::npos) << log;
}

// The start limit is a day in milliseconds, 24 * 60 * 60 * 1000 = 86400000, so 86400001 is the
// first value past it. A null row is worded differently here than in Parse: "expected an object"
// instead of "not allowed in a list".
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartRowRefused,
    testing::Values(RowCase{"StartBelowZero", R"({"ID":2,"st":-1})", "[1].st: -1 is outside 0..86400000"},
                    RowCase{"StartAtIntMin", R"({"ID":2,"st":-2147483648})", "[1].st"},
                    RowCase{"StartPastADay", R"({"ID":2,"st":86400001})", "[1].st"},
                    RowCase{"EndAtIntMin", R"({"ID":2,"t":2,"st":2000,"et":-2147483648})", "[1].et"},
                    RowCase{"DoorOperandAtIntMax", R"({"ID":2,"t":10,"st":2000,"v":2147483647})",
                            "[1].v: 2147483647 is outside -1000000..1000000"},
                    RowCase{"DoorOperandAtIntMin", R"({"ID":2,"t":11,"st":2000,"v":-2147483648})", "[1].v"},
                    RowCase{"IdAtIntMax", R"({"ID":2147483647,"st":2000})", "[1].ID"},
                    RowCase{"HeightBeyondTheRoad", R"({"ID":2,"st":2000,"y":1001})", "[1].y"},
                    RowCase{"WrongType", R"({"ID":2,"st":"2000"})", "[1].st: expected an integer, got string"},
                    RowCase{"BeyondInt", R"({"ID":2,"st":2000,"v":4294967296})", "outside the 32-bit integer range"},
                    RowCase{"NotAnObject", R"([2,2000])", "[1]: expected an object, got array"},
                    RowCase{"Null", "null", "[1]: expected an object, got null"}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// Both ends of each range belong to it: ID 0 and 1000000000, st 0 and 86400000, v and y at either
// sign. The odd t, l and b values pass because the parser sets no range on them.
TEST(TableParser, RowsAtTheEndsOfTheirRangesAreKept) {
    auto rows = TableParser::ParseRows<MusicScore>(
        "chart", R"([{"ID":0,"st":0,"et":86400000,"v":-1000000,"y":-1000},)"
                 R"({"ID":1000000000,"st":86400000,"v":1000000,"y":1000,"t":-7,"l":99,"b":-3}])");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(rows->back().ID, 1000000000);
    EXPECT_EQ(rows->back().l, 99);  // lanes and kinds are the spawner's to judge
}

// A song whose tempo would stop or fling the road is left out of the catalogue; the
// others stay.
TEST(TableParser, SongsWithATempoOutsideOneToAThousandAreSkipped) {
    testing::internal::CaptureStdout();
    auto songs = TableParser::ParseRows<MusicData>(
        "music_list", R"([{"id":1,"bpm":0},{"id":2,"bpm":-120},{"id":3,"bpm":3e38},{"id":4,"bpm":1e39},)"
                      R"({"id":5,"bpm":0.5},{"id":6,"bpm":1},{"id":7,"bpm":1000},{"id":8},{"id":9,"bpm":1000.5}])");
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(songs);
    std::vector<int> kept;
    for (const MusicData& s : *songs) kept.push_back(s.id);
    // Of nine songs, 1 and 1000 pass as the inclusive ends and id 8 passes because it has no bpm
    // at all. The other six, 0, -120, 3e38, 1e39, 0.5 and 1000.5, cost one log line each.
    EXPECT_EQ(kept, (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(CountLines(log), 6) << log;
    // The index is the position in the input, not among the kept rows: id 3 is the third row,
    // hence [2].
    EXPECT_NE(log.find("[2].bpm: 3e+38 is outside 1..1000"), std::string::npos) << log;
}

// Skipping works on rows, so it needs a list that parses as a whole. The second text has a good
// first row, yet nothing is salvaged from it because the JSON breaks off.
TEST(TableParser, ParseRowsStillRefusesATextThatIsNoList) {
    for (const char* text : {R"({"id":1})", R"([{"id":1},)"}) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(TableParser::ParseRows<MusicData>("music_list", text)) << text;
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(CountLines(log), 1) << log;
    }
}

// A packaged table is ours: a number outside its range is held to it with a Yellow line
// rather than costing the whole table.
TEST(TableParser, PackagedNumbersOutsideTheirRangeAreClampedAndLogged) {
    // Three values are out of range, so three lines are logged and both rows stay. 1e30 still fits
    // a float and is clamped to kMaxSkillNum; a number too large for single precision, such as
    // 1e39, makes Parse refuse the table instead.
    auto p = ParseCapturing<CarTable>(
        "car_table", R"([{"id":1,"skill_type":2,"skill_num":1e30,"unlock_num":-5},{"id":2,"skill_num":-0.5}])");
    ASSERT_TRUE(p.rows) << p.log;
    EXPECT_EQ((*p.rows)[0].skill_num, CarTable::kMaxSkillNum);
    EXPECT_EQ((*p.rows)[0].unlock_num, 0);
    EXPECT_EQ((*p.rows)[1].skill_num, 0.0f);
    EXPECT_EQ(CountLines(p.log), 3) << p.log;
    EXPECT_NE(p.log.find("<color=#ffff00ff>"), std::string::npos) << p.log;
    EXPECT_NE(p.log.find("car_table"), std::string::npos) << p.log;
    // The line gives the path, the value read, the range and the value used in its place, so the
    // table can be corrected from the log alone.
    EXPECT_NE(p.log.find("[0].unlock_num: -5 is outside 0..2147483647, read as 0"), std::string::npos) << p.log;
}

}  // namespace
}  // namespace CarGame
