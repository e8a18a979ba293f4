/*
 * Places a song's chart on the road as pooled props. Awake loads the templates, makes the pools
 * and exercises them; OnInit then turns the chart into a checked, time-ordered plan, enlarges the
 * pools to suit it and places the first stretch. During a run, Update calls OnCreate at intervals,
 * which walks m_NextRow forward through the plan and lays the ending when the plan is used up.
 * OnInit has to run before OnCreate does anything, since m_PlanReady guards it.
 */
#include "game/props/PropCtrl.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/EventManager.h"
#include "foundation/GameConfig.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/PoolSizing.h"
#include "foundation/Tools.h"
#include "game/flow/Entity.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/props/PropEntity.h"
#include "game/props/PropLanes.h"
#include "game/props/PropTemplates.h"

namespace CarGame {

namespace {
constexpr auto kRed = GlobalEnum::DebugColor::Red;
constexpr auto kYellow = GlobalEnum::DebugColor::Yellow;

// Indexed by the kind's number, so the order matters: 0 gives CommonNote and 14 gives Keys.
// Numbers outside the array are shown as digits instead.
constexpr std::array<const char*, 15> kNoteTypeNames = {"CommonNote",
                                                        "RedObstacles",
                                                        "DivingPlatform",
                                                        "Cup",
                                                        "Gold",
                                                        "RoadBreak",
                                                        "OneChangeCar",
                                                        "OneChangeCarColor",
                                                        "SpeedUp",
                                                        "SlowDown",
                                                        "SpeedUpMultiply",
                                                        "SlowDownDivide",
                                                        "TwoChangeCar",
                                                        "TwoChangeCarColor",
                                                        "Keys"};

bool UsesEndTime(int t) {
    return t == static_cast<int>(GlobalEnum::NoteType::DivingPlatform) ||
           t == static_cast<int>(GlobalEnum::NoteType::RoadBreak);
}

// "该类型<name>不存在", joined in a local buffer: it can be said while a run is active.
void LogUnknownKind(int t) {
    std::array<char, 64> buffer{};
    size_t n = 0;
    auto put = [&](std::string_view piece) {
        // Each piece is cut to the room left, so the copy cannot run past the buffer. The longest
        // name here has 17 bytes, which fits with the text around it.
        piece = piece.substr(0, std::min(piece.size(), buffer.size() - n));
        std::memcpy(buffer.data() + n, piece.data(), piece.size());
        n += piece.size();
    };
    put("该类型");
    if (t >= 0 && static_cast<size_t>(t) < kNoteTypeNames.size()) {
        put(kNoteTypeNames[static_cast<size_t>(t)]);
    } else {
        std::array<char, 12> digits{};
        auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), t);
        (void)ec;
        put(std::string_view(digits.data(), static_cast<size_t>(end - digits.data())));
    }
    put("不存在");
    Tools::Debug(kRed, std::string_view(buffer.data(), n));
}

std::string RowName(const MusicScore& row) {
    return "乐谱行ID" + std::to_string(row.ID);
}
}  // namespace

std::string PropCtrl::NoteTypeName(int t) {
    if (t >= 0 && static_cast<size_t>(t) < kNoteTypeNames.size())
        return kNoteTypeNames[static_cast<size_t>(t)];
    return std::to_string(t);
}

const PropTable* PropCtrl::FindPropTable(int t) {
    const auto& list = GameDataMgr::Instance()->PropTableList();
    if (!list) return nullptr;
    const PropTable* found = nullptr;
    // The search goes on after a match, so when two records list the same kind the later one wins.
    // The result points into the loaded table and is not a copy.
    for (const PropTable& record : *list)
        if (std::find(record.t.begin(), record.t.end(), t) != record.t.end()) found = &record;
    return found;
}

