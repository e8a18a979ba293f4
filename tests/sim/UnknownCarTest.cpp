// A save naming a car the car table lacks, or a save of nothing but "{}": the player drives
// the table's first car, and the save says so, so that every later start drives it too.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "sim/LevelRunner.h"
#include "sim/SimSession.h"

namespace sim {
namespace {

using Outcome = LevelRunner::Outcome;

constexpr int kFirstCar = 1001;  // the first row of the packaged car table

struct Case {
    const char* name;
    std::function<void(nlohmann::json& record)> edit;  // on a returning player's sound save
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class UnknownCar : public ::testing::TestWithParam<Case> {
protected:
    TempFolder folder{std::string("quorrand-unknown-car-") + GetParam().name};
    fs::path content = folder.path / "content";
    fs::path data = folder.path / "data";

    void SetUp() override {
        WriteContentWithChart(content, MiddleLaneChart({1500, 2000, 2500, 3000}));
        {
            SimSession first(data, content);
            ASSERT_TRUE(first.RunStartUp());
        }
        nlohmann::json record = ReadSave(data);
        ASSERT_TRUE(record.is_object());
        record["noviceGuide"] = 1;
        GetParam().edit(record);
        // Edited by hand: written as an older version would, without the integrity field.
        record.erase("saveChecksum");
        std::ofstream(data / "QuorrandGame.json", std::ios::trunc) << record.dump();
    }

    // One start of the game, played by autoplay to its settlement.
    RunReport PlayOnce() {
        SimSession session(data, content);
        SimOptions options;
        options.autoplay = true;
        options.maxSeconds = 120.0;
        LevelRunner runner(session.host, *session.root, session.ads.get(), options, nullptr);
        const Outcome outcome = runner.Run();
        EXPECT_EQ(outcome, Outcome::Settled) << runner.Message();
        return runner.Report();
    }
};

TEST_P(UnknownCar, TheFirstCarIsDrivenAndTheSaveIsMended) {
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const RunReport report = PlayOnce();
        EXPECT_EQ(report.notes, 4) << "a car on the road collects every note";
        const nlohmann::json saved = ReadSave(data);
        ASSERT_TRUE(saved.is_object());
        EXPECT_EQ(saved["carId"], kFirstCar);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, UnknownCar,
    ::testing::Values(Case{"car_not_in_the_table", [](nlohmann::json& r) { r["carId"] = 99999; }},
                      Case{"empty_record", [](nlohmann::json& r) { r = nlohmann::json::object(); }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sim
