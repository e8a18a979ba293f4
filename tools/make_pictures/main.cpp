// quorrand-make-pictures: draws the game's packaged pictures from its car and colour
// tables and the car descriptions the game builds its models from, so they can always
// be made again byte for byte.
//
//   quorrand-make-pictures --tables assets --out assets
//
// Writes, under --out:
//   pictures/cars/<id>.png         one per car (256 x 160), in the car's default colour
//   pictures/colors/<id>.png       one per colour (128 x 128), from the colour's values
//   pictures/door_pictures.json    the lists of the change doors' pictures
//   StoreAtlas.png, StoreAtlas.atlas.json   every car and colour picture and the marks A, S
//   Image_Cover.png                the default song cover (512 x 512)
//   pictures/ui/<mark>.png         the screens' marks (128 x 128): star, heart, key, ...
//   pictures/ui/number_<d>.png     the digits 0 to 9 (80 x 128) in the display font
//   Backdrop_<scene id>_<n>.png    the backdrop of colour set n of each scenery record
//                                  (512 x 256), named by the record's backdropTexName
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Atlas.h"
#include "Canvas.h"
#include "Pictures.h"

namespace fs = std::filesystem;
using namespace makepictures;

namespace {

// One row of the car table; colourId refers to the id of a Colour, and MakePictures checks that it
// exists.
struct Car {
    int id = 0, colourId = 0;
};
struct Colour {
    int id = 0;
    Rgba decal, pearlescent, exhaust;
};

// Returns false so that a caller can report and give up in one statement, as in return Fail(...).
// The functions below print their own reason this way, so callers just pass the false on.
bool Fail(const std::string& why) {
    std::fprintf(stderr, "quorrand-make-pictures: %s\n", why.c_str());
    return false;
}

bool ReadJsonArray(const fs::path& path, nlohmann::json& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value instead of a throw, and
    // the next line reports it together with valid JSON of the wrong kind.
    out = nlohmann::json::parse(text.str(), nullptr, false);
    if (out.is_discarded() || !out.is_array()) return Fail(path.string() + " is not a JSON array");
    return true;
}

// Leaves out untouched on failure. A number written as 3.0 or as text is refused, since neither is
// an integer in JSON's stored type. where names the table and row for the message.
bool ReadInt(const nlohmann::json& row, const char* key, int& out, const std::string& where) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_number_integer())
        return Fail(where + ": '" + key + "' must be an integer");
    out = it->get<int>();
    return true;
}

bool ReadColour(const nlohmann::json& row, const char* key, Rgba& out, const std::string& where) {
    auto it = row.find(key);
    // The order matters: get<std::string>() throws on a value that is not a string, so the type is
    // tested first.
    if (it == row.end() || !it->is_string() || !ParseHexColour(it->get<std::string>(), out))
        return Fail(where + ": '" + key + "' must be six hex digits");
    return true;
}

// Stops at the first bad row. The vectors may hold earlier rows by then, so they are of use only
// when this returns true.
bool ReadTables(const fs::path& tables, std::vector<Car>& cars, std::vector<Colour>& colours) {
    nlohmann::json carRows, colourRows;
    if (!ReadJsonArray(tables / "car_table.json", carRows) ||
        !ReadJsonArray(tables / "car_color_table.json", colourRows))
        return false;
    for (size_t i = 0; i < colourRows.size(); ++i) {
        const std::string where = "car_color_table row " + std::to_string(i);
        Colour c;
        if (!colourRows[i].is_object()) return Fail(where + " is not an object");
        if (!ReadInt(colourRows[i], "id", c.id, where) ||
            !ReadColour(colourRows[i], "decal_color", c.decal, where) ||
            !ReadColour(colourRows[i], "pearlescent_color", c.pearlescent, where) ||
            !ReadColour(colourRows[i], "exhaust_color", c.exhaust, where))
            return false;
        colours.push_back(c);
    }
    for (size_t i = 0; i < carRows.size(); ++i) {
        const std::string where = "car_table row " + std::to_string(i);
        Car c;
        if (!carRows[i].is_object()) return Fail(where + " is not an object");
        // The key has to match the table's spelling letter for letter.
        if (!ReadInt(carRows[i], "id", c.id, where) ||
            !ReadInt(carRows[i], "defaul_color_id", c.colourId, where))
            return false;
        cars.push_back(c);
    }
    return true;
}

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test flushes what is still buffered, so a write that fails at the very
    // end, as on a full disk, is reported too.
    out.close();
    return out ? true : Fail("cannot write " + path.string());
}

bool WritePicture(const Canvas& picture, const fs::path& path) {
    return picture.WritePng(path.string()) ? true : Fail("cannot write " + path.string());
}