std::string PropCtrl::PropTableProblem() {
    const auto& list = GameDataMgr::Instance()->PropTableList();
    if (!list || list->empty())
        return "the prop table is empty or unreadable: nothing can be placed on the road";
    // Looks the record up just as placing does, so the prop checked is the one the ending would
    // use.
    const PropTable* platform = FindPropTable(static_cast<int>(GlobalEnum::NoteType::DivingPlatform));
    if (platform == nullptr) return "the prop table has no row for diving platforms: a level could not end";
    if (std::find(PropTemplates::kPropIds.begin(), PropTemplates::kPropIds.end(), platform->id) ==
        PropTemplates::kPropIds.end())
        return "the prop table's diving platforms use prop " + std::to_string(platform->id) +
               ", which has no template: a level could not end";
    return {};
}

void PropCtrl::Awake() {
    if (noteParent == nullptr)
        noteParent = &GetScene().CreateGameObject("NoteParent", &GetTransform())->GetTransform();
    if (obstacleParent == nullptr)
        obstacleParent = &GetScene().CreateGameObject("ObstacleParent", &GetTransform())->GetTransform();
    // The parents above must exist before CreatePools, which stores them in the pools, and the
    // templates must be in the list before it walks them. A list that was filled beforehand is
    // left as it is.
    if (m_PropObjList.empty()) LoadRegisteredTemplates();
    CreatePools();
    PrewarmPools();
}

void PropCtrl::LoadRegisteredTemplates() {
    engine::AssetLoader* loader = GetScene().GetService<engine::AssetLoader>();
    if (loader == nullptr) {
        Tools::Debug(kRed, "PropCtrl: 场景中没有资源加载服务，没有道具模板");
        return;
    }
    for (int id : PropTemplates::kPropIds) {
        const std::string address = PropTemplates::PropAddress(id);
        std::shared_ptr<const engine::Prefab> prefab =
            loader->LoadNow(address, engine::AssetKind::Template).GetTemplate();
        if (prefab == nullptr) {
            Tools::Debug(kRed, "PropCtrl: 找不到道具模板 " + address);
            // One missing template does not stop the rest from loading; rows that need it are
            // skipped when they come to be placed.
            continue;
        }
        m_PropObjList.push_back(*prefab);
    }
}

void PropCtrl::CreatePools() {
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    if (pools == nullptr) return;
    const std::string obstacleName = std::to_string(obstacleId);
    const std::string noteName = std::to_string(noteId);
    for (const engine::Prefab& prefab : m_PropObjList) {
        const bool big = prefab.name == obstacleName || prefab.name == noteName;
        Pool pool;
        pool.size = big ? kBigPoolSize : kPoolSize;
        pools->CreatePool(prefab, pool.size);
        // This points into m_PropObjList, so the list must not grow or be reordered afterwards:
        // SizePoolsForPlan uses the pointer again to make more copies.
        pool.prefab = &prefab;
        pool.name = prefab.name;
        const char* end = prefab.name.data() + prefab.name.size();
        auto [ptr, ec] = std::from_chars(prefab.name.data(), end, pool.id);
        // The whole name must be a number: "2001" gives id 2001, while "2001b" stops at the b and
        // is rejected. The pool is still made, but with id -1, so the lookup for record 2001 does
        // not find it.
        if (ec != std::errc() || ptr != end || prefab.name.empty()) {
            Tools::Debug(kYellow, "PropCtrl: 道具模板名称不是道具id：" + prefab.name);
            pool.id = -1;
        }
        pool.parent = pool.id == obstacleId ? obstacleParent
                      : pool.id == noteId   ? noteParent
                                            : &GetTransform();
        m_Pools.push_back(std::move(pool));
    }
}

// Takes every pooled prop out at once, under the parent it will have on the road, and
// puts it back: the handler lists, the parents' child lists and the renderers' property
// storage then already have the room a full road needs, so placing during a run
// allocates nothing.
void PropCtrl::PrewarmPools() {
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    if (pools == nullptr) return;
    std::vector<engine::GameObject*> out;
    for (const Pool& pool : m_Pools) {
        // Runs until the pool is empty. The objects are held in out and returned only after the
        // loops, because returning one here would let the same object be taken again without end.
        while (engine::GameObject* obj = pools->GetObjectFromPool(pool.name)) {
            obj->GetTransform().SetParent(pool.parent, false);
            if (PropEntity* prop = obj->GetComponent<PropEntity>()) prop->PrepareLooks();
            out.push_back(obj);
        }
    }
    for (engine::GameObject* obj : out) pools->ReturnObjectToPool(obj);
    // The prewarmed count is the room teardown needs to gather the pooled props without growing
    // the list.
    m_Entities.reserve(out.size());
}

