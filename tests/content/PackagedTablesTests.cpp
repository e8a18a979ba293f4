// The five tables shipped with the game: they parse, hold what a game needs, and every
// id one of them names exists where it points.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/CarColorTable.h"
#include "content/CarTable.h"
#include "content/PropTable.h"
#include "content/SceneResTable.h"
#include "content/SceneTable.h"
#include "content/TableParser.h"

namespace CarGame {
namespace {

// Reads the shipped JSON tables from disk, parses them with the game's own TableParser and checks
// the rows against each other. The fixture loads all five tables before each test body, and a
// table that fails to parse is recorded as a failure and becomes an empty list. The tests then
// check unique ids, value ranges, text formats and references between tables, in both directions
// where two tables must match.
std::string ReadTableFile(const std::string& name) {
    std::ifstream in(std::string(QUORRAND_TEST_SHARE_DIR) + "/assets/" + name + ".json",
                     std::ios::binary);
    // Streaming from a file that did not open adds nothing, so a missing table comes back as empty
    // text and is left for LoadTable to judge.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The check is non-fatal because the function has to return a value; the parser's error text goes
// into the failure message.
template <class Row>
std::vector<Row> LoadTable(const std::string& name) {
    std::string text = ReadTableFile(name);
    std::string error;
    auto rows = TableParser::TryParse<Row>(text, error);
    EXPECT_TRUE(rows.has_value()) << name << ": " << error;
    return rows.value_or(std::vector<Row>{});
}

template <class Row>
void ExpectUniqueIds(const std::vector<Row>& rows, const char* table) {
    std::set<int> seen;
    // insert reports false in second when the id is already in the set, so each repeat is named,
    // not just the first.
    for (const Row& r : rows) EXPECT_TRUE(seen.insert(r.id).second) << table << ": id " << r.id << " twice";
}

template <class Row>
bool HasId(const std::vector<Row>& rows, int id) {
    return std::any_of(rows.begin(), rows.end(), [id](const Row& r) { return r.id == id; });
}

// GoogleTest builds a new fixture object for each test, so these initialisers read the files again
// every time and a parse failure counts against the test that was about to run.
class PackagedTables : public testing::Test {
protected:
    std::vector<CarTable> cars = LoadTable<CarTable>("car_table");
    std::vector<CarColorTable> colours = LoadTable<CarColorTable>("car_color_table");
    std::vector<SceneTable> scenes = LoadTable<SceneTable>("scene");
    std::vector<SceneResTable> sceneries = LoadTable<SceneResTable>("ScenesResTable");
    std::vector<PropTable> props = LoadTable<PropTable>("prop");
};

TEST_F(PackagedTables, Cars) {
    // This must stop the test when it fails, because front() on an empty list is undefined.
    ASSERT_GE(cars.size(), 6u);
    ExpectUniqueIds(cars, "car_table");
    // The first row is a new player's car: no skill, free.
    EXPECT_EQ(cars.front().skill_type, 0);
    EXPECT_EQ(cars.front().unlock_type, 0);

    // Values are gathered over all rows and compared as whole sets below, which demands that every
    // listed level and skill occurs and that no other does.
    std::set<int> levels, skills;
    for (const CarTable& car : cars) {
        EXPECT_FALSE(car.name.empty()) << car.id;
        levels.insert(car.level);
        skills.insert(car.skill_type);
        EXPECT_TRUE(car.unlock_type >= 0 && car.unlock_type <= 2) << car.id;
        EXPECT_GE(car.unlock_num, 0) << car.id;
        EXPECT_TRUE(HasId(colours, car.defaul_color_id))
            << "car " << car.id << " default colour " << car.defaul_color_id;
        // Only a car with a skill needs a positive skill_num; skill_type 0 means it has none.
        if (car.skill_type != 0) {
            EXPECT_GT(car.skill_num, 0.0f) << car.id;
        }
    }
    EXPECT_EQ(levels, (std::set<int>{1, 2}));
    EXPECT_EQ(skills, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(PackagedTables, Colours) {
    ASSERT_EQ(colours.size(), 8u);
    ExpectUniqueIds(colours, "car_color_table");
    // regex_match must cover the whole text, so "112233" passes while "#112233" or a five-digit
    // value fails. The scenery colours further down need the leading # instead.
    const std::regex hex("[0-9A-Fa-f]{6}");
    for (const CarColorTable& c : colours) {
        EXPECT_FALSE(c.name.empty()) << c.id;
        EXPECT_TRUE(c.unlock_type >= 0 && c.unlock_type <= 2) << c.id;
        for (const std::string& value : {c.decal_color, c.pearlescent_color, c.exhaust_color})
            EXPECT_TRUE(std::regex_match(value, hex)) << "colour " << c.id << ": " << value;
    }
    // Cars and colours share one picture atlas named by id, so their ids must not meet.
    for (const CarTable& car : cars) EXPECT_FALSE(HasId(colours, car.id)) << car.id;
}

TEST_F(PackagedTables, SceneriesAndScenes) {
    ASSERT_EQ(sceneries.size(), 2u);
    ExpectUniqueIds(sceneries, "ScenesResTable");
    ExpectUniqueIds(scenes, "scene");
    const std::regex html("#[0-9A-Fa-f]{6}");
    for (const SceneResTable& res : sceneries) {
        // Levels alternate between the first two sceneries and then ask for the scene row
        // of the same id.
        EXPECT_TRUE(HasId(scenes, res.id)) << "scenery " << res.id << " has no scene row";
        ASSERT_EQ(res.sceneObjMatList.size(), 3u) << res.id;  // colour index runs 0..2
        for (const SceneObjMat& scheme : res.sceneObjMatList) {
            EXPECT_FALSE(scheme.backdropTexName.empty()) << res.id;
            EXPECT_FALSE(scheme.builidingMatPropertyName.empty()) << res.id;
            // Equal lengths ensure that no property name is left without a colour and no colour
            // without a name.
            EXPECT_EQ(scheme.builidingMatPropertyName.size(), scheme.builidingMatColor.size()) << res.id;
            for (const std::string& colour : scheme.builidingMatColor)
                EXPECT_TRUE(std::regex_match(colour, html)) << res.id << ": " << colour;
        }
        EXPECT_EQ(res.sceneSettingData.fogColor.size(), 4u) << res.id;
        // The comparison is strict: fog that starts and ends at the same distance fails too.
        EXPECT_LT(res.sceneSettingData.fogStartDistance, res.sceneSettingData.fogEndDistance) << res.id;
        EXPECT_EQ(res.lightData.Position.size(), 3u) << res.id;
        EXPECT_EQ(res.lightData.Rotation.size(), 3u) << res.id;
        EXPECT_EQ(res.lightData.LightColor.size(), 4u) << res.id;
    }
    // This is the reverse of the check above. As ids are unique in both tables, the two together
    // mean that they hold exactly the same ids, so there are two scene rows as well.
    for (const SceneTable& scene : scenes) {
        EXPECT_TRUE(HasId(sceneries, scene.id)) << "scene " << scene.id << " has no scenery";
        EXPECT_GT(scene.road_id, 0) << scene.id;
    }
}

TEST_F(PackagedTables, EveryNoteKindHasItsProp) {
    ExpectUniqueIds(props, "prop");
    // The prop a kind uses is the last row listing it.
    auto propFor = [&](int kind) {
        // The loop over the rows has no early exit, so a later row overrides an earlier one; 0
        // stays as the sign that no row lists the kind.
        int id = 0;
        for (const PropTable& p : props)
            if (std::find(p.t.begin(), p.t.end(), kind) != p.t.end()) id = p.id;
        return id;
    };
    EXPECT_EQ(propFor(1), 2001);  // obstacles: the spawner's large pool
    EXPECT_EQ(propFor(0), 2002);  // common notes: likewise
    // Each of the 15 kinds, 0 to 14, must resolve to a prop of its own. A row may list several
    // kinds, but it can win only one of them.
    std::set<int> used;
    for (int kind = 0; kind <= 14; ++kind) {
        int id = propFor(kind);
        EXPECT_NE(id, 0) << "no prop for note kind " << kind;
        EXPECT_TRUE(used.insert(id).second) << "kinds share prop " << id;
    }
    // The loop above asks only for known kinds; this one goes through every listed kind, so an
    // unknown one is caught even in a row that is otherwise overridden.
    for (const PropTable& p : props)
        for (int kind : p.t) EXPECT_TRUE(kind >= 0 && kind <= 14) << p.id;
}

}  // namespace
}  // namespace CarGame
