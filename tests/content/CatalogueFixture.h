// Small song, car and colour catalogues as table texts, and a probe that counts the
// broadcasts of one event, for the catalogue and progress tests.
#pragma once

#include <gtest/gtest.h>

#include "support/LogCapture.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "content/MusicListDataMgr.h"
#include "content/StoreDataMgr.h"
#include "foundation/FEvent.h"
#include "foundation/IRelease.h"

namespace CarGame::testcatalogue {

struct Song {
    int id;
    int unlockType;  // 0 Free, 3 Extra, 4 NeedUnLock
    int tag;         // 0 Normal, 1 New, 2 Hot
};

// Levels follow list order, starting at 1.
inline std::string SongsJson(const std::vector<Song>& songs) {
    nlohmann::json rows = nlohmann::json::array();
    int level = 1;
    for (const Song& s : songs) {
        rows.push_back({{"id", s.id},
                        {"level", level++},
                        {"name", "Song " + std::to_string(s.id)},
                        {"unlock_type", s.unlockType},
                        {"tag", s.tag},
                        {"bpm", 120}});
    }
    return rows.dump();
}

// Cars 1001.. with default colours 1101.. (wrapping over colorCount colours) and
// unlock_num 100 * index; the second car smashes obstacles.
inline std::string CarsJson(int count, int colorCount) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        rows.push_back({{"id", 1001 + i},
                        {"name", "Car " + std::to_string(i)},
                        {"level", 1},
                        {"unlock_type", 1},
                        {"unlock_num", 100 * i},
                        {"defaul_color_id", 1101 + (colorCount > 0 ? i % colorCount : 0)},
                        {"skill_type", i == 1 ? 3 : 0}});
    }
    return rows.dump();
}

// Colours 1101.. with unlock_num 10 + index.
inline std::string ColorsJson(int count) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        rows.push_back({{"id", 1101 + i},
                        {"name", "Colour " + std::to_string(i)},
                        {"unlock_type", 0},
                        {"unlock_num", 10 + i},
                        {"decal_color", "112233"},
                        {"pearlescent_color", "445566"},
                        {"exhaust_color", "778899"}});
    }
    return rows.dump();
}

// Songs: 1 Free Normal, 2 Free Hot, 3 NeedUnLock New, 4 Extra Normal, 5 NeedUnLock Hot,
// 6 NeedUnLock Normal.
inline const std::vector<Song>& StandardSongs() {
    static const std::vector<Song> songs = {{1, 0, 0}, {2, 0, 2}, {3, 4, 1}, {4, 3, 0}, {5, 4, 2}, {6, 4, 0}};
    return songs;
}

inline void LoadCatalogues(const std::vector<Song>& songs, int cars, int colors) {
    MusicListDataMgr::Instance()->OnInit(SongsJson(songs));
    StoreDataMgr::Instance()->OnInitCarTableList(CarsJson(cars, colors));
    StoreDataMgr::Instance()->OnInitColorTableList(ColorsJson(colors));
}

// Counts the broadcasts of one event and keeps their arguments; unregisters itself.
template <class... Args>
class EventProbe {
public:
    explicit EventProbe(FEvent<Args...>& event)
        : m_Release(event.Subscribe(Action<Args...>::Bind(this, &EventProbe::On))) {}
    ~EventProbe() { m_Release->Release(); }
    EventProbe(const EventProbe&) = delete;
    EventProbe& operator=(const EventProbe&) = delete;

    size_t Count() const { return calls.size(); }
    void On(Args... args) { calls.emplace_back(args...); }

    std::vector<std::tuple<std::decay_t<Args>...>> calls;

private:
    std::unique_ptr<IRelease> m_Release;
};

using LogCapture = testing_support::LogCapture;

inline int CountLines(const std::string& s) {
    int n = 0;
    for (char c : s) n += (c == '\n');
    return n;
}

}  // namespace CarGame::testcatalogue
