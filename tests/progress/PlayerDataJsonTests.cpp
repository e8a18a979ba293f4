// The save record's text form: every key written, values and absences read back as they
// were, broken texts refused with a reason.
#include <gtest/gtest.h>

#include "support/SaveRecordKeys.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "content/JsonText.h"
#include "progress/PlayerData.h"
#include "progress/PlayerDataJson.h"

namespace CarGame {
namespace {

const std::vector<std::string>& kAllKeys = testing_support::kSaveRecordKeys;

// Writes the record and reads it back. A refused text is noted as a failure with the reader's
// reason, and a default record is returned, so the caller's comparison still runs instead of
// touching an empty optional.
PlayerData RoundTrip(const PlayerData& data) {
    PlayerDataReadResult back = PlayerDataJson::FromJson(PlayerDataJson::ToJson(data));
    EXPECT_TRUE(back.data.has_value()) << back.error;
    return back.data.value_or(PlayerData{});
}

// A player some way in, every field different from its neighbours.
PlayerData SeasonedPlayer() {
    // Starting from the defaults leaves OpenSound and OpenEffectSound at 1 while OpenVibrate
    // becomes 0, so a mix-up between the settings shows.
    PlayerData d = PlayerData::NewPlayerDefaults();
    d.OpenVibrate = 0;
    d.hasComment = 1;
    d.curPlayMusicId = 12;
    d.audioOffsetMs = -35;
    // The largest int, to show that the number passes through the text without loss.
    d.gold = 2147483647;
    d.carId = 1004;
    d.carColorId = 1107;
    d.mileageCarId = 1006;
    // Has to stay within 0..5, the range the reader holds it to; a 6 here would come back as 5 and
    // break the round trips. The other counters are likewise kept inside their ranges.
    d.mileageNum = 4;
    d.getMileageNum = 2;
    PlayerStoreItemData car;
    car.id = 1004;
    car.AdNum = 3;
    car.ColorUsedId = 1107;
    PlayerCarColorData c1;
    c1.id = 1104;
    c1.AdNum = 2;
    PlayerCarColorData c2;
    c2.id = 1107;
    car.ColorIdList = std::vector<PlayerCarColorData>{c1, c2};
    PlayerStoreItemData bare;  // an entry whose colour list is absent
    bare.id = 1001;
    d.storeItemDataList = std::vector<PlayerStoreItemData>{car, bare};
    PlayerMusicData played;
    played.id = 12;
    played.musicStarNum = 3;
    played.musicMaxScoreNum = 4815;
    played.unlockState = 3;
    played.dailyExperience = 1;
    PlayerMusicData locked;
    locked.id = 13;
    locked.unlockState = -1;
    // The order matters to later tests: they change entry 0 and expect song 12 to be named, and
    // they look for the -1 in entry 1.
    d.musicDataList = std::vector<PlayerMusicData>{played, locked};
    d.collectMusicIds = std::vector<int>{13, 12};
    d.totalStarNum = 3;
    d.noviceGuide = 1;
    d.totalGameCounts = 9;
    d.deliveryMusicId = 13;
    d.hasKeysNum = 2;
    d.lastLoginDay = "07-03-2024";
    d.showInterNum = 5;
    d.showInterRewardMusicId = 14;
    d.showInterGetRewardNum = 1;
    return d;
}

TEST(PlayerDataJson, NewPlayerDefaults) {
    PlayerData d = PlayerData::NewPlayerDefaults();
    EXPECT_EQ(d.OpenVibrate, 1);
    EXPECT_EQ(d.OpenSound, 1);
    EXPECT_EQ(d.OpenEffectSound, 1);
    EXPECT_EQ(d.gold, 0);
    EXPECT_EQ(d.noviceGuide, 0);
    // Guards the dereferences below. A new player has empty lists and an empty day, which is not
    // the same as absent ones.
    ASSERT_TRUE(d.storeItemDataList && d.musicDataList && d.collectMusicIds && d.lastLoginDay);
    EXPECT_TRUE(d.storeItemDataList->empty());
    EXPECT_TRUE(d.collectMusicIds->empty());
    EXPECT_EQ(*d.lastLoginDay, "");
    EXPECT_FALSE(d.musicDatas);
}

TEST(PlayerDataJson, NewPlayerTextHasEveryKeyAndReadsBackEqual) {
    PlayerData fresh = PlayerData::NewPlayerDefaults();
    std::string text = PlayerDataJson::ToJson(fresh);
    nlohmann::json object = nlohmann::json::parse(text);
    ASSERT_TRUE(object.is_object());
    // The count catches a key too many, the loop below a key too few. The integrity field is
    // written as well, so it has to be in the key list.
    EXPECT_EQ(object.size(), kAllKeys.size()) << text;
    for (const std::string& key : kAllKeys)
        EXPECT_TRUE(object.contains(key)) << key << " missing in " << text;
    EXPECT_TRUE(object["collectMusicIds"].is_array());  // empty, not absent
    EXPECT_EQ(object["lastLoginDay"], "");
    EXPECT_TRUE(object["musicDatas"].is_null());
    EXPECT_EQ(RoundTrip(fresh), fresh);
}

TEST(PlayerDataJson, SeasonedPlayerRoundTrips) {
    PlayerData d = SeasonedPlayer();
    EXPECT_EQ(RoundTrip(d), d);

    // Comparing records alone would miss a key misspelled in the same way by writer and reader, so
    // the names in the text are checked directly.
    nlohmann::json object = nlohmann::json::parse(PlayerDataJson::ToJson(d));
    const nlohmann::json& car = object["storeItemDataList"][0];
    EXPECT_EQ(car["ColorUsedId"], 1107);
    EXPECT_EQ(car["ColorIdList"][0]["AdNum"], 2);
    EXPECT_TRUE(object["storeItemDataList"][1]["ColorIdList"].is_null());
    EXPECT_EQ(object["musicDataList"][1]["unlockState"], -1);
    EXPECT_EQ(object["musicDataList"][0]["musicMaxScoreNum"], 4815);
}

TEST(PlayerDataJson, AbsentListsAndTextAreNullAndReadBackAbsent) {
    // Unlike NewPlayerDefaults, a plain PlayerData leaves its lists absent. The text must keep the
    // two apart, with null for absent and [] for empty.
    PlayerData d;  // nothing set: every list and the day absent
    d.gold = 5;
    nlohmann::json object = nlohmann::json::parse(PlayerDataJson::ToJson(d));
    for (const char* key : {"storeItemDataList", "musicDataList", "collectMusicIds", "lastLoginDay"})
        EXPECT_TRUE(object[key].is_null()) << key;
    PlayerData back = RoundTrip(d);
    EXPECT_FALSE(back.storeItemDataList);
    EXPECT_FALSE(back.musicDataList);
    EXPECT_FALSE(back.collectMusicIds);
    EXPECT_FALSE(back.lastLoginDay);
    EXPECT_EQ(back, d);
}

TEST(PlayerDataJson, MissingKeysReadAsZeroOrAbsentAndUnknownKeysAreIgnored) {
    // Keys are matched by exact case: "Gold" is an unknown key, and its 7 must not replace the 40.
    PlayerDataReadResult r = PlayerDataJson::FromJson(R"({"gold":40,"future":{"a":[1,2]},"Gold":7})");
    ASSERT_TRUE(r.data) << r.error;
    PlayerData expected;
    expected.gold = 40;
    EXPECT_EQ(*r.data, expected);
    EXPECT_EQ(r.data->OpenSound, 0);  // a missing setting is off, not a new player's default
    EXPECT_FALSE(r.data->collectMusicIds);
}

// The offset is held to -500..500 ms while reading: 40 passes unchanged, -9000 becomes -500 and
// the largest int becomes 500. The record itself is accepted in each case.
TEST(PlayerDataJson, TheAudioOffsetOfAnOlderSaveIsZeroAndAFarOneIsHeldToHalfASecond) {
    struct Case {
        const char* text;
        int offset;
    } cases[] = {
        {R"({"gold":40})", 0},  // written before the offset existed
        {R"({"audioOffsetMs":40})", 40},
        {R"({"audioOffsetMs":-9000})", -500},
        {R"({"audioOffsetMs":2147483647})", 500},
    };
    for (const Case& c : cases) {
        PlayerDataReadResult r = PlayerDataJson::FromJson(c.text);
        ASSERT_TRUE(r.data) << c.text << ": " << r.error;
        EXPECT_EQ(r.data->audioOffsetMs, c.offset) << c.text;
    }
}

TEST(PlayerDataJson, TheOldListIsAlwaysWrittenNullAndNeverRead) {
    PlayerData d;
    // Holds one entry, so the null in the text shows that the list was dropped by the writer and
    // not merely absent.
    d.musicDatas = std::vector<PlayerMusicData>{PlayerMusicData{}};
    nlohmann::json object = nlohmann::json::parse(PlayerDataJson::ToJson(d));
    EXPECT_TRUE(object["musicDatas"].is_null());

    // A well-formed old list does not make the text unreadable: it is skipped, and the gold beside
    // it is still read.
    PlayerDataReadResult r = PlayerDataJson::FromJson(R"({"musicDatas":[{"id":3}],"gold":1})");
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_FALSE(r.data->musicDatas);
    EXPECT_EQ(r.data->gold, 1);
}

TEST(PlayerDataJson, NonAsciiTextSurvives) {
    PlayerData d;
    // The bytes must be valid UTF-8, because nlohmann's dump throws by default on a malformed
    // sequence.
    d.lastLoginDay = "\xE4\xBB\x8A\xE5\xA4\xA9";  // not a date, but text the file must keep
    EXPECT_EQ(RoundTrip(d), d);
}

// One refused text. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. The reason has only to contain reasonPart, which leaves the rest
// of the message free to change.
struct BrokenSave {
    const char* name;
    std::string text;
    const char* reasonPart;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenSave. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const BrokenSave& c, std::ostream* os) {
    *os << c.name;
}

class PlayerDataJsonBroken : public testing::TestWithParam<BrokenSave> {};

TEST_P(PlayerDataJsonBroken, GivesNoRecordAndAReason) {
    // Only one capture of stdout can be active at a time, so it is closed right after the read and
    // before the checks.
    testing::internal::CaptureStdout();
    PlayerDataReadResult r = PlayerDataJson::FromJson(GetParam().text);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(r.data.has_value());
    EXPECT_NE(r.error.find(GetParam().reasonPart), std::string::npos) << r.error;
    EXPECT_EQ(log, "");  // the caller logs and keeps the broken file aside
}

// The nested case shows that the reason carries the full path with the list index. TooDeep opens
// and closes kMaxDepth + 1 arrays, which is balanced JSON, so the depth limit alone can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerDataJsonBroken,
    testing::Values(
        BrokenSave{"Empty", "", "empty text"},
        BrokenSave{"Truncated", R"({"gold":40,"carId":)", "parse error"},
        BrokenSave{"NotAnObject", R"([{"gold":40}])", "top level: expected an object, got array"},
        BrokenSave{"WrongType", R"({"gold":"lots"})", "gold: expected an integer, got string"},
        BrokenSave{"WrongNestedType", R"({"storeItemDataList":[{"id":1,"ColorIdList":{}}]})",
                   "storeItemDataList[0].ColorIdList: expected an array, got object"},
        BrokenSave{"WrongTextType", R"({"lastLoginDay":20240307})", "lastLoginDay: expected a string"},
        BrokenSave{"TooDeep",
                   std::string(JsonText::kMaxDepth + 1, '[') + std::string(JsonText::kMaxDepth + 1, ']'),
                   "nesting deeper than"}),
    [](const testing::TestParamInfo<BrokenSave>& info) { return std::string(info.param.name); });

// The integrity field: a text that is still JSON after damage is caught, whatever was hit.
// Every single-bit flip of a real save text is refused or reads back the very record it
// was (a flip in the field's own key name leaves an unknown key and the record intact).
TEST(PlayerDataJsonIntegrity, EverySingleBitFlipIsRefusedOrChangesNothing) {
    const PlayerData d = SeasonedPlayer();
    const std::string text = PlayerDataJson::ToJson(d);
    int acceptedChanged = 0;
    int refused = 0;
    // Reads the whole text once per bit, that is eight times its length in bytes, so the test's
    // cost grows with the square of the record's size.
    for (size_t i = 0; i < text.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = text;
            flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
            PlayerDataReadResult r = PlayerDataJson::FromJson(flipped);
            // A flip can end in three ways: refused, read back equal to the original (which is not
            // counted), or read back different, which alone is a failure. ADD_FAILURE lets the
            // loop go on, so one run lists all the bad positions.
            if (!r.data) {
                ++refused;
            } else if (*r.data != d) {
                ++acceptedChanged;
                ADD_FAILURE() << "byte " << i << " bit " << bit << " changed the record: " << flipped;
            }
        }
    }
    EXPECT_EQ(acceptedChanged, 0);
    // Keeps the test from passing when nothing was ever refused, as with an empty text.
    EXPECT_GT(refused, 0);
}

