/*
 * Keeps the song catalogue in one vector and answers lookups, filters and random draws over it. A
 * parsed list replaces that vector as a whole, while a failed parse leaves it as it was. The
 * queries copy no record: they return pointers into the vector, so the list must be parsed before
 * they are asked, and their results dropped when it is parsed again. The daily draw also reads the
 * player's records to favour songs without one, and the recommendation draw relies on the random
 * index helper to avoid repeats.
 */
#include "content/MusicListDataMgr.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "content/TableParser.h"
#include "foundation/GlobalEnum.h"
#include "foundation/Tools.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {

namespace {
constexpr int kTagNormal = 0;
constexpr int kTagNew = 1;
constexpr int kTagHot = 2;

template <class Pred>
std::vector<const MusicData*> Filter(const std::vector<const MusicData*>& songs, Pred pred) {
    std::vector<const MusicData*> out;
    for (const MusicData* s : songs) {
        if (pred(*s)) out.push_back(s);
    }
    return out;
}
}  // namespace

void MusicListDataMgr::OnInit(std::string_view content) {
    // An unreadable answer has already been logged by the parser; either way the songs we
    // had stay, so a bad second answer cannot empty a working catalogue. A bad song entry
    // is skipped (logged with its index) and the others make the catalogue.
    std::size_t skipped = 0;
    // With three entries, all bad, rows is empty and skipped is 3, so the old list stays. With one
    // good entry of three, rows holds that one song and replaces the list.
    std::optional<std::vector<MusicData>> rows = TableParser::ParseRows<MusicData>("music_list", content, &skipped);
    // An answer none of whose songs can be read is no better than an unreadable one.
    if (!rows || (rows->empty() && skipped > 0)) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "音乐列表获得失败");
        return;
    }
    m_AllMusicDatas = std::move(*rows);
}

const MusicData* MusicListDataMgr::GetMusicDataById(int id) const {
    for (const MusicData& s : m_AllMusicDatas) {
        if (s.id == id) return &s;
    }
    Tools::Debug(GlobalEnum::DebugColor::Red, "当前id:" + std::to_string(id) + "不存在。");
    return nullptr;
}

// The level is matched against the stored field; it is not used as an index into the vector.
const MusicData* MusicListDataMgr::GetMusicDataByLevel(int level) const {
    for (const MusicData& s : m_AllMusicDatas) {
        if (s.level == level) return &s;
    }
    Tools::Debug(GlobalEnum::DebugColor::Red, "当前level:" + std::to_string(level) + "不存在。");
    return nullptr;
}

std::vector<const MusicData*> MusicListDataMgr::GetMusicDataByUnlockType(int unlockType) const {
    std::vector<const MusicData*> out;
    for (const MusicData& s : m_AllMusicDatas) {
        if (s.unlock_type == unlockType) out.push_back(&s);
    }
    return out;
}

const MusicData* MusicListDataMgr::GetDeliveryRandomData() const {
    if (m_AllMusicDatas.empty()) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "每日歌曲抽取失败：歌曲列表为空");
        return nullptr;
    }
    const PlayerDataMgr* player = PlayerDataMgr::Instance();
    std::vector<const MusicData*> all;
    std::vector<const MusicData*> untouched;
    for (const MusicData& s : m_AllMusicDatas) {
        all.push_back(&s);
        if (player->GetMusicDataByID(s.id) == nullptr) untouched.push_back(&s);
    }

    std::vector<const MusicData*> candidates;
    if (untouched.empty()) {
        candidates = all;
    } else {
        // The tiers are tried in order and the first with a song in it wins. Untouched songs
        // tagged 0, 1 and 1 leave the hot tier empty, so the draw is between the two tagged 1 and
        // the other has no chance today.
        candidates = Filter(untouched, [](const MusicData& s) { return s.tag == kTagHot; });
        if (candidates.empty())
            candidates = Filter(untouched, [](const MusicData& s) { return s.tag == kTagNew; });
        if (candidates.empty()) {
            // This tier ignores the tag, so an Extra song tagged normal comes before the other
            // normal ones.
            candidates = Filter(untouched, [](const MusicData& s) {
                return s.unlock_type == static_cast<int>(GlobalEnum::MusicType::Extra);
            });
        }
        if (candidates.empty())
            candidates = Filter(untouched, [](const MusicData& s) { return s.tag == kTagNormal; });
        if (candidates.empty()) {
            // Only songs with unknown tags are left untouched: still prefer one of them to a
            // song the player already knows.
            Tools::Debug(GlobalEnum::DebugColor::Yellow,
                         "每日歌曲没有符合条件的候选，改从未玩过的歌曲中抽取");
            candidates = untouched;
        }
    }
    // The candidates cannot be empty here: the catalogue has at least one song, and each branch
    // ends with a non-empty list. The upper bound of the draw is excluded.
    return candidates[static_cast<size_t>(Tools::SysRandom(0, static_cast<int>(candidates.size())))];
}

std::vector<const MusicData*> MusicListDataMgr::GetRandomRecommendedMusicDatas(int dataCount) const {
    const int size = static_cast<int>(m_AllMusicDatas.size());
    if (dataCount > size) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "推荐歌曲数量" + std::to_string(dataCount) +
                                                         "超过歌曲总数" + std::to_string(size) +
                                                         "，只返回全部歌曲");
        dataCount = size;
    }
    std::vector<const MusicData*> out;
    std::vector<int> used;
    // The used list grows by one with each draw, which keeps the songs different. A negative
    // dataCount runs no round and gives an empty result.
    for (int i = 0; i < dataCount; ++i) {
        int index = GetRandomIndex(used, size);
        if (index < 0) break;
        out.push_back(&m_AllMusicDatas[static_cast<size_t>(index)]);
    }
    return out;
}

int MusicListDataMgr::GetRandomIndex(std::vector<int>& used, int count) {
    std::unordered_set<int> taken;
    // Only distinct indices within range count as taken. With count 3 and used {0, 0, 7}, taken is
    // {0}, so 1 and 2 can still be drawn.
    for (int u : used) {
        if (u >= 0 && u < count) taken.insert(u);
    }
    if (count <= 0 || static_cast<int>(taken.size()) >= count) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "随机索引已全部用完：" + std::to_string(count));
        return -1;
    }
    int index;
    // At least one index is free here, so a draw can succeed. Redrawing keeps the free indices
    // equally likely, but takes longer as they run out: with 9 of 10 taken, about ten draws on
    // average.
    do {
        index = Tools::SysRandom(0, count);
    } while (taken.contains(index));
    used.push_back(index);
    return index;
}

}  // namespace CarGame