// Builds a JSON array as text: folder "cars" with ids 1 and 2 gives ["pictures/cars/1",
// "pictures/cars/2"], and no ids give []. The addresses carry no file extension. Nothing is
// escaped, which is enough for fixed folder names and integers.
std::string AddressList(const char* folder, const std::vector<int>& ids) {
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i)
        text += std::string(i ? ", " : "") + "\"pictures/" + folder + "/" + std::to_string(ids[i]) + "\"";
    return text + "]";
}

// One backdrop per colour set of each scenery record, drawn from the set's building
// colours (base, glow, rim; a set with fewer reuses its last).
bool MakeBackdrops(const fs::path& tables, const fs::path& out, int& made) {
    nlohmann::json sets;
    if (!ReadJsonArray(tables / "ScenesResTable.json", sets)) return false;
    for (size_t i = 0; i < sets.size(); ++i) {
        const std::string where = "ScenesResTable row " + std::to_string(i);
        // On a row that is not an object find gives end(), so such rows and those lacking the list
        // end in the same message.
        auto list = sets[i].find("sceneObjMatList");
        if (!sets[i].is_object() || list == sets[i].end() || !list->is_array())
            return Fail(where + ": 'sceneObjMatList' must be an array");
        for (size_t n = 0; n < list->size(); ++n) {
            const nlohmann::json& mat = (*list)[n];
            auto name = mat.find("backdropTexName");
            auto colours = mat.find("builidingMatColor");
            // An empty colour list is refused here because the lookup below takes size() - 1,
            // which would wrap round to a huge index.
            if (name == mat.end() || !name->is_string() || colours == mat.end() || !colours->is_array() ||
                colours->empty())
                return Fail(where + " set " + std::to_string(n) + ": needs backdropTexName and colours");
            Rgba tones[3];
            for (size_t k = 0; k < 3; ++k) {
                // A list of two colours gives the tones 0, 1, 1, and a single colour serves for
                // all three. Entries past the third are not read.
                const nlohmann::json& hex = (*colours)[std::min(k, colours->size() - 1)];
                std::string text = hex.is_string() ? hex.get<std::string>() : "";
                // ParseHexColour takes the six digits alone, so a leading # is dropped first.
                if (!text.empty() && text[0] == '#') text.erase(0, 1);
                if (!ParseHexColour(text, tones[k])) return Fail(where + ": colours must be #RRGGBB");
            }
            const std::string file = name->get<std::string>() + ".png";
            // The seed comes from the positions in the table, so record 2, set 1 has seed 7.
            // Reordering the rows therefore changes the skylines even when the colours stay the
            // same.
            if (!WritePicture(DrawBackdrop(tones[0], tones[1], tones[2], static_cast<int>(i * 3 + n)),
                              out / file))
                return false;
            ++made;
        }
    }
    return true;
}

bool MakeScreenMarks(const fs::path& out) {
    std::error_code ec;
    // A folder that already exists is not an error here, so the tool can run again over its
    // earlier output.
    fs::create_directories(out / "pictures" / "ui", ec);
    if (ec) return Fail("cannot create " + (out / "pictures" / "ui").string() + ": " + ec.message());
    // DrawIcon's marks with their file names. A new Icon is written only once it has a row here.
    const std::pair<Icon, const char*> marks[] = {
        {Icon::Star, "star"},   {Icon::StarSlot, "star_slot"}, {Icon::Heart, "heart"},
        {Icon::Key, "key"},     {Icon::Pause, "pause"},        {Icon::Ring, "ring"},
        {Icon::Swipe, "swipe"}, {Icon::NewBadge, "badge_new"}, {Icon::HotBadge, "badge_hot"},
        {Icon::Coin, "coin"},   {Icon::EdgeGlow, "edge_glow"}, {Icon::Glow, "glow"},
    };
    for (const auto& [icon, name] : marks)
        if (!WritePicture(DrawIcon(icon), out / "pictures" / "ui" / (std::string(name) + ".png"))) return false;
    // Loaded once for all ten digits, and after the marks are written: a missing font ends the run
    // with the marks already in place but no digits or backdrops.
    DisplayFont font;
    std::string why;
    if (!font.Load(DisplayFont::kPath, why)) return Fail(why + " (Debian's fonts-league-spartan)");
    for (int d = 0; d <= 9; ++d)
        if (!WritePicture(DrawDigit(font, d), out / "pictures" / "ui" / ("number_" + std::to_string(d) + ".png")))
            return false;
    return true;
}