// One chosen bit to damage. Since the search takes the first occurrence, near must be long enough
// to meet the intended place first.
struct Flip {
    const char* name;
    const char* near;  // the flip hits the first byte of this text in the save
    int bit;
};

void PrintTo(const Flip& c, std::ostream* os) {
    *os << c.name;
}

class PlayerDataJsonFlip : public testing::TestWithParam<Flip> {};

// Flips that leave valid JSON, each refused for its checksum.
TEST_P(PlayerDataJsonFlip, IsRefusedForItsChecksum) {
    const std::string text = PlayerDataJson::ToJson(SeasonedPlayer());
    const size_t at = text.find(GetParam().near);
    ASSERT_NE(at, std::string::npos);
    std::string flipped = text;
    // Bit 0 is the lowest. The digit '4' is 0x34, and flipping bit 1 gives 0x36, which is '6', so
    // 4815 turns into 6815.
    flipped[at] = static_cast<char>(flipped[at] ^ (1 << GetParam().bit));
    // Makes sure that the damaged text still parses; otherwise the JSON parser would refuse it and
    // the checksum would not be tested.
    ASSERT_TRUE(nlohmann::json::accept(flipped)) << flipped;
    PlayerDataReadResult r = PlayerDataJson::FromJson(flipped);
    EXPECT_FALSE(r.data.has_value()) << flipped;
    EXPECT_NE(r.error.find("checksum"), std::string::npos) << r.error;
}

