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

// Another name for the shared key list, so that these tests and its other users agree on which
// keys a record has.
const std::vector<std::string>& kAllKeys = testing_support::kSaveRecordKeys;

// Writes and reads back in one step. If reading fails, the reason is reported and an empty record
// returned, so the caller carries on without touching a missing value.
PlayerData RoundTrip(const PlayerData& data) {
    PlayerDataReadResult back = PlayerDataJson::FromJson(PlayerDataJson::ToJson(data));
    EXPECT_TRUE(back.data.has_value()) << back.error;
    return back.data.value_or(PlayerData{});
}

// A player some way in, every field different from its neighbours.
PlayerData SeasonedPlayer() {
    // Starts from the defaults, so fields not set below, such as `OpenSound`, stay at 1 and differ
    // from the 0 that a missing key would give.
    PlayerData d = PlayerData::NewPlayerDefaults();
    d.OpenVibrate = 0;
    d.hasComment = 1;
    d.curPlayMusicId = 12;
    // The largest 32-bit signed value, to show that the text form neither rounds nor narrows a
    // number.
    d.gold = 2147483647;
    d.carId = 1004;
    d.carColorId = 1107;
    d.mileageCarId = 1006;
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
    // A negative state, which must keep its sign in the text.
    locked.unlockState = -1;
    d.musicDataList = std::vector<PlayerMusicData>{played, locked};
    // In descending order on purpose for the comparison: a writer or reader that sorted the list
    // would break the round trip.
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
    // Stops here if one is absent, because the next lines dereference them. A new player has these
    // lists and the day present but empty, which is not the same as absent.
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
    // The size catches a key too many and the loop below catches one missing. Together they pin
    // the exact set of keys.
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

    // A round trip alone would also pass if writer and reader shared the same misspelt key.
    // Looking at the parsed text checks the names and the nesting themselves.
    nlohmann::json object = nlohmann::json::parse(PlayerDataJson::ToJson(d));
    const nlohmann::json& car = object["storeItemDataList"][0];
    EXPECT_EQ(car["ColorUsedId"], 1107);
    EXPECT_EQ(car["ColorIdList"][0]["AdNum"], 2);
    EXPECT_TRUE(object["storeItemDataList"][1]["ColorIdList"].is_null());
    EXPECT_EQ(object["musicDataList"][1]["unlockState"], -1);
    EXPECT_EQ(object["musicDataList"][0]["musicMaxScoreNum"], 4815);
}

TEST(PlayerDataJson, AbsentListsAndTextAreNullAndReadBackAbsent) {
    PlayerData d;  // nothing set: every list and the day absent
    d.gold = 5;
    // The keys must still be there, holding null. A list that is present but empty is written as
    // an array instead, so the two states remain distinct after reading.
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
    // `Gold` differs from `gold` only in case and counts as unknown, so the result is 40 and not
    // 7. The nested unknown value is skipped whole.
    PlayerDataReadResult r = PlayerDataJson::FromJson(R"({"gold":40,"future":{"a":[1,2]},"Gold":7})");
    ASSERT_TRUE(r.data) << r.error;
    PlayerData expected;
    expected.gold = 40;
    EXPECT_EQ(*r.data, expected);
    EXPECT_EQ(r.data->OpenSound, 0);  // a missing setting is off, not a new player's default
    EXPECT_FALSE(r.data->collectMusicIds);
}

TEST(PlayerDataJson, TheOldListIsAlwaysWrittenNullAndNeverRead) {
    PlayerData d;
    // One entry in memory that must not reach the text. Such a record is the exception to the
    // round trip: it comes back without this list.
    d.musicDatas = std::vector<PlayerMusicData>{PlayerMusicData{}};
    nlohmann::json object = nlohmann::json::parse(PlayerDataJson::ToJson(d));
    EXPECT_TRUE(object["musicDatas"].is_null());

    // The other direction: an old list in the text is passed over without an error, and the gold
    // after it is still read.
    PlayerDataReadResult r = PlayerDataJson::FromJson(R"({"musicDatas":[{"id":3}],"gold":1})");
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_FALSE(r.data->musicDatas);
    EXPECT_EQ(r.data->gold, 1);
}

TEST(PlayerDataJson, NonAsciiTextSurvives) {
    PlayerData d;
    // Two three-byte UTF-8 sequences. Writing must keep them valid, and reading must give back the
    // same six bytes.
    d.lastLoginDay = "\xE4\xBB\x8A\xE5\xA4\xA9";  // not a date, but text the file must keep
    EXPECT_EQ(RoundTrip(d), d);
}

// One refused text. `name` becomes part of the test's name, so it may hold only letters, digits
// and underscores. `reasonPart` need only occur somewhere in the error.
struct BrokenSave {
    const char* name;
    std::string text;
    const char* reasonPart;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the struct.
// Without it, a failure would print the parameter as raw bytes.
void PrintTo(const BrokenSave& c, std::ostream* os) {
    *os << c.name;
}

class PlayerDataJsonBroken : public testing::TestWithParam<BrokenSave> {};

TEST_P(PlayerDataJsonBroken, GivesNoRecordAndAReason) {
    testing::internal::CaptureStdout();
    // Refusal is reported through the result, with no record and a reason, so a broken file must
    // not end in an exception here.
    PlayerDataReadResult r = PlayerDataJson::FromJson(GetParam().text);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(r.data.has_value());
    EXPECT_NE(r.error.find(GetParam().reasonPart), std::string::npos) << r.error;
    EXPECT_EQ(log, "");  // the caller logs and keeps the broken file aside
}

// Nested errors must name the full path, as in `storeItemDataList[0].ColorIdList`. The deep text
// has one bracket more than the limit and closes each of them, so depth is the only ground for
// refusing it.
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

}  // namespace
}  // namespace CarGame
