// The level's road: a few pooled segments recycled to the front as the car passes them,
// the road lights, and once the chart is exhausted the coloured ending run-out with its
// multiplier boards and the finishing stage.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/SceneTable.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "foundation/Action.h"

namespace engine {
class GameObject;
}

namespace CarGame {

class RoadEntity;

class RoadCtrl : public engine::Component {
public:
    static constexpr int kBoardPoolSize = 15;
    static constexpr int kLightPoolSize = 2;
    static constexpr int kStagePoolSize = 1;
    // Ending pieces pooled beyond those one ending lays.
    static constexpr int kSpareEndRoadPieces = 5;

    // Templates (editor references). Road templates are named by a scene record's
    // road_id in decimal.
    std::vector<std::shared_ptr<const engine::Prefab>> m_RoadObjList;
    std::shared_ptr<const engine::Prefab> m_EndRoadObj;
    std::shared_ptr<const engine::Prefab> m_EndRoadBroken;
    std::shared_ptr<const engine::Prefab> m_FxLightObj;
    std::shared_ptr<const engine::Prefab> m_StageObj;
    // Colour steps of the ending road; must not be empty.
    std::vector<engine::Color> m_EndRoadColorList;

    int m_GradientIndex = 0;
    float m_LastPosX = 150.0f;
    float m_StartPosX = -16.0f;
    int m_RoadCount = 200;
    float m_RoadInterval = 32.0f;
    float m_RoadLocalScaleX = 8.0f;
    int m_EndRoadCount = 46;
    float m_EndRoadInterval = 8.0f;
    SceneTable m_SceneTable;
    engine::GameObject* m_LastChunk = nullptr;
    float m_PosOffset = 7.0f;
    float m_StagePosOffset = 0.0f;

    // Lays the level's first stretch of road for the scene record, and grows the light
    // pool to the most lights the current chart has sweeping at once.
    void OnInit(const SceneTable& sceneTable);
    // Puts every piece below the controller away, then runs done.
    void OnDestroyObj(const Action<>& done);

    void OnResetRoadNotify(RoadEntity* segment);
    void OnCreateEndingNotify();
    void OnCreateStageNotify();
    void OnCreateRoadLightNotify();

    // Lays createCount pooled pieces named roadName in a row along x, each initialised
    // through its T component (RoadEntity or EndRoadEntity).
    template <class T>
    void OnCreateRoad(std::string_view roadName, int createCount, float localScaleX, float interval,
                      float rem, float startPosx, float startPosY);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Segments of each road template warmed up; a run never has more out at once.
    static constexpr int kWarmSegments = 8;
    void WarmUpPools();
    void CreatePool(const std::shared_ptr<const engine::Prefab>& prefab, int count);
    void SizeLightPool();
    // The pooled object, parented under the controller; none when the pool is dry, said
    // once a level per pool with the fixed message dryMessage (a run is active then).
    engine::GameObject* TakeFromPool(std::string_view name, std::string_view dryMessage);
    void PlaceBoard(const engine::GameObject& piece, std::string_view text);

    std::string m_RoadName;
    int m_LightPoolSize = kLightPoolSize;  // lights made so far
    // The pools that ran dry this level (each said once).
    static constexpr std::size_t kDryPoolSlots = 8;
    std::array<std::string_view, kDryPoolSlots> m_DryPools{};
    std::size_t m_DryPoolCount = 0;
};

}  // namespace CarGame