// The last case hits the checksum's own prefix: 'f' is 0x66, and with bit 3 flipped it is 0x6E,
// 'n'. The record's content is intact there, yet the text must be refused, because a field that is
// present has to match.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerDataJsonFlip,
    testing::Values(Flip{"KeyNameOfStars", "musicStarNum\":3", 0},    // the stars read as 0
                    Flip{"KeyNameOfGuide", "noviceGuide", 0},          // the guide reads as not done
                    Flip{"DigitOfAScore", "4815", 1},                  // 4815 -> 6815
                    Flip{"DigitOfTheGames", "9,\"deliveryMusicId", 0},  // 9 games -> 8
                    Flip{"KeyNameOfGold", "gold", 1},                  // "gold" -> "gmld": gold reads as 0
                    Flip{"LetterOfADate", "07-03", 0},                 // "07-03" -> "17-03"
                    Flip{"TheChecksumItself", "fnv1a64:", 3}),
    [](const testing::TestParamInfo<Flip>& info) { return std::string(info.param.name); });

TEST(PlayerDataJsonIntegrity, ASaveWithoutTheFieldStillLoadsAndTheFormIsCanonical) {
    const PlayerData d = SeasonedPlayer();
    nlohmann::json object = nlohmann::json::parse(PlayerDataJson::ToJson(d));
    // On a non-const object, operator[] adds a null for a missing key, so a missing field fails
    // this check instead of throwing.
    ASSERT_TRUE(object[std::string(PlayerDataJson::kChecksumKey)].is_string());
    // Eight characters for the prefix "fnv1a64:" and sixteen hex digits for a 64-bit hash.
    EXPECT_EQ(object[std::string(PlayerDataJson::kChecksumKey)].get<std::string>().size(), 8u + 16u);

    // Whitespace and key order are not part of what is checked: the same content, laid
    // out differently, still matches.
    PlayerDataReadResult pretty = PlayerDataJson::FromJson(object.dump(4));
    ASSERT_TRUE(pretty.data) << pretty.error;
    EXPECT_EQ(*pretty.data, d);

    // Written by a version before the field existed.
    object.erase(std::string(PlayerDataJson::kChecksumKey));
    // Only a missing field is excused. One that is present must be a string that matches, as the
    // number 12 below shows.
    PlayerDataReadResult old = PlayerDataJson::FromJson(object.dump());
    ASSERT_TRUE(old.data) << old.error;
    EXPECT_EQ(*old.data, d);

    // The field of the wrong type is damage too.
    object[std::string(PlayerDataJson::kChecksumKey)] = 12;
    EXPECT_FALSE(PlayerDataJson::FromJson(object.dump()).data);
}

