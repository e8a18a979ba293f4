// The car catalogue: the car and colour tables, the store's preview choice and the random
// cars and colours shown on a level's change doors.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "content/CarColorTable.h"
#include "content/CarTable.h"
#include "foundation/Singleton.h"

namespace CarGame {

// Rows handed out by pointer belong to the catalogue and stay valid until their table is
// parsed again (once, at start-up).
class StoreDataMgr : public SingletonData<StoreDataMgr> {
public:
    // The tables in file order; absent until parsed, and after an empty or unreadable text.
    const std::optional<std::vector<CarTable>>& CarTableList() const { return m_CarTableList; }
    const std::optional<std::vector<CarColorTable>>& ColorTableList() const { return m_ColorTableList; }

    int PreviewCarId() const { return m_PreviewCarId; }
    int PreviewCarColorId() const { return m_PreviewCarColorId; }

    void OnInitCarTableList(std::string_view content);
    void OnInitColorTableList(std::string_view content);

    // The row with this id, or none (logged).
    const CarTable* GetCarTableById(int id) const;
    const CarColorTable* GetColorTableById(int colorId) const;

    // A car (colour) for a change door: never the one in use, not repeated until the
    // drawn list starts over. None (logged) when the table holds nothing else to draw.
    const CarTable* GetRandomCarTable();
    const CarColorTable* GetRandomCarColorTable();
    // Forgets the doors' drawn cars and colours; done as each level is prepared.
    void ClearRandomList();

    // Previews the car in its default colour; broadcasts OnPreviewCarNotify(carId).
    void OnChangePreviewCarId(int carId);
    // Previews a colour on the same car; broadcasts OnPreviewCarNotify(carColorId).
    void OnChangePreviewCarColorId(int carColorId);

    // A car the player does not own and is not already offered, or none.
    const CarTable* GetMileageAwardCar() const;
    // Whether the car's skill smashes obstacles (it then carries an extra heart).
    bool IsAddHeartCarById(int id) const;

    // Table indices drawn so far by the door picks.
    const std::vector<int>& RandomIndexList() const { return m_RandomIndexList; }
    const std::vector<int>& RandomColorIndexList() const { return m_RandomColorIndexList; }

private:
    friend class SingletonData<StoreDataMgr>;
    StoreDataMgr() = default;

    std::optional<std::vector<CarTable>> m_CarTableList;
    std::optional<std::vector<CarColorTable>> m_ColorTableList;
    std::vector<int> m_RandomIndexList;
    std::vector<int> m_RandomColorIndexList;
    int m_PreviewCarId = 0;
    int m_PreviewCarColorId = 0;
};

}  // namespace CarGame
