/*
 * Writes a run's report as one line of JSON.
 */
#include "sim/RunReport.h"

#include <nlohmann/json.hpp>

namespace sim {

std::string RunReport::ToJson() const {
    // ordered_json keeps the keys in the order they are set here, where plain json would sort them
    // by name.
    nlohmann::ordered_json j;
    j["song"] = song;
    j["result"] = result;
    j["revives"] = revives;
    j["score"] = score;
    j["stars"] = stars;
    j["gold"] = gold;
    j["notes"] = notes;
    j["gold_props"] = goldProps;
    j["combo"] = combo;
    j["hearts"] = hearts;
    j["keys"] = keys;
    j["clock_s"] = clockSeconds;
    j["clock_gap_ms_max"] = clockGapMsMax;
    j["frames"] = frames;
    j["wall_ms"] = wallMs;
    j["allocs_in_run"] = allocsInRun;
    return j.dump();
}

}  // namespace sim