TEST(PlayerDataJsonIntegrity, UnknownKeysAreWrittenBackAndTheOldListKeepsItsShape) {
    PlayerDataReadResult r = PlayerDataJson::FromJson(R"({"gold":40,"future":{"a":[1,2.5]},"Gold":7})");
    ASSERT_TRUE(r.data) << r.error;
    // Unknown keys come back beside the record, not in it, and "Gold" is among them because case
    // counts.
    EXPECT_EQ(r.unknownKeys, nlohmann::json::parse(R"({"future":{"a":[1,2.5]},"Gold":7})"));
    // The caller has to hand the unknown keys back to the writer, or they are lost on the next
    // save. Reading the result again also shows that the new checksum agrees with a text that
    // holds extra keys.
    const std::string rewritten = PlayerDataJson::ToJson(*r.data, r.unknownKeys);
    PlayerDataReadResult again = PlayerDataJson::FromJson(rewritten);
    ASSERT_TRUE(again.data) << again.error << " in " << rewritten;
    EXPECT_EQ(again.unknownKeys, r.unknownKeys);
    EXPECT_EQ(again.data->gold, 40);
    // An unknown key never overrides one the record writes.
    nlohmann::json clash = nlohmann::json::object({{"gold", 99}});
    EXPECT_EQ(nlohmann::json::parse(PlayerDataJson::ToJson(*r.data, clash))["gold"], 40);

    // The old list's content is ignored but its type is still checked: an array or null is
    // accepted, while a number, a string or an object is refused with the key named.
    for (const char* shape : {R"({"musicDatas":7})", R"({"musicDatas":"x"})", R"({"musicDatas":{}})"}) {
        PlayerDataReadResult bad = PlayerDataJson::FromJson(shape);
        EXPECT_FALSE(bad.data) << shape;
        EXPECT_NE(bad.error.find("musicDatas"), std::string::npos) << bad.error;
    }
}