void PropCtrl::OnEnable() {
    EventManager::OnBeginGame.AddEventHandler(Action<>::Bind(this, &PropCtrl::OnBeginGame));
    EventManager::OnCreateEndingNotify.AddEventHandler(Action<>::Bind(this, &PropCtrl::OnCreateEndingNotify));
}

void PropCtrl::OnDisable() {
    // Removal relies on a fresh Bind of the same object and method matching the one added in
    // OnEnable.
    EventManager::OnBeginGame.RemoveEventHandler(Action<>::Bind(this, &PropCtrl::OnBeginGame));
    EventManager::OnCreateEndingNotify.RemoveEventHandler(
        Action<>::Bind(this, &PropCtrl::OnCreateEndingNotify));
}

// Once this level's ending is on the road there is nothing left to place.
void PropCtrl::OnBeginGame() {
    // This also turns placing back on after an earlier level's ending turned it off. A short chart
    // can have its ending laid during OnInit, and then placing stays off.
    m_ShouldProp = !m_EndingCreated;
}

void PropCtrl::OnCreateEndingNotify() {
    m_ShouldProp = false;
}

void PropCtrl::OnInit() {
    m_LastScore = MusicScore{};
    m_Time = 0.0f;
    m_NextRow = 0;
    m_EndingCreated = false;
    for (Pool& pool : m_Pools) pool.loggedEmpty = false;
    m_LoggedNoPool = false;
    // The order counts: the pools are sized from the plan, and m_PlanReady must be true before
    // OnCreate, which otherwise returns without placing. The first pass reaches m_CreatePropLen
    // seconds into the chart.
    BuildPlan();
    SizePoolsForPlan();
    m_PlanReady = true;
    OnCreate(static_cast<int>(std::ceil(m_CreatePropLen * GameConfig::MillisecondsToSeconds)));
}

// The chart as it will be placed: rows that cannot be used are logged and left out, the
// rest ordered by start time (chart order among equal times), so every pass is a walk
// forward from where the last one stopped and each row is placed exactly once.
void PropCtrl::BuildPlan() {
    m_Plan.clear();
    const auto& list = GameDataMgr::Instance()->PropTableList();
    if (!list || list->empty()) Tools::Debug(kRed, "道具表为空，关卡无法放置道具");
    const auto& chart = GameDataMgr::Instance()->CurPlayMusicScore();
    if (!chart || chart->empty()) {
        Tools::Debug(kRed, "关卡乐谱为空，直接放置终点");
        // The plan stays empty, so the first OnCreate goes straight to the ending.
        return;
    }
    // This is the ID of the row that stands last, not the highest ID. If it is 40, an earlier row
    // with ID 45 is left out.
    const int lastId = chart->back().ID;
    std::unordered_set<int> seen;
    seen.reserve(chart->size());
    m_Plan.reserve(chart->size());
    bool ordered = true;
    for (const MusicScore& source : *chart) {
        MusicScore row = source;
        if (row.ID > lastId) {
            // Above the last row's ID the judge sees an ending platform.
            Tools::Debug(kYellow, RowName(row) + "大于最后一行ID" + std::to_string(lastId) + "，已跳过");
            continue;
        }
        // The first row with an ID is kept. The ID is recorded before the kind is checked, so a
        // row dropped for an unknown kind still blocks a later one with the same ID.
        if (!seen.insert(row.ID).second) {
            Tools::Debug(kYellow, RowName(row) + "重复，已跳过");
            continue;
        }
        if (FindPropTable(row.t) == nullptr) {
            LogUnknownKind(row.t);
            continue;
        }
        // Only a warning: the row stays in the plan with its lane number unchanged.
        if (!PropLanes::IsLane(row.l))
            Tools::Debug(kYellow,
                         RowName(row) + "的车道" + std::to_string(row.l) + "不在1到5之间，放在路中间");
        if (UsesEndTime(row.t) && row.et < row.st) {
            Tools::Debug(kYellow, RowName(row) + "的结束时间早于开始时间，长度按0处理");
            // Changes the local copy, not the loaded chart. A row with st 3000 and et 2500 gets et
            // 3000.
            row.et = row.st;
        }
        // Compares with the last row kept, so rows left out above cannot cause a sort.
        if (!m_Plan.empty() && row.st < m_Plan.back().st) ordered = false;
        m_Plan.push_back(row);
    }
    if (!ordered) {
        Tools::Debug(kYellow, "乐谱行未按开始时间排列，已按开始时间重排");
        std::stable_sort(m_Plan.begin(), m_Plan.end(),
                         [](const MusicScore& a, const MusicScore& b) { return a.st < b.st; });
    }
}

