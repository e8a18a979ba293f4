/*
 * Holds the car and colour tables parsed from configuration text and answers lookups, door draws,
 * preview changes and the mileage award from them. The two init calls fill the optionals; a lookup
 * made before that, or after a failed parse, ends in nullptr. The door draws combine the tables
 * with the player's current choice and remember drawn indices in two lists, one for cars and one
 * for colours, which stay until a draw starts a new round or ClearRandomList empties them. The
 * preview calls store their state first and then broadcast it.
 */
#include "content/StoreDataMgr.h"

#include <algorithm>
#include <string>

#include "content/TableParser.h"
#include "foundation/EventManager.h"
#include "foundation/GlobalEnum.h"
#include "foundation/Tools.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {

namespace {

// Replaces just the first "{0}" with the decimal id, so id 7 turns "row {0}" into "row 7". A
// pattern without the mark comes back unchanged.
std::string FormatId(std::string_view pattern, int id) {
    std::string text(pattern);
    const std::string::size_type at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(id));
    return text;
}

// Linear search in file order: with duplicate ids the first row wins. The result is an index, not
// a pointer, because the door draw records indices.
template <class Row>
int IndexOfId(const std::vector<Row>& rows, int id) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

// The door draw shared by cars and colours: starts the drawn list over when at most one
// undrawn choice would remain, then draws until it hits an index that is neither the one
// in use nor drawn. Gives -1 when no such index exists (a single row that is in use), so
// the draw always ends.
int DrawDoorIndex(std::vector<int>& drawn, int count, int inUse) {
    // With 5 rows the limit is 3: three draws pass, and the fourth finds 3 entries, clears them
    // and starts over. With 1 or 2 rows the limit is 0 or less, so each draw begins with an empty
    // list.
    if (static_cast<int>(drawn.size()) >= count - 2) drawn.clear();
    auto allowed = [&](int i) {
        return i != inUse && std::find(drawn.begin(), drawn.end(), i) == drawn.end();
    };
    // Counting the allowed indices first is what guarantees that the loop below can end; without
    // it, a table whose single row is in use would spin forever.
    int free = 0;
    for (int i = 0; i < count; ++i) free += allowed(i) ? 1 : 0;
    if (free == 0) return -1;
    int index;
    do {
        index = Tools::SysRandom(0, count);
    } while (!allowed(index));
    drawn.push_back(index);
    return index;
}

}  // namespace

void StoreDataMgr::OnInitCarTableList(std::string_view content) {
    // The assignment also replaces an earlier table: after a failed parse the optional is empty,
    // not left at its old rows. This log line appears for empty and unreadable text alike.
    m_CarTableList = TableParser::Parse<CarTable>("car_table", content);
    if (!m_CarTableList) Tools::Debug(GlobalEnum::DebugColor::Red, "道具数据出错");
    // Room for a whole round of door draws, so drawing during a run never allocates.
    if (m_CarTableList) m_RandomIndexList.reserve(m_CarTableList->size());
}

void StoreDataMgr::OnInitColorTableList(std::string_view content) {
    m_ColorTableList = TableParser::Parse<CarColorTable>("car_color_table", content);
    if (!m_ColorTableList) Tools::Debug(GlobalEnum::DebugColor::Red, "道具数据出错");
    if (m_ColorTableList) m_RandomColorIndexList.reserve(m_ColorTableList->size());
}

// An absent table and an unknown id take the same path: one Red line with the id, then nullptr.
const CarTable* StoreDataMgr::GetCarTableById(int id) const {
    if (m_CarTableList) {
        int index = IndexOfId(*m_CarTableList, id);
        if (index >= 0) return &(*m_CarTableList)[static_cast<size_t>(index)];
    }
    Tools::Debug(GlobalEnum::DebugColor::Red, FormatId("查找的CarTable出错。请检查{0}是否存在配表中。", id));
    return nullptr;
}