// a.ProgressBehind(b) names what a has less of than b, and gives an empty text when nothing is
// behind. The direction matters, so the cases below are checked both ways round.
TEST(PlayerDataProgress, OnlyWhatGrowsInPlayIsCompared) {
    const PlayerData ahead = SeasonedPlayer();
    EXPECT_EQ(ahead.ProgressBehind(ahead), "");
    PlayerData poorer = ahead;
    poorer.gold = 0;  // spent, not lost
    poorer.hasKeysNum = 0;
    EXPECT_EQ(poorer.ProgressBehind(ahead), "");

    // Each change is a lambda without captures, so it converts to the plain function pointer. It
    // works on a fresh copy of the advanced record, so the cases do not add up.
    struct Case {
        const char* what;
        void (*change)(PlayerData&);
        const char* says;
    } cases[] = {
        {"games", [](PlayerData& p) { p.totalGameCounts = 8; }, "games played"},
        {"stars", [](PlayerData& p) { p.totalStarNum = 2; }, "total stars"},
        {"mileage", [](PlayerData& p) { p.mileageNum = 3; }, "mileage"},
        {"awards", [](PlayerData& p) { p.getMileageNum = 1, p.mileageNum = 5; }, "mileage awards"},
        {"guide", [](PlayerData& p) { p.noviceGuide = 0; }, "guide"},
        {"song stars", [](PlayerData& p) { (*p.musicDataList)[0].musicStarNum = 2; }, "song 12 best stars"},
        {"song score", [](PlayerData& p) { (*p.musicDataList)[0].musicMaxScoreNum = 10; }, "song 12 best score"},
        {"song gone", [](PlayerData& p) { p.musicDataList->erase(p.musicDataList->begin()); }, "song 12"},
        {"new player", [](PlayerData& p) { p = PlayerData::NewPlayerDefaults(); }, "games played"},
    };
    for (const Case& c : cases) {
        PlayerData behind = ahead;
        c.change(behind);
        // Looks for a part of the answer only, since one change can leave several things behind:
        // the new player also lacks stars and songs.
        EXPECT_NE(behind.ProgressBehind(ahead).find(c.says), std::string::npos)
            << c.what << ": " << behind.ProgressBehind(ahead);
        // In the awards case the other record has mileageNum 5 against 4 here, but getMileageNum 1
        // against 2. The answer must still be empty: a lower mileage is not a loss for the one
        // with more awards.
        EXPECT_EQ(ahead.ProgressBehind(behind), "") << c.what;
    }
}