void PropCtrl::SizePoolsForPlan() {
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    if (pools == nullptr || m_Pools.empty()) return;
    // A row is out from the pass that places it, up to one interval before the look-ahead,
    // until it has passed under the car to where props are put away (a platform reaches
    // furthest), with one more interval for the frame steps.
    const float speed = GameDataMgr::Instance()->MoveSpeed();
    // With the defaults this is 5 + 1 seconds, or 6000 ms before the row's start time.
    const int lead = static_cast<int>(
        std::ceil((m_CreatePropLen + CreatePropInterval) * GameConfig::MillisecondsToSeconds));
    const float behind = GameConfig::DivingPlatformLen - PropEntity::kDestroyPosX;
    // Time to cover the distance plus one interval: 40 units at speed 20 take 2 seconds, and with
    // an interval of 1 the tail is 3000 ms. The lower bound on speed prevents a division by zero.
    const int tail = static_cast<int>(std::ceil((behind / std::max(speed, 1e-3f) + CreatePropInterval) *
                                                GameConfig::MillisecondsToSeconds));
    std::vector<std::vector<PoolSizing::Span>> spans(m_Pools.size());
    auto poolIndexOf = [&](int t) -> int {
        const PropTable* record = FindPropTable(t);
        if (record == nullptr) return -1;
        for (size_t i = 0; i < m_Pools.size(); ++i)
            if (m_Pools[i].id == record->id) return static_cast<int>(i);
        // A kind without a record or a pool adds no span, as its rows will not be placed.
        return -1;
    };
    for (const MusicScore& row : m_Plan) {
        const int i = poolIndexOf(row.t);
        if (i >= 0) spans[static_cast<size_t>(i)].push_back({row.st - lead, row.st + tail});
    }
    // The ending's platforms stay until the level ends.
    const int platforms = poolIndexOf(static_cast<int>(GlobalEnum::NoteType::DivingPlatform));
    if (platforms >= 0) {
        const int endSt = m_Plan.empty() ? 0 : m_Plan.back().st;
        // The open end makes these platforms overlap chart platforms still out when the ending is
        // laid, so the pool has room for both.
        for (int k = 0; k < kEndingPlatformCount; ++k)
            spans[static_cast<size_t>(platforms)].push_back({endSt - lead, std::numeric_limits<int>::max()});
    }
    bool grown = false;
    for (size_t i = 0; i < m_Pools.size(); ++i) {
        Pool& pool = m_Pools[i];
        const int need = PoolSizing::WithMargin(PoolSizing::MostAtOnce(spans[i]));
        if (pool.prefab == nullptr || need <= pool.size) continue;
        // Only the shortfall is made: with 50 copies and a need of 62, 12 more are requested. A
        // smaller need leaves the pool as it is, so pools keep their size from one level to the
        // next.
        pools->CreatePool(*pool.prefab, need - pool.size);
        pool.size = need;
        grown = true;
    }
    // The new copies need the same preparation as the first ones, and it must happen here, before
    // OnCreate starts taking props out.
    if (grown) PrewarmPools();
}