const CarColorTable* StoreDataMgr::GetColorTableById(int colorId) const {
    if (m_ColorTableList) {
        int index = IndexOfId(*m_ColorTableList, colorId);
        if (index >= 0) return &(*m_ColorTableList)[static_cast<size_t>(index)];
    }
    Tools::Debug(GlobalEnum::DebugColor::Red,
                 FormatId("查找的ColorTable出错。请检查{0}是否存在配表中。", colorId));
    return nullptr;
}

const CarTable* StoreDataMgr::GetRandomCarTable() {
    if (!m_CarTableList || m_CarTableList->empty()) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "车辆表为空，无法抽取换车门的车辆");
        return nullptr;
    }
    const PlayerDataMgr* player = PlayerDataMgr::Instance();
    // -1 means that nothing is in use, either because there is no player data or because the
    // current car has no row. Since indices start at 0, -1 excludes no row from the draw.
    const int inUse = player->PlayerDataIsEmpty() ? -1 : IndexOfId(*m_CarTableList, player->CurCarId());
    const int index = DrawDoorIndex(m_RandomIndexList, static_cast<int>(m_CarTableList->size()), inUse);
    if (index < 0) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "车辆表只有正在使用的车辆，换车门没有可抽取的车辆");
        return nullptr;
    }
    return &(*m_CarTableList)[static_cast<size_t>(index)];
}

const CarColorTable* StoreDataMgr::GetRandomCarColorTable() {
    if (!m_ColorTableList || m_ColorTableList->empty()) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "颜色表为空，无法抽取换色门的颜色");
        return nullptr;
    }
    const PlayerDataMgr* player = PlayerDataMgr::Instance();
    // The colour in use is looked up through the current car, so it is the colour stored for that
    // car that the draw avoids.
    const int inUse = player->PlayerDataIsEmpty()
                          ? -1
                          : IndexOfId(*m_ColorTableList, player->GetCarUsedColor(player->CurCarId()));
    const int index =
        DrawDoorIndex(m_RandomColorIndexList, static_cast<int>(m_ColorTableList->size()), inUse);
    if (index < 0) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "颜色表只有正在使用的颜色，换色门没有可抽取的颜色");
        return nullptr;
    }
    return &(*m_ColorTableList)[static_cast<size_t>(index)];
}

// Clearing a vector keeps its capacity, so the room reserved at parse time survives from level to
// level.
void StoreDataMgr::ClearRandomList() {
    m_RandomIndexList.clear();
    m_RandomColorIndexList.clear();
}

// The default colour is set before the broadcast, so a listener that reads the preview state sees
// car and colour together. An id without a row is still stored and broadcast, while the colour
// stays as it was.
void StoreDataMgr::OnChangePreviewCarId(int carId) {
    m_PreviewCarId = carId;
    if (const CarTable* car = GetCarTableById(carId)) m_PreviewCarColorId = car->defaul_color_id;
    EventManager::OnPreviewCarNotify.BroadCastEvent(carId);
}

void StoreDataMgr::OnChangePreviewCarColorId(int carColorId) {
    m_PreviewCarColorId = carColorId;
    EventManager::OnPreviewCarNotify.BroadCastEvent(carColorId);
}

const CarTable* StoreDataMgr::GetMileageAwardCar() const {
    if (!m_CarTableList) return nullptr;
    const PlayerDataMgr* player = PlayerDataMgr::Instance();
    std::vector<const CarTable*> candidates;
    for (const CarTable& car : *m_CarTableList) {
        if (player->OnGetPlayerStoreItemDataByCarId(car.id) != nullptr) continue;
        if (car.id == player->MileageCarId()) continue;
        candidates.push_back(&car);
    }
    if (candidates.empty()) return nullptr;
    // With one candidate the range below would be (0, 0), which holds no index, so that car is
    // returned directly.
    if (candidates.size() == 1) return candidates.front();
    // The last candidate is never offered: the award draws from all but the last.
    return candidates[static_cast<size_t>(Tools::SysRandom(0, static_cast<int>(candidates.size()) - 1))];
}

bool StoreDataMgr::IsAddHeartCarById(int id) const {
    const CarTable* car = GetCarTableById(id);
    return car != nullptr && car->skill_type == static_cast<int>(GlobalEnum::CarSkillType::SmashObstacles);
}

}  // namespace CarGame