// A number the game adds to or counts up, outside its range, is held to the range and
// said; the record is still read (a save is never refused for a number).
TEST(PlayerDataJson, CountersOutsideTheirRangeAreClampedAndSaid) {
    PlayerDataReadResult r = PlayerDataJson::FromJson(
        R"({"gold":-2147483648,"mileageNum":2147483647,"getMileageNum":-1,"totalStarNum":-5,)"
        R"("totalGameCounts":-2147483648,"hasKeysNum":-2147483648,"OpenSound":7,)"
        R"("musicDataList":[{"id":3,"musicStarNum":2147483647,"musicMaxScoreNum":-9,"unlockState":-1}]})");
    ASSERT_TRUE(r.data) << r.error;
    const PlayerData& d = *r.data;
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int has no
    // literal of its own.
    EXPECT_EQ(d.gold, -2147483647 - 1);  // any int: what changes it saturates
    EXPECT_EQ(d.mileageNum, 5);
    EXPECT_EQ(d.getMileageNum, 0);
    EXPECT_EQ(d.totalStarNum, 0);
    EXPECT_EQ(d.totalGameCounts, 0);
    EXPECT_EQ(d.hasKeysNum, 0);
    // Settings are not held to a range, so the 7 stays and adds no message.
    EXPECT_EQ(d.OpenSound, 7);
    EXPECT_EQ((*d.musicDataList)[0].musicStarNum, 3);
    EXPECT_EQ((*d.musicDataList)[0].musicMaxScoreNum, 0);
    EXPECT_EQ((*d.musicDataList)[0].unlockState, -1);
    // Five counters of the record and two of the song make seven. The messages follow a fixed
    // order and not that of the text: the song list comes last in the text, yet its score is the
    // fourth message.
    ASSERT_EQ(r.clamped.size(), 7u);
    EXPECT_EQ(r.clamped[0], "mileageNum: 2147483647 is outside 0..5, read as 5");
    EXPECT_EQ(r.clamped[3], "musicDataList[0].musicMaxScoreNum: -9 is outside 0..2147483647, read as 0");
}

}  // namespace
}  // namespace CarGame