void PropCtrl::Update() {
    GameRoot* root = GameRoot::Instance();
    if (root == nullptr || !root->IsBeginGame) return;
    m_Time += GetScene().GetTime().GetDeltaTime();
    if (m_Time >= CreatePropInterval && m_ShouldProp) {
        // Dropping the excess over the interval loses no rows, because the pass below works from
        // the absolute run time. At GameTimer 12.5 with a look-ahead of 5 it places rows up to
        // 17500 ms.
        m_Time = 0.0f;
        OnCreate(static_cast<int>(
            std::ceil((root->GameTimer + m_CreatePropLen) * GameConfig::MillisecondsToSeconds)));
    }
}

void PropCtrl::OnCreate(int time) {
    if (!m_PlanReady) return;
    while (m_NextRow < m_Plan.size() && m_Plan[m_NextRow].st <= time) {
        // The index moves on before placing, so a row whose prop cannot be had is passed over and
        // not tried again on the next pass. It still becomes m_LastScore.
        const MusicScore& row = m_Plan[m_NextRow++];
        CreateProp_(row);
        m_LastScore = row;
    }
    // The ending is laid in the same pass that uses up the last row, and the flag keeps later
    // passes from laying it again.
    if (m_NextRow >= m_Plan.size() && !m_EndingCreated) CreateEnding();
}

void PropCtrl::CreateEnding() {
    // Set before the broadcast, so handlers that ask IsEndingCreated already get true.
    m_EndingCreated = true;
    GameDataMgr& data = *GameDataMgr::Instance();
    const int lastId = data.LastChartId();
    // The latest row in time, as the ending's road and stage have it.
    const float posX = data.GetPosX(data.LatestRowTime());
    EventManager::OnCreateEndingNotify.BroadCastEvent();
    for (int i = 1; i <= kEndingPlatformCount; ++i) {
        MusicScore row;
        // With a last chart ID of 40 the platforms get 41 to 45, which is what makes them count as
        // ending platforms. They share one start and end time and differ in lane, 1 to 5.
        row.ID = lastId + i;
        row.t = static_cast<int>(GlobalEnum::NoteType::DivingPlatform);
        row.st = data.GetFrameTime(posX);
        row.et = data.GetFrameTime(posX + data.EndRoadLength());
        row.b = 0;
        row.l = i;
        row.y = 0;
        CreateProp_(row);
    }
}

PropCtrl::Pool* PropCtrl::FindPool(int propId) {
    for (Pool& pool : m_Pools)
        if (pool.id == propId) return &pool;
    return nullptr;
}

void PropCtrl::CreateProp_(const MusicScore& table) {
    const PropTable* record = FindPropTable(table.t);
    // BuildPlan has already dropped such rows, but the method is public and the ending's rows do
    // not go through the plan.
    if (record == nullptr) {
        LogUnknownKind(table.t);
        return;
    }
    Pool* pool = FindPool(record->id);
    engine::GameObject* obj = nullptr;
    if (pool != nullptr)
        if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) obj = pools->GetObjectFromPool(pool->name);
    if (obj == nullptr) {
        // Said once a level, with nothing built: this happens while a run is active.
        if (pool == nullptr) {
            if (!m_LoggedNoPool) Tools::Debug(kRed, "没有该道具的对象池，本关卡跳过这类行");
            m_LoggedNoPool = true;
        } else if (!pool->loggedEmpty) {
            pool->loggedEmpty = true;
            Tools::Debug(kRed, "道具对象池没有空闲的道具，本关卡跳过其多余的行：", pool->name);
        }
        return;
    }
    obj->GetTransform().SetParent(pool->parent, false);
    PropEntity* prop = obj->GetComponent<PropEntity>();
    // A template may come without the component; it is added here so that the row can be applied.
    if (prop == nullptr) prop = obj->AddComponent<PropEntity>();
    prop->OnInit(table);
}

void PropCtrl::OnDestroyObj(const Action<>& callBack) {
    m_Entities.clear();
    // The entities are gathered before the first is put away, because DestroyObj may change the
    // hierarchy being searched. Clearing afterwards drops the pointers but keeps the vector's
    // room.
    GetGameObject().GetComponentsInChildren<Entity>(m_Entities);
    for (Entity* entity : m_Entities) entity->DestroyObj();
    m_Entities.clear();
    if (callBack) callBack();
}

}  // namespace CarGame
