// The prop spawner: turns the current song's chart into props on the road a few seconds
// ahead of the music, lays out the five ending platforms after the last row, and puts
// every prop away at teardown. Props come from pools filled when the spawner is created.
//
// Setting up: the templates are m_PropObjList, one per prop record, each named after its
// record id in decimal ("2001"). Left empty, the spawner takes the templates registered
// by RegisterPropTemplates from the scene's asset loader when it wakes. To give it other
// templates, add the component to an inactive object, fill the list, then activate it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "content/MusicScore.h"
#include "content/PropTable.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "foundation/Action.h"

namespace engine {
class Transform;
}

namespace CarGame {

class Entity;

class PropCtrl : public engine::Component {
public:
    static constexpr int kBigPoolSize = 100;  // obstacles and common notes
    static constexpr int kPoolSize = 50;      // every other template
    static constexpr int kEndingPlatformCount = 5;

    std::vector<engine::Prefab> m_PropObjList;
    // The chart row placed last (ID 0 before the first).
    MusicScore m_LastScore;
    float CreatePropInterval = 1.0f;
    float m_Time = 0.0f;
    bool m_ShouldProp = true;
    float m_CreatePropLen = 5.0f;
    engine::Transform* obstacleParent = nullptr;
    int obstacleId = 2001;
    engine::Transform* noteParent = nullptr;
    int noteId = 2002;

    // Level build: reads the current chart, grows each pool to what the chart has on the
    // road at once, and places its first 5 seconds.
    void OnInit();
    // One placing pass up to chart time `time` (ms); the ending once the chart is used up.
    void OnCreate(int time);
    // Places one row: takes a prop from its pool and initialises it with the row.
    void CreateProp_(const MusicScore& table);
    // Teardown: every entity below the spawner puts itself away, then callBack runs.
    void OnDestroyObj(const Action<>& callBack);

    void OnBeginGame();
    void OnCreateEndingNotify();

    // Whether this level's ending has been laid out.
    bool IsEndingCreated() const { return m_EndingCreated; }
    // The rows this level places, in placing order, after the chart's checks.
    const std::vector<MusicScore>& GetPlacingPlan() const { return m_Plan; }
    // The last prop record whose kinds include t, or null.
    static const PropTable* FindPropTable(int t);
    // The name of a prop kind, or its number when it has none.
    static std::string NoteTypeName(int t);
    // Why no level could end with the loaded prop table (the ending is a row of diving
    // platforms placed through it); empty when levels can end.
    static std::string PropTableProblem();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Pool {
        int id = -1;  // the prop record id the template is named after
        std::string name;
        engine::Transform* parent = nullptr;
        const engine::Prefab* prefab = nullptr;
        int size = 0;              // copies made so far, waiting or on the road
        bool loggedEmpty = false;  // this level has said that the pool ran dry
    };

    void LoadRegisteredTemplates();
    void CreatePools();
    void PrewarmPools();
    void BuildPlan();
    // Grows every pool to the most props of its kind this plan has out at once, with a
    // margin; the level build makes the copies so that the run makes none.
    void SizePoolsForPlan();
    void CreateEnding();
    Pool* FindPool(int propId);

    std::vector<Pool> m_Pools;
    std::vector<MusicScore> m_Plan;
    std::size_t m_NextRow = 0;
    bool m_PlanReady = false;
    bool m_EndingCreated = false;
    bool m_LoggedNoPool = false;
    std::vector<Entity*> m_Entities;  // kept for teardown so it reuses its room
};

}  // namespace CarGame