// Both car tables are read in full before anything is written. After that the first failure ends
// the run, and files written up to then stay in the folder.
bool MakePictures(const fs::path& tables, const fs::path& out) {
    std::vector<Car> cars;
    std::vector<Colour> colours;
    if (!ReadTables(tables, cars, colours)) return false;
    // The map points into colours, so that vector must not grow from here on. When two rows share
    // an id, the later one is used for the cars.
    std::map<int, const Colour*> colourById;
    for (const Colour& c : colours) colourById[c.id] = &c;

    std::error_code ec;
    fs::create_directories(out / "pictures" / "cars", ec);
    fs::create_directories(out / "pictures" / "colors", ec);
    if (ec) return Fail("cannot create folders under " + out.string() + ": " + ec.message());

    Atlas atlas;
    // The atlas is handed plain pointers, and kept owns the canvases behind them until the
    // function ends. Holding each through a unique_ptr keeps its address fixed while the vector
    // grows, which a vector of Canvas would not.
    std::vector<std::unique_ptr<Canvas>> kept;
    std::vector<int> carIds, colourIds;
    for (size_t i = 0; i < cars.size(); ++i) {
        const Car& car = cars[i];
        // A car needs both a known colour and a design under its own id; lacking either stops the
        // run instead of leaving a gap in the atlas.
        auto colour = colourById.find(car.colourId);
        if (colour == colourById.end())
            return Fail("car " + std::to_string(car.id) + " names unknown colour " +
                        std::to_string(car.colourId));
        const CarGame::CarDesign* design = CarGame::FindCarDesign(car.id);
        if (design == nullptr) return Fail("car " + std::to_string(car.id) + " has no design in CarDesigns");
        kept.push_back(std::make_unique<Canvas>(DrawCar(*design, colour->second->decal)));
        if (!WritePicture(*kept.back(), out / "pictures" / "cars" / (std::to_string(car.id) + ".png")))
            return false;
        atlas.Add(std::to_string(car.id), kept.back().get());
        carIds.push_back(car.id);
    }
    for (const Colour& colour : colours) {
        kept.push_back(
            std::make_unique<Canvas>(DrawSwatch(colour.decal, colour.pearlescent, colour.exhaust)));
        if (!WritePicture(*kept.back(), out / "pictures" / "colors" / (std::to_string(colour.id) + ".png")))
            return false;
        // Cars and colours enter the atlas under their bare ids, so the names stay distinct only
        // while the two tables use different numbers.
        atlas.Add(std::to_string(colour.id), kept.back().get());
        colourIds.push_back(colour.id);
    }
    // The badges go into the atlas alone, with no picture file of their own.
    for (char mark : {'A', 'S'}) {
        kept.push_back(std::make_unique<Canvas>(DrawBadge(mark)));
        atlas.Add(std::string(1, mark), kept.back().get());
    }

    // Canvas has no default constructor, so the sheet starts as a single pixel for Build to
    // replace. Build comes after all the Add calls, since it lays out what they gathered.
    Canvas sheet(1, 1);
    std::vector<AtlasCell> cells;
    std::string why;
    if (!atlas.Build(sheet, cells, why)) return Fail(why);
    // The || chain writes these in order and stops at the first that fails, which has then printed
    // its own message.
    if (!WritePicture(sheet, out / "StoreAtlas.png") ||
        !WriteText(out / "StoreAtlas.atlas.json", Atlas::Describe("StoreAtlas.png", cells)) ||
        !WriteText(out / "pictures" / "door_pictures.json",
                   "{\n  \"cars\": " + AddressList("cars", carIds) +
                       ",\n  \"colors\": " + AddressList("colors", colourIds) + "\n}\n") ||
        !WritePicture(DrawCover(), out / "Image_Cover.png"))
        return false;
    if (!MakeScreenMarks(out)) return false;
    int backdrops = 0;
    if (!MakeBackdrops(tables, out, backdrops)) return false;
    std::printf("quorrand-make-pictures: %zu cars, %zu colours, %d backdrops, atlas %dx%d written to %s\n",
                cars.size(), colours.size(), backdrops, sheet.Width(), sheet.Height(), out.string().c_str());
    return true;
}

// The caller picks the stream: standard output when help was asked for, standard error after a
// mistake.
void Usage(std::FILE* to) {
    std::fputs(
        "usage: quorrand-make-pictures --tables DIR --out DIR\n"
        "  --tables DIR  folder holding car_table.json, car_color_table.json and ScenesResTable.json\n"
        "  --out DIR     the assets folder to write the pictures into\n",
        to);
}

}  // namespace

// Exit codes: 0 for success or --help, 1 when making the pictures fails, 2 for a wrong command
// line.
int main(int argc, char** argv) {
    std::string tables, out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            Usage(stdout);
            return 0;
        }
        // An option given last, with no value after it, fails this test and is reported below. The
        // value is taken by moving i on, so it is not read as an option itself, and a repeated
        // option keeps its last value.
        if ((arg == "--tables" || arg == "--out") && i + 1 < argc) {
            (arg == "--tables" ? tables : out) = argv[++i];
            continue;
        }
        std::fprintf(stderr, "quorrand-make-pictures: unknown or incomplete option '%s'\n", arg.c_str());
        Usage(stderr);
        return 2;
    }
    // Both folders are required; there are no defaults to fall back on.
    if (tables.empty() || out.empty()) {
        Usage(stderr);
        return 2;
    }
    return MakePictures(tables, out) ? 0 : 1;
}
